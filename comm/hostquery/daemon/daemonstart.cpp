// Starting the communication daemon on demand: its presence block is the
// only sign that it runs.
#include "comm/hostquery/daemon/daemonlink.h"

#include "platform/win/error.h"
#include "platform/win/install.h"
#include "platform/win/process.h"
#include "platform/win/sharedmemory.h"
#include "platform/win/sync.h"
#include "platform/win/trace.h"

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

constexpr uint32_t kFlagsNoDaemon = 512;
constexpr const char* kDaemonInitEvent = "DAEMON.COMM.INIT";
// The system's code of a wait that timed out, for a daemon that never came up.
constexpr int16_t kDaemonTimedOut = 1460;
constexpr auto kPresencePoll = std::chrono::milliseconds(5);
constexpr auto kStartLimit = std::chrono::seconds(30);

bool presenceExists() {
  try {
    return plat::SharedMemory::open(kNylDaemonMemory).has_value();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// The waits for the start signal and the presence block are bounded, and a
// daemon that ends before it is up is noticed at once.
extern "C" int16_t NylInit(const char*, uint32_t flags) {
  if (flags == kFlagsNoDaemon) return 0;
  if (presenceExists()) return 0;
  std::optional<plat::Process> daemon;
  std::optional<plat::Event> ready;
  try {
    ready = plat::Event::create(kDaemonInitEvent, true);
    plat::ProcessOptions options;
    options.hidden = true;
    // The daemon of the install tree when there is one, else the one on PATH.
    daemon = plat::Process::start(plat::toolProgramToStart(kNylDaemonProgram), {}, options);
  } catch (const plat::Error& e) {
    plat::trace(std::string("NylInit: ") + e.what());
    return static_cast<int16_t>(e.code() ? e.code() : ENOENT);
  } catch (const std::exception& e) {
    plat::trace(std::string("NylInit: ") + e.what());
    return static_cast<int16_t>(ENOENT);
  }
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  bool ended = false;
  while (std::chrono::steady_clock::now() < deadline) {
    // A second daemon started at the same moment ends at once; the first one's
    // presence block is what counts.
    if (presenceExists()) return 0;
    if (ended) {
      std::this_thread::sleep_for(kPresencePoll);
      if (presenceExists()) return 0;
      break;
    }
    ready->wait(kPresencePoll);
    if (daemon->wait(plat::Timeout(0))) ended = true;
  }
  plat::trace(ended ? "NylInit: the communication daemon ended before it was up"
                    : "NylInit: the communication daemon did not come up in time");
  return kDaemonTimedOut;
}
