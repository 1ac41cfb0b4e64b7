#include "comm/recordlink/link/conversation.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/link/partnerlist.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "comm/recordlink/link/signonprompt.h"
#include "comm/recordlink/recordlink.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/library.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr const char* kTcpLibrary = "TCPCONV.DLL";
constexpr const char* kAppcLibrary = "APPCCONV.DLL";
constexpr const char* kAppcPcLibrary = "APPCCONVPC.DLL";
constexpr const char* kPcSupportNodeLibrary = "GANTRY32.DLL";
constexpr int kAppcMessageBase = 133;
constexpr unsigned long kMsgSenseData = 127;
// Codes of the APPC library's read: more data follows; nothing came, read again.
constexpr int kAppcMoreData = 21;
constexpr int kAppcReadAgain = 12;
// A read that brings nothing is repeated this often before it fails.
constexpr int kAppcReadRepeats = 100;
constexpr std::uint32_t kAppcWaitMilliseconds = 600000;
constexpr U4 kLargestRequest = 0x7FFF;
constexpr U4 kReadChunk = 128 * 1024;
// The most room the received bytes keep once handed out.
constexpr std::size_t kKeptRoom = 256 * 1024;
// A reply of the 4-byte length form may not announce more than this.
constexpr U4 kLargestLongReply = 16u * 1024 * 1024;
constexpr int kRcTooLong = 4;
// Codes of the APPC library the conversation relies on.
constexpr int kAppcSecurityRefused = 6;
constexpr int kAppcNoConversation = 24;
constexpr int kAppcNotStarted = 28;
// The PC support's library: the partner is not defined at the SNA node.
constexpr int kAppcPartnerUnknown = 30;
constexpr unsigned long kPartnerUnknownText = 0x1647;  // "%s": the partner
constexpr unsigned long kPartnerUnknownTitle = 0x1615;

using InitConv = int (*)(const char*, int*, U2);
using ReadConv = int (*)(int, void*, U4, U4*);
using WriteConv = int (*)(int, const void*, U4);
using SocketPair = int (*)(int*, int*);
using ReadyToAccept = int (*)(const char*, int*, const char*);

struct TcpEntries {
  InitConv init = nullptr;
  ReadConv read = nullptr;
  WriteConv write = nullptr;
  SocketPair term = nullptr;
  SocketPair close = nullptr;
  SocketPair accept = nullptr;
  ReadyToAccept ready = nullptr;
};

[[noreturn]] void libraryMissing(const char* name) {
  const std::string text = recordMessage(kMsgLibraryNotLoaded, {name});
  reportError(text);
  throw HvncCommException(text.c_str(), kMsgLibraryNotLoaded);
}

// The TCP/IP library's entries, bound once per process.
const TcpEntries& tcpEntries() {
  static std::mutex lock;
  static std::unique_ptr<plat::Library> library;
  static TcpEntries entries;
  const std::lock_guard<std::mutex> hold(lock);
  if (!library) {
    try {
      library = std::make_unique<plat::Library>(kTcpLibrary);
    } catch (const std::exception&) {
      libraryMissing(kTcpLibrary);
    }
    entries.init = library->proc<InitConv>("CvccInitConvTCP");
    entries.read = library->proc<ReadConv>("CvccReadConvTCP");
    entries.write = library->proc<WriteConv>("CvccWriteConvTCP");
    entries.term = library->proc<SocketPair>("CvccTermConvTCP");
    entries.close = library->proc<SocketPair>("CvccCloseSocketTCP");
    entries.accept = library->proc<SocketPair>("CvccAcceptConvTCP");
    entries.ready = library->proc<ReadyToAccept>("CvccReadyToAcceptConvTCP");
  }
  return entries;
}

using AppcInit = int (*)(const char*, const char*, const char*, const char*, int, int, int, const char*, const char*,
                        std::uint32_t*);
using AppcRead = int (*)(std::uint32_t, void*, std::uint32_t, int, std::uint32_t*, std::int32_t*, std::int32_t*);
using AppcWrite = int (*)(std::uint32_t, const void*, std::uint32_t, std::uint8_t, int);
using AppcTerm = int (*)(std::uint32_t);
using AppcWait = int (*)(std::uint32_t, std::uint32_t);
using AppcSense = int (*)(std::uint32_t, std::uint32_t*);
using AppcSideInfo = int (*)(const char*, const char*);
using AppcStart = int (*)();

struct AppcEntries {
  bool pcSupport = false;  // the PC support's node library is on the path
  AppcInit init = nullptr;
  AppcRead read = nullptr;
  AppcWrite write = nullptr;
  AppcTerm term = nullptr;
  AppcWait wait = nullptr;
  AppcSense sense = nullptr;
  AppcSideInfo sideInfo = nullptr;
  AppcStart start = nullptr;
};

// The APPC library's entries, bound once per process: the PC support's
// variant beside its node library, else the plain one. The library stays
// loaded to the end: connections still open at exit end their conversations
// from static destructors.
std::atomic<bool> appcLoaded{false};

const AppcEntries& appcEntries() {
  static std::mutex lock;
  static plat::Library* library = nullptr;
  static AppcEntries entries;
  const std::lock_guard<std::mutex> hold(lock);
  if (!library) {
    try {
      plat::Library node(kPcSupportNodeLibrary);
      entries.pcSupport = true;
    } catch (const std::exception&) {
      entries.pcSupport = false;
    }
    const char* name = entries.pcSupport ? kAppcPcLibrary : kAppcLibrary;
    try {
      library = new plat::Library(name);
      entries.init = library->proc<AppcInit>("CvccInitConv");
      entries.read = library->proc<AppcRead>("CvccReadConv");
      entries.write = library->proc<AppcWrite>("CvccWriteConv");
      entries.term = library->proc<AppcTerm>("CvccTermConv");
      entries.wait = library->proc<AppcWait>("CvccSetMaxWaitTime");
      entries.sense = library->proc<AppcSense>("CvccGetSenseData");
      entries.sideInfo = library->proc<AppcSideInfo>("CvccSetServiceSideInfo");
      entries.start = library->proc<AppcStart>("CvccStartAppc");
      appcLoaded = true;
    } catch (const std::exception&) {
      delete library;
      library = nullptr;
      libraryMissing(name);
    }
  }
  return entries;
}

// Tells the user, where a box can be shown, that the SNA node does not know
// the partner.
void showPartnerUnknown(const std::string& partner) {
  if (!canAskTheUser()) return;
  try {
    const IResourceLibrary texts(kSignonResources);
    std::string text = static_cast<const std::string&>(texts.loadString(kPartnerUnknownText));
    for (std::size_t at = 0; (at = text.find("%s", at)) != std::string::npos; at += partner.size())
      text.replace(at, 2, partner);
    IMessageBox box(IWindow::desktopWindow());
    box.setTitle(texts.loadString(kPartnerUnknownTitle));
    box.show(IString(text), IMessageBox::okButton | IMessageBox::errorIcon);
  } catch (const IException& e) {
    reportError(std::string("The APPC partner message could not be shown: ") + e.what());
  }
}

// A failing call of the APPC library is logged as message 133 + its code.
int reportedAppc(int rc) {
  if (rc != 0) reportError(recordMessage(static_cast<unsigned long>(kAppcMessageBase + rc)));
  return rc;
}

// A failing call of the TCP/IP library is logged as the message of its code.
int reported(int rc) {
  if (rc != 0) reportError(recordMessage(static_cast<unsigned long>(rc)));
  return rc;
}

// The conversations at work on this thread, innermost last. Plain storage
// without a destructor: the exit routine that ends the remote-command
// conversations runs after the thread's own objects are destroyed.
constexpr int kMaxNestedConversations = 32;
thread_local Conversation* currentConversations[kMaxNestedConversations];
thread_local int currentDepth = 0;

}  // namespace

// Marks the conversation as the one at work for the length of an operation.
class Conversation::Current {
public:
  explicit Current(Conversation* conversation) {
    if (currentDepth < kMaxNestedConversations) currentConversations[currentDepth] = conversation;
    ++currentDepth;
  }
  ~Current() { --currentDepth; }
};

Conversation* Conversation::currentConversation() {
  if (currentDepth == 0) return nullptr;
  return currentConversations[std::min(currentDepth, kMaxNestedConversations) - 1];
}

Conversation::Conversation(const char* serverName)
    : Conversation(serverName, DdmGlobal::protocolMgr().getNetworkType(serverName ? serverName : "")) {}

Conversation::Conversation(const char* serverName, int networkType) : serverName_(serverName ? serverName : "") {
  const Current current(this);
  networkType_ = networkType;
  if (networkType_ == ServerProtocolManager::kTcp)
    tcpEntries();
  else {
    // The SNA node must be there before the first APPC conversation.
    if (!appcLoaded) checkSnaNode();
    appcEntries();
  }
}

Conversation::~Conversation() {
  endAppc();
  closeSocket();
  // A sign-on during the conversation may have named a new last user.
  try {
    DdmGlobal::securMgr().saveLastUser();
  } catch (...) {
  }
}

U2 Conversation::portSetting(const char* variable, U2 defaultPort) {
  if (const char* text = std::getenv(variable); text && *text) {
    const long port = std::strtol(text, nullptr, 10);
    if (port > 0 && port < 65536) return static_cast<U2>(port);
  }
  return defaultPort;
}

int Conversation::openTcp(const std::string& hostName, U2 port) {
  const Current current(this);
  held_.clear();
  return tcpEntries().init(hostName.c_str(), &socket_, port);
}

int Conversation::endTcp() {
  const Current current(this);
  held_.clear();
  return tcpEntries().term(&socket_, &listenSocket_);
}

int Conversation::closeSocket() {
  if (socket_ < 0 && listenSocket_ < 0) return 0;
  held_.clear();
  return tcpEntries().close(&socket_, &listenSocket_);
}

int Conversation::listenTcp(const std::string& address, const std::string& port) {
  const Current current(this);
  return reported(tcpEntries().ready(address.c_str(), &listenSocket_, port.c_str()));
}

int Conversation::acceptTcp(int waitSeconds) {
  const Current current(this);
  held_.clear();
  // A partner that never calls back is not waited for forever.
  if (waitSeconds > 0 && listenSocket_ >= 0) {
    pollfd ready{listenSocket_, POLLIN, 0};
    int n;
    do n = ::poll(&ready, 1, waitSeconds * 1000);
    while (n < 0 && errno == EINTR);
    constexpr int kAcceptFailed = 1056;  // the transport's code for a failed accept
    if (n <= 0) return reported(kAcceptFailed);
  }
  return reported(tcpEntries().accept(&listenSocket_, &socket_));
}

std::string Conversation::listenPort() const {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (listenSocket_ < 0 || ::getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
  return std::to_string(ntohs(address.sin_port));
}

int Conversation::sendBytesTcp(const unsigned char* data, U4 length) {
  const Current current(this);
  if (length > kLargestRequest) {
    reportError(recordMessage(kMsgRequestTooLong));
    return kRcTooLong;
  }
  return reported(tcpEntries().write(socket_, data, length));
}

int Conversation::composeRequest(DsItem& request, std::vector<unsigned char>& buffer) {
  const U4 length = request.getLength();
  if (length > kLargestRequest) {
    reportError(recordMessage(kMsgRequestTooLong));
    return kRcTooLong;
  }
  buffer.assign(length, 0);
  U4 offset = 0;
  request.compose(buffer.data(), offset);
  return 0;
}

int Conversation::sendTcp(DsItem& request) {
  std::vector<unsigned char> buffer;
  if (const int rc = composeRequest(request, buffer)) return rc;
  return sendBytesTcp(buffer.data(), static_cast<U4>(buffer.size()));
}

unsigned char* Conversation::Held::room(std::size_t count) {
  if (bytes_.size() - to_ < count && from_ > 0) {
    // The bytes handed out make room: what is left moves to the start.
    std::memmove(bytes_.data(), bytes_.data() + from_, to_ - from_);
    to_ -= from_;
    from_ = 0;
  }
  if (bytes_.size() - to_ < count) bytes_.resize(to_ + count);
  return bytes_.data() + to_;
}

void Conversation::Held::consume(std::size_t count) {
  from_ += std::min(count, size());
  if (from_ != to_) return;
  clear();
  // A long reply's room is not kept for the rest of the conversation.
  if (bytes_.size() > kKeptRoom) std::vector<unsigned char>().swap(bytes_);
}

int Conversation::readMore() {
  if (networkType_ != ServerProtocolManager::kTcp) return readMoreAppc();
  U4 count = 0;
  const int rc = tcpEntries().read(socket_, held_.room(kReadChunk), kReadChunk, &count);
  if (rc != 0) return reported(rc);
  if (count == 0) {
    reportError("Zero buffer length received");
    return kRcZeroLength;
  }
  held_.grown(count);
  return 0;
}

int Conversation::receiveRecordTcp(std::string& record, U1 lengthForm) { return copyRecord(record, lengthForm); }

int Conversation::receiveRecordAppc(std::string& record, U1 lengthForm) { return copyRecord(record, lengthForm); }

int Conversation::copyRecord(std::string& record, U1 lengthForm) {
  return receiveRecordInPlace(lengthForm, [&](const DsInput& in) {
    record.assign(reinterpret_cast<const char*>(in.data()), in.size());
  });
}

int Conversation::receiveRecordInPlace(U1 lengthForm, const std::function<void(const DsInput&)>& read) {
  const Current current(this);
  const U4 header = lengthForm == kLength2 ? 2 : 4;
  while (held_.size() < header)
    if (const int rc = readMore(); rc != 0) return rc;
  // A continued DDM object counts its first piece in the low 15 bits.
  const U4 expected = lengthForm == kLength2 ? getU2(held_.data()) & 0x7FFFu : getU4(held_.data());
  if (expected < header || (lengthForm != kLength2 && expected > kLargestLongReply)) {
    reportMalformed("a reply announces " + std::to_string(expected) + " bytes");
    held_.clear();
    return kRcMalformedReply;
  }
  while (held_.size() < expected)
    if (const int rc = readMore(); rc != 0) return rc;
  struct UsedUp {
    Held& held;
    U4 count;
    ~UsedUp() { held.consume(count); }
  } usedUp{held_, expected};
  read(DsInput(held_.data(), expected));
  return 0;
}

int Conversation::receiveTcp(DsItem& reply, U1 lengthForm) {
  const Current current(this);
  try {
    return receiveRecordInPlace(lengthForm, [&](const DsInput& in) {
      U4 offset = 0;
      reply.decompose(in, offset);
      if (offset != in.size())
        throwMalformed(recordMessage(kMsgConsumedOverrun, {std::to_string(offset), std::to_string(in.size())}));
    });
  } catch (const HvncCommException& e) {
    if (e.errorId() != kMalformedReplyId) throw;
    return kRcMalformedReply;
  }
}

std::string Conversation::appcModeName() { return appcEntries().pcSupport ? "QPCSUPP" : "#INTER"; }

int Conversation::setServiceSideInfo(const std::string& tpName, const std::string& value) {
  const Current current(this);
  const AppcEntries& appc = appcEntries();
  int rc = appc.sideInfo(tpName.c_str(), value.c_str());
  if (rc == kAppcNotStarted && (rc = appc.start()) == 0) rc = appc.sideInfo(tpName.c_str(), value.c_str());
  return rc;
}

int Conversation::startAppc(const std::string& tpName, const std::string& partnerName, const std::string& text3,
                            int option1, int option2, int option3, std::string userId, std::string password) {
  const Current current(this);
  const AppcEntries& appc = appcEntries();
  endAppc();
  for (std::string* text : {&userId, &password})
    for (char& c : *text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::uint32_t id = 0;
  const std::string mode = appcModeName();
  int rc = appc.init(tpName.c_str(), partnerName.c_str(), text3.c_str(), mode.c_str(), option1, option2, option3,
                     userId.c_str(), password.c_str(), &id);
  std::fill(password.begin(), password.end(), '\0');
  if (rc != 0) {
    reportedAppc(rc);
    if (rc == kAppcPartnerUnknown && appc.pcSupport) showPartnerUnknown(partnerName);
    if (rc == kAppcSecurityRefused) {
      std::uint32_t sense = 0;
      if (const int r = appc.sense(id, &sense); r != 0) {
        reportedAppc(r);
      } else {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", sense);
        reportError(recordMessage(kMsgSenseData, {hex}));
      }
    }
    return rc;
  }
  appcId_ = id;
  appcTurnPending_ = false;
  held_.clear();
  return reportedAppc(appc.wait(appcId_, kAppcWaitMilliseconds));
}

int Conversation::endAppc() {
  if (appcId_ == 0) return 0;
  const Current current(this);
  const int rc = appcEntries().term(appcId_);
  appcId_ = 0;
  appcTurnPending_ = false;
  held_.clear();
  return reportedAppc(rc);
}

int Conversation::readMoreAppc() {
  if (appcId_ == 0) return reportedAppc(kAppcNoConversation);
  for (int repeats = 0;; ++repeats) {
    std::uint32_t count = 0;
    std::int32_t data = 0, status = 0;
    const int rc = appcEntries().read(appcId_, held_.room(kLargestRequest), kLargestRequest, 2, &count, &data, &status);
    if (rc == kAppcReadAgain) {
      reportedAppc(rc);
      if (repeats < kAppcReadRepeats) continue;
      return rc;
    }
    if (rc != 0 && rc != kAppcMoreData) {
      // The conversation is over: the library has forgotten it.
      appcId_ = 0;
      appcTurnPending_ = false;
      return reportedAppc(rc);
    }
    appcTurnPending_ = rc == kAppcMoreData;
    held_.grown(count);
    if (count > 0) return 0;
    if (!appcTurnPending_) {
      // The partner gave the turn back without the rest of a reply.
      reportError("Zero buffer length received");
      return kRcZeroLength;
    }
  }
}

int Conversation::sendBytesAppc(const unsigned char* data, U4 length, U1 sendType) {
  const Current current(this);
  if (length > kLargestRequest) {
    reportError(recordMessage(kMsgRequestTooLong));
    return kRcTooLong;
  }
  if (appcId_ == 0) return reportedAppc(kAppcNoConversation);
  // The partner still has the turn: what it still sends is kept for the
  // next receive, and the turn comes back before this side writes.
  while (appcTurnPending_)
    if (const int rc = readMoreAppc(); rc != 0) return rc;
  const int rc = appcEntries().write(appcId_, data, length, sendType, 0);
  return reportedAppc(rc);
}

int Conversation::sendAppc(DsItem& request, U1 sendType) {
  std::vector<unsigned char> buffer;
  if (const int rc = composeRequest(request, buffer)) return rc;
  return sendBytesAppc(buffer.data(), static_cast<U4>(buffer.size()), sendType);
}

int Conversation::receiveAppc(DsItem& reply) {
  const Current current(this);
  if (held_.empty()) {
    // One reply: everything the partner sends until it gives the turn.
    do
      if (const int rc = readMoreAppc(); rc != 0) return rc;
    while (appcTurnPending_);
  }
  try {
    const DsInput in(held_.data(), static_cast<U4>(held_.size()));
    U4 offset = 0;
    reply.decompose(in, offset);
    // A reply that takes nothing would be read again and again.
    if (offset == 0) throwMalformed("a reply of " + std::to_string(in.size()) + " bytes holds no item");
    held_.consume(offset);
  } catch (const HvncCommException& e) {
    held_.clear();
    if (e.errorId() != kMalformedReplyId) throw;
    return kRcMalformedReply;
  }
  return 0;
}
