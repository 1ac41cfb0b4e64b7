// The designer's source file on local files, through the frame: sources with
// the sequence-number and date prefix, the events file beside the source,
// checkpoints and the autosave; a save over a read-only source.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "forms/formshell/formshell.h"
#include "forms/formshell/sourcefile.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) { return testsupport::readFile(path); }

// A last line without a line feed still counts as a line, and an empty text gives no lines. The
// line feeds are dropped, so a caller that compares whole texts has to add them back.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each test gets its own user folders and one frame, registered with CommonView. The design is
// reached through static DDSModel calls, not through the fixture, so one test's design has to be
// gone before the next test starts.
struct SourceFileFixture : ::testing::Test {
  testsupport::UserDirs dirs{"srcfile"};
  std::unique_ptr<LumoWindow> frame;
  void SetUp() override {
    IApplication::current().setUserResourceLibrary("formmessages");
    frame = std::make_unique<LumoWindow>();
    CommonView::setFrame(frame.get());
  }
  void TearDown() override {
    // The answer is set before the frame is destroyed, so that a question raised while a changed
    // design is still open gets No. It is taken out again only after that.
    setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::no; });
    frame.reset();
    setMessageBoxAnswer({});
    // The workspace is shared by the whole process. One left over here would be seen by the next
    // test.
    EXPECT_EQ(DDSModel::workspacePtr(), nullptr);
  }
  // The copy fails if the target already exists, so a test that needs the same source twice must
  // use another folder or pass another name in "as".
  fs::path corpusCopy(const char* kind, const char* name, const char* as = nullptr) {
    const fs::path copy = dirs.path() / (as ? as : name);
    fs::copy_file(fs::path(DDS_CORPUS) / kind / name, copy);
    return copy;
  }
  // For display files only; the printer test calls openInto itself. Message boxes are answered
  // with Cancel, and the text of the last one is added to the failure message, so a refused open
  // tells its reason.
  SourceFilex* open(const fs::path& path) {
    std::string shown;
    setMessageBoxAnswer([&](const IMessageBoxRequest& request) {
      shown = request.text.str();
      return IMessageBox::cancel;
    });
    SourceFilex* source = frame->openInto(path.string().c_str(), DDS_DSPF);
    EXPECT_NE(source, nullptr) << path << ": " << shown;
    return source;
  }
  // With No as the answer, an edited design closes without being saved. The checkpoint test relies
  // on this, since it closes with changes pending.
  bool close() {
    setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::no; });
    return frame->closeFile();
  }
};

TEST_F(SourceFileFixture, APrefixedSourceSavesNumberedLinesThatReadBackTheSame) {
  // The plain save of the source, for comparison.
  const fs::path plain = corpusCopy("dspf", "CUSTINQ.dds");
  ASSERT_NE(open(plain), nullptr);
  EXPECT_EQ(frame->getSource()->isPrefixed(), 0);
  ASSERT_TRUE(frame->executeCommand(LumoWindow::cmdSave));
  const std::string plainSaved = readAll(plain);
  ASSERT_TRUE(close());

  // The same source as a host member saved with its prefix.
  const fs::path prefixedDir = dirs.path() / "prefixed";
  fs::create_directory(prefixedDir);
  // It has the same file name in a folder of its own, so the two sources differ only in the
  // prefix.
  const fs::path prefixed = prefixedDir / "CUSTINQ.dds";
  {
    std::ofstream out(prefixed, std::ios::binary);
    int number = 0;
    for (const std::string& line : linesOf(readAll(fs::path(DDS_CORPUS) / "dspf" / "CUSTINQ.dds"))) {
      char head[32];
      std::snprintf(head, sizeof head, "%04d00990101", ++number * 10 % 10000);
      out << head << line << "\n";
    }
  }
  ASSERT_NE(open(prefixed), nullptr);
  EXPECT_EQ(frame->getSource()->isPrefixed(), 1);
  ASSERT_NE(QryRcdPtr(DDSModel::PMInfo()->file, "CUSTSFL"), nullptr);
  // The design was not edited, yet the save writes the file anew: the first line went in as 001000
  // and is expected back as 000100.
  ASSERT_TRUE(frame->executeCommand(LumoWindow::cmdSave));
  const std::vector<std::string> saved = linesOf(readAll(prefixed));
  ASSERT_FALSE(saved.empty());
  std::string withoutPrefix;
  for (std::size_t i = 0; i < saved.size(); ++i) {
    SCOPED_TRACE(saved[i]);
    ASSERT_GE(saved[i].size(), 12u);
    char sequence[32];
    // Saved lines are numbered in steps of 1.00, whatever numbers were read: index 0 gives 000100
    // and index 41 gives 004200. After 9999 the number starts again at 0000.
    std::snprintf(sequence, sizeof sequence, "%04zu00", (i + 1) % 10000);
    EXPECT_EQ(saved[i].substr(0, 6), sequence);
    // The date is checked only for being digits, because its value is not fixed by the test.
    for (char c : saved[i].substr(6, 6)) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)));
    withoutPrefix += saved[i].substr(12) + "\n";
  }
  EXPECT_EQ(withoutPrefix, plainSaved);

  // Read again, the saved source is the same design.
  ASSERT_TRUE(close());
  ASSERT_NE(open(prefixed), nullptr);
  EXPECT_EQ(frame->getSource()->isPrefixed(), 1);
  ASSERT_NE(QryRcdPtr(DDSModel::PMInfo()->file, "CUSTSFL"), nullptr);
  ASSERT_TRUE(frame->executeCommand(LumoWindow::cmdSave));
  const std::vector<std::string> again = linesOf(readAll(prefixed));
  ASSERT_EQ(again.size(), saved.size());
  // Only the text after the 12-character prefix is compared, so a change of date between the two
  // saves does not matter.
  for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].substr(12), saved[i].substr(12));
}

TEST_F(SourceFileFixture, TheEventsFileGoesToTheWorkFolderNeverBesideTheSource) {
  struct Case {
    const char* name;
    const char* events;
  };
  // The last two sources already have the events file's extension, in lower and upper case. Beside
  // the source, the events for CUSTINQ.evt would land on the source itself.
  const Case cases[] = {
      {"CUSTINQ.dds", "CUSTINQ.evt"},
      {"CUSTINQ", "CUSTINQ.evt"},
      {"CUSTINQ.evt", "CUSTINQ.evt"},
      {"CUSTINQ.EVT", "CUSTINQ.evt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The loop variable is a reference into the array, so the pointer difference is the case's
    // index and the folders are case0 to case3.
    const fs::path dir = dirs.path() / ("case" + std::to_string(&c - cases));
    fs::create_directory(dir);
    fs::copy_file(fs::path(DDS_CORPUS) / "dspf" / "CUSTINQ.dds", dir / c.name);
    const std::string original = readAll(dir / c.name);
    ASSERT_NE(open(dir / c.name), nullptr);
    const fs::path events = frame->getSource()->qryEventFileName().str();
    EXPECT_EQ(events.filename(), c.events);
    EXPECT_NE(fs::weakly_canonical(events.parent_path()), fs::weakly_canonical(dir));
    EXPECT_EQ(readAll(dir / c.name), original);
    EXPECT_EQ(readAll(events).rfind("TIMESTAMP ", 0), 0u);
    // The source's folder holds the source alone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    ASSERT_TRUE(close());
    // The work folder goes with the source, its events with it.
    EXPECT_FALSE(fs::exists(events));
  }
}

TEST_F(SourceFileFixture, CheckpointsKeepDesignsAndLoadBackWithoutTouchingTheSource) {
  const fs::path source = corpusCopy("dspf", "CUSTINQ.dds");
  const std::string original = readAll(source);
  SourceFilex* file = open(source);
  ASSERT_NE(file, nullptr);
  // With a limit of 2, the third checkpoint below pushes out "plain" and leaves "first" and
  // "second".
  Settings::setMaxUserCheckpoints(2);

  file->makeUserChkPt("plain");
  // The length counts the characters without the ending null: "First change" has 12. The file node
  // is asked for again at each use, not kept in a variable, as loading a checkpoint can replace
  // the design.
  SetFilDesc(DDSModel::PMInfo()->file, "First change", 12);
  DDSModel::incrementChanges();
  file->makeUserChkPt("first");
  SetFilDesc(DDSModel::PMInfo()->file, "Second change", 13);
  DDSModel::incrementChanges();
  file->makeUserChkPt("second");
  // Two are kept at most: the oldest went, its file with it.
  EXPECT_EQ(file->qryUserChkPtFile("plain").str(), "");
  EXPECT_EQ(Settings::userCheckpoints(), 2);
  const std::string first = file->qryUserChkPtFile("first").str();
  ASSERT_FALSE(first.empty());
  EXPECT_NE(readAll(first).find("First change"), std::string::npos);

  file->loadCheckpoint("first", chkPtUser);
  EXPECT_STREQ(QryFilDesc(DDSModel::PMInfo()->file), "First change");
  // The loaded design differs from the source on disk, so it counts as unsaved, while the source
  // object and the frame stay the same.
  EXPECT_EQ(file->hasUnsavedChanges(), 1);
  EXPECT_EQ(frame->getSource(), file);
  EXPECT_NE(frame->clientWindowPtr(), nullptr);
  // An unknown name loads nothing.
  file->loadCheckpoint("none", chkPtUser);
  EXPECT_STREQ(QryFilDesc(DDSModel::PMInfo()->file), "First change");
  file->removeUserChkPt("first");
  EXPECT_EQ(file->qryUserChkPtFile("first").str(), "");
  EXPECT_FALSE(fs::exists(first));

  // The autosave makes the automatic checkpoint of a changed design, and
  // only then.
  EXPECT_EQ(file->qryAutomaticChkPtName().str(), "");
  // The earlier edits would count as changes since the last checkpoint, so the counter is cleared
  // before the autosave is shown to leave an unchanged design alone.
  DDSModel::resetCPChanges();
  file->setAutosave(1);
  IApplication::current().dispatchEventsFor(1300);
  EXPECT_EQ(file->qryAutomaticChkPtName().str(), "");
  SetFilDesc(DDSModel::PMInfo()->file, "Autosaved", 9);
  DDSModel::incrementChanges();
  ASSERT_TRUE(IApplication::current().waitUntil([&] { return !file->qryAutomaticChkPtName().str().empty(); }, 5000));
  const std::string automatic = file->qryAutomaticChkPtName().str();
  EXPECT_NE(readAll(automatic).find("Autosaved"), std::string::npos);
  // The automatic checkpoint clears the counter.
  EXPECT_EQ(DDSModel::CPchanges(), 0u);
  file->setAutosave(0);

  EXPECT_EQ(readAll(source), original);
  ASSERT_TRUE(close());
  EXPECT_FALSE(fs::exists(automatic)) << "checkpoints go with their source";
}

// The sample texts of a printer record's fields: per field its name and each
// sample's text and flags.
std::vector<std::string> samplesOf(const char* record) {
  std::vector<std::string> out;
  const ND_Record* r = QryRcdPtr(DDSModel::PMInfo()->file, record);
  // A record that is not found gives an empty list, which the caller's size check reports.
  if (!r) return out;
  for (const ND_Field* f = r->recFields; f; f = f->next) {
    std::string line = std::string(f->fieldName) + ":";
    // Each sample is written as its text in brackets, then the low two bits of its flags as 0 to
    // 3. The brackets make padding blanks visible in the comparison.
    for (const ND_Fldtext* t = f->fieldText; t; t = t->next)
      line += " [" + std::string(t->text ? t->text : "") + "]" + std::to_string(t->textFlags & 0x03);
    out.push_back(line);
  }
  return out;
}

TEST_F(SourceFileFixture, PrinterSampleTextsSaveAndReadBackTheSame) {
  const fs::path source = dirs.path() / "ORDLIST.dds";
  fs::copy_file(fs::path(FIXTURES) / "ORDLIST.dds", source);
  ASSERT_NE(frame->openInto(source.string().c_str(), DDS_PRTF), nullptr);
  EXPECT_EQ(DDSModel::isPRTF(), 1);
  const std::vector<std::string> loaded = samplesOf("DETAIL");
  ASSERT_EQ(loaded.size(), 5u);
  // Two sets; the fields fitted as the load does it, a field without a
  // sample of its own showing its default.
  EXPECT_EQ(loaded[0], "ITEM: [WIDGET-100     ]1 [GADGET-7       ]1");
  EXPECT_NE(loaded[2].find("[00019.95]3"), std::string::npos) << loaded[2];
  EXPECT_NE(loaded[3].find("[0000050.01-]3"), std::string::npos) << loaded[3];
  EXPECT_NE(loaded[4].find("[Deliver to the loading dock at the back of the building (4)"), std::string::npos)
      << loaded[4];

  ASSERT_TRUE(frame->executeCommand(LumoWindow::cmdSave));
  const std::string saved = readAll(source);
  // The load shows this sample padded to 15 characters, but the source line ends right after
  // WIDGET-100. The next load has to pad it again to match.
  EXPECT_NE(saved.find("     A*%%SN ITEM       WIDGET-100\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("     A*%%SS\n"), std::string::npos) << saved;
  ASSERT_TRUE(close());

  ASSERT_NE(frame->openInto(source.string().c_str(), DDS_PRTF), nullptr);
  EXPECT_EQ(samplesOf("DETAIL"), loaded);
  ASSERT_TRUE(frame->executeCommand(LumoWindow::cmdSave));
  EXPECT_EQ(readAll(source), saved);
}

// A read-only source is saved over only when the user says so: the save
// asks, naming the file, No (the default) keeps the file as it was and Yes
// replaces it, its mode kept.
TEST_F(SourceFileFixture, SavingOverAReadOnlySourceAsksFirst) {
  const fs::path source = corpusCopy("dspf", "CUSTINQ.dds");
  ASSERT_EQ(::chmod(source.c_str(), 0444), 0);
  ASSERT_NE(open(source), nullptr);
  struct stat before {};
  ASSERT_EQ(::stat(source.c_str(), &before), 0);
  // The order matters: No must leave the file as "before" recorded it, and only then may Yes
  // replace it.
  for (const IMessageBox::Response answer : {IMessageBox::no, IMessageBox::yes}) {
    SCOPED_TRACE(answer == IMessageBox::yes ? "yes" : "no");
    std::vector<IMessageBoxRequest> asked;
    setMessageBoxAnswer([&](const IMessageBoxRequest& request) {
      asked.push_back(request);
      return answer;
    });
    ASSERT_TRUE(frame->executeCommand(LumoWindow::cmdSave));
    // The handler refers to "asked", which lives for one pass of the loop, so it is removed before
    // the pass ends.
    setMessageBoxAnswer({});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.str().find(source.string() + " is read-only"), std::string::npos) << asked[0].text.str();
    EXPECT_EQ(asked[0].defaultButton, IMessageBox::no);
    struct stat after {};
    ASSERT_EQ(::stat(source.c_str(), &after), 0);
    // A changed inode number shows that Yes puts a new file in place of the old one; after No it
    // is still the same file.
    EXPECT_EQ(after.st_ino != before.st_ino, answer == IMessageBox::yes);
    EXPECT_EQ(after.st_mode & 07777, 0444u);
  }
}

}  // namespace
