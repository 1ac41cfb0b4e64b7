// File locations, the active-server lists and the restart of the
// communication daemon.
#include "comm/linkconfig/internal.h"
#include "comm/linkconfig/linkconfig.h"

#include "comm/hostquery/hostquery.h"
#include "comm/linkdialogs/activetable.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/recordlink/recordlink.h"

#include "base/toolbase.h"
#include "platform/win/install.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

using namespace linkconfig;

namespace {

constexpr const char* kRequirementsFile = "KAPIREQU.XML";
constexpr const char* kErrorLog = "KAPCERRS.LOG";
constexpr auto kDaemonPoll = std::chrono::milliseconds(15);
constexpr auto kDaemonPause = std::chrono::milliseconds(10);
// Bound on each wait for the daemon to end or to come up.
constexpr int kDaemonPolls = 2000;

// Starts the daemon program as the request layer's own start finds it (the
// install tree's before PATH's); throws when it cannot be started.
plat::Process startDaemon(const std::vector<std::string>& arguments) {
  plat::ProcessOptions options;
  options.hidden = true;
  return plat::Process::start(plat::toolProgramToStart(kNylDaemonProgram), arguments, options);
}

bool daemonPresent() {
  void* memory = NylGetNamedSharedMem(kNylDaemonMemory);
  if (!memory) return false;
  NylFreeNamedSharedMem(memory);
  return true;
}

// Polls until the daemon is present (or gone), within the bound.
bool awaitDaemon(bool present) {
  for (int i = 0; i < kDaemonPolls; ++i) {
    if (daemonPresent() == present) return true;
    plat::sleep(kDaemonPoll);
  }
  return daemonPresent() == present;
}

// A restart that fails answers nothing more than one that works; the
// error log says what went wrong.
void restartFailed(const std::string& why) {
  try {
    logError(std::string("restartDaemon: ") + why);
  } catch (const std::exception&) {
  }
}

// The list of servers for the Java page: each entry and its NUL.
int listServers(char* buffer, int length, int* count, bool hostNames) {
  NylInit(0, 0);
  SMSDLGrefreshServers();
  if (count) *count = 0;
  if (hostNames && buffer && length > 0) std::memset(buffer, 0, static_cast<std::size_t>(length));
  if (!SMSDLGactive(nullptr)) return kSuccess;
  int written = 0;
  for (const ActiveServerRecord& r : actTab) {
    if (!r.inUse()) continue;
    const std::string text = hostNames && linkdialogs::isDaemonPath(r) ? linkdialogs::partnerName(r)
                                                                        : linkdialogs::recordName(r);
    if (!buffer || written + static_cast<int>(text.size()) + 1 > length) {
      if (buffer && length > 0) std::memset(buffer, 0, static_cast<std::size_t>(length));
      return kBufferTooSmall;
    }
    std::memcpy(buffer + written, text.c_str(), text.size() + 1);
    written += static_cast<int>(text.size()) + 1;
    if (count) ++*count;
  }
  return kSuccess;
}

}  // namespace

extern "C" {

int ccGetXMLFileName(char* buffer, int length) {
  return guarded("ccGetXMLFileName", [&] {
    if (!buffer || length <= 0) return kBufferTooSmall;
    const std::string name(buffer, strnlen(buffer, static_cast<std::size_t>(length)));
    std::string path;
    if (upperCase(name) == kRequirementsFile) {
      char dir[1000] = "";
      UtilGetEnv("MERROWINIDIR", dir, sizeof dir);
      path = plat::toLinuxPath(std::string(dir) + "\\install\\" + name);
    } else {
      path = sharedFilePath(name);
    }
    if (static_cast<int>(path.size()) + 1 > length) {
      std::memcpy(buffer, path.data(), static_cast<std::size_t>(length));
      return kBufferTooSmall;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return kSuccess;
  });
}

int ccGetLogFileName(char* buffer, int length) {
  if (!buffer || length < static_cast<int>(std::strlen(kErrorLog)) + 1) return kBufferTooSmall;
  std::memcpy(buffer, kErrorLog, std::strlen(kErrorLog) + 1);
  return ccGetXMLFileName(buffer, length);
}

int ccGetMerrowServerList(char* buffer, int length, int* count) {
  return guarded("ccGetServerList", [&] { return listServers(buffer, length, count, false); });
}

int ccGetServerList(char* buffer, int length, int* count) {
  return guarded("ccGetServerList", [&] { return listServers(buffer, length, count, true); });
}

void restartDaemon(void) {
  try {
    // The request to end is awaited, so that it cannot meet the new daemon.
    plat::Process stop = startDaemon({"/exit"});
    stop.wait(kDaemonPoll * kDaemonPolls);
    if (!awaitDaemon(false)) {
      restartFailed(std::string("the running ") + kNylDaemonProgram + " did not end");
      return;
    }
    plat::sleep(kDaemonPause);
    startDaemon({});
    if (!awaitDaemon(true)) restartFailed(std::string(kNylDaemonProgram) + " did not come up");
  } catch (const std::exception& e) {
    restartFailed(std::string(kNylDaemonProgram) + " cannot be started: " + e.what());
  }
}

}  // extern "C"
