// The host programs through the daemon stand-in's way in (HostJob): the
// answers as the daemon hands them on, uploads before their put request,
// and names that must never reach outside the host's files; the member
// store's writes.
#include "standins/host/hostprograms.h"
#include "standins/host/hostplx.h"
#include "platform/codepage/codepage.h"
#include "platform/testsupport/fulloutputs.h"
#include "platform/testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

std::string u16(unsigned v) { return std::string{char(v >> 8), char(v & 0xFF)}; }
std::string u32(unsigned v) { return u16(v >> 16) + u16(v & 0xFFFF); }
std::string text(const std::string& t) {
  const std::string h = codepage::toHost(t);
  return u16(static_cast<unsigned>(h.size())) + h;
}
// Splits an answer into its units (each behind a 2-byte length).
std::vector<std::string> units(const std::string& answer) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at + 2 <= answer.size();) {
    const std::size_t n = static_cast<unsigned char>(answer[at]) << 8 | static_cast<unsigned char>(answer[at + 1]);
    out.push_back(answer.substr(at + 2, n));
    at += 2 + n;
  }
  return out;
}
unsigned code(const std::string& reply) {
  return static_cast<unsigned char>(reply[8]) << 8 | static_cast<unsigned char>(reply[9]);
}

TEST(HostProgramsTest, AMemberReadEndsWithTheEndMarkerAndItsCode) {
  testsupport::TempDir dir("hostprograms");
  hostsim::HostLibrary(dir.path()).putMemberText("LIB1", "QSRC", "MBR1", "TXT", "one\ntwo");
  hostsim::HostJob job(dir.path(), "quser");
  const std::string request =
      u16(1) + u16(1) + u32(hostsim::kWithoutSequenceAndDate) + '\0' + text("LIB1/QSRC(MBR1)");
  const auto answer = units(job.call("NYLOPEN   ", request, true, ""));
  ASSERT_EQ(answer.size(), 4u);
  EXPECT_EQ(code(answer[0]), 0u);
  EXPECT_EQ(answer[1], u16(3) + codepage::toHost("one"));
  EXPECT_EQ(answer[2], u16(3) + codepage::toHost("two"));
  EXPECT_EQ(answer[3], u16(0xFFFF) + u16(0));
}

TEST(HostProgramsTest, RecordsUploadedBeforeThePutRequestBecomeTheMember) {
  testsupport::TempDir dir("hostprograms");
  hostsim::HostLibrary library(dir.path());
  library.putMemberText("LIB1", "QSRC", "NEW", "TXT", "");
  hostsim::HostJob job(dir.path(), "quser");
  const std::string uploaded = u16(7) + u16(5) + codepage::toHost("first") + u16(2) + u16(0) + u16(6) + u16(4) + codepage::toHost("last") + u16(2) + u16(0xFFFF);
  const std::string request = u16(1) + u16(3) + u32(0) + '\0' + text("LIB1/QSRC(NEW)") + u16(0) + u16(0);
  const auto answer = units(job.call("NYLPUTFILE", request, true, uploaded));
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(code(answer[0]), 0u);
  const auto lines = library.readMember("LIB1", "QSRC", "NEW");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[0].text, "first");
  EXPECT_EQ((*lines)[1].text, "");
  EXPECT_EQ((*lines)[2].sequence, "000300");
}

// An upload of more lines than whole steps number takes the step 0.01
// from 0000.01, as hostfiles put does: every number rises, none repeats.
TEST(HostProgramsTest, AnUploadOfMoreThan9999LinesIsNumberedWithoutARepeat) {
  testsupport::TempDir dir("hostprograms");
  hostsim::HostLibrary library(dir.path());
  library.putMemberText("LIB1", "QSRC", "LONG", "TXT", "");
  hostsim::HostJob job(dir.path(), "quser");
  std::string uploaded;
  for (int n = 1; n <= 10001; ++n) {
    const std::string line = codepage::toHost("line " + std::to_string(n));
    uploaded += u16(static_cast<unsigned>(line.size() + 2)) + u16(static_cast<unsigned>(line.size())) + line;
  }
  uploaded += u16(0xFFFF);
  const std::string request = u16(1) + u16(3) + u32(0) + '\0' + text("LIB1/QSRC(LONG)") + u16(0) + u16(0);
  ASSERT_EQ(code(units(job.call("NYLPUTFILE", request, true, uploaded)).at(0)), 0u);
  const auto lines = library.readMember("LIB1", "QSRC", "LONG");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 10001u);
  EXPECT_EQ((*lines)[0].sequence, "000001");
  EXPECT_EQ((*lines)[9999].sequence, "010000");
  EXPECT_EQ((*lines)[10000].sequence, "010001");
  EXPECT_EQ((*lines)[10000].text, "line 10001");
}

// A data file's records have no sequence number and date: they travel as
// stored whatever the options say, where a source file's records carry
// their prefix unless the options ask for the text alone.
TEST(HostProgramsTest, ADataFilesRecordsTravelAsStoredAndASourceFilesByTheOptions) {
  testsupport::TempDir dir("hostprograms");
  hostsim::HostLibrary library(dir.path());
  library.createFile("LIB1", "CUSTOMERS", hostsim::FileKind::data);
  library.putMember("LIB1", "CUSTOMERS", "CUSTOMERS", hostsim::MemberDescription{"PF", "", 18},
                    {hostsim::MemberLine{"000100", "260101", "CUSTOMER0001SMITH"}});
  library.putMemberText("LIB1", "QSRC", "SRC", "TXT", "CUSTOMER0001SMITH", "260101");
  EXPECT_TRUE(library.isDataFile("LIB1", "CUSTOMERS"));
  EXPECT_FALSE(library.isDataFile("LIB1", "QSRC"));
  hostsim::HostJob job(dir.path(), "quser");
  struct Case {
    const char* member;
    unsigned options;
    const char* record;
  };
  for (const Case& c : {Case{"LIB1/CUSTOMERS(CUSTOMERS)", 0, "CUSTOMER0001SMITH"},
                        Case{"LIB1/CUSTOMERS(CUSTOMERS)", hostsim::kWithoutSequenceAndDate, "CUSTOMER0001SMITH"},
                        Case{"LIB1/QSRC(SRC)", 0, "000100260101CUSTOMER0001SMITH"},
                        Case{"LIB1/QSRC(SRC)", hostsim::kWithoutSequenceAndDate, "CUSTOMER0001SMITH"}}) {
    SCOPED_TRACE(std::string(c.member) + " options " + std::to_string(c.options));
    // A record-level open (nothing behind the member) and a whole-member get
    // (an options text behind it) read the bit alike.
    for (const std::string& behind : {std::string(), text("")}) {
      const std::string request = u16(1) + u16(1) + u32(c.options) + '\0' + text(c.member) + behind;
      const auto answer = units(job.call("NYLOPEN   ", request, true, ""));
      ASSERT_EQ(answer.size(), 3u);
      EXPECT_EQ(code(answer[0]), 0u);
      EXPECT_EQ(answer[1], u16(static_cast<unsigned>(std::strlen(c.record))) + codepage::toHost(c.record));
    }
  }

  // A put into the data file stores its records as they come, a record as
  // long as a prefix included; the member's lines are the records whole.
  const std::string uploaded = u16(19) + u16(17) + codepage::toHost("CUSTOMER0002JONES") + u16(0xFFFF);
  const std::string put = u16(1) + u16(3) + u32(0) + '\0' + text("LIB1/CUSTOMERS(CUSTOMERS)") + u16(0) + u16(0);
  ASSERT_EQ(code(units(job.call("NYLPUTFILE", put, true, uploaded)).at(0)), 0u);
  const auto lines = library.readMember("LIB1", "CUSTOMERS", "CUSTOMERS");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_EQ((*lines)[0].text, "CUSTOMER0002JONES");
  EXPECT_EQ((*lines)[0].sequence, "");
}

TEST(HostProgramsTest, NamesOutsideTheHostRulesNeverReachTheFileSystem) {
  testsupport::TempDir dir("hostprograms");
  std::filesystem::create_directories(dir.path() / "hostfs" / "LIB1" / "QSRC");
  hostsim::HostJob job(dir.path() / "hostfs", "quser");
  for (const char* name : {"LIB1/QSRC(../../X)", "../LIB1/QSRC(A)", "LIB1/QSRC(A B)", "LIB1/QSRC()",
                           "LIB1/QSRC(TOOLONGNAME1)", "LIB1/QSRC(A"}) {
    SCOPED_TRACE(name);
    const std::string request = u16(1) + u16(3) + u32(0) + '\0' + text(name);
    const std::string end = u16(0xFFFF);
    const auto answer = units(job.call("NYLPUTFILE", request, true, u16(1) + "x"));
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_NE(code(answer[0]), 0u);
  }
  std::size_t files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 0u);
  // A message too short for its own fields is answered, not a crash.
  const auto answer = units(job.call("NYLOPEN   ", u16(1) + u16(1) + u16(0), true, ""));
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_NE(code(answer[0]), 0u);
}

// The member store replaces a member and its attributes whole: links
// planted under the names of temporary files are never written through.
TEST(HostLibraryStore, PlantedLinksBesideTheMemberAreNeverWrittenThrough) {
  testsupport::TempDir dir("hoststore");
  hostsim::HostLibrary library(dir.path());
  library.putMemberText("LIB1", "QSRC", "MBR1", "TXT", "earlier");
  const std::filesystem::path member = library.memberPath("LIB1", "QSRC", "MBR1");
  const std::filesystem::path victim = dir.path() / "victim";
  std::ofstream(victim) << "victim";
  for (const char* planted : {"MBR1.MBR.new", "MBR1.ATR.new"})
    std::filesystem::create_symlink(victim, member.parent_path() / planted);
  library.putMemberText("LIB1", "QSRC", "MBR1", "RPGLE", "one\ntwo");
  EXPECT_EQ(testsupport::readFile(victim), "victim");
  const auto lines = library.readMember("LIB1", "QSRC", "MBR1");
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ(lines->at(1).text, "two");
  EXPECT_EQ(library.describe("LIB1", "QSRC", "MBR1")->type, "RPGLE");
}

// On a full disk a put fails with an error and the member stays as it was,
// with nothing beside it.
TEST(HostLibraryStore, APutOnAFullDiskFailsAndKeepsTheMember) {
  testsupport::TempDir dir("hostfull");
  const std::filesystem::path root = dir.path() / "host";
  std::filesystem::create_directory(root);
  const std::filesystem::path found = dir.path() / "found";
  const int rc = testsupport::inSmallFileSystem(root, 64, [&] {
    hostsim::HostLibrary library(root);
    library.putMemberText("LIB1", "QSRC", "MBR1", "TXT", "earlier");
    if (!testsupport::fillFileSystem(root)) return 10;
    try {
      library.putMemberText("LIB1", "QSRC", "MBR1", "TXT", std::string(200000, 'x'));
      return 11;
    } catch (const std::exception& e) {
      std::ofstream(found) << e.what() << "\n";
    }
    const auto lines = library.readMember("LIB1", "QSRC", "MBR1");
    if (!lines || lines->size() != 1 || lines->at(0).text != "earlier") return 12;
    std::ofstream out(found, std::ios::app);
    for (const auto& e : std::filesystem::directory_iterator(root / "LIB1" / "QSRC")) out << e.path().filename().string() << "\n";
    return 0;
  });
  if (rc == testsupport::kNoFileSystem) GTEST_SKIP() << "a file system of the test's own needs the superuser";
  ASSERT_EQ(rc, 0) << testsupport::readFile(found);
  const std::string report = testsupport::readFile(found);
  EXPECT_NE(report.find("No space left on device"), std::string::npos) << report;
  EXPECT_EQ(report.find(".new"), std::string::npos) << report;
  EXPECT_EQ(report.find(".tmp"), std::string::npos) << report;
}

// The host's string searches over members and change-managed parts: the hits
// go as an events file into the job's current library, which the file
// information names qualified under *CURLIB.
class HostSearchTest : public ::testing::Test {
protected:
  void SetUp() override {
    library_.putMemberText("SRCLIB", "QRPGSRC", "ONE", "RPGLE", "     C   EVAL X = 'abc'\n     C   RETURN");
    library_.putMemberText("SRCLIB", "QRPGSRC", "TWO", "RPGLE", "     C   EVAL Y = 1");
    library_.putMemberText("PLXLIB", "QRPGSRC", "PARTA", "RPGLE", "     D ABC             S              1A");
    std::filesystem::create_directories(dir_.path() / "WORKLIB");
    hostsim::setJobCurrentLibrary(dir_.path(), "QUSER", "WORKLIB");
    hostsim::putPlxPart(dir_.path(), {"PAYPRJ", "DEV", "RPGLE", "PARTA", "PLXLIB", "QRPGSRC", "", "part a"});
  }
  // The command's reply code.
  unsigned run(const std::string& command) {
    std::filesystem::remove(library_.memberPath("WORKLIB", "ZOLEVENT", "ZOLEVENT"));
    const auto answer = units(job_.call("NYLEXECUTE", u16(2) + u16(2) + u32(0) + text(command), true, ""));
    return answer.empty() ? 0xFFFF : code(answer[0]);
  }
  std::vector<std::string> events() {
    std::vector<std::string> out;
    if (const auto lines = library_.readMember("WORKLIB", "ZOLEVENT", "ZOLEVENT"))
      for (const auto& l : *lines) out.push_back(l.text);
    return out;
  }

  testsupport::TempDir dir_{"hostsearch"};
  hostsim::HostLibrary library_{dir_.path()};
  hostsim::HostJob job_{dir_.path(), "quser"};
};

TEST_F(HostSearchTest, TheSearchCommandsWriteTheirHitsIntoTheCurrentLibrarysEventsFile) {
  const std::string tail = " OPTION(*NONE) PRTRCDS(*ALL *CHAR) PARM(*EVENTF)";
  struct Case {
    const char* command;
    unsigned code;
    std::vector<std::string> hits;  // FILEID and ERROR lines; none: no events file
  };
  const std::string one = "ERROR 1 1 1 0 1 20 1 22 FNDSTR I 0 0      C   EVAL X = 'abc'";
  const std::string part = "ERROR 1 1 1 0 1 8 1 10 FNDSTR I 0 0      D ABC             S              1A";
  const Case cases[] = {
      {"FNDSTRWBX STRING('ABC') FILE(SRCLIB/QRPGSRC) MBR(*ALL)", 0, {"FILEID 0 1 0 19 SRCLIB/QRPGSRC(ONE) 0", one}},
      // The library list searches the first library that has the file.
      {"FNDSTRWBX STRING('ABC') FILE(*LIBL/QRPGSRC) MBR(P*)", 0, {"FILEID 0 1 0 21 PLXLIB/QRPGSRC(PARTA) 0", part}},
      {"FNDSTRWBX STRING('ABC') FILE(SRCLIB/QRPGSRC) MBR(*ALL) CASE(*MATCH)", 0, {}},
      {"FNDSTRWBX STRING('ABC') FILE(SRCLIB/QRPGSRC) MBR(*ALL) COL(1 19)", 0, {}},
      {"FNDSTRWBX STRING('''abc''') FILE(SRCLIB/QRPGSRC) MBR(ONE) COL(19 *RCDLEN) CASE(*MATCH)", 0,
       {"FILEID 0 1 0 19 SRCLIB/QRPGSRC(ONE) 0", "ERROR 1 1 1 0 1 19 1 23 FNDSTR I 0 0      C   EVAL X = 'abc'"}},
      {"FNDSTRWBX STRING('ABC') FILE(SRCLIB/QRPGSRC) MBR(X*)", hostsim::kCommandFailed, {}},
      {"FNDSTRPART STRING('abc') PRJ(PAYPRJ) GRP(DEV) PART( ('PARTA' 'RPGLE') ) SCAN(*NO)", 0,
       {"FILEID 0 1 0 21 PLXLIB/QRPGSRC(PARTA) 0", part}},
      {"FNDSTRPART STRING('abc') PRJ(PAYPRJ) GRP(DEV) PART( ('OTHER' 'RPGLE') ) SCAN(*NO)", hostsim::kCommandFailed,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(run(c.command + tail), c.code);
    std::vector<std::string> expected;
    if (!c.hits.empty()) expected = {"TIMESTAMP 0 00000000000000", "PROCESSOR 0 000 1"};
    expected.insert(expected.end(), c.hits.begin(), c.hits.end());
    EXPECT_EQ(events(), expected);
  }
  EXPECT_EQ(run("FNDSTRWBX STRING('abc) FILE(SRCLIB/QRPGSRC) MBR(*ALL)"), hostsim::kCommandFailed);
  // A run may name the events member of its own.
  ASSERT_EQ(run("FNDSTRWBX STRING('abc') FILE(SRCLIB/QRPGSRC) MBR(ONE) EVTMBR(ZRUN1)"), 0u);
  EXPECT_TRUE(events().empty());
  const auto own = library_.readMember("WORKLIB", "ZOLEVENT", "ZRUN1");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->size(), 4u);
}

TEST_F(HostSearchTest, TheFileInformationNamesAnEventsFileUnderCurlibQualified) {
  ASSERT_EQ(run("FNDSTRWBX STRING('abc') FILE(SRCLIB/QRPGSRC) MBR(ONE)"), 0u);
  const auto answer =
      units(job_.call("NYLGETFINF", u16(1) + u16(4) + u32(0x101008) + '\0' + text("*CURLIB/ZOLEVENT(ZOLEVENT)"), true,
                      ""));
  ASSERT_EQ(answer.size(), 1u);
  ASSERT_EQ(code(answer[0]), 0u);
  // Behind the reply header and the bits: a zero byte, then the name.
  const std::string name = "WORKLIB/ZOLEVENT(ZOLEVENT)";
  EXPECT_EQ(answer[0].substr(15, 2 + name.size()), text(name));
}

}  // namespace
