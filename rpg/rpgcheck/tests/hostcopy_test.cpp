// /COPY members of a run on a host system, read from the stand-in host over
// the server path: the communication daemon (started on demand), the
// stand-in's sign-on and command servers and its host file system in a
// temporary folder.
#include "comm/hostquery/hostquery.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/recordlink/recordlink.h"
#include "platform/host/commandserver.h"
#include "platform/host/hostprograms.h"
#include "platform/host/signonserver.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/sharedmemory.h"
#include "rpg/rpgcheck/tests/runfixture.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

namespace {

using rpgtest::briefs;
using rpgtest::cols;
using testsupport::ScopedEnv;
constexpr const char* kServer = "RPGSRV";

std::string copy_line(const std::string& operand) { return cols({{7, "/COPY " + operand}}); }

class HostCopyMembers : public ::testing::Test {
protected:
  void SetUp() override {
    ServerXcb block{};
    setXcbWord(block, xcb::kPathFlag, 1);
    setXcbText(block, xcb::kDaemonServerName, 9, kServer);
    setXcbText(block, xcb::kPartnerName, xcb::kPartnerNameSize, "localhost");
    setXcbText(block, xcb::kUserId, xcb::kUserIdSize, "QUSER");
    NylProtectPassword(kServer, "SECRET", block.bytes + xcb::kPassword);
    ASSERT_EQ(SMSDLGregister(kServer, "400", block.bytes), 0);
  }
  void TearDown() override {
    NylExitProc(kServer);
    HVNC_Shutdown_Server_TCP("localhost");
    // The daemon this test started ends with it.
    for (int i = 0; i < 250; ++i) {
      std::optional<plat::SharedMemory> presence = plat::SharedMemory::open(kNylDaemonMemory);
      if (!presence) break;
      const auto* head = static_cast<const unsigned char*>(presence->data()) + 4;
      ::kill(pid_t(head[0] | head[1] << 8 | head[2] << 16 | head[3] << 24), SIGKILL);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  static std::string text_of(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
  }

  std::map<std::string, std::string> users_{{"QUSER", "SECRET"}};
  testsupport::TempDir hostRoot_{"rpghost-host"};
  ScopedEnv hostRootEnv_{"OSTRIN_HOST_ROOT", hostRoot_.path().string()};
  hostsim::HostLibrary library_{hostRoot_.path()};
  hostsim::SignonServer signonServer_{users_};
  hostsim::CommandServer commandServer_{users_};
  ScopedEnv signonPort_{"OSTRIN_SIGNON_PORT", std::to_string(signonServer_.port())};
  ScopedEnv commandPort_{"OSTRIN_REMOTE_COMMAND_PORT", std::to_string(commandServer_.port())};
  ScopedEnv replyLimit_{"OSTRIN_DAEMON_WAIT", "20"};
};

TEST_F(HostCopyMembers, AMemberOnTheHostIsReadAndAMissingOneIsReported) {
  library_.putMemberText("MYLIB", "QRPGLESRC", "PROTOS", "RPGLE",
                         text_of({rpgtest::kDefinitionLine, cols({{6, "D"}, {7, "Other"}, {24, "S"}, {39, "5"},
                                                                  {40, "A"}})}));
  // After the inner member, a definition follows the calculation in OUTER.
  library_.putMemberText("MYLIB", "QRPGLESRC", "OUTER",
                         "RPGLE", text_of({copy_line("PROTOS"), rpgtest::kCalcLine, rpgtest::kDefinitionLine}));
  struct Case {
    const char* name;
    std::vector<std::string> main;
    briefs expected;
  };
  const Case cases[] = {
      // Definitions from the member come before the calculations: nothing
      // to report.
      {"library list", {copy_line("QRPGLESRC,PROTOS"), rpgtest::kCalcLine}, {}},
      {"named library", {copy_line("MYLIB/QRPGLESRC,PROTOS"), rpgtest::kCalcLine}, {}},
      // Read after a calculation, each member line is out of order, in file 2.
      {"records in order",
       {rpgtest::kCalcLine, copy_line("PROTOS")},
       {"RNF0257@2/1:6", "RNF0257@2/2:6"}},
      // A member that copies another goes on after the inner one ended.
      {"nested members",
       {copy_line("QRPGLESRC,OUTER"), rpgtest::kCalcLine},
       {"RNF0257@2/3:6"}},
      {"missing member", {copy_line("QRPGLESRC,NONE"), rpgtest::kCalcLine}, {"RNF0273@1:13"}},
      {"missing file", {copy_line("MYLIB/NOFILE,PROTOS"), rpgtest::kCalcLine}, {"RNF0273@1:13"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rpgtest::fixture_dir d;
    d.write("main.rpgle", c.main);
    const auto outcome = d.verify("main.rpgle", nullptr, kServer);
    EXPECT_EQ(outcome.brief(), c.expected) << outcome.events;
  }
}

TEST_F(HostCopyMembers, AMemberMayNotCopyItself) {
  // The main source is named as the host member it stands for.
  rpgtest::fixture_dir d;
  d.write("MYLIB/QRPGLESRC(MAIN)", {copy_line("MYLIB/QRPGLESRC,MAIN"), rpgtest::kCalcLine});
  library_.putMemberText("MYLIB", "QRPGLESRC", "MAIN", "RPGLE", text_of({rpgtest::kCalcLine}));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(d.path());
  rpgcheck::verify_options options;
  rpgcheck::set_default_options(options);
  const std::string events = (d.path() / "run.EVT").string();
  rpgcheck::verify_call_block block{kServer, "MYLIB/QRPGLESRC(MAIN)", events.c_str(), &options};
  const int result = LScompCall(nullptr, rpgcheck::kCallRunWithoutEditor, nullptr, nullptr,
                                reinterpret_cast<void**>(&block));
  std::filesystem::current_path(before);
  rpgtest::run_outcome outcome;
  outcome.events = testsupport::readFile(events);
  outcome.messages = rpgtest::parse_events(outcome.events);
  EXPECT_EQ(outcome.brief(), (briefs{"RNF0273@1:13"})) << outcome.events;
  EXPECT_NE(result, rpgcheck::kRunHostMissing);
}

}  // namespace
