// The requests end to end over the channel path: the stand-in host allocates
// a conversation to the transport server, which registers the server and
// carries this process's requests to the host programs over its file system.
#include "comm/hostquery/commands/cmdmode.h"
#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestclasses.h"
#include "comm/hostquery/request/requestitems.h"
#include "comm/hostquery/request/threadfns.h"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"
#include "comm/recordlink/link/errorlog.h"
#include "editor/editorcore.h"
#include "forms/formextract/formextract.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/cpic/standin.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/install.h"
#include "standins/host/hostprograms.h"
#include "standins/host/hostsim.h"

#include "comm/hostquery/tests/changemgmtcheck.h"
#include "comm/hostquery/tests/datescheck.h"
#include "comm/hostquery/tests/memberinfocheck.h"
#include "comm/hostquery/tests/memberstampcheck.h"
#include "comm/hostquery/tests/readbench.h"
#include "comm/hostquery/tests/transfercheck.h"

#include "comm/hostquery/tests/channelhost.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iterator>
#include <new>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Each test process (CTest runs them side by side) has a server of its own.
const std::string kServerName = "HQ" + std::to_string(::getpid() % 100000);
const char* const kServer = kServerName.c_str();
constexpr uint32_t kTakeLock = 0xC000;

// One transport server and host for the whole suite: the active-server table
// is mapped when the process starts, so every test shares its directories.
class ChannelPathTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    channel_ = new hqtest::ChannelHost("hqchannel", kServerName);
    work_ = &channel_->work();
    library_ = &channel_->library();
  }
  static void TearDownTestSuite() {
    delete channel_;
    channel_ = nullptr;
  }
  void SetUp() override {
    char type[16] = {};
    ASSERT_EQ(QreHostType(kServer, type), 0) << "the transport server did not register";
    EXPECT_STREQ(type, "400");
  }

  // This process's server in the table of active servers (null when it is
  // not there).
  static ActiveServerRecord* serverRecord() {
    ActiveServerRecord* record = nullptr;
    for (ActiveServerRecord& r : actTab)
      if (r.inUse() && kServerName == r.name) record = &r;
    return record;
  }
  // Every message box is answered OK and its text kept in `told` until the
  // test sets the answer back with setMessageBoxAnswer(nullptr).
  static void recordMessageBoxes(std::vector<std::string>& told) {
    setMessageBoxAnswer([&told](const IMessageBoxRequest& r) {
      told.push_back(static_cast<const std::string&>(r.text));
      return IMessageBox::ok;
    });
  }

  static fs::path local(const std::string& name) { return work_->path() / name; }
  static std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  static testsupport::TempDir* work_;
  static hostsim::HostLibrary* library_;
  static hqtest::ChannelHost* channel_;
};
testsupport::TempDir* ChannelPathTest::work_ = nullptr;
hostsim::HostLibrary* ChannelPathTest::library_ = nullptr;
hqtest::ChannelHost* ChannelPathTest::channel_ = nullptr;

// Reads a member to its end, one record per read.
std::vector<std::string> readAll(void* handle, uint16_t size, int16_t* last) {
  std::vector<std::string> lines;
  char buffer[4096];
  for (int i = 0; i < 10000; ++i) {
    uint16_t length = 0;
    *last = QreRead(handle, buffer, size, &length);
    if (*last != 0) break;
    lines.emplace_back(buffer, length);
  }
  return lines;
}

TEST_F(ChannelPathTest, AMemberIsReadRecordByRecordToItsEnd) {
  library_->putMemberText("DEVLIB", "QDDSSRC", "CUSTD", "DSPF", "     A          R CUSTREC\n\n     A            NAME          20A");
  void* handle = nullptr;
  ASSERT_EQ(QreOpen(kServer, kQreOpenMember, hostsim::kWithoutSequenceAndDate, "DEVLIB/QDDSSRC(CUSTD)", &handle), 0);
  int16_t last = 0;
  const auto lines = readAll(handle, 100, &last);
  EXPECT_EQ(last, QRERC_EOF);
  EXPECT_EQ(lines, (std::vector<std::string>{"     A          R CUSTREC", "",
                                             "     A            NAME          20A"}));
  uint16_t length = 7;
  char buffer[16];
  EXPECT_EQ(QreRead(handle, buffer, 8, &length), QRERC_EOF);  // and again at the end
  EXPECT_EQ(QreClose(handle), 0);

  // A record longer than the caller's buffer comes cut, with 388.
  ASSERT_EQ(QreOpen(kServer, kQreOpenMember, hostsim::kWithoutSequenceAndDate, "DEVLIB/QDDSSRC(CUSTD)", &handle), 0);
  length = 0;
  EXPECT_EQ(QreRead(handle, buffer, 10, &length), QRERC_TRUNCATED);
  EXPECT_EQ(std::string(buffer, length), "     A   ");  // the first size - 1 bytes
  EXPECT_EQ(QreClose(handle), 0);  // the unread records are drained
}

TEST_F(ChannelPathTest, StreamFormCutsLinesWhereverTheBufferEndsAndLosesNothing) {
  library_->putMemberText("DEVLIB", "QRPGSRC", "STREAM", "RPGLE", "first line\nsecond\nthird one");
  void* handle = nullptr;
  ASSERT_EQ(QreOpen(kServer, kQreOpenMember, 0x02 | hostsim::kWithoutSequenceAndDate, "DEVLIB/QRPGSRC(STREAM)", &handle), 0);
  std::string all;
  char buffer[7];
  int16_t rc = 0;
  for (int i = 0; i < 100; ++i) {
    uint16_t length = 0;
    rc = QreRead(handle, buffer, sizeof buffer, &length);
    all.append(buffer, length);
    if (rc != 0) break;
  }
  EXPECT_EQ(rc, QRERC_EOF);
  EXPECT_EQ(all, "first line\r\nsecond\r\nthird one\r\n");
  EXPECT_EQ(QreClose(handle), 0);
}

TEST_F(ChannelPathTest, MissingMembersLibrariesAndBadNamesAnswerTheirCodes) {
  library_->putMemberText("DEVLIB", "QDDSSRC", "THERE", "DSPF", "x");
  struct Case {
    const char* member;
    int16_t code;
  };
  const Case cases[] = {
      {"DEVLIB/QDDSSRC(NOTHERE)", QRERC_MBR_NF},
      {"NOLIB/QDDSSRC(THERE)", QRERC_LIB_NF},
      {"DEVLIB/NOFILE(THERE)", QRERC_FILE_NF},
      {"QDDSSRC(THERE)", 0},                         // found through the library list
      {"DEVLIB/QDDSSRC(../../ETC)", QRERC_BAD_DATA},  // never a path outside the host's files
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    void* handle = nullptr;
    EXPECT_EQ(QreOpen(kServer, kQreOpenMember, 0, c.member, &handle), c.code);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(QreClose(handle), 0);
  }
  void* handle = nullptr;
  EXPECT_EQ(QreOpen("NOSUCH", kQreOpenMember, 0, "A/B(C)", &handle), QRERC_UNKNOWN_SERVER);
  QreClose(handle);
  EXPECT_EQ(QreOpen("BAD NAME", kQreOpenMember, 0, "A/B(C)", &handle), QRERC_INACT);
  QreClose(handle);
  EXPECT_EQ(QreOpen("LOCAL", kQreOpenMember, 0, "A/B(C)", &handle), QRERC_NOT_SUPPORTED);
  QreClose(handle);
}

TEST_F(ChannelPathTest, RecordsWrittenToAPutReplaceTheMemberAndTheCloseGivesTheNewStamp) {
  library_->putMemberText("DEVLIB", "QRPGSRC", "PUTME", "RPGLE", "old");
  // The transport server's log names each block it hands on: a record-form
  // record goes at once (the turn with it), stream lines wait for the close.
  const fs::path transportLog = work_->path() / (kServerName + ".LOG");
  auto blocksSentAtOnce = [&] {
    const std::string log = testsupport::readFile(transportLog);
    std::size_t n = 0;
    for (std::size_t at = 0; (at = log.find("Server Request (Write-Done", at)) != std::string::npos; ++at) ++n;
    return n;
  };
  void* handle = nullptr;
  ASSERT_EQ(QreOpen(kServer, kQreOpenPut, hostsim::kWithoutSequenceAndDate, "DEVLIB/QRPGSRC(PUTME)", &handle), 0);
  uint16_t written = 0;
  const std::size_t before = blocksSentAtOnce();
  for (const char* record : {"      * one", "", "      * three"}) {
    ASSERT_EQ(QreWrite(handle, record, static_cast<uint16_t>(std::strlen(record)), &written), 0);
    EXPECT_EQ(written, std::strlen(record));
  }
  EXPECT_EQ(blocksSentAtOnce(), before + 3);
  const std::string tooLong(4097, 'x');
  EXPECT_EQ(QreWrite(handle, tooLong.data(), 4097, &written), QRERC_MAX_REC_LEN);
  unsigned char stamp[16] = {};
  EXPECT_EQ(QreClosePut(handle, stamp), 0);
  EXPECT_EQ(stamp[1], 8);  // the host's stamp field: 8 bytes behind its length

  const auto lines = library_->readMember("DEVLIB", "QRPGSRC", "PUTME");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[0].text, "      * one");
  EXPECT_EQ((*lines)[0].sequence, "000100");
  EXPECT_EQ((*lines)[2].sequence, "000300");
  EXPECT_EQ((*lines)[2].text, "      * three");

  // Stream form: lines split across calls, a CR at one call's end and its LF
  // at the next; the last line without a line end is sent by the close.
  ASSERT_EQ(QreOpen(kServer, kQreOpenPut, 0x02 | hostsim::kWithoutSequenceAndDate, "DEVLIB/QRPGSRC(PUTME)", &handle), 0);
  const std::size_t streamBefore = blocksSentAtOnce();
  for (const char* piece : {"alpha\r\nbe", "ta\r", "\ngamma\r\nlast\x1A"})
    ASSERT_EQ(QreWrite(handle, piece, static_cast<uint16_t>(std::strlen(piece)), &written), 0);
  EXPECT_EQ(blocksSentAtOnce(), streamBefore);
  EXPECT_EQ(QreClose(handle), 0);
  const auto stream = library_->readMember("DEVLIB", "QRPGSRC", "PUTME");
  ASSERT_TRUE(stream);
  std::vector<std::string> texts;
  for (const auto& l : *stream) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"alpha", "beta", "gamma", "last"}));
}

// A stream write refused for a line too long sends the lines before it and
// keeps nothing: the carried start of a line goes to the host once, with the
// line it began or not at all, never again in front of a later line.
TEST_F(ChannelPathTest, AStreamWriteRefusedForALongLineLeavesNoCarryBehind) {
  const std::string longLine(4200, 'y');
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> stored;
  };
  const Case cases[] = {
      {"a later line too long", {"abc", "def\r\n" + longLine + "\r\n", "ghi\r\n"}, {"abcdef", "ghi"}},
      {"an unfinished end too long", {"abc", "def\r\n" + longLine, "ghi\r\n"}, {"abcdef", "ghi"}},
      {"the carried line too long", {"abc", longLine + "\r\n", "ghi\r\n"}, {"ghi"}},
      {"refused before the last line", {"abc", "def\r\n" + longLine + "\r\n", "last"}, {"abcdef", "last"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    library_->putMemberText("DEVLIB", "QRPGSRC", "CARRY", "RPGLE", "old");
    void* handle = nullptr;
    ASSERT_EQ(QreOpen(kServer, kQreOpenPut, 0x02 | hostsim::kWithoutSequenceAndDate, "DEVLIB/QRPGSRC(CARRY)",
                      &handle),
              0);
    // The second piece holds the line too long; the others are written whole.
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
      uint16_t written = 0;
      const std::string& piece = c.pieces[i];
      EXPECT_EQ(QreWrite(handle, piece.data(), static_cast<uint16_t>(piece.size()), &written),
                i == 1 ? QRERC_MAX_REC_LEN : 0)
          << "piece " << i;
    }
    EXPECT_EQ(QreClose(handle), 0);
    const auto lines = library_->readMember("DEVLIB", "QRPGSRC", "CARRY");
    ASSERT_TRUE(lines);
    std::vector<std::string> texts;
    for (const auto& l : *lines) texts.push_back(l.text);
    EXPECT_EQ(texts, c.stored);
  }
}

TEST_F(ChannelPathTest, AListWithSeveralTypesDeliversOnlyThoseTypes) {
  library_->putMemberText("LISTLIB", "QSRC", "AONE", "DSPF", "a");
  library_->putMemberText("LISTLIB", "QSRC", "BTWO", "PF", "b");
  library_->putMemberText("LISTLIB", "QSRC", "CTHREE", "RPGLE", "c");
  library_->putMemberText("LISTLIB", "QSRC", "DFOUR", "PRTF", "d");
  char text[] = "LIB(LISTLIB) FILE(QSRC) MBR(*ALL) MBRTYPE(DSPF PRTF)";
  const std::string before = text;
  void* handle = nullptr;
  ASSERT_EQ(QreOpenList(kServer, text, 0x08000000 | 0x00100000, &handle), 0);
  EXPECT_EQ(text, before);
  std::vector<std::string> entries;
  char buffer[256];
  int16_t rc = 0;
  for (int i = 0; i < 20; ++i) {
    uint16_t length = 0;
    rc = QreRead(handle, buffer, sizeof buffer, &length);
    if (rc) break;
    entries.emplace_back(buffer, length);
  }
  EXPECT_EQ(rc, QRERC_EOF);
  EXPECT_EQ(entries, (std::vector<std::string>{"AONE DSPF ", "DFOUR PRTF "}));
  EXPECT_EQ(QreClose(handle), 0);

  // One type: the host filters; a pattern matching nothing is an empty list.
  char one[] = "LIB(LISTLIB) FILE(QSRC) MBR(B*) MBRTYPE(PF)";
  ASSERT_EQ(QreOpenList(kServer, one, 0, &handle), 0);
  uint16_t length = 0;
  ASSERT_EQ(QreRead(handle, buffer, sizeof buffer, &length), 0);
  EXPECT_EQ(std::string(buffer, length).rfind("BTWO ", 0), 0u);
  EXPECT_EQ(QreRead(handle, buffer, sizeof buffer, &length), QRERC_EOF);
  EXPECT_EQ(QreClose(handle), 0);
  char none[] = "LIB(LISTLIB) FILE(QSRC) MBR(Z*)";
  EXPECT_EQ(QreOpenList(kServer, none, 0, &handle), QRERC_NULL_LIST);
  EXPECT_EQ(QreRead(handle, buffer, sizeof buffer, &length), QRERC_EOF);
  EXPECT_EQ(QreClose(handle), 0);
}

TEST_F(ChannelPathTest, ALockIsHeldUntilItsStampIsHandedBack) {
  library_->putMemberText("DEVLIB", "QDDSSRC", "LOCKED", "DSPF", "x");
  unsigned char stamp[16] = {};
  ASSERT_EQ(QreLock(kServer, "DEVLIB/QDDSSRC(LOCKED)", kTakeLock, stamp), 0);
  EXPECT_EQ(stamp[1], 8);
  // Another job of the host cannot put the member meanwhile.
  EXPECT_FALSE(library_->lock("DEVLIB/QDDSSRC(LOCKED)", "OTHERUSER"));
  EXPECT_EQ(QreLock(kServer, "DEVLIB/QDDSSRC(LOCKED)", 0, stamp), 0);
  EXPECT_TRUE(library_->lock("DEVLIB/QDDSSRC(LOCKED)", "OTHERUSER"));
  EXPECT_EQ(QreLock(kServer, "DEVLIB/QDDSSRC(LOCKED)", kTakeLock, stamp), QRERC_MBR_LOCKED);
  EXPECT_TRUE(library_->unlock("DEVLIB/QDDSSRC(LOCKED)", "OTHERUSER"));

  unsigned char bad[16] = {15, 0};
  EXPECT_EQ(QreLock(kServer, "DEVLIB/QDDSSRC(LOCKED)", 0, bad), QRERC_LOCK_INFO);
}

TEST_F(ChannelPathTest, FileInformationDeliversTheFieldsAskedFor) {
  library_->putMemberText("DEVLIB", "QDDSSRC", "INFO", "DSPF", "1\n2\n3");
  char buffer[64] = {};
  ASSERT_EQ(QreGetFileInfo(kServer, "DEVLIB/QDDSSRC(INFO)", 0x70000008, buffer, sizeof buffer), 0);
  uint32_t size = 0, recordLength = 0;
  std::memcpy(&size, buffer, 4);
  std::memcpy(&recordLength, buffer + 4, 4);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(recordLength, 92u);
  EXPECT_EQ(buffer[8], 'F');
  EXPECT_EQ(buffer[9], '\0');
  ASSERT_EQ(QreGetFileInfo(kServer, "DEVLIB/QDDSSRC(INFO)", 0x78000000, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "     3     92 F DSPF ");
  EXPECT_EQ(QreGetFileInfo(kServer, "DEVLIB/QDDSSRC(NONE)", 0x40000000, buffer, sizeof buffer),
            QRERC_MBR_NF);
}

TEST_F(ChannelPathTest, SetFileInformationChangesTypeAndTextAndKeepsTheRecords) {
  library_->putMemberText("DEVLIB", "QDDSSRC", "SETME", "DSPF", "1\n2");
  const auto before = library_->readMember("DEVLIB", "QDDSSRC", "SETME");
  // Type and text, each followed by its zero, in the order of the bits.
  const char both[] = "prtf\0Printer layout";
  ASSERT_EQ(QreSetFileInfo(kServer, "DEVLIB/QDDSSRC(SETME)", both, 0x0A000000), 0);
  auto d = library_->describe("DEVLIB", "QDDSSRC", "SETME");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->type, "PRTF");
  EXPECT_EQ(d->text, "Printer layout");
  // Text alone; with no field bits the one value is the text too.
  ASSERT_EQ(QreSetFileInfo(kServer, "DEVLIB/QDDSSRC(SETME)", "Second", 0x02000000), 0);
  ASSERT_EQ(QreSetFileInfo(kServer, "DEVLIB/QDDSSRC(SETME)", "Third", 0), 0);
  d = library_->describe("DEVLIB", "QDDSSRC", "SETME");
  EXPECT_EQ(d->type, "PRTF");
  EXPECT_EQ(d->text, "Third");
  const auto after = library_->readMember("DEVLIB", "QDDSSRC", "SETME");
  ASSERT_TRUE(before && after);
  EXPECT_EQ(after->size(), before->size());
  EXPECT_EQ(after->back().text, before->back().text);

  struct Case {
    const char* server;
    const char* member;
    std::string values;
    uint32_t options;
    int16_t rc;
  } cases[] = {
      {kServer, "DEVLIB/QDDSSRC(NONE)", "x", 0x02000000, QRERC_MBR_NF},
      {kServer, "DEVLIB/QDDSSRC(SETME)", std::string(51, 'x'), 0x02000000, 319},
      {kServer, "DEVLIB/QDDSSRC(SETME)", "two\nlines", 0x02000000, 319},
      {kServer, "DEVLIB/QDDSSRC(SETME)", "BAD TYPE", 0x08000000, 319},
      {"LOCAL", "no*file", "x", 0x02000000, QRERC_FILE_NAME},  // a PC file name on LOCAL
  };
  for (const Case& c : cases)
    EXPECT_EQ(QreSetFileInfo(c.server, c.member, c.values.c_str(), c.options), c.rc) << c.values;
  EXPECT_EQ(library_->describe("DEVLIB", "QDDSSRC", "SETME")->text, "Third");
}

TEST_F(ChannelPathTest, HostBusyAsksTheServersTransport) {
  EXPECT_EQ(QreHostBusy("LOCAL"), 0);
  EXPECT_EQ(QreHostBusy(""), 0);
  EXPECT_EQ(QreHostBusy(kServer), 0);
  char type[16] = {};
  const int16_t unknown = QreHostType("NOSUCH", type);
  EXPECT_NE(unknown, 0);
  EXPECT_EQ(QreHostBusy("NOSUCH"), unknown);
}

TEST_F(ChannelPathTest, DatesOfSeveralMembersComeInOneRequest) {
  library_->putMemberText("DEVLIB", "QDDSSRC", "DATEA", "DSPF", "1");
  library_->putMemberText("DEVLIB", "QDDSSRC", "DATEB", "PF", "1");
  datescheck::datesOfSeveralMembers(kServer, "DEVLIB", QreGetDateTime, QreSetDateTime);
  datescheck::anOldYearInTheInformation(kServer, "DEVLIB", QreSetDateTime, QreGetFileInfo, 1905);
  unsigned char untouched[10] = {};
  EXPECT_EQ(QreGetDateTime(kServer, "", 0, untouched), 0);
  const char one[] = "DEVLIB/QDDSSRC(DATEA)\0";
  unsigned char entry[10] = {};
  // On LOCAL the name is a PC file's: none of that name here.
  EXPECT_EQ(QreGetDateTime("LOCAL", one, 0, entry), 0);
  int16_t code = 0;
  std::memcpy(&code, entry, 2);
  EXPECT_EQ(code, QRERC_LOCAL_ERR);
}

TEST_F(ChannelPathTest, WholeMembersTravelBothWaysKeepingSequenceNumbersAndDates) {
  library_->putMember("DEVLIB", "QRPGSRC", "DATED", {"RPGLE", "", 92},
                      {{"000100", "991231", "     H"}, {"000150", "000101", ""},
                       {"000200", "260301", "     C                   RETURN"}});
  // Text transfer without the prefix: records only, empty one kept.
  char plain[512];
  std::snprintf(plain, sizeof plain, "%s", local("plain.txt").c_str());
  EXPECT_EQ(QreGetFile(kServer, "DEVLIB/QRPGSRC(DATED)", plain, hostsim::kWithoutSequenceAndDate, nullptr), 0);
  EXPECT_EQ(slurp(plain), "     H\n\n     C                   RETURN");

  // With the prefix, and back under another name: numbers and dates survive.
  char dated[512];
  std::snprintf(dated, sizeof dated, "%s", local("dated.txt").c_str());
  unsigned char stamp[16] = {};
  EXPECT_EQ(QreGetFile(kServer, "DEVLIB/QRPGSRC(DATED)", dated, 0x8000, stamp), 0);
  EXPECT_EQ(slurp(dated),
            "000100991231     H\n000150000101\n000200260301     C                   RETURN");
  EXPECT_EQ(stamp[1], 8);
  library_->putMemberText("DEVLIB", "QRPGSRC", "COPY", "RPGLE", "");
  char target[] = "DEVLIB/QRPGSRC(COPY)";
  unsigned char newStamp[16] = {};
  EXPECT_EQ(QrePutFile(kServer, dated, target, 0, newStamp), 0);
  EXPECT_EQ(newStamp[1], 8);
  const auto copy = library_->readMember("DEVLIB", "QRPGSRC", "COPY");
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->size(), 3u);
  EXPECT_EQ((*copy)[1].sequence, "000150");
  EXPECT_EQ((*copy)[1].date, "000101");
  EXPECT_EQ((*copy)[2].text, "     C                   RETURN");

  // A put with a stale stamp is refused and changes nothing.
  unsigned char stale[16] = {0, 8, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(QrePutFile(kServer, plain, target, 0, stale), QRERC_CHANGED);
  EXPECT_EQ(library_->readMember("DEVLIB", "QRPGSRC", "COPY")->size(), 3u);
  unsigned char bad[16] = {15};
  EXPECT_EQ(QrePutFile(kServer, plain, target, 0, bad), QRERC_LOCK_INFO);
  char missing[512];
  std::snprintf(missing, sizeof missing, "%s", local("no-such-file").c_str());
  EXPECT_EQ(QrePutFile(kServer, missing, target, 0, nullptr), QRERC_LOCAL_OPEN);
}

// A whole member replaces the local file only when it came to its end: a
// get that fails leaves the earlier file as it was; a link stays a link to
// the new text.
TEST_F(ChannelPathTest, AGetThatFailsKeepsTheLocalFileAndALinkStays) {
  library_->putMemberText("DEVLIB", "QRPGSRC", "GOT", "RPGLE", "     H");
  char kept[512];
  std::snprintf(kept, sizeof kept, "%s", local("kept.txt").c_str());
  std::ofstream(kept) << "earlier";
  EXPECT_NE(QreGetFile(kServer, "DEVLIB/QRPGSRC(NONE)", kept, 0, nullptr), 0);
  EXPECT_EQ(slurp(kept), "earlier");
  char link[512];
  std::snprintf(link, sizeof link, "%s", local("link.txt").c_str());
  std::filesystem::create_symlink(kept, link);
  EXPECT_EQ(QreGetFile(kServer, "DEVLIB/QRPGSRC(GOT)", link, hostsim::kWithoutSequenceAndDate, nullptr), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(slurp(kept), "     H");
}

// Records longer than one read unit of 4,095 bytes: a binary member comes
// back whole, a text record keeps its first piece and the get answers 388;
// neither is cut without a word.
TEST_F(ChannelPathTest, RecordsLongerThanAReadUnitComeBackWholeOrWithTruncated) {
  const std::string longLine(5000, 'L');
  library_->putMemberText("DEVLIB", "QRPGSRC", "LONGTXT", "RPGLE", "first\n" + longLine + "\nlast");
  std::string bytes;
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>(i * 7 % 251);
  char binary[512];
  std::snprintf(binary, sizeof binary, "%s", local("long.bin").c_str());
  std::ofstream(binary, std::ios::binary) << bytes;
  char target[] = "DEVLIB/QRPGSRC(LONGBIN)";
  constexpr uint32_t kBinary = 0x200, kPlain = hostsim::kWithoutSequenceAndDate;
  ASSERT_EQ(QrePutFile(kServer, binary, target, kPlain | kBinary, nullptr), 0);
  char back[512];
  std::snprintf(back, sizeof back, "%s", local("long.back").c_str());
  ASSERT_EQ(QreGetFile(kServer, target, back, kPlain | kBinary, nullptr), 0);
  const std::string got = slurp(back);
  EXPECT_EQ(got.size(), bytes.size());
  EXPECT_TRUE(got == bytes);

  char text[512];
  std::snprintf(text, sizeof text, "%s", local("long.txt").c_str());
  EXPECT_EQ(QreGetFile(kServer, "DEVLIB/QRPGSRC(LONGTXT)", text, kPlain, nullptr), QRERC_TRUNCATED);
  EXPECT_EQ(slurp(text), "first\n" + longLine.substr(0, 4093) + "\nlast");
}

TEST_F(ChannelPathTest, PackedWholeMembersTravelBothWaysWithTheirRecordAttributes) {
  transfercheck::packedRecordsAndAttributesTravelBothWays({QreGetFile, QrePutFile}, kServer, *library_,
                                                          work_->path());
}

TEST_F(ChannelPathTest, BenchmarkMembersReadPerSecondBesideAFileCopy) {
  readbench::membersReadPerSecondBesideAFileCopy({QreOpen, QreRead, QreClose}, kServer, "channel path", *library_,
                                                 work_->path());
}

TEST_F(ChannelPathTest, ARequestOfTheLargestSizeReachesTheHostWhole) {
  // A list text of 65,532 bytes makes a message of exactly 65,536 bytes:
  // header 4, options 4, text length 2, text.
  std::string text = "LIB(DEVLIB) FILE(QDDSSRC) MBR(THERE)";
  library_->putMemberText("DEVLIB", "QDDSSRC", "THERE", "DSPF", "x");
  text += std::string(65526 - text.size(), ' ');
  ASSERT_EQ(text.size() + 10, 65536u);
  void* handle = nullptr;
  ASSERT_EQ(QreOpenList(kServer, text.data(), 0, &handle), 0);
  char buffer[256];
  uint16_t length = 0;
  ASSERT_EQ(QreRead(handle, buffer, sizeof buffer, &length), 0);
  EXPECT_EQ(std::string(buffer, length).rfind("THERE ", 0), 0u);
  EXPECT_EQ(QreClose(handle), 0);
}

TEST_F(ChannelPathTest, QueueEntriesTakeTurnsInTheOrderTheyWereSet) {
  void* first = nullptr;
  ASSERT_EQ(QreBlockSet(kServer, 1, &first), 0);  // an empty queue: the caller's turn at once
  void* busy = nullptr;
  EXPECT_EQ(QreBlockSet(kServer, 1, &busy), QRERC_BUSY);
  EXPECT_EQ(QreBlockWait(kServer, 0, &first), 0);

  void* second = nullptr;
  ASSERT_EQ(QreBlockSet(kServer, 0, &second), 0);
  EXPECT_EQ(QreBlockClear(second), QRERC_BAD_SEQUENCE);  // out of turn: nothing changes
  EXPECT_EQ(QreBlockWait(kServer, 1, &second), QRERC_BUSY);
  std::atomic<bool> passed{false};
  std::thread waiter([&] {
    QreBlockWait(kServer, 0, &second);
    passed = true;
  });
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(passed.load());
  EXPECT_EQ(QreBlockClear(first), 0);
  waiter.join();
  EXPECT_TRUE(passed.load());

  // 100 entries fill the ring; the next is refused until the first clears.
  std::vector<void*> entries{second};
  for (int i = 1; i < 100; ++i) {
    void* e = nullptr;
    ASSERT_EQ(QreBlockSet(kServer, 0, &e), 0) << i;
    entries.push_back(e);
  }
  void* extra = nullptr;
  EXPECT_EQ(QreBlockSet(kServer, 0, &extra), QRERC_SYS_ERR);
  EXPECT_EQ(QreBlockClear(entries[0]), 0);
  EXPECT_EQ(QreBlockSet(kServer, 0, &extra), 0);
  EXPECT_EQ(extra, entries[0]);  // the freed slot, at the end of the ring
  entries.erase(entries.begin());
  entries.push_back(extra);
  for (void* e : entries) ASSERT_EQ(QreBlockClear(e), 0);
  void* none = nullptr;
  EXPECT_EQ(QreBlockSet("NOSUCH", 0, &none), QRERC_UNKNOWN_SERVER);
}

// A physical file whose DDS source lives on the host: the field query and
// the designer's host extraction read its fields from there.
const char* const kOrderSource =
    "     A          R ORDREC                    TEXT('Orders')\n"
    "     A            ORDNO          7S 0       TEXT('Order number')\n"
    "     A            AMOUNT        11  2       EDTCDE(J)\n"
    "     A            NOTE          40          COLHDG('Note')\n";
const char* const kMessages = "ORD0001\t10\tOrder number not valid.\tType a number.\n";

void putOrderFiles(hostsim::HostLibrary& library, const fs::path& root) {
  library.putMemberText("ORDLIB", "QDDSSRC", "ORDERS", "PF", kOrderSource);
  std::ofstream(root / "ORDLIB" / "ORDMSG.MSGF") << kMessages;
}

std::string key(const char* lib, const char* file, const char* record, const char* field) {
  std::string k(kFieldKeySize, '\0');
  std::strcpy(&k[kFieldKeyLibrary], lib);
  std::strcpy(&k[kFieldKeyFile], file);
  std::strcpy(&k[kFieldKeyRecord], record);
  std::strcpy(&k[kFieldKeyField], field);
  k[kFieldKeyOption] = ' ';
  return k;
}

TEST_F(ChannelPathTest, AFieldQueryGivesTheFieldsDescriptionInWorkstationForm) {
  putOrderFiles(*library_, work_->path() / "hostfs");
  unsigned char result[kFieldResultSize] = {};
  const std::string found = key("*LIBL", "ORDERS", "", "AMOUNT");
  QueryRequest query{found.data(), result};
  void* handle = nullptr;
  ASSERT_EQ(QreOpen(kServer, kQreFieldQuery, 0, &query, &handle), 0);
  uint16_t length = 0;
  char buffer[256];
  EXPECT_EQ(QreRead(handle, buffer, sizeof buffer, &length), QRERC_EOF);
  EXPECT_EQ(QreClose(handle), 0);
  namespace f = fieldresult;
  uint16_t digits = 0, decimals = 0;
  std::memcpy(&digits, result + f::kLength, 2);
  std::memcpy(&decimals, result + f::kDecimals, 2);
  EXPECT_EQ(digits, 11);
  EXPECT_EQ(decimals, 2);
  EXPECT_EQ(result[f::kDataType], 'P');
  EXPECT_EQ(result[f::kEditCode], 'J');
  EXPECT_STREQ(reinterpret_cast<char*>(result + f::kLibrary), "ORDLIB");
  EXPECT_STREQ(reinterpret_cast<char*>(result + f::kRecord), "ORDREC");

  const std::string missing = key("ORDLIB", "ORDERS", "", "NOSUCH");
  QueryRequest none{missing.data(), result};
  EXPECT_EQ(QreOpen(kServer, kQreFieldQuery, 0, &none, &handle), QRERC_FIELD_NF);
  EXPECT_EQ(QreClose(handle), 0);
  EXPECT_EQ(QreOpen("LOCAL", kQreFieldQuery, 0, &query, &handle), QRERC_NOT_SUPPORTED);
  EXPECT_EQ(QreClose(handle), 0);
}

TEST_F(ChannelPathTest, MessageTextsCcsidChecksAndJobEditValuesComeFromTheHost) {
  putOrderFiles(*library_, work_->path() / "hostfs");
  char text[256];
  ASSERT_EQ(QreMsgText(kServer, "ORD0001 ORDLIB/ORDMSG", 0xF0000000, text, sizeof text), 0);
  EXPECT_STREQ(text, "ORD0001\n 10\nOrder number not valid.\nType a number.");
  ASSERT_EQ(QreMsgText(kServer, "ORD0001 ORDMSG", 0x40000000, text, sizeof text), 0);
  EXPECT_STREQ(text, "Order number not valid.");
  EXPECT_EQ(QreMsgText(kServer, "ORD0002 ORDLIB/ORDMSG", 0x40000000, text, sizeof text), QRERC_MSG_NF);
  char small[12];
  EXPECT_EQ(QreMsgText(kServer, "ORD0001 ORDMSG", 0x40000000, small, sizeof small), QRERC_TRUNCATED);
  EXPECT_STREQ(small, "Order numbe") << "cut to the buffer, never past it";

  EXPECT_EQ(QreCheckCCSID(kServer, 37, 0), 0);
  EXPECT_EQ(QreCheckCCSID(kServer, 4711, 0), QRERC_CCSID_NF);

  EDIN in{};
  in.function = '3';
  EDOUT out{};
  ASSERT_EQ(QreEditWord(kServer, &in, &out, 0), 0);
  EXPECT_EQ(out.length, 0) << "no user-defined edit descriptions on this host";
  // The answer's head, byte by byte: currency at 2, date format at 3 (six
  // characters), decimal format 9, date and time separators 10 and 11, then
  // user, second name and library of 11 bytes each from 12.
  const std::string head(reinterpret_cast<const char*>(&out) + 2, 43);
  EXPECT_EQ(head, std::string("$MDY    /:QUSER      QPADEV0001 QGPL       "));
}

// The designer's extraction with the file's host alias naming this server.
struct DesignFile {
  explicit DesignFile(const char* server) {
    std::strncpy(file.hostInfo.alias, server, sizeof file.hostInfo.alias - 1);
    file.fileKind[1] = FK1_DISPLAY;
  }
  ND_Field referencing(const char* library, const char* name) {
    ref = ND_Ref{};
    ref.nodeType = NT_REF;
    std::strcpy(ref.refLibrary, library);
    std::strcpy(ref.refFileName, "ORDERS");
    std::strcpy(ref.refFieldName, name);
    ND_Field field{};
    field.nodeType = NT_FIELD;
    std::strcpy(field.fieldName, name);
    field.lenMark[0] = field.lenMark[1] = ' ';
    field.decMark[0] = field.decMark[1] = ' ';
    field.fieldShiftChar = ' ';
    field.fieldRef = &ref;
    return field;
  }
  ND_File file{};
  ND_Ref ref{};
};

TEST_F(ChannelPathTest, TheDesignersHostQuestionsAreAnsweredThroughTheRequestLayer) {
  putOrderFiles(*library_, work_->path() / "hostfs");
  DesignFile design(kServer);
  ND_Field amount = design.referencing("", "AMOUNT");
  ASSERT_EQ(ExtRef(&design.file, nullptr, &amount, 0), EXTRC_OK);
  EXPECT_EQ(amount.length, 11);
  EXPECT_EQ(amount.decimals, 2);
  EXPECT_EQ(design.ref.refDataType, 'P');
  EXPECT_EQ(amount.fieldShiftChar, 'Y') << "a display file shows the packed field with its edit code as Y";
  EXPECT_STREQ(design.ref.refLibrary, "ORDLIB") << "the library the library list found";
  EXPECT_EQ(design.ref.refLibMark, 0x01);
  EXPECT_STREQ(design.ref.refRecordName, "ORDREC");

  ND_Field missing = design.referencing("ORDLIB", "NOSUCH");
  EXPECT_EQ(ExtRef(&design.file, nullptr, &missing, 0), EXTRC_FIELD_NOT_FOUND);
  ND_Field noLibrary = design.referencing("NOLIB", "ORDNO");
  EXPECT_EQ(ExtRef(&design.file, nullptr, &noLibrary, 0), 7) << "library not found";

  EXPECT_EQ(VfyCCSID(&design.file, 273), EXTRC_OK);
  EXPECT_EQ(VfyCCSID(&design.file, 4711), EXTRC_CCSID_NOT_VALID);

  char text[16];
  EXPECT_EQ(ExtMsgCon(&design.file, text, 15, "ORD0001", "ORDLIB/ORDMSG"), 25) << "longer than the constant";
  EXPECT_STREQ(text, "Order number no");
  char wide[31];
  EXPECT_EQ(ExtMsgCon(&design.file, wide, 30, "ORD0001", "ORDLIB/ORDMSG"), EXTRC_OK);
  EXPECT_STREQ(wide, "Order number not valid.       ");
  EXPECT_EQ(ExtMsgCon(&design.file, wide, 5, "ORD0009", "ORDLIB/ORDMSG"), 24);
  EXPECT_STREQ(wide, "MMMMM");

  ASSERT_EQ(ExtEdit(&design.file, nullptr, EXTEDIT_JOB_ATTRIBUTES, ' ', ' ', nullptr), EXTRC_OK);
  EXPECT_EQ(design.file.jobAttrs, 1);
  short length = 0;
  EXPECT_EQ(ExtEdit(&design.file, &amount, EXTEDIT_EDIT_CODE, '5', ' ', &length), 20)
      << "the host defines no edit description 5";
  EXPECT_EQ(ExtEdit(&design.file, &amount, EXTEDIT_EDIT_CODE, 'J', '$', &length), EXTRC_OK);
  EXPECT_GT(length, 11);

  // A design whose host is not active answers "no host", whatever it asks.
  DesignFile elsewhere("NOSUCH");
  ND_Field other = elsewhere.referencing("", "AMOUNT");
  EXPECT_EQ(ExtRef(&elsewhere.file, nullptr, &other, 0), EXTRC_NO_HOST);
  EXPECT_EQ(VfyCCSID(&elsewhere.file, 37), EXTRC_NO_HOST);
}

// The editor stand-in: records each start and copies the log it is shown,
// which it removes then, as the editor does.
void installEditor(const fs::path& bin, const fs::path& capture) {
  std::ofstream(bin / "merrowedit") << "#!/bin/sh\n"
                                       "echo \"$4|$5|$6\" >> '" << (capture / "starts").string() << "'\n"
                                       "if [ -f \"$6\" ]; then cat \"$6\" >> '" << (capture / "logs").string()
                                    << "'; rm -f \"$6\"; fi\n";
  fs::permissions(bin / "merrowedit", fs::perms::owner_all);
}

// Waits (bounded) until the file holds `lines` lines.
std::string waitForLines(const fs::path& file, int lines) {
  std::string text;
  for (int i = 0; i < 200; ++i) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    if (std::count(text.begin(), text.end(), '\n') >= lines) break;
    std::this_thread::sleep_for(25ms);
  }
  return text;
}

TEST_F(ChannelPathTest, AHostCommandRunsToItsEndWithItsMessagesInTheCommandWindow) {
  const fs::path capture = work_->path() / "editor";
  fs::create_directories(capture);
  installEditor(work_->path() / "bin", capture);

  int logged = -1;
  char mixed[] = "crtlib lib(newlib) text('Mixed Case')";
  ASSERT_EQ(QreExecute(kServer, mixed, nullptr, 0, nullptr, nullptr, &logged), 0);
  EXPECT_EQ(logged, 1);
  EXPECT_STREQ(mixed, "CRTLIB LIB(NEWLIB) TEXT('Mixed Case')") << "the caller's buffer holds what was sent";
  EXPECT_TRUE(fs::is_directory(work_->path() / "hostfs" / "NEWLIB"));
  const std::string starts = waitForLines(capture / "starts", 2);
  EXPECT_NE(starts.find(std::string(kServer) + "|crtlib lib(newlib) text('Mixed Case')| "), std::string::npos)
      << starts;
  EXPECT_NE(starts.find(std::string(kServer) + "| |"), std::string::npos) << "the log is shown too: " << starts;
  EXPECT_EQ(waitForLines(capture / "logs", 3),
            "CRTLIB LIB(NEWLIB) TEXT('Mixed Case')\nCPC2102 Library NEWLIB created.\n\n");

  // A command the host refuses: 576, its message logged all the same.
  char again[] = "CRTLIB NEWLIB", unknown[] = "NOSUCHCMD", deleteOutput[] = "DLTSPLF FILE(QSYSPRT)";
  EXPECT_EQ(QreExecute(kServer, again, nullptr, 0x80, nullptr, nullptr, &logged), QRERC_CMD_ERR);
  EXPECT_EQ(logged, 1);
  EXPECT_EQ(QreExecute(kServer, unknown, nullptr, 0x2000, nullptr, nullptr, &logged), QRERC_CMD_ERR);
  EXPECT_EQ(logged, 0) << "0x2000 writes nothing";
  // With an extra text the host's value and byte come back.
  char extra[64] = "job";
  uint32_t value = 7, byte = 7;
  EXPECT_EQ(QreExecute(kServer, deleteOutput, extra, 0x2000, &value, &byte, &logged), 0);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(byte, 0u);
  EXPECT_EQ(QreExecute("NOSUCH", deleteOutput, nullptr, 0x2000, nullptr, nullptr, &logged),
            QRERC_COMM_ERR);
}

// A command for a server that cannot be reached: the command window shows
// the command and why it was not sent, unless the caller wants no log.
TEST_F(ChannelPathTest, ACommandThatCannotBeSentIsShownWithItsReason) {
  const fs::path capture = work_->path() / "editor-unsent";
  fs::create_directories(capture);
  installEditor(work_->path() / "bin", capture);
  char command[256] = "DLTLIB LIB(OLDLIB)";
  void* handle = nullptr;
  EXPECT_EQ(QreOpen("NOSUCH", kQreOpenCommand, 0x2000, command, &handle), QRERC_UNKNOWN_SERVER);
  QreClose(handle);
  handle = nullptr;
  EXPECT_EQ(QreOpen("NOSUCH", kQreOpenCommand, 0, command, &handle), QRERC_UNKNOWN_SERVER);
  QreClose(handle);
  char reason[256] = {};
  QreRcText(QRERC_UNKNOWN_SERVER, reason, sizeof reason);
  // Each line in a window of its own (the two windows may come in either
  // order); the open without a log wrote none.
  const std::string shown = "DLTLIB LIB(OLDLIB)\n\n", why = std::string(reason + 2) + "\n\n";
  const std::string logs = waitForLines(capture / "logs", 4);
  EXPECT_TRUE(logs == shown + why || logs == why + shown) << logs;
}

TEST(CommandText, UpperCasedOutsideQuotesOnly) {
  struct Case {
    const char* text;
    const char* sent;
  };
  const Case cases[] = {
      {"crtlib lib(x) text('Mixed Case')", "CRTLIB LIB(X) TEXT('Mixed Case')"},
      {"sndmsg msg(\"Mixed\") tousr(qsysopr)", "SNDMSG MSG(\"Mixed\") TOUSR(QSYSOPR)"},
      // The two kinds of quote switch apart: a quote of the other kind inside
      // a quoted text leaves its own switch on after the text closes.
      {"x \"it's\" y", "X \"it's\" y"},
      {"a'b\"c'd", "A'b\"c'd"},
      {"a'b\"c'd\"e", "A'b\"c'd\"E"},
      {"open 'never closed", "OPEN 'never closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    upperOutsideQuotes(text.data());
    EXPECT_EQ(text, c.sent);
  }
}

TEST_F(ChannelPathTest, AnObjectCheckFindsTheObjectAndTheLibraryItIsIn) {
  putOrderFiles(*library_, work_->path() / "hostfs");
  struct Case {
    const char* name;
    uint16_t flags;
    int16_t code;
    const char* library;
  };
  const Case cases[] = {
      {"*LIBL/QDDSSRC(ORDERS)", 3, 0, "ORDLIB"},
      {"ORDLIB/QDDSSRC(NOSUCH)", 3, QRERC_MBR_NF, ""},
      {"ORDLIB/QDDSSRC", 2, 0, "ORDLIB"},
      {"ORDLIB/NOFILE", 2, QRERC_OBJ_NF, ""},
      {"NOLIB/QDDSSRC", 2, QRERC_LIB_NF, ""},
      {"QSYS/DSPPTF OBJTYPE(*CMD)", 0x0302, 0, "QSYS"},
      {"ORDLIB OBJTYPE(*LIB)", 2, 0, "ORDLIB"},
      {"ORDLIB/ORDMSG OBJTYPE(*MSGF)", 2, 0, "ORDLIB"},
      // Checked here, never sent: no member part, or parentheses before the slash.
      {"ORDLIB/QDDSSRC", 3, QRERC_MBR_NF, ""},
      {"LIB(X)/QDDSSRC(ORDERS)", 3, QRERC_MBR_NF, ""},
      {"ORDLIB/QDDSSRC(1BAD)", 3, QRERC_MBR_NF, ""},
      {"ORDLIB/QDDSSRC()", 3, QRERC_MBR_NF, ""},
      {"ORDLIB/QDDSSRC(A.B)", 3, QRERC_MBR_NF, ""},
      {"ORDLIB/QDDSSRC(\"a b\")", 3, QRERC_MBR_NF, ""},
      {"\"A(B)\"/QDDSSRC(ORDERS)", 3, QRERC_BAD_DATA, ""},
      // Passed on: "*", a name in small letters, a quoted name (this host
      // refuses quoted names itself), a long name by its first 10 characters.
      {"ORDLIB/QDDSSRC(*)", 3, 0, "ORDLIB"},
      {"ORDLIB/QDDSSRC(orders)", 3, 0, "ORDLIB"},
      {"ORDLIB/QDDSSRC(\"abc\")", 3, QRERC_BAD_DATA, ""},
      {"ORDLIB/QDDSSRC(ORDERSLONGER)", 3, QRERC_BAD_DATA, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CHKIN in{1, 1, c.flags, 1};
    CHKOUT out{};
    EXPECT_EQ(QreCheckObject(kServer, c.name, &in, &out, 0), c.code);
    EXPECT_STREQ(out.names[0], c.library);
  }
}

// The object check and the edit word keep their answers in the cache: a
// second ask is answered by the entry file (a damaged one says so), a
// refresh asks the host again and mends it.
TEST_F(ChannelPathTest, ObjectChecksAndEditWordsAreKeptInTheCache) {
  putOrderFiles(*library_, work_->path() / "hostfs");
  const fs::path dir = work_->path() / "checkcache";
  fs::create_directories(dir);
  std::snprintf(szLSFDir, kLsfDirSize, "%s", dir.c_str());
  auto entryFiles = [&] {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().size() == std::string("ZOLCACHE.000").size()) files.push_back(e.path());
    return files;
  };
  auto damage = [&](const fs::path& file) { std::ofstream(file, std::ios::binary) << "\x05"; };

  CHKIN check{1, 1, 2, 1};
  CHKOUT found{};
  ASSERT_EQ(QreCheckObject(kServer, "ORDLIB/QDDSSRC", &check, &found, 0x10), 0);
  ASSERT_EQ(entryFiles().size(), 1u);
  const fs::path checkEntry = entryFiles().front();
  CHKOUT again{};
  ASSERT_EQ(QreCheckObject(kServer, "ORDLIB/QDDSSRC", &check, &again, 0x10), 0);
  EXPECT_EQ(std::memcmp(&again, &found, sizeof found), 0) << "the kept answer";
  damage(checkEntry);
  EXPECT_EQ(QreCheckObject(kServer, "ORDLIB/QDDSSRC", &check, &again, 0x10), QRERC_CACHE_IOERROR)
      << "answered from the entry file, not the host";
  ASSERT_EQ(QreCheckObject(kServer, "ORDLIB/QDDSSRC", &check, &again, 0x90), 0);
  EXPECT_STREQ(again.names[0], "ORDLIB");
  ASSERT_EQ(QreCheckObject(kServer, "ORDLIB/QDDSSRC", &check, &again, 0x10), 0) << "the refresh mended the entry";
  // An object the host does not have fills nothing: the next ask goes to the host again.
  EXPECT_EQ(QreCheckObject(kServer, "ORDLIB/NOFILE", &check, &again, 0x10), QRERC_OBJ_NF);
  EXPECT_EQ(QreCheckObject(kServer, "ORDLIB/NOFILE", &check, &again, 0x10), QRERC_OBJ_NF);

  EDIN in{};
  in.function = '3';
  EDOUT out{};
  ASSERT_EQ(QreEditWord(kServer, &in, &out, 0x10), 0);
  fs::path editEntry;
  for (const fs::path& f : entryFiles())
    if (f != checkEntry && fs::file_size(f) == kEditLongAnswer + 2) editEntry = f;
  ASSERT_FALSE(editEntry.empty()) << "the long answer is kept whole";
  EDOUT cached{};
  ASSERT_EQ(QreEditWord(kServer, &in, &cached, 0x10), 0);
  EXPECT_EQ(std::memcmp(&cached, &out, kEditLongAnswer), 0);
  damage(editEntry);
  EXPECT_EQ(QreEditWord(kServer, &in, &cached, 0x10), QRERC_CACHE_IOERROR);
  szLSFDir[0] = '\0';
}

// Reads a list to its end.
std::vector<std::string> listAll(void* handle) {
  std::vector<std::string> entries;
  char buffer[256];
  for (int i = 0; i < 100; ++i) {
    uint16_t length = 0;
    if (QreRead(handle, buffer, sizeof buffer, &length) != 0) break;
    entries.emplace_back(buffer, length);
  }
  return entries;
}

std::vector<std::string> openList(const char* text, uint32_t flags, int16_t* rc) {
  std::string list = text;
  void* handle = nullptr;
  *rc = QreOpenList(kServer, list.data(), flags, &handle);
  std::vector<std::string> entries = *rc == 0 ? listAll(handle) : std::vector<std::string>{};
  QreClose(handle);
  return entries;
}

TEST_F(ChannelPathTest, TheCacheServesAListItHoldsUntilARefreshAsksTheHostAgain) {
  const fs::path dir = work_->path() / "cache";
  fs::create_directories(dir);
  // Entries of another process and another server, a line that is no entry,
  // and an entry file another process holds without it being listed here.
  std::ofstream(dir / "ZOLCACHE.") << "V3R6M0\n"
                                      "009 02 013OTHER/SOMEKEY\n"
                                      "not an entry line\n"
                                      "00Z 01 018OTHER/MSG0001 MSGF\n"
                                      "00A 12 001X\n";
  std::ofstream(dir / "ZOLCACHE.010") << "held";
  std::snprintf(szLSFDir, kLsfDirSize, "%s", dir.c_str());

  library_->putMemberText("CACHLIB", "QDDSSRC", "FIRST", "DSPF", "x");
  const char* text = "LIB(CACHLIB) FILE(QDDSSRC) MBR(*ALL)";
  int16_t rc = 0;
  const std::vector<std::string> first = openList(text, 0x08100010, &rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(first, std::vector<std::string>{"FIRST DSPF "});
  const std::string control = slurp(dir / "ZOLCACHE.");
  EXPECT_NE(control.find("011 02 "), std::string::npos) << "010 is held, 00Z was the highest: " << control;
  EXPECT_NE(control.find(kServerName + "/08100010." + text), std::string::npos) << control;
  EXPECT_NE(control.find("009 02 013OTHER/SOMEKEY\n"), std::string::npos) << "entries of others are kept";
  EXPECT_EQ(control.find("not an entry line"), std::string::npos);
  EXPECT_EQ(slurp(dir / "ZOLCACHE.010"), "held");

  // A member the host gains does not show while the cache serves the list.
  library_->putMemberText("CACHLIB", "QDDSSRC", "SECOND", "DSPF", "x");
  EXPECT_EQ(openList(text, 0x08100010, &rc), first);
  EXPECT_EQ(rc, 0);
  // Another process saves meanwhile; the refresh keeps what it saved.
  std::ofstream(dir / "ZOLCACHE.", std::ios::app) << "012 01 018OTHER/MSG0002 MSGF\n";
  EXPECT_EQ(openList(text, 0x08100090, &rc), (std::vector<std::string>{"FIRST DSPF ", "SECOND DSPF "}));
  EXPECT_NE(slurp(dir / "ZOLCACHE.").find("012 01 018OTHER/MSG0002 MSGF\n"), std::string::npos);
  EXPECT_EQ(openList(text, 0x08100010, &rc), (std::vector<std::string>{"FIRST DSPF ", "SECOND DSPF "}));

  // Another server never takes this server's answers.
  char path[260];
  uint16_t code = 0;
  EXPECT_EQ(QreCacheExist("NOSUCH", kQreOpenList, 0x08100010, nullptr, text, 0, path, sizeof path, &code), 0);
  EXPECT_EQ(code, QRERC_CACHE_NOTHERE);
  EXPECT_EQ(QreCacheExist(kServer, kQreOpenList, 0x08100010, nullptr, text, 0, path, 4, &code), 0);
  EXPECT_EQ(code, QRERC_BUFFER_SMALL);
  const std::string log = slurp(DdmGlobal::errorLog().fileName());
  EXPECT_NE(log.find("LOCAL-SHADOW-FILE LOCATE FAIL (RC = 2C1) FOR HOST FILE: ."), std::string::npos) << log;
  EXPECT_NE(log.find("LOCAL-FILE-CACHING: QRECACHEEXIST() FAILED FOR FILE "), std::string::npos) << log;
  EXPECT_NE(log.find(", RC = 82"), std::string::npos) << log;
}

// A sort sequence request for `table` with a receiver of `length` bytes.
struct SortSequenceCall {
  unsigned char receiver[400];
  RSSTPARM record{};
  SortSequenceCall(const char* table, uint32_t length) {
    std::memset(receiver, 0x5A, sizeof receiver);
    record.receiver = receiver;
    record.receiverLength = length;
    record.ccsid = 65535;
    auto padded = [](char* field, std::size_t size, const char* text) {
      std::memset(field, ' ', size);
      std::memcpy(field, text, std::strlen(text));
    };
    padded(record.table, 10, table);
    padded(record.library, 10, "");
    padded(record.language, 10, "*JOB");
    padded(record.format, 8, "RSST0100");
  }
  uint32_t number(int i) const {
    uint32_t v;
    std::memcpy(&v, receiver + 4 * i, 4);
    return v;
  }
  std::string text(std::size_t at, std::size_t size) const {
    return std::string(reinterpret_cast<const char*>(receiver + at), size);
  }
};

TEST_F(ChannelPathTest, SortSequenceTablesComeWithWhatFitsOrTheHostsMessage) {
  SortSequenceCall hex("*HEX", 400);
  ASSERT_EQ(QreRSST(kServer, 0, &hex.record), 0);
  EXPECT_EQ(hex.number(0), 319u);
  EXPECT_EQ(hex.number(3), 256u);
  EXPECT_EQ(hex.text(38, 10), "*HEX      ");
  EXPECT_EQ(hex.text(58, 3), "ENU");
  // Past the first 47 bytes of data the weights stay as the host sent them.
  EXPECT_EQ(hex.receiver[63 + 0xC1], 0xC1);
  EXPECT_EQ(hex.receiver[63 + 0x81], 0x81);
  SortSequenceCall shared("*LANGIDSHR", 400);
  ASSERT_EQ(QreRSST(kServer, 0, &shared.record), 0);
  EXPECT_EQ(shared.receiver[63 + 0x81], 0xC1) << "lower case weighs as upper case";

  struct Case {
    uint32_t length;
    int16_t rc;
    int numbers;      // numbers stored
    std::size_t data; // data bytes delivered
  };
  const Case cases[] = {{12, QRERC_BUFFER_SMALL, 3, 0}, {16, QRERC_BUFFER_SMALL, 4, 0},
                        {40, QRERC_BUFFER_SMALL, 4, 24}, {0x10000 + 16, QRERC_BUFFER_SMALL, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    SortSequenceCall call("*HEX", c.length);
    EXPECT_EQ(QreRSST(kServer, 0, &call.record), c.rc);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(call.number(i) != 0x5A5A5A5Au, i < c.numbers) << i;
    EXPECT_EQ(call.receiver[16 + c.data], 0x5A) << "nothing past the receiver's length";
    if (c.data) { EXPECT_NE(call.receiver[16 + c.data - 1], 0x5A); }
  }

  SortSequenceCall missing("NOSUCH", 400);
  EXPECT_EQ(QreRSST(kServer, 0, &missing.record), QRERC_RSST_ERR);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(missing.receiver)), "CPF2204 Sort sequence table NOSUCH not found.");
  SortSequenceCall cut("NOSUCH", 10);
  EXPECT_EQ(QreRSST(kServer, 0, &cut.record), QRERC_RSST_ERR);
  EXPECT_EQ(cut.text(0, 10), std::string("CPF2204 S\0", 10)) << "the message and its end fit the receiver";
  EXPECT_EQ(cut.receiver[10], 0x5A);
}

TEST_F(ChannelPathTest, SortSequenceTablesAreServedFromTheCacheUntilARefresh) {
  const fs::path dir = work_->path() / "rsstcache";
  fs::create_directories(dir);
  std::snprintf(szLSFDir, kLsfDirSize, "%s", dir.c_str());
  SortSequenceCall first("*HEX", 400);
  ASSERT_EQ(QreRSST(kServer, 0x10, &first.record), 0);
  // The one entry file: a 320-byte record behind its length.
  fs::path entry;
  for (const auto& f : fs::directory_iterator(dir))
    if (f.path().filename() != "ZOLCACHE." && f.path().extension() != ".fill" && fs::file_size(f.path()) > 0) entry = f.path();
  ASSERT_FALSE(entry.empty());
  ASSERT_EQ(fs::file_size(entry), 322u);
  EXPECT_EQ(slurp(entry).substr(2), std::string(reinterpret_cast<char*>(first.receiver), 320));

  // An entry that says something else is what the cache answers: the host is not asked.
  const uint16_t n = 320;
  std::string planted(reinterpret_cast<const char*>(&n), 2);
  planted += std::string(320, 'Q');
  std::ofstream(entry, std::ios::binary | std::ios::trunc) << planted;
  SortSequenceCall cached("*HEX", 400);
  ASSERT_EQ(QreRSST(kServer, 0x10, &cached.record), 0);
  EXPECT_EQ(cached.text(0, 320), std::string(320, 'Q'));
  EXPECT_EQ(cached.receiver[320], 0x5A);

  // A short entry is bad data, the host is not asked either.
  std::ofstream(entry, std::ios::binary | std::ios::trunc) << planted.substr(0, 100);
  SortSequenceCall shortEntry("*HEX", 400);
  EXPECT_EQ(QreRSST(kServer, 0x10, &shortEntry.record), QRERC_CACHE_IOERROR);
  EXPECT_EQ(shortEntry.receiver[40], 0x5A);

  // A refresh asks the host and rewrites the entry.
  SortSequenceCall refreshed("*HEX", 400);
  ASSERT_EQ(QreRSST(kServer, 0x90, &refreshed.record), 0);
  EXPECT_EQ(refreshed.text(38, 10), "*HEX      ");
  EXPECT_EQ(slurp(entry).substr(2), std::string(reinterpret_cast<char*>(first.receiver), 320));

  // No server name: the cache alone answers, and it holds nothing for it.
  SortSequenceCall unnamed("*HEX", 400);
  EXPECT_NE(QreRSST("", 0x10, &unnamed.record), 0);
  EXPECT_EQ(unnamed.receiver[0], 0x5A);
}

// A DDS field line: name in columns 19-28, length in 30-34.
std::string ddsField(const std::string& name, int length) {
  char line[64];
  std::snprintf(line, sizeof line, "     A            %-10s %5dA  B  3  2", name.c_str(), length);
  return line;
}

DFIIN deviceFile(const char* library, const char* name) {
  DFIIN in{};
  std::snprintf(in.library, sizeof in.library, "%-10s", library);
  std::snprintf(in.name, sizeof in.name, "%-10s", name);
  return in;
}

TEST_F(ChannelPathTest, DeviceFileInformationComesFromTheHostOrTheCache) {
  const fs::path dir = work_->path() / "dficache";
  fs::create_directories(dir);
  std::snprintf(szLSFDir, kLsfDirSize, "%s", dir.c_str());
  auto dds = [](bool withExit) {
    return std::string("     A                                      ") + (withExit ? "CA03(03 'Exit')" : "") +
           "\n     A                                      CF12(12 'Cancel')\n     A          R PANEL\n" +
           ddsField("CUSTNO", 10) + "\n" + ddsField("NAME", 35);
  };
  library_->putMemberText("DEVLIB", "QDDSSRC", "SCREEN", "DSPF", dds(true));

  DFIIN in = deviceFile("DEVLIB", "SCREEN");
  const DFIIN asPassed = in;
  DFIOUT out{};
  ASSERT_EQ(QreDeviceFileInfo(kServer, &in, &out, 0), 0);
  EXPECT_EQ(out.lowestRespInd, 3);
  EXPECT_EQ(out.bufferSize, 45u);
  EXPECT_EQ(std::memcmp(&in, &asPassed, sizeof in), 0) << "the caller's names stay in workstation text";

  DFIIN missing = deviceFile("DEVLIB", "NOSUCH");
  out.bufferSize = 7;
  EXPECT_EQ(QreDeviceFileInfo(kServer, &missing, &out, 0), QRERC_OBJ_NF);
  EXPECT_EQ(out.bufferSize, 0u);

  // The cache keeps the answer; a refresh asks the host again.
  ASSERT_EQ(QreDeviceFileInfo(kServer, &in, &out, 0x10), 0);
  library_->putMemberText("DEVLIB", "QDDSSRC", "SCREEN", "DSPF", dds(false));
  ASSERT_EQ(QreDeviceFileInfo(kServer, &in, &out, 0x10), 0);
  EXPECT_EQ(out.lowestRespInd, 3) << "served from the cache";
  ASSERT_EQ(QreDeviceFileInfo(kServer, &in, &out, 0x90), 0);
  EXPECT_EQ(out.lowestRespInd, 12);
  ASSERT_EQ(QreDeviceFileInfo(kServer, &in, &out, 0x10), 0);
  EXPECT_EQ(out.lowestRespInd, 12);
  EXPECT_EQ(out.bufferSize, 45u);

  // A kept value that is no answer.
  char name[323];
  uint16_t code = 0;
  ASSERT_EQ(QreCacheExist(kServer, 7, 0x90, nullptr, &in, 0, name, sizeof name, &code), 1);
  for (const char* bad : {"12", "", "12 ", "x 45", "12 4x"}) {
    SCOPED_TRACE(bad);
    ASSERT_EQ(QreCacheTEUpdate(7, name, bad, static_cast<uint16_t>(std::strlen(bad))), 0);
    EXPECT_EQ(QreDeviceFileInfo(kServer, &in, &out, 0x10), QRERC_CACHE_ERROR);
  }
}

TEST(CacheRecords, RecordsTravelWholeAndBadOnesAreNamed) {
  testsupport::TempDir dir("hqcache");
  const fs::path file = dir.path() / "records";
  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  char first[] = "first entry", second[] = "2nd";
  uint16_t n = sizeof first - 1;
  EXPECT_EQ(cacheRecordIO(out, 1, first, &n), 0);
  n = sizeof second - 1;
  EXPECT_EQ(cacheRecordIO(out, 1, second, &n), 0);
  std::fputc(9, out);  // half a length field
  std::fclose(out);
  std::FILE* in = std::fopen(file.c_str(), "rb");
  char buffer[32];
  n = 5;
  EXPECT_EQ(cacheRecordIO(in, 0, buffer, &n), QRERC_BUFFER_SMALL) << "a record longer than the room";
  std::rewind(in);
  n = 0;
  EXPECT_EQ(cacheRecordIO(in, 0, buffer, &n), 0) << "no room: nothing is read";
  EXPECT_EQ(n, 0);
  n = sizeof buffer;
  ASSERT_EQ(cacheRecordIO(in, 0, buffer, &n), 0);
  EXPECT_EQ(std::string(buffer, n), "first entry");
  n = sizeof buffer;
  ASSERT_EQ(cacheRecordIO(in, 0, buffer, &n), 0);
  EXPECT_EQ(std::string(buffer, n), "2nd");
  n = sizeof buffer;
  EXPECT_EQ(cacheRecordIO(in, 0, buffer, &n), 0x1006);
  n = sizeof buffer;
  EXPECT_EQ(cacheRecordIO(in, 0, buffer, &n), QRERC_EOF);
  std::fclose(in);
}

// ---- focus switch ---------------------------------------------------------------

// Waits (bounded) until the file holds the text.
bool waitForText(const fs::path& file, const std::string& text) {
  for (int i = 0; i < 200; ++i) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    if (s.str().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(25ms);
  }
  return false;
}

TEST_F(ChannelPathTest, TheFocusSwitchBringsTheServersEmulatorSessionForwardOnAThreadOfItsOwn) {
  const fs::path log = work_->path() / "hllapi.log";
  testsupport::ScopedEnv logEnv{"OSTRIN_HLLAPI_LOG", log.string()};
  ActiveServerRecord* const record = serverRecord();
  ASSERT_NE(record, nullptr);
  record->xcb.bytes[xcb::kBusy] = 0;

  EXPECT_EQ(QreSwitchFocusStart("NOSUCH"), QRERC_INACT);
  {
    // No emulator session shows the server: nothing is started.
    testsupport::ScopedEnv none{"OSTRIN_HLLAPI_SESSIONS", "A=Sign on <OTHER>"};
    EXPECT_EQ(QreSwitchFocusStart(kServer), 0);
    EXPECT_EQ(record->xcb.bytes[xcb::kBusy], 0);
  }
  testsupport::ScopedEnv sessions{"OSTRIN_HLLAPI_SESSIONS", "A=Sign on <OTHER>;B=Main menu <" + kServerName + ">"};
  fs::remove(log);
  ASSERT_EQ(QreSwitchFocusStart(kServer), 0);
  EXPECT_EQ(record->xcb.bytes[xcb::kBusy], 'B') << "the session's short name is kept";
  EXPECT_EQ(xcbWord(record->xcb, xcb::kEnhancedInterface), 1u) << "the enhanced interface was loaded";
  EXPECT_EQ(xcbWord(record->xcb, xcb::kStandardInterface), 0u);
  // A second start waits for the first thread, then runs its own.
  ASSERT_EQ(QreSwitchFocusStart(kServer), 0);
  int ended = 0;
  for (int i = 0; i < 200 && (ended = QreSwitchFocusStop()) != 1; ++i) std::this_thread::sleep_for(25ms);
  EXPECT_EQ(ended, 1);
  // Both threads have ended: each brought the session's window forward once
  // (the second start's own look for the session may come in between).
  const std::string calls = slurp(log);
  std::size_t switches = 0;
  for (std::size_t at = calls.find("104 24 B\n"); at != std::string::npos; at = calls.find("104 24 B\n", at + 1))
    ++switches;
  EXPECT_EQ(switches, 2u) << calls;
  const std::string oneSwitch = "24 16 B\n101 4 B\n104 24 B\n102 4 B\n25 16 B\n";

  // A command sent with 0x1000 runs as usual while a switch thread brings the
  // session forward.
  fs::remove(log);
  int logged = -1;
  char switched[] = "CRTLIB LIB(SWLIB)";
  EXPECT_EQ(QreExecute(kServer, switched, nullptr, 0x3000, nullptr, nullptr, &logged), 0);
  EXPECT_TRUE(fs::is_directory(work_->path() / "hostfs" / "SWLIB"));
  EXPECT_TRUE(waitForText(log, oneSwitch)) << slurp(log);

  // Showing the emulation: a server without a window of its own has its
  // session brought forward at once.
  setXcbWord(record->xcb, xcb::kServerWindow, 0);
  fs::remove(log);
  EXPECT_EQ(QreShowEmulation(kServer, 1), 0);
  EXPECT_EQ(slurp(log), "23 16 B\n" + oneSwitch);
  EXPECT_EQ(NylShowEmulation("NOSUCH", 1), 0);
  record->xcb.bytes[xcb::kBusy] = 0;
}

}  // namespace

namespace {

std::string fileKey(const char* lib, const char* file, const char* record) {
  std::string k(kFileKeySize, '\0');
  std::strcpy(&k[kFileKeyLibrary], lib);
  std::strcpy(&k[kFileKeyFile], file);
  std::strcpy(&k[kFileKeyRecord], record);
  k[kFileKeyOptions] = ' ';
  k[kFileKeyOptions + 1] = ' ';
  return k;
}

// Reads every answer of a handle (at most 100).
std::vector<std::string> readEntries(void* handle, uint16_t size, int16_t* last,
                                     int16_t (*read)(void*, void*, uint16_t, uint16_t*) = QreRead) {
  std::vector<std::string> entries;
  std::vector<char> buffer(size);
  for (int i = 0; i < 100; ++i) {
    uint16_t length = 0;
    *last = read(handle, buffer.data(), size, &length);
    if (*last != 0) break;
    entries.emplace_back(buffer.data(), std::min<std::size_t>(length, std::strlen(buffer.data())));
  }
  return entries;
}

}  // namespace

TEST_F(ChannelPathTest, NumberedReadsDeliverTheRangeAndTheMembersStamp) {
  library_->putMemberText("NUMLIB", "QRPGSRC", "FIVE", "RPGLE", "one\ntwo\nthree\nfour\nfive");
  NumberedMemberRequest request{"NUMLIB/QRPGSRC(FIVE)", 2, 4, {}, {}};
  void* handle = nullptr;
  ASSERT_EQ(QreOpen(kServer, kQreOpenNumbered, 0x8000 | hostsim::kWithoutSequenceAndDate, &request, &handle), 0);
  int16_t last = 0;
  EXPECT_EQ(readAll(handle, 100, &last), (std::vector<std::string>{"two", "three", "four"}));
  EXPECT_EQ(last, QRERC_EOF);
  EXPECT_EQ(QreClose(handle), 0);
  // The answer area holds the stamp field that a lock hands out.
  unsigned char stamp[16] = {};
  ASSERT_EQ(QreLock(kServer, "NUMLIB/QRPGSRC(FIVE)", kTakeLock, stamp), 0);
  EXPECT_EQ(QreLock(kServer, "NUMLIB/QRPGSRC(FIVE)", 0, stamp), 0);
  ASSERT_EQ(request.answer[0] * 256 + request.answer[1], 8);
  EXPECT_EQ(std::memcmp(request.answer, stamp, 10), 0);

  // To the end with 0 as the second number; no answer without 0x4000/0x8000.
  NumberedMemberRequest tail{"NUMLIB/QRPGSRC(FIVE)", 5, 0, {}, {}};
  ASSERT_EQ(QreOpen(kServer, kQreOpenNumbered, hostsim::kWithoutSequenceAndDate, &tail, &handle), 0);
  EXPECT_EQ(readAll(handle, 100, &last), std::vector<std::string>{"five"});
  EXPECT_EQ(QreClose(handle), 0);
  EXPECT_EQ(tail.answer[0] | tail.answer[1], 0);
  NumberedMemberRequest missing{"NUMLIB/QRPGSRC(NONE)", 1, 0, {}, {}};
  EXPECT_EQ(QreOpen(kServer, kQreOpenNumbered, 0, &missing, &handle), QRERC_MBR_NF);
  EXPECT_EQ(QreClose(handle), 0);
}

TEST_F(ChannelPathTest, AMemberReadHandsOutItsStampAndAPutWithTheStampRefusesAChangedMember) {
  const memberstampcheck::Requests requests{QreOpen, QreRead, QreWrite, QreClose, QreLock};
  memberstampcheck::aReadHandsOutTheStampAndAPutWithItRefusesAChangedMember(requests, kServer, *library_);
  // The open-and-put carries its expected stamp the same way.
  library_->putMemberText("STAMPLIB", "QRPGSRC", "TWO", "RPGLE", "old");
  unsigned char stamp[16] = {};
  ASSERT_EQ(QreLock(kServer, "STAMPLIB/QRPGSRC(TWO)", 0xC000, stamp), 0);
  ASSERT_EQ(QreLock(kServer, "STAMPLIB/QRPGSRC(TWO)", 0, stamp), 0);
  auto openAndPut = [&](const char* record) {
    void* handle = nullptr;
    int16_t rc = QreBlockOpenPut(kServer, "STAMPLIB/QRPGSRC(TWO)", "", 0x8000, reinterpret_cast<const char*>(stamp),
                                 nullptr, &handle);
    uint16_t written = 0;
    if (rc == 0) rc = QreWrite(handle, record, static_cast<uint16_t>(std::strlen(record)), &written);
    const int16_t closed = QreClosePut(handle, nullptr);
    return rc != 0 ? rc : closed;
  };
  EXPECT_EQ(openAndPut("new"), 0);
  EXPECT_EQ(openAndPut("stale"), QRERC_CHANGED);
  EXPECT_EQ(memberstampcheck::texts(*library_, "TWO"), std::vector<std::string>{"new"});
}

TEST_F(ChannelPathTest, AnAttributeOpenListsTheMembersOfATypeFromAnEntryOn) {
  for (const char* name : {"A1", "A2", "A3"}) library_->putMemberText("ATRLIB", "QDDSSRC", name, "DSPF", "x");
  library_->putMemberText("ATRLIB", "QDDSSRC", "P1", "PRTF", "x");
  AttributeRequest request{"ATRLIB/QDDSSRC(*ALL)", 1, 0, {}};
  const std::string type("\x00\x04\xC4\xE2\xD7\xC6", 6);  // "DSPF" in the host's code page
  std::memcpy(request.attributes, type.data(), type.size());
  void* handle = nullptr;
  ASSERT_EQ(QreOpen(kServer, kQreOpenAttributes, 0x08100000, &request, &handle), 0);
  int16_t last = 0;
  EXPECT_EQ(readEntries(handle, 256, &last), (std::vector<std::string>{"A2 DSPF ", "A3 DSPF "}));
  EXPECT_EQ(last, QRERC_EOF);
  EXPECT_EQ(QreClose(handle), 0);
  // The host's block: the count of members of that type.
  ASSERT_EQ(request.attributes[0] * 256 + request.attributes[1], 4);
  EXPECT_EQ(request.attributes[5], 3);

  AttributeRequest none{"ATRLIB/NOFILE(*ALL)", 0, 0, {}};
  EXPECT_EQ(QreOpen(kServer, kQreOpenAttributes, 0x08100000, &none, &handle), QRERC_FILE_NF);
  EXPECT_EQ(QreClose(handle), 0);
}

TEST_F(ChannelPathTest, AFileQueryDescribesTheFileAndTheCacheKeepsTheAnswer) {
  putOrderFiles(*library_, work_->path() / "hostfs");
  const fs::path dir = work_->path() / "filecache";
  fs::create_directories(dir);
  std::snprintf(szLSFDir, kLsfDirSize, "%s", dir.c_str());
  unsigned char result[kFileResultSize] = {};
  const std::string orders = fileKey("ORDLIB", "ORDERS", "");
  QueryRequest query{orders.data(), result};
  void* handle = nullptr;
  ASSERT_EQ(QreOpen(kServer, kQreFileQuery, 0x10, &query, &handle), 0);
  EXPECT_EQ(QreClose(handle), 0);
  uint16_t fields = 0, keys = 9;
  uint32_t members = 0;
  std::memcpy(&fields, result + fileresult::kFields, 2);
  std::memcpy(&keys, result + fileresult::kKeyFields, 2);
  std::memcpy(&members, result + fileresult::kMembers, 4);
  EXPECT_EQ(fields, 3);
  EXPECT_EQ(keys, 0);
  EXPECT_EQ(members, 1u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(result + fileresult::kText), fileresult::kTextSize),
            "ORDREC     PF          ");

  // The host's file changes; the cache answers as before until a refresh.
  library_->putMemberText("ORDLIB", "QDDSSRC", "ORDERS", "PF",
                          std::string(kOrderSource) + "     A            EXTRA          5A\n");
  unsigned char again[kFileResultSize] = {};
  QueryRequest cached{orders.data(), again};
  ASSERT_EQ(QreOpen(kServer, kQreFileQuery, 0x10, &cached, &handle), 0);
  uint16_t length = 0;
  char buffer[64];
  EXPECT_EQ(QreRead(handle, buffer, sizeof buffer, &length), QRERC_EOF) << "one record, delivered by the open";
  EXPECT_EQ(QreClose(handle), 0);
  EXPECT_EQ(std::memcmp(again, result, kFileResultSize), 0);
  ASSERT_EQ(QreOpen(kServer, kQreFileQuery, 0x90, &cached, &handle), 0);
  EXPECT_EQ(QreClose(handle), 0);
  std::memcpy(&fields, again + fileresult::kFields, 2);
  EXPECT_EQ(fields, 4);

  const std::string noRecord = fileKey("ORDLIB", "ORDERS", "NOREC");
  QueryRequest missing{noRecord.data(), result};
  EXPECT_EQ(QreOpen(kServer, kQreFileQuery, 0, &missing, &handle), QRERC_RECORD_NF);
  EXPECT_EQ(QreClose(handle), 0);
  const std::string noFile = fileKey("ORDLIB", "NOFILE", "");
  QueryRequest nothing{noFile.data(), result};
  EXPECT_EQ(QreOpen(kServer, kQreFileQuery, 0, &nothing, &handle), QRERC_FILE_NF);
  EXPECT_EQ(QreClose(handle), 0);
  szLSFDir[0] = '\0';
}

TEST_F(ChannelPathTest, AFieldQueryReplacesItsCacheEntryWholeOnceItsAnswerHasBeenRead) {
  auto putStatus = [&](const char* values) {
    library_->putMemberText("VALLIB", "QDDSSRC", "STATUS", "PF",
                            std::string("     A          R STSREC\n"
                                        "     A            STS            1          VALUES(") +
                                values + ")\n     A                                      COMP(NE 'X')\n");
  };
  putStatus("'O' 'C' 'H'");
  const fs::path dir = work_->path() / "fieldcache";
  fs::create_directories(dir);
  std::snprintf(szLSFDir, kLsfDirSize, "%s", dir.c_str());
  const std::string status = key("VALLIB", "STATUS", "", "STS");
  unsigned char result[kFieldResultSize] = {};
  QueryRequest query{status.data(), result};
  // The further entries of an open query: the field's validity checks.
  auto readEntries = [&](void* handle, int most) {
    std::vector<std::string> entries;
    char buffer[256];
    uint16_t length = 0;
    for (int i = 0; i < most && QreRead(handle, buffer, sizeof buffer, &length) == 0; ++i)
      entries.emplace_back(buffer, length);
    return entries;
  };
  void* handle = nullptr;
  ASSERT_EQ(QreOpen(kServer, kQreFieldQuery, 0x10, &query, &handle), 0);
  const std::string entry = static_cast<QRECB*>(handle)->localFile;
  const auto first = readEntries(handle, 100);
  EXPECT_EQ(QreClose(handle), 0);
  ASSERT_EQ(first.size(), 2u);

  // The host's field changes; the cache answers with every entry it filled.
  putStatus("'O' 'C'");
  ASSERT_EQ(QreOpen(kServer, kQreFieldQuery, 0x10, &query, &handle), 0);
  EXPECT_EQ(readEntries(handle, 100), first);
  EXPECT_EQ(QreClose(handle), 0);

  // A refresh leaves the entry file as it was until the answer is whole;
  // the file that replaces it keeps its permissions, and nothing else stays
  // beside it.
  const std::string before = slurp(entry);
  const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(entry, mode);
  const auto filesInCache = [&] {
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(dir)) files.push_back(f.path());
    std::sort(files.begin(), files.end());
    return files;
  };
  const std::vector<fs::path> cacheFiles = filesInCache();
  ASSERT_EQ(QreOpen(kServer, kQreFieldQuery, 0x90, &query, &handle), 0);
  const auto one = readEntries(handle, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_NE(one, std::vector<std::string>(first.begin(), first.begin() + 1)) << "the host's new values";
  EXPECT_EQ(slurp(entry), before);
  auto refreshed = one;
  for (const auto& e : readEntries(handle, 100)) refreshed.push_back(e);
  EXPECT_EQ(QreClose(handle), 0);
  EXPECT_NE(slurp(entry), before);
  EXPECT_EQ(fs::status(entry).permissions(), mode);
  EXPECT_EQ(filesInCache(), cacheFiles);
  ASSERT_EQ(QreOpen(kServer, kQreFieldQuery, 0x10, &query, &handle), 0);
  EXPECT_EQ(readEntries(handle, 100), refreshed);
  EXPECT_EQ(QreClose(handle), 0);
  szLSFDir[0] = '\0';
}

TEST_F(ChannelPathTest, ARecordOpenReplacesOneRecordThroughItsWrite) {
  library_->putMemberText("RECLIB", "QRPGSRC", "RECS", "RPGLE", "first record\nsecond record");
  struct Case {
    uint32_t number;
    const char* expected;
    int16_t code;
  };
  const Case cases[] = {
      {2, "second", 0},
      {2, "second", QRERC_CHANGED},  // the record no longer begins so
      {9, "", QRERC_RECORD_NF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    RecordRequest request{"RECLIB/QRPGSRC(RECS)", c.number, 1, 2, {}};
    std::memset(request.blockText, ' ', sizeof request.blockText);
    std::memcpy(request.blockText, c.expected, std::strlen(c.expected));
    void* handle = nullptr;
    ASSERT_EQ(QreOpen(kServer, kQreOpenRecord, 0, &request, &handle), 0) << "no answer before the record";
    uint16_t written = 0;
    EXPECT_EQ(QreWrite(handle, "replaced by twenty-two", kRecordWriteSize, &written), 0);
    EXPECT_EQ(written, kRecordWriteSize);
    EXPECT_EQ(QreClose(handle), c.code);
  }
  const auto lines = library_->readMember("RECLIB", "QRPGSRC", "RECS");
  ASSERT_TRUE(lines);
  EXPECT_EQ((*lines)[1].text, "replaced by twenty-two");
  EXPECT_EQ((*lines)[0].text, "first record");
}

TEST_F(ChannelPathTest, AFieldListDeliversFieldRecordsAndTheirSizes) {
  putOrderFiles(*library_, work_->path() / "hostfs");
  char text[] = "LIB(ORDLIB) FILE(ORDERS) FLDNAME(*ALL)";
  void* handle = nullptr;
  ASSERT_EQ(QreOpenList(kServer, text, 0x400000, &handle), 0);
  std::vector<std::string> names;
  for (int i = 0; i < 10; ++i) {
    uint16_t size = 0;
    ASSERT_EQ(QreRead(handle, nullptr, 0, &size), 0);
    if (size == 0) break;
    std::vector<unsigned char> record(size);
    uint16_t length = 0;
    ASSERT_EQ(QreRead(handle, record.data(), size, &length), 0);
    ASSERT_EQ(length, size);
    ASSERT_GE(length, fieldrecord::kBasicSize);
    names.emplace_back(reinterpret_cast<char*>(record.data()), 10);
    uint16_t numbers[5];
    std::memcpy(numbers, record.data() + fieldrecord::kNumbers, sizeof numbers);
    if (names.back().rfind("AMOUNT", 0) == 0) {
      EXPECT_EQ(numbers[0], 11);
      EXPECT_EQ(numbers[1], 2);
      EXPECT_EQ(record[fieldrecord::kType], 'P');
    }
    if (names.back().rfind("ORDNO", 0) == 0) {
      EXPECT_STREQ(reinterpret_cast<char*>(record.data() + fieldrecord::kText), "Order number");
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"ORDNO     ", "AMOUNT    ", "NOTE      "}));
  uint16_t length = 0;
  char buffer[256];
  EXPECT_EQ(QreRead(handle, buffer, sizeof buffer, &length), QRERC_EOF);
  EXPECT_EQ(QreClose(handle), 0);
}

TEST_F(ChannelPathTest, CommandModeHandsBackTheEchoAndReadsTheMessages) {
  const fs::path capture = work_->path() / "editor-cmdmode";
  fs::create_directories(capture);
  installEditor(work_->path() / "bin", capture);
  struct Case {
    const char* command;
    uint32_t flags;
    int16_t code;
    const char* echo;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"crtlib cmdlib", 0x2000, 0, "CRTLIB CMDLIB", {"CPC2102 Library CMDLIB created."}},
      {"crtlib cmdlib", 0xD0002000, QRERC_CMD_ERR, "CRTLIB CMDLIB",
       {"CPF2111\n 40\nLibrary CMDLIB already exists."}},
      // No graphical prompter here: the host prompts; prompting only runs nothing.
      {"?dltlib neverlib", 0x2200, 0, "DLTLIB NEVERLIB", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::vector<char> command(kCommandBufferSize);
    std::strcpy(command.data(), c.command);
    void* handle = nullptr;
    EXPECT_EQ(QreOpen(kServer, kQreOpenCommand, c.flags, command.data(), &handle), c.code);
    EXPECT_STREQ(command.data(), c.echo);
    int16_t last = 0;
    EXPECT_EQ(readEntries(handle, 512, &last), c.messages);
    EXPECT_EQ(last, QRERC_EOF);
    EXPECT_EQ(QreClose(handle), 0);
  }
  EXPECT_FALSE(fs::exists(work_->path() / "hostfs" / "NEVERLIB"));
  // The messages go to the command window log unless 0x2000 says not to.
  std::vector<char> command(kCommandBufferSize);
  std::strcpy(command.data(), "CRTLIB CMDLIB");
  void* handle = nullptr;
  EXPECT_EQ(QreOpen(kServer, kQreOpenCommand, 0x20, command.data(), &handle), QRERC_CMD_ERR);
  int16_t last = 0;
  readEntries(handle, 512, &last);
  EXPECT_EQ(QreClose(handle), 0);
  EXPECT_NE(waitForLines(capture / "logs", 2).find("CPF2111 Library CMDLIB already exists."), std::string::npos);
  // In the formatted form the window's line holds the identifier, the
  // severity and the text on one line; the caller gets them a line each.
  std::strcpy(command.data(), "CRTLIB CMDLIB");
  EXPECT_EQ(QreOpen(kServer, kQreOpenCommand, 0xD0000020, command.data(), &handle), QRERC_CMD_ERR);
  EXPECT_EQ(readEntries(handle, 512, &last), std::vector<std::string>{"CPF2111\n 40\nLibrary CMDLIB already exists."});
  EXPECT_EQ(QreClose(handle), 0);
  const std::string logs = waitForLines(capture / "logs", 4);
  EXPECT_NE(logs.find("CPF2111  40 Library CMDLIB already exists."), std::string::npos) << logs;
}

namespace {

const char* const kGoodScreen =
    "     A                                      DSPSIZ(24 80 *DS3)\n"
    "     A          R PROMPT\n"
    "     A                                  1  2'Customer'\n"
    "     A            CUSTNO         7Y 0B  3  2\n";
const char* const kBadScreen =
    "     A          R PROMPT\n"
    "     A            CUSTNO         7Y 0B  3  2BADKWD\n";

}  // namespace

TEST_F(ChannelPathTest, ACompileRunsTheVerifierAndReportsItsEventsFile) {
  library_->putMemberText("CMPLIB", "QDDSSRC", "GOODSCR", "DSPF", kGoodScreen);
  library_->putMemberText("CMPLIB", "QDDSSRC", "BADSCR", "DSPF", kBadScreen);
  struct Case {
    const char* command;
    uint32_t flags;
    int16_t code;
    uint32_t byte;
    const char* info;  // the events file's resolved qualified name
  };
  const Case cases[] = {
      {"CRTDSPF FILE(CMPLIB/GOODSCR) SRCFILE(CMPLIB/QDDSSRC)", 0x2000, 0, 1, "CMPLIB/EVFEVENT(GOODSCR)"},
      {"CRTDSPF FILE(CMPLIB/BADSCR) SRCFILE(CMPLIB/QDDSSRC)", 0x2000, QRERC_CMD_ERR, 1, "CMPLIB/EVFEVENT(BADSCR)"},
      {"CRTDSPF FILE(CMPLIB/BADSCR) SRCFILE(CMPLIB/QDDSSRC)", 0x2400, QRERC_CMD_ERR, 1, ""},  // no look-up
      {"CRTDSPF FILE(CMPLIB/NOSRC) SRCFILE(CMPLIB/QDDSSRC)", 0x2000, QRERC_CMD_ERR, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::string command = c.command;
    uint32_t value = 0, byte = 9;
    int logged = -1;
    char info[256] = {};
    void* handle = reinterpret_cast<void*>(1);
    EXPECT_EQ(QreBlockOpenCompile(kServer, command.data(), "", c.flags, &value, &byte, &logged, info, &handle),
              c.code);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(byte, c.byte);
    EXPECT_EQ(std::string(info).rfind(c.info, 0), 0u) << info;
  }
  const auto good = library_->readMember("CMPLIB", "EVFEVENT", "GOODSCR");
  const auto bad = library_->readMember("CMPLIB", "EVFEVENT", "BADSCR");
  ASSERT_TRUE(good && bad);
  auto holds = [](const std::vector<hostsim::MemberLine>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.text.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(holds(*good, "FILEID"));
  EXPECT_FALSE(holds(*good, " E 20 "));
  EXPECT_TRUE(holds(*bad, "ERROR")) << "the verifier's messages are in the events member";

  // The thread body of the request classes runs the same compile.
  std::string command = "CRTDSPF FILE(CMPLIB/GOODSCR) SRCFILE(CMPLIB/QDDSSRC)";
  uint32_t value = 0, byte = 0;
  int logged = 0, result = -1;
  char info[256] = {};
  void* handle = nullptr;
  DIRUCompileFn compile(kServer, command.data(), "", 0x2000, &value, &byte, &logged, info, &handle, &result);
  compile.run();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(byte, 1u);
  char longName[300];
  std::memset(longName, 'E', sizeof longName - 1);
  longName[sizeof longName - 1] = '\0';
  EXPECT_EQ(QreBlockOpenCompile(kServer, command.data(), longName, 0, &value, &byte, &logged, info, &handle),
            QRERC_BUFFER_SMALL);
}

// A display file whose fields refer to the host's order file; the second
// form refers to a field the host's file does not have.
const char* const kOrderScreen =
    "     A                                      DSPSIZ(24 80 *DS3)\n"
    "     A                                      REF(ORDLIB/ORDERS)\n"
    "     A          R ORDPANEL\n"
    "     A            ORDNO     R        B  3 20\n"
    "     A            AMOUNT    R        O  4 20REFFLD(AMOUNT ORDLIB/ORDERS)\n";
const char* const kMissingReference = "     A            PRICE     R        O  5 20REFFLD(PRICE)\n";

// The DDS verifier program with its source named after the served host's
// server ("<SERVER>path", a local copy of a host source) looks the source's
// references up on that host; named without a server it checks them against
// no host.
TEST_F(ChannelPathTest, TheVerifierProgramLooksReferencesUpOnTheServerItsSourceNames) {
  putOrderFiles(*library_, work_->path() / "hostfs");
  const fs::path dir = work_->path() / "verifyrefs";
  fs::create_directories(dir);
  std::ofstream(dir / "ordscr.dds") << kOrderScreen;
  std::ofstream(dir / "ordbad.dds") << kOrderScreen << kMissingReference;
  const std::string program = (plat::installDir(plat::InstallDir::Bin) / "ddsverify").string();
  struct Case {
    std::string source;
    int status;
    const char* events;  // the events file the run writes
    std::vector<std::string> messages;  // its ERROR records' message ids
  };
  const Case cases[] = {
      {"<" + kServerName + ">ordscr.dds", 0, "ordscr.EVT", {}},
      {"<" + kServerName + ">ordbad.dds", 1, "ordbad.EVT", {"DDS5252"}},
      {"ordscr.dds", 0, "ordscr.EVT", {"DDS0095", "DDS0095"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const std::string command = "cd '" + dir.string() + "' && '" + program + "' -- '" + c.source +
                                "' </dev/null >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status) << slurp(dir / "out.txt") << slurp(dir / "err.txt");
    std::vector<std::string> messages;
    std::istringstream events(slurp(dir / c.events));
    for (std::string line; std::getline(events, line);) {
      std::istringstream fields(line);
      std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
      if (words.size() > 9 && words[0] == "ERROR") messages.push_back(words[9]);
    }
    EXPECT_EQ(messages, c.messages) << slurp(dir / c.events);
  }
  // The expanded source shows what the host gave: AMOUNT is 11 digits with 2
  // decimal positions, found in the library ORDLIB.
  std::system(("cd '" + dir.string() + "' && '" + program + "' -- '<" + kServerName +
               ">ordscr.dds' </dev/null >out.txt 2>err.txt").c_str());
  const std::string listing = slurp(dir / "ordscr.LST");
  EXPECT_NE(listing.find("ORDLIB"), std::string::npos) << listing;
}

TEST_F(ChannelPathTest, TheSyntaxCheckAnswersTheFirstMessageAndReadsTheRest) {
  char message[64] = {};
  SyntaxResult result{sizeof message, message, 99};
  const std::string good = "CRTLIB LIB(OK)";
  SyntaxStatement statement{static_cast<uint16_t>(good.size()), good.c_str()};
  void* handle = nullptr;
  EXPECT_EQ(QreOpenSyntaxCheck(kServer, 0, &statement, &result, &handle), 0);
  EXPECT_EQ(result.messageLength, 0);
  EXPECT_EQ(QreClose(handle), 0);

  const std::string wrong = "NOSUCH LIB(X";
  statement = {static_cast<uint16_t>(wrong.size()), wrong.c_str()};
  ASSERT_EQ(QreOpenSyntaxCheck(kServer, 0, &statement, &result, &handle), QRERC_SYN_ERR);
  EXPECT_STREQ(message, "CPD0030 Command NOSUCH in library *LIBL not found.");
  EXPECT_EQ(result.messageLength, std::strlen(message));
  int16_t last = 0;
  EXPECT_EQ(readEntries(handle, 128, &last), (std::vector<std::string>{"CPD0013 A matching parenthesis not found.",
                                                                       "CPF0006 Errors occurred in command."}));
  EXPECT_EQ(last, QRERC_EOF);
  EXPECT_EQ(QreClose(handle), 0);

  char small[8] = {};
  SyntaxResult cut{sizeof small, small, 0};
  ASSERT_EQ(QreOpenSyntaxCheck(kServer, 0, &statement, &cut, &handle), QRERC_SYN_ERR);
  EXPECT_EQ(std::string(small, sizeof small), "CPD0030 ") << "cut to the capacity";
  EXPECT_EQ(QreClose(handle), 0);
  EXPECT_EQ(QreOpenSyntaxCheck("LOCAL", 0, &statement, &result, &handle), QRERC_PROG_ERR);
  EXPECT_EQ(QreClose(handle), 0);
  EXPECT_EQ(QreOpenSyntaxCheck(kServer, 0, nullptr, &result, &handle), QRERC_PROG_ERR);

  // A host whose code page the translation routine cannot take: the message
  // comes as the code page tables read it, and the answer says so.
  ActiveServerRecord* const record = serverRecord();
  const uint32_t ccsid = xcbWord(record->xcb, xcb::kHostCcsid);
  setXcbWord(record->xcb, xcb::kHostCcsid, 5035);
  std::memset(message, 0, sizeof message);
  const int16_t untranslated = QreOpenSyntaxCheck(kServer, 0, &statement, &result, &handle);
  setXcbWord(record->xcb, xcb::kHostCcsid, ccsid);
  EXPECT_EQ(untranslated, QRERC_SOFT_XLATE_ERR);
  EXPECT_EQ(result.messageLength, std::strlen("CPD0030 Command NOSUCH in library *LIBL not found."));
  EXPECT_EQ(std::string(message, 7), "CPD0030");
  EXPECT_EQ(QreClose(handle), 0);
}

TEST_F(ChannelPathTest, TheMemberDescriptionComesFromTheHost) {
  library_->putMember("PAYLIB", "QRPGSRC", "PAYROLL", {"RPGLE", "Payroll run"},
                      {{"000100", "250101", "     H"}, {"000200", "250101", ""}, {"000300", "250101", "     C"}});
  memberinfocheck::describesTheMember(kServer, "PAYLIB", QreMbrInfo);
}

const changemgmtcheck::Requests kChannelPathTestChangeManagement{QreOpenList2, QreRead, QreClose, QreLibPartInfo, QreLibGetPart, QreLibChgPartInfo};

TEST_F(ChannelPathTest, ChangeManagementListsAndPartInformationComeFromTheHost) {
  changemgmtcheck::listsAndPartInformation(kChannelPathTestChangeManagement, kServer, *library_);
}

TEST_F(ChannelPathTest, APartIsCheckedOutBetweenTheExitProgramsAndItsInformationChanged) {
  changemgmtcheck::partsAreCheckedOutAndChanged(kChannelPathTestChangeManagement, kServer, *library_, "QUSER");
}

TEST_F(ChannelPathTest, ProjectAndGroupQueriesReadTheHostsOutfiles) {
  changemgmtcheck::fillStore(*library_);
  fs::create_directories(work_->path() / "hostfs" / "QPLX");
  std::ofstream(work_->path() / "hostfs" / "QPLX" / "QPLXMSG.MSGF") << "PLY0003\t0\tYes\t\n";
  struct ProjectCase {
    const char* pattern;
    std::vector<std::string> names;
  };
  const ProjectCase projects[] = {{"PAY*", {"PAYPRJ"}}, {nullptr, {"PAYPRJ", "ACCPRJ"}}, {"", {"PAYPRJ", "ACCPRJ"}},
                                  {"A", {"ACCPRJ"}}, {"NONE*", {}}};
  for (const ProjectCase& c : projects) {
    SCOPED_TRACE(c.pattern ? c.pattern : "(none)");
    ProjectEntry entries[4] = {};
    ASSERT_EQ(QreQryPrj(kServer, c.pattern, entries, sizeof entries, 0), 0);
    std::vector<std::string> names;
    for (const ProjectEntry& e : entries)
      if (e.project[0]) names.emplace_back(e.project);
    EXPECT_EQ(names, c.names);
  }
  ProjectEntry project{};
  ASSERT_EQ(QreQryPrj(kServer, "PAYPRJ", &project, sizeof project, 0), 0);
  EXPECT_STREQ(project.code, "0001");
  EXPECT_EQ(project.first, 1);
  EXPECT_EQ(project.second, 0);
  EXPECT_STREQ(project.description, "Project PAYPRJ");
  EXPECT_EQ(project.third, 1);
  EXPECT_EQ(QreQryPrj(kServer, "PAY*", &project, sizeof project - 1, 0), QRERC_PROG_ERR);

  GroupEntry groups[4] = {};
  ASSERT_EQ(QreQryGroup(kServer, "PAYPRJ", "*", groups, sizeof groups, 0), 0);
  EXPECT_STREQ(groups[0].group, "PROD");
  EXPECT_STREQ(groups[1].group, "DEV");
  EXPECT_EQ(groups[2].group[0], '\0');
  EXPECT_STREQ(groups[1].project, "PAYPRJ");
  EXPECT_STREQ(groups[1].shortCode, "DV");
  EXPECT_STREQ(groups[1].code, "0002");
  EXPECT_STREQ(groups[1].description, "Group DEV");
  EXPECT_STREQ(groups[1].tenCharacters, "QPLX");
  EXPECT_EQ(groups[1].yes, 1) << "the column holds the first letter of the host's yes";
  std::memset(groups, 0, sizeof groups);
  ASSERT_EQ(QreQryGroup(kServer, "PAYPRJ", "D", groups, sizeof groups, 0), 0);
  EXPECT_STREQ(groups[0].group, "DEV");
  EXPECT_EQ(groups[1].group[0], '\0');
  // The project goes into the host command: only a name is taken.
  EXPECT_EQ(QreQryGroup(kServer, "PAYPRJ) OUTPUT(*PRINT", "*", groups, sizeof groups, 0), QRERC_SCLIB_PROJ_INV);
  EXPECT_EQ(QreQryGroup(kServer, "NOPRJ", "*", groups, sizeof groups, 0), QRERC_CMD_ERR);
}

TEST_F(ChannelPathTest, MessageTextsAreKeptInTheCacheWithItsVersionMark) {
  const fs::path dir = work_->path() / "msgcache";
  fs::create_directories(dir);
  std::snprintf(szLSFDir, kLsfDirSize, "%s", dir.c_str());
  const fs::path file = work_->path() / "hostfs" / "MSGLIB" / "APPMSG.MSGF";
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "APP0001\t30\tCustomer not found.\tCheck the number.\n";

  char text[128];
  ASSERT_EQ(QreMsgText(kServer, "APP0001 MSGLIB/APPMSG", 0xC0000010, text, sizeof text), 0);
  EXPECT_STREQ(text, " 30\nCustomer not found.");
  char path[323];
  uint16_t code = 0;
  ASSERT_EQ(QreCacheExist(kServer, 1, 0xC0000010, "APP0001 MSGLIB/APPMSG", nullptr, 0, path, sizeof path, &code), 1);
  EXPECT_EQ(code, 0);
  char mark[16];
  uint16_t length = sizeof mark;
  ASSERT_EQ(PellixGetEA(path, kCacheVersionAttribute, nullptr, mark, &length), 0);
  EXPECT_EQ(std::string(mark, length), std::string("V3R6M0\0\0", 8)) << "the value with its zero, and ours";

  // Served from the cache: the host's change does not show until a refresh.
  std::ofstream(file) << "APP0001\t30\tNo such customer.\t\n";
  std::memset(text, 'x', sizeof text);
  ASSERT_EQ(QreMsgText(kServer, "APP0001 MSGLIB/APPMSG", 0xC0000010, text, sizeof text), 0);
  EXPECT_STREQ(text, " 30\nCustomer not found.");
  ASSERT_EQ(QreMsgText(kServer, "APP0001 MSGLIB/APPMSG", 0xC0000090, text, sizeof text), 0);
  EXPECT_STREQ(text, " 30\nNo such customer.");
  ASSERT_EQ(QreMsgText(kServer, "APP0001 MSGLIB/APPMSG", 0xC0000010, text, sizeof text), 0);
  EXPECT_STREQ(text, " 30\nNo such customer.");
  // A text longer than the buffer is refused by the cache record's read.
  char small[8];
  EXPECT_EQ(QreMsgText(kServer, "APP0001 MSGLIB/APPMSG", 0xC0000010, small, sizeof small), QRERC_BUFFER_SMALL);
}

// Waits (bounded) until a request class's thread has replaced the marker.
int settledCode(const volatile int& rc, int marker) {
  for (int i = 0; i < 400 && rc == marker; ++i) std::this_thread::sleep_for(25ms);
  return rc;
}

TEST_F(ChannelPathTest, RequestClassesRunEachRequestOnAThreadOfItsOwn) {
  constexpr int kRunning = -12345;
  library_->putMemberText("CLSLIB", "QRPGSRC", "FIRST", "RPGLE", "     C                   RETURN");
  library_->putMemberText("CLSLIB", "QRPGSRC", "SECOND", "RPGLE", "x");

  char server[16];
  std::snprintf(server, sizeof server, "%s", kServer);
  {
    // The list holds the server until the object goes.
    DIRUFile file;
    char listText[] = "LIB(CLSLIB) FILE(QRPGSRC) MBR(*ALL)";
    file.rc = kRunning;
    EXPECT_EQ(file.list(server, listText, 0), kRunning) << "returns at once with the code as it stands";
    ASSERT_EQ(settledCode(file.rc, kRunning), 0);
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) {
      char entry[64] = {};
      unsigned short length = 0;
      file.rc = kRunning;
      file.read(entry, sizeof entry, &length);
      if (settledCode(file.rc, kRunning) != 0) break;
      names.emplace_back(entry, std::strcspn(entry, " "));
    }
    EXPECT_EQ(file.rc, QRERC_EOF);
    EXPECT_EQ(names, (std::vector<std::string>{"FIRST", "SECOND"}));
  }

  DIRUFile transfer;
  char member[] = "CLSLIB/QRPGSRC(FIRST)";
  std::string localName = local("first.rpg").string();
  transfer.rc = kRunning;
  transfer.get(server, member, localName.data(), hostsim::kWithoutSequenceAndDate, nullptr);
  ASSERT_EQ(settledCode(transfer.rc, kRunning), 0);
  EXPECT_EQ(slurp(localName), "     C                   RETURN");

  // A command on either path, its effect on the host.
  char command[] = "CRTLIB LIB(CLSNEW)";
  uint32_t value = 0, byte = 0;
  int logged = 0;
  DIRUExecute run(server, command, nullptr, 0x2000, &value, &byte, &logged);
  for (int i = 0; i < 400 && !fs::is_directory(work_->path() / "hostfs" / "CLSNEW"); ++i) std::this_thread::sleep_for(25ms);
  EXPECT_TRUE(fs::is_directory(work_->path() / "hostfs" / "CLSNEW"));

  // Reads and writes wait for open().
  char member2[] = "CLSLIB/QRPGSRC(SECOND)";
  DIRUReadWrite open(server, char(kQreOpenMember), hostsim::kWithoutSequenceAndDate, member2);
  char buffer[32];
  unsigned short length = 0;
  EXPECT_EQ(open.read(buffer, sizeof buffer, &length), QRERC_PROG_ERR);
  EXPECT_EQ(open.write(buffer, 1, &length), QRERC_PROG_ERR);
  // Reads run after the open, on its thread, in order.
  EXPECT_EQ(open.open(), 0);
  std::vector<std::string> records;
  for (int i = 0; i < 3; ++i) {
    char record[64] = {};
    unsigned short n = 0;
    open.rc = kRunning;
    open.read(record, sizeof record, &n);
    if (settledCode(open.rc, kRunning) != 0) break;
    records.emplace_back(record, n);
  }
  EXPECT_EQ(records, std::vector<std::string>{"x"});
  EXPECT_EQ(open.rc, QRERC_EOF);
}
TEST_F(ChannelPathTest, APartsCheckInAnswersItsOwnCodeWhileTheOtherRequestsWaitTheirTurn) {
  constexpr int kRunning = -12345;
  char server[16];
  std::snprintf(server, sizeof server, "%s", kServer);
  char listText[] = "LIB(CLSLIB) FILE(QRPGSRC) MBR(*ALL)";
  char kind[] = "PLX", spec[] = "PRJ(P) GRP(G) TYPE(T) PART(N)", result[16];
  library_->putMemberText("CLSLIB", "QRPGSRC", "ONLY", "RPGLE", "x");
  {
    // Another client holds the server's channel: the part's list waits for
    // it, and the check-in does not wait behind the list.
    int rc = 0;
    IpcChannel* held = IpcOpen(kServer, IpcRoleClient, &rc);
    ASSERT_NE(held, nullptr) << rc;
    DIRUPart part;
    part.rc = kRunning;
    EXPECT_EQ(part.list(server, listText, 0), kRunning);
    // A check-in that fails answers its code at once, not the code as it stands.
    EXPECT_EQ(part.put(server, kind, spec, result), QRERC_NOT_SUPPORTED);
    EXPECT_EQ(part.put(server, kind, nullptr, result), QRERC_PROG_ERR);
    EXPECT_EQ(part.getrc(), QRERC_PROG_ERR);
    part.rc = kRunning;
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(part.getrc(), kRunning) << "the list has not ended while the channel is held";
    IpcClose(held);
    EXPECT_EQ(settledCode(part.rc, kRunning), 0) << "the list's code, when it has run";
    EXPECT_NE(part.handle, nullptr) << "its handle is closed when the part goes";
  }

  // Each thread's code lands in the object that started it, later: the
  // host's answer for a member it does not have.
  char missing[] = "CLSLIB/QRPGSRC(NOSUCH)";
  std::string localName = local("nosuch.rpg").string();
  DIRUFile file;
  file.rc = kRunning;
  file.get(server, missing, localName.data(), hostsim::kWithoutSequenceAndDate, nullptr);
  EXPECT_EQ(settledCode(file.rc, kRunning), QRERC_MBR_NF);
}

TEST_F(ChannelPathTest, AnOpenAndGetOfAFileTheEditorHoldsLocksTheEditorsDocument) {
  library_->putMemberText("EDLIB", "QDDSSRC", "FREE", "DSPF", "from the host");
  // The editor shows a local file.
  const std::string held = local("held.dds").string();
  std::ofstream(held) << "     A          R REC\n";
  ASSERT_GE(EditInvokeCommand(nullptr, nullptr, "EDIT", held.c_str()), 0);
  char info[32];
  std::memset(info, 'x', sizeof info);
  void* handle = nullptr;
  ASSERT_EQ(QreOpenGet("LOCAL", held.c_str(), nullptr, 0x20, info, sizeof info, nullptr, &handle), 0);
  EXPECT_EQ(std::count(info, info + sizeof info, '\0'), long(sizeof info)) << "the information is cleared";
  char buffer[64];
  uint16_t length = 0;
  EXPECT_EQ(QreRead(handle, buffer, sizeof buffer, &length), QRERC_NOT_SUPPORTED) << "nothing to read";
  // The reader takes the records from the editor's document, from its first element on.
  tele** current = nullptr;
  QuilletCONTEXT* document = NylEditorDocument(handle, &current);
  ASSERT_NE(document, nullptr);
  ASSERT_NE(document->document, nullptr);
  EXPECT_STREQ(document->document->file->name, held.c_str());
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(*current, nullptr);
  // The document cannot change while the request holds it; the close lets go.
  QuilletCONTEXT view{};
  ASSERT_EQ(EditInvokeCommand(&view, nullptr, "GODOC", ("NOACT FIND " + held).c_str()), 0);
  EXPECT_EQ(EditInvokeCommand(&view, nullptr, "LOAD", held.c_str()), kEditReadOnly);
  EXPECT_EQ(QreClose(handle), 0);
  EXPECT_EQ(EditInvokeCommand(&view, nullptr, "LOAD", held.c_str()), kEditOk);

  // A member the editor does not hold comes from the host as usual.
  ASSERT_EQ(QreOpenGet(kServer, "EDLIB/QDDSSRC(FREE)", nullptr, 0x20 | hostsim::kWithoutSequenceAndDate, info,
                       sizeof info, nullptr, &handle),
            0);
  EXPECT_EQ(NylEditorDocument(handle, &current), nullptr);
  ASSERT_EQ(QreRead(handle, buffer, sizeof buffer, &length), 0);
  EXPECT_EQ(std::string(buffer, length), "from the host");
  EXPECT_EQ(QreClose(handle), 0);
}

TEST_F(ChannelPathTest, OpenAndGetGivesTheFileInformationAndTheLockFieldBeforeTheRecords) {
  library_->putMemberText("GETLIB", "QDDSSRC", "SCREEN", "DSPF", "     A          R REC\n     A  1  2'Hi'");
  char info[64] = {};
  unsigned char lock[16] = {};
  void* handle = nullptr;
  ASSERT_EQ(QreOpenGet(kServer, "GETLIB/QDDSSRC(SCREEN)", nullptr, 0x48008000 | hostsim::kWithoutSequenceAndDate, info,
                       sizeof info, reinterpret_cast<char*>(lock), &handle),
            0);
  EXPECT_STREQ(info, "     2 DSPF ");
  int16_t last = 0;
  EXPECT_EQ(readAll(handle, 100, &last), (std::vector<std::string>{"     A          R REC", "     A  1  2'Hi'"}));
  EXPECT_EQ(QreClose(handle), 0);
  // The lock field is the member's stamp, as a lock hands it out.
  unsigned char stamp[16] = {};
  ASSERT_EQ(QreLock(kServer, "GETLIB/QDDSSRC(SCREEN)", kTakeLock, stamp), 0);
  EXPECT_EQ(QreLock(kServer, "GETLIB/QDDSSRC(SCREEN)", 0, stamp), 0);
  EXPECT_EQ(std::memcmp(lock, stamp, 10), 0);

  EXPECT_EQ(QreOpenGet(kServer, "GETLIB/QDDSSRC(NONE)", nullptr, 0x48000000, info, sizeof info, nullptr, &handle),
            QRERC_MBR_NF);
  EXPECT_EQ(QreClose(handle), 0);
  char tiny[4] = {};
  EXPECT_EQ(QreOpenGet(kServer, "GETLIB/QDDSSRC(SCREEN)", nullptr, 0x48000000, tiny, sizeof tiny, nullptr, &handle),
            QRERC_BUFFER_SMALL);
  EXPECT_EQ(QreClose(handle), 0);
}

TEST_F(ChannelPathTest, TheServerListOfDropDownsNamesTheActiveServers) {
  // Other test processes' servers may be active beside this one.
  auto words = [](const IString& text) {
    std::vector<std::string> out;
    std::istringstream in(text.c_str());
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  };
  const std::string plx = kServerName + "/PLX";
  {
    DIRUServers servers(0, 0, 0, 0);
    const auto names = words(servers.getAll(0));
    EXPECT_NE(std::find(names.begin(), names.end(), kServerName), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "LOCAL"), names.end());
    EXPECT_EQ(std::string(servers.getAll(0)).back(), ' ');
    EXPECT_EQ(servers.count(), int(names.size()));
    EXPECT_EQ(servers.refresh(), int(names.size()) + 1) << "LOCAL counts";
    EXPECT_EQ(servers.isActive(servers.getFirst()), 1);
    EXPECT_EQ(servers.isActive("LOCAL"), 1);
    EXPECT_EQ(servers.isActive("hq"), 0);
    const std::string tagged = servers.getAll(1).c_str();
    EXPECT_NE(tagged.find("<" + kServerName + "> "), std::string::npos) << tagged;
  }
  {
    DIRUServers servers(1, 0, 1, 0);
    const auto names = words(servers.getAll(0));
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "LOCAL");
    EXPECT_EQ(names[1], "LOCAL/PLX");
    const auto mine = std::find(names.begin(), names.end(), kServerName);
    ASSERT_NE(mine, names.end());
    ASSERT_NE(mine + 1, names.end());
    EXPECT_EQ(*(mine + 1), plx);
  }
  {
    DIRUServers servers(1, 0, 1, 1);
    const auto names = words(servers.getAll(0));
    EXPECT_NE(std::find(names.begin(), names.end(), plx), names.end());
    for (const std::string& n : names) EXPECT_EQ(n.substr(n.size() - 4), "/PLX") << n;
    EXPECT_EQ(servers.isActive(kServerName.c_str()), 0);
  }
}


TEST_F(ChannelPathTest, OpenAndGetKeepsACopyInTheCacheOnceTheMemberWasReadWhole) {
  const fs::path dir = work_->path() / "getcache";
  fs::create_directories(dir);
  std::snprintf(szLSFDir, kLsfDirSize, "%s", dir.c_str());
  library_->putMemberText("GETLIB", "QRPGSRC", "CACHED", "RPGLE", "first\nsecond");
  // Opens, reads `records` records (all: -1) and closes; the records and
  // the information delivered.
  auto get = [&](uint32_t flags, int records, std::string* info) {
    char buffer[64] = {};
    void* handle = nullptr;
    EXPECT_EQ(QreOpenGet(kServer, "GETLIB/QRPGSRC(CACHED)", nullptr, flags | hostsim::kWithoutSequenceAndDate, buffer,
                         sizeof buffer, nullptr, &handle),
              0);
    *info = buffer;
    std::vector<std::string> lines;
    for (int i = 0; i != records && i < 100; ++i) {
      char line[100];
      uint16_t length = 0;
      if (QreRead(handle, line, sizeof line, &length) != 0) break;
      lines.emplace_back(line, length);
    }
    EXPECT_EQ(QreClose(handle), 0);
    return lines;
  };
  std::string info, cachedInfo;
  // Read halfway: nothing is kept, the next open asks the host again.
  EXPECT_EQ(get(0x48000010, 1, &info), std::vector<std::string>{"first"});
  library_->putMemberText("GETLIB", "QRPGSRC", "CACHED", "RPGLE", "first\nsecond\nthird");
  EXPECT_EQ(get(0x48000010, -1, &info), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(info, "     3 RPGLE ");
  // The host's member changes; the cache serves the copy and its information.
  library_->putMemberText("GETLIB", "QRPGSRC", "CACHED", "RPGLE", "changed");
  EXPECT_EQ(get(0x48000010, -1, &cachedInfo), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(cachedInfo, info);
  // A refresh asks the host and keeps the new copy.
  EXPECT_EQ(get(0x48000090, -1, &info), std::vector<std::string>{"changed"});
  EXPECT_EQ(get(0x48000010, -1, &cachedInfo), std::vector<std::string>{"changed"});
  EXPECT_EQ(cachedInfo, "     1 RPGLE ");
  // An entry file deleted from the directory is filled from the host again.
  library_->putMemberText("GETLIB", "QRPGSRC", "CACHED", "RPGLE", "again");
  for (const auto& file : fs::directory_iterator(dir))
    if (file.path().filename() != "ZOLCACHE.") fs::remove(file.path());
  EXPECT_EQ(get(0x48000010, -1, &cachedInfo), std::vector<std::string>{"again"});

  // The binary form holds NULs (the size in four bytes, a NUL after the
  // type): the copy's information is the host's, byte for byte.
  auto binaryInfo = [&](uint32_t flags) {
    char buffer[64];
    std::memset(buffer, 0x5A, sizeof buffer);
    void* handle = nullptr;
    EXPECT_EQ(QreOpenGet(kServer, "GETLIB/QRPGSRC(CACHED)", nullptr, flags | hostsim::kWithoutSequenceAndDate, buffer,
                         sizeof buffer, nullptr, &handle),
              0);
    for (int i = 0; i < 100; ++i) {
      char line[100];
      uint16_t length = 0;
      if (QreRead(handle, line, sizeof line, &length) != 0) break;
    }
    EXPECT_EQ(QreClose(handle), 0);
    return std::string(buffer, sizeof buffer);
  };
  const std::string fromHost = binaryInfo(0x48000098);
  EXPECT_NE(fromHost.find("RPGLE"), std::string::npos);
  EXPECT_EQ(fromHost.substr(0, 4), std::string("\x01\0\0\0", 4));
  EXPECT_EQ(binaryInfo(0x48000018), fromHost);
  szLSFDir[0] = '\0';
}

// The check of the workbench's host objects on a channel-path server: the
// object is chosen by the release remembered from the last check, and a host
// of another release is checked again with the object of its own release.
TEST_F(ChannelPathTest, TheFirstRequestToAServerChecksItsHostObjectsOnceAndGoesOn) {
  ActiveServerRecord* const record = serverRecord();
  ASSERT_NE(record, nullptr);
  testsupport::ScopedEnv desktop{"QT_QPA_PLATFORM", "offscreen"};
  std::vector<std::string> told;
  recordMessageBoxes(told);
  // A V3R7M0 host whose service program lacks the fix the release needs.
  const fs::path objects = work_->path() / "hostfs" / "QMERROW";
  fs::create_directories(objects);
  std::ofstream(objects / "ZOLAMERROW.SRVPGM.OBJD") << "level=V03R07M00\nprogram=9999ZOL\nptf=SF60668\n";
  library_->putMemberText("CHKLIB", "QDDSSRC", "ONE", "DSPF", "     A          R REC");
  // As a fresh registration leaves it (earlier tests of this process may have used the server).
  setXcbWord(record->xcb, xcb::kCheckDone, 0);
  record->xcb.bytes[xcb::kReleaseIndex] = 0;

  char info[64] = {};
  EXPECT_EQ(QreGetFileInfo(kServer, "CHKLIB/QDDSSRC(ONE)", 0x48000000, info, sizeof info), 0)
      << "a failed check does not stop the request";
  EXPECT_STREQ(info, "     1 DSPF ");
  EXPECT_EQ(xcbWord(record->xcb, xcb::kCheckDone), 1u);
  EXPECT_EQ(xcbWord(record->xcb, xcb::kCheckRunning), 0u);
  EXPECT_EQ(record->xcb.bytes[xcb::kReleaseIndex], 6);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("SF60669"), std::string::npos) << told[0];
  // Later requests do not check again.
  void* handle = nullptr;
  ASSERT_EQ(QreOpen(kServer, kQreOpenMember, hostsim::kWithoutSequenceAndDate, "CHKLIB/QDDSSRC(ONE)", &handle), 0);
  EXPECT_EQ(QreClose(handle), 0);
  EXPECT_EQ(told.size(), 1u);
  setMessageBoxAnswer(nullptr);
  fs::remove_all(objects);
}

TEST_F(ChannelPathTest, TheHostObjectCheckDescribesTheObjectOfTheHostsRelease) {
  ActiveServerRecord* const record = serverRecord();
  ASSERT_NE(record, nullptr);
  // A missing fix is shown in a message box, which needs a desktop.
  testsupport::ScopedEnv desktop{"QT_QPA_PLATFORM", "offscreen"};
  std::vector<std::string> told;
  recordMessageBoxes(told);
  const fs::path root = work_->path() / "hostfs";
  const auto describe = [&](const std::string& lib, const std::string& object, const std::string& level,
                            const std::string& ptf) {
    fs::create_directories(root / lib);
    std::ofstream(root / lib / object) << "level=" << level << "\nprogram=9999ZOL\nptf=" << ptf << "\n";
  };
  struct Case {
    const char* what;
    uint8_t remembered;         // release index before the check
    const char* servicePtf;     // QMERROW/ZOLAMERROW *SRVPGM
    const char* programPtf;     // QMERROW/ZOLCLSTP *PGM
    const char* level;
    int16_t rc;
    uint8_t learned;
    const char* fixTold;        // "": nobody is told
  };
  const Case cases[] = {
      {"a first check learns V4R2M0 and judges the program", 0, "SF62397", "SF62000", "V04R02M00", QRERC_PROG_ERR, 8, "SF62397"},
      {"its fix in place, the program passes", 0, "SF62000", "SF62397", "V04R02M00", 0, 8, ""},
      {"a remembered release goes to the program at once", 8, "SF10", "SF62397", "V04R02M00", 0, 8, ""},
      {"an older host is judged by the service program", 0, "SF60669", "SF10", "V03R07M00", 0, 6, ""},
      {"and told when its fix is missing", 0, "SF60668", "SF99999", "V03R07M00", QRERC_PROG_ERR, 6, "SF60669"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root / "QMERROW");
    describe("QMERROW", "ZOLAMERROW.SRVPGM.OBJD", c.level, c.servicePtf);
    describe("QMERROW", "ZOLCLSTP.PGM.OBJD", c.level, c.programPtf);
    record->xcb.bytes[xcb::kReleaseIndex] = c.remembered;
    setXcbWord(record->xcb, xcb::kCheckDone, 0);
    EXPECT_EQ(NylCheckPTFs(record), c.rc);
    EXPECT_EQ(record->xcb.bytes[xcb::kReleaseIndex], c.learned);
    EXPECT_EQ(xcbWord(record->xcb, xcb::kCheckDone), 1u);
    if (*c.fixTold) {
      ASSERT_EQ(told.size(), 1u);
      EXPECT_NE(told[0].find(c.fixTold), std::string::npos) << told[0];
      EXPECT_NE(told[0].find("9999ZOL"), std::string::npos) << told[0];
    } else {
      EXPECT_TRUE(told.empty());
    }
    told.clear();
  }
  // A host without the object: the information request fails, the check ends.
  fs::remove_all(root / "QMERROW");
  record->xcb.bytes[xcb::kReleaseIndex] = 0;
  EXPECT_EQ(NylCheckPTFs(record), QRERC_PROG_ERR);
  EXPECT_EQ(record->xcb.bytes[xcb::kReleaseIndex], 0);
  EXPECT_TRUE(told.empty()) << "a failed check is logged, not shown";
  setXcbWord(record->xcb, xcb::kCheckDone, 0);
  setMessageBoxAnswer(nullptr);
}

// Memory that runs out on demand: the next allocation of exactly `failingSize`
// bytes fails, once.
std::atomic<std::size_t> failingSize{0};

void* operator new(std::size_t size) {
  std::size_t wanted = size;
  if (size != 0 && failingSize.compare_exchange_strong(wanted, 0)) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// Every form is replaced, so that no allocation bypasses the failing one and
// each block is freed by the allocator that made it (a sanitizer replaces
// the forms a program leaves alone).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

TEST_F(ChannelPathTest, ARequestWithoutMemoryForItsBlockOrBuffersAnswers13AndSaysWhichOne) {
  library_->putMemberText("MEMLIB", "QDDSSRC", "ONE", "DSPF", "     A          R REC");
  putOrderFiles(*library_, work_->path() / "hostfs");
  const std::string orders = fileKey("ORDLIB", "ORDERS", "");
  unsigned char result[kFileResultSize] = {};
  QueryRequest query{orders.data(), result};
  struct Case {
    const char* what;
    std::size_t size;  // of the allocation that fails
    uint8_t opcode;
    const void* argument;
    const char* logged;
  };
  const Case cases[] = {
      {"control block", sizeof(hq::Request), kQreOpenMember, "MEMLIB/QDDSSRC(ONE)", "QreOpen: Allocate QRECB"},
      {"data buffer", 12308, kQreFileQuery, &query, "QreOpen: Allocate data buffer"},
      {"I/O buffer", hq::kIoBufferSize, kQreOpenMember, "MEMLIB/QDDSSRC(ONE)", "QreOpen: Allocate I/O buffer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    void* handle = nullptr;
    failingSize = c.size;
    EXPECT_EQ(QreOpen(kServer, c.opcode, hostsim::kWithoutSequenceAndDate, c.argument, &handle), QRERC_MEMORY_STORAGE);
    EXPECT_EQ(failingSize.exchange(0), 0u) << "the allocation was made";
    const std::string log = slurp(DdmGlobal::errorLog().fileName());
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_EQ(QreClose(handle), 0);
  }
  // A request of one call says so too; the next one has memory again.
  char info[64] = {};
  failingSize = sizeof(hq::Request);
  EXPECT_EQ(QreGetFileInfo(kServer, "MEMLIB/QDDSSRC(ONE)", 0x48000000, info, sizeof info), QRERC_MEMORY_STORAGE);
  EXPECT_EQ(QreGetFileInfo(kServer, "MEMLIB/QDDSSRC(ONE)", 0x48000000, info, sizeof info), 0);
  EXPECT_STREQ(info, "     1 DSPF ");
  // The member, message, edit word, object check and device file requests
  // log their block under the file transfer's name, the lock and the member
  // put under their own.
  char text[64] = {};
  unsigned char stamp[16] = {};
  EDIN edit{};
  EDOUT edited{};
  CHKIN check{1, 1, 3, 1};
  CHKOUT checked{};
  DFIIN device = deviceFile("DEVLIB", "SCREEN");
  DFIOUT deviceAnswer{};
  char got[512], sent[512], member[] = "MEMLIB/QDDSSRC(TWO)";
  std::snprintf(got, sizeof got, "%s", local("got.txt").c_str());
  std::snprintf(sent, sizeof sent, "%s", local("sent.txt").c_str());
  { std::ofstream(sent) << "     A          R REC\n"; }
  const struct {
    const char* what;
    std::function<int16_t()> call;
    const char* logged;
    const char* notLogged;
  } requests[] = {
      {"message text", [&] { return QreMsgText(kServer, "ORD0001 ORDLIB/ORDMSG", 0x40000000, text, sizeof text); },
       "NylGetFile: Allocate QRECB", "NYLMSGTEXT: Allocate QRECB"},
      {"lock", [&] { return QreLock(kServer, "MEMLIB/QDDSSRC(ONE)", 0xC000, stamp); }, "NylLock: Allocate QRECB",
       "NYLLOCK: Allocate QRECB"},
      {"information", [&] { return QreGetFileInfo(kServer, "MEMLIB/QDDSSRC(ONE)", 0x48000000, info, sizeof info); },
       "NylGetFile: Allocate QRECB", "NYLGETFINF: Allocate QRECB"},
      {"delete", [&] { return QreDeleteFile(kServer, "MEMLIB/QDDSSRC(NONE)", 0, nullptr); },
       "NylGetFile: Allocate QRECB", "NYLDLTFILE: Allocate QRECB"},
      {"edit word", [&] { return QreEditWord(kServer, &edit, &edited, 0); }, "NylGetFile: Allocate QRECB",
       "NYLEDITWRD: Allocate QRECB"},
      {"object check", [&] { return QreCheckObject(kServer, "MEMLIB/QDDSSRC(ONE)", &check, &checked, 0); },
       "NylGetFile: Allocate QRECB", "NYLCHKOBJ: Allocate QRECB"},
      {"device file", [&] { return QreDeviceFileInfo(kServer, &device, &deviceAnswer, 0); },
       "NylGetFile: Allocate QRECB", "NYLDFINFO : Allocate QRECB"},
      {"member get", [&] { return QreGetFile(kServer, "MEMLIB/QDDSSRC(ONE)", got, 0, nullptr); },
       "NylGetFile: Allocate QRECB", "NYLGETFILE: Allocate QRECB"},
      {"member put", [&] { return QrePutFile(kServer, sent, member, 0, nullptr); }, "NylPutFile: Allocate QRECB",
       "NYLPUTFILE: Allocate QRECB"},
  };
  for (const auto& r : requests) {
    SCOPED_TRACE(r.what);
    const std::size_t before = slurp(DdmGlobal::errorLog().fileName()).size();
    failingSize = sizeof(hq::Request);
    EXPECT_EQ(r.call(), QRERC_MEMORY_STORAGE);
    const std::string log = slurp(DdmGlobal::errorLog().fileName()).substr(before);
    EXPECT_NE(log.find(r.logged), std::string::npos) << log;
    EXPECT_EQ(log.find(r.notLogged), std::string::npos) << log;
  }
  failingSize = 0;
}

TEST_F(ChannelPathTest, TheBlockAndListOpensWithoutMemoryAnswer13AndNameThemselves) {
  library_->putMemberText("MEMLIB", "QDDSSRC", "ONE", "DSPF", "     A          R REC");
  char listText[] = "MEMLIB/QDDSSRC MBRTYPE(DSPF)";
  char info[64] = {};
  auto openGet = [&](void** handle) { return QreOpenGet(kServer, "MEMLIB/QDDSSRC(ONE)", "", 0, info, sizeof info, nullptr, handle); };
  auto openPut = [&](void** handle) {
    return QreBlockOpenPut(kServer, "MEMLIB/QDDSSRC(TWO)", "", 0, nullptr, nullptr, handle);
  };
  const struct {
    const char* what;
    std::size_t size;  // of the allocation that fails
    std::function<int16_t(void**)> open;
    const char* logged;
  } cases[] = {
      {"open-and-get block", sizeof(hq::Request), openGet, "QreBlockOpenGet: Allocate QRECB"},
      {"open-and-get buffer", hq::kIoBufferSize, openGet, "QreOpenGet: Allocate I/O buffer"},
      {"open-and-put block", sizeof(hq::Request), openPut, "QreOpenPut: Allocate QRECB"},
      {"open-and-put buffer", hq::kIoBufferSize, openPut, "QreOpenPut: Allocate I/O buffer"},
      {"list block", sizeof(hq::Request), [&](void** handle) { return QreOpenList(kServer, listText, 0, handle); },
       "QreOpenList: Allocate QRECB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = slurp(DdmGlobal::errorLog().fileName()).size();
    void* handle = nullptr;
    failingSize = c.size;
    EXPECT_EQ(c.open(&handle), QRERC_MEMORY_STORAGE);
    EXPECT_EQ(failingSize.exchange(0), 0u) << "the allocation was made";
    const std::string log = slurp(DdmGlobal::errorLog().fileName()).substr(before);
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    QreClose(handle);
  }

  // The syntax check: without its block it answers 13 with the general
  // open's text; without its work buffer (the larger of the statement's
  // length + 14 and the result's capacity) it ends its block and nulls the
  // handle.
  const std::string statementText = "NOSUCH LIB(X";
  const SyntaxStatement statement{static_cast<uint16_t>(statementText.size()), statementText.c_str()};
  std::vector<char> message(4321);
  SyntaxResult result{static_cast<uint16_t>(message.size()), message.data(), 0};
  for (const auto& [size, logged] : {std::pair<std::size_t, const char*>{sizeof(hq::Request), "QreOpen: Allocate QRECB"},
                                     {message.size(), "QreOpenSyntaxCheck: Allocate Request/Reply work Buffer"}}) {
    SCOPED_TRACE(logged);
    const std::size_t before = slurp(DdmGlobal::errorLog().fileName()).size();
    void* handle = &result;
    failingSize = size;
    EXPECT_EQ(QreOpenSyntaxCheck(kServer, 0, &statement, &result, &handle), QRERC_MEMORY_STORAGE);
    EXPECT_EQ(failingSize.exchange(0), 0u) << "the allocation was made";
    EXPECT_EQ(handle, nullptr);
    const std::string log = slurp(DdmGlobal::errorLog().fileName()).substr(before);
    EXPECT_NE(log.find(logged), std::string::npos) << log;
  }
  void* handle = nullptr;
  EXPECT_EQ(QreOpenSyntaxCheck(kServer, 0, &statement, &result, &handle), QRERC_SYN_ERR) << "memory again";
  EXPECT_EQ(QreClose(handle), 0);
}

TEST_F(ChannelPathTest, AnOpenAndPutTakesItsTurnInTheRequestQueue) {
  library_->putMemberText("QUELIB", "QRPGSRC", "PUT", "RPGLE", "old");
  constexpr uint32_t kNoWait = 0x01;
  auto openAndPut = [](uint32_t flags, void* entry, const char* record) {
    void* handle = nullptr;
    int16_t rc = QreBlockOpenPut(kServer, "QUELIB/QRPGSRC(PUT)", "", flags, nullptr, entry, &handle);
    uint16_t written = 0;
    if (rc == 0) rc = QreWrite(handle, record, static_cast<uint16_t>(std::strlen(record)), &written);
    const int16_t closed = handle ? QreClosePut(handle, nullptr) : int16_t{0};
    return rc != 0 ? rc : closed;
  };
  void* first = nullptr;
  ASSERT_EQ(QreBlockSet(kServer, 0, &first), 0);
  EXPECT_EQ(openAndPut(kNoWait, nullptr, "queued"), QRERC_BUSY) << "another entry has the turn";
  EXPECT_EQ(library_->readMember("QUELIB", "QRPGSRC", "PUT")->size(), 1u);
  EXPECT_EQ(openAndPut(kNoWait, first, "in turn"), 0) << "the caller's own entry has it";
  EXPECT_EQ(QreBlockClear(first), 0) << "the caller's entry is left to the caller";
  EXPECT_EQ(openAndPut(kNoWait, nullptr, "alone"), 0);
  void* next = nullptr;
  EXPECT_EQ(QreBlockSet(kServer, kNoWait, &next), 0) << "the put's own entry was cleared";
  EXPECT_EQ(QreBlockClear(next), 0);
}

TEST_F(ChannelPathTest, AnOpenAndGetTakesItsTurnInTheCallersPlaceAndLeavesItToTheCaller) {
  library_->putMemberText("QUELIB", "QRPGSRC", "GET", "RPGLE", "kept");
  constexpr uint32_t kNoWait = 0x01;
  using Open = int16_t (*)(const char*, const char*, const char*, uint32_t, char*, uint16_t, char*, void*, void**);
  for (Open open : {Open{QreBlockOpenGet}, Open{NylBlockOpenGet}}) {
    auto openAndGet = [&](void* entry) {
      void* handle = nullptr;
      int16_t rc = open(kServer, "QUELIB/QRPGSRC(GET)", nullptr, kNoWait | hostsim::kWithoutSequenceAndDate, nullptr,
                        0, nullptr, entry, &handle);
      char record[64];
      uint16_t length = 0;
      if (rc == 0) rc = QreRead(handle, record, sizeof record, &length);
      if (handle) QreClose(handle);
      return rc != 0 ? rc : int16_t(std::string(record, length) == "kept" ? 0 : -1);
    };
    void* mine = nullptr;
    ASSERT_EQ(QreBlockSet(kServer, 0, &mine), 0);
    EXPECT_EQ(openAndGet(nullptr), QRERC_BUSY) << "another entry has the turn";
    EXPECT_EQ(openAndGet(mine), 0) << "the caller's own entry has it";
    EXPECT_EQ(openAndGet(mine), 0) << "and keeps it across the open-and-get";
    void* other = nullptr;
    EXPECT_EQ(QreBlockSet(kServer, kNoWait, &other), QRERC_BUSY) << "the caller still holds the head";
    EXPECT_EQ(QreBlockClear(mine), 0) << "the caller's entry is left to the caller";
    EXPECT_EQ(openAndGet(nullptr), 0);
    ASSERT_EQ(QreBlockSet(kServer, kNoWait, &other), 0) << "the get's own entry was cleared";
    EXPECT_EQ(QreBlockClear(other), 0);
  }
}

TEST_F(ChannelPathTest, AnEntryWhoseValueChangedIsSavedFirstAmongItsKind) {
  const fs::path dir = work_->path() / "headcache";
  fs::create_directories(dir);
  std::ofstream(dir / "ZOLCACHE.") << "V3R6M0\n"
                                      "001 07 005FIRST 001a\n"
                                      "002 07 006SECOND 001b\n"
                                      "003 07 005THIRD 001c\n";
  std::snprintf(szLSFDir, kLsfDirSize, "%s", dir.c_str());
  char path[323];
  uint16_t code = 0;
  ASSERT_EQ(QreCacheExist(kServer, kQreOpenList, 0x10, nullptr, "LIB(HEADLIB)", 0, path, sizeof path, &code), 1);
  auto kindSeven = [&] {
    std::vector<std::string> lines;
    std::istringstream in(slurp(dir / "ZOLCACHE."));
    for (std::string line; std::getline(in, line);)
      if (line.compare(4, 2, "07") == 0) lines.push_back(line.substr(0, 3) + line.substr(10));
    return lines;
  };
  ASSERT_EQ(QreCacheTEUpdate(7, "SECOND", "99", 2), 0);
  // Another process saves an entry of the same kind meanwhile.
  std::ofstream(dir / "ZOLCACHE.", std::ios::app) << "004 07 006FOURTH 001d\n";
  ASSERT_EQ(QreCacheCtlUpdate(), 0);
  EXPECT_EQ(kindSeven(), (std::vector<std::string>{"002SECOND 00299", "001FIRST 001a", "003THIRD 001c",
                                                   "004FOURTH 001d"}));
  // Saved at the head, an entry keeps its place when another one moves.
  ASSERT_EQ(QreCacheTEUpdate(7, "THIRD", "77", 2), 0);
  ASSERT_EQ(QreCacheCtlUpdate(), 0);
  EXPECT_EQ(kindSeven(), (std::vector<std::string>{"003THIRD 00277", "002SECOND 00299", "001FIRST 001a",
                                                   "004FOURTH 001d"}));
  szLSFDir[0] = '\0';
}

TEST_F(ChannelPathTest, TheCacheDirectoryIsTheEnvironmentsAndWithoutOneTheCacheAnswers704) {
  szLSFDir[0] = '\0';
  char path[323];
  uint16_t code = 0;
  {
    const testsupport::ScopedEnv none("MERROWCACHEDIR", "");
    EXPECT_EQ(QreCacheExist(kServer, kQreOpenList, 0x10, nullptr, "LIB(ENVLIB)", 0, path, sizeof path, &code), 0);
    EXPECT_EQ(code, QRERC_CACHE_BADENV);
  }
  const fs::path dir = work_->path() / "envcache";
  fs::create_directories(dir);
  const testsupport::ScopedEnv set("MERROWCACHEDIR", dir.string());
  EXPECT_EQ(QreCacheExist(kServer, kQreOpenList, 0x10, nullptr, "LIB(ENVLIB)", 0, path, sizeof path, &code), 1);
  EXPECT_EQ(code, QRERC_CACHE_NF_CREATED);
  EXPECT_EQ(fs::path(path).parent_path(), dir);
  szLSFDir[0] = '\0';
}

TEST_F(ChannelPathTest, ReadsOfAKindWithoutAnAnswerAndOfACacheEntryThatDidNotOpenAreRefused) {
  // A put and a record open deliver nothing to read, on the host and locally.
  library_->putMemberText("RDLIB", "QRPGSRC", "PUT", "RPGLE", "old");
  const fs::path localPut = local("put.txt");
  struct Case {
    const char* server;
    const char* member;
  };
  const Case cases[] = {{kServer, "RDLIB/QRPGSRC(PUT)"}, {"LOCAL", localPut.c_str()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    void* handle = nullptr;
    ASSERT_EQ(QreBlockOpenPut(c.server, c.member, "", 0, nullptr, nullptr, &handle), 0);
    char buffer[64];
    uint16_t length = 0;
    EXPECT_EQ(QreRead(handle, buffer, sizeof buffer, &length), QRERC_BAD_SEQUENCE);
    EXPECT_EQ(QreClosePut(handle, nullptr), 0);
  }

  // A list the cache serves whose entry file is gone: the open and the
  // reads say that the file is not there, and nothing else is read.
  const fs::path dir = work_->path() / "lostcache";
  fs::create_directories(dir);
  const std::string pattern = (work_->path() / "*.none").string();
  const std::string name = "LOCAL/00000010." + pattern;
  std::ofstream(dir / "ZOLCACHE.") << "V3R6M0\n"
                                   << "005 02 " << std::setw(3) << std::setfill('0') << name.size() << name << "\n";
  std::snprintf(szLSFDir, kLsfDirSize, "%s", dir.c_str());
  std::string text = pattern;
  void* handle = nullptr;
  EXPECT_EQ(QreOpenList("LOCAL", text.data(), 0x10, &handle), QRERC_CACHE_IOERROR);
  char buffer[64];
  uint16_t length = 0;
  EXPECT_EQ(QreRead(handle, buffer, sizeof buffer, &length), QRERC_CACHE_IOERROR);
  const std::string log = slurp(DdmGlobal::errorLog().fileName());
  EXPECT_NE(log.find("QREREAD: LSF NOT OPENED, (LIST) DATA FILE " + (dir / "ZOLCACHE.005").string() + "."),
            std::string::npos)
      << log;
  EXPECT_EQ(QreClose(handle), 0);
  szLSFDir[0] = '\0';
}
