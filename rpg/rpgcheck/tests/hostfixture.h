// The stand-in host over the server path for tests of a run on a host
// system: the communication daemon (started on demand), the stand-in's
// sign-on and command servers and its host file system in a temporary
// folder, the server RPGSRV registered for them.
#pragma once

#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/tests/daemonserver.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/recordlink/recordlink.h"
#include "standins/host/commandserver.h"
#include "standins/host/hostprograms.h"
#include "standins/host/signonserver.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/sharedmemory.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace rpgtest {

constexpr const char* kHostServer = "RPGSRV";

class host_server_fixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(hosttest::registerDaemonServer(kHostServer), 0);
  }
  void TearDown() override {
    NylExitProc(kHostServer);
    HVNC_Shutdown_Server_TCP("localhost");
    hosttest::stopTestDaemon();
  }

  static std::string text_of(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
  }

  std::map<std::string, std::string> users_{{"QUSER", "SECRET"}};
  testsupport::TempDir hostRoot_{"rpghost-host"};
  testsupport::ScopedEnv hostRootEnv_{"OSTRIN_HOST_ROOT", hostRoot_.path().string()};
  hostsim::HostLibrary library_{hostRoot_.path()};
  hostsim::SignonServer signonServer_{users_};
  hostsim::CommandServer commandServer_{users_};
  testsupport::ScopedEnv signonPort_{"OSTRIN_SIGNON_PORT", std::to_string(signonServer_.port())};
  testsupport::ScopedEnv commandPort_{"OSTRIN_REMOTE_COMMAND_PORT", std::to_string(commandServer_.port())};
  testsupport::ScopedEnv replyLimit_{"OSTRIN_DAEMON_WAIT", "20"};
};

}  // namespace rpgtest
