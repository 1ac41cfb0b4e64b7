#include "comm/linkdialogs/tests/linktest.h"

#include "comm/hostquery/hostquery.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/linkpipe/ipcglobal.h"

#include "base/toolbase.h"
#include "platform/win/library.h"
#include "platform/win/process.h"

#include <signal.h>

#include <chrono>
#include <cstring>
#include <thread>

using namespace linktest;

namespace {

class Registration : public ::testing::Test {
protected:
  void SetUp() override { clearTable(); }
  void TearDown() override { clearTable(); }
};

// A server-list entry as the server-management dialog writes it.
void configureServer(const char* name, unsigned char connectionKind, uint32_t daemonFlag) {
  unsigned char entry[32] = {};
  entry[4] = 0x5A;  // a word the listings do not pass on
  entry[8] = static_cast<unsigned char>(daemonFlag);
  entry[12] = connectionKind;
  std::strncpy(reinterpret_cast<char*>(entry + 13), name, 8);
  std::memcpy(entry + 22, "CONFIGURED", 10);
  char dir[1000];
  UtilGetIniDir(dir, sizeof dir);
  MerrowProfile profile((std::string(dir) + "\\ZOLCMERROW.INI").c_str());
  profile.addOrReplaceElementWithKey(name, IString(reinterpret_cast<const char*>(entry), 32), "SERVERS");
}

}  // namespace

TEST_F(Registration, AnswersItsCodesForRefusedRegistrations) {
  ASSERT_EQ(registerServer("SRV1", 0), 0);
  struct Case {
    const char* name;
    const char* type;
    int16_t rc;
  };
  const Case cases[] = {
      {"LOCAL", "TEST", 85},  {"REMOTE", "TEST", 85}, {"REMOTE1", "400", 85},
      {"remote", "X400", 85}, {"A.B", "TEST", 11},    {"srv1", "TEST", 52},
      {"TOOLONGNAME", "TEST", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(registerServer(c.name, 0, c.type), c.rc);
  }
  EXPECT_EQ(registerServer("REMOTE1", 0, "TEST"), 0);
  EXPECT_EQ(registerServer("remote", 0, "TEST"), 0);
  const ServerXcb b = block(0);
  EXPECT_EQ(SMSDLGregister(nullptr, "T", b.bytes), 9);
  EXPECT_EQ(SMSDLGregister("X", nullptr, b.bytes), 9);
  EXPECT_EQ(SMSDLGregister("X", "T", nullptr), 9);
  EXPECT_EQ(nActiveServers, 3);
}

TEST_F(Registration, FirstRegistrationOfANewAreaFreesLeftOverRecords) {
  ASSERT_EQ(registerServer("OLD1", 0), 0);
  ASSERT_EQ(registerServer("OLD2", 0), 0);
  fINITactTab = 1;
  ASSERT_EQ(registerServer("NEW1", 0), 0);
  EXPECT_EQ(tableNames(), std::vector<std::string>{"NEW1"});
  EXPECT_EQ(fINITactTab, 0);
  ASSERT_EQ(registerServer("NEW2", 0), 0);
  EXPECT_EQ(tableNames(), (std::vector<std::string>{"NEW1", "NEW2"}));
}

TEST_F(Registration, BumpPutsChannelServersBeforeDaemonServers) {
  // The store's bump setting is on in a fresh block.
  ASSERT_EQ(registerServer("D1", 1), 0);
  ASSERT_EQ(registerServer("D2", 1), 0);
  ASSERT_EQ(registerServer("C", 0), 0);
  EXPECT_EQ(tableNames(), (std::vector<std::string>{"C", "D1", "D2"}));
}

namespace {

// The configured order, set through the settings store (which this library
// reaches by name, as the registration does). The store keeps only the
// names of active servers.
void configureOrder(const std::vector<std::string>& names) {
  std::string packed;
  for (const std::string& n : names) {
    ASSERT_EQ(registerServer(n.c_str(), 0), 0);
    packed += n + '\0';
  }
  const plat::Library store("linkconfig");
  const auto setOrder = store.proc<int (*)(const char*, int)>("ccSetMerrowServerOrder");
  ASSERT_EQ(setOrder(packed.data(), static_cast<int>(names.size())), 0);
  clearTable();
}

}  // namespace

TEST_F(Registration, RefreshBringsTheTableIntoTheConfiguredOrderMatchingWholeNames) {
  struct Server {
    const char* name;
    uint32_t pathFlag;
  };
  struct Case {
    const char* name;
    std::vector<std::string> order;
    std::vector<Server> registered;  // in this order
    std::vector<std::string> expected;
  };
  // With bump on (a fresh block), channel servers the order does not name
  // come first, then the named ones as configured, then the rest.
  const Case cases[] = {
      {"the order reversed", {"C3", "C2", "C1"}, {{"C1", 0}, {"C2", 0}, {"C3", 0}}, {"C3", "C2", "C1"}},
      {"names inside others", {"S10", "S1", "S"}, {{"S", 0}, {"S1", 0}, {"S100", 0}, {"S10", 0}},
       {"S100", "S10", "S1", "S"}},
      {"daemon servers named and not", {"Y", "AB"}, {{"AB", 0}, {"A", 0}, {"Y", 1}, {"X", 1}},
       {"A", "Y", "AB", "X"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    configureOrder(c.order);
    for (const Server& s : c.registered) ASSERT_EQ(registerServer(s.name, s.pathFlag), 0);
    EXPECT_EQ(SMSDLGrefreshServers(), 1);
    EXPECT_EQ(tableNames(), c.expected);
    EXPECT_EQ(nActiveServers, static_cast<int>(c.expected.size()));
    clearTable();
  }
}

TEST_F(Registration, FullTableRefusesFurtherServers) {
  for (int i = 0; i < kActiveServerCount; ++i)
    ASSERT_EQ(registerServer(("S" + std::to_string(i)).c_str(), 1), 0);
  EXPECT_EQ(registerServer("ONEMORE", 1), 85);
  EXPECT_EQ(registerServer("ONEMORE", 0), 85);
  EXPECT_EQ(nActiveServers, kActiveServerCount);
}

TEST_F(Registration, LookupIgnoresCaseAndNullGivesTheFirstRecord) {
  EXPECT_EQ(SMSDLGactive(nullptr), nullptr);
  ASSERT_EQ(registerServer("SRV1", 0), 0);
  ASSERT_EQ(registerServer("SRV2", 0), 0);
  EXPECT_EQ(SMSDLGactive(nullptr), &actTab[0]);
  EXPECT_EQ(SMSDLGactive("srv2"), &actTab[1]);
  EXPECT_EQ(SMSDLGactive("SRV"), nullptr);
  unsigned char request[32] = {};
  std::memcpy(request + 8, "Srv2", 5);
  EXPECT_EQ(SMS_XCB(reinterpret_cast<const QRECB*>(request)), &actTab[1].xcb);
  // A record without owner is free whatever its name says.
  actTab[1].setOwnerId(0);
  EXPECT_EQ(SMSDLGactive("SRV2"), nullptr);
}

TEST_F(Registration, ConnectionKindComesFromTheServerList) {
  configureServer("KIND1", 0, 0);
  ServerXcb b = block(0);
  setXcbWord(b, xcb::kConnectionKind, 1);
  ASSERT_EQ(SMSDLGregister("kind1", "TEST", b.bytes), 0);
  EXPECT_EQ(xcbWord(SMSDLGactive("KIND1")->xcb, xcb::kConnectionKind), 0u);
  char type[16] = {};
  EXPECT_EQ(SMSDLGhostType("kind1", type), 1);
  EXPECT_STREQ(type, "CONFIGURED");
  EXPECT_EQ(SMSDLGhostType("NOSUCH", type), 0);
}

TEST_F(Registration, InactiveServersAreTheConfiguredOnesWithoutARecord) {
  configureServer("CONF1", 1, 1);
  configureServer("CONF2", 0, 0);
  ASSERT_EQ(registerServer("CONF2", 0), 0);

  unsigned char records[313 * 4] = {};
  int count = 4;
  EXPECT_EQ(SMSDLGinactInfo(records, &count, 0), 0);
  EXPECT_EQ(count, 1);
  EXPECT_STREQ(reinterpret_cast<char*>(records + 13), "CONF1");
  EXPECT_EQ(records[8], 1);  // the daemon flag comes with the entry
  EXPECT_EQ(std::vector<unsigned char>(records + 4, records + 8), std::vector<unsigned char>(4, 0));

  unsigned char named[313] = {};
  std::memcpy(named + 13, "CONF2", 6);
  count = 1;
  EXPECT_EQ(SMSDLGinactInfo(named, &count, 0x80), 32751);
  int zero = 0;
  EXPECT_EQ(SMSDLGinactInfo(records, &zero, 0), 133);
  EXPECT_EQ(SMSDLGinactInfo(records, nullptr, 0), 133);

  char names[64] = {};
  int size = sizeof names;
  EXPECT_EQ(SMSDLGinactive(nullptr, names, &size, 0), 0);
  EXPECT_EQ(std::string(names, size), std::string("CONF1\0CONFIGURED\0", 17));
  size = 3;
  EXPECT_EQ(SMSDLGinactive("CONFIGURED", names, &size, 0), 1);
  EXPECT_EQ(size, 0);
}

TEST_F(Registration, ShutdownAnswersForUnknownDaemonAndVanishedServers) {
  ASSERT_EQ(registerServer("DAEMON1", 1), 0);
  EXPECT_EQ(SMSDLGshutdown("NOSUCH", 1), -9);
  EXPECT_EQ(SMSDLGshutdown("DAEMON1", 1), 0);
  EXPECT_NE(SMSDLGactive("DAEMON1"), nullptr);
  // A channel server whose process no longer serves its channel is removed.
  ASSERT_EQ(registerServer("GONE", 0), 0);
  EXPECT_EQ(SMSDLGshutdown("GONE", 1), 0);
  EXPECT_EQ(SMSDLGactive("GONE"), nullptr);
  EXPECT_EQ(tableNames(), std::vector<std::string>{"DAEMON1"});
}

TEST_F(Registration, ShutdownOfAServerThatStaysAnswersByMode) {
  // Mode 0 only asks whether the channel is busy, so the server stays.
  ASSERT_EQ(registerServer("STAYS", 0), 0);
  EXPECT_EQ(SMSDLGshutdown("STAYS", 0), 0);
  EXPECT_NE(SMSDLGactive("STAYS"), nullptr);
  // In the other modes the record is freed; a server of the same name that
  // registers again at once is still there after the waits.
  const struct {
    int16_t mode;
    int16_t rc;
  } cases[] = {{1, 0}, {2, -8}, {5, -8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    std::thread again([] {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (SMSDLGactive("STAYS") && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      registerServer("STAYS", 0);
    });
    EXPECT_EQ(SMSDLGshutdown("STAYS", c.mode), c.rc);
    again.join();
    EXPECT_NE(SMSDLGactive("STAYS"), nullptr);
  }
}

TEST_F(Registration, EndingAProcessFreesItsRecordAndClosesTheGap) {
  ASSERT_EQ(registerServer("A", 0), 0);
  ASSERT_EQ(registerServer("B", 0), 0);
  ASSERT_EQ(registerServer("C", 0), 0);
  // Records of another live process (this one's parent) stay; the first one
  // of this process goes.
  actTab[0].setOwnerId(static_cast<uint32_t>(::getppid()));
  EXPECT_EQ(ExitProc(0), 1);
  EXPECT_EQ(tableNames(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(nActiveServers, 2);

  ServerXcb d = block(1);
  setXcbText(d, xcb::kDaemonServerName, 9, "DMN");
  ASSERT_EQ(SMSDLGregister("DMN", "400", d.bytes), 0);
  EXPECT_EQ(NylExitProc("DMN"), 1);
  EXPECT_EQ(SMSDLGactive("DMN"), nullptr);
  EXPECT_EQ(nActiveServers, 2);
}

TEST_F(Registration, AnotherProcessSeesTheTableAndItsEndFreesItsRecord) {
  Peer peer({"register", "PEER1", "0", "hold"});
  ASSERT_EQ(peer.line(), "0");
  ASSERT_EQ(peer.line(), "holding");
  ActiveServerRecord* r = SMSDLGactive("peer1");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ownerId(), static_cast<uint32_t>(peer.process().pid()));
  {
    Peer reader({"active", "PEER1"});
    EXPECT_EQ(reader.line(), "1");
  }
  ::kill(peer.process().pid(), SIGTERM);
  ASSERT_TRUE(peer.process().wait(std::chrono::seconds(10)).has_value());
  EXPECT_EQ(SMSDLGactive("PEER1"), nullptr);
  EXPECT_EQ(nActiveServers, 0);
}

// A channel server's process killed leaves its record behind; the record
// is freed when it is looked at, and the name can be registered again at
// once. A daemon server's record is the daemon's business and stays.
TEST_F(Registration, TheRecordOfAKilledChannelServerIsFreedWhenSeen) {
  Peer peer({"register", "GONE1", "0", "register", "GONE2", "1", "hold"});
  ASSERT_EQ(peer.line(), "0");
  ASSERT_EQ(peer.line(), "0");
  ASSERT_EQ(peer.line(), "holding");
  ASSERT_NE(SMSDLGactive("GONE1"), nullptr);
  peer.process().kill();
  ASSERT_TRUE(peer.process().wait(std::chrono::seconds(10)).has_value());
  EXPECT_EQ(SMSDLGactive("GONE1"), nullptr);
  EXPECT_NE(SMSDLGactive("GONE2"), nullptr);
  EXPECT_EQ(nActiveServers, 1);
  EXPECT_EQ(registerServer("GONE1", 0), 0);
  ASSERT_NE(SMSDLGactive("GONE1"), nullptr);
  EXPECT_EQ(SMSDLGactive("GONE1")->ownerId(), plat::currentProcessId());
}

// The host request layer looks servers up with the same look-up: a killed
// channel server is not active for it either, and the record it freed is
// gone for the registration's SMS_XCB as well.
TEST_F(Registration, TheRequestLayerSeesAKilledChannelServerAsInactiveAndFreesItsRecord) {
  Peer peer({"register", "GONE1", "0", "register", "GONE2", "1", "hold"});
  ASSERT_EQ(peer.line(), "0");
  ASSERT_EQ(peer.line(), "0");
  ASSERT_EQ(peer.line(), "holding");
  char type[16] = {};
  ASSERT_EQ(QreHostType("GONE1", type), 0);
  EXPECT_STREQ(type, "TEST");
  peer.process().kill();
  ASSERT_TRUE(peer.process().wait(std::chrono::seconds(10)).has_value());
  EXPECT_NE(QreHostType("gone1", type), 0);
  EXPECT_EQ(nActiveServers, 1) << "the request layer's look-up freed the record";
  unsigned char request[32] = {};
  std::memcpy(request + 8, "GONE1", 6);
  EXPECT_EQ(SMS_XCB(reinterpret_cast<const QRECB*>(request)), nullptr);
  std::memcpy(request + 8, "gone2", 6);
  ASSERT_NE(SMSDLGactive("GONE2"), nullptr);
  EXPECT_EQ(SMS_XCB(reinterpret_cast<const QRECB*>(request)), &SMSDLGactive("GONE2")->xcb);
}

namespace {

// A tool stops server A while A, ending, frees its own record at about the
// same moment; B, behind A in the table, must survive every interleaving.
TEST_F(Registration, AStopRacingTheServersOwnEndNeverFreesAnotherServer) {
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    clearTable();
    ASSERT_EQ(registerServer("RACEA", 0), 0);
    ASSERT_EQ(registerServer("RACEB", 0), 0);
    actTab[1].setOwnerId(plat::currentProcessId() + 1);  // B belongs to another process
    std::thread tool([] { removeActiveServer("RACEA"); });
    // The tool looks again after its wait of 250 ms; the server ends around then.
    std::this_thread::sleep_for(std::chrono::milliseconds(235 + 5 * round));
    EXPECT_EQ(ExitProc(0), 1);
    tool.join();
    EXPECT_EQ(tableNames(), std::vector<std::string>{"RACEB"});
    EXPECT_EQ(nActiveServers, 1);
  }
}

}  // namespace
