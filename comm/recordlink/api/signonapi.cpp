// Sign-on values for other programs: the user ID kept for a server, a
// sign-on checked at the host before it is kept, a password change, and the
// start of the host side of the DDM redirector.
#include <cctype>
#include <cstring>
#include <string>

#include "comm/recordlink/api/recordfile.h"
#include "comm/recordlink/link/convtable.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/hostsystem.h"
#include "comm/recordlink/link/rcmapper.h"
#include "comm/recordlink/link/signonclient.h"
#include "comm/recordlink/recordlink.h"
#include "platform/classlib/iexception.h"

namespace {

constexpr int kRcNotFound = -1;
constexpr int kRcUnexpectedLookup = 23;
constexpr int kRcEmptyArgument = 1;
constexpr int kRcSignonFailed = 2;
constexpr int kRcNoSignonServer = 101;

void upperInPlace(char* text) {
  for (; *text; ++text) *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

bool empty(const char* text) { return !text || !*text; }

// The sign-on server's answer as a return code: 200 + code for class 2,
// 300 + code for class 3, 101 without a connection, else 0.
int signonResult(const SignonClient& client) {
  switch (client.primaryCode()) {
    case 2: return 200 + static_cast<int>(client.secondaryCode());
    case 3: return 300 + static_cast<int>(client.secondaryCode());
    case SignonClient::kTransportFailure: return kRcNoSignonServer;
    default: return 0;
  }
}

}  // namespace

extern "C" {

int HVNC_GetUsrId(const char* server, char* userId) {
  if (!userId) return kRcNotFound;
  userId[0] = '\0';
  try {
    if (!server) return kRcNotFound;
    const std::string uid = DdmGlobal::securMgr().getUsrId(server).substr(0, 10);
    if (uid == SecurityManager::kNoEntry) return kRcNotFound;
    std::memcpy(userId, uid.c_str(), uid.size() + 1);
    return 0;
  } catch (...) {
    userId[0] = '\0';
    return kRcUnexpectedLookup;
  }
}

// Checks the sign-on at the host's sign-on server; the values are kept
// only when the host took them. The caller's strings are upper-cased.
int PLENVO_Set_Signon_Info(char* server, char* userId, char* password) {
  if (empty(server) || empty(userId) || empty(password)) return kRcEmptyArgument;
  try {
    upperInPlace(server);
    upperInPlace(userId);
    upperInPlace(password);
    HVNC_Set_Server_Protocol(server, "*TCP");
    SignonClient client(server, userId, password);
    client.verify();
    const int rc = signonResult(client);
    if (rc == 0) HVNC_Set_UserID_and_Password(server, userId, password);
    return rc;
  } catch (...) {
    return kRcSignonFailed;
  }
}

// Changes the user's host password; the password kept for the server stays.
int PLENVO_Change_Password(char* server, char* userId, char* oldPassword, char* newPassword) {
  if (empty(server) || empty(userId) || empty(oldPassword) || empty(newPassword)) return kRcEmptyArgument;
  try {
    upperInPlace(server);
    upperInPlace(userId);
    upperInPlace(oldPassword);
    upperInPlace(newPassword);
    HVNC_Set_Server_Protocol(server, "*TCP");
    SignonClient client(server, userId, oldPassword);
    client.changePassword(newPassword);
    return signonResult(client);
  } catch (...) {
    return kRcSignonFailed;
  }
}

// The values go to the host program as quoted parameters; the command that
// carries the password is never logged or kept.
int HVNR_Run_Redirector_Pgm(const char* server, const char* userId, const char* password) {
  try {
    const int rc = DdmGlobal::systemMgr().hostSystem(server ? server : "").runRedirectorProgram(userId ? userId : "",
                                                                                                password ? password : "");
    if (rc != 0) DdmGlobal::errorLog().log("Start redirector failure. The return code is " + std::to_string(rc));
    return rc;
  } catch (const DdmSmgrLogonCancel&) {
    return kRecordLogonCancelled;
  } catch (const HvncCommException& e) {
    return HvncRcMapper::mapCommError(e.errorId());
  } catch (const IException& e) {
    DdmGlobal::errorLog().logException(e);
    return kRecordUnexpected;
  } catch (...) {
    return kRecordUnexpected;
  }
}

int HVNC_Get_ConvTable(int ccsid1, int ccsid2) {
  constexpr int kRcNoHost = 21;
  try {
    const std::string host = DdmGlobal::securMgr().getCurrRmtLoc();
    if (host.empty()) {
      DdmGlobal::errorLog().log("TRNS: No host name configured for TCP/IP was found. Conversion table cannot be downloaded.");
      return kRcNoHost;
    }
    return downloadConversionTable(host, static_cast<U4>(ccsid1), static_cast<U4>(ccsid2));
  } catch (...) {
    return kRcNoHost;
  }
}

}  // extern "C"
