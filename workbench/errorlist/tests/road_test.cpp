// The error list as a user walks it, from the staged editor on a fresh
// account, driven by UI scripts: events files opened from the list's File
// menu, one deleted in the delete dialog, which the user then closes by its
// title bar; the next start offers only the name that is left; a message
// opened in the editor beside a line the user changes. The pictures stay
// beside the test program.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kStage = STAGE_DIR;

const char kEvents[] =
    "TIMESTAMP 0 20261218070000\r\nPROCESSOR 1 0 1\r\nFILEID 1 1 0 7 PAY.dds 20261218 0\r\n"
    "ERROR 1 1 1 0 3 1 3 4 DDS1001 E 20 1 The field name is not valid.\r\n";

class ErrorListRoad : public ::testing::Test {
protected:
  testsupport::ScriptRun edit(const std::string& script, std::vector<std::string> arguments = {}) {
    return testsupport::runScript(account_.start((kStage / "bin" / "merrowedit").string(), std::move(arguments)),
                                  script);
  }
  std::string picture(const char* name) const { return (account_.work() / name).string(); }
  void keep(const char* name, const char* as) const {
    testsupport::keepPicture(account_.work() / name, TEST_OUTPUT_DIR, as);
  }
  testsupport::FreshAccount account_{"errorlist-road"};
};

// The list opened from the editor's command line.
const char kOpenList[] =
    "click Command\n"
    "type LIST SHOWERRWITHFOCUS\n"
    "key Enter\n"
    "expect Error List\n";

TEST_F(ErrorListRoad, AnEventsFileDeletedInTheDialogClosedByItsTitleBarLeavesTheHistory) {
  const fs::path one = account_.work() / "ONE.EVT", two = account_.work() / "TWO.EVT";
  for (const fs::path& file : {one, two}) std::ofstream(file, std::ios::binary) << kEvents;
  // A folder that holds a file cannot be deleted as an events file.
  const fs::path stuck = account_.work() / "STUCK.EVT";
  fs::create_directories(stuck / "inside");
  auto open = [](const fs::path& file) {
    return "menu File > Open events file...\n"
           "expect Open Events File\n"
           "key Ctrl+A\n"
           "type " + file.string() + "\n"
           "click Open\n"
           "expect DDS1001E The field name is not valid.\n";
  };
  const testsupport::ScriptRun deleted = edit(
      std::string(kOpenList) +
      // The files the list opens stay when it closes.
      "menu Options > Auto delete events files\n" +
      open(two) + open(one) +
      "menu File > Delete events files...\n"
      "expect Delete Events Files\n"
      "expect " + one.string() + "\n"
      "key Ctrl+A\n"
      "type " + stuck.string() + "\n"
      "click Delete\n"
      "expect The events file could not be deleted.\n"
      "shot " + picture("refused.png") + "\n"
      // The entry field has the focus again: the next name is typed there.
      "key Ctrl+A\n"
      "type " + one.string() + "\n"
      "click Delete\n"
      "shot " + picture("deleted.png") + "\n"
      // Quitting closes the dialog first, as its title bar does.
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(deleted, 0), "");
  EXPECT_FALSE(fs::exists(one));
  EXPECT_TRUE(fs::exists(two));
  EXPECT_TRUE(fs::exists(stuck / "inside"));
  keep("refused.png", "road-errorlist-refused.png");
  keep("deleted.png", "road-errorlist-deleted.png");

  const testsupport::ScriptRun offered = edit(std::string(kOpenList) +
                                              "menu File > Open events file...\n"
                                              "expect Open Events File\n"
                                              "expect " + two.string() + "\n"
                                              "key Alt+Down\n"
                                              "dump\n"
                                              "shot " + picture("offered.png") + "\n"
                                              "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(offered, 0), "");
  // The drop-down list of names holds the one left, not the deleted one.
  EXPECT_NE(offered.out.find("- item \"" + two.string() + "\""), std::string::npos) << offered.out;
  EXPECT_EQ(offered.out.find(one.string()), std::string::npos) << offered.out;
  keep("offered.png", "road-errorlist-offered.png");
}

// The search dialog, opened from the editor's command line: a server may be
// typed (10 characters at most), the fields of its kind follow, and the
// search goes to the host named without angle brackets.
TEST_F(ErrorListRoad, ATypedServerShowsItsFieldsAndNamesTheHostSearched) {
  const testsupport::ScriptRun run = edit(
      "click Command\n"
      "type LIST SHOWFIND\n"
      "key Enter\n"
      "click No\n"
      "expect Search Files\n"
      "expect Files on the workstation\n"
      "click <LOCAL>\n"
      "key Ctrl+A\n"
      "type <SYS9ABCDEFGH>\n"
      "expect <SYS9ABCDE\n"
      "expect-not <SYS9ABCDEF\n"
      "expect Members on the host\n"
      "expect-not Files on the workstation\n"
      "key Ctrl+A\n"
      "type SYS9\n"
      "click Search for:\n"
      "key Tab\n"
      "type needle\n"
      "click *LIBL\n"
      "key Tab\n"
      "key Tab\n"
      "type QRPGSRC\n"
      "dump\n"
      "shot " + picture("typed.png") + "\n"
      "click Search\n"
      "expect The server SYS9 is not defined or not active. Start its connection, then try again.\n"
      "click OK\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  // Under "to" of the range, "to" and "end of record" follow the first column.
  EXPECT_NE(run.out.find("QLabel \"\" \"to\" enabled 179,278"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QLabel \"\" \"end of record\""), std::string::npos) << run.out;
  keep("typed.png", "road-searchdialog-typed-server.png");
}

// A local search whose events file is one of the files it searches, by its
// own name or through a link, is refused before anything is written: the
// searched file keeps its text, also after quitting with the list's
// automatic deletion of events files on.
TEST_F(ErrorListRoad, ALocalSearchRefusesAnEventsFileThatIsASearchedFile) {
  const fs::path searched = account_.work() / "a.txt", other = account_.work() / "b.txt",
                 link = account_.work() / "link.evt";
  const std::string text = "one needle here\nnone\n";
  std::ofstream(searched, std::ios::binary) << text;
  std::ofstream(other, std::ios::binary) << "no hit\n";
  fs::create_symlink(searched, link);
  for (const fs::path& events : {searched, link}) {
    SCOPED_TRACE(events.string());
    const testsupport::ScriptRun run = edit(
        "click Command\n"
        "type LIST SHOWFIND needle a.txt /EF " + events.string() + "\n"
        "key Enter\n"
        "expect The events file " + events.string() + " is one of the files searched; nothing was written.\n"
        "click OK\n"
        "quit\n",
        {other.string()});
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    std::ifstream in(searched, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    EXPECT_TRUE(fs::is_symlink(link));
  }
}

// With the list's automatic deletion on, quitting deletes the events files
// it opened, but not a file opened by mistake that is no events file.
TEST_F(ErrorListRoad, QuittingDeletesTheOpenedEventsFilesButNoOtherFile) {
  const fs::path notes = account_.work() / "notes.txt", events = account_.work() / "HITS.EVT";
  std::ofstream(notes, std::ios::binary) << "a note\n";
  std::ofstream(events, std::ios::binary) << kEvents;
  const testsupport::ScriptRun run = edit("click Command\n"
                                          "type LIST SHOWFIND /O " + events.string() + "\n"
                                          "key Enter\n"
                                          "expect The field name is not valid.\n"
                                          "menu File > Open events file...\n"
                                          "expect Open Events File\n"
                                          "key Ctrl+A\n"
                                          "type " + notes.string() + "\n"
                                          "click Open\n"
                                          "expect The events file " + notes.string() + " is damaged\n"
                                          "click OK\n"
                                          "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_TRUE(fs::exists(notes));
  EXPECT_FALSE(fs::exists(events));
}

// A message the list opened in the editor stands beside its line, and the
// line stays the user's to change: the typed text goes in, the list marks
// the message as changed and says so, and the change is saved.
// The list's keys: Delete on a message removes that message, on a file item
// the file with the rest of its messages; Ctrl+S toggles the severe errors,
// which the list, refreshed when the filter changes, then leaves out.
TEST_F(ErrorListRoad, DeleteAndTheSevereErrorsKeyWorkOnTheCursoredItem) {
  const char kFirst[] = "DDS1001E The field name is not valid.";
  const char kSecond[] = "DDS1002E The record name is not valid.";
  const char kSevere[] = "DDS1003S The file cannot be used.";
  const fs::path file = account_.work() / "PAY.EVT";
  std::ofstream(file, std::ios::binary)
      << "TIMESTAMP 0 20261218070000\r\nPROCESSOR 1 0 1\r\nFILEID 1 1 0 7 PAY.dds 20261218 0\r\n"
         "ERROR 1 1 1 0 3 1 3 4 DDS1001 E 20 29 The field name is not valid.\r\n"
         "ERROR 1 1 2 0 3 1 3 4 DDS1002 E 20 30 The record name is not valid.\r\n"
         "ERROR 1 1 3 0 3 1 3 4 DDS1003 S 30 24 The file cannot be used.\r\n";
  const testsupport::ScriptRun run = edit(std::string("click Command\n"
                                                      "type LIST SHOWERRWITHFOCUS \"") + file.string() + "\"\n"
                                          "key Enter\n"
                                          "expect " + kSevere + "\n"
                                          "menu Include > Refresh when changed\n"
                                          "click " + kSevere + "\n"
                                          "key Ctrl+S\n"
                                          "expect-not " + kSevere + "\n"
                                          "click " + kFirst + "\n"
                                          "key Delete\n"
                                          "expect-not " + kFirst + "\n"
                                          "expect " + kSecond + "\n"
                                          "shot " + picture("deleted.png") + "\n"
                                          "click PAY.dds\n"
                                          "key Delete\n"
                                          "expect-not " + kSecond + "\n"
                                          "expect-not PAY.dds\n"
                                          "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  keep("deleted.png", "road-errorlist-deleted.png");
}

TEST_F(ErrorListRoad, AMessageOpenedFromTheListLeavesItsLineOpenToTheUsersChange) {
  const fs::path source = account_.work() / "bad.rpgle";
  std::ofstream(source) << "     C                   EVAL      XX = 1\n"
                           "     C                   SETON                                        LR\n";
  const char kMessage[] = "RNF7030E The name or indicator XX is not defined.";
  const testsupport::ScriptRun run = edit(
      std::string("click Command\n"
                  "type RPGPV\n"
                  "key Enter\n"
                  "expect ") + kMessage + "\n"
      "popup " + kMessage + "\n"
      "click Open\n"
      "click AT 200 8 IN editarea\n"
      "key End\n"
      "type Y\n"
      "expect Line 1 of " + source.string() + " was changed.\n"
      "expect-not EDT0005E\n"
      "shot " + picture("changed.png") + "\n"
      "click Command\n"
      "type SAVE\n"
      "key Enter\n"
      "expect Saved " + source.string() + ".\n"
      "quit\n",
      {source.string()});
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  std::ifstream in(source);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "     C                   EVAL      XX = 1Y");
  keep("changed.png", "road-errorlist-changed-editor.png");
  keep("changed-2.png", "road-errorlist-changed-list.png");
}

}  // namespace
