// The stand-in host over the server path for the organizer's tests: the
// communication daemon (started on demand), the stand-in's sign-on and
// command servers and its host file system in a temporary folder, one
// server registered for them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/tests/daemonserver.h"
#include "comm/recordlink/recordlink.h"
#include "platform/testsupport/testsupport.h"
#include "standins/host/commandserver.h"
#include "standins/host/hostprograms.h"
#include "standins/host/signonserver.h"
#include "workbench/projectdesk/projectmodel.h"

class DeskHostTest : public ::testing::Test {
protected:
  explicit DeskHostTest(const char* server) : server_(server) {}
  void SetUp() override {
    ASSERT_EQ(hosttest::registerDaemonServer(server_), 0);
    resetProjectOptions(context_.options);
  }
  void TearDown() override {
    NylExitProc(server_);
    HVNC_Shutdown_Server_TCP("localhost");
    hosttest::stopTestDaemon();
  }

  const char* server_;
  std::map<std::string, std::string> users_{{"QUSER", "SECRET"}};
  testsupport::TempDir hostRoot_{"deskhost"};
  testsupport::ScopedEnv hostRootEnv_{"OSTRIN_HOST_ROOT", hostRoot_.path().string()};
  hostsim::HostLibrary library_{hostRoot_.path()};
  hostsim::SignonServer signonServer_{users_};
  hostsim::CommandServer commandServer_{users_};
  testsupport::ScopedEnv signonPort_{"OSTRIN_SIGNON_PORT", std::to_string(signonServer_.port())};
  testsupport::ScopedEnv commandPort_{"OSTRIN_REMOTE_COMMAND_PORT", std::to_string(commandServer_.port())};
  testsupport::ScopedEnv replyLimit_{"OSTRIN_DAEMON_WAIT", "20"};
  ActionContext context_;
};
