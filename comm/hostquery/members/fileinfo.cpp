// One-shot member requests: lock, file information and delete.
#include "comm/hostquery/request/eattrs.h"
#include "comm/hostquery/request/local.h"
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"

#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using hq::kOptionsSent;
using hq::kOptionByte;
using hq::kCacheOption;
using hq::kStampLengthLimit;
constexpr uint32_t kTakeLock = 0xC000;
constexpr uint32_t kBinaryForm = 0x8;
constexpr uint32_t kAllFields = 0xFFFF0000;
constexpr uint32_t kLastText = 0x00020000;
constexpr std::size_t kLockReplySize = 256;
constexpr std::size_t kInfoReplySize = 512;
constexpr std::size_t kStampInLockReply = 10;
constexpr std::size_t kInfoBits = 10;
constexpr std::size_t kInfoFields = 14;
using hq::kInfoDate;
constexpr std::size_t kDateEntrySize = 10;
using hq::Request;
// The names a block that cannot be allocated is logged under.
constexpr const char* kLockLogName = "NylLock";
constexpr const char* kLogName = hq::kFileRequestLogName;
// The fields a set-information request carries, in the order they are sent.
constexpr uint32_t kSetFields[] = {0x08000000, 0x02000000, 0x00200000};

// A code in decimal digits, a minus sign before a negative one.
std::string decimalCode(int16_t rc) {
  char digits[10];
  std::memset(digits, ' ', sizeof digits);
  formatDecimal32(rc < 0 ? uint32_t(-int32_t(rc)) : uint32_t(rc), digits, sizeof digits);
  const std::string text(digits, sizeof digits);
  return (rc < 0 ? "-" : "") + text.substr(text.find_first_not_of(' '));
}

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
  hq::OneShotRequest call(server, "NYLLOCK", options, serverPath, kLockLogName);
  if (int16_t rc = call.prepared()) {
    if (serverPath) hq::logError("NylLock: QreBegin rc=" + decimalCode(rc));
    return rc;
  }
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
  hq::OneShotRequest call(server, "NYLGETFINF", options, serverPath, kLogName);
  if (int16_t rc = call.prepared()) return rc;
  const ServerXcb* connection = hq::connectionOf(&call->cb);
  std::vector<unsigned char> request(1024), reply(kInfoReplySize);
  unsigned char* p = request.data();
  p += putMemberHead(p, hqwire::kFileInfo, options & kOptionsSent,
                     static_cast<uint8_t>(options & kOptionByte), member, 0, connection);
  if (serverPath)
    if (const int16_t lost = hq::daemonConnectionLost(server)) return lost;
  int16_t rc = hq::sendMessage(*call, request.data(), int(p - request.data()), true);
  if (rc != 0) return rc;
  if (serverPath) hq::waitForPendingTransfer(server);
  rc = hq::readReply(*call, reply.data(), static_cast<uint16_t>(reply.size()));
  if (rc != 0 && rc != QRERC_MBR_NF) return rc;
  uint32_t bits = getU4BigEndian(reply.data() + kInfoBits) | (options & kBinaryForm);
  if (options == kAllFields) bits &= ~kLastText;
  const ActiveServerRecord* r = hq::activeServer(server);
  const int plx = r && std::strstr(r->type, "400") && r->xcb.bytes[xcb::kLevelCode] >= 3;
  uint16_t length = 0;
  if (int16_t unpack = QreUnpackFileInfo(bits, reply.data() + kInfoFields, static_cast<char*>(buffer),
                                         size, &length, connection, serverPath ? &call->cb : nullptr, plx))
    return unpack;
  return rc;
}

// The member's type, text and third value (as the options' high bits name
// them) from `values`, NUL-terminated texts one after the other.
int16_t setInformation(const char* server, const char* member, const char* values,
                       uint32_t options, bool serverPath) {
  if (hq::isLocalServer(server))
    return (options & kCacheOption) ? int16_t{QRERC_NOT_SUPPORTED} : hq::setLocalFileInfo(member, values, options);
  if (!member || !values) return QRERC_PARM_MISSING;
  std::vector<const char*> texts;
  const char* next = values;
  if (!(options & ~uint32_t{0xFFFF})) {
    texts.push_back(next);
  } else {
    for (uint32_t bit : kSetFields) {
      if (!(options & bit)) continue;
      texts.push_back(next);
      next += std::strlen(next) + 1;
    }
  }
  std::size_t room = 1024 + 2 * std::strlen(member);
  for (const char* t : texts) room += 2 + 2 * std::strlen(t);
  if (room > std::size_t(hqwire::kMaxRequest)) return QRERC_PARM_INVALID;
  hq::OneShotRequest call(server, "NYLSETFINF", options, serverPath, kLogName);
  if (int16_t rc = call.prepared()) return rc;
  const ServerXcb* connection = hq::connectionOf(&call->cb);
  std::vector<unsigned char> request(room), reply(kLockReplySize);
  unsigned char* p = request.data();
  p += putMemberHead(p, hqwire::kSetFileInfo, options & kOptionsSent, 0, member, 0, connection);
  for (const char* t : texts) p += QrePutHostText(t, p, 0, connection);
  return exchange(*call, request, std::size_t(p - request.data()), reply);
}

// Sends the head (`head`) and one item per name of `names` (NUL-terminated,
// ended by an empty one) and reads the reply; `count` gets the names sent.
int16_t datesRequest(Request& r, const unsigned char* head, int headLength, const char* names,
                     bool serverPath, std::vector<unsigned char>& reply, std::size_t& count) {
  const ServerXcb* connection = hq::connectionOf(&r.cb);
  // The channel path sends the head first; the server path gathers the
  // names in the transfer space and sends the head last.
  if (!serverPath)
    if (int16_t rc = hq::sendMessage(r, head, headLength, false)) return rc;
  count = 0;
  std::vector<unsigned char> item;
  for (const char* name = names; *name; name += std::strlen(name) + 1, ++count) {
    item.assign(3 + 2 * std::strlen(name) + 8, 0);
    const std::size_t length = 1 + QrePutHostText(name, item.data() + 1, 0, connection);
    if (int16_t rc = hq::sendUpload(r, item.data(), int(length))) return rc;
  }
  if (serverPath) {
    // The end record hands the gathered names on to the daemon.
    const unsigned char end[2] = {0xFF, 0xFF};
    if (int16_t rc = hq::sendUpload(r, end, 2)) return rc;
    if (int16_t rc = hq::sendMessage(r, head, headLength, false)) return rc;
  } else if (int16_t rc = hq::writeMessage(r.channel, head, 0, 2)) {
    return rc;
  }
  return hq::readReply(r, reply.data(), static_cast<uint16_t>(reply.size()));
}

// The date and time of the last change of each member of `names`: one
// 10-byte entry per name.
int16_t memberDates(const char* server, const char* names, uint32_t options, void* entries,
                    bool serverPath) {
  if (hq::isLocalServer(server)) return entries ? hq::getLocalDateTimes(names, entries) : int16_t{QRERC_PARM_MISSING};
  if (!names || !entries) return QRERC_PARM_MISSING;
  if (!*names) return 0;  // no names, nothing to ask
  hq::OneShotRequest call(server, "NYLGETDTTM", options, serverPath, kLogName);
  if (int16_t rc = call.prepared()) return rc;
  unsigned char head[8];
  QrePutU2Pair(head, hqwire::kGroupFiles, hqwire::kGetDates);
  putU4BigEndian((options & kOptionsSent) | kInfoDate, head + 4);
  std::vector<unsigned char> reply(kInfoReplySize);
  std::size_t count = 0;
  if (int16_t rc = datesRequest(*call, head, sizeof head, names, serverPath, reply, count))
    return rc;
  auto* entry = static_cast<unsigned char*>(entries);
  std::size_t at = kInfoFields;
  for (std::size_t i = 0; i < count && at + 2 <= reply.size(); ++i, entry += kDateEntrySize) {
    const auto code = static_cast<int16_t>(getU2BigEndian(reply.data() + at));
    at += 2;
    std::memcpy(entry, &code, 2);
    if (code != 0) continue;
    if (at + 8 > reply.size()) return QRERC_BUFFER_SMALL;
    const uint16_t year = getU2BigEndian(reply.data() + at);
    std::memcpy(entry + 2, &year, 2);
    std::memcpy(entry + 4, reply.data() + at + 2, 6);
    at += 8;
  }
  return 0;
}

// Sets the date and time of the last change of each member of `names`;
// one code per name.
int16_t setMemberDates(const char* server, const char* names, uint32_t options,
                       HostDateTime dateTime, int16_t* codes, bool serverPath) {
  if (hq::isLocalServer(server))
    return codes ? hq::setLocalDateTimes(names, options, dateTime, codes) : int16_t{QRERC_PARM_MISSING};
  if (!names || !codes) return QRERC_PARM_MISSING;
  if (!*names) return 0;
  hq::OneShotRequest call(server, "NYLSETDTTM", options, serverPath, kLogName);
  if (int16_t rc = call.prepared()) return rc;
  unsigned char head[16];
  QrePutU2Pair(head, hqwire::kGroupFiles, hqwire::kSetDates);
  putU4BigEndian((options & kOptionsSent) | kInfoDate, head + 4);
  std::memcpy(head + 8, dateTime.bytes, 8);
  std::vector<unsigned char> reply(kInfoReplySize);
  std::size_t count = 0;
  if (int16_t rc = datesRequest(*call, head, sizeof head, names, serverPath, reply, count))
    return rc;
  for (std::size_t i = 0; i < count && kInfoFields + 2 * i + 2 <= reply.size(); ++i)
    codes[i] = static_cast<int16_t>(getU2BigEndian(reply.data() + kInfoFields + 2 * i));
  return 0;
}

int16_t deleteMember(const char* server, const char* member, uint32_t options, const void* stampField,
                     bool serverPath) {
  const auto* stamp = static_cast<const unsigned char*>(stampField);
  if (stamp && stamp[0] > kStampLengthLimit) return QRERC_LOCK_INFO;
  if (hq::isLocalServer(server)) return removeLocalFile(member);
  if (!member) return QRERC_PARM_MISSING;
  hq::OneShotRequest call(server, "NYLDLTFILE", options, serverPath, kLogName);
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

extern "C" int16_t QreSetFileInfo(const char* server, const char* member, const char* values,
                                  uint32_t options) {
  return setInformation(server, member, values, options, false);
}

extern "C" int16_t NylSetFileInfo(const char* server, const char* member, const char* values,
                                  uint32_t options) {
  return setInformation(server, member, values, options, IsNylServer(server) != 0);
}

extern "C" int16_t QreGetDateTime(const char* server, const char* names, uint32_t options,
                                  void* entries) {
  return memberDates(server, names, options, entries, false);
}

extern "C" int16_t NylGetDateTime(const char* server, const char* names, uint32_t options,
                                  void* entries) {
  return memberDates(server, names, options, entries, IsNylServer(server) != 0);
}

extern "C" int16_t QreSetDateTime(const char* server, const char* names, uint32_t options,
                                  HostDateTime dateTime, int16_t* codes) {
  return setMemberDates(server, names, options, dateTime, codes, false);
}

extern "C" int16_t NylSetDateTime(const char* server, const char* names, uint32_t options,
                                  HostDateTime dateTime, int16_t* codes) {
  return setMemberDates(server, names, options, dateTime, codes, IsNylServer(server) != 0);
}

extern "C" int16_t QreDeleteFile(const char* server, const char* member, uint32_t options,
                                 const void* stampField) {
  return deleteMember(server, member, options, stampField, false);
}

extern "C" int16_t NylDeleteFile(const char* server, const char* member, uint32_t options,
                                 const void* stampField) {
  return deleteMember(server, member, options, stampField, IsNylServer(server) != 0);
}
