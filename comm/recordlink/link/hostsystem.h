// The host systems of a process: for each server name one sign-on to the
// host's remote-command server, which tells the host's version and the
// CCSID of the server job. The DDM connection asks it before it opens its
// own conversation.
#pragma once

#include "comm/recordlink/link/conversation.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/hostcommands.h"

#include <map>
#include <memory>
#include <string>
#include "platform/win/exports.h"

constexpr U2 kRemoteCommandServerPort = 8475;
// Error id of a sign-on the host refused (wrong user ID or password, or an
// expired password): the caller may ask for new sign-on values.
constexpr unsigned long kRetrySignonId = 7;

// The host refused the sign-on because the password has expired (error id
// kRetrySignonId, so that callers that only retry treat it as a refusal).
class HvncPasswordExpired : public HvncCommException {
public:
  using HvncCommException::HvncCommException;
  const char* name() const override { return "HvncPasswordExpired"; }
};

class PLAT_EXPORT HostSystem : public Conversation {
public:
  // Signs on to the remote-command server of the host. Throws
  // HvncCommException: with kRetrySignonId when the host refused the user
  // ID or password, else with the transport's code.
  HostSystem(const std::string& serverName, const std::string& userId, const std::string& password);
  ~HostSystem() override;

  // Version, release and modification as 0xVVRRMM (0x40200 for V4R2M0).
  U4 hostVersion() const { return hostVersion_; }
  U4 hostCcsid() const { return hostCcsid_; }
  // The CCSID of the server job (asked of the host at sign-on; a job
  // without one of its own, 65535, answers the host's).
  U2 jobCcsid() override;

  // Runs a CL command (workstation text) with its messages into the buffer
  // (may be null): 0, the reply's status, or a mapped transport code.
  // Throws as the sign-on does.
  int runCommand(std::string command, HostMessageBuffer* buffer);
  // Starts the host side of the DDM redirector: calls QSYS/QCNSKSVR with the
  // two values as quoted parameters. The command, which holds a password,
  // is never logged or kept. Answers the code of an exported function.
  int runRedirectorProgram(const std::string& first, const std::string& second);

  // Changing an expired password while signing on: the user is asked
  // whether to change it, types the new one twice in the new-password
  // dialog, and the host's sign-on server changes it (password substitute
  // with the protected old and new passwords); a wrong old password lets the
  // user try again. Answers kPasswordChanged (newPassword holds it) or
  // kPasswordNotChanged (declined, cancelled, no dialog can be shown, or the
  // seed exchange failed). One conversation with the sign-on server serves
  // every attempt; it is opened after the question and before the first
  // dialog. savePassword is handed to the dialog, which sets it from its
  // check box. Throws HvncCommException when the sign-on server cannot be
  // reached, a change cannot be sent or answered, or the host refuses it for
  // any reason but a wrong password. User ID and passwords go to the host as
  // given, not upper-cased. Static: the sign-on that found the password
  // expired left no host system standing.
  static constexpr int kPasswordChanged = 2;
  static constexpr int kPasswordNotChanged = 1;
  static int changePassword(const std::string& serverName, const std::string& userId, const std::string& password,
                            std::string& newPassword, int32_t& savePassword);

  // The remote-command server's port ($OSTRIN_REMOTE_COMMAND_PORT overrides it).
  static U2 remoteCommandPort();
  // The sign-on block the DDM connection leaves for the redirector under the
  // server's name: 10 characters of user ID, 10 of password, a zero byte.
  // False when there is none.
  static bool readSignonBlock(const std::string& serverName, std::string& userId, std::string& password);

private:
  [[noreturn]] void fail(const std::string& text, unsigned long errorId);
  [[noreturn]] void reportCommError(int code, const std::string& callerText);
  int exchangeAttributes();
  int queryJobCcsid();

  std::string server_;
  U4 hostVersion_ = 0;
  U4 hostCcsid_ = 500;
  U2 jobCcsid_ = 0;
};

// A value as a quoted string of the host's command language: in
// apostrophes, with each apostrophe inside doubled.
PLAT_TEST_EXPORT std::string quotedForCommand(const std::string& value);

class PLAT_TEST_EXPORT HostSystemManager {
public:
  // The host system of the server; signed on with the values given when the
  // table has none yet.
  HostSystem& hostSystem(const std::string& serverName, const std::string& userId, const std::string& password);
  // The same with the user ID and password the logon manager keeps for
  // the server; throws HvncCommException when it keeps none, and
  // DdmSmgrLogonCancel when the host refused them and no new ones came.
  HostSystem& hostSystem(const std::string& serverName);
  // Ends the host system of the server (nothing for a name not signed on).
  void remove(const std::string& serverName) { systems_.erase(serverName); }
  // Ends every host system; the process-exit routine of the table, which is
  // registered once the first host system stands.
  void deleteAll() { systems_.clear(); }

private:
  void registerExitRoutine();

  std::map<std::string, std::unique_ptr<HostSystem>> systems_;
  bool exitRoutineRegistered_ = false;
};

namespace DdmGlobal {
PLAT_TEST_EXPORT HostSystemManager& systemMgr();
}

// Offers the change of an expired password for the user on the server
// (HostSystem::changePassword). With a new one, `password` takes it, and so
// do the current password and the server's logon entry (and the logon file,
// when the user asked to save it): true. False when the user declined or
// cancelled. Throws as the change does.
bool renewExpiredPassword(const std::string& serverName, const std::string& userId, std::string& password);

// Host commands, program calls and the job CCSID over TCP/IP through the
// host system of the server; each answers the exported function's code.
int runHostCmdTcp(const char* server, const char* command, HostMessageBuffer* buffer);
int runServerPgmTcp(const char* program, const char* server, ProgramParameterList* list, unsigned char* data,
                    HostMessageBuffer* buffer);
int getServerCcsidTcp(const char* server, U2* ccsid);
