#include "comm/recordlink/link/ddmconnection.h"

#include "comm/recordlink/items/connectionops.h"
#include "comm/recordlink/link/converter.h"
#include "comm/recordlink/link/ddmglobal.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/hostsystem.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/link/passwordsubstitute.h"
#include "comm/recordlink/link/signonclient.h"
#include "comm/recordlink/recordlink.h"
#include "platform/win/error.h"
#include "platform/win/install.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr U2 kDdmServerPort = 446;
constexpr U4 kFirstDdmServerVersion = 0x40200;    // V4R2M0: a DDM server on port 446
constexpr U4 kFirstSubstituteVersion = 0x40400;   // V4R4M0: the password substitute
constexpr U2 kDownlevelJobCcsid = 37;
constexpr U2 kExtnamCodePoint = 0x115E;  // the server job's external name
constexpr U1 kCheckPasswordExpired = 14;
constexpr unsigned long kManagerLevelId = 500;


std::string message(unsigned long number, int code) {
  return AMessageText(number, kRecordMessageFile, {std::to_string(code)}).str();
}

}  // namespace

DdmConnection::DdmConnection(const char* serverName) : Conversation(serverName) {}

DdmConnection::~DdmConnection() {
  // The redirector's copy of the sign-on values goes with the connection.
  if (signonBlock_ && signonBlock_->data()) std::memset(signonBlock_->data(), 0, signonBlock_->size());
}

U2 DdmConnection::ddmPort() { return portSetting("OSTRIN_DDM_PORT", kDdmServerPort); }

bool DdmConnection::releaseAtLeast(int v, int r, int m) const {
  // "VvvRrrMmm": version at characters 2-3, release 5-6, modification 8-9.
  auto part = [&](std::size_t at) {
    return releaseLevel_.size() < at + 2 ? 0 : std::atoi(releaseLevel_.substr(at, 2).c_str());
  };
  const int version = part(1), release = part(4), modification = part(7);
  return version > v || (version == v && (release > r || (release == r && modification >= m)));
}

U2 DdmConnection::jobCcsid() {
  // A server below version 3 (or one that has not told its release) works
  // in CCSID 37; else the server job is asked, on either transport, and a
  // failed question is asked again the next time.
  if (jobCcsid_ == 0xFFFF && !releaseAtLeast(3, 0, 0)) jobCcsid_ = kDownlevelJobCcsid;
  if (jobCcsid_ == 0xFFFF) jobCcsid_ = queryJobCcsid();
  return jobCcsid_;
}

std::string DdmConnection::qualifiedServerJob(const std::string& externalName) {
  constexpr std::size_t kJobNameSize = 26;
  constexpr char kSeparator = '\x61', kBlank = '\x40';  // "/" and the blank in EBCDIC
  const std::size_t first = externalName.find(kSeparator);
  if (first != std::string::npos && externalName.find(kSeparator, first + 1) != std::string::npos) {
    std::string job;
    qualifiedJobName(ScalarDsItem(kExtnamCodePoint, new DsBytesItem(externalName)), job);
    return job;
  }
  std::string job = externalName.substr(0, kJobNameSize);
  job.resize(kJobNameSize, kBlank);
  return job;
}

U2 DdmConnection::queryJobCcsid() {
  // The job information program, format JOBI0400, of the server job the
  // attribute exchange named: receiver (512, out), its length, the format,
  // the qualified job name (26) and the internal job identifier (16 blanks).
  constexpr U2 kReceiver = 512, kTotal = 566;
  std::vector<unsigned char> data(kTotal + 1, 0);
  const U2 list[2 + 5 * 3] = {kTotal, 5, 0, kReceiver, 2, 512, 4, 1, 516, 8, 1, 524, 26, 1, 550, 16, 1};
  data[512 + 2] = kReceiver >> 8;
  std::string format = "JOBI0400";
  DdmGlobal::converter().toHost(format, 37);
  std::memcpy(data.data() + 516, format.data(), std::min<std::size_t>(format.size(), 8));
  const std::string job = qualifiedServerJob(externalName_);
  std::memcpy(data.data() + 524, job.data(), job.size());
  std::string blanks(16, ' ');
  DdmGlobal::converter().toHost(blanks, 37);
  std::memcpy(data.data() + 550, blanks.data(), std::min<std::size_t>(blanks.size(), 16));
  if (HVNC_Run_Server_Pgm("QSYS/QUSRJOBI", serverName().c_str(), const_cast<U2*>(list), data.data(), nullptr) != 0)
    return 0xFFFF;
  return static_cast<U2>(data[372] << 24 | data[373] << 16 | data[374] << 8 | data[375]);
}

int DdmConnection::exchangeServerAttributes() {
  DdmChain request(this);
  request.addExchangeServerAttributes();
  DdmChain reply(this);
  if (const int rc = exchange(request, reply); rc != 0) return rc;
  if (const auto level = reply.getSrvrlslv()) {
    std::string text = level->payloadBytes();
    releaseLevel_ = DdmGlobal::converter().fromHost(text, kDataStreamCcsid);
    if (!releaseAtLeast(3, 0, 0)) {
      const std::string text = AMessageText(kMsgDownlevelHost, kRecordMessageFile, {releaseLevel_}).str();
      DdmGlobal::errorLog().log(text);
      ITHROW(DdmDownlevelHost(text.c_str(), kMsgDownlevelHost));
    }
  }
  if (const auto name = reply.getExtnam()) externalName_ = name->payloadBytes();
  if (networkType() != 0 && hostVersion_ >= kFirstDdmServerVersion && reply.hasMgrlvlls()) {
    const auto list = reply.getMgrlvlls();
    const std::vector<U2> values = list ? list->values() : std::vector<U2>();
    for (std::size_t i = 0; i + 1 < values.size(); ++i)
      if (values[i] == kSecurityManager) return values[i + 1] == kSecurityManagerLevel ? 0 : kManagerLevelFailed;
    return kManagerLevelFailed;
  }
  return 0;
}

int DdmConnection::accessSecurity(const std::string& token, bool encrypted) {
  DdmChain request(this);
  request.addAccessSecurity(token.data(), encrypted ? 1 : 0);
  DdmChain reply(this);
  if (const int rc = exchange(request, reply); rc != 0) return rc;
  if (reply.hasSecmec() && reply.getSecmec() != (encrypted ? kSecmecSubstitute : kSecmecPassword))
    return kAccessSecurityFailed;
  if (encrypted) {
    const std::string seed = reply.hasSectkn() ? reply.getSectkn() : std::string();
    if (seed.size() < 8) return kAccessSecurityFailed;
    serverSeed_ = seed.substr(0, 8);
  }
  return 0;
}

int DdmConnection::checkSecurity(const std::string& userId, const std::string& password, bool encrypted) {
  DdmChain request(this);
  request.addSecurityCheck(userId, password, encrypted ? 1 : 0);
  DdmChain reply(this);
  if (const int rc = exchange(request, reply); rc != 0) return rc;
  if (!reply.hasSvrcod() || !reply.hasSecchkcd()) return kSecurityCheckFailed;
  const U2 severity = reply.getSvrcod();
  const U1 check = reply.getSecchkcd();
  if (severity == 0 && check == 0) return 0;
  if (severity == kSeverityError && check == kCheckPasswordExpired) {
    DdmGlobal::errorLog().log("TCP: Error during DDM security check, password expired.");
    return kPasswordExpired;
  }
  return kRetrySignon;
}

// The redirector calls back on a local port; it finds the user ID and
// password in a block named after the server, readable by this user only,
// which is wiped when the connection that wrote it ends. Only the loopback address is
// listened on: the redirector runs on this workstation.
int DdmConnection::openThroughRedirector(const std::string& userId, const std::string& password) {
  const char* port = std::getenv("OSTRIN_REDIRECTOR_PORT");
  const std::string portText = port && *port ? port : "1025";
  if (const int rc = listenTcp("127.0.0.1 ", portText); rc != 0) {
    const std::string text = "ready to accept failed with return code " + std::to_string(rc);
    DdmGlobal::errorLog().log(text);
    ITHROW(HvncCommException(text.c_str(), kMsgConnectFailed));
  }
  try {
    auto block = std::make_unique<plat::SharedMemory>(plat::SharedMemory::create(serverName(), 21));
    // A block of that name is another connection's: its values stay as it
    // wrote them, and only that connection wipes them.
    if (!block->alreadyExisted()) {
      const std::string fields = (userId + std::string(10, ' ')).substr(0, 10) + (password + std::string(10, ' ')).substr(0, 10);
      std::memcpy(block->data(), fields.data(), 20);
      static_cast<char*>(block->data())[20] = '\0';
      signonBlock_ = std::move(block);
    }
  } catch (const plat::MapError&) {
    DdmGlobal::errorLog().log(" Cannot map view of file");
  } catch (const plat::Error&) {
    DdmGlobal::errorLog().log("Cannot create file mapping");
  }
  try {
    const std::filesystem::path bin = plat::installDir(plat::InstallDir::Bin);
    const auto program = plat::findFileNoCase(bin, kRedirectorProgram);
    plat::ProcessOptions hidden;
    hidden.hidden = true;
    plat::Process::start(program ? program->string() : std::string(kRedirectorProgram),
                         {serverName(), "0.0.0.0 ", listenPort()}, hidden);
  } catch (const plat::Error& e) {
    DdmGlobal::errorLog().log(std::string("The DDM redirector could not be started: ") + e.what());
  }
  return acceptTcp(kRedirectorWaitSeconds);
}

int DdmConnection::connectOnce(const std::string& userIdGiven, const std::string& passwordGiven,
                               unsigned long& failedStep) {
  failedStep = kMsgConnectFailed;
  const std::string userId = userIdGiven.empty() ? std::string(" ") : userIdGiven;
  HostSystem& host = DdmGlobal::systemMgr().hostSystem(serverName(), userId, passwordGiven);
  const std::string password = DdmGlobal::securMgr().getCurrPwd(serverName());
  hostVersion_ = host.hostVersion();
  if (hostVersion_ < kFirstDdmServerVersion) {
    // No DDM server on its own port: through the redirector.
    if (const int rc = openThroughRedirector(userId, password); rc != 0) return rc;
  } else if (const int rc = openTcp(serverName(), ddmPort()); rc != 0) {
    return rc;
  }

  failedStep = kMsgAttributesFailed;
  if (const int rc = exchangeServerAttributes(); rc != 0) return rc;
  // Through the redirector the host side signed the user on already.
  if (hostVersion_ < kFirstDdmServerVersion) return 0;
  const U2 ccsid = host.jobCcsid();
  if (hostVersion_ >= kFirstSubstituteVersion) {
    const std::string userField = signonField(userId, true, ccsid);
    const std::string passwordField = signonField(password, true, ccsid);
    PasswordSubstitute substitute(asBytes(userField), asBytes(passwordField));
    failedStep = kMsgAccessSecurityFailed;
    const std::string clientSeed(reinterpret_cast<const char*>(substitute.clientSeed()), 8);
    if (const int rc = accessSecurity(clientSeed, true); rc != 0) return rc;
    substitute.setServerSeed(asBytes(serverSeed_));
    failedStep = kMsgSecurityCheckFailed;
    return checkSecurity(userField, std::string(reinterpret_cast<const char*>(substitute.substitute()), 8), true);
  }
  failedStep = kMsgAccessSecurityFailed;
  if (const int rc = accessSecurity(std::string(8, '\0'), false); rc != 0) return rc;
  std::string userText = userId;
  std::string passwordText = password;
  DdmGlobal::converter().toHost(userText, ccsid);
  DdmGlobal::converter().toHost(passwordText, ccsid);
  failedStep = kMsgSecurityCheckFailed;
  return checkSecurity(userText, passwordText, false);
}

int DdmConnection::connectOnceAppc(const std::string& userId, const std::string& password,
                                   unsigned long& failedStep) {
  failedStep = kMsgConnectFailed;
  if (const int rc = startAppc(kDdmProgram, serverName(), "", 2, 0, 3, userId, password); rc != 0) return rc;
  // The conversation carried the user ID and password: no further flows.
  failedStep = kMsgAttributesFailed;
  return exchangeServerAttributes();
}

void DdmConnection::defineSideInformation() {
  static bool defined = false;
  if (defined) return;
  defined = true;
  static const char block[] = {7, '0', '0', '1', 0};
  if (const int rc = setServiceSideInfo(kDdmProgram, block); rc != 0)
    DdmGlobal::errorLog().log(message(kMsgSideInfoFailed, rc));
}

void DdmConnection::failSignOn(int outcome, unsigned long failedStep) {
  if (networkType() == 0) {
    endAppc();
    const std::string text = message(failedStep, outcome);
    DdmGlobal::errorLog().log(text);
    ITHROW(HvncCommException(text.c_str(), failedStep));
  }
  endTcp();
  std::string text;
  unsigned long errorId = failedStep;
  auto tcpText = [&](const char* what, unsigned long id) {
    text = std::string("TCP: Error during DDM ") + what + ", RC = " + std::to_string(outcome) + ".";
    errorId = id;
  };
  switch (outcome) {
    case kSecurityCheckFailed: tcpText("security checking", kMsgSecurityCheckFailed); break;
    case kAccessSecurityFailed: tcpText("access security", kMsgAccessSecurityFailed); break;
    case kManagerLevelFailed: tcpText("security manager level checking", kManagerLevelId); break;
    default:
      text = message(failedStep, outcome);
      // A conversation that could not be opened over TCP/IP reports its own code.
      if (failedStep == kMsgConnectFailed) errorId = static_cast<unsigned long>(outcome);
  }
  DdmGlobal::errorLog().log(text);
  ITHROW(HvncCommException(text.c_str(), errorId));
}

void DdmConnection::signOn() {
  SecurityManager& logon = DdmGlobal::securMgr();
  std::string userId, password;
  if (!logon.RequestUidPwd(serverName(), userId, password)) {
    const std::string text = "No user ID and password are known for the server '" + serverName() + "'.";
    DdmGlobal::errorLog().log(text);
    ITHROW(HvncCommException(text.c_str(), kMsgSecurityCheckFailed));
  }
  if (networkType() == 0) defineSideInformation();
  for (;;) {
    unsigned long failedStep = kMsgConnectFailed;
    int outcome = 0;
    try {
      outcome = networkType() == 0 ? connectOnceAppc(userId, password, failedStep)
                                   : connectOnce(userId, password, failedStep);
    } catch (const HvncPasswordExpired&) {
      outcome = kPasswordExpired;
      failedStep = kMsgSecurityCheckFailed;
    } catch (const HvncCommException& e) {
      if (e.errorId() != kRetrySignonId) throw;
      outcome = kRetrySignon;
      failedStep = kMsgSecurityCheckFailed;
    }
    if (outcome == 0) return;
    if (outcome == kPasswordExpired) {
      // Offer the change as the host-system sign-on does; declined, the user
      // is asked for new values as after any refusal.
      endTcp();
      if (renewExpiredPassword(serverName(), userId, password)) continue;
      outcome = kRetrySignon;
    }
    if (outcome == kRetrySignon) {
      endTcp();
      if (logon.retryRequestUidPwd(serverName(), userId, password)) continue;
    }
    failSignOn(outcome, failedStep);
  }
}

int DdmConnection::sendPiece(const unsigned char* data, U4 length, bool last) {
  if (networkType() == 0) return sendBytesAppc(data, length, last ? 1 : 0);
  return sendBytesTcp(data, length);
}

int DdmConnection::receiveRecord(const std::function<void(const DsInput&)>& read) {
  return receiveRecordInPlace(kLength2, read);
}

int DdmConnection::exchange(DdmChain& request, DdmChain& reply) {
  const int rc = send(request);
  return rc != 0 ? rc : receive(reply);
}

int DdmConnection::sendWhole(DsItem& item, bool last) {
  std::vector<unsigned char> buffer(item.getLength());
  U4 offset = 0;
  item.compose(buffer.data(), offset);
  return sendPiece(buffer.data(), offset, last);
}

int DdmConnection::send(DdmChain& chain) {
  if (chain.getLength() <= kLargestPiece) return sendWhole(chain, true);
  for (U4 i = 0; i < chain.count(); ++i) {
    DsItem& envelope = *chain.at(i);
    const bool last = i + 1 == chain.count();
    const int rc = envelope.getLength() > kLargestPiece ? sendSegmented(envelope, last) : sendWhole(envelope, last);
    if (rc != 0) return rc;
  }
  return 0;
}

int DdmConnection::sendSegmented(DsItem& envelope, bool last) {
  const U4 length = envelope.getLength();
  std::vector<unsigned char> buffer(length);
  U4 composed = 0;
  envelope.compose(buffer.data(), composed);
  // The envelope's own LL is not sent: the first segment's header stands in
  // its place, and its "more follows" bit is the envelope's continued bit.
  U4 offset = kSegmentHeaderSize;
  while (length - offset > kSegmentData) {
    DssContinuationDsItem segment(buffer.data() + offset, kSegmentData);
    segment.setMoreFollows();
    if (const int rc = sendWhole(segment, false); rc != 0) return rc;
    offset += kSegmentData;
  }
  DssContinuationDsItem segment(buffer.data() + offset, length - offset);
  return sendWhole(segment, last);
}

int DdmConnection::receiveInto(DsItem& item) {
  try {
    // The item reads the record where it was received.
    return receiveRecord([&](const DsInput& in) {
      U4 offset = 0;
      item.decompose(in, offset);
      if (offset != in.size())
        throwMalformed("a record of " + std::to_string(in.size()) + " bytes holds " + std::to_string(offset) +
                       " bytes of data");
    });
  } catch (const HvncCommException& e) {
    if (e.errorId() != kMalformedReplyId) throw;
    return kRcMalformedReply;
  }
}

int DdmConnection::receive(DdmChain& reply) {
  for (;;) {
    auto envelope = std::make_unique<DssDsItem>();
    if (const int rc = receiveInto(*envelope); rc != 0) return rc;
    // The host answers with reply and object envelopes only.
    if (envelope->isRequest() || (envelope->format() & kDssTypeMask) == 0) {
      reportMalformed("a request envelope stands in a reply");
      return kRcMalformedReply;
    }
    DssDsItem& received = *envelope;
    reply.addReply(envelope.release());
    if (received.isContinued())
      if (const int rc = receiveContinuation(received); rc != 0) return rc;
    if (!received.isChained()) return 0;
  }
}

int DdmConnection::receiveContinuation(DssDsItem& envelope) {
  for (bool more = true; more;) {
    try {
      // Each segment's data goes from where it was received to the envelope.
      if (const int rc = receiveRecord([&](const DsInput& in) { more = envelope.appendContinuation(in); }); rc != 0)
        return rc;
    } catch (const HvncCommException& e) {
      if (e.errorId() != kMalformedReplyId) throw;
      return kRcMalformedReply;
    }
  }
  return 0;
}

DdmConnection& DdmConnectionManager::connection(const std::string& serverName) {
  const auto found = connections_.find(serverName);
  if (found != connections_.end()) return *found->second;
  auto connection = std::make_unique<DdmConnection>(serverName.c_str());
  connection->signOn();
  DdmConnection& made = *connections_.emplace(serverName, std::move(connection)).first->second;
  if (!exitRoutineRegistered_) {
    exitRoutineRegistered_ = true;
    DdmGlobal::endConversationsAtExit();
  }
  return made;
}

namespace DdmGlobal {
DdmConnectionManager& connMgr() {
  static DdmConnectionManager* const manager = adopted(Singleton::connMgr, new DdmConnectionManager);
  return *manager;
}
}  // namespace DdmGlobal
