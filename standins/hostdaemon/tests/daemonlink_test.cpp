// The daemon path of the host request layer: named memory, the daemon
// started on demand, the request block and upload blocks as the daemon finds
// them, requests carried to the host programs and their replies read back,
// sign-on, a daemon that dies under a request, and the daemon's end once its
// clients have ended.
#include <gtest/gtest.h>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/tests/daemonserver.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/recordlink/recordlink.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/codepage/codepage.h"
#include "platform/classlib/gui/iheadless.h"
#include "standins/host/centralserver.h"
#include "standins/host/commandserver.h"
#include "standins/host/hostapis.h"
#include "standins/host/hostprograms.h"
#include "standins/host/signonserver.h"
#include "standins/host/userspaces.h"
#include "platform/classlib/istring.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/library.h"
#include "platform/win/process.h"
#include "platform/win/registry.h"
#include "platform/win/sharedmemory.h"
#include "platform/win/sync.h"

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::ScopedEnv;

constexpr const char* kServer = "DEVSRV";
constexpr std::size_t kBlock = 28672;
constexpr std::size_t kControlBlock = 505;
// The controls of the sign-on prompt.
constexpr unsigned long kSignonUserId = 0x1605;
constexpr unsigned long kSignonPasswordId = 0x1611;
constexpr unsigned long kSignonOk = 1;
constexpr unsigned long kSignonCancel = 2;

std::string big16(std::size_t v) { return {char(v >> 8 & 0xFF), char(v & 0xFF)}; }
std::string big32(uint32_t v) { return big16(v >> 16) + big16(v & 0xFFFF); }
uint16_t getBig16(const std::string& s, std::size_t at) {
  return uint16_t(uint8_t(s[at]) << 8 | uint8_t(s[at + 1]));
}
uint32_t littleWord(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

QRECB newBlock(uint8_t opcode, const char* program) {
  QRECB cb{};
  std::strcpy(cb.serverName, kServer);
  cb.opcode = opcode;
  std::memset(cb.program, ' ', sizeof cb.program);
  std::memcpy(cb.program, program, std::strlen(program));
  return cb;
}

// A host request message as the request layer builds it: group, function,
// options, a reserved byte, then host texts (2-byte length and EBCDIC).
std::string message(uint16_t function, uint32_t options, const std::vector<std::string>& texts) {
  std::string m = big16(1) + big16(function) + big32(options) + std::string(1, '\0');
  for (const std::string& t : texts) {
    const std::string host = codepage::toHost(t, 37);
    m += big16(host.size()) + host;
  }
  return m;
}

// ---- named memory ------------------------------------------------------------------

TEST(NamedMemory, HeadNamesTheCreatorAndGetOnlyOpensLiveBlocks) {
  testsupport::UserDirs dirs("hqnamed");
  EXPECT_EQ(NylGetNamedSharedMem("/SHAREMEM/nobody"), nullptr);
  EXPECT_EQ(NylGetNamedSharedMem("/SHAREMEM/nobody"), nullptr) << "a failed Get leaves nothing behind";
  NylFreeNamedSharedMem(nullptr);

  auto* mine = static_cast<unsigned char*>(NylAllocNamedSharedMem("/SHAREMEM/SIGNON/X", 16));
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(littleWord(mine - 4), plat::currentProcessId());
  EXPECT_NE(NylSharedMID(mine), 0u);
  EXPECT_EQ(NylSharedMID(mine), littleWord(mine - 8));
  std::memcpy(mine, "contents", 8);

  // A second allocation of the name maps the same bytes, not zeroed.
  auto* again = static_cast<unsigned char*>(NylAllocNamedSharedMem("/SHAREMEM/SIGNON/X", 16));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(again), 8), "contents");
  auto* opened = static_cast<unsigned char*>(NylGetNamedSharedMem("/SHAREMEM/SIGNON/X"));
  ASSERT_NE(opened, nullptr);
  NylFreeNamedSharedMem(opened);
  NylFreeNamedSharedMem(again);
  EXPECT_NE(NylGetNamedSharedMem("/SHAREMEM/SIGNON/X"), nullptr) << "the first view still holds it";
  NylFreeNamedSharedMem(mine);
}

TEST(NamedMemory, BlockGoesWhenTheLastViewIsFreed) {
  testsupport::UserDirs dirs("hqnamed");
  void* block = NylAllocNamedSharedMem("/SHAREMEM/12345", 9);
  ASSERT_NE(block, nullptr);
  void* view = NylGetNamedSharedMem("/SHAREMEM/12345");
  NylFreeNamedSharedMem(block);
  void* still = NylGetNamedSharedMem("/SHAREMEM/12345");
  EXPECT_NE(still, nullptr) << "an open view keeps the block";
  NylFreeNamedSharedMem(still);
  NylFreeNamedSharedMem(view);
  EXPECT_EQ(NylGetNamedSharedMem("/SHAREMEM/12345"), nullptr);
}

// ---- the message library of the sign-on -------------------------------------------

TEST(ResourceLibrary, ResetTakesTheModuleOutOfACommandLine) {
  struct Case {
    const char* given;
    const char* taken;  // the text afterwards, and the library set ("": none set)
  };
  const Case cases[] = {
      {"\"/opt/tools/linkmessages.DLL\" -x", "/opt/tools/linkmessages.DLL"},
      {"/opt/tools/zolutlrc.exe /nologo", "/opt/tools/zolutlrc.exe"},
      {"/opt/tools/readme.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    IApplication::current().setUserResourceLibrary("before");
    char name[64];
    std::snprintf(name, sizeof name, "%s", c.given);
    resetResourceLibrary(name);
    const std::string library = IApplication::current().userResourceLibrary().fileName().str();
    if (*c.taken) {
      EXPECT_STREQ(name, c.taken);
      EXPECT_EQ(library, c.taken);
    } else {
      EXPECT_STREQ(name, c.given) << "no module: nothing changes";
      EXPECT_EQ(library, "before");
    }
  }
  char same[] = "before";
  resetResourceLibrary(same);
  EXPECT_EQ(IApplication::current().userResourceLibrary().fileName().str(), "before");
}

// ---- the daemon path ---------------------------------------------------------------

class DaemonPath : public ::testing::Test {
protected:
  // The host connections end with the sign-off, as every tool ends them, and
  // the server leaves the active-server table and its sign-on answer is
  // forgotten, so that the next test of the same process starts afresh.
  void TearDown() override {
    Signoff("localhost");
    NylExitProc(kServer);
    HVNC_Set_UserID_and_Password("localhost", "", "");
    DdmGlobal::securMgr().setCurrUid("");
    DdmGlobal::securMgr().setCurrPwd("", "");
    stopDaemon();
  }

  // A daemon-path server registered as the server manager registers one.
  void registerServer(const std::string& password = "SECRET") {
    ASSERT_EQ(hosttest::registerDaemonServer(kServer, password.c_str()), 0);
  }
  // The server registered, connected and signed on, its host holding the
  // member MYLIB/file(member).
  void connectWithMember(const char* file, const char* member, const char* type, const std::string& text,
                         const char* date) {
    hostsim::HostLibrary(hostRoot_.path()).putMemberText("MYLIB", file, member, type, text, date);
    registerServer();
    ASSERT_EQ(NylConnectXCB(kServer), 0);
    ASSERT_EQ(signon(kServer), 0);
  }
  ActiveServerRecord& record() {
    ActiveServerRecord* r = SMSDLGactive(kServer);
    EXPECT_NE(r, nullptr);
    return *r;
  }

  static std::optional<uint32_t> daemonPid() {
    std::optional<plat::SharedMemory> presence = plat::SharedMemory::open(kNylDaemonMemory);
    if (!presence) return std::nullopt;
    return littleWord(static_cast<const unsigned char*>(presence->data()) + 4);
  }
  static void stopDaemon() {
    for (auto deadline = Clock::now() + std::chrono::seconds(5); Clock::now() < deadline;) {
      const std::optional<uint32_t> pid = daemonPid();
      if (!pid) return;
      ::kill(pid_t(*pid), SIGKILL);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  std::map<std::string, std::string> users_{{"QUSER", "SECRET"}};
  testsupport::TempDir hostRoot_{"hqdaemon-host"};
  ScopedEnv hostRootEnv_{"OSTRIN_HOST_ROOT", hostRoot_.path().string()};
  hostsim::SignonServer signonServer_{users_};
  hostsim::CommandServer commandServer_{users_};
  ScopedEnv signonPort_{"OSTRIN_SIGNON_PORT", std::to_string(signonServer_.port())};
  ScopedEnv commandPort_{"OSTRIN_REMOTE_COMMAND_PORT", std::to_string(commandServer_.port())};
  ScopedEnv replyLimit_{"OSTRIN_DAEMON_WAIT", "20"};
};

TEST_F(DaemonPath, DaemonStartsOnDemandAndConnectsOnce) {
  EXPECT_EQ(NylInit(kServer, 512), 0);
  EXPECT_FALSE(daemonPid()) << "flags 512 start nothing";
  registerServer();

  EXPECT_EQ(IsNylServer(kServer), 1);
  const std::optional<uint32_t> pid = daemonPid();
  ASSERT_TRUE(pid) << "IsNylServer started the daemon";
  EXPECT_EQ(NylInit("ANY", 0), 0);
  EXPECT_EQ(daemonPid(), pid) << "a running daemon is not started twice";
  EXPECT_EQ(IsNylServer("NOSUCH"), 0);

  // The presence text names a window that answers the refresh notice.
  std::optional<plat::SharedMemory> presence = plat::SharedMemory::open(kNylDaemonMemory);
  ASSERT_TRUE(presence);
  const uint32_t window = std::stoul(static_cast<const char*>(presence->data()) + 8);
  EXPECT_EQ(IWindowHandle(window).sendEvent(5008).asUnsignedLong(), 0u);

  EXPECT_EQ(xcbWord(record().xcb, xcb::kHostCcsid), 0u);
  EXPECT_EQ(NylConnectXCB(kServer), 0);
  EXPECT_EQ(xcbWord(record().xcb, xcb::kHostCcsid), 37u);
  EXPECT_EQ(NylConnectXCB(kServer), 0);
  EXPECT_EQ(signonServer_.signons(), 1) << "one sign-on per connection, not per request";
}

TEST_F(DaemonPath, MissingDaemonProgramGivesTheSystemsCodeAtOnce) {
  testsupport::TempDir empty("hqnodaemon");
  const ScopedEnv home("OSTRIN_HOME", empty.path().string());
  const ScopedEnv path("PATH", empty.path().string());
  registerServer();
  const auto start = Clock::now();
  EXPECT_EQ(NylInit(kServer, 0), ENOENT);
  EXPECT_EQ(NylInit(kServer, 513), ENOENT) << "only flags of exactly 512 skip the look";
  EXPECT_EQ(NylInit(kServer, 0x10200), ENOENT);
  EXPECT_EQ(NylInit(kServer, 512), 0);
  QRECB cb = newBlock(4, "NYLOPEN");
  EXPECT_EQ(VSendRequest(&cb, "x", 1, "*YES      "), QRERC_PROG_ERR) << "no daemon: nothing is sent";
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3)) << "nobody waits for a daemon that never started";
  EXPECT_FALSE(daemonPid());
}

TEST_F(DaemonPath, ConnectWithAWrongPasswordLeavesTheStatus) {
  registerServer("WRONG");
  EXPECT_EQ(NylConnectXCB(kServer), QRERC_CANCEL);
  EXPECT_EQ(xcbWord(record().xcb, xcb::kHostCcsid), 0u);
  char buffer[268] = {};
  EXPECT_EQ(NylUserIdPwd(kServer, buffer, sizeof buffer, 1), QRERC_CANCEL)
      << "asked to connect, the call reports the refused sign-on";
  EXPECT_EQ(NylUserIdPwd(kServer, buffer, sizeof buffer, 0), 0) << "without the prompt it only copies out";
}

TEST_F(DaemonPath, UserIdAndPasswordWithPromptConnectADaemonServer) {
  registerServer();
  char buffer[268] = {};
  EXPECT_EQ(NylUserIdPwd(kServer, buffer, sizeof buffer, 1), 0);
  EXPECT_EQ(xcbWord(record().xcb, xcb::kHostCcsid), 37u) << "the daemon connected the server";
  EXPECT_STREQ(buffer, "QUSER");
  EXPECT_STREQ(buffer + 11, "SECRET");
}

TEST_F(DaemonPath, PasswordFieldNeverHoldsTheClearText) {
  registerServer();
  const std::string field(reinterpret_cast<const char*>(record().xcb.bytes + xcb::kPassword), xcb::kPasswordSize);
  EXPECT_EQ(field.find("SECRET"), std::string::npos);
  char buffer[525] = {};
  EXPECT_EQ(NylUserIdPwd(kServer, buffer, 267, 0), QRERC_BUFFER_SMALL);
  EXPECT_EQ(buffer[0], '\0') << "a short buffer is not touched";
  EXPECT_EQ(NylUserIdPwd(kServer, buffer, sizeof buffer, 0), 0);
  EXPECT_STREQ(buffer, "QUSER");
  EXPECT_STREQ(buffer + 11, "SECRET") << "the one caller that needs it gets the clear password";
  EXPECT_STREQ(buffer + 268, "localhost");
  EXPECT_EQ(NylUserIdPwd("NOSUCH", buffer, sizeof buffer, 0), QRERC_INACT);
}

// A member of `count` records, read through the daemon: unit by unit until
// the end marker.
struct MemberRead {
  int16_t rc = 0;
  std::vector<std::string> records;
  uint16_t endCode = 0xFFFF;
};
MemberRead readMember(QRECB& cb, const std::string& spec) {
  MemberRead result;
  const std::string request = message(1, 0, {spec});  // the records with their prefix
  result.rc = VSendRequest(&cb, request.data(), uint16_t(request.size()), "*YES      ");
  if (result.rc != 0) return result;
  std::vector<unsigned char> buffer(4096);
  uint32_t length = uint32_t(buffer.size());
  result.rc = NylSpaceRead(buffer.data(), &length, &cb);  // the reply header
  if (result.rc != 0) return result;
  for (int guard = 0; guard < 100000; ++guard) {
    length = uint32_t(buffer.size());
    result.rc = NylSpaceRead(buffer.data(), &length, &cb);
    if (result.rc != 0 || length == 0) return result;
    const std::string unit(reinterpret_cast<char*>(buffer.data()), length);
    if (getBig16(unit, 0) == 0xFFFF) {
      result.endCode = getBig16(unit, 2);
      return result;
    }
    std::string text = codepage::fromHost(unit.substr(2), 37);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    result.records.push_back(text);
  }
  return result;
}

TEST_F(DaemonPath, MemberLargerThanOneTransferSpaceIsReadWholeOnBothReplyPaths) {
  std::string text;
  for (int i = 1; i <= 700; ++i) text += "     A            FIELD" + std::to_string(i) + "     10A\n";
  ASSERT_NO_FATAL_FAILURE(connectWithMember("QDDSSRC", "BIG", "DSPF", text, "251231"));

  struct Case {
    uint8_t opcode;  // 1: the reply comes in transfer spaces; 17: in the host's user space
    const char* what;
  };
  for (const Case& c : {Case{1, "transfer spaces"}, Case{17, "user space"}}) {
    SCOPED_TRACE(c.what);
    QRECB cb = newBlock(c.opcode, "NYLOPEN");
    const MemberRead read = readMember(cb, "MYLIB/QDDSSRC(BIG)");
    ASSERT_EQ(read.rc, 0);
    EXPECT_EQ(read.endCode, 0);
    ASSERT_EQ(read.records.size(), 700u);
    EXPECT_EQ(read.records.front().substr(0, 12), "000100251231");
    EXPECT_EQ(read.records[699].substr(0, 12), "070000251231");
    EXPECT_EQ(read.records[699].substr(12), "     A            FIELD700     10A");
    NylReleaseLinkBuffers(&cb);
  }
}

TEST_F(DaemonPath, DownloadedReplyIsFetchedOnlyOnceTheDaemonSignalsIt) {
  ASSERT_NO_FATAL_FAILURE(connectWithMember("QDDSSRC", "SMALL", "DSPF", "     A            FIELD1     10A\n", "251231"));
  QRECB cb = newBlock(17, "NYLOPEN");
  const std::string request = message(1, 0, {"MYLIB/QDDSSRC(SMALL)"});
  ASSERT_EQ(VSendRequest(&cb, request.data(), uint16_t(request.size()), "*YES      "), 0);

  // The reply stands in the host's space, but the daemon holds its signal
  // back: the reader sleeps on the event and asks the host nothing.
  std::optional<plat::Event> ready = plat::Event::open(std::string(kServer) + ".NYLSYNC");
  ASSERT_TRUE(ready);
  ready->reset();
  const int callsBefore = commandServer_.programCalls();
  std::vector<unsigned char> buffer(4096);
  uint32_t length = uint32_t(buffer.size());
  int16_t rc = -1;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    rc = NylSpaceRead(buffer.data(), &length, &cb);
    done = true;
  });
  IApplication::current().waitUntil([&] { return bool(done); }, 500);
  EXPECT_FALSE(done) << "the reply was read before the daemon signalled it";
  EXPECT_EQ(commandServer_.programCalls(), callsBefore) << "the host was polled while the reader waited";

  ready->set();
  IApplication::current().waitUntil([&] { return bool(done); }, 20000);
  reader.join();
  ASSERT_EQ(rc, 0);
  EXPECT_GT(length, 0u) << "the reply header";
  EXPECT_GT(commandServer_.programCalls(), callsBefore);
  length = uint32_t(buffer.size());
  ASSERT_EQ(NylSpaceRead(buffer.data(), &length, &cb), 0);
  const std::string record = codepage::fromHost(std::string(reinterpret_cast<char*>(buffer.data()), length).substr(2), 37);
  EXPECT_NE(record.find("FIELD1"), std::string::npos) << record;
  NylReleaseLinkBuffers(&cb);
}

TEST_F(DaemonPath, LargeUploadTravelsInBlocksAndBecomesTheMember) {
  ASSERT_NO_FATAL_FAILURE(connectWithMember("QRPGSRC", "PUT", "RPG", "old\n", "250101"));

  QRECB cb = newBlock(13, "NYLPUTFILE");
  cb.transferCount = 1;  // an upload starts at the first byte of its first block
  const int count = 1000;
  for (int i = 1; i <= count; ++i) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%04d00240229", i);
    // Each upload record is a member record unit: its length, then the record.
    const std::string record = codepage::toHost(std::string(prefix) + "     C                   EVAL      X = " +
                                                    std::to_string(i), 37);
    const std::string unit = big16(record.size()) + record;
    ASSERT_EQ(VSendRequest(&cb, unit.data(), uint16_t(unit.size()), "*NO       "), 0) << i;
  }
  const unsigned char end[2] = {0xFF, 0xFF};
  ASSERT_EQ(VSendRequest(&cb, end, 2, "*NO       "), 0);
  EXPECT_EQ(cb.transferCount, 0u) << "the end record leaves the block idle";

  const std::string request =
      message(3, 0, {"MYLIB/QRPGSRC(PUT)", ""}) + big16(0);
  ASSERT_EQ(VSendRequest(&cb, request.data(), uint16_t(request.size()), "*YES      "), 0);
  std::vector<unsigned char> reply(512);
  EXPECT_EQ(NylReadReplyRc(reply.data(), uint16_t(reply.size()), &cb), 0);
  NylReleaseLinkBuffers(&cb);

  const auto lines = hostsim::HostLibrary(hostRoot_.path()).readMember("MYLIB", "QRPGSRC", "PUT");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), std::size_t(count));
  EXPECT_EQ(lines->at(999).sequence, "100000");
  EXPECT_EQ(lines->at(999).date, "240229");
  std::string last = lines->at(999).text;
  while (!last.empty() && last.back() == ' ') last.pop_back();
  EXPECT_EQ(last, "     C                   EVAL      X = 1000");
}

TEST_F(DaemonPath, SignonOfALocationWithoutPasswordAsksOnceAndRemembers) {
  registerServer("");
  EXPECT_EQ(signon(kServer), QRERC_PROG_ERR) << "not connected yet";
  setXcbWord(record().xcb, xcb::kHostCcsid, 37);
  EXPECT_EQ(signon(kServer), QRERC_CANCEL) << "nobody to ask: no logon entry";
  EXPECT_EQ(xcbWord(record().xcb, xcb::kStatus), uint32_t(QRERC_CANCEL));
  EXPECT_STREQ(xcbText(record().xcb, xcb::kUserId), "QUSER") << "the record keeps its user ID";

  ASSERT_EQ(HVNC_Set_UserID_and_Password("localhost", "QUSER", "SECRET"), 0);
  EXPECT_EQ(signon(kServer), 0);
  EXPECT_EQ(xcbWord(record().xcb, xcb::kStatus), 0u);
  char buffer[268] = {};
  ASSERT_EQ(NylUserIdPwd(kServer, buffer, sizeof buffer, 0), 0);
  EXPECT_STREQ(buffer + 11, "SECRET") << "the answer is kept for the next sign-on";
  ASSERT_EQ(HVNC_Set_UserID_and_Password("localhost", "QUSER", ""), 0);
  EXPECT_EQ(signon(kServer), 0) << "the second sign-on asks nobody";
}

// The record's user ID and password (no prompt) become the current sign-on
// of the location, so that a conversion table fetched afterwards finds the
// host and signs on to its central server with them.
TEST_F(DaemonPath, SignonWithTheRecordsValuesLetsAConversionTableBeFetched) {
  hostsim::CentralServer central(users_);
  ScopedEnv centralPort("OSTRIN_CENTRAL_PORT", std::to_string(central.port()));
  testsupport::TempDir runtime("hqdaemon-runtime");
  std::filesystem::create_directories(runtime.path() / "TSNTBL");
  // The run-time folder's value, taken out again however the test ends.
  struct RuntimeData {
    plat::RegKey key;
    ~RuntimeData() { key.deleteValue("Data"); }
  } data{plat::RegKey::create(plat::RegRoot::LocalMachine,
                              "SOFTWARE\\Vantrel\\Brightloom for RPG Applications\\Run-Time")};
  data.key.setValue("Data", runtime.path().string());

  registerServer();
  ASSERT_EQ(NylConnectXCB(kServer), 0);
  SecurityManager& security = DdmGlobal::securMgr();
  security.setCurrRmtLoc("");
  security.setCurrUid("");
  security.setCurrPwd("", "");
  ASSERT_EQ(signon(kServer), 0);
  EXPECT_EQ(security.getCurrRmtLoc(), "localhost");
  EXPECT_EQ(security.getCurrUid(), "QUSER");

  ASSERT_EQ(HVNC_Get_ConvTable(37, 850), 0);
  EXPECT_EQ(central.signons(), 1);
  const std::string table = testsupport::readFile(runtime.path() / "TSNTBL" / "00370850.tbl");
  EXPECT_EQ(table.size(), 262u);
}

// The prompt gave a password that the host refuses when the current library
// is set; the user types the right one at the new prompt. The record keeps
// the one the host took, so that the next sign-on of the server (another
// process: no current sign-on of its own) asks nobody.
TEST_F(DaemonPath, APasswordCorrectedAtTheCurrentLibraryIsTheOneKept) {
  hostsim::HostLibrary library(hostRoot_.path());
  library.putMemberText("MYLIB", "QRPGSRC", "A", "RPG", "x\n");
  registerServer("");
  setXcbWord(record().xcb, xcb::kHostCcsid, 37);
  // A program with windows: only such a program asks the user.
  static char name[] = "daemontest";
  static char* argv[] = {name, nullptr};
  IApplication::current().setArgs(1, argv);
  plat::Library store("linkconfig");
  const auto setCurrentLibrary = store.proc<int (*)(const char*, const char*)>("ccSetCurrentLibrary");
  ASSERT_NE(setCurrentLibrary, nullptr);
  // The setting outlives the test: it goes back to one that sends nothing
  // (the store's notice still answered), then nobody answers any more.
  struct Restored {
    decltype(setCurrentLibrary) set;
    ~Restored() {
      set(kServer, "*USRPRF");
      setModalAnswer({});
      setMessageBoxAnswer({});
    }
  } restored{setCurrentLibrary};
  std::vector<std::string> asked;  // the user ID each sign-on prompt offered
  setModalAnswer([&](IFrameWindow& frame) {
    auto* user = dynamic_cast<IEntryField*>(frame.windowWithId(kSignonUserId));
    auto* password = dynamic_cast<IEntryField*>(frame.windowWithId(kSignonPasswordId));
    if (!user || !password) {
      frame.dismiss(0);  // the store's notice
      return;
    }
    asked.push_back(static_cast<const std::string&>(user->text()));
    password->setText("SECRET");
    dynamic_cast<IPushButton&>(*frame.windowWithId(kSignonOk)).click();
  });
  setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::ok; });
  ASSERT_EQ(setCurrentLibrary(kServer, "MYLIB"), 0);
  // The logon entry the prompt answers with holds a wrong password.
  ASSERT_EQ(HVNC_Set_UserID_and_Password("localhost", "QUSER", "WRONG"), 0);

  EXPECT_EQ(signon(kServer), 0);
  EXPECT_EQ(asked, std::vector<std::string>{"QUSER"}) << "asked again after the refusal";
  EXPECT_EQ(commandServer_.lastCommand(), "CHGCURLIB MYLIB");
  char buffer[268] = {};
  ASSERT_EQ(NylUserIdPwd(kServer, buffer, sizeof buffer, 0), 0);
  EXPECT_STREQ(buffer, "QUSER");
  EXPECT_STREQ(buffer + 11, "SECRET") << "the record keeps the password the host took";

  Signoff("localhost");
  DdmGlobal::securMgr().setCurrUid("");
  DdmGlobal::securMgr().setCurrPwd("", "");
  EXPECT_EQ(signon(kServer), 0);
  EXPECT_EQ(asked.size(), 1u) << "the next sign-on asks nobody";
  EXPECT_EQ(commandServer_.lastCommand(), "CHGCURLIB MYLIB");
}

TEST_F(DaemonPath, SignonLockIsExclusive) {
  registerServer();
  setXcbWord(record().xcb, xcb::kHostCcsid, 37);
  const ScopedEnv shortWait("OSTRIN_DAEMON_WAIT", "1");
  // Another process (or thread) is signing on: its lock block exists.
  plat::SharedMemory held = plat::SharedMemory::create(std::string("/SHAREMEM/SIGNON/") + kServer, 1);
  const auto start = Clock::now();
  EXPECT_EQ(signon(kServer), QRERC_PROG_ERR);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "the wait for the lock is bounded";
}

// ---- the user ID and password of a channel-path server ----------------------------

// A channel-path server whose record keeps a user ID but no password: asked
// for its values with the prompt allowed, the caller is asked for them.
class ChannelServerSignon : public DaemonPath {
protected:
  static constexpr const char* kChannel = "CHNSRV";
  void SetUp() override {
    ServerXcb block{};
    setXcbText(block, xcb::kPartnerName, xcb::kPartnerNameSize, "localhost");
    setXcbText(block, xcb::kUserId, xcb::kUserIdSize, "STORED");
    ASSERT_EQ(SMSDLGregister(kChannel, "400", block.bytes), 0);
    // A program with windows: only such a program asks the user.
    static char name[] = "daemontest";
    static char* argv[] = {name, nullptr};
    IApplication::current().setArgs(1, argv);
  }
  void TearDown() override {
    setModalAnswer({});
    SMSDLGshutdown(kChannel, 1);
    DdmGlobal::securMgr().setLastUser("");
    DaemonPath::TearDown();
  }
  // Every prompt is recorded (the user ID it offered) and answered with
  // `password`; `whileShown` runs before the answer.
  void answerWith(const char* password, std::function<void(IFrameWindow&)> whileShown = {}) {
    setModalAnswer([this, password, whileShown](IFrameWindow& frame) {
      auto* user = dynamic_cast<IEntryField*>(frame.windowWithId(kSignonUserId));
      auto* field = dynamic_cast<IEntryField*>(frame.windowWithId(kSignonPasswordId));
      if (!user || !field) {
        frame.dismiss(0);
        return;
      }
      offered.push_back(static_cast<const std::string&>(user->text()));
      if (whileShown) whileShown(frame);
      field->setText(password);
      dynamic_cast<IPushButton&>(*frame.windowWithId(kSignonOk)).click();
    });
  }
  ActiveServerRecord& channelRecord() { return *SMSDLGactive(kChannel); }
  std::vector<std::string> offered;
};

// The prompt comes from a security manager of the call's own: it offers the
// user ID the record keeps, not the last user, and a current sign-on that
// the process's manager holds for the name answers nothing.
TEST_F(ChannelServerSignon, ThePromptOffersTheUserIdTheRecordKeeps) {
  SecurityManager& process = DdmGlobal::securMgr();
  process.setLastUser("LASTUSR");
  process.setCurrRmtLoc(kChannel);
  process.setCurrUid("OTHER");
  process.setCurrPwd(kChannel, "OTHERPW");
  const std::filesystem::path picture = std::filesystem::path(TEST_OUTPUT_DIR) / "channelsignon.png";
  answerWith("NEWPASS", [&](IFrameWindow& frame) { EXPECT_TRUE(saveWindowAsPng(frame, IString(picture.string()))); });

  char buffer[268] = {};
  EXPECT_EQ(NylUserIdPwd(kChannel, buffer, sizeof buffer, 1), 0);
  EXPECT_EQ(offered, std::vector<std::string>{"STORED"});
  EXPECT_STREQ(buffer, "STORED");
  EXPECT_STREQ(buffer + 11, "NEWPASS");
  const std::string field(reinterpret_cast<const char*>(channelRecord().xcb.bytes + xcb::kPassword), xcb::kPasswordSize);
  EXPECT_EQ(field.find("NEWPASS"), std::string::npos) << "the record keeps it protected";
  EXPECT_EQ(process.getCurrUid(), "OTHER") << "the process's sign-on is not the prompt's";
  EXPECT_EQ(process.getCurrPwd(kChannel), "OTHERPW");

  EXPECT_EQ(NylUserIdPwd(kChannel, buffer, sizeof buffer, 1), 0);
  EXPECT_EQ(offered.size(), 1u) << "a kept password asks nobody";
}

// A prompt that the user cancels, or that nobody can answer (a thread other
// than the GUI thread), gives the caller the cancel code and leaves the
// record as it was: the user ID kept earlier is not lost.
TEST_F(ChannelServerSignon, AnUnansweredPromptLeavesTheRecordAsItWas) {
  setModalAnswer([this](IFrameWindow& frame) {
    if (auto* user = dynamic_cast<IEntryField*>(frame.windowWithId(kSignonUserId))) {
      offered.push_back(static_cast<const std::string&>(user->text()));
      dynamic_cast<IPushButton&>(*frame.windowWithId(kSignonCancel)).click();
    } else {
      frame.dismiss(0);
    }
  });
  const auto callHere = [](char* buffer) { return NylUserIdPwd(kChannel, buffer, 268, 1); };
  const auto callFromAnotherThread = [](char* buffer) {
    int rc = -1;
    std::thread([&] { rc = NylUserIdPwd(kChannel, buffer, 268, 1); }).join();
    return rc;
  };
  const struct {
    const char* name;
    std::function<int(char*)> call;
    std::size_t prompts;
  } cases[] = {
      {"the user cancels", callHere, 1},
      {"nobody can be asked", callFromAnotherThread, 0},
  };
  const std::string fieldBefore(reinterpret_cast<const char*>(channelRecord().xcb.bytes + xcb::kPassword),
                                xcb::kPasswordSize);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    offered.clear();
    setXcbText(channelRecord().xcb, xcb::kUserId, xcb::kUserIdSize, "STORED");
    char buffer[268] = {};
    EXPECT_EQ(c.call(buffer), QRERC_CANCEL);
    EXPECT_EQ(offered.size(), c.prompts);
    EXPECT_STREQ(xcbText(channelRecord().xcb, xcb::kUserId), "STORED");
    const std::string field(reinterpret_cast<const char*>(channelRecord().xcb.bytes + xcb::kPassword),
                            xcb::kPasswordSize);
    EXPECT_TRUE(field == fieldBefore) << "the password field was changed";
    std::memset(buffer, 0, sizeof buffer);
    EXPECT_EQ(NylUserIdPwd(kChannel, buffer, sizeof buffer, 0), 0);
    EXPECT_STREQ(buffer, "STORED");
    EXPECT_EQ(buffer[11], '\0') << "no password is kept";
  }
}

// A second caller, in a process of its own (which has nobody to ask), comes
// while the first one's prompt is shown: it waits for the sign-on lock, then
// takes the values the first one stored instead of asking again.
TEST_F(ChannelServerSignon, ACallerThatWaitedForTheLockTakesTheValuesStoredMeanwhile) {
  std::optional<plat::Process> second;
  answerWith("NEWPASS", [&](IFrameWindow&) {
    plat::ProcessOptions options;
    options.redirectOutput = true;
    second.emplace(plat::Process::start(DAEMONCLIENT_PROGRAM, {"userid", kChannel}, options));
    char said[7] = {};
    ASSERT_TRUE(second->output().waitReadable(plat::Timeout(20000)));
    ASSERT_EQ(second->output().read(said, 6), 6u);
    EXPECT_STREQ(said, "asking");
    // It finds no password kept and the lock held: it waits.
    EXPECT_FALSE(second->wait(plat::Timeout(1000))) << "the second caller did not wait for the lock";
  });
  char buffer[268] = {};
  EXPECT_EQ(NylUserIdPwd(kChannel, buffer, sizeof buffer, 1), 0);
  ASSERT_TRUE(second);
  const std::optional<int> code = second->wait(plat::Timeout(20000));
  if (!code) second->kill();
  const std::string said = second->output().readAll();
  EXPECT_EQ(code, std::optional<int>(0)) << said;
  EXPECT_EQ(said, "\nSTORED with a password\n");
  EXPECT_EQ(offered.size(), 1u);
  std::memset(buffer, 0, sizeof buffer);
  ASSERT_EQ(NylUserIdPwd(kChannel, buffer, sizeof buffer, 0), 0);
  EXPECT_STREQ(buffer, "STORED");
  EXPECT_STREQ(buffer + 11, "NEWPASS") << "the values stored stay";
}

// ---- the job's current library ---------------------------------------------------

TEST_F(DaemonPath, SignonSetsTheCurrentLibraryAndGetCurLibKeepsItsCache) {
  hostsim::HostLibrary library(hostRoot_.path());
  library.putMemberText("MYLIB", "QRPGSRC", "A", "RPG", "x\n");
  library.putMemberText("OTHERLIB", "QRPGSRC", "A", "RPG", "x\n");
  registerServer();
  // The store tells the user once that a connected server takes the change
  // at its next connection.
  struct Answered {
    Answered() { setModalAnswer([](IFrameWindow& frame) { frame.dismiss(0); }); }
    ~Answered() { setModalAnswer({}); }
  } answered;
  plat::Library store("linkconfig");
  const auto setCurrentLibrary = store.proc<int (*)(const char*, const char*)>("ccSetCurrentLibrary");
  ASSERT_NE(setCurrentLibrary, nullptr);
  ASSERT_EQ(NylConnectXCB(kServer), 0);
  ASSERT_EQ(signon(kServer), 0) << "nothing configured: no command";
  unsigned char marks[512] = {};
  const auto mark = [&] {
    marks[0] = 140;
    HVNC_Run_Host_Cmd("localhost", "SNDMSG MSG(MARK) TOUSR(QSYSOPR)", marks);
  };

  // The job has no current library yet: the configured one is set, when it
  // is one the host takes as a name.
  struct Case {
    const char* configured;
    const char* command;  // "": none is sent
  };
  const Case cases[] = {
      {"*USRPRF", ""},
      {"MYLIB; DLTLIB X", ""},
      {"MYLIB", "CHGCURLIB MYLIB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configured);
    ASSERT_EQ(setCurrentLibrary(kServer, c.configured), 0);
    mark();
    EXPECT_EQ(signon(kServer), 0);
    EXPECT_EQ(commandServer_.lastCommand(), *c.command ? c.command : "SNDMSG MSG(MARK) TOUSR(QSYSOPR)");
  }
  EXPECT_EQ(hostsim::jobCurrentLibrary(hostRoot_.path(), "QUSER"), "MYLIB");

  // Once the job has one, the daemon's answer wins over the configuration.
  ASSERT_EQ(setCurrentLibrary(kServer, "OTHERLIB"), 0);
  EXPECT_EQ(signon(kServer), 0);
  EXPECT_EQ(commandServer_.lastCommand(), "CHGCURLIB MYLIB");

  // The location's cache holds the library as it stood at the connection
  // (none); a refresh asks the host and fills the cache with the host's 10
  // characters, blanks included.
  QRECB cb = newBlock(0, "NYLOPEN");
  char current[11] = "garbage";
  EXPECT_EQ(GetCurLib(&cb, current, 0), 0);
  EXPECT_STREQ(current, "");
  EXPECT_EQ(GetCurLib(&cb, current, 1), 0);
  EXPECT_STREQ(current, "MYLIB     ");
  std::strcpy(current, "garbage");
  EXPECT_EQ(GetCurLib(&cb, current, 0), 0);
  EXPECT_STREQ(current, "MYLIB     ");
  // A new connection's cache holds the job's library in the same form.
  setXcbWord(record().xcb, xcb::kHostCcsid, 0);
  ASSERT_EQ(NylConnectXCB(kServer), 0);
  std::strcpy(current, "garbage");
  EXPECT_EQ(GetCurLib(&cb, current, 0), 0);
  EXPECT_STREQ(current, "MYLIB     ");

  QRECB unknown = cb;
  std::strcpy(unknown.serverName, "NOSUCH");
  EXPECT_EQ(GetCurLib(&unknown, current, 0), QRERC_PROG_ERR);
}

// ---- user spaces and server kinds ------------------------------------------------

TEST_F(DaemonPath, UserSpaceAttributesAreChangedAndReadOnTheHost) {
  registerServer();
  ASSERT_EQ(NylConnectXCB(kServer), 0);
  ASSERT_EQ(signon(kServer), 0);
  hostsim::writeUserSpace("QUSER", "REPLY", std::string(40, 'x'));
  const char* qualified = "REPLY     *CURLIB   ";
  const auto errorCode = [] {
    std::vector<unsigned char> e(116, 0);
    e[0] = 116;  // bytes provided, workstation order
    return e;
  };

  // Attributes: one attribute, the size (key 1), 4 bytes long, 100.
  const uint32_t attributes[4] = {1, 1, 4, 100};
  char spaceLibrary[10] = {};
  std::vector<unsigned char> error = errorCode();
  ASSERT_EQ(QUSCUSAT(kServer, spaceLibrary, qualified, attributes, error.data()), 0);
  EXPECT_EQ(std::string(spaceLibrary, 10), "QTEMP     ");
  EXPECT_EQ(littleWord(error.data() + 4), 0u) << "no exception";
  ASSERT_TRUE(hostsim::readUserSpace("QUSER", "REPLY"));
  EXPECT_EQ(hostsim::readUserSpace("QUSER", "REPLY")->size(), 100u);

  unsigned char receiver[24] = {};
  error = errorCode();
  ASSERT_EQ(QUSRUSAT(kServer, receiver, sizeof receiver, "SPCA0100", qualified, error.data()), 0);
  EXPECT_EQ(littleWord(receiver + 8), 100u) << "the size, native";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(receiver) + 14, 10), "QTEMP     ");

  error = errorCode();
  ASSERT_EQ(QUSCUSAT(kServer, spaceLibrary, "NOSPACE   *CURLIB   ", attributes, error.data()), 0);
  EXPECT_NE(littleWord(error.data() + 4), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(error.data()) + 8, 7), "CPF9801");
  EXPECT_EQ(QUSCUSAT("NOSUCH", spaceLibrary, qualified, attributes, error.data()), QRERC_PROG_ERR);
}

TEST_F(DaemonPath, WhichServerFindsTheNameInTheTcpList) {
  const std::string table = sharedFilePath(kServerTableName);
  std::ofstream(table) << "SYSA\nDEVSRV # the daemon's server\n";
  struct Case {
    const char* name;
    const char* kind;
  };
  const Case cases[] = {
      {"SYSA", "*TCP"}, {"SYSA/QGPL", "*TCP"}, {"DEVSRV", "*TCP"},
      {"sysa", "*MERROW"},  // the comparison keeps the case
      {"SYS", "*MERROW"},   {"", "*MERROW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<const std::string&>(WhichServer(IString(c.name))), c.kind);
  }
  std::filesystem::remove(table);
  EXPECT_EQ(static_cast<const std::string&>(WhichServer(IString("SYSA"))), "*MERROW");
}

// ---- the check of the workbench's host objects -----------------------------------

TEST_F(DaemonPath, HostObjectCheckComparesTheFixWithTheRelease) {
  registerServer();
  ASSERT_EQ(NylConnectXCB(kServer), 0);
  ASSERT_EQ(signon(kServer), 0);
  std::vector<std::string> told;
  setMessageBoxAnswer([&](const IMessageBoxRequest& r) {
    told.push_back(static_cast<const std::string&>(r.text));
    return IMessageBox::ok;
  });
  struct Case {
    const char* library;  // where the service program stands ("": nowhere)
    const char* level;
    const char* ptf;
    int16_t rc;
    uint8_t releaseIndex;
    const char* fixTold;  // "": nobody is told
  };
  const Case cases[] = {
      {"QMERROW", "V04R04M00", "SF62384", 0, 10, ""},
      {"QMERROW", "V04R04M00", "SF62383", QRERC_PROG_ERR, 10, "SF62384"},
      {"QMERROW", "V05R01M00", "SI01055", QRERC_PROG_ERR, 12, "SI01056"},
      {"QDEVTOOLS", "V05R04M00", "SI60667", 0, 4, ""},
      {"QDEVTOOLS", "V07R05M00", "SF12", QRERC_PROG_ERR, 4, "SF60667"},
      {"", "", "", QRERC_PROG_ERR, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.library) + " " + c.level + " " + c.ptf);
    std::filesystem::remove_all(hostRoot_.path() / "QMERROW");
    std::filesystem::remove_all(hostRoot_.path() / "QDEVTOOLS");
    if (*c.library) hostsim::describeHostObject(hostRoot_.path(), c.library, "ZOLAMERROW", "*SRVPGM", c.level, "9999ZOL", c.ptf);
    // Hosts of V4R3M0 to V5R1M0 are judged by the program beside it (same fix here).
    if (*c.library) hostsim::describeHostObject(hostRoot_.path(), c.library, "ZOLCLSTP", "*PGM", c.level, "9999ZOL", c.ptf);
    told.clear();
    record().xcb.bytes[xcb::kReleaseIndex] = 0;
    setXcbWord(record().xcb, xcb::kCheckDone, 0);
    EXPECT_EQ(NylCheckPTFs(&record()), c.rc);
    EXPECT_EQ(xcbWord(record().xcb, xcb::kCheckDone), 1u) << "the check ran, whatever its outcome";
    EXPECT_EQ(record().xcb.bytes[xcb::kReleaseIndex], c.releaseIndex);
    if (*c.fixTold) {
      ASSERT_EQ(told.size(), 1u);
      EXPECT_NE(told[0].find(c.fixTold), std::string::npos) << told[0];
      EXPECT_NE(told[0].find("9999ZOL"), std::string::npos) << told[0];
    } else {
      EXPECT_TRUE(told.empty());
    }
  }
  setMessageBoxAnswer(nullptr);
}

// ---- CCSID queries ------------------------------------------------------------------

TEST_F(DaemonPath, CcsidQueriesAskTheHostAndMapItsFeedback) {
  registerServer();
  ASSERT_EQ(NylConnectXCB(kServer), 0);
  uint32_t ccsid = 0;
  EXPECT_EQ(NylGetRelatedDefaultCCSID(kServer, 37, 0, 0, nullptr, 0), QRERC_NULL_CCSIDR);
  EXPECT_EQ(NylGetRelatedDefaultCCSID(kServer, 37, 0, 0, &ccsid, 0), 0);
  EXPECT_EQ(ccsid, 37u);
  EXPECT_EQ(NylGetRelatedDefaultCCSID(kServer, 61234, 0, 0, &ccsid, 0), QRERC_NO_ENTRY)
      << "feedback 1, 1: 768 + 16 + 1";
  EXPECT_EQ(NylGetRelatedDefaultCCSID("NOSUCH", 37, 0, 0, &ccsid, 0), QRERC_TOLQA_COMM_ONLY);

  uint32_t count = 32, fourth = 0;
  uint32_t list[32] = {};
  EXPECT_EQ(NylGetESCSEPElements("LOCAL", 37, 32, &count, &fourth, list, 0), QRERC_INACT);
  EXPECT_EQ(NylGetESCSEPElements(kServer, 37, 32, &count, &fourth, list, 0), 0);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(fourth, 0x1100u);
  EXPECT_EQ(list[0], 697u) << "the list's entries in the workstation's order";
  EXPECT_EQ(list[1], 37u);
  EXPECT_EQ(NylGetESCSEPElements(kServer, 61234, 32, &count, &fourth, list, 0), QRERC_NO_ENTRY);
}

TEST_F(DaemonPath, CcsidAnswersAreKeptInTheLocalCache) {
  testsupport::TempDir cache("hqccsidcache");
  std::snprintf(szLSFDir, kLsfDirSize, "%s", cache.path().c_str());
  registerServer();
  ASSERT_EQ(NylConnectXCB(kServer), 0);
  const auto hostCalls = [&] { return commandServer_.signons(); };  // each query that goes out signs on
  uint32_t ccsid = 0;

  struct Step {
    const char* what;
    uint32_t ccsidAsked;
    uint32_t flags;
    int16_t rc;
    uint32_t ccsid;
    bool host;
  };
  const Step steps[] = {
      {"a new entry is filled from the host", 37, 0x10, QRERC_CACHE_NF_CREATED, 37, true},
      {"then it answers alone", 37, 0x10, 0, 37, false},
      {"a refresh asks the host again", 37, 0x90, 0, 37, true},
      {"the host's feedback is kept", 61234, 0x10, QRERC_NO_ENTRY, 0, true},
      {"and given again without the host", 61234, 0x10, QRERC_NO_ENTRY, 0, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const int before = hostCalls();
    ccsid = 0;
    EXPECT_EQ(NylGetRelatedDefaultCCSID(kServer, step.ccsidAsked, 0, 0, &ccsid, step.flags), step.rc);
    if (step.rc != QRERC_NO_ENTRY) { EXPECT_EQ(ccsid, step.ccsid); }
    EXPECT_EQ(hostCalls() > before, step.host);
  }

  uint32_t count = 32, fourth = 0;
  uint32_t list[32] = {};
  EXPECT_EQ(NylGetESCSEPElements(kServer, 37, 32, &count, &fourth, list, 0x10), QRERC_CACHE_NF_CREATED);
  count = 32;
  std::memset(list, 0, sizeof list);
  const int before = hostCalls();
  EXPECT_EQ(NylGetESCSEPElements(kServer, 37, 32, &count, &fourth, list, 0x10), 0);
  EXPECT_EQ(hostCalls(), before);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(fourth, 0x1100u);
  EXPECT_EQ(list[0], 697u);
  EXPECT_EQ(list[1], 37u);

  // A damaged entry is reported, not believed.
  for (const auto& entry : std::filesystem::directory_iterator(cache.path()))
    if (entry.path().extension() != ".") std::ofstream(entry.path(), std::ios::binary) << std::string("\x03\x00" "abc", 5);
  ccsid = 99;
  EXPECT_EQ(NylGetRelatedDefaultCCSID(kServer, 37, 0, 0, &ccsid, 0x10), QRERC_CACHE_IOERROR);
  EXPECT_EQ(ccsid, 0u) << "no half answer";
  count = 32;
  EXPECT_EQ(NylGetESCSEPElements(kServer, 37, 32, &count, &fourth, list, 0x10), QRERC_CACHE_IOERROR);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(NylGetRelatedDefaultCCSID(kServer, 37, 0, 0, &ccsid, 0x90), 0) << "a refresh mends it";
  EXPECT_EQ(NylGetRelatedDefaultCCSID(kServer, 37, 0, 0, &ccsid, 0x10), 0);
  EXPECT_EQ(ccsid, 37u);
  szLSFDir[0] = '\0';
}

// ---- the daemon dies ---------------------------------------------------------------

TEST_F(DaemonPath, DaemonKilledMidRequestGivesTheCallerAnErrorInTime) {
  registerServer();
  ASSERT_EQ(NylConnectXCB(kServer), 0);
  const std::optional<uint32_t> pid = daemonPid();
  ASSERT_TRUE(pid);

  // The daemon stops answering with the request on its way; then it dies.
  ASSERT_EQ(::kill(pid_t(*pid), SIGSTOP), 0);
  QRECB cb = newBlock(1, "NYLOPEN");
  const std::string request = message(1, 0, {"MYLIB/QDDSSRC(BIG)"});
  int16_t rc = 0;
  Clock::duration took{};
  std::atomic<bool> done{false};
  std::thread caller([&] {
    const auto start = Clock::now();
    rc = VSendRequest(&cb, request.data(), uint16_t(request.size()), "*YES      ");
    took = Clock::now() - start;
    done = true;
  });
  // The request reaches the daemon through the window thread, this one: it
  // keeps taking its events while the caller waits.
  const auto pump = [](std::chrono::milliseconds span) {
    for (const auto until = Clock::now() + span; Clock::now() < until;) {
      IApplication::current().dispatchEventsFromQueue();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  pump(std::chrono::milliseconds(300));
  ::kill(pid_t(*pid), SIGKILL);
  for (const auto until = Clock::now() + std::chrono::seconds(10); !done && Clock::now() < until;)
    pump(std::chrono::milliseconds(20));
  caller.join();
  EXPECT_EQ(rc, QRERC_PROG_ERR);
  EXPECT_LT(took, std::chrono::seconds(3));

}

TEST_F(DaemonPath, DaemonEndsByItselfOnceItsClientsHaveEndedAndAtOnceWhenAsked) {
  const ScopedEnv idle("OSTRIN_DAEMON_IDLE", "1");
  registerServer();
  auto run = [](const char* program, const std::vector<std::string>& args) {
    plat::Process p = plat::Process::start(program, args);
    const std::optional<int> code = p.wait(plat::Timeout(20000));
    if (!code) p.kill();
    return code;
  };
  auto goneWithin = [](std::chrono::milliseconds limit) {
    for (const auto deadline = Clock::now() + limit; Clock::now() < deadline;) {
      if (!daemonPid()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return !daemonPid();
  };

  // A client of its own connects, which starts the daemon, and ends.
  ASSERT_EQ(run(DAEMONCLIENT_PROGRAM, {kServer}), std::optional<int>(0));
  ASSERT_TRUE(daemonPid()) << "the client started the daemon";
  EXPECT_TRUE(goneWithin(std::chrono::seconds(4))) << "the daemon outlived its only client";

  // While a client runs the daemon stays, however long it has no event.
  ASSERT_EQ(NylConnectXCB(kServer), 0);
  const std::optional<uint32_t> pid = daemonPid();
  ASSERT_TRUE(pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_EQ(daemonPid(), pid) << "the daemon ended under a client that runs";

  // "/exit" ends it at once.
  EXPECT_EQ(run(HOSTDAEMON_PROGRAM, {"/exit"}), std::optional<int>(0));
  EXPECT_TRUE(goneWithin(std::chrono::seconds(1)));
}

// ---- what the daemon finds: the test plays the daemon ---------------------------

// A window of this process that takes the daemon's place: it publishes the
// presence block and copies out each block the client names.
class FakeDaemon : public IHandler {
public:
  FakeDaemon() : frame_(IString("fake daemon"), 1) {
    handleEventsFor(&frame_);
    IMessageBus::registerWindow(frame_);
    const std::string text = std::to_string(frame_.handle().asUnsigned()) + " fake";
    presence_.emplace(plat::SharedMemory::create(kNylDaemonMemory, 8 + 64));
    std::memcpy(static_cast<char*>(presence_->data()) + 8, text.c_str(), text.size() + 1);
  }
  ~FakeDaemon() override { IMessageBus::unregisterWindow(frame_); }

  bool dispatchHandlerEvent(IEvent& e) override {
    if (e.eventId() != 5010 && e.eventId() != 5015) return false;
    const std::string name = "/SHAREMEM/" + std::to_string(e.parameter1().asUnsignedLong());
    std::optional<plat::SharedMemory> block = plat::SharedMemory::open(name);
    const std::lock_guard<std::mutex> hold(lock_);
    if (block) {
      const auto* bytes = static_cast<const char*>(block->data()) + 8;
      if (e.eventId() == 5015) uploads.emplace_back(bytes + kControlBlock, kBlock);
      else requests.emplace_back(bytes, block->size() - 8);
    }
    e.setResult(0ul);
    return true;
  }
  // Runs `call` on a thread of its own while this thread serves the window.
  void serve(const std::function<void()>& call) {
    bool done = false;
    std::thread caller([&] {
      call();
      done = true;
    });
    IApplication::current().waitUntil([&] { return bool(done); }, 30000);
    caller.join();
  }

  std::mutex lock_;
  std::vector<std::string> requests;
  std::vector<std::string> uploads;

private:
  IFrameWindow frame_;
  std::optional<plat::SharedMemory> presence_;
};

TEST_F(DaemonPath, RequestBlockLayout) {
  registerServer();
  FakeDaemon daemon;
  std::string data(100, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = char(i);
  QRECB cb = newBlock(4, "NYLOPEN");
  cb.flags = 0x01020304;
  int16_t rc = -1;
  uint32_t thread = 0;
  daemon.serve([&] {
    thread = plat::currentThreadId();
    rc = VSendRequest(&cb, data.data(), 100, "*YES      ");
  });
  ASSERT_EQ(rc, 0);
  ASSERT_EQ(daemon.requests.size(), 1u);
  const std::string& block = daemon.requests[0];
  ASSERT_EQ(block.size(), 617u);
  EXPECT_EQ(block.substr(0, kControlBlock), std::string(reinterpret_cast<const char*>(&cb), kControlBlock));
  EXPECT_EQ(block.substr(4, 4), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(block.substr(470, 10), "NYLOPEN   ");
  EXPECT_EQ(block.substr(505, 2), std::string("\x64\x00", 2)) << "the length, least significant byte first";
  EXPECT_EQ(block.substr(507, 100), data);
  EXPECT_EQ(block.substr(607), "*YES      ");
  EXPECT_EQ(NylGetNamedSharedMem(("/SHAREMEM/" + std::to_string(thread)).c_str()), nullptr)
      << "the request block is gone after the send";
}

TEST_F(DaemonPath, TransferSpaceRequestKeepsItsCopyAndNamesItsSpace) {
  registerServer();
  FakeDaemon daemon;
  QRECB cb = newBlock(12, "NYLOPEN");
  const std::string data = message(2, 0xC000, {"MYLIB/QDDSSRC(X)"});
  int16_t rc = -1;
  uint32_t thread = 0;
  daemon.serve([&] {
    thread = plat::currentThreadId();
    rc = VSendRequest(&cb, data.data(), uint16_t(data.size()), "*YES      ");
  });
  ASSERT_EQ(rc, 0);
  EXPECT_NE(cb.transferSpace, 0u);
  EXPECT_NE(cb.requestCopy, 0u);
  EXPECT_EQ(cb.requestLength, data.size());
  EXPECT_EQ(cb.transferCount, 0u);
  const std::string space = std::string("/SHAREMEM/") + kServer + std::to_string(thread) + "NYLOPEN   ";
  std::optional<plat::SharedMemory> view = plat::SharedMemory::open(space);
  ASSERT_TRUE(view) << "the client holds its transfer space";
  EXPECT_EQ(view->size(), kBlock + 8);
  view.reset();
  NylReleaseLinkBuffers(&cb);
  EXPECT_FALSE(plat::SharedMemory::open(space)) << "released with the request";
  EXPECT_EQ(cb.transferSpace, 0u);
  EXPECT_EQ(cb.requestCopy, 0u);
}

TEST_F(DaemonPath, UploadBlocksPackRecordsWithoutGaps) {
  registerServer();
  struct Case {
    const char* what;
    std::vector<std::size_t> records;  // data lengths
    std::size_t blocks;
  };
  const Case cases[] = {
      {"no records: the doubled end record alone", {}, 1},
      {"a record that fills the block exactly", {kBlock - 2}, 2},
      {"the end record split over two blocks", {kBlock - 2 - 3}, 2},
      {"a record longer than a whole block", {40000}, 2},
      {"a thousand source records", std::vector<std::size_t>(1000, 92), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDaemon daemon;
    std::string expected;
    QRECB cb = newBlock(13, "NYLPUTFILE");
    cb.transferCount = 1;
    int16_t rc = 0;
    daemon.serve([&] {
      for (std::size_t n : c.records) {
        std::string record(n, '\0');
        for (std::size_t i = 0; i < n; ++i) record[i] = char('A' + i % 26);
        expected += big16(n) + record;
        if ((rc = VSendRequest(&cb, record.data(), uint16_t(n), "*NO       ")) != 0) return;
      }
      const char end[2] = {'\xFF', '\xFF'};
      rc = VSendRequest(&cb, end, 2, "*NO       ");
    });
    expected += std::string("\x00\x02\xFF\xFF\x00\x02\xFF\xFF", 8);
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(daemon.uploads.size(), c.blocks);
    std::string joined;
    for (const std::string& b : daemon.uploads) joined += b;
    EXPECT_EQ(joined.substr(0, expected.size()), expected);
    EXPECT_EQ(joined.find_first_not_of('\0', expected.size()), std::string::npos) << "zeros behind the end";
    EXPECT_EQ(cb.transferCount, 0u);
    EXPECT_EQ(cb.transferSpace, 0u);
  }
}

TEST_F(DaemonPath, DaemonThatDiesAfterTakingTheRequestEndsTheWaitForTheReply) {
  registerServer();
  QRECB cb = newBlock(1, "NYLOPEN");
  const std::string request = message(1, 0, {"MYLIB/QDDSSRC(X)"});
  {
    FakeDaemon daemon;  // takes the request and never replies
    int16_t rc = -1;
    daemon.serve([&] { rc = VSendRequest(&cb, request.data(), uint16_t(request.size()), "*YES      "); });
    ASSERT_EQ(rc, 0);
  }
  std::vector<unsigned char> buffer(100);
  uint32_t length = uint32_t(buffer.size());
  const auto start = Clock::now();
  EXPECT_EQ(NylSpaceRead(buffer.data(), &length, &cb), QRERC_PROG_ERR);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3)) << "not the whole reply limit";
  NylReleaseLinkBuffers(&cb);
}

}  // namespace
