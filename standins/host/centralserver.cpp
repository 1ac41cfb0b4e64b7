/*
 * Answers a client's central-server requests on one socket, in a loop that lasts until the read
 * fails or a request is refused. Each request goes to the sign-on step first; what that step
 * leaves over is chosen by the number at offset 18, and attributes and tables need a finished
 * sign-on. A refusal is a plain return with no reply from the loop, and an exception ends the
 * session the same way.
 */
#include "standins/host/centralserver.h"

#include "platform/codepage/codepage.h"

namespace hostsim {
namespace {

constexpr std::uint16_t kCentralServerId = 0xE000;
constexpr int kCentralCcsid = 1047;

std::string centralReply(std::uint16_t replyId, const std::string& body) { return hostReply(kCentralServerId, replyId, body); }

// Byte b of the first CCSID as the second CCSID writes it; a byte with no
// equal stays as it is.
std::string conversionTable(std::uint32_t first, std::uint32_t second) {
  std::string table(256, '\0');
  for (int b = 0; b < 256; ++b) {
    char out = static_cast<char>(b);
    try {
      // With CCSIDs 37 and 500, byte 0xBA is '[' in the first and so gives 0x4A.
      const std::string text = codepage::fromHost(std::string(1, static_cast<char>(b)), static_cast<int>(first));
      const std::string back = codepage::toHost(text, static_cast<int>(second));
      if (back.size() == 1) out = back[0];
    } catch (const std::exception&) {
    }
    table[static_cast<std::size_t>(b)] = out;
  }
  return table;
}

}  // namespace

CentralServer::CentralServer(const std::map<std::string, std::string>& users, std::uint16_t port) : LoopbackServer(users) {
  start(port, "the central server");
}

CentralServer::~CentralServer() { stop(); }

void CentralServer::converse(int fd) {
  Signon signon;
  for (;;) {
    std::string request;
    if (!readHostRequest(fd, kCentralServerId, request)) return;
    const std::size_t length = request.size();
    try {
      const SignonStep step = answerSignon(fd, kCentralServerId, kCentralCcsid, request, signon, signons_);
      if (step == SignonStep::End) return;
      if (step == SignonStep::Answered) continue;
      const bool signedOn = signon.signedOn;
      switch (number(request, 18, 2)) {
        case 0x1301:  // attributes
          if (!signedOn) return;
          writeAll(fd, centralReply(0x2301, bigEndian(0, 4) + bigEndian(0, 4) + bigEndian(1, 4)));
          break;
        case 0x1201: {  // a conversion table: the identity table sent, converted
          // The 256 table bytes start at 40, so 40 + 256 = 296 is the one length accepted.
          if (!signedOn || length != 296 || number(request, 38, 2) != 0x0004) return;
          ++tables_;
          const std::string table = conversionTable(number(request, 22, 4), number(request, 26, 4));
          // 262 counts the length field itself, the code point and the table: 4 + 2 + 256.
          writeAll(fd, centralReply(0x2201, bigEndian(0, 4) + bigEndian(0, 4) + bigEndian(262, 4) + bigEndian(0x0004, 2) + table));
          break;
        }
        case 0x1400:  // end
          return;
        default:
          return;
      }
    } catch (const std::exception&) {
      return;
    }
  }
}

}  // namespace hostsim
