#include "comm/recordlink/recordlink.h"

#include "platform/win/dirs.h"
#include "platform/win/process.h"

#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace {

constexpr const char* kErrorLog = "KAPCERRS.LOG";
constexpr const char* kServerTable = "KAPCTCP.TBL";
constexpr const char* kServerTableShared = "KAPCTCP.TXT";
// The workstation's ANSI code page.
constexpr uint16_t kWorkstationCcsid = 1252;

}  // namespace

std::string sharedFilePath(const std::string& fileName) {
  // One shared folder per user; the table takes its newer name there.
  const std::filesystem::path dir = plat::configDir() / "Shared Files";
  std::error_code ec;
  if (std::filesystem::create_directories(dir, ec)) ::chmod(dir.c_str(), 0700);
  const std::string name = fileName == kServerTable ? std::string(kServerTableShared) : fileName;
  return (dir / name).string();
}

extern "C" int HVNR_Log_Error_Message(const char* text) {
  static std::mutex lock;
  const std::lock_guard<std::mutex> hold(lock);
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::ofstream log(sharedFilePath(kErrorLog), std::ios::app | std::ios::binary);
  log << stamp << " [" << plat::currentProcessId() << "] " << (text ? text : "") << "\r\n";
  return 0;
}

extern "C" int HVNR_Get_Workstation_Ccsid(uint16_t* ccsid) {
  if (ccsid) *ccsid = kWorkstationCcsid;
  return 0;
}

extern "C" int HVNC_Set_Server_Protocol(const char*, const char*) { return 0; }

extern "C" int HVNC_Shutdown_Server_TCP(const char*) { return 0; }
