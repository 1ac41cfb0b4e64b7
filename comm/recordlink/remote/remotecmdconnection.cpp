#include "comm/recordlink/remote/remotecmdconnection.h"

#include "comm/recordlink/link/converter.h"
#include "comm/recordlink/link/ddmglobal.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "comm/recordlink/link/rcmapper.h"
#include "comm/recordlink/recordlink.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned long kMsgStartFailed = 176;
constexpr unsigned long kMsgRemoteSideInfoFailed = 177;
constexpr int kRcRefused = 4;
constexpr int kRcSignonRefusedByLink = 7;
constexpr U2 kLargestCommandData = 30000;
constexpr U2 kMostCommandParameters = 25;
// Sign-on attempts before the connection gives up on a host that refuses
// every user ID and password given.
constexpr int kMostSignonAttempts = 5;

[[noreturn]] void fail(unsigned long number, int code) {
  const std::string text = AMessageText(number, kRecordMessageFile, {std::to_string(code)}).str();
  DdmGlobal::errorLog().log(text);
  ITHROW(HvncCommException(text.c_str(), number));
}

// A request: envelope [outer request [inner request [body]]], the items
// of the body in the order given.
std::unique_ptr<RocEnvelopeDsItem> request(std::vector<DsItem*> body) {
  auto envelope = std::make_unique<RocEnvelopeDsItem>();
  auto* outer = new RocOuterRequestDsItem(false);
  auto* inner = new RocInnerRequestDsItem(true);
  for (DsItem* item : body) inner->add(item);
  outer->add(inner);
  envelope->add(outer);
  return envelope;
}


// Sends the request on the server's connection and interprets the reply.
int run(RemoteCmdConnection& connection, RocEnvelopeDsItem& envelope, RocEnvelopeDsItem& reply,
        HostMessageBuffer* buffer, U2 ccsid) {
  if (const int rc = connection.exchange(envelope, reply); rc != 0) return HvncRcMapper::mapSendRc(rc);
  return static_cast<int>(processRemoteCmdReply(reply, buffer, ccsid));
}

}  // namespace

RemoteCmdConnection::RemoteCmdConnection(const char* serverName) : Conversation(serverName, 0) {
  SecurityManager& logon = DdmGlobal::securMgr();
  std::string userId, password;
  logon.RequestUidPwd(this->serverName(), userId, password);
  static bool sideInfoDefined = false;
  if (!sideInfoDefined) {
    const int r = setServiceSideInfo(kProgram, "002D");
    sideInfoDefined = true;
    if (r != 0) fail(kMsgRemoteSideInfoFailed, r);
  }
  for (int attempt = 1;; ++attempt) {
    if (const int rc = startAppc(kProgram, this->serverName(), "", 2, 0, 3, userId, password); rc != 0)
      fail(kMsgStartFailed, rc);
    U2 ccsid = 0;
    const int rc = jobCcsid(ccsid);
    if (rc == 0) return;
    endAppc();
    if (rc != kRcRefused || attempt >= kMostSignonAttempts ||
        !logon.retryRequestUidPwd(this->serverName(), userId, password))
      fail(kMsgStartFailed, rc);
  }
}

RemoteCmdConnection::~RemoteCmdConnection() { endAppc(); }

int RemoteCmdConnection::exchange(RocEnvelopeDsItem& request, RocEnvelopeDsItem& reply) {
  const int rc = sendAppc(request, 1);
  return rc != 0 ? rc : receiveAppc(reply);
}

int RemoteCmdConnection::jobCcsid(U2& ccsid) {
  if (ccsidState_ == 0) {
    ccsid = jobCcsidValue_;
    return 0;
  }
  const int r = queryJobCcsid(ccsid);
  if (r == 0) {
    jobCcsidValue_ = ccsid;
    ccsidState_ = 0;
  } else {
    if (ccsidState_ == 1) ccsid = jobCcsidValue_;
    ccsidState_ = 1;
  }
  return r;
}

int RemoteCmdConnection::queryJobCcsid(U2& ccsid) {
  try {
    auto envelope = request({new DsU2Item(0x000D), new RocTextParameterDsItem(kRocText4002, nullptr, 0),
                             new DsU4Item(0x400), new DsU2Item(0)});
    RocEnvelopeDsItem answer;
    if (const int rc = exchange(*envelope, answer); rc != 0) return rc == kRcSignonRefusedByLink ? kRcRefused : 1;
    const int r = static_cast<int>(processRemoteCmdReply(answer, nullptr, jobCcsidValue_));
    if (r == 0) {
      auto* found = dynamic_cast<RocU2U4DsItem*>(answer.find(kRocU2U4));
      // An answer without the value does not tell a CCSID.
      if (!found) return 1;
      ccsid = static_cast<U2>(found->u4() & 0xFFFF);
    }
    return r;
  } catch (const IException& e) {
    DdmGlobal::errorLog().logException(e);
    return kRoutineRcFailure;
  } catch (...) {
    return kRoutineRcFailure;
  }
}

RemoteCmdConnection& RemoteCmdConnectionManager::connection(const std::string& serverName) {
  const auto found = connections_.find(serverName);
  if (found != connections_.end()) return *found->second;
  auto connection = std::make_unique<RemoteCmdConnection>(serverName.c_str());
  RemoteCmdConnection& made = *connections_.emplace(serverName, std::move(connection)).first->second;
  registerExitRoutine();
  return made;
}

// Registered once the first conversation stands, so the routine runs before
// the conversation library's own objects of the process are destroyed.
void RemoteCmdConnectionManager::registerExitRoutine() {
  if (exitRoutineRegistered_) return;
  exitRoutineRegistered_ = true;
  DdmGlobal::endConversationsAtExit();
}

namespace DdmGlobal {
// The exit routine ends the conversations at process end.
RemoteCmdConnectionManager& cmdConnMgr() {
  static RemoteCmdConnectionManager* const manager = adopted(Singleton::cmdConnMgr, new RemoteCmdConnectionManager);
  return *manager;
}
}  // namespace DdmGlobal

int runHostCmdSna(const char* server, const char* command, HostMessageBuffer* buffer) {
  return guardedRoutine([&] {
    RemoteCmdConnection& connection = DdmGlobal::cmdConnMgr().connection(server ? server : "");
    U2 ccsid = 0;
    if (const int rc = connection.jobCcsid(ccsid); rc != 0) return rc;
    std::string text = command ? command : "";
    DdmGlobal::converter().toHost(text, ccsid);
    if (text.size() > 0xFFFF) return kRoutineRcParameterDataTooLong;
    auto envelope = request({new DsU2Item(0x000D), new RocTextParameterDsItem(kRocText4002, nullptr, 0),
                             new DsU4Item(0x00001301), new DsU2Item(1),
                             new RocTextParameterDsItem(kRocText4002, text.data(), static_cast<U2>(text.size()))});
    RocEnvelopeDsItem reply;
    return run(connection, *envelope, reply, buffer, ccsid);
  });
}

int runServerPgmSna(const char* program, const char* server, const ProgramParameterList* list, unsigned char* data,
                    HostMessageBuffer* buffer) {
  U2 dataLength = list ? list[0] : 0;
  const U2 count = list ? list[1] : 0;
  if (dataLength > kLargestCommandData) return kRoutineRcParameterDataTooLong;
  if (count > kMostCommandParameters) return kRoutineRcTooManyParameters;
  // A request of a multiple of 512 bytes takes the byte after the data too.
  if ((6u * count + 54u + dataLength) % 512 == 0) ++dataLength;
  return guardedRoutine([&] {
    RemoteCmdConnection& connection = DdmGlobal::cmdConnMgr().connection(server ? server : "");
    U2 ccsid = 0;
    if (const int rc = connection.jobCcsid(ccsid); rc != 0) return rc;
    std::string name = program ? program : "";
    DdmGlobal::converter().toHost(name, ccsid);
    auto* values = new RocValueListDsItem(kRocValueList);
    for (U2 k = 0; k < 3 * count; ++k) values->addValue(list[2 + k]);
    std::vector<char> none;
    auto envelope = request({new DsU2Item(0x000D), new RocTextParameterDsItem(kRocText4002, nullptr, 0),
                             new DsU4Item(0x00001403), new DsU2Item(3),
                             new RocTextParameterDsItem(kRocText4002, name.data(), static_cast<U2>(name.size())),
                             new RocTextParameterDsItem(kRocText4008, data, data ? dataLength : 0), values});
    RocEnvelopeDsItem reply;
    const int result = run(connection, *envelope, reply, buffer, ccsid);
    if (result == 0 && data) {
      // The returned parameter data, at most as long as what was sent.
      if (auto* returned = dynamic_cast<RocParameterDsItem*>(reply.find(kRocText4008)); returned && returned->payload()) {
        const std::string& bytes = returned->payload()->text();
        std::memcpy(data, bytes.data(), std::min<std::size_t>(bytes.size(), dataLength));
      }
    }
    return result;
  });
}

int getServerCcsidSna(const char* server, U2* ccsid) {
  return guardedRoutine([&] {
    U2 value = 0;
    const int rc = DdmGlobal::cmdConnMgr().connection(server ? server : "").jobCcsid(value);
    if (rc == 0 && ccsid) *ccsid = value;
    return rc;
  });
}
