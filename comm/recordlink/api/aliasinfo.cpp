// Information for other tools: an alias resolved into host names, loading a
// server alias file, the version of a host server and the CCSIDs of the DDM
// connection a file alias leads to.
#include <cstring>
#include <mutex>

#include "comm/recordlink/aliases/aliasfile.h"
#include "comm/recordlink/api/recordfile.h"
#include "comm/recordlink/link/ddmconnection.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/hostsystem.h"
#include "comm/recordlink/link/rcmapper.h"
#include "comm/recordlink/recordlink.h"
#include "platform/classlib/iexception.h"

namespace {

constexpr int kRcBadAliasType = 14;

// The alias-file exports: 16 missing file, 15 no default server, 3 for the rest.
template <class Body>
int aliasCall(const char* signature, Body body) {
  try {
    return body();
  } catch (const HvncRstFileNotFound&) {
    return kRecordAliasFileMissing;
  } catch (const HvncNoDefaultServer&) {
    return kRecordNoDefaultServer;
  } catch (const IException& e) {
    DdmGlobal::errorLog().logException(e);
    return kRecordUnexpected;
  } catch (...) {
    DdmGlobal::errorLog().logUnknownException(signature);
    return kRecordUnexpected;
  }
}

bool fits(const std::string& value, int size) { return size > 0 && value.size() < static_cast<std::size_t>(size); }

// A CCSID of the DDM connection to the host of a file alias; the connection
// (made and signed on when needed) stays open for later record access.
int ddmCcsid(const char* signature, const char* fileAlias, const char* rstFile, U2* ccsid, bool job) {
  return recordCall(kHandleComm | kHandleLogonCancel | kHandleDownlevel | kHandleAliasFile | kHandleNoDefault,
                    signature, [&] {
                      std::string remoteFile, remoteLocation;
                      DdmGlobal::aliasMgr().requestRfnRloc(rstFile ? rstFile : "", fileAlias ? fileAlias : "",
                                                           remoteFile, remoteLocation);
                      DdmConnection& connection = DdmGlobal::connMgr().connection(remoteLocation);
                      const U2 value = job ? connection.jobCcsid() : connection.dataStreamCcsid();
                      if (ccsid) *ccsid = value;
                      return kRecordOk;
                    });
}

std::mutex versionLock;
std::string lastVersionServer;
U4 lastServerVersion = 0;

}  // namespace

extern "C" {

int HVNR_Get_Alias_Info(const char* alias, const char* rstFile, uint8_t type, char* name, int nameSize,
                        char* location, int locationSize) {
  if (type > 5) return kRcBadAliasType;
  return aliasCall("HVNR_Get_Alias_Info(char*,char*,HvnrAliasType,char*,int,char*,int)", [&] {
    const std::string a = alias ? alias : "";
    DdmRstFile& file = DdmGlobal::aliasMgr().file(rstFile ? rstFile : "");
    std::string remote, where;
    switch (type) {
      case 0: file.requestRfnRloc(a, remote, where); break;
      case 1: file.requestRdnRloc(a, remote, where); break;
      case 2: file.requestRunRloc(a, remote, where); break;
      case 3: file.requestRpnRloc(a, remote, where); break;
      case 4: where = file.requestRemLoc(a); break;
      default: file.requestNlssTableInfo(where); break;
    }
    if (type >= 4) {
      if (!fits(where, locationSize) || !location) return kRoutineRcDoesNotFit;
      std::memcpy(location, where.c_str(), where.size() + 1);
      return kRecordOk;
    }
    if (!fits(remote, nameSize) || !fits(where, locationSize) || !name || !location) {
      const std::string text = !fits(where, locationSize)
                                   ? "'" + where + "' specified in the RST file is too long."
                                   : "'" + remote + "' specified in the RST file is too long. If it is data area, make "
                                                    "sure you do not use library name";
      DdmGlobal::errorLog().log(text);
      return kRoutineRcDoesNotFit;
    }
    std::memcpy(name, remote.c_str(), remote.size() + 1);
    std::memcpy(location, where.c_str(), where.size() + 1);
    return kRecordOk;
  });
}

int HVNR_Get_Ddm_Datastream_Ccsid(const char* fileAlias, const char* rstFile, U2* ccsid) {
  return ddmCcsid("HVNR_Get_Ddm_Datastream_Ccsid(char*,char*,U2*)", fileAlias, rstFile, ccsid, false);
}

int HVNR_Get_Ddm_Job_Ccsid(const char* fileAlias, const char* rstFile, U2* ccsid) {
  return ddmCcsid("HVNR_Get_Ddm_Job_Ccsid(char*,char*,U2*)", fileAlias, rstFile, ccsid, true);
}

int HVNR_Load_RST_File(const char* rstFile) {
  return aliasCall("HVNR_Load_RST_File(char*)", [&] {
    DdmGlobal::aliasMgr().loadRstFile(rstFile ? rstFile : "");
    return kRecordOk;
  });
}

// The version the host reported at its sign-on; the last server asked is
// remembered, so a second call for it asks nothing.
int HVNR_Get_Server_Version(const char* server, uint32_t* version) {
  const std::string name = server ? server : "";
  try {
    {
      const std::lock_guard<std::mutex> hold(versionLock);
      if (!lastVersionServer.empty() && name == lastVersionServer) {
        if (version) *version = lastServerVersion;
        return kRecordOk;
      }
    }
    const U4 v = DdmGlobal::systemMgr().hostSystem(name).hostVersion();
    {
      const std::lock_guard<std::mutex> hold(versionLock);
      lastVersionServer = name;
      lastServerVersion = v;
    }
    if (version) *version = v;
    return kRecordOk;
  } catch (const DdmSmgrLogonCancel&) {
    return kRecordLogonCancelled;
  } catch (const HvncCommException& e) {
    return HvncRcMapper::mapCommError(e.errorId());
  } catch (const DdmUnsupportedCcsid&) {
    return kRoutineRcUnsupportedCcsid;
  } catch (const IException& e) {
    DdmGlobal::errorLog().logException(e);
    return kRecordUnexpected;
  } catch (...) {
    return kRecordUnexpected;
  }
}

}  // extern "C"
