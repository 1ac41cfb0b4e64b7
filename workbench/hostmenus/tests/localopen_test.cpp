// Local files through the editor with the real extension: open and save
// with their attributes and settings, the events-file hand-off to the error
// list, the settings carried between runs, and the menu entries.
#include "workbench/hostmenus/tests/menusfixture.h"

#include <sys/stat.h>

#include "base/toolbase.h"
#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/tests/daemonserver.h"

namespace {

class HostMenusLocal : public ::testing::Test, public menustest::EditorSide {
protected:
  hosttest::DaemonStop daemonStop_;  // local files reach no host; should one start, it goes
  void SetUp() override { start(); }
  void TearDown() override { stop(); }
  std::string write(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dirs.path() / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  static std::string attribute(const std::string& file, const char* name) {
    char value[64] = {};
    uint16_t length = sizeof value;
    if (PellixGetEA(file.c_str(), name, nullptr, value, &length) != 0) return "(none)";
    return value;
  }
};

TEST_F(HostMenusLocal, ALocalFileIsOpenedEditedAndSavedInPlace) {
  const std::string file = write("pay.rpgle", "     H DATFMT(*ISO)\n");
  ASSERT_GE(ed().command("MERROW L " + file + " /ST RPGLE"), 0) << ed().messageLine();
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(view()->doc->name, file);
  EXPECT_EQ(ed().query(view(), nullptr, "DOCVAR.MERROWSOURCETYPE"), "RPGLE");
  EXPECT_EQ(ed().command("MERROW W"), 0);
  ASSERT_EQ(ed().userSetText(view(), view()->doc->textLine(1), "     H DATFMT(*USA)"), kEditOk);
  ASSERT_EQ(ed().command("MERROW S"), 0) << ed().messageLine();
  EXPECT_EQ(menustest::slurp(file), "     H DATFMT(*USA)\n");
  EXPECT_EQ(ed().messageLine(), file + " was saved.");
  EXPECT_EQ(ed().query(view(), nullptr, "MODIFIED"), "OFF");
  // Opening it again shows the open document.
  const std::size_t documents = ed().views().size();
  ASSERT_GE(ed().command("MERROW L " + file), 0);
  EXPECT_EQ(ed().views().size(), documents);
  ASSERT_EQ(ed().command("QUIT"), kEditOk);
  EXPECT_TRUE(std::filesystem::exists(file));  // a local document's file stays
}

// A file fetched from a host earlier keeps where and when it came from
// through an open and a save, byte for byte.
TEST_F(HostMenusLocal, ALocalFileKeepsItsOriginAndItsStampThroughASave) {
  const std::string file = write("fetched.rpgle", "     H DATFMT(*ISO)\n");
  const std::string origin = "MYLIB/QRPGSRC(PAY)";
  const std::string stamp("\x07\xE9\x0C\x1F\x14\x16\x0F\x01\x00\x00\x00\x2A\x81\xFE\x10\x20", 16);
  const char* const names[] = {".WHEREFROM", ".WHENFROM", nullptr};
  const void* const values[] = {origin.c_str(), stamp.data()};
  const uint16_t lengths[] = {static_cast<uint16_t>(origin.size() + 1), static_cast<uint16_t>(stamp.size())};
  const uint16_t types[] = {0xFFFD, 0xFFFD};
  ASSERT_EQ(PellixSetEAs(file.c_str(), names, values, lengths, types), 0);
  const auto raw = [&](const char* name) {
    char value[64] = {};
    uint16_t length = sizeof value;
    if (PellixGetEA(file.c_str(), name, nullptr, value, &length) != 0 || length == 0) return std::string("(none)");
    return std::string(value, length - 1u);
  };
  const std::string whereBefore = raw(".WHEREFROM");
  ASSERT_EQ(whereBefore, origin + '\0');  // as set, with its zero byte
  ASSERT_EQ(raw(".WHENFROM"), stamp);

  ASSERT_GE(ed().command("MERROW L " + file), 0) << ed().messageLine();
  ASSERT_EQ(ed().userSetText(view(), view()->doc->textLine(1), "     H DATFMT(*USA)"), kEditOk);
  ASSERT_EQ(ed().command("MERROW S"), 0) << ed().messageLine();
  EXPECT_EQ(menustest::slurp(file), "     H DATFMT(*USA)\n");
  EXPECT_EQ(raw(".WHEREFROM"), whereBefore);
  EXPECT_EQ(raw(".WHENFROM"), stamp);
}

TEST_F(HostMenusLocal, SaveAsRefusesHostFormsAndWritesALocalCopy) {
  const std::string file = write("pay.rpgle", "     H DATFMT(*ISO)\n");
  ASSERT_GE(ed().command("MERROW L " + file), 0) << ed().messageLine();
  struct Case {
    const char* target;
    int rc;
  };
  const Case cases[] = {{"QGPL/QRPGSRC(PAY)", -6}, {"/QSYS.LIB/QGPL.LIB/X.FILE", -6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(ed().command(std::string("MERROW S ") + c.target), c.rc);
  }
  const std::string copy = (dirs.path() / "copy.rpgle").string();
  ASSERT_EQ(ed().command("MERROW S " + copy), 0) << ed().messageLine();
  EXPECT_EQ(menustest::slurp(copy), "     H DATFMT(*ISO)\n");
  EXPECT_EQ(view()->doc->name, file);  // the document stays what it was
}

TEST_F(HostMenusLocal, LockedLocalFilesAreReadOnlyBetweenSaves) {
  const std::string file = write("locked.rpgle", "     C                   RETURN\n");
  ed().command("SET GLOBAL.LOCKLOCALFILES on");
  ASSERT_GE(ed().command("MERROW L " + file), 0) << ed().messageLine();
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
  ASSERT_EQ(ed().userSetText(view(), view()->doc->textLine(1), "     C                   SETON"), kEditOk);
  ASSERT_EQ(ed().command("MERROW S"), 0) << ed().messageLine();
  EXPECT_EQ(menustest::slurp(file), "     C                   SETON\n");
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
  ASSERT_EQ(ed().command("QUIT"), kEditOk);
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);  // writable again once closed
}

TEST_F(HostMenusLocal, AnEventsFileGoesToTheErrorListAndOpensNothing) {
  const std::string events = write("PAY.EVT", "TIMESTAMP 0 20260101\n");
  ed().commandLog.clear();
  ed().command("MERROW L " + events + " /E");
  EXPECT_EQ(view(), nullptr);
  const auto& log = ed().commandLog;
  EXPECT_NE(std::find(log.begin(), log.end(), "LIST SHOWERR " + events + " LOCAL"), log.end());
}

TEST_F(HostMenusLocal, APatternOpensEveryMatchingFileWithTheSameOptions) {
  write("a.rpgle", "     C                   RETURN\n");
  write("b.rpgle", "     C                   SETON\n");
  write("c.txt", "not matched\n");
  ed().commandLog.clear();
  EXPECT_EQ(ed().command("MERROW L " + (dirs.path() / "*.rpgle").string() + " /ST RPGLE /V"), 0);
  std::vector<std::string> opened;
  for (const auto& v : ed().views()) {
    opened.push_back(std::filesystem::path(v->doc->name).filename().string());
    EXPECT_TRUE(v->doc->readOnly);
    EXPECT_EQ(ed().query(v.get(), nullptr, "DOCVAR.MERROWSOURCETYPE"), "RPGLE");
  }
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened, (std::vector<std::string>{"a.rpgle", "b.rpgle"}));
  // No match: nothing opens and the command says it stopped.
  EXPECT_EQ(ed().command("MERROW L " + (dirs.path() / "*.none").string()), -6);
}

// The recent-file command names the file and, apart from it, the options
// the open passes on; replayed, it opens the same file again.
TEST_F(HostMenusLocal, TheRecentFileCommandKeepsTheNameApartFromTheOptions) {
  struct Case {
    const char* file;
    const char* options;
    const char* recorded;  // after the file's name
  };
  const Case cases[] = {
      {"plain.rpgle", "", ""},
      {"unknown.rpgle", " /FOO", " /FOO"},
      {"both.rpgle", " /FOO /V", " /FOO /V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = write(c.file, "     C                   RETURN\n");
    ed().commandLog.clear();
    ASSERT_GE(ed().command("MERROW L " + file + c.options), 0) << ed().messageLine();
    const auto& log = ed().commandLog;
    const auto set = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("SET RECENTFILECMD ", 0) == 0; });
    ASSERT_NE(set, log.end());
    const std::string recent = set->substr(std::string("SET RECENTFILECMD ").size());
    EXPECT_EQ(recent, "MERROW L " + file + c.recorded);
    ASSERT_EQ(ed().command("QUIT"), kEditOk);
    ASSERT_GE(ed().command(recent), 0) << ed().messageLine();
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(view()->doc->name, file);
    ASSERT_EQ(ed().command("QUIT"), kEditOk);
  }
}

TEST_F(HostMenusLocal, MissingFilesAreRefusedForBrowsingAndOpenEmptyForEditing) {
  const std::string missing = (dirs.path() / "new.rpgle").string();
  EXPECT_EQ(ed().command("MERROW L " + missing + " /V"), -6);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("RC = 385"), std::string::npos) << boxes[0];
  EXPECT_FALSE(std::filesystem::exists(missing));  // the check leaves nothing behind
  EXPECT_EQ(ed().command("MERROW L " + missing), kEditNewDocument);
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(view()->doc->name, missing);
}

}  // namespace

namespace {

TEST_F(HostMenusLocal, ACopySavedAutomaticallyEarlierIsTakenOverOnOpen) {
  const std::string file = write("auto.rpgle", "     C                   RETURN\n");
  const std::string saved = write("auto.asv", "     C                   EVAL      X = 1\n     C                   RETURN\n");
  {
    MerrowProfile settings("Application settings");
    settings.addOrReplaceElementWithKey("auto.rpgle", IString(saved.c_str()),
                                        IString(("AUTONAME\\" + dirs.path().string()).c_str()));
  }
  ASSERT_GE(ed().command("MERROW L " + file), 0) << ed().messageLine();
  EXPECT_EQ(lines(), (std::vector<std::string>{"     C                   EVAL      X = 1", "     C                   RETURN"}));
  EXPECT_EQ(ed().messageLine(), "The text of " + file + " that was saved automatically during an earlier edit was taken over.");
  EXPECT_FALSE(std::filesystem::exists(saved));
  EXPECT_EQ(menustest::slurp(file), "     C                   RETURN\n");  // the file itself waits for a save
  EXPECT_EQ(ed().query(view(), nullptr, "MODIFIED"), "ON");
  ASSERT_EQ(ed().command("QQUIT"), kEditOk);

  // The entry is gone: the next open shows the file as it is. An entry that
  // names the document's own file never deletes it.
  ASSERT_GE(ed().command("MERROW L " + file), 0);
  EXPECT_EQ(lines(), std::vector<std::string>{"     C                   RETURN"});
  ASSERT_EQ(ed().command("QQUIT"), kEditOk);
  {
    MerrowProfile settings("Application settings");
    settings.addOrReplaceElementWithKey("auto.rpgle", IString(file.c_str()),
                                        IString(("AUTONAME\\" + dirs.path().string()).c_str()));
  }
  ASSERT_GE(ed().command("MERROW L " + file), 0);
  EXPECT_EQ(lines(), std::vector<std::string>{"     C                   RETURN"});
  EXPECT_TRUE(std::filesystem::exists(file));
}

// Closing a document forgets the file settings of the editor's automatic
// backup of it; the settings of other files stay.
TEST_F(HostMenusLocal, ClosingADocumentForgetsItsAutomaticBackupsFileSettings) {
  const std::string file = write("backed.rpgle", "     C                   RETURN\n");
  const std::string backup = (dirs.path() / "backed.asv").string();
  ASSERT_GE(ed().command("MERROW L " + file), 0) << ed().messageLine();
  ASSERT_EQ(ed().command("SET AUTONAME " + backup), kEditOk);
  {
    MerrowProfile settings("File settings");
    settings.addOrReplaceElementWithKey(".SEQNUM", IString("400"), IString(backup.c_str()));
    settings.addOrReplaceElementWithKey(".SEQNUM", IString("400"), IString("/elsewhere/other.rpgle"));
  }
  ASSERT_EQ(ed().command("QQUIT"), kEditOk);
  MerrowProfile settings("File settings");
  EXPECT_FALSE(settings.containsApplication(backup.c_str()));
  EXPECT_TRUE(settings.containsApplication("/elsewhere/other.rpgle"));
  settings.deleteElementWithApplication("/elsewhere/other.rpgle");
}

// A document opened through a link is saved under its full name, and its
// automatic-name entry follows it there.
TEST_F(HostMenusLocal, ASaveUnderTheFullNameTakesTheAutomaticNameEntryAlong) {
  std::filesystem::create_directories(dirs.path() / "real");
  const std::string file = write("real/linked.rpgle", "     C                   RETURN\n");
  std::filesystem::create_directory_symlink(dirs.path() / "real", dirs.path() / "link");
  const std::string viaLink = (dirs.path() / "link" / "linked.rpgle").string();
  const std::string backup = (dirs.path() / "linked.asv").string();
  ASSERT_GE(ed().command("MERROW L " + viaLink), 0) << ed().messageLine();
  ASSERT_EQ(ed().command("SET AUTONAME " + backup), kEditOk);
  ASSERT_EQ(ed().userSetText(view(), view()->doc->textLine(1), "     C                   RETURN    "), kEditOk);
  ASSERT_EQ(ed().command("MERROW S"), 0) << ed().messageLine();
  const std::string full = std::filesystem::canonical(file).string();
  MerrowProfile settings("Application settings");
  const std::string realSection = "AUTONAME\\" + std::filesystem::path(full).parent_path().string();
  const std::string linkSection = "AUTONAME\\" + (dirs.path() / "link").string();
  EXPECT_TRUE(settings.containsKeyName("linked.rpgle", realSection.c_str()));
  EXPECT_FALSE(settings.containsKeyName("linked.rpgle", linkSection.c_str()));
  EXPECT_EQ(ed().query(view(), nullptr, "NAME"), full);
  ASSERT_EQ(ed().command("QQUIT"), kEditOk);
}

// An include lifts the text limit of a document with a record length for
// the time of the insert; a sequenced document whose records hold only the
// prefix (length 12) keeps its limit as it is.
TEST_F(HostMenusLocal, AnIncludeLiftsTheTextLimitOnlyWhereTheRecordsHoldText) {
  const std::string part = write("part.rpgle", "     C                   RETURN\n");
  for (const char* length : {"92", "12"}) {
    SCOPED_TRACE(length);
    const std::string file = write(std::string("rec") + length + ".rpgle", "     H\n");
    const char* names[] = {".SEQNUM", ".LRECL", nullptr};
    const std::string values[] = {"400", length};
    const void* pointers[] = {values[0].c_str(), values[1].c_str()};
    const uint16_t lengths[] = {4, static_cast<uint16_t>(values[1].size() + 1)};
    const uint16_t types[] = {0xFFFD, 0xFFFD};
    ASSERT_EQ(PellixSetEAs(file.c_str(), names, pointers, lengths, types), 0);
    ASSERT_GE(ed().command("MERROW L " + file), 0) << ed().messageLine();
    ed().commandLog.clear();
    ASSERT_GE(ed().command("MERROW I " + part), 0) << ed().messageLine();
    const bool lifted = std::find(ed().commandLog.begin(), ed().commandLog.end(), "SET TEXTLIMIT 2499") !=
                        ed().commandLog.end();
    EXPECT_EQ(lifted, std::string(length) == "92");
    ASSERT_EQ(ed().command("QQUIT"), kEditOk);
  }
}

}  // namespace
