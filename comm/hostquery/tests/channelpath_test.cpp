// The requests end to end over the channel path: the stand-in host allocates
// a conversation to the transport server, which registers the server and
// carries this process's requests to the host programs over its file system.
#include "comm/hostquery/hostquery.h"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"
#include "forms/formextract/formextract.h"
#include "platform/cpic/standin.h"
#include "platform/host/hostprograms.h"
#include "platform/host/hostsim.h"
#include "platform/testsupport/testsupport.h"

#include "comm/hostquery/tests/datescheck.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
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
    work_ = new testsupport::TempDir("hqchannel");
    const fs::path config = work_->path() / "config";
    fs::create_directories(config);
    ::setenv("OSTRIN_CONFIG_DIR", config.c_str(), 1);
    std::ofstream(config / "appctp.conf") << "LINKPIPEALT linkpipealt CCL62MAIN /d /b-\n";
    ::setenv("MERROWTMPDIR", work_->path().c_str(), 1);
    const fs::path bin = work_->path() / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "serverconsole") << "#!/bin/sh\nexit 0\n";
    fs::permissions(bin / "serverconsole", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    ::setenv("PATH", (bin.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    cpic::setLocalLuName("NETA.HOSTLU");

    library_ = new hostsim::HostLibrary(work_->path() / "hostfs");
    host_ = new hostsim::HostConversation;
    host_->allocate("LINKPIPEALT");
    hostsim::Handshake hs;
    hs.server = kServer;
    hs.user = "QUSER";
    hs.job = "123456/QUSER/QZDASOINIT";
    host_->send(hostsim::encodeHandshake(hs), true);
    serving_ = new std::thread([] { hostsim::serveRequests(*host_, *library_, "QUSER", &stop_, 60s); });
    // The server registers itself; wait (bounded) until its channel exists.
    std::int32_t busy = 0;
    for (int i = 0; i < 100 && IpcServerBusy(kServer, &busy) != IpcRcOk; ++i)
      std::this_thread::sleep_for(100ms);
    char type[16] = {};
    for (int i = 0; i < 100 && QreHostType(kServer, type) != 0; ++i) std::this_thread::sleep_for(100ms);
  }
  static void TearDownTestSuite() {
    stop_ = true;
    serving_->join();
    const int pid = host_->programPid();
    host_->deallocate(true);
    // The transport server ends at the next request that finds the host gone.
    int rc = 0;
    if (IpcChannel* channel = IpcOpen(kServer, IpcRoleClient, &rc)) {
      IpcShutdown(channel);
      IpcClose(channel);
    }
    if (!host_->waitProgram(10s) && pid > 0) ::kill(pid, SIGKILL);
    delete serving_;
    delete host_;
    delete library_;
    delete work_;
  }
  void SetUp() override {
    char type[16] = {};
    ASSERT_EQ(QreHostType(kServer, type), 0) << "the transport server did not register";
    EXPECT_STREQ(type, "400");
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
  static hostsim::HostConversation* host_;
  static std::thread* serving_;
  static std::atomic<bool> stop_;
};
testsupport::TempDir* ChannelPathTest::work_ = nullptr;
hostsim::HostLibrary* ChannelPathTest::library_ = nullptr;
hostsim::HostConversation* ChannelPathTest::host_ = nullptr;
std::thread* ChannelPathTest::serving_ = nullptr;
std::atomic<bool> ChannelPathTest::stop_{false};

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
  ASSERT_EQ(QreOpen(kServer, kQreOpenMember, 0, "DEVLIB/QDDSSRC(CUSTD)", &handle), 0);
  int16_t last = 0;
  const auto lines = readAll(handle, 100, &last);
  EXPECT_EQ(last, QRERC_EOF);
  EXPECT_EQ(lines, (std::vector<std::string>{"     A          R CUSTREC", "",
                                             "     A            NAME          20A"}));
  uint16_t length = 7;
  char buffer[8];
  EXPECT_EQ(QreRead(handle, buffer, sizeof buffer, &length), QRERC_EOF);  // and again at the end
  EXPECT_EQ(QreClose(handle), 0);

  // A record longer than the caller's buffer comes cut, with 388.
  ASSERT_EQ(QreOpen(kServer, kQreOpenMember, 0, "DEVLIB/QDDSSRC(CUSTD)", &handle), 0);
  length = 0;
  EXPECT_EQ(QreRead(handle, buffer, 10, &length), QRERC_TRUNCATED);
  EXPECT_EQ(std::string(buffer, length), "     A   ");  // the first size - 1 bytes
  EXPECT_EQ(QreClose(handle), 0);  // the unread records are drained
}

TEST_F(ChannelPathTest, StreamFormCutsLinesWhereverTheBufferEndsAndLosesNothing) {
  library_->putMemberText("DEVLIB", "QRPGSRC", "STREAM", "RPGLE", "first line\nsecond\nthird one");
  void* handle = nullptr;
  ASSERT_EQ(QreOpen(kServer, kQreOpenMember, 0x02, "DEVLIB/QRPGSRC(STREAM)", &handle), 0);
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
  void* handle = nullptr;
  ASSERT_EQ(QreOpen(kServer, kQreOpenPut, 0, "DEVLIB/QRPGSRC(PUTME)", &handle), 0);
  uint16_t written = 0;
  for (const char* record : {"      * one", "", "      * three"}) {
    ASSERT_EQ(QreWrite(handle, record, static_cast<uint16_t>(std::strlen(record)), &written), 0);
    EXPECT_EQ(written, std::strlen(record));
  }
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
  ASSERT_EQ(QreOpen(kServer, kQreOpenPut, 0x02, "DEVLIB/QRPGSRC(PUTME)", &handle), 0);
  for (const char* piece : {"alpha\r\nbe", "ta\r", "\ngamma\r\nlast\x1A"})
    ASSERT_EQ(QreWrite(handle, piece, static_cast<uint16_t>(std::strlen(piece)), &written), 0);
  EXPECT_EQ(QreClose(handle), 0);
  const auto stream = library_->readMember("DEVLIB", "QRPGSRC", "PUTME");
  ASSERT_TRUE(stream);
  std::vector<std::string> texts;
  for (const auto& l : *stream) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"alpha", "beta", "gamma", "last"}));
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
      {"LOCAL", "DEVLIB/QDDSSRC(SETME)", "x", 0x02000000, QRERC_NOT_SUPPORTED},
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
  unsigned char untouched[10] = {};
  EXPECT_EQ(QreGetDateTime(kServer, "", 0, untouched), 0);
  const char one[] = "DEVLIB/QDDSSRC(DATEA)\0";
  unsigned char entry[10] = {};
  EXPECT_EQ(QreGetDateTime("LOCAL", one, 0, entry), QRERC_NOT_SUPPORTED);
}

TEST_F(ChannelPathTest, WholeMembersTravelBothWaysKeepingSequenceNumbersAndDates) {
  library_->putMember("DEVLIB", "QRPGSRC", "DATED", {"RPGLE", "", 92},
                      {{"000100", "991231", "     H"}, {"000150", "000101", ""},
                       {"000200", "260301", "     C                   RETURN"}});
  // Text transfer without the prefix: records only, empty one kept.
  char plain[512];
  std::snprintf(plain, sizeof plain, "%s", local("plain.txt").c_str());
  EXPECT_EQ(QreGetFile(kServer, "DEVLIB/QRPGSRC(DATED)", plain, 0, nullptr), 0);
  EXPECT_EQ(slurp(plain), "     H\n\n     C                   RETURN");

  // With the prefix, and back under another name: numbers and dates survive.
  char dated[512];
  std::snprintf(dated, sizeof dated, "%s", local("dated.txt").c_str());
  unsigned char stamp[16] = {};
  EXPECT_EQ(QreGetFile(kServer, "DEVLIB/QRPGSRC(DATED)", dated,
                       hostsim::kWithSequenceAndDate | 0x8000, stamp), 0);
  EXPECT_EQ(slurp(dated),
            "000100991231     H\n000150000101\n000200260301     C                   RETURN");
  EXPECT_EQ(stamp[1], 8);
  library_->putMemberText("DEVLIB", "QRPGSRC", "COPY", "RPGLE", "");
  char target[] = "DEVLIB/QRPGSRC(COPY)";
  unsigned char newStamp[16] = {};
  EXPECT_EQ(QrePutFile(kServer, dated, target, hostsim::kWithSequenceAndDate, newStamp), 0);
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
  EXPECT_EQ(std::string(out.text + editanswer::kDateFormat, 3), "MDY");
  EXPECT_EQ(std::string(out.text + editanswer::kUser, 10), "QUSER     ");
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
  EXPECT_EQ(amount.fieldShiftChar, 'P');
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

// The editor stand-in: records each start and copies the log it is shown.
void installEditor(const fs::path& bin, const fs::path& capture) {
  std::ofstream(bin / "merrowedit") << "#!/bin/sh\n"
                                       "echo \"$4|$5|$6\" >> '" << (capture / "starts").string() << "'\n"
                                       "if [ -f \"$6\" ]; then cat \"$6\" >> '" << (capture / "logs").string() << "'; fi\n";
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
  ASSERT_EQ(QreExecute(kServer, "crtlib lib(newlib) text('Mixed Case')", nullptr, 0, nullptr, nullptr, &logged), 0);
  EXPECT_EQ(logged, 1);
  EXPECT_TRUE(fs::is_directory(work_->path() / "hostfs" / "NEWLIB"));
  const std::string starts = waitForLines(capture / "starts", 2);
  EXPECT_NE(starts.find(std::string(kServer) + "|crtlib lib(newlib) text('Mixed Case')| "), std::string::npos)
      << starts;
  EXPECT_NE(starts.find(std::string(kServer) + "| |"), std::string::npos) << "the log is shown too: " << starts;
  EXPECT_EQ(waitForLines(capture / "logs", 3),
            "CRTLIB LIB(NEWLIB) TEXT('Mixed Case')\nCPC2102 Library NEWLIB created.\n\n");

  // A command the host refuses: 576, its message logged all the same.
  EXPECT_EQ(QreExecute(kServer, "CRTLIB NEWLIB", nullptr, 0x80, nullptr, nullptr, &logged), QRERC_CMD_ERR);
  EXPECT_EQ(logged, 1);
  EXPECT_EQ(QreExecute(kServer, "NOSUCHCMD", nullptr, 0x2000, nullptr, nullptr, &logged), QRERC_CMD_ERR);
  EXPECT_EQ(logged, 0) << "0x2000 writes nothing";
  // With an extra text the host's value and byte come back.
  char extra[64] = "job";
  uint32_t value = 7, byte = 7;
  EXPECT_EQ(QreExecute(kServer, "DLTSPLF FILE(QSYSPRT)", extra, 0x2000, &value, &byte, &logged), 0);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(byte, 0u);
  EXPECT_EQ(QreExecute("NOSUCH", "DLTSPLF FILE(QSYSPRT)", nullptr, 0x2000, nullptr, nullptr, &logged),
            QRERC_COMM_ERR);
}

TEST(CommandText, UpperCasedOutsideQuotesOnly) {
  struct Case {
    const char* text;
    const char* sent;
  };
  const Case cases[] = {
      {"crtlib lib(x) text('Mixed Case')", "CRTLIB LIB(X) TEXT('Mixed Case')"},
      {"sndmsg msg(\"It's fine\") tousr(qsysopr)", "SNDMSG MSG(\"It's fine\") TOUSR(QSYSOPR)"},
      {"chgvar 'a\"b' c", "CHGVAR 'a\"b' C"},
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
      {"\"A(B)\"/QDDSSRC(ORDERS)", 3, QRERC_BAD_DATA, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CHKIN in{1, 1, c.flags, 1};
    CHKOUT out{};
    EXPECT_EQ(QreCheckObject(kServer, c.name, &in, &out, 0), c.code);
    EXPECT_STREQ(out.names[0], c.library);
  }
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
    if (c.data) EXPECT_NE(call.receiver[16 + c.data - 1], 0x5A);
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

}  // namespace
