#include "comm/recordlink/link/hostsystem.h"

#include "comm/recordlink/link/ddmglobal.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/hostserver.h"
#include "comm/recordlink/link/passwordsubstitute.h"
#include "comm/recordlink/link/converter.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "comm/recordlink/link/rcmapper.h"
#include "comm/recordlink/recordlink.h"
#include "comm/recordlink/link/signonchange.h"
#include "comm/recordlink/link/signonclient.h"
#include "platform/win/sharedmemory.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr U2 kEndServerId = 0x1004;

}  // namespace

namespace {

constexpr U4 kLargestParameterData = 60000;
constexpr U2 kMostParameters = 25;
// The CCSID of a job that has none of its own.
constexpr U2 kNoCcsid = 65535;


int exchangeWith(HostSystem& host, HostServerRequest& request, HostMessagesReply& reply) {
  int rc = host.sendTcp(request);
  if (rc == 0) rc = host.receiveTcp(reply, Conversation::kLength4);
  return rc != 0 ? HvncRcMapper::mapSendRc(rc) : static_cast<int>(reply.status());
}

}  // namespace

bool HostSystem::readSignonBlock(const std::string& serverName, std::string& userId, std::string& password) {
  std::optional<plat::SharedMemory> block = plat::SharedMemory::open(serverName);
  if (!block || block->size() < 21) return false;
  const char* data = static_cast<const char*>(block->data());
  const std::string text(data, strnlen(data, 20));
  userId = (text.substr(0, std::min<std::size_t>(10, text.size())) + std::string(10, ' ')).substr(0, 10);
  password = (text.size() > 10 ? text.substr(10) : std::string()) + std::string(10, ' ');
  password.resize(10);
  return true;
}

U2 HostSystem::remoteCommandPort() { return portSetting("OSTRIN_REMOTE_COMMAND_PORT", kRemoteCommandServerPort); }

void HostSystem::fail(const std::string& text, unsigned long errorId) {
  endTcp();
  DdmGlobal::errorLog().log(text);
  ITHROW(HvncCommException(text.c_str(), errorId));
}

// A transport failure: its text (with the server's name) becomes the
// process's last error text and goes to the log after the caller's own.
void HostSystem::reportCommError(int code, const std::string& callerText) {
  reportTransportFailure(*this, server_, code, callerText);
}

HostSystem::HostSystem(const std::string& serverName, const std::string& userId, const std::string& password)
    : Conversation(serverName.c_str(), ServerProtocolManager::kTcp), server_(serverName) {
  const U2 port = remoteCommandPort();
  auto where = [&](const char* what, int rc) {
    return "Error return code '" + std::to_string(rc) + "' received when " + what + " host '" + serverName + "'";
  };
  if (const int rc = openTcp(serverName, port); rc != 0)
    reportCommError(rc, where("connecting to", rc) + " port '" + std::to_string(port) + "'.");

  // The password never travels: a substitute made with both seeds does. A
  // failed exchange is logged and counts as a sign-on of status 3.
  StartServerReply::Status status = StartServerReply::kOtherFailure;
  U2 primary = 0, secondary = 0;
  bool answered = false;
  try {
    const std::string userField = signonField(userId, true, kSignonCcsid);
    const std::string passwordField = signonField(password, true, kSignonCcsid);
    PasswordSubstitute substitute(asBytes(userField), asBytes(passwordField));
    SeedExchangeRequest seeds(substitute.clientSeed(), kRemoteCommandServerId);
    SeedExchangeReply seedsReply;
    int rc = sendTcp(seeds);
    if (rc == 0) rc = receiveTcp(seedsReply, kLength4);
    if (rc != 0) reportCommError(rc, where("exchanging seeds with", rc));
    substitute.setServerSeed(seedsReply.serverSeed());
    StartServerRequest start(userField, std::string(reinterpret_cast<const char*>(substitute.substitute()), 8),
                             kRemoteCommandServerId);
    StartServerReply started;
    rc = sendTcp(start);
    if (rc != 0) reportCommError(rc, where("sending Start Server Request to", rc));
    rc = receiveTcp(started, kLength4);
    if (rc != 0) reportCommError(rc, where("receiving Start Server Reply from", rc));
    status = started.status();
    answered = true;
    primary = started.returnCode();
    secondary = started.secondaryCode();
  } catch (const IException& e) {
    DdmGlobal::errorLog().logException(e);
  }
  if (status == StartServerReply::kPasswordExpired) {
    const std::string text = "The password of the user on host '" + serverName + "' has expired.";
    endTcp();
    DdmGlobal::errorLog().log(text);
    ITHROW(HvncPasswordExpired(text.c_str(), kRetrySignonId));
  }
  if (status != StartServerReply::kSignedOn && status != StartServerReply::kRefused) {
    const std::string text = recordMessage(kMsgSignonStatus, {std::to_string(status)});
    // A transport failure has left its own text for the application.
    if (answered) DdmGlobal::errorLog().setLastErrorText(text);
    fail(text, kMsgSignonStatus);
  }
  if (status == StartServerReply::kRefused)
    fail("The host '" + serverName + "' refused the sign-on with return codes '" + std::to_string(primary) + "' and '" +
             std::to_string(secondary) + "'.",
         kRetrySignonId);

  int result = exchangeAttributes();
  if (result == 0) result = queryJobCcsid();
  if (result != 0) {
    const std::string text = recordMessage(kMsgHostAttributes, {std::to_string(result)});
    fail(text, kMsgHostAttributes);
  }
  // A job without a CCSID of its own (65535) works in the host's.
  if (jobCcsid_ == kNoCcsid) jobCcsid_ = static_cast<U2>(hostCcsid_);
}

// Both queries: 0, or 3 for a failure that was logged (its text is the
// process's last error text), or the host's return code.
int HostSystem::exchangeAttributes() {
  try {
    CommandExchangeAttributesRequest attributes;
    CommandExchangeAttributesReply attributesReply;
    int rc = sendTcp(attributes);
    if (rc != 0)
      reportCommError(rc, "Error return code '" + std::to_string(rc) +
                              "' received when sending Exchange Attribute request to host '" + server_ + "'");
    rc = receiveTcp(attributesReply, kLength4);
    if (rc != 0)
      reportCommError(rc, "Error return code '" + std::to_string(rc) +
                              "' received when receiving Exchange Attribute reply from host '" + server_ + "'");
    hostVersion_ = attributesReply.hostVersion();
    hostCcsid_ = attributesReply.hostCcsid() & 0xFFFF;
    return 0;
  } catch (const IException& e) {
    DdmGlobal::errorLog().logException(e);
  } catch (...) {
  }
  return kRoutineRcFailure;
}

int HostSystem::queryJobCcsid() {
  try {
    JobInfoRequest request(static_cast<U2>(hostCcsid_));
    JobInfoReply reply;
    int rc = sendTcp(request);
    if (rc == 0) rc = receiveTcp(reply, kLength4);
    if (rc != 0) return 1;
    if (reply.returnCode() != 0) {
      DdmGlobal::errorLog().log(recordMessage(kMsgJobInfoRefused, {std::to_string(reply.returnCode())}));
      return static_cast<int>(reply.returnCode());
    }
    jobCcsid_ = static_cast<U2>(reply.jobCcsid());
    return 0;
  } catch (const IException& e) {
    DdmGlobal::errorLog().logException(e);
  } catch (...) {
  }
  return kRoutineRcFailure;
}

HostSystem::~HostSystem() {
  HeaderOnlyRequest end(kRemoteCommandServerId, kEndServerId);
  sendTcp(end);
  endTcp();
}

U2 HostSystem::jobCcsid() { return jobCcsid_; }

HostSystem& HostSystemManager::hostSystem(const std::string& serverName, const std::string& userId,
                                          const std::string& password) {
  auto it = systems_.find(serverName);
  if (it == systems_.end()) {
    it = systems_.emplace(serverName, std::make_unique<HostSystem>(serverName, userId, password)).first;
    registerExitRoutine();
  }
  return *it->second;
}

// Registered once the first host system stands, so that each host system
// can still send its end request at process exit.
void HostSystemManager::registerExitRoutine() {
  if (exitRoutineRegistered_) return;
  exitRoutineRegistered_ = true;
  DdmGlobal::endConversationsAtExit();
}

bool renewExpiredPassword(const std::string& serverName, const std::string& userId, std::string& password) {
  std::string newPassword;
  int32_t savePassword = 0;
  if (HostSystem::changePassword(serverName, userId, password, newPassword, savePassword) != HostSystem::kPasswordChanged)
    return false;
  std::fill(password.begin(), password.end(), '\0');
  password = newPassword;
  std::fill(newPassword.begin(), newPassword.end(), '\0');
  SecurityManager& logon = DdmGlobal::securMgr();
  logon.setCurrPwd(serverName, password);
  // The old password is gone at the host: the entry in use and the saved
  // one take the new one, and the logon file too when the user asked to
  // save it.
  if (const std::string inUse = logon.getUsrId(serverName); inUse != SecurityManager::kNoEntry)
    logon.setUserPwd(serverName, inUse, password);
  std::vector<SMelement> entries = logon.requestSetofEntries();
  const auto entry = std::find_if(entries.begin(), entries.end(), [&](const SMelement& e) { return e.rmtLoc == serverName; });
  if (entry != entries.end()) {
    entry->password = password;
    entry->pwdMissing = 0;
  } else if (savePassword) {
    // Values that came from the sign-on block have no entry yet.
    entries.push_back(SMelement{serverName, userId, password, " ", 0});
  }
  if (entry != entries.end() || savePassword) {
    logon.resetSetofEntries(entries);
    if (savePassword) {
      try {
        logon.saveLogonFile();
      } catch (const IException& saveError) {
        DdmGlobal::errorLog().logException(saveError);
      }
    }
  }
  for (SMelement& entry : entries) std::fill(entry.password.begin(), entry.password.end(), '\0');
  return true;
}

HostSystem& HostSystemManager::hostSystem(const std::string& serverName) {
  if (const auto it = systems_.find(serverName); it != systems_.end()) return *it->second;
  std::string userId, password;
  // The DDM connection leaves the values for the redirector in the sign-on
  // block; the logon manager (and its prompt) only without one.
  if (!HostSystem::readSignonBlock(serverName, userId, password) && !DdmGlobal::securMgr().RequestUidPwd(serverName, userId, password)) {
    const std::string text = "No user ID and password are known for the server '" + serverName + "'.";
    DdmGlobal::errorLog().log(text);
    ITHROW(HvncCommException(text.c_str(), kMsgSecurityCheckFailed));
  }
  for (;;) {
    try {
      return hostSystem(serverName, userId.empty() ? std::string(" ") : userId, password);
    } catch (const HvncPasswordExpired& e) {
      // Offer to change it; with a new one sign on again, else ask anew.
      if (renewExpiredPassword(serverName, userId, password)) continue;
      if (!DdmGlobal::securMgr().retryRequestUidPwd(serverName, userId, password))
        ITHROW(DdmSmgrLogonCancel(e.text(), kRetrySignonId));
    } catch (const HvncCommException& e) {
      if (e.errorId() != kRetrySignonId) throw;
      // Refused: new values, or the sign-on ends as a cancelled prompt does.
      if (!DdmGlobal::securMgr().retryRequestUidPwd(serverName, userId, password))
        ITHROW(DdmSmgrLogonCancel(e.text(), kRetrySignonId));
    }
  }
}

int HostSystem::runCommand(std::string command, HostMessageBuffer* buffer) {
  const U2 ccsid = jobCcsid();
  // The command text may hold a password: it is converted and sent, never
  // logged, and wiped afterwards.
  DdmGlobal::converter().toHost(command, ccsid);
  RunCommandRequest request(command);
  std::fill(command.begin(), command.end(), '\0');
  RunCommandReply reply(buffer, ccsid);
  return exchangeWith(*this, request, reply);
}

std::string quotedForCommand(const std::string& value) {
  std::string out = "'";
  for (const char c : value) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

int HostSystem::runRedirectorProgram(const std::string& first, const std::string& second) {
  constexpr U2 kMessageCapacity = 200;
  return guardedRoutine([&] {
    std::vector<HostMessageBuffer> messages(kMessageCapacity, 0);
    std::memcpy(messages.data(), &kMessageCapacity, sizeof kMessageCapacity);
    std::string command =
        "CALL PGM(QSYS/QCNSKSVR) PARM(" + quotedForCommand(first) + " " + quotedForCommand(second) + ")";
    const int rc = runCommand(command, messages.data());
    std::fill(command.begin(), command.end(), '\0');
    return rc;
  });
}

int runHostCmdTcp(const char* server, const char* command, HostMessageBuffer* buffer) {
  return guardedRoutine([&] { return DdmGlobal::systemMgr().hostSystem(server ? server : "").runCommand(command ? command : "", buffer); });
}

int runServerPgmTcp(const char* program, const char* server, ProgramParameterList* list, unsigned char* data,
                    HostMessageBuffer* buffer) {
  if (list && list[0] > kLargestParameterData) return kRoutineRcParameterDataTooLong;
  if (list && list[1] > kMostParameters) return kRoutineRcTooManyParameters;
  return guardedRoutine([&] {
    HostSystem& host = DdmGlobal::systemMgr().hostSystem(server ? server : "");
    const U2 ccsid = host.jobCcsid();
    const std::string name = program ? program : "";
    const std::size_t slash = name.find('/');
    std::string library = slash == std::string::npos ? std::string("*LIBL") : name.substr(0, slash);
    std::string object = slash == std::string::npos ? name : name.substr(slash + 1);
    library = (library + std::string(10, ' ')).substr(0, 10);
    object = (object + std::string(10, ' ')).substr(0, 10);
    DdmGlobal::converter().toHost(library, ccsid);
    DdmGlobal::converter().toHost(object, ccsid);
    CallProgramRequest request(object, library, list, data);
    CallProgramReply reply(list, data, buffer, ccsid);
    return exchangeWith(host, request, reply);
  });
}

int getServerCcsidTcp(const char* server, U2* ccsid) {
  return guardedRoutine([&] {
    const U2 value = DdmGlobal::systemMgr().hostSystem(server ? server : "").jobCcsid();
    if (ccsid) *ccsid = value;
    return 0;
  });
}

namespace DdmGlobal {
// A host system still signed on at process end says goodbye from the exit
// routine, while the conversation state it needs is still there.
HostSystemManager& systemMgr() {
  static HostSystemManager* const manager = adopted(Singleton::systemMgr, new HostSystemManager);
  return *manager;
}
}  // namespace DdmGlobal
