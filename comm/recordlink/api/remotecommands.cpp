// Host commands and server programs named through a server alias file, and
// a command submitted through the DDM conversation of a server.
#include "comm/recordlink/aliases/aliasfile.h"
#include "comm/recordlink/api/recordfile.h"
#include "comm/recordlink/items/ddmchain.h"
#include "comm/recordlink/link/converter.h"
#include "comm/recordlink/link/ddmconnection.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/rcmapper.h"
#include "comm/recordlink/recordlink.h"
#include "platform/classlib/iexception.h"

namespace {

// Resolves an alias (15: no server and no default server; 16: no alias file;
// 3, logged: anything else), then runs the plain form with what it found.
template <class Resolve, class Call>
int throughAlias(Resolve resolve, Call call) {
  try {
    resolve();
  } catch (const HvncNoDefaultServer&) {
    return kRecordNoDefaultServer;
  } catch (const HvncRstFileNotFound&) {
    return kRecordAliasFileMissing;
  } catch (const IException& e) {
    DdmGlobal::errorLog().logException(e);
    return kRecordUnexpected;
  } catch (...) {
    return kRecordUnexpected;
  }
  return call();
}

}  // namespace

extern "C" {

int HVNC_Run_Host_Cmd_Alias(const char* serverAlias, const char* rstFile, const char* command, void* messageBuffer) {
  std::string server;
  return throughAlias([&] { DdmGlobal::aliasMgr().requestRemLoc(rstFile ? rstFile : "", serverAlias ? serverAlias : "", server); },
                      [&] { return HVNC_Run_Host_Cmd(server.c_str(), command, messageBuffer); });
}

int HVNC_Get_Server_CCSID_Alias(const char* serverAlias, const char* rstFile, uint16_t* ccsid) {
  std::string server;
  return throughAlias([&] { DdmGlobal::aliasMgr().requestRemLoc(rstFile ? rstFile : "", serverAlias ? serverAlias : "", server); },
                      [&] { return HVNC_Get_Server_CCSID(server.c_str(), ccsid); });
}

int HVNC_Run_Server_Pgm_Alias(const char* programAlias, const char* rstFile, void* parameterList, void* dataBuffer,
                              void* messageBuffer) {
  std::string program, server;
  return throughAlias(
      [&] {
        DdmGlobal::aliasMgr().requestRpnRloc(rstFile ? rstFile : "", programAlias ? programAlias : "", program, server);
      },
      [&] { return HVNC_Run_Server_Pgm(program.c_str(), server.c_str(), parameterList, dataBuffer, messageBuffer); });
}

// A logon cancel here is an unexpected failure (3); a refusing message
// handler gives 12.
int HVNR_Ddm_Submit_Remote_Cmd(const char* server, const char* command, int commandLength) {
  return recordCall(kHandleComm | kHandleHostMessage, "HVNR_Ddm_Submit_Remote_Cmd(char*,char*,int)", [&] {
    DdmConnection& connection = DdmGlobal::connMgr().connection(server ? server : "");
    const std::size_t length = commandLength > 0 ? static_cast<std::size_t>(commandLength) : 0;
    std::string text = command ? std::string(command, length) : std::string(length, ' ');
    DdmGlobal::converter().toHost(text, connection.dataStreamCcsid());
    DdmChain request(&connection), reply(&connection);
    request.addSubmitRemoteCommand(text);
    return exchangeChecked(connection, request, reply);
  });
}

}  // extern "C"
