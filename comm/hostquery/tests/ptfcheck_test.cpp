// The check of the workbench's host objects on a daemon-path server: which
// object description the host's release and fix level are read from, and
// what the user is told.
#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/tests/daemonserver.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/linkpipe/ipcglobal.h"
#include "platform/classlib/gui/iheadless.h"
#include "standins/host/commandserver.h"
#include "standins/host/hostapis.h"
#include "standins/host/signonserver.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/sharedmemory.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::ScopedEnv;
constexpr const char* kServer = "PTFSRV";

class HostObjectCheck : public ::testing::Test {
protected:
  void SetUp() override {
    // The three steps build on each other, so each is an ASSERT: a failure leaves SetUp at once
    // and the test body is skipped, though TearDown still runs.
    ASSERT_EQ(hosttest::registerDaemonServer(kServer), 0);
    ASSERT_EQ(NylConnectXCB(kServer), 0);
    ASSERT_EQ(signon(kServer), 0);
    // Message boxes are answered with ok at once, and their texts are kept in told_ for the test
    // to examine. The handler holds this, so TearDown must take it away before the fixture is
    // gone.
    setMessageBoxAnswer([this](const IMessageBoxRequest& r) {
      told_.push_back(static_cast<const std::string&>(r.text));
      return IMessageBox::ok;
    });
  }
  void TearDown() override {
    setMessageBoxAnswer(nullptr);
    Signoff("localhost");
    NylExitProc(kServer);
    hosttest::stopTestDaemon();
  }
  ActiveServerRecord& record() {
    ActiveServerRecord* r = SMSDLGactive(kServer);
    EXPECT_NE(r, nullptr);
    return *r;
  }

  // Declaration order matters from here on: the servers are constructed from users_, and the
  // environment entries read the root's path and the servers' ports.
  std::map<std::string, std::string> users_{{"QUSER", "SECRET"}};
  testsupport::TempDir hostRoot_{"hqptf-host"};
  ScopedEnv hostRootEnv_{"OSTRIN_HOST_ROOT", hostRoot_.path().string()};
  hostsim::SignonServer signonServer_{users_};
  hostsim::CommandServer commandServer_{users_};
  ScopedEnv signonPort_{"OSTRIN_SIGNON_PORT", std::to_string(signonServer_.port())};
  ScopedEnv commandPort_{"OSTRIN_REMOTE_COMMAND_PORT", std::to_string(commandServer_.port())};
  ScopedEnv replyLimit_{"OSTRIN_DAEMON_WAIT", "20"};
  std::vector<std::string> told_;
};

// Hosts above V4R2M0 up to V5R1M0 are judged by the program ZOLCLSTP in
// QMERROW; without it by the service program in QDEVTOOLS; other releases by
// the service program alone.
TEST_F(HostObjectCheck, MiddleReleasesAreJudgedByTheProgramInPlaceOfTheServiceProgram) {
  struct Case {
    const char* level;
    const char* servicePtf;    // ZOLAMERROW *SRVPGM in QMERROW
    const char* programPtf;    // ZOLCLSTP *PGM in QMERROW ("": missing)
    const char* otherPtf;      // ZOLAMERROW *SRVPGM in QDEVTOOLS ("": missing)
    int16_t rc;
    const char* fixTold;       // "": nobody is told
  };
  // The first two rows swap the same two fixes: with SF62384 on the program the check passes, with
  // SF62383 it fails and names SF62384, whatever the service program has. In the seventh row
  // neither substitute object exists, so the check fails without a message.
  const Case cases[] = {
      {"V04R04M00", "SF62383", "SF62384", "", 0, ""},
      {"V04R04M00", "SF62384", "SF62383", "", QRERC_PROG_ERR, "SF62384"},
      {"V04R03M00", "SF62397", "SF10", "", QRERC_PROG_ERR, "SF62397"},
      {"V05R01M00", "SI00001", "SI01056", "", 0, ""},
      {"V04R05M00", "SF62384", "", "SF62383", QRERC_PROG_ERR, "SF62384"},
      {"V04R05M00", "SF62383", "", "SF62384", 0, ""},
      {"V04R05M00", "SF62384", "", "", QRERC_PROG_ERR, ""},
      {"V04R02M00", "SF62397", "SF10", "", 0, ""},
      {"V05R02M00", "SI60667", "SF10", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " service " + c.servicePtf + " program " + c.programPtf + " other " +
                 c.otherPtf);
    // An empty column means a missing object, so descriptions left by the previous row must go
    // first.
    std::filesystem::remove_all(hostRoot_.path() / "QMERROW");
    std::filesystem::remove_all(hostRoot_.path() / "QDEVTOOLS");
    hostsim::describeHostObject(hostRoot_.path(), "QMERROW", "ZOLAMERROW", "*SRVPGM", c.level, "9999ZOL",
                                c.servicePtf);
    if (*c.programPtf)
      hostsim::describeHostObject(hostRoot_.path(), "QMERROW", "ZOLCLSTP", "*PGM", c.level, "9999ZOL", c.programPtf);
    if (*c.otherPtf)
      hostsim::describeHostObject(hostRoot_.path(), "QDEVTOOLS", "ZOLAMERROW", "*SRVPGM", c.level, "9999ZOL",
                                  c.otherPtf);
    told_.clear();
    // The record is shared by all rows; the release and the done mark are cleared so that no row
    // starts from an earlier result.
    record().xcb.bytes[xcb::kReleaseIndex] = 0;
    setXcbWord(record().xcb, xcb::kCheckDone, 0);
    EXPECT_EQ(NylCheckPTFs(&record()), c.rc);
    // The check counts as done even when it fails.
    EXPECT_EQ(xcbWord(record().xcb, xcb::kCheckDone), 1u);
    if (*c.fixTold) {
      // ASSERT protects the access to told_[0]; a failure here also ends the remaining rows.
      ASSERT_EQ(told_.size(), 1u);
      EXPECT_NE(told_[0].find(c.fixTold), std::string::npos) << told_[0];
    } else {
      EXPECT_TRUE(told_.empty());
    }
  }
}

}  // namespace
