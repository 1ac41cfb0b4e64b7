#include "comm/recordlink/link/conversation.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "platform/win/library.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr const char* kTcpLibrary = "TCPCONV.DLL";
constexpr const char* kAppcLibrary = "APPCCONV.DLL";
constexpr U4 kLargestRequest = 0x7FFF;
constexpr U4 kReadChunk = 32 * 1024;
// A reply of the 4-byte length form may not announce more than this.
constexpr U4 kLargestLongReply = 16u * 1024 * 1024;
constexpr int kRcTooLong = 4;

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

void loadAppcLibrary() {
  static std::mutex lock;
  static std::unique_ptr<plat::Library> library;
  const std::lock_guard<std::mutex> hold(lock);
  if (library) return;
  try {
    library = std::make_unique<plat::Library>(kAppcLibrary);
  } catch (const std::exception&) {
    libraryMissing(kAppcLibrary);
  }
}

// A failing call of the TCP/IP library is logged as the message of its code.
int reported(int rc) {
  if (rc != 0) reportError(recordMessage(static_cast<unsigned long>(rc)));
  return rc;
}

thread_local std::vector<Conversation*> currentConversations;

}  // namespace

// Marks the conversation as the one at work for the length of an operation.
class Conversation::Current {
public:
  explicit Current(Conversation* conversation) { currentConversations.push_back(conversation); }
  ~Current() { currentConversations.pop_back(); }
};

Conversation* Conversation::currentConversation() {
  return currentConversations.empty() ? nullptr : currentConversations.back();
}

Conversation::Conversation(const char* serverName)
    : Conversation(serverName, DdmGlobal::protocolMgr().getNetworkType(serverName ? serverName : "")) {}

Conversation::Conversation(const char* serverName, int networkType) : serverName_(serverName ? serverName : "") {
  const Current current(this);
  networkType_ = networkType;
  if (networkType_ == ServerProtocolManager::kTcp)
    tcpEntries();
  else
    loadAppcLibrary();
}

Conversation::~Conversation() { closeSocket(); }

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

int Conversation::sendTcp(DsItem& request) {
  const U4 length = request.getLength();
  if (length > kLargestRequest) {
    reportError(recordMessage(kMsgRequestTooLong));
    return kRcTooLong;
  }
  std::vector<unsigned char> buffer(length);
  U4 offset = 0;
  request.compose(buffer.data(), offset);
  return sendBytesTcp(buffer.data(), length);
}

int Conversation::readMore() {
  std::vector<unsigned char> chunk(kReadChunk);
  U4 count = 0;
  const int rc = tcpEntries().read(socket_, chunk.data(), kReadChunk, &count);
  if (rc != 0) return reported(rc);
  if (count == 0) {
    reportError("Zero buffer length received");
    return kRcZeroLength;
  }
  held_.append(reinterpret_cast<const char*>(chunk.data()), count);
  return 0;
}

int Conversation::receiveRecordTcp(std::string& record, U1 lengthForm) {
  const Current current(this);
  const U4 header = lengthForm == kLength2 ? 2 : 4;
  while (held_.size() < header)
    if (const int rc = readMore(); rc != 0) return rc;
  const auto* bytes = reinterpret_cast<const unsigned char*>(held_.data());
  // A continued DDM object counts its first piece in the low 15 bits.
  const U4 expected = lengthForm == kLength2 ? getU2(bytes) & 0x7FFFu : getU4(bytes);
  if (expected < header || (lengthForm != kLength2 && expected > kLargestLongReply)) {
    reportMalformed("a reply announces " + std::to_string(expected) + " bytes");
    held_.clear();
    return kRcMalformedReply;
  }
  while (held_.size() < expected)
    if (const int rc = readMore(); rc != 0) return rc;
  record = held_.substr(0, expected);
  held_.erase(0, expected);
  return 0;
}

int Conversation::receiveTcp(DsItem& reply, U1 lengthForm) {
  const Current current(this);
  std::string record;
  if (const int rc = receiveRecordTcp(record, lengthForm); rc != 0) return rc;
  try {
    const DsInput in(record);
    U4 offset = 0;
    reply.decompose(in, offset);
    if (offset != in.size())
      throwMalformed(recordMessage(kMsgConsumedOverrun, {std::to_string(offset), std::to_string(in.size())}));
  } catch (const HvncCommException& e) {
    if (e.errorId() != kMalformedReplyId) throw;
    return kRcMalformedReply;
  }
  return 0;
}
