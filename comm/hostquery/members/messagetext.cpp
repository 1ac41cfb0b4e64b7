// The texts of a host message: QreMsgText (channel path) and NylMsgText.
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"
#include "platform/win/filedata.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using hq::kOptionsSent;
using hq::kCacheBadRecord;
using hq::kCacheBadData;
constexpr uint16_t kMessageReplyCapacity = 0xFFFF;
using hq::kMessageIdentifier;
using hq::kMessageFirstLevel;
using hq::kMessageSecondLevel;
using hq::kMessageSeverity;

// Reads a host text of the reply; false when it runs past the reply.
bool takeText(const std::vector<unsigned char>& reply, std::size_t& at, std::string& text,
              const ServerXcb* connection) {
  if (at + 2 > reply.size()) return false;
  const std::size_t n = getU2BigEndian(reply.data() + at);
  if (at + 2 + n > reply.size()) return false;
  text = fromHostText(std::string_view(reinterpret_cast<const char*>(reply.data() + at + 2), n),
                      connection);
  at += 2 + n;
  return true;
}

constexpr uint8_t kMessageTextCacheKind = 1;

// The log texts of a message text's cache entry, by path: channel, server.
const hq::CachedRecordTexts kMessageTextCache[2] = {
    {"QREMSGTEXT: LSF FOPEN (READ) FAIL FOR %s.", "QREMSGTEXT: LSF FREAD, BAD RECORD FROM %s.",
     "QREMSGTEXT: LSF FREAD, BAD DATA FROM %s.", "QREMSGTEXT: LSF FREAD, BAD DATA SIZE FROM %s.", "QREMSGTEXT:",
     "QREMSGTEXT: LSF FOPEN (WRITE) FAIL FOR %s.", "QREMSGTEXT: LSF FWRITE ERROR, (MESSAGE) RECORD TO %s.",
     "QREMSGTEXT: LSF FWRITE ERROR, (MESSAGE) TEXT TO %s."},
    {"NYLMSGTEXT: LSF FOPEN (READ) FAIL FOR %s.", "NYLMSGTEXT: LSF FREAD, BAD RECORD FROM %s.",
     "NYLMSGTEXT: LSF FREAD, BAD DATA FROM %s.", "NYLMSGTEXT: LSF FREAD, BAD DATA SIZE FROM %s.", "NYLMSGTEXT:",
     "NYLMSGTEXT: LSF FOPEN (WRITE) FAIL FOR %s.", "NYLMSGTEXT: LSF FWRITE ERROR, (MESSAGE) RECORD TO %s.",
     "NYLMSGTEXT: LSF FWRITE ERROR, (MESSAGE) TEXT TO %s."}};

// The cached text of a message: one record, the text without its zero.
int16_t readCachedText(const std::string& path, char* buffer, uint16_t size, const hq::CachedRecordTexts& texts) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) {
    hq::logWithFile(texts.openRead, path);
    return QRERC_CACHE_IOERROR;
  }
  uint16_t length = static_cast<uint16_t>(size - 1);
  const int rc = cacheRecordIO(in, 0, buffer, &length);
  std::fclose(in);
  if (rc == kCacheBadRecord || rc == kCacheBadData) {
    hq::logWithFile(rc == kCacheBadRecord ? texts.badRecord : texts.badData, path);
    return QRERC_CACHE_IOERROR;
  }
  buffer[rc == 0 ? length : 0] = '\0';
  return static_cast<int16_t>(rc);
}

int16_t messageText(const char* server, const char* message, uint32_t options, char* buffer,
                    uint16_t size, bool serverPath) {
  if (!message || !buffer || size == 0) return QRERC_PARM_MISSING;
  const hq::CachedRecordTexts& texts = kMessageTextCache[serverPath ? 1 : 0];
  // The host is not asked for a text the cache holds.
  const hq::CacheStep cached = hq::cacheStep(server, kMessageTextCacheKind, options, message, nullptr);
  if (cached.served) return !cached.found ? cached.code : readCachedText(cached.entry, buffer, size, texts);
  if (hq::isLocalServer(server)) return QRERC_NOT_SUPPORTED;
  hq::OneShotRequest call(server, "NYLMSGTEXT", options, serverPath, hq::kFileRequestLogName);
  if (int16_t rc = call.prepared()) return rc;
  const ServerXcb* connection = hq::connectionOf(&call->cb);

  // A reference whose first byte is a blank or below is a ready prefixed
  // field; anything else is a text.
  const auto* reference = reinterpret_cast<const unsigned char*>(message);
  const std::size_t referenceSize =
      reference[0] <= 0x20 ? std::size_t(getU2BigEndian(reference)) + 2 : 3 * std::strlen(message) + 2;
  std::vector<unsigned char> request(10 + referenceSize);
  unsigned char* p = request.data();
  p += QrePutU2Pair(p, hqwire::kGroupCommands, hqwire::kMessageText);
  putU4BigEndian(options & kOptionsSent, p);
  p += 4;
  p += reference[0] <= 0x20 ? QrePutPrefixedData(message, p, 0) : QrePutHostText(message, p, 0, connection);
  if (int16_t rc = hq::sendMessage(*call, request.data(), int(p - request.data()), true)) return rc;
  // The reply is read whole whatever the caller's buffer; the delivered text
  // is cut to the buffer afterwards.
  std::vector<unsigned char> reply(kMessageReplyCapacity);
  const int16_t rc = hq::readReply(*call, reply.data(), kMessageReplyCapacity);
  if (rc != 0) return rc;

  // The selected fields in their fixed order, one line each.
  std::string lines, text;
  std::size_t at = hqwire::kReplyBody;
  if (options & kMessageIdentifier) {
    if (!takeText(reply, at, text, connection)) return QRERC_PROG_ERR;
    lines += text + '\n';
  }
  if (options & kMessageSeverity) {
    if (at + 4 > reply.size()) return QRERC_PROG_ERR;
    lines += severityText(reply.data() + at) + '\n';
    at += 4;
  }
  for (uint32_t bit : {kMessageFirstLevel, kMessageSecondLevel}) {
    if (!(options & bit)) continue;
    if (!takeText(reply, at, text, connection)) return QRERC_PROG_ERR;
    lines += text + '\n';
  }
  if (!lines.empty()) lines.pop_back();
  // The caller's buffer bounds the delivered text.
  const std::size_t kept = std::min<std::size_t>(lines.size(), size - 1u);
  std::memcpy(buffer, lines.data(), kept);
  buffer[kept] = '\0';
  if (kept < lines.size()) return QRERC_TRUNCATED;
  return cached.fill ? hq::writeCachedRecord(cached.entry, buffer, std::strlen(buffer), texts) : int16_t{0};
}

}  // namespace

extern "C" int16_t QreMsgText(const char* server, const char* message, uint32_t options, char* buffer,
                              uint16_t size) {
  return messageText(server, message, options, buffer, size, false);
}

extern "C" int16_t NylMsgText(const char* server, const char* message, uint32_t options, char* buffer,
                              uint16_t size) {
  if (!IsNylServer(server)) return QreMsgText(server, message, options, buffer, size);
  return messageText(server, message, options, buffer, size, true);
}
