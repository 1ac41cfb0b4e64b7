// File locations, the active-server lists and the restart of the
// communication daemon.
#include "comm/linkconfig/internal.h"
#include "comm/linkconfig/linkconfig.h"

#include "comm/hostquery/hostquery.h"
#include "comm/linkdialogs/activetable.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/recordlink/recordlink.h"

#include "base/toolbase.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"

#include <chrono>
#include <cstring>

using namespace linkconfig;

namespace {

constexpr const char* kRequirementsFile = "KAPIREQU.XML";
constexpr const char* kErrorLog = "KAPCERRS.LOG";
constexpr auto kDaemonPoll = std::chrono::milliseconds(15);
constexpr auto kDaemonPause = std::chrono::milliseconds(10);
// Bound on each wait for the daemon to end or to come up.
constexpr int kDaemonPolls = 2000;

bool startDaemon(const std::vector<std::string>& arguments) {
  try {
    plat::ProcessOptions options;
    options.hidden = true;
    plat::Process::start(kNylDaemonProgram, arguments, options);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool daemonPresent() {
  void* memory = NylGetNamedSharedMem(kNylDaemonMemory);
  if (!memory) return false;
  NylFreeNamedSharedMem(memory);
  return true;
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
  startDaemon({"/exit"});
  for (int i = 0; i < kDaemonPolls && daemonPresent(); ++i) plat::sleep(kDaemonPoll);
  plat::sleep(kDaemonPause);
  if (!startDaemon({})) return;
  for (int i = 0; i < kDaemonPolls && !daemonPresent(); ++i) plat::sleep(kDaemonPoll);
}

}  // extern "C"
