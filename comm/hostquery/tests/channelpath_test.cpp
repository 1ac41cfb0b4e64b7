// The requests end to end over the channel path: the stand-in host allocates
// a conversation to the transport server, which registers the server and
// carries this process's requests to the host programs over its file system.
#include "comm/hostquery/hostquery.h"
#include "comm/linkpipe/linkpipe.h"
#include "platform/cpic/standin.h"
#include "platform/host/hostprograms.h"
#include "platform/host/hostsim.h"
#include "platform/testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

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

}  // namespace
