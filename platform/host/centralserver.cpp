#include "platform/host/centralserver.h"

#include "platform/codepage/codepage.h"

namespace hostsim {
namespace {

constexpr std::uint16_t kServerId = 0xE000;
constexpr int kSignonCcsid = 1047;

std::string reply(std::uint16_t replyId, const std::string& body) { return hostReply(kServerId, replyId, body); }

// Byte b of the first CCSID as the second CCSID writes it; a byte with no
// equal stays as it is.
std::string conversionTable(std::uint32_t first, std::uint32_t second) {
  std::string table(256, '\0');
  for (int b = 0; b < 256; ++b) {
    char out = static_cast<char>(b);
    try {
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
  Block clientSeed{};
  Block serverSeed{};
  bool seeded = false;
  bool signedOn = false;
  for (;;) {
    std::string request;
    if (!readHostRequest(fd, kServerId, request)) return;
    const std::size_t length = request.size();
    try {
      switch (number(request, 18, 2)) {
        case 0x7001:  // seed exchange
          if (length != 28) return;
          clientSeed = toBlock(request, 20);
          serverSeed = randomSeed();
          seeded = true;
          writeAll(fd, reply(0xF001, bigEndian(0, 4) + fromBlock(serverSeed)));
          break;
        case 0x7002: {  // start server: user ID and substitute
          if (!seeded || length != 52 || number(request, 26, 2) != 0x1104 || number(request, 42, 2) != 0x1105) return;
          ++signons_;
          const std::string userField = request.substr(28, 10);
          const std::string stored = password(fromHostField(userField, kSignonCcsid));
          std::uint16_t primary = 0, secondary = 0;
          if (stored.empty()) {
            primary = 2;
            secondary = 1;
          } else if (!substituteMatches(userField, hostField(stored, kSignonCcsid), clientSeed, serverSeed,
                                        toBlock(request, 44))) {
            primary = 3;
            secondary = 11;
          }
          writeAll(fd, reply(0xF002, bigEndian(primary, 2) + bigEndian(secondary, 2)));
          if (primary != 0) return;
          signedOn = true;
          break;
        }
        case 0x1301:  // attributes
          if (!signedOn) return;
          writeAll(fd, reply(0x2301, bigEndian(0, 4) + bigEndian(0, 4) + bigEndian(1, 4)));
          break;
        case 0x1201: {  // a conversion table: the identity table sent, converted
          if (!signedOn || length != 296 || number(request, 38, 2) != 0x0004) return;
          ++tables_;
          const std::string table = conversionTable(number(request, 22, 4), number(request, 26, 4));
          writeAll(fd, reply(0x2201, bigEndian(0, 4) + bigEndian(0, 4) + bigEndian(262, 4) + bigEndian(0x0004, 2) + table));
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
