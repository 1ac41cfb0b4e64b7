// The texts of a host message: QreMsgText (channel path) and NylMsgText.
#include "comm/hostquery/request.h"
#include "comm/hostquery/requestitems.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kOptionsSent = 0xFFFFFF00;
constexpr uint16_t kReplyCapacity = 0xFFFF;
constexpr uint32_t kIdentifier = 0x10000000, kSeverity = 0x80000000, kFirstLevel = 0x40000000,
                   kSecondLevel = 0x20000000;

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

int16_t messageText(const char* server, const char* message, uint32_t options, char* buffer,
                    uint16_t size, bool serverPath) {
  if (!message || !buffer || size == 0) return QRERC_PARM_MISSING;
  if (hq::isLocalServer(server)) return QRERC_NOT_SUPPORTED;
  hq::OneShotRequest call(server, "NYLMSGTEXT", options, serverPath);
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
  std::vector<unsigned char> reply(kReplyCapacity);
  const int16_t rc = hq::readReply(*call, reply.data(), kReplyCapacity);
  if (rc != 0) return rc;

  // The selected fields in their fixed order, one line each.
  std::string lines, text;
  std::size_t at = hqwire::kReplyBody;
  if (options & kIdentifier) {
    if (!takeText(reply, at, text, connection)) return QRERC_PROG_ERR;
    lines += text + '\n';
  }
  if (options & kSeverity) {
    if (at + 4 > reply.size()) return QRERC_PROG_ERR;
    char severity[8];
    std::snprintf(severity, sizeof severity, "%3u", unsigned(getU4BigEndian(reply.data() + at) & 0xFFFF) % 1000);
    lines += std::string(severity) + '\n';
    at += 4;
  }
  for (uint32_t bit : {kFirstLevel, kSecondLevel}) {
    if (!(options & bit)) continue;
    if (!takeText(reply, at, text, connection)) return QRERC_PROG_ERR;
    lines += text + '\n';
  }
  if (!lines.empty()) lines.pop_back();
  // The caller's buffer bounds the delivered text.
  const std::size_t kept = std::min<std::size_t>(lines.size(), size - 1u);
  std::memcpy(buffer, lines.data(), kept);
  buffer[kept] = '\0';
  return kept < lines.size() ? int16_t{QRERC_TRUNCATED} : int16_t{0};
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
