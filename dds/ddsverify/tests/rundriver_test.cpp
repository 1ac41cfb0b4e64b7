/*
 * Runs the verifier through its entry points (command line, design workspace, editor document,
 * re-verify, keyword check and the program itself) and checks the result, the record's counts, the
 * shown messages and the listing and events files. The fixture points OSTRIN_HOME at a home folder
 * whose scanner, rules and parser libraries are the test scanner, so a source line such as ERR,
 * CHK, THROW or ABORT tells a step what to do. ERR lines give their message in the scan and CHK
 * lines in the check, which lets a test see how far a run came. The globals ddsSource and ddsDiags
 * show who owns the run objects: a workspace run leaves them to its caller, who ends them with
 * closeDDSVerifier.
 */
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/toolbase.h"
#include "dds/ddsverify/ddsverify.h"
#include "dds/ddsverify/tests/testscanner/testeditor.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/win/install.h"
#include "runenv.h"

namespace {

// The installation the runs see: the staged message libraries, and the test
// scanner library under the names of the display-file scanner, its rules and
// the editor parser.
class RunDriverTest : public DdsTempDir {
protected:
  void SetUp() override {
    // Taken before OSTRIN_HOME is changed below: the links made here must lead to the staged
    // installation, not to the home folder being built.
    const std::filesystem::path stage = plat::installDir();
    DdsTempDir::SetUp();
    const std::filesystem::path home = dir_ / "home";
    std::filesystem::create_directories(home / "lib");
    std::filesystem::create_directory_symlink(stage / "res", home / "res");
    for (const char* name : {"libscreenscan.so", "libscreenrules.so", "libddsparser.so"})
      std::filesystem::create_symlink(DDS_TEST_SCANNER, home / "lib" / name);
    // Set last, when the folder is complete. ScopedEnv keeps the change to this test.
    home_.emplace("OSTRIN_HOME", home.string());
  }
  void TearDown() override {
    // A workspace run leaves its reader alive over the nodes of file_, so the run is closed before
    // the node space is freed. Closing again after a test that has closed already does no harm.
    closeDDSVerifier();
    if (file_) SP_Fre(file_);
    home_.reset();
    DdsTempDir::TearDown();
  }

  // The arguments are taken by value because the entry wants writable char pointers: they point
  // into these copies, which live until the call returns. There is no program name in front, so
  // argv[0] is the first real argument.
  int commandLine(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    return commandLineDDSVerifier(static_cast<int>(argv.size()), argv.data());
  }
  // A node space with a file node of the kind, as the design workspace has it.
  ND_File* workspaceFile(uint8_t kind) {
    // TearDown frees the one space file_ points to, so a test calls this once and uses file_ for a
    // second run.
    unsigned long rc = 0;
    char b1[256], b2[256];
    file_ = SP_Crt(1000000, &rc, b1, b2, 0, 0, nullptr);
    file_->fileType = kind;
    SetFileType(file_, static_cast<src_typ>(kind));
    return file_;
  }
  ddsFileInfo workspaceRecord() {
    // The names are full paths into the test's folder. A test over an editor document replaces
    // sourceName, and the outputs still land where read() finds them.
    ddsFileInfo info;
    info.sourceName = path("src.dds");
    info.listingName = path("src.lst");
    info.eventsName = path("src.evt");
    info.writeEvents = 1;
    info.linesPerPage = 60;
    return info;
  }
  int records() const {
    // Counts the record nodes chained from the file node, which tells whether a scan has built
    // anything; 0 when there is no file node.
    int n = 0;
    for (ND_Record* r = file_ ? file_->firstRecord : nullptr; r; r = r->next) ++n;
    return n;
  }

  ND_File* file_ = nullptr;
  std::optional<testsupport::ScopedEnv> home_;
};

const std::string kSource = ddsLine(6, "A          R REC1") + "\n" +
                            ddsLine(6, "A            FLD1          10A  B  2  2") + "\n" +
                            ddsLine(45, "ERR 88 44 5", ddsLine(6, "A")) + "\n" +
                            ddsLine(45, "CHK 84 10 2", ddsLine(6, "A")) + "\n";

TEST_F(RunDriverTest, CommandLineRunWritesListingAndEvents) {
  write("src.dds", kSource);
  // The result says that the run took place, not that the source is free of errors: it is 0
  // although a message of severity 20 is given.
  EXPECT_EQ(commandLine({"src.dds;"}), 0);
  // The listing and events names are derived from the source's base name.
  const std::string events = read("src.EVT");
  // rfind with position 0 matches at the start only, so the time stamp must be the first record.
  EXPECT_EQ(events.rfind("TIMESTAMP 0 ", 0), 0u);
  EXPECT_NE(events.find("FILEID 1 1 0 7 src.dds "), std::string::npos);
  EXPECT_NE(events.find("ERROR 1 1 1 3 3 45 3 49 DDS0088 E 20 "), std::string::npos);
  EXPECT_NE(events.find("ERROR 1 1 1 4 4 11 4 12 DDS0084 W 10 "), std::string::npos);
  const std::string listing = read("src.LST");
  EXPECT_NE(listing.find("src.dds;"), std::string::npos);  // the command page
  EXPECT_NE(listing.find(getDDSMsgText3(22).str()), std::string::npos);
  // Both texts are known to be present from the checks above, so comparing positions proves that
  // the command page comes first.
  EXPECT_LT(listing.find("src.dds;"), listing.find(getDDSMsgText3(22).str()));
  // The command line entry ends its own run objects, unlike the workspace entry.
  EXPECT_EQ(ddsSource, nullptr);
  EXPECT_EQ(ddsDiags, nullptr);
}

TEST_F(RunDriverTest, MissingSourceFailsWithMessage1) {
  EXPECT_EQ(commandLine({"nope.dds;"}), 1);
  EXPECT_EQ(shownMessages(), std::vector<int>{1});
  EXPECT_EQ(ddsSource, nullptr);
  EXPECT_EQ(ddsDiags, nullptr);
}

TEST_F(RunDriverTest, WorkspaceRunLeavesTheRunObjectsToTheCaller) {
  write("src.dds", kSource);
  ddsFileInfo info = workspaceRecord();
  ND_File* file = workspaceFile(0);
  EXPECT_EQ(lumoDDSVerifier(&info, file), 0);
  // The ERR and the CHK message; the highest severity is the greater of their 20 and 10.
  EXPECT_EQ(info.messagesWritten, 2);
  EXPECT_EQ(info.highestSeverity, 20);
  EXPECT_EQ(info.failed, 0);
  // REC1 was read into the caller's own file node.
  EXPECT_EQ(records(), 1);
  EXPECT_TRUE(QryFilCmpErr(file));
  EXPECT_FALSE(file->fileKind[1] & FK1_COMPILE_RUN);
  EXPECT_NE(ddsSource, nullptr);
  EXPECT_EQ(closeDDSVerifier(), 0);
  EXPECT_EQ(ddsSource, nullptr);
  // With nothing left to close, a second call still returns 0.
  EXPECT_EQ(closeDDSVerifier(), 0);
}

TEST_F(RunDriverTest, WorkspaceRunWithMissingSource) {
  ddsFileInfo info = workspaceRecord();
  ND_File* file = workspaceFile(0);
  EXPECT_EQ(lumoDDSVerifier(&info, file), 1);
  EXPECT_EQ(info.failed, 1);
  // -1 tells a run that never started from one that ran and found nothing, which gives 0.
  EXPECT_EQ(info.messagesWritten, -1);
  EXPECT_EQ(info.highestSeverity, -1);
  EXPECT_EQ(GetRequestResult(file), 123);
  // A set-up that fails leaves no objects for the caller to close.
  EXPECT_EQ(ddsSource, nullptr);
  EXPECT_EQ(ddsDiags, nullptr);
}

TEST_F(RunDriverTest, ListingOrEventsThatCannotBeOpenedEndTheSetUp) {
  write("src.dds", kSource);
  ddsFileInfo info = workspaceRecord();
  info.listingName = path("no/dir/src.lst");
  EXPECT_EQ(lumoDDSVerifier(&info, workspaceFile(0)), 3);
  info = workspaceRecord();
  info.eventsName = path("no/dir/src.evt");
  // The second run has a good listing name again, so it gets past the listing and stops at the
  // events file. Each result is also the number of the message shown: 3, then 5.
  EXPECT_EQ(lumoDDSVerifier(&info, file_), 5);
  EXPECT_EQ(shownMessages(), (std::vector<int>{3, 5}));
  EXPECT_EQ(GetRequestResult(file_), 123);
}

TEST_F(RunDriverTest, ScannerExceptionEndsTheCompileWithSevereError13) {
  write("src.dds", ddsLine(45, "ERR 84 0 1", ddsLine(6, "A")) + "\n" + ddsLine(45, "THROW", ddsLine(6, "A")) + "\n");
  ddsFileInfo info = workspaceRecord();
  // An exception in the scanner does not change the result; the caller learns of it from the
  // highest severity, 50. Message 13 belongs to no source line, hence the zeros in its record.
  EXPECT_EQ(lumoDDSVerifier(&info, workspaceFile(0)), 0);
  EXPECT_EQ(info.highestSeverity, 50);
  const std::string events = read("src.evt");
  EXPECT_NE(events.find("DDS0084"), std::string::npos);  // written before the end
  EXPECT_NE(events.find("ERROR 1 1 0 0 0 0 0 0 DDS0013 T 50"), std::string::npos);
}

TEST_F(RunDriverTest, PrinterFileWithoutItsScannerEndsWithSeverity50) {
  write("src.dds", kSource);
  // A printer scanner library that cannot be loaded.
  write("home/lib/libprintscan.so", "");
  ddsFileInfo info = workspaceRecord();
  EXPECT_EQ(lumoDDSVerifier(&info, workspaceFile(1)), 0);
  EXPECT_EQ(info.highestSeverity, 50);
  // Nothing was read, yet the events file has its header before the record.
  const std::string events = read("src.evt");
  EXPECT_EQ(events.rfind("TIMESTAMP 0 ", 0), 0u);
  EXPECT_NE(events.find("FILEID 1 1 0 "), std::string::npos);
  EXPECT_NE(events.find("ERROR 1 1 0 0 0 0 0 0 DDS0013 T 50"), std::string::npos);
}

TEST_F(RunDriverTest, CommunicationsFileHasNoScanner) {
  write("src.dds", kSource);
  ddsFileInfo info = workspaceRecord();
  // The run itself ends with 0 and no messages; that nothing was scanned or checked shows in the
  // 50 that each step returns when called directly.
  EXPECT_EQ(lumoDDSVerifier(&info, workspaceFile(2)), 0);
  EXPECT_EQ(records(), 0);
  EXPECT_EQ(info.messagesWritten, 0);
  EXPECT_EQ(scandds(file_), 50);
  EXPECT_EQ(relcheck(file_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0), 50);
}

TEST_F(RunDriverTest, AbortFlagStopsTheRunAfterTheScan) {
  write("src.dds", ddsLine(45, "ABORT", ddsLine(6, "A")) + "\n" + ddsLine(45, "CHK 84 0 1", ddsLine(6, "A")) + "\n");
  ddsFileInfo info = workspaceRecord();
  ND_File* file = workspaceFile(0);
  EXPECT_EQ(lumoDDSVerifier(&info, file), 1);
  EXPECT_EQ(info.failed, 1);
  EXPECT_EQ(GetRequestResult(file), 65535);
  EXPECT_FALSE(file->fileKind[1] & FK1_COMPILE_RUN);
  // The CHK line would give DDS0084 in the check, so its absence shows that the check did not
  // follow the scan.
  EXPECT_EQ(read("src.evt").find("DDS0084"), std::string::npos);
}

TEST_F(RunDriverTest, EditorVerifyReadsTheDocument) {
  const std::string line1 = ddsLine(6, "A          R REC1");
  const std::string line2 = ddsLine(45, "ERR 88 44 5", ddsLine(6, "A"));
  const char* lines[] = {line1.c_str(), "", line2.c_str()};
  TestEditorDocument document{lines, 3, 0, 0};
  ddsFileInfo info = workspaceRecord();
  info.sourceName = "document";
  // The document takes the place of the editor's context; this works because libddsparser.so is
  // the test library, which knows the structure.
  EXPECT_EQ(quilletDDSVerifier(&info, reinterpret_cast<QuilletCONTEXT*>(&document)), 0);
  EXPECT_EQ(info.messagesWritten, 1);
  EXPECT_EQ(info.highestSeverity, 20);
  EXPECT_NE(read("src.evt").find("ERROR 1 1 1 3 3 45 3 49 DDS0088"), std::string::npos);
  EXPECT_EQ(document.interruptChecks, 3);
  EXPECT_EQ(ddsSource, nullptr);
}

TEST_F(RunDriverTest, EditorVerifyInterruptedBetweenScanAndCheck) {
  const std::string line1 = ddsLine(45, "ERR 88 44 5", ddsLine(6, "A"));
  const std::string line2 = ddsLine(45, "CHK 84 0 1", ddsLine(6, "A"));
  const char* lines[] = {line1.c_str(), line2.c_str()};
  TestEditorDocument document{lines, 2, 0, 2};
  ddsFileInfo info = workspaceRecord();
  info.sourceName = "document";
  EXPECT_EQ(quilletDDSVerifier(&info, reinterpret_cast<QuilletCONTEXT*>(&document)), 1);
  EXPECT_EQ(info.interrupted, 1);
  EXPECT_EQ(info.failed, 1);
  EXPECT_EQ(info.messagesWritten, 0);
  // The severity of the scan's ERR message is already noted, although no message has been written.
  EXPECT_EQ(info.highestSeverity, 20);
  // read() gives an empty string for a missing file too, so this holds whether the listing is
  // empty or was never made.
  EXPECT_EQ(read("src.lst"), "");
  EXPECT_EQ(ddsSource, nullptr);
}

TEST_F(RunDriverTest, ReverifyChecksTheOpenDesignWithoutScanning) {
  const std::string line1 = ddsLine(6, "A          R REC1");
  const std::string line2 = ddsLine(45, "CHK 84 0 1", ddsLine(6, "A"));
  const char* lines[] = {line1.c_str(), line2.c_str()};
  TestEditorDocument document{lines, 2, 0, 0};
  workspaceFile(0);  // the design open in the designer
  ddsFileInfo info = workspaceRecord();
  info.sourceName = "document";
  EXPECT_EQ(quilletDDSreVerifier(&info, reinterpret_cast<QuilletCONTEXT*>(&document)), 0);
  EXPECT_EQ(records(), 0);
  EXPECT_EQ(info.messagesWritten, 1);
  EXPECT_EQ(info.highestSeverity, 10);
  EXPECT_EQ(document.interruptChecks, 0);  // a re-verify is not stopped
  EXPECT_NE(read("src.evt").find("ERROR 1 1 1 2 2 0 2 0 DDS0084"), std::string::npos);
}

// The designer reads a design once and checks it again and again, through
// the real display-file scanner and rules with the test editor serving the
// document: each check of the same file node reports what the first did
// (the conflict with the conversion key names the key every time).
TEST_F(RunDriverTest, ReverifyOfOneDesignReportsTheSameEachTime) {
  const std::filesystem::path lib = dir_ / "home" / "lib";
  // Only the scanner and rules links are removed. The loop then links each staged library whose
  // name is free, so the real two come in while libddsparser.so stays the test editor.
  std::filesystem::remove(lib / "libscreenscan.so");
  std::filesystem::remove(lib / "libscreenrules.so");
  for (const auto& staged : std::filesystem::directory_iterator(plat::installDir() / "lib"))
    if (!std::filesystem::exists(lib / staged.path().filename()))
      std::filesystem::create_symlink(staged.path(), lib / staged.path().filename());
  // CA04 and the conversion key CF04 both claim key 4, the conflict reported as DDS8012.
  const std::vector<std::string> source = {ddsStatement({{45, "CA04(04)"}}), ddsStatement({{45, "IGCCNV(CF04 22)"}}),
                                           ddsStatement({{17, "R"}, {19, "R1"}}),
                                           ddsStatement({{19, "NAME"}, {30, "   10O"}, {38, "B"}, {39, "  3  2"}})};
  write("src.dds", ddsSourceText(source));
  ddsFileInfo loadInfo = workspaceRecord();
  // This full run builds the design in file_; both checks below work on these nodes, so the test
  // stops here if it fails.
  ASSERT_EQ(lumoDDSVerifier(&loadInfo, workspaceFile(DDS_DSPF)), 0);
  ASSERT_NE(read("src.evt").find("DDS8012"), std::string::npos) << read("src.evt");
  std::vector<const char*> lines;
  for (const std::string& line : source) lines.push_back(line.c_str());
  std::vector<std::string> errors;
  for (int run = 0; run < 2; ++run) {
    // Document and record are new for each run, so that the file node is what carries over from
    // one check to the next.
    TestEditorDocument document{lines.data(), static_cast<int>(lines.size()), 0, 0};
    ddsFileInfo info = workspaceRecord();
    info.sourceName = "document";
    EXPECT_EQ(quilletDDSreVerifier(&info, reinterpret_cast<QuilletCONTEXT*>(&document)), 0);
    std::string found;
    std::istringstream events(read("src.evt"));
    // Just the ERROR records are compared, since the time stamp may differ between runs.
    for (std::string line; std::getline(events, line);)
      if (line.rfind("ERROR", 0) == 0) found += line + "\n";
    errors.push_back(found);
  }
  // Without this, two runs that both report nothing would pass as equal.
  EXPECT_NE(errors[0].find("DDS8012"), std::string::npos) << errors[0];
  EXPECT_EQ(errors[1], errors[0]);
}

TEST_F(RunDriverTest, UnknownFileKindIsRefused) {
  ddsFileInfo info = workspaceRecord();
  info.fileType = 12;
  info.sourceName = "document";
  const char* lines[] = {"x"};
  TestEditorDocument document{lines, 1, 0, 0};
  EXPECT_EQ(quilletDDSVerifier(&info, reinterpret_cast<QuilletCONTEXT*>(&document)), 201);
  EXPECT_EQ(info.failed, 1);
}

TEST_F(RunDriverTest, KeywordCheckLeavesTheNoListingFlagAsFound) {
  ND_File* file = workspaceFile(0);
  ddsFileInfo info;
  // Tried with the flag off and on: a check that simply cleared or set it at the end would fail
  // one of the two.
  for (uint8_t flags : {uint8_t(0), uint8_t(FFB_NO_LISTING)}) {
    file->fileFlagsB = flags;
    EXPECT_EQ(lumoKWDVerifier(&info, file, nullptr, reinterpret_cast<anynode*>(file)), 0);
    EXPECT_EQ(file->fileFlagsB & FFB_NO_LISTING, flags);
    EXPECT_EQ(info.highestSeverity, 0);
    EXPECT_EQ(ddsSource, nullptr);
  }
}

int runProgram(const std::string& dir, const std::string& arguments) {
  // The folder and program stand in apostrophes for the shell, so neither path may contain one.
  // MERROWTMPDIR puts the program's work files, the error log among them, into the test's folder.
  const std::string command = "cd '" + dir + "' && MERROWTMPDIR='" + dir + "' '" + std::string(DDS_PROGRAM) + "' " + arguments + " </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // -1 for anything but a normal exit, so it cannot pass for one of the results 0, 1 and 2.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RunDriverTest, ProgramExitStatusIsTheResult) {
  write("src.dds", kSource);
  // 0 clean, 1 errors (the source draws an E 20), 2 no run; help is clean.
  EXPECT_EQ(runProgram(dir_.string(), "'src.dds;'"), 1);
  EXPECT_NE(read("src.EVT").find("DDS0088"), std::string::npos);
  EXPECT_EQ(runProgram(dir_.string(), "'other.dds;'"), 2);
  EXPECT_EQ(runProgram(dir_.string(), ""), 2);
  EXPECT_EQ(runProgram(dir_.string(), "-?"), 0);
}

// A communications source has no scanner and no checker: each step says so
// in the error log, with the text of the utilities' message library.
TEST_F(RunDriverTest, ACommunicationsSourceIsReportedAsNotChecked) {
  write("comm.dds", kSource);
  EXPECT_EQ(runProgram(dir_.string(), "-ICF 'comm.dds;'"), 0);
  std::istringstream log(read("ZOLERROR.LOG"));
  int reported = 0;
  for (std::string line; std::getline(log, line);) {
    // A load failure in the log would mean that the program looked for a library instead of
    // knowing that this kind has none.
    EXPECT_EQ(line.find("Unable to load"), std::string::npos) << line;
    if (line.rfind("The verifier has no scanner and no checker for this kind of file", 0) == 0) ++reported;
  }
  EXPECT_EQ(reported, 2);  // the scan and the check
}

}  // namespace
