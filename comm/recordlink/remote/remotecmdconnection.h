// The remote-command connection of a server reached over APPC: its own
// conversation with the host's remote-command program "KAPCROCW", signed on
// with the logon manager's user ID and password, which knows the CCSID of
// the host job that serves it. One per server name, kept for the process.
// The host command, program call and job CCSID exports run on it for
// servers of the SNA type.
#pragma once

#include "comm/recordlink/link/conversation.h"
#include "comm/recordlink/link/hostcommands.h"
#include "comm/recordlink/remote/rocitems.h"

#include <map>
#include <memory>
#include <string>
#include "platform/win/exports.h"

class RemoteCmdConnection : public Conversation {
public:
  // Starts the conversation and asks the job CCSID; a refused sign-on asks
  // the logon manager again. Throws HvncCommException (176, 177) or the
  // logon manager's cancel.
  explicit RemoteCmdConnection(const char* serverName);
  ~RemoteCmdConnection() override;

  using Conversation::jobCcsid;
  // 0 and the job CCSID, or the code of the failed question.
  int jobCcsid(U2& ccsid);
  U2 jobCcsid() override { return jobCcsidValue_; }
  // Asks the host: 0, the host's result (0x30000000 + r), 4 (refused), 1 or 3.
  int queryJobCcsid(U2& ccsid);
  // Sends the request and receives the reply: 0 or the transport's code.
  int exchange(RocEnvelopeDsItem& request, RocEnvelopeDsItem& reply);

  static constexpr const char* kProgram = "KAPCROCW";

private:
  U1 ccsidState_ = 2;  // 2 never asked, 1 the last question failed, 0 known
  U2 jobCcsidValue_ = 37;
};

// The connection of each server, kept for the process; an exit routine
// deletes them (ending each conversation) when the process ends.
class RemoteCmdConnectionManager {
public:
  RemoteCmdConnection& connection(const std::string& serverName);
  void deleteAll() { connections_.clear(); }

private:
  void registerExitRoutine();

  std::map<std::string, std::unique_ptr<RemoteCmdConnection>> connections_;
  bool exitRoutineRegistered_ = false;
};

namespace DdmGlobal {
PLAT_TEST_EXPORT RemoteCmdConnectionManager& cmdConnMgr();
}

// The exports' bodies for servers of the SNA type.
int runHostCmdSna(const char* server, const char* command, HostMessageBuffer* buffer);
int runServerPgmSna(const char* program, const char* server, const ProgramParameterList* list, unsigned char* data,
                    HostMessageBuffer* buffer);
int getServerCcsidSna(const char* server, U2* ccsid);
