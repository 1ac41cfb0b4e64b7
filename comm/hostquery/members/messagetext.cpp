// The texts of a host message: QreMsgText (channel path) and NylMsgText.
#include "comm/hostquery/request/eattrs.h"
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
using hq::kCacheOption;
using hq::kRefreshCache;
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

constexpr std::size_t kCachePathSize = 323;

// The cached text of a message: one record, the text without its zero.
int16_t readCachedText(const char* path, char* buffer, uint16_t size, const char* who) {
  std::FILE* in = std::fopen(path, "rb");
  if (!in) {
    hq::logError(std::string(who) + " LSF FOPEN (READ) FAIL FOR " + path + ".");
    return QRERC_CACHE_IOERROR;
  }
  uint16_t length = static_cast<uint16_t>(size - 1);
  const int rc = cacheRecordIO(in, 0, buffer, &length);
  std::fclose(in);
  if (rc == kCacheBadRecord || rc == kCacheBadData) {
    hq::logError(std::string(who) + (rc == kCacheBadRecord ? " LSF FREAD, BAD RECORD FROM " : " LSF FREAD, BAD DATA FROM ") +
                 path + ".");
    return QRERC_CACHE_IOERROR;
  }
  buffer[rc == 0 ? length : 0] = '\0';
  return static_cast<int16_t>(rc);
}

int16_t writeCachedText(const char* path, const char* text, const char* who) {
  markCacheVersion(path, who);  // a missing mark does not change the code
  // The entry is replaced whole: a failed write leaves the one before.
  plat::ReplacingFile entry(path);
  std::FILE* out = entry.stream();
  if (!out) {
    hq::logError(std::string(who) + " LSF FOPEN (WRITE) FAIL FOR " + path + ".");
    return QRERC_CACHE_IOERROR;
  }
  std::string copy = text;
  uint16_t length = static_cast<uint16_t>(copy.size());
  const int rc = cacheRecordIO(out, 1, copy.data(), &length);
  if (rc == kCacheBadRecord || rc == kCacheBadData || (rc == 0 && !entry.commit())) {
    hq::logError(std::string(who) +
                 (rc == kCacheBadRecord ? " LSF FWRITE ERROR, (MESSAGE) RECORD TO " : " LSF FWRITE ERROR, (MESSAGE) TEXT TO ") +
                 path + ".");
    return QRERC_CACHE_IOERROR;
  }
  if (rc != 0) return static_cast<int16_t>(rc);
  QreCacheCtlUpdate();
  return 0;
}

int16_t messageText(const char* server, const char* message, uint32_t options, char* buffer,
                    uint16_t size, bool serverPath) {
  if (!message || !buffer || size == 0) return QRERC_PARM_MISSING;
  const char* who = serverPath ? "NYLMSGTEXT:" : "QREMSGTEXT:";
  char cachePath[kCachePathSize] = {};
  bool fill = false;
  if (options & kCacheOption) {
    uint16_t code = 0;
    const int usable = QreCacheExist(server, 1, options, message, nullptr, 0, cachePath, sizeof cachePath, &code);
    if (!usable && code) return static_cast<int16_t>(code);
    if (usable) {
      fill = ((options & kRefreshCache) || code == QRERC_CACHE_NF_CREATED) && server && *server;
      // The host is not asked for a text the cache holds.
      if (!fill) return readCachedText(cachePath, buffer, size, who);
    }
  }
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
    char severity[8];
    std::snprintf(severity, sizeof severity, "%3u", unsigned(getU4BigEndian(reply.data() + at) & 0xFFFF) % 1000);
    lines += std::string(severity) + '\n';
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
  return fill ? writeCachedText(cachePath, buffer, who) : int16_t{0};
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
