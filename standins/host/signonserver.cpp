#include "standins/host/signonserver.h"

#include "standins/host/wire.h"

#include <stdexcept>

namespace hostsim {
namespace {

constexpr int kSignonCcsid = 500;

// A reply: the header, the return code's two halves, then `body`.
std::string reply(std::uint16_t replyId, std::uint16_t primary, std::uint16_t secondary, const std::string& body = {}) {
  return hostReply(0xE009, replyId, bigEndian(primary, 2) + bigEndian(secondary, 2) + body);
}

}  // namespace

SignonServer::SignonServer(const std::map<std::string, std::string>& users, std::uint16_t port)
    : LoopbackServer(users) {
  start(port, "the sign-on server");
}

SignonServer::~SignonServer() { stop(); }

void SignonServer::onPasswordChanged(std::function<void(const std::string&, const std::string&)> fn) {
  std::lock_guard<std::mutex> hold(changedLock_);
  changed_ = std::move(fn);
}

// One session: requests until the end request, a malformed request or the
// workstation closing.
void SignonServer::converse(int fd) {
  Block clientSeed{};
  Block serverSeed{};
  bool seeded = false;
  for (;;) {
    std::string request;
    if (!readHostRequest(fd, 0xE009, request)) return;
    const std::uint32_t length = static_cast<std::uint32_t>(request.size());
    const std::uint16_t requestId = static_cast<std::uint16_t>(number(request, 18, 2));
    try {
      switch (requestId) {
        case 0x7003: {  // attributes: the client's seed, answered with ours
          if (length != 52 || number(request, 42, 2) != 0x1103) return;
          clientSeed = toBlock(request, 44);
          serverSeed = randomSeed();
          seeded = true;
          writeAll(fd, reply(0xF003, 0, 0, bigEndian(14, 4) + bigEndian(0x1103, 2) +
                                              std::string(reinterpret_cast<const char*>(serverSeed.data()), 8)));
          break;
        }
        case 0x7004:    // sign-on information: user ID and substitute
        case 0x7005: {  // password change: user ID, substitute and the protected passwords
          const bool change = requestId == 0x7005;
          if (!seeded || length != (change ? 79u : 51u) || number(request, 25, 2) != 0x1104 ||
              number(request, 41, 2) != 0x1105)
            return;
          ++signons_;
          const std::string userField = request.substr(27, 10);
          const std::string user = fromHostField(userField, kSignonCcsid);
          const std::string stored = password(user);
          std::uint16_t primary = 0, secondary = 0;
          if (stored.empty()) {
            primary = kUnknownUser;
            secondary = kUnknownUserDetail;
          } else {
            const std::string storedField = hostField(stored, kSignonCcsid);
            if (!substituteMatches(userField, storedField, clientSeed, serverSeed, toBlock(request, 43))) {
              primary = kWrongPassword;
              secondary = kWrongPasswordDetail;
            } else if (change) {
              // The new password's first 8 bytes, recovered as the host does.
              const auto* user8 = reinterpret_cast<const unsigned char*>(userField.data());
              const auto* stored8 = reinterpret_cast<const unsigned char*>(storedField.data());
              PasswordSubstitute expected(user8, stored8);
              expected.setClientSeed(clientSeed);
              expected.setServerSeed(serverSeed.data());
              const Block token = PasswordSubstitute::token(user8, stored8);
              Block newBlock = expected.substituteWith(token, 2);
              const Block sent = toBlock(request, 71);
              for (int i = 0; i < 8; ++i) newBlock[i] ^= sent[i];
              std::string newField(reinterpret_cast<const char*>(newBlock.data()), 8);
              newField.resize(10, '\x40');
              const std::string newPassword = fromHostField(newField, kSignonCcsid);
              setPassword(user, newPassword);
              std::function<void(const std::string&, const std::string&)> changed;
              {
                std::lock_guard<std::mutex> hold(changedLock_);
                changed = changed_;
              }
              if (changed) changed(user, newPassword);
            }
          }
          writeAll(fd, reply(change ? 0xF005 : 0xF004, primary, secondary));
          break;
        }
        case 0x7006:  // end of the session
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
