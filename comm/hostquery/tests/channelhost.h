// A transport server and stand-in host on loopback for one test suite: the
// host allocates a conversation to the transport server, which registers the
// server name and carries the process's requests to the host programs over
// the host's file system in the suite's temporary directory.
#pragma once

#include "comm/hostquery/hostquery.h"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"
#include "platform/cpic/standin.h"
#include "standins/host/hostsim.h"
#include "platform/testsupport/testsupport.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace hqtest {

class ChannelHost {
public:
  ChannelHost(const char* tempPrefix, const std::string& server) : server_(server), work_(tempPrefix) {
    using namespace std::chrono_literals;
    namespace fs = std::filesystem;
    const fs::path config = work_.path() / "config";
    fs::create_directories(config);
    ::setenv("OSTRIN_CONFIG_DIR", config.c_str(), 1);
    std::ofstream(config / "appctp.conf") << "LINKPIPEALT linkpipealt CCL62MAIN /d /b-\n";
    ::setenv("MERROWTMPDIR", work_.path().c_str(), 1);
    const fs::path bin = work_.path() / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "serverconsole") << "#!/bin/sh\nexit 0\n";
    fs::permissions(bin / "serverconsole", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    ::setenv("PATH", (bin.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    cpic::setLocalLuName("NETA.HOSTLU");

    library_ = std::make_unique<hostsim::HostLibrary>(work_.path() / "hostfs");
    host_.allocate("LINKPIPEALT");
    hostsim::Handshake hs;
    hs.server = server_;
    hs.user = "QUSER";
    hs.job = "123456/QUSER/QZDASOINIT";
    host_.send(hostsim::encodeHandshake(hs), true);
    serving_ = std::thread([this] { hostsim::serveRequests(host_, *library_, "QUSER", &stop_, 60s); });
    // The server registers itself; wait (bounded) until its channel exists.
    std::int32_t busy = 0;
    for (int i = 0; i < 100 && IpcServerBusy(server_.c_str(), &busy) != IpcRcOk; ++i)
      std::this_thread::sleep_for(100ms);
    char type[16] = {};
    for (int i = 0; i < 100 && QreHostType(server_.c_str(), type) != 0; ++i) std::this_thread::sleep_for(100ms);
  }

  ~ChannelHost() {
    using namespace std::chrono_literals;
    stop_ = true;
    serving_.join();
    const int pid = host_.programPid();
    host_.deallocate(true);
    // The transport server ends at the next request that finds the host gone.
    int rc = 0;
    if (IpcChannel* channel = IpcOpen(server_.c_str(), IpcRoleClient, &rc)) {
      IpcShutdown(channel);
      IpcClose(channel);
    }
    if (!host_.waitProgram(10s) && pid > 0) ::kill(pid, SIGKILL);
  }

  ChannelHost(const ChannelHost&) = delete;
  ChannelHost& operator=(const ChannelHost&) = delete;

  testsupport::TempDir& work() { return work_; }
  hostsim::HostLibrary& library() { return *library_; }

private:
  std::string server_;
  testsupport::TempDir work_;
  std::unique_ptr<hostsim::HostLibrary> library_;
  hostsim::HostConversation host_;
  std::thread serving_;
  std::atomic<bool> stop_{false};
};

}  // namespace hqtest
