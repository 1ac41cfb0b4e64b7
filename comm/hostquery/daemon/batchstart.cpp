// The batch start: submits the host job that starts the workbench server of
// a server name, then waits (bounded) until that server is active.
#include "comm/hostquery/request/request.h"
#include "platform/classlib/idynamiclinklibrary.h"
#include "platform/win/process.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace {

constexpr std::size_t kLocationNameMax = 8;
constexpr int kActiveWaits = 20;
constexpr auto kActiveWaitStep = std::chrono::milliseconds(3000);
constexpr int kHostCmdSignonCancelled = 10;

std::mutex batchLock;
std::unique_ptr<IDynamicLinkLibrary> recordAccess;  // kept for the process's life
std::string batchCommand;
std::function<void(std::chrono::milliseconds)> activePause;  // empty: sleep

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A remote location goes into a host command: only a host name (letters,
// digits, $ # @ _, not starting with a digit, at most 8) or the special *PRV.
bool validRemoteLocation(const std::string& text) {
  if (text == "*PRV") return true;
  if (text.empty() || text.size() > kLocationNameMax || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr("$#@_", c)) return false;
  return true;
}

bool validServerName(const char* server) {
  if (!server || std::strlen(server) > kLocationNameMax) return false;
  static int (*validName)(char*, int) = [] {
    try {
      static plat::Library store("linkdialogs");
      return store.proc<int (*)(char*, int)>("SMSDLGvalidName");
    } catch (const std::exception&) {
      return static_cast<int (*)(char*, int)>(nullptr);
    }
  }();
  char copy[kLocationNameMax + 1] = {};
  std::strncpy(copy, server, kLocationNameMax);
  return validName && validName(copy, 1);
}

}  // namespace

extern "C" int16_t startServerBatch(const char* server, const char* remoteLocation) {
  const std::lock_guard<std::mutex> hold(batchLock);
  try {
    recordAccess = std::make_unique<IDynamicLinkLibrary>("recordlink");
  } catch (...) {
    return QRERC_SYS_ERR;
  }
  const std::string name = upper(server ? server : "");
  const std::string location = upper(remoteLocation && *remoteLocation ? remoteLocation : "*PRV");
  // The names were checked by the caller; they are checked again because
  // they become part of a host command.
  if (name.empty() || name.size() > kLocationNameMax || !validRemoteLocation(location)) return QRERC_PARM_INVALID;
  batchCommand.clear();
  batchCommand = "SBMJOB CMD(STRMERROW SERVER(" + name + ") RMTLOCNAME(" + location + "))" +
                 " JOBQ(QGPL/QINTER) JOBD(*USRPRF) CURLIB(*USRPRF) INLLIBL(*JOBD) CCSID(*USRPRF)";
  using RunHostCmd = int (*)(const char*, const char*, void*);
  RunHostCmd run = nullptr;
  try {
    run = reinterpret_cast<RunHostCmd>(recordAccess->procAddress("HVNC_Run_Host_Cmd"));
  } catch (...) {
    return QRERC_SYS_ERR;
  }
  const int rc = run(name.c_str(), batchCommand.c_str(), nullptr);
  if (rc == 0) return 0;
  return rc == kHostCmdSignonCancelled ? int16_t{QRERC_CANCEL} : int16_t{QRERC_SYS_ERR};
}

extern "C" int16_t QreBatchSTRMERROW(const char* server, const char* remoteLocation) {
  if (!validServerName(server)) return QRERC_INACT;
  if (remoteLocation && *remoteLocation && !validRemoteLocation(upper(remoteLocation))) return QRERC_PARM_INVALID;
  const int16_t rc = startServerBatch(server, remoteLocation);
  if (rc == QRERC_CANCEL) return rc;
  if (rc != 0) return QRERC_SERVER_NOT_REGIS;
  char list[kLocationNameMax * 2 + 3] = {};
  // One ask, then one more after each wait: the last wait is followed by an ask too.
  for (int waits = 0;; ++waits) {
    if (QreAlias(server, 0, list) > 0) return 0;
    if (waits == kActiveWaits) return QRERC_SERVER_NOT_REGIS;
    if (activePause)
      activePause(kActiveWaitStep);
    else
      plat::sleep(kActiveWaitStep);
  }
}

namespace hq {
void setBatchStartPause(std::function<void(std::chrono::milliseconds)> pause) { activePause = std::move(pause); }
}  // namespace hq
