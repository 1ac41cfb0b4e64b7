// Actions file sets exported and imported again: lines longer than a host
// record go on behind "+" and come back whole; a set with a missing member
// leaves nothing behind; names that are no host names never reach the host.
#include "workbench/actioneditor/transfer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/testsupport/testsupport.h"
#include "standins/host/tests/servedhost.h"

namespace fs = std::filesystem;
using namespace actioneditor;

namespace {

// The bytes are read untranslated, so line ends count in each comparison. A file that cannot be
// opened gives an empty string instead of an error.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The unnamed stream is closed at the end of the statement, so the text is on disk before the next
// step reads it. An existing file is overwritten.
void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST(RecordForm, LongLinesAreContinuedBehindAPlusAndJoinedAgain) {
  testsupport::TempDir dir("actionrecords");
  struct Case {
    std::string line;
    std::vector<std::string> records;  // at width 80
  };
  // 79 characters fill a record of width 80 up to its last column, which must stay free for the
  // "+" whenever the line goes on.
  const std::string a79(79, 'a'), b(1, 'b');
  const Case cases[] = {
      {"SHORT LINE", {"SHORT LINE"}},
      {a79, {a79}},
      {a79 + "b", {a79 + "+", "b"}},  // exactly 80 characters
      {a79 + " tail", {a79 + "+", " tail"}},  // the blank at the cut stays with its line
      {a79 + a79 + a79 + "c", {a79 + "+", a79 + "+", a79 + "+", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The case's line stands between an empty line and one of blanks. Neither may turn up in the
    // records or in the file converted back, so both expected texts are made from the case's line
    // alone.
    write(dir.path() / "in.wac", "\n" + c.line + "\n   \n");
    ASSERT_TRUE(convertRecordFile(dir.path() / "in.wac", dir.path() / "host.txt", 80, RecordDirection::toHost));
    std::string expected;
    // For the last case, 238 characters, this gives three records of 79 letters and a "+", then a
    // record holding just "c".
    for (const std::string& r : c.records) expected += r + "\n";
    EXPECT_EQ(slurp(dir.path() / "host.txt"), expected);
    ASSERT_TRUE(convertRecordFile(dir.path() / "host.txt", dir.path() / "back.wac", 80, RecordDirection::fromHost));
    EXPECT_EQ(slurp(dir.path() / "back.wac"), c.line + "\n");
  }
  // A missing input or an output that is the input: refused, nothing written.
  EXPECT_FALSE(convertRecordFile(dir.path() / "none.wac", dir.path() / "out.wac", 80, RecordDirection::toHost));
  EXPECT_FALSE(fs::exists(dir.path() / "out.wac"));
  // in.wac still holds the text of the loop's last round, which is why the comparison below uses
  // cases[4].
  EXPECT_FALSE(convertRecordFile(dir.path() / "in.wac", dir.path() / "in.wac", 80, RecordDirection::toHost));
  EXPECT_EQ(slurp(dir.path() / "in.wac"), "\n" + cases[4].line + "\n   \n");
}

constexpr const char* kServer = "ACTSRV";

// Each test starts with a full set in source_, an empty temp_ and a host source file that holds
// one unrelated member, README. The export therefore writes into a file that exists already.
class ActionSets : public hosttest::ServedHostTest {
protected:
  ActionSets() : ServedHostTest(kServer, "actions-host") {}
  void SetUp() override {
    // The base class sets up first, because the last step here already puts a member into
    // library_.
    ServedHostTest::SetUp();
    fs::create_directories(source_);
    fs::create_directories(temp_);
    // The index goes into the first line so that no two files are alike: the third one begins with
    // "Level=2". A member stored under the wrong name would show up in the comparison with its
    // source.
    for (std::size_t i = 0; i < kSetSize; ++i)
      write(source_ / kActionFileSet[i], "Level=" + std::to_string(i) + "\nCommand=" + longLine_ + "\n");
    library_.putMemberText("MYLIB", "QWACSRC", "README", "TXT", "actions");
  }
  // Gives "<ACTSRV>MYLIB/QWACSRC": the server in angle brackets, then library and source file.
  std::string hostName() const { return std::string("<") + kServer + ">MYLIB/QWACSRC"; }
  std::vector<std::string> members() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(library_.root() / "MYLIB" / "QWACSRC")) out.push_back(e.path().filename());
    // A directory is listed in no particular order, so the names are sorted to make two listings
    // comparable.
    std::sort(out.begin(), out.end());
    return out;
  }
  // A member that cannot be read gives an empty list, so callers check the size before they index.
  std::vector<std::string> memberLines(const std::string& member) const {
    std::vector<std::string> out;
    if (const auto lines = library_.readMember("MYLIB", "QWACSRC", member))
      for (const auto& l : *lines) out.push_back(l.text);
    return out;
  }
  // The two logs are allowed to stay, since they are meant to be read after a run. Any other file
  // counts as a copy left behind.
  bool tempEmpty() const {
    for (const auto& e : fs::directory_iterator(temp_))
      if (e.path().filename() != "WPJIMPORT.LOG" && e.path().filename() != "WPJEXPORT.LOG") return false;
    return true;
  }

  // dirs_ must stay declared ahead of source_ and temp_: members are initialised in the order of
  // their declaration, and both paths are built from it.
  testsupport::TempDir dirs_{"actionsets"};
  const fs::path source_ = dirs_.path() / "settings";
  const fs::path temp_ = dirs_.path() / "tmp";
  // 110 characters long, so that with "Command=" in front the line has 118 and needs two records
  // of width 80.
  const std::string longLine_ = "CRTBNDRPG PGM(&L/&N) SRCFILE(&L/&F) SRCMBR(&N) DBGVIEW(*SOURCE) OPTION(*EVENTF) "
                                "REPLACE(*YES) TGTRLS(*CURRENT)";
};

TEST_F(ActionSets, ASetGoesToAHostSourceFileAndComesBackWhole) {
  ASSERT_GT(longLine_.size(), 80u);
  // Each member is announced (1500) before it goes, in the set's order.
  std::vector<std::string> announced;
  const Status exported = exportActionSet(hostName(), "Team actions", source_, temp_, [&](const Status& progress) {
    EXPECT_EQ(progress.text, 1500u);
    announced.push_back(progress.inserts.at(0));
  });
  // 1172 is what a completed export returns here; the failures in the tests below return 1170,
  // 1173 or 1501.
  EXPECT_EQ(exported.text, 1172u);
  ASSERT_EQ(announced.size(), kSetSize);
  EXPECT_EQ(announced.front(), hostName() + "(actionfile)");
  EXPECT_EQ(announced.back(), hostName() + "(ZOLTYPES)");
  EXPECT_EQ(slurp(temp_ / "WPJEXPORT.LOG"), "");
  // The export converts by way of temp_ and has to take its own files away again. The caller
  // removes copies just after an import.
  EXPECT_TRUE(tempEmpty());
  // One member per file, the probe member beside them.
  for (const char* file : kActionFileSet) EXPECT_TRUE(library_.readMember("MYLIB", "QWACSRC", baseName(file))) << file;
  EXPECT_TRUE(library_.readMember("MYLIB", "QWACSRC", "TEMP"));
  const std::vector<std::string> records = memberLines("ZOLACTFM");
  // "Level=n" is the first record. The 118 characters of the command line follow as 79 plus "+"
  // and a last record of 39.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].size(), 80u);
  EXPECT_EQ(records[1].back(), '+');
  // The description given to the export becomes the member's text, and the file's extension its
  // type.
  const auto d = library_.describe("MYLIB", "QWACSRC", "ZOLTYPES");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->type, "WAC");
  EXPECT_EQ(d->text, "Team actions");

  Status status;
  std::string name;
  ASSERT_TRUE(fetchActionSet(hostName(), temp_, status, name));
  EXPECT_EQ(name, hostName());
  EXPECT_EQ(status.text, 1516u);
  for (const char* file : kActionFileSet) {
    SCOPED_TRACE(file);
    // The fetched copies bear the set's own file names and must match byte for byte, so the "+"
    // joins have to be undone by now.
    EXPECT_EQ(slurp(temp_ / file), slurp(source_ / file));
  }
  EXPECT_EQ(slurp(temp_ / "WPJIMPORT.LOG"), "");
  // After a successful fetch the copies belong to the caller, who needs them for the merge and
  // then deletes them with this call.
  removeTemporaryCopies(temp_);
  EXPECT_TRUE(tempEmpty());
}

TEST_F(ActionSets, AMissingMemberStopsTheImportAndLeavesNoCopies) {
  ASSERT_EQ(exportActionSet(hostName(), "", source_, temp_).text, 1172u);
  // The member is taken from the host's store after a good export, so the rest of the set is still
  // there and the gap alone can stop the import.
  fs::remove(library_.memberPath("MYLIB", "QWACSRC", "ZOLACTFJ"));
  Status status;
  std::string name;
  EXPECT_FALSE(fetchActionSet(hostName(), temp_, status, name));
  EXPECT_EQ(status.text, 1510u);
  // The message carries the name as it was selected, not that of the missing member, which goes to
  // the log.
  EXPECT_EQ(status.inserts, std::vector<std::string>{hostName()});
  // This covers members fetched before the gap was met as well: a failed fetch removes them
  // itself.
  EXPECT_TRUE(tempEmpty());
  EXPECT_EQ(slurp(temp_ / "WPJIMPORT.LOG"), "Error. File ZOLACTFJ.WAC from directory MYLIB/QWACSRCnot found\n");
}

TEST_F(ActionSets, ALocalFolderTakesTheSetWithOrWithoutItsTrailingSlash) {
  const fs::path target = dirs_.path() / "shared";
  // The folder has to exist beforehand, as the export creates none; see the "nowhere" case at the
  // end.
  fs::create_directories(target);
  EXPECT_EQ(exportActionSet(target.string() + "/", "", source_, temp_).text, 1172u);
  for (const char* file : kActionFileSet) EXPECT_EQ(slurp(target / file), slurp(source_ / file)) << file;
  // A file of the set names its folder.
  Status status;
  std::string name;
  ASSERT_TRUE(fetchActionSet((target / "ZOLACTFM.WAC").string(), temp_, status, name));
  // ZOLACTFM.WAC was selected, yet ZOLTYPES.WAC is there too: naming one file fetches the whole
  // set of its folder.
  EXPECT_EQ(slurp(temp_ / "ZOLTYPES.WAC"), slurp(source_ / "ZOLTYPES.WAC"));
  removeTemporaryCopies(temp_);

  const Status missing = exportActionSet((dirs_.path() / "nowhere").string(), "", source_, temp_);
  EXPECT_EQ(missing.text, 1173u);
  EXPECT_NE(slurp(temp_ / "WPJEXPORT.LOG").find("does not exist"), std::string::npos);
  EXPECT_FALSE(fetchActionSet((dirs_.path() / "nowhere").string(), temp_, status, name));
  EXPECT_EQ(status.text, 1510u);
}

TEST_F(ActionSets, NamesThatAreNoHostSourceFilesNeverReachTheHost) {
  // The listing is compared again at the end, so even a probe member written for one of the
  // refused names would be noticed.
  const auto before = members();
  const std::string server = std::string("<") + kServer + ">";
  // The names fail for different reasons: a character that is not allowed, a member in
  // parentheses, no source file, a step up the path, or too many characters. QWACSRCTOOLONG has
  // 14, while the host's object names end at ten. The last three do the same with the server's
  // name.
  for (const std::string& selection :
       {server + "MYLIB/QWAC;SRC", server + "MYLIB/QWACSRC(X)", server + "MYLIB", server + "../MYLIB/QWACSRC",
        server + "MYLIB/QWACSRCTOOLONG", std::string("<ACT SRV>MYLIB/QWACSRC"), std::string("<../ACTSRV>MYLIB/QWACSRC"),
        std::string("<ACTSRVTOOLONG>MYLIB/QWACSRC")}) {
    SCOPED_TRACE(selection);
    EXPECT_EQ(exportActionSet(selection, "", source_, temp_).text, 1170u);
    // Made anew for each name, so no round can pass on what an earlier one left behind.
    Status status;
    std::string name;
    EXPECT_FALSE(fetchActionSet(selection, temp_, status, name));
  }
  EXPECT_EQ(members(), before);
}

// A host source file whose records hold fewer than 80 characters takes
// nothing but the probe member.
TEST_F(ActionSets, AHostFileOfShortRecordsIsRefused) {
  // The 80 is the length of the whole record. A source record of this platform spends 12 positions
  // on sequence number and date, which leaves 68 for the text.
  hostsim::MemberDescription shortRecords{"TXT", "", 80};
  // Putting the member there first gives QSHORT its short records before the export looks at it.
  library_.putMember("MYLIB", "QSHORT", "TEMP", shortRecords, {});
  const Status status = exportActionSet(std::string("<") + kServer + ">MYLIB/QSHORT", "", source_, temp_);
  EXPECT_EQ(status.text, 1501u);
  // The message names the source file as selected and the record length found in it.
  EXPECT_EQ(status.inserts, (std::vector<std::string>{std::string("<") + kServer + ">MYLIB/QSHORT", "80"}));
  EXPECT_FALSE(library_.readMember("MYLIB", "QSHORT", "ZOLACTFM"));
}

}  // namespace
