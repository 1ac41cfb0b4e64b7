// Commitment control: one connection and lock level per process, started
// from a server alias file; commit flushes the blocked output of the files
// under commitment control first.
#include "comm/recordlink/aliases/aliasfile.h"
#include "comm/recordlink/api/recordfile.h"
#include "comm/recordlink/items/ddmchain.h"
#include "comm/recordlink/link/ddmconnection.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/link/rcmapper.h"
#include "comm/recordlink/recordlink.h"
#include "platform/classlib/iexception.h"

#include <cctype>

namespace {

// These three variables are the process-wide commitment state, set together after a successful
// start. Nothing resets them when a connection ends, so startedOn may outlive its connection and
// must be reached through commitConnection(), which compares generations before it hands out the
// pointer.
DdmConnection* startedOn = nullptr;
unsigned startedGeneration = 0;
U2 commitLockLevel = 0;

// The connection commitment control was started on; none before a start or
// once that connection was ended.
DdmConnection* commitConnection() {
  return startedOn && startedGeneration == DdmGlobal::connMgr().generation() ? startedOn : nullptr;
}

constexpr U1 kCommitted = 1;
constexpr U1 kRolledBack = 2;

// Matching ignores case but trims nothing, so "*chg" gives 0x2441 while "*CHG " with a trailing
// blank is refused. An unknown level is logged here and then thrown, and the caller of the export
// gets kRecordUnexpected.
U2 lockLevelCode(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (text == "*CHG") return 0x2441;
  if (text == "*CS") return 0x2442;
  if (text == "*ALL") return 0x2443;
  if (text == "*NONE") return 0x2444;
  const std::string message = recordMessage(kMsgInvalidLockLevel, {text});
  DdmGlobal::errorLog().log(message);
  ITHROW(IInvalidParameter(message.c_str(), kMsgInvalidLockLevel));
}

bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

extern "C" {

int HVNR_Start_Commitment_Control(const char* aliasFile) {
  return recordCall(kHandleComm | kHandleHostMessage | kHandleLogonCancel | kHandleDownlevel | kHandleAliasFile |
                        kHandleNoDefault,
                    "HVNR_Start_Commitment_Control(char*)", [&] {
                      std::string server, lockLevel;
                      DdmGlobal::aliasMgr().requestCommitControlInfo(aliasFile ? aliasFile : "", server, lockLevel);
                      // Only a file that gives neither value counts as nothing to start. With a
                      // server but a blank lock level the call goes on, and lockLevelCode refuses
                      // the level.
                      if (blank(server) && blank(lockLevel)) return kRecordOk;  // nothing to start
                      DdmConnection& connection = DdmGlobal::connMgr().connection(server);
                      const U2 code = lockLevelCode(lockLevel);
                      // A repeated start is accepted without a request to the host if it names the
                      // same connection and level. After a start with *CHG, a second one with *CS
                      // gives kRecordCommitState and leaves the running level as it was.
                      if (DdmConnection* started = commitConnection())
                        return started == &connection && commitLockLevel == code ? kRecordOk : kRecordCommitState;
                      DdmChain request(&connection), reply(&connection);
                      request.addStartCommitmentControl(code);
                      if (const int rc = exchangeChecked(connection, request, reply); rc != kRecordOk) return rc;
                      // The state is recorded only after the host accepted the request, so a
                      // refused start leaves commitment control not started and can be tried
                      // again.
                      startedOn = &connection;
                      startedGeneration = DdmGlobal::connMgr().generation();
                      commitLockLevel = code;
                      return kRecordOk;
                    });
}

int HVNR_Comit(void) {
  return recordCall(kHandleComm | kHandleHostMessage, nullptr, [&] {
    DdmConnection* const commitConnection = ::commitConnection();
    if (!commitConnection) return kRecordCommitState;
    // The records left in blocked output blocks go first; the first failure stops the commit.
    int flushed = kRecordOk;
    // The walk does not end at a failure: the files behind the failing one are still flushed, but
    // the first bad code is kept and returned. Results of ok, 12, ok therefore give 12, and no
    // commit request is sent.
    commitConnection->forEachOpenFile([&](DdmOpenFile& file) {
      // Files without blocked output report 0 pending records and are passed over here.
      if (!file.commitControlled() || file.pendingOutputRecords() <= 0) return;
      const int rc = HVNR_Feod(file.controlBlock(), nullptr);
      if (flushed == kRecordOk) flushed = rc;
    });
    if (flushed != kRecordOk) return flushed;
    DdmChain request(commitConnection), reply(commitConnection);
    request.addCommit();
    if (const int rc = commitConnection->exchange(request, reply); rc != 0) return HvncRcMapper::mapSendRc(rc);
    // The reply has to state the outcome. A missing disposition, or one of 2 (rolled back) in
    // answer to a commit, is a host error, and the output buffers are then left alone.
    if (!reply.hasUowdsp() || reply.getUowdsp() != kCommitted) return kRecordHostError;
    commitConnection->forEachOpenFile([](DdmOpenFile& file) {
      if (file.commitControlled() && file.output()) file.resetOutput();
    });
    return kRecordOk;
  });
}

int HVNR_Rollback(void) {
  return recordCall(kHandleComm | kHandleHostMessage, "HVNR_Rollback()", [&] {
    DdmConnection* const commitConnection = ::commitConnection();
    if (!commitConnection) return kRecordCommitState;
    DdmChain request(commitConnection), reply(commitConnection);
    request.addRollback();
    if (const int rc = commitConnection->exchange(request, reply); rc != 0) return HvncRcMapper::mapSendRc(rc);
    if (!reply.hasUowdsp() || reply.getUowdsp() != kRolledBack) return kRecordHostError;
    commitConnection->forEachOpenFile([](DdmOpenFile& file) {
      // Files opened outside commitment control keep their buffers. For the others, input is reset
      // as well as output, unlike in a commit, so records read ahead before the rollback are not
      // handed on.
      if (!file.commitControlled()) return;
      if (file.output()) file.resetOutput();
      if (file.input()) file.resetInput();
    });
    return kRecordOk;
  });
}

}  // extern "C"
