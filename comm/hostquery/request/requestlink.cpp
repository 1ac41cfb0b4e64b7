// The two ways a request reaches its host: a channel to the server's
// transport server, or the communication daemon (the server path).
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"

#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

namespace hq {
namespace {

constexpr const char* kReplyNext = "*YES      ";
constexpr const char* kMoreFollows = "*NO       ";
constexpr uint8_t kNoWait = 0x01;
constexpr auto kBusyPause = std::chrono::milliseconds(100);
std::function<void(int)>& busyPause() {
  static std::function<void(int)> pause;
  return pause;
}

// Server path: the daemon connects the server and the user is signed on.
int16_t prepareDaemonServer(const char* server, uint8_t options) {
  ActiveServerRecord* record = activeServer(server);
  if (!record) return QRERC_INACT;
  unsigned char& busy = record->xcb.bytes[xcb::kBusy];
  if (options & kNoWait) {
    if (busy) return QRERC_BUSY;
    if (NylConnectXCB(server) != 0 || xcbWord(record->xcb, xcb::kHostCcsid) == 0) {
      busy = 0;
      return QRERC_CANCEL;
    }
    busy = 1;
    signon(server);
    return 0;
  }
  // The mark is polled; after the last pause the request fails whatever
  // the mark then shows.
  for (int looks = 0; busy;) {
    ++looks;
    if (busyPause()) busyPause()(looks);
    else std::this_thread::sleep_for(kBusyPause);
    if (looks == kBusyLooks) return QRERC_SYS_ERR;
  }
  NylConnectXCB(server);
  if (xcbWord(record->xcb, xcb::kHostCcsid) == 0) return QRERC_CANCEL;
  signon(server);
  return 0;
}

}  // namespace

void setBusyPause(std::function<void(int)> pause) { busyPause() = std::move(pause); }

int16_t daemonConnectionLost(const char* server) {
  const ActiveServerRecord* record = activeServer(server);
  if (!record || xcbWord(record->xcb, xcb::kHostCcsid) != 0) return 0;
  const auto status = static_cast<int16_t>(xcbWord(record->xcb, xcb::kStatus));
  return status != 0 ? status : int16_t{QRERC_CANCEL};
}

int16_t prepareServer(Request& request, const char* server, uint8_t options, bool serverPath) {
  if (serverPath) {
    request.daemon = true;
    return prepareDaemonServer(server, options);
  }
  const int16_t rc = connectServer(server, options, &request.channel);
  if (rc == 0) request.cb.channel = 1;
  return rc;
}

int16_t sendMessage(Request& request, const void* data, int length, bool replyNext) {
  if (!request.daemon) return writeMessage(request.channel, data, length, replyNext ? 2 : 1);
  if (length > 0xFFFF) return QRERC_2BIG;
  request.cb.transferCount = 0;
  return VSendRequest(&request.cb, data, static_cast<uint16_t>(length),
                      replyNext ? kReplyNext : kMoreFollows);
}

int16_t sendUpload(Request& request, const void* data, int length) {
  if (!request.daemon) return writeMessage(request.channel, data, length, 1);
  // 1 starts the gathering; the daemon link moves it on with each record.
  if (request.cb.transferCount == 0) request.cb.transferCount = 1;
  return VSendRequest(&request.cb, data, static_cast<uint16_t>(length), kMoreFollows);
}

int16_t readReply(Request& request, void* buffer, uint16_t capacity) {
  if (request.daemon) return NylReadReplyRc(buffer, capacity, &request.cb);
  return QreReadReplyRc(request.channel, buffer, capacity);
}

int16_t readUnitPiece(Request& request, void* buffer, std::size_t capacity, int* length,
                      std::int32_t* replyType) {
  if (replyType) *replyType = 0;
  if (request.daemon) {
    uint32_t n = static_cast<uint32_t>(capacity);
    const int16_t rc = NylSpaceRead(buffer, &n, &request.cb);
    *length = rc == 0 ? static_cast<int>(n) : 0;
    return rc;
  }
  if (!request.channel) {
    *length = 0;
    return 0;
  }
  std::int32_t n = static_cast<std::int32_t>(capacity);
  std::int32_t reply = 0;
  const int rc = IpcRead(request.channel, buffer, &n, &reply);
  if (replyType) *replyType = reply;
  *length = rc == IpcRcOk ? n : 0;
  return static_cast<int16_t>(rc);
}

int16_t readUnit(Request& request, void* buffer, std::size_t capacity, int* length,
                 std::int32_t* replyType) {
  std::int32_t reply = 0;
  const int16_t rc = readUnitPiece(request, buffer, capacity, length, &reply);
  if (rc == 0 && reply == IpcReplyMore) reply = dropFrameRest(request.channel);
  if (replyType) *replyType = reply;
  return rc;
}

OneShotRequest::OneShotRequest(const char* server, const char* program, uint32_t options,
                               bool serverPath, const char* logName)
    : request_(findRequest(
          newRequest(0, options, server, serverPath ? program : nullptr, logName ? logName : program))),
      prepared_(request_ ? prepareServer(*request_, server, static_cast<uint8_t>(options), serverPath)
                         : int16_t{QRERC_MEMORY_STORAGE}) {}

OneShotRequest::~OneShotRequest() {
  if (request_) endRequest(&request_->cb);
}

}  // namespace hq
