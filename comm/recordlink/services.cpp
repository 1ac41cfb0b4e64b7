#include "comm/recordlink/recordlink.h"

#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/hostsystem.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "comm/recordlink/remote/remotecmdconnection.h"
#include "platform/win/dirs.h"
#include "platform/win/paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kServerTableShared = "KAPCTCP.TXT";

}  // namespace

std::string sharedFilePath(const std::string& fileName) {
  // One shared folder per user; the table takes its newer name there. Its
  // settings (the server table, the sign-on list) are configuration, its
  // logs (".LOG", the error log among them) are state.
  const bool log = plat::equalsNoCase(std::filesystem::path(fileName).extension().string(), ".LOG");
  const std::filesystem::path dir = (log ? plat::stateDir() : plat::configDir()) / "Shared Files";
  std::error_code ec;
  if (std::filesystem::create_directories(dir, ec)) ::chmod(dir.c_str(), 0700);
  const std::string name = fileName == kServerTableName ? std::string(kServerTableShared) : fileName;
  return (dir / name).string();
}

extern "C" int HVNR_Log_Error_Message(const char* text) {
  DdmGlobal::errorLog().log(text ? text : "");
  return 0;
}

extern "C" int HVNC_Shutdown_Server_TCP(const char* server) {
  DdmGlobal::systemMgr().remove(server ? server : "");
  return 0;
}

namespace {
bool overTcp(const char* server) {
  return DdmGlobal::protocolMgr().getNetworkType(server ? server : "") != ServerProtocolManager::kSna;
}
}  // namespace

extern "C" int HVNC_Run_Host_Cmd(const char* server, const char* command, void* messageBuffer) {
  if (!overTcp(server)) return runHostCmdSna(server, command, static_cast<HostMessageBuffer*>(messageBuffer));
  return runHostCmdTcp(server, command, static_cast<HostMessageBuffer*>(messageBuffer));
}

extern "C" int HVNC_Run_Server_Pgm(const char* program, const char* server, void* parameterList, void* dataArea,
                                   void* messageBuffer) {
  if (!overTcp(server))
    return runServerPgmSna(program, server, static_cast<ProgramParameterList*>(parameterList),
                           static_cast<unsigned char*>(dataArea), static_cast<HostMessageBuffer*>(messageBuffer));
  return runServerPgmTcp(program, server, static_cast<ProgramParameterList*>(parameterList),
                         static_cast<unsigned char*>(dataArea), static_cast<HostMessageBuffer*>(messageBuffer));
}

extern "C" int HVNC_Get_Server_CCSID(const char* server, uint16_t* ccsid) {
  if (!overTcp(server)) return getServerCcsidSna(server, ccsid);
  return getServerCcsidTcp(server, ccsid);
}

extern "C" int HVNC_Get_Last_Error_Text(char* buffer, int* bufferLength, int* textLength) {
  const std::string text = DdmGlobal::errorLog().lastErrorText();
  const int length = static_cast<int>(text.size());
  if (textLength) *textLength = length;
  if (buffer && bufferLength && *bufferLength > 0 && length > 0)
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(std::min(*bufferLength, length)));
  return 0;
}
