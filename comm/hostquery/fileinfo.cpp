// One-shot member requests: lock, file information and delete.
#include "comm/hostquery/local.h"
#include "comm/hostquery/request.h"
#include "comm/hostquery/requestitems.h"

#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr uint32_t kOptionsSent = 0xFFFFFF00;
constexpr uint32_t kOptionByte = 0x60;
constexpr uint32_t kTakeLock = 0xC000;
constexpr uint32_t kCacheOption = 0x10;
constexpr uint32_t kBinaryForm = 0x8;
constexpr uint32_t kAllFields = 0xFFFF0000;
constexpr uint32_t kLastText = 0x00020000;
constexpr unsigned char kStampLengthLimit = 14;
constexpr std::size_t kLockReplySize = 256;
constexpr std::size_t kInfoReplySize = 512;
constexpr std::size_t kStampInLockReply = 10;
constexpr std::size_t kInfoBits = 10;
constexpr std::size_t kInfoFields = 14;

// Sends the request and reads its reply.
int16_t exchange(hq::Request& r, const std::vector<unsigned char>& request, std::size_t length,
                 std::vector<unsigned char>& reply) {
  if (int16_t rc = hq::sendMessage(r, request.data(), int(length), true)) return rc;
  return hq::readReply(r, reply.data(), static_cast<uint16_t>(reply.size()));
}

int16_t lockMember(const char* server, const char* member, uint32_t options, void* stampField,
                   bool serverPath) {
  if (hq::isLocalServer(server))
    return (options & kCacheOption) ? int16_t{QRERC_NOT_SUPPORTED} : hq::lockLocalFile(member, stampField);
  if (!member) return QRERC_PARM_MISSING;
  const bool take = options & kTakeLock;
  const auto* stamp = static_cast<const unsigned char*>(stampField);
  if (!take && stamp && stamp[0] > kStampLengthLimit) return QRERC_LOCK_INFO;
  hq::OneShotRequest call(server, "NYLLOCK", options, serverPath);
  if (int16_t rc = call.prepared()) return rc;
  std::vector<unsigned char> request(kLockReplySize + 1024), reply(kLockReplySize);
  unsigned char* p = request.data();
  p += putMemberHead(p, hqwire::kLock, options, 0, member, 0, hq::connectionOf(&call->cb));
  if (!take) p += stamp ? QreCopyPrefixedData(stamp, p) : QrePutPrefixedData(nullptr, p, 0);
  const int16_t rc = exchange(*call, request, std::size_t(p - request.data()), reply);
  if (rc == 0 && take && stampField) QreCopyPrefixedData(reply.data() + kStampInLockReply, stampField);
  return rc;
}

int16_t fileInformation(const char* server, const char* member, uint32_t options, void* buffer,
                        uint16_t size, bool serverPath) {
  if (hq::isLocalServer(server)) return hq::getLocalFileInfo(member, options, buffer, size);
  if (!member || !buffer) return QRERC_PARM_MISSING;
  hq::OneShotRequest call(server, "NYLGETFINF", options, serverPath);
  if (int16_t rc = call.prepared()) return rc;
  const ServerXcb* connection = hq::connectionOf(&call->cb);
  std::vector<unsigned char> request(1024), reply(kInfoReplySize);
  unsigned char* p = request.data();
  p += putMemberHead(p, hqwire::kFileInfo, options & kOptionsSent,
                     static_cast<uint8_t>(options & kOptionByte), member, 0, connection);
  const int16_t rc = exchange(*call, request, std::size_t(p - request.data()), reply);
  if (rc != 0 && rc != QRERC_MBR_NF) return rc;
  uint32_t bits = getU4BigEndian(reply.data() + kInfoBits) | (options & kBinaryForm);
  if (options == kAllFields) bits &= ~kLastText;
  const ActiveServerRecord* r = hq::activeServer(server);
  const int plx = r && std::strstr(r->type, "400") && r->xcb.bytes[xcb::kLevelCode] >= 3;
  uint16_t length = 0;
  if (int16_t unpack = QreUnpackFileInfo(bits, reply.data() + kInfoFields, static_cast<char*>(buffer),
                                         size, &length, connection, nullptr, plx))
    return unpack;
  return rc;
}

int16_t deleteMember(const char* server, const char* member, uint32_t options, const void* stampField,
                     bool serverPath) {
  const auto* stamp = static_cast<const unsigned char*>(stampField);
  if (stamp && stamp[0] > kStampLengthLimit) return QRERC_LOCK_INFO;
  if (hq::isLocalServer(server)) {
    std::error_code error;
    return member && std::filesystem::remove(member, error) ? int16_t{0} : int16_t{QRERC_FILE_NF};
  }
  if (!member) return QRERC_PARM_MISSING;
  hq::OneShotRequest call(server, "NYLDLTFILE", options, serverPath);
  if (int16_t rc = call.prepared()) return rc;
  std::vector<unsigned char> request(1024), reply(kInfoReplySize);
  unsigned char* p = request.data();
  p += QrePutU2Pair(p, hqwire::kGroupFiles, hqwire::kDeleteFile);
  *p++ = static_cast<unsigned char>(options & kOptionByte);
  p += QrePutHostText(member, p, 0, hq::connectionOf(&call->cb));
  p += stamp ? QreCopyPrefixedData(stamp, p) : QrePutPrefixedData(nullptr, p, 0);
  return exchange(*call, request, std::size_t(p - request.data()), reply);
}

}  // namespace

extern "C" int16_t QreLock(const char* server, const char* member, uint32_t options, void* stampField) {
  return lockMember(server, member, options, stampField, false);
}

extern "C" int16_t NylLock(const char* server, const char* member, uint32_t options, void* stampField) {
  return lockMember(server, member, options, stampField, IsNylServer(server) != 0);
}

extern "C" int16_t QreGetFileInfo(const char* server, const char* member, uint32_t options,
                                  void* buffer, uint16_t size) {
  return fileInformation(server, member, options, buffer, size, false);
}

extern "C" int16_t NylGetFileInfo(const char* server, const char* member, uint32_t options,
                                  void* buffer, uint16_t size) {
  return fileInformation(server, member, options, buffer, size, IsNylServer(server) != 0);
}

extern "C" int16_t QreDeleteFile(const char* server, const char* member, uint32_t options,
                                 const void* stampField) {
  return deleteMember(server, member, options, stampField, false);
}

extern "C" int16_t NylDeleteFile(const char* server, const char* member, uint32_t options,
                                 const void* stampField) {
  return deleteMember(server, member, options, stampField, IsNylServer(server) != 0);
}
