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
#include "standins/host/tests/servedhost.h"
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

class host_server_fixture : public hosttest::ServedHostTest {
protected:
  host_server_fixture() : ServedHostTest(kHostServer, "rpghost-host") {}

  static std::string text_of(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
  }
};

}  // namespace rpgtest
