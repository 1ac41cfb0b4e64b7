// The stand-in host's servers for tests on the daemon path: a host file
// system in a temporary directory, the sign-on and remote command servers
// on loopback for user QUSER, and the settings that point the daemon at
// them. Each lives as long as the object.
#pragma once

#include <map>
#include <string>

#include "platform/testsupport/testsupport.h"
#include "standins/host/commandserver.h"
#include "standins/host/hostprograms.h"
#include "standins/host/signonserver.h"

namespace hosttest {

struct StandInHost {
  std::map<std::string, std::string> users{{"QUSER", "SECRET"}};
  testsupport::TempDir root{"standin-host"};
  testsupport::ScopedEnv rootEnv{"OSTRIN_HOST_ROOT", root.path().string()};
  hostsim::HostLibrary library{root.path()};
  hostsim::SignonServer signonServer{users};
  hostsim::CommandServer commandServer{users};
  testsupport::ScopedEnv signonPort{"OSTRIN_SIGNON_PORT", std::to_string(signonServer.port())};
  testsupport::ScopedEnv commandPort{"OSTRIN_REMOTE_COMMAND_PORT", std::to_string(commandServer.port())};
  testsupport::ScopedEnv replyLimit{"OSTRIN_DAEMON_WAIT", "20"};
};

}  // namespace hosttest
