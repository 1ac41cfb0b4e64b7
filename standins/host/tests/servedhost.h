// The stand-in host over the server path, for tests of what runs on a host
// system: the communication daemon (started on demand), the stand-in's
// sign-on and command servers on the loopback address with one user, its
// host file system in a temporary folder, and a server registered for them;
// all of it stopped when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/tests/daemonserver.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/recordlink/recordlink.h"
#include "platform/testsupport/testsupport.h"
#include "standins/host/commandserver.h"
#include "standins/host/hostprograms.h"
#include "standins/host/signonserver.h"

namespace hosttest {

class ServedHostTest : public ::testing::Test {
protected:
  // `server`: the name the test's requests use; `folder`: the temporary
  // folder's name.
  ServedHostTest(const char* server, const char* folder) : server_(server), hostRoot_(folder) {}
  void SetUp() override { ASSERT_EQ(registerDaemonServer(server_), 0); }
  void TearDown() override {
    NylExitProc(server_);
    HVNC_Shutdown_Server_TCP("localhost");
    stopTestDaemon();
  }

  const char* server_;
  std::map<std::string, std::string> users_{{"QUSER", "SECRET"}};
  testsupport::TempDir hostRoot_;
  testsupport::ScopedEnv hostRootEnv_{"OSTRIN_HOST_ROOT", hostRoot_.path().string()};
  hostsim::HostLibrary library_{hostRoot_.path()};
  hostsim::SignonServer signonServer_{users_};
  hostsim::CommandServer commandServer_{users_};
  testsupport::ScopedEnv signonPort_{"OSTRIN_SIGNON_PORT", std::to_string(signonServer_.port())};
  testsupport::ScopedEnv commandPort_{"OSTRIN_REMOTE_COMMAND_PORT", std::to_string(commandServer_.port())};
  testsupport::ScopedEnv replyLimit_{"OSTRIN_DAEMON_WAIT", "20"};
};

}  // namespace hosttest
