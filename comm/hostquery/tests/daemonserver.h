// Tests against the host stand-in through the communication daemon: a
// server registered on the daemon path to this machine, and the daemon a
// test started stopped at its end.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "comm/hostquery/hostquery.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/linkpipe/ipcglobal.h"
#include "platform/win/sharedmemory.h"

namespace hosttest {

// Registers `server` as a daemon-path server on localhost for user QUSER;
// 0 or the registration's code.
inline int registerDaemonServer(const char* server, const char* password = "SECRET") {
  ServerXcb block{};
  setXcbWord(block, xcb::kPathFlag, 1);
  setXcbText(block, xcb::kDaemonServerName, 9, server);
  setXcbText(block, xcb::kPartnerName, xcb::kPartnerNameSize, "localhost");
  setXcbText(block, xcb::kUserId, xcb::kUserIdSize, "QUSER");
  NylProtectPassword(server, password, block.bytes + xcb::kPassword);
  return SMSDLGregister(server, "400", block.bytes);
}

// Ends the daemon this test started (it would outlive the test otherwise).
inline void stopTestDaemon() {
  for (int i = 0; i < 250; ++i) {
    std::optional<plat::SharedMemory> presence = plat::SharedMemory::open(kNylDaemonMemory);
    if (!presence) break;
    const auto* head = static_cast<const unsigned char*>(presence->data()) + 4;
    ::kill(pid_t(head[0] | head[1] << 8 | head[2] << 16 | head[3] << 24), SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Ends the daemon a test caused as it goes out of scope, whatever the test's
// outcome.
struct DaemonStop {
  ~DaemonStop() { stopTestDaemon(); }
};

}  // namespace hosttest
