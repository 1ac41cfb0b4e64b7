// The requests end to end over the server path: a daemon-path server, the
// communication daemon started on demand, the stand-in host's sign-on server
// and host programs over a host file system in a temporary directory.
#include "comm/hostquery/hostquery.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/linkpipe/ipcglobal.h"
#include "platform/host/commandserver.h"
#include "platform/host/hostprograms.h"
#include "platform/host/signonserver.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/sharedmemory.h"

#include "comm/hostquery/tests/datescheck.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using testsupport::ScopedEnv;
constexpr const char* kServer = "DMNSRV";
constexpr uint32_t kTakeLock = 0xC000;

class ServerPathTest : public ::testing::Test {
protected:
  void SetUp() override {
    ServerXcb block{};
    setXcbWord(block, xcb::kPathFlag, 1);
    setXcbText(block, xcb::kDaemonServerName, 9, kServer);
    setXcbText(block, xcb::kPartnerName, xcb::kPartnerNameSize, "localhost");
    setXcbText(block, xcb::kUserId, xcb::kUserIdSize, "QUSER");
    NylProtectPassword(kServer, "SECRET", block.bytes + xcb::kPassword);
    ASSERT_EQ(SMSDLGregister(kServer, "400", block.bytes), 0);
    library_.putMemberText("MYLIB", "QDDSSRC", "CUST", "DSPF", "     A          R REC\n\n     A            F1            10A", "250101");
  }
  void TearDown() override {
    NylExitProc(kServer);
    // The daemon this test started ends with it.
    for (int i = 0; i < 250; ++i) {
      std::optional<plat::SharedMemory> presence = plat::SharedMemory::open(kNylDaemonMemory);
      if (!presence) break;
      const auto* head = static_cast<const unsigned char*>(presence->data()) + 4;
      ::kill(pid_t(head[0] | head[1] << 8 | head[2] << 16 | head[3] << 24), SIGKILL);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::map<std::string, std::string> users_{{"QUSER", "SECRET"}};
  testsupport::TempDir hostRoot_{"hqserver-host"};
  testsupport::TempDir work_{"hqserver-work"};
  ScopedEnv hostRootEnv_{"OSTRIN_HOST_ROOT", hostRoot_.path().string()};
  hostsim::HostLibrary library_{hostRoot_.path()};
  hostsim::SignonServer signonServer_{users_};
  hostsim::CommandServer commandServer_{users_};
  ScopedEnv signonPort_{"OSTRIN_SIGNON_PORT", std::to_string(signonServer_.port())};
  ScopedEnv commandPort_{"OSTRIN_REMOTE_COMMAND_PORT", std::to_string(commandServer_.port())};
  ScopedEnv replyLimit_{"OSTRIN_DAEMON_WAIT", "20"};
};

TEST_F(ServerPathTest, AMemberOpenedThroughTheDaemonIsReadToItsEnd) {
  void* handle = nullptr;
  ASSERT_EQ(NylOpen(kServer, kQreOpenMember, 0, "MYLIB/QDDSSRC(CUST)", &handle), 0);
  std::vector<std::string> lines;
  char buffer[256];
  int16_t rc = 0;
  for (int i = 0; i < 100; ++i) {
    uint16_t length = 0;
    rc = NylRead(handle, buffer, sizeof buffer, &length);
    if (rc) break;
    lines.emplace_back(buffer, length);
  }
  EXPECT_EQ(rc, QRERC_EOF);
  EXPECT_EQ(lines, (std::vector<std::string>{"     A          R REC", "", "     A            F1            10A"}));
  EXPECT_EQ(NylClose(handle), 0);
  EXPECT_EQ(SMSDLGactive(kServer)->xcb.bytes[xcb::kBusy], 0);

  ASSERT_EQ(NylOpen(kServer, kQreOpenMember, 0, "MYLIB/QDDSSRC(NONE)", &handle), QRERC_MBR_NF);
  EXPECT_EQ(NylClose(handle), 0);
}

TEST_F(ServerPathTest, ListsLocksAndInformationGoThroughTheDaemon) {
  library_.putMemberText("MYLIB", "QDDSSRC", "PRT", "PRTF", "x");
  library_.putMemberText("MYLIB", "QDDSSRC", "PHY", "PF", "x");
  char text[] = "LIB(MYLIB) FILE(QDDSSRC) MBR(*ALL) MBRTYPE(DSPF PRTF)";
  void* handle = nullptr;
  ASSERT_EQ(NylOpenList(kServer, text, 0x08100000, &handle), 0);
  std::vector<std::string> entries;
  char buffer[256];
  for (int i = 0; i < 20; ++i) {
    uint16_t length = 0;
    if (NylRead(handle, buffer, sizeof buffer, &length) != 0) break;
    entries.emplace_back(buffer, length);
  }
  EXPECT_EQ(entries, (std::vector<std::string>{"CUST DSPF ", "PRT PRTF "}));
  EXPECT_EQ(NylClose(handle), 0);

  unsigned char stamp[16] = {};
  ASSERT_EQ(NylLock(kServer, "MYLIB/QDDSSRC(CUST)", kTakeLock, stamp), 0);
  EXPECT_EQ(library_.lockOwner("MYLIB/QDDSSRC(CUST)"), "QUSER");
  EXPECT_EQ(NylLock(kServer, "MYLIB/QDDSSRC(CUST)", 0, stamp), 0);
  EXPECT_EQ(library_.lockOwner("MYLIB/QDDSSRC(CUST)"), "");

  char info[64] = {};
  ASSERT_EQ(NylGetFileInfo(kServer, "MYLIB/QDDSSRC(CUST)", 0x48000000, info, sizeof info), 0);
  EXPECT_STREQ(info, "     3 DSPF ");
}

TEST_F(ServerPathTest, SetFileInformationGoesThroughTheDaemon) {
  const char values[] = "prtf\0Order lines";
  ASSERT_EQ(NylSetFileInfo(kServer, "MYLIB/QDDSSRC(CUST)", values, 0x0A000000), 0);
  const auto d = library_.describe("MYLIB", "QDDSSRC", "CUST");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->type, "PRTF");
  EXPECT_EQ(d->text, "Order lines");
  EXPECT_EQ(library_.readMember("MYLIB", "QDDSSRC", "CUST")->size(), 3u);
  EXPECT_EQ(NylSetFileInfo(kServer, "MYLIB/QDDSSRC(NONE)", "x", 0x02000000), QRERC_MBR_NF);
}

TEST_F(ServerPathTest, HostBusyOfADaemonServerReadsItsBusyMark) {
  EXPECT_EQ(NylHostBusy(kServer), 0);
  ActiveServerRecord* record = SMSDLGactive(kServer);
  ASSERT_NE(record, nullptr);
  record->xcb.bytes[xcb::kBusy] = 1;
  EXPECT_EQ(NylHostBusy(kServer), QRERC_BUSY);
  record->xcb.bytes[xcb::kBusy] = 0;
  EXPECT_EQ(NylHostBusy(kServer), 0);
  EXPECT_EQ(NylHostBusy("LOCAL"), 0);
}

TEST_F(ServerPathTest, DatesOfSeveralMembersComeThroughTheDaemon) {
  library_.putMemberText("MYLIB", "QDDSSRC", "DATEA", "DSPF", "1");
  library_.putMemberText("MYLIB", "QDDSSRC", "DATEB", "PF", "1");
  datescheck::datesOfSeveralMembers(kServer, "MYLIB", NylGetDateTime, NylSetDateTime);
  // The request after it is served as usual.
  char info[64] = {};
  EXPECT_EQ(NylGetFileInfo(kServer, "MYLIB/QDDSSRC(DATEA)", 0x48000000, info, sizeof info), 0);
}

TEST_F(ServerPathTest, WholeMembersTravelBothWaysThroughTheDaemon) {
  char local[512];
  std::snprintf(local, sizeof local, "%s", (work_.path() / "cust.txt").c_str());
  ASSERT_EQ(NylGetFile(kServer, "MYLIB/QDDSSRC(CUST)", local, hostsim::kWithSequenceAndDate, nullptr), 0);
  EXPECT_EQ(slurp(local), "000100250101     A          R REC\n000200250101\n"
                          "000300250101     A            F1            10A");
  library_.putMemberText("MYLIB", "QDDSSRC", "BACK", "DSPF", "");
  char target[] = "MYLIB/QDDSSRC(BACK)";
  unsigned char stamp[16] = {};
  ASSERT_EQ(NylPutFile(kServer, local, target, hostsim::kWithSequenceAndDate, stamp), 0);
  EXPECT_EQ(stamp[1], 8);
  const auto back = library_.readMember("MYLIB", "QDDSSRC", "BACK");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 3u);
  EXPECT_EQ((*back)[1].sequence, "000200");
  EXPECT_EQ((*back)[2].text, "     A            F1            10A");
}

TEST_F(ServerPathTest, FieldQueriesMessageTextsAndCcsidChecksGoThroughTheDaemon) {
  library_.putMemberText("ORDLIB", "QDDSSRC", "ORDERS", "PF",
                         "     A          R ORDREC\n"
                         "     A            ORDNO          7S 0       TEXT('Order number')\n");
  std::ofstream(hostRoot_.path() / "ORDLIB" / "ORDMSG.MSGF") << "ORD0001\t10\tOrder number not valid.\n";
  char key[kFieldKeySize] = {};
  std::strcpy(key + kFieldKeyLibrary, "ORDLIB");
  std::strcpy(key + kFieldKeyFile, "ORDERS");
  std::strcpy(key + kFieldKeyField, "ORDNO");
  key[kFieldKeyOption] = ' ';
  unsigned char result[kFieldResultSize] = {};
  QueryRequest query{key, result};
  void* handle = nullptr;
  ASSERT_EQ(NylOpen(kServer, kQreFieldQuery, 0, reinterpret_cast<const char*>(&query), &handle), 0);
  EXPECT_EQ(NylClose(handle), 0);
  uint16_t digits = 0;
  std::memcpy(&digits, result + fieldresult::kLength, 2);
  EXPECT_EQ(digits, 7);
  EXPECT_EQ(result[fieldresult::kDataType], 'S');
  EXPECT_STREQ(reinterpret_cast<char*>(result + fieldresult::kText), "Order number");

  char text[132];
  ASSERT_EQ(NylMsgText(kServer, "ORD0001 ORDLIB/ORDMSG", 0xC0000000, text, sizeof text), 0);
  EXPECT_STREQ(text, " 10\nOrder number not valid.");
  EXPECT_EQ(NylCheckCCSID(kServer, 37, 0), 0);
  EXPECT_EQ(NylCheckCCSID(kServer, 4711, 0), QRERC_CCSID_NF);
  CHKIN check{1, 1, 3, 1};
  CHKOUT found{};
  EXPECT_EQ(NylCheckObject(kServer, "*LIBL/QDDSSRC(ORDERS)", &check, &found, 0), 0);
  EXPECT_STREQ(found.names[0], "ORDLIB");
  EXPECT_EQ(NylCheckObject(kServer, "ORDLIB/QDDSSRC(NOSUCH)", &check, &found, 0), QRERC_MBR_NF);
  EXPECT_EQ(SMSDLGactive(kServer)->xcb.bytes[xcb::kBusy], 0);
}

TEST_F(ServerPathTest, AHostCommandAndItsMessagesComeBackThroughTheDaemon) {
  int logged = -1;
  EXPECT_EQ(NylExecute(kServer, "crtlib lib(dmnlib)", nullptr, 0x80, nullptr, nullptr, &logged), 0);
  EXPECT_EQ(logged, 1);
  EXPECT_TRUE(std::filesystem::is_directory(hostRoot_.path() / "DMNLIB"));
  EXPECT_EQ(NylExecute(kServer, "CRTLIB DMNLIB", nullptr, 0x2000, nullptr, nullptr, &logged), QRERC_CMD_ERR);
  EXPECT_EQ(logged, 0);
  EXPECT_EQ(SMSDLGactive(kServer)->xcb.bytes[xcb::kBusy], 0);
}

TEST_F(ServerPathTest, AListTheCacheHoldsIsServedWhenTheDaemonIsGone) {
  const std::filesystem::path cache = work_.path() / "cache";
  std::filesystem::create_directories(cache);
  std::snprintf(szLSFDir, kLsfDirSize, "%s", cache.c_str());
  auto list = [&](uint32_t flags, int16_t* rc) {
    char text[] = "LIB(MYLIB) FILE(QDDSSRC) MBR(*ALL)";
    void* handle = nullptr;
    std::vector<std::string> entries;
    *rc = NylOpenList(kServer, text, flags, &handle);
    char buffer[256];
    for (int i = 0; *rc == 0 && i < 20; ++i) {
      uint16_t length = 0;
      if (NylRead(handle, buffer, sizeof buffer, &length) != 0) break;
      entries.emplace_back(buffer, length);
    }
    NylClose(handle);
    return entries;
  };
  int16_t rc = 0;
  ASSERT_EQ(list(0x08100010, &rc), std::vector<std::string>{"CUST DSPF "});
  ASSERT_EQ(rc, 0);
  // The connection and the daemon end; the cached list still answers, a
  // refresh cannot.
  TearDown();
  EXPECT_EQ(list(0x08100010, &rc), std::vector<std::string>{"CUST DSPF "});
  EXPECT_EQ(rc, 0);
  ScopedEnv shortWait{"OSTRIN_DAEMON_WAIT", "2"};
  list(0x08100090, &rc);
  EXPECT_NE(rc, 0);
}

TEST_F(ServerPathTest, ConnectionBlocksAreFoundByNameAndTranslateOnceConnected) {
  ServerXcb* block = QreXCB(kServer);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(xcbWord(*block, xcb::kPathFlag), 1u);
  struct Case {
    const char* name;
    bool found;
  };
  const Case cases[] = {
      {"dmnsrv", true}, {"dmnSrv /PLX more", true}, {"DMNSR", false}, {"DMNSRVX", false},
      {"LOCAL", false}, {"local", false},           {"", false},      {nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    EXPECT_EQ(QreXCB(c.name), c.found ? block : nullptr);
  }
  NylFreeXCB(nullptr);

  // The server-path look-up starts the daemon; the translation of a daemon
  // server's text has the daemon connect it first.
  ASSERT_EQ(NYLXCB(kServer), block);
  NylFreeXCB(block);
  char text[8] = "\xC8\xC9";
  uint16_t n = sizeof text;
  ASSERT_EQ(NylXlate(1, text, text, 2, &n, block), 0);
  EXPECT_NE(xcbWord(*block, xcb::kHostCcsid), 0u);
  EXPECT_EQ(std::string(text, n), "HI");
}

TEST_F(ServerPathTest, SortSequenceTablesComeThroughTheDaemon) {
  unsigned char receiver[400] = {};
  RSSTPARM record{};
  record.receiver = receiver;
  record.receiverLength = sizeof receiver;
  record.ccsid = 65535;
  std::memcpy(record.table, "*LANGIDUNQ", 10);
  std::memcpy(record.library, "          ", 10);
  std::memcpy(record.language, "*JOB      ", 10);
  std::memcpy(record.format, "RSST0100", 8);
  ASSERT_EQ(NYLRSST(kServer, 0, &record), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(receiver + 38), 23), "*LANGIDUNQQSYS      ENU");
  std::memcpy(record.format, "RSST0200", 8);
  EXPECT_EQ(NYLRSST(kServer, 0, &record), QRERC_RSST_ERR);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(receiver)), "CPF3C21 Format name RSST0200 is not valid.");
}

TEST_F(ServerPathTest, DeviceFileInformationComesThroughTheDaemon) {
  library_.putMemberText("MYLIB", "QDDSSRC", "PANEL", "DSPF",
                         "     A                                      CF05(05 'Refresh')\n"
                         "     A            F1            12A  B  3  2");
  DFIIN in{};
  std::snprintf(in.library, sizeof in.library, "%-10s", "MYLIB");
  std::snprintf(in.name, sizeof in.name, "%-10s", "PANEL");
  DFIOUT out{};
  ASSERT_EQ(NylDeviceFileInfo(kServer, &in, &out, 0), 0);
  EXPECT_EQ(out.lowestRespInd, 5);
  EXPECT_EQ(out.bufferSize, 12u);
  std::snprintf(in.name, sizeof in.name, "%-10s", "CUST");  // no response keywords
  EXPECT_EQ(NylDeviceFileInfo(kServer, &in, &out, 0), 0);
  EXPECT_EQ(out.lowestRespInd, 0);
  EXPECT_EQ(out.bufferSize, 10u);
  std::snprintf(in.name, sizeof in.name, "%-10s", "NOSUCH");
  EXPECT_EQ(NylDeviceFileInfo(kServer, &in, &out, 0), QRERC_OBJ_NF);
}

TEST_F(ServerPathTest, TheEmulatorSessionShowingTheServerIsFoundOnceAndBroughtToTheFront) {
  const std::filesystem::path log = work_.path() / "hllapi.log";
  ScopedEnv logEnv{"OSTRIN_HLLAPI_LOG", log.string()};
  ScopedEnv sessions{"OSTRIN_HLLAPI_SESSIONS", "A=Sign on <OTHER>;B=Main menu <DMNSRV>;C=<DMNSRV> too"};
  char server[] = "DMNSRV";
  EXPECT_EQ(switchToEmulation(server), 0) << "nothing known yet";
  char unknown[] = "NOSRV";
  EXPECT_EQ(setEmulation(unknown), 0);
  ASSERT_EQ(setEmulation(server), 1);
  std::string calls = slurp(log);
  EXPECT_EQ(calls, "10 336 .\n9 22 CONLOG NORESET SRCHALL\n1 4 A\n6 8 <DMNSRV>\n2 4 A\n"
                   "1 4 B\n6 8 <DMNSRV>\n2 4 B\n23 16 B\n")
      << "the first session showing the server is taken";
  // Known now: only the notification starts again.
  std::filesystem::remove(log);
  ASSERT_EQ(setEmulation(server), 1);
  EXPECT_EQ(slurp(log), "23 16 B\n");

  struct Case {
    const char* update;
    int result;
    const char* calls;
  };
  const Case cases[] = {
      {"22", 1, "24 16 B\n101 4 B\n104 24 B\n102 4 B\n25 16 B\n"},
      {"0", 1, "24 16 B\n101 4 B\n104 24 B\n102 4 B\n25 16 B\n"},
      {"1", 0, "24 16 B\n"},  // the notification keeps running
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.update);
    ScopedEnv update{"OSTRIN_HLLAPI_UPDATE", c.update};
    std::filesystem::remove(log);
    EXPECT_EQ(switchToEmulation(server), c.result);
    EXPECT_EQ(slurp(log), c.calls);
  }
}

}  // namespace
