#include "platform/host/ddmserver.h"

#include "platform/codepage/codepage.h"

#include <optional>
#include <stdexcept>

namespace hostsim {
namespace {

constexpr int kDataStreamCcsid = 500;
constexpr std::uint8_t kDssMagic = 0xD0;
constexpr std::uint8_t kDssRequest = 0x01;
constexpr std::uint8_t kDssReply = 0x02;
constexpr std::uint8_t kDssTypeMask = 0x0F;
constexpr std::uint32_t kDssHeader = 6;
constexpr std::uint32_t kLargestObject = 0x7FFF;

constexpr std::uint16_t kExcsat = 0x1041;
constexpr std::uint16_t kAccsec = 0x106D;
constexpr std::uint16_t kSecchk = 0x106E;
constexpr std::uint16_t kExcsatrd = 0x1443;
constexpr std::uint16_t kAccsecrd = 0x14AC;
constexpr std::uint16_t kSecchkrm = 0x1219;
constexpr std::uint16_t kExtnam = 0x115E;
constexpr std::uint16_t kSrvrlslv = 0x115A;
constexpr std::uint16_t kMgrlvlls = 0x1404;
constexpr std::uint16_t kSecmgr = 0x1440;
constexpr std::uint16_t kSecmec = 0x11A2;
constexpr std::uint16_t kSectkn = 0x11DC;
constexpr std::uint16_t kSvrcod = 0x1149;
constexpr std::uint16_t kSecchkcd = 0x11A4;
constexpr std::uint16_t kPassword = 0x11A1;
constexpr std::uint16_t kUsrid = 0x11A0;
constexpr std::uint16_t kSecmecPassword = 3;
constexpr std::uint16_t kSecmecSubstitute = 6;
constexpr std::uint16_t kSeverityError = 8;

// A command of a request envelope: its code point and parameters by code
// point (the last of a code point wins).
struct Command {
  std::uint16_t codePoint = 0;
  std::uint16_t correlation = 0;
  std::map<std::uint16_t, std::string> parameters;
};

// Parses one request envelope; nothing when it is malformed: a wrong magic
// byte or type, a command that does not fill the envelope, a parameter
// that runs past its command.
std::optional<Command> parseRequest(const std::string& object) {
  if (object.size() < kDssHeader + 4) return std::nullopt;
  if (static_cast<std::uint8_t>(object[2]) != kDssMagic) return std::nullopt;
  if ((static_cast<std::uint8_t>(object[3]) & kDssTypeMask) != kDssRequest) return std::nullopt;
  Command command;
  command.correlation = static_cast<std::uint16_t>(number(object, 4, 2));
  if (number(object, kDssHeader, 2) != object.size() - kDssHeader) return std::nullopt;
  command.codePoint = static_cast<std::uint16_t>(number(object, kDssHeader + 2, 2));
  std::size_t at = kDssHeader + 4;
  while (at < object.size()) {
    if (object.size() - at < 4) return std::nullopt;
    const std::uint32_t length = number(object, at, 2);
    if (length < 4 || length > object.size() - at) return std::nullopt;
    command.parameters[static_cast<std::uint16_t>(number(object, at + 2, 2))] = object.substr(at + 4, length - 4);
    at += length;
  }
  return command;
}

std::string item(std::uint16_t codePoint, const std::string& data) {
  return bigEndian(static_cast<std::uint32_t>(data.size() + 4), 2) + bigEndian(codePoint, 2) + data;
}

std::string replyEnvelope(std::uint16_t correlation, const std::string& object) {
  return bigEndian(static_cast<std::uint32_t>(object.size() + kDssHeader), 2) + static_cast<char>(kDssMagic) +
         static_cast<char>(kDssReply) + bigEndian(correlation, 2) + object;
}

std::string checkReply(std::uint16_t correlation, std::uint16_t severity, std::uint8_t checkCode) {
  return replyEnvelope(correlation, item(kSecchkrm, item(kSvrcod, bigEndian(severity, 2)) +
                                                       item(kSecchkcd, std::string(1, static_cast<char>(checkCode)))));
}

}  // namespace

DdmServer::DdmServer(const std::map<std::string, std::string>& users, std::string releaseLevel, std::uint16_t jobCcsid,
                     std::uint16_t port)
    : LoopbackServer(users), releaseLevel_(std::move(releaseLevel)), jobCcsid_(jobCcsid) {
  start(port, "the DDM server");
}

DdmServer::~DdmServer() { stop(); }

std::string DdmServer::lastUserField() const {
  const std::lock_guard<std::mutex> hold(userLock_);
  return lastUserField_;
}

void DdmServer::converse(int fd) {
  Block clientSeed{};
  Block serverSeed{};
  std::uint16_t mechanism = 0;
  auto refuse = [this] { ++refused_; };
  for (;;) {
    std::string object;
    if (!readAll(fd, object, 2)) return;
    const std::uint32_t length = number(object, 0, 2);
    if (length < kDssHeader + 4 || length > kLargestObject) return refuse();
    if (!readAll(fd, object, length - 2)) return;
    const std::optional<Command> command = parseRequest(object);
    if (!command) return refuse();
    const auto& parms = command->parameters;
    auto parameter = [&](std::uint16_t codePoint) -> const std::string* {
      const auto it = parms.find(codePoint);
      return it == parms.end() ? nullptr : &it->second;
    };
    try {
      switch (command->codePoint) {
        case kExcsat: {
          const std::string name = codepage::toHost("QRWTSRVR  QUSER     123456", kDataStreamCcsid);
          const std::string level = codepage::toHost(releaseLevel_, kDataStreamCcsid);
          const std::string levels = bigEndian(kSecmgr, 2) + bigEndian(managerLevel_, 2);
          const std::string answer = replyEnvelope(
              command->correlation, item(kExcsatrd, item(kExtnam, name) + item(kMgrlvlls, levels) + item(kSrvrlslv, level)));
          if (dropMidReply_) return writeAll(fd, answer.substr(0, answer.size() / 2));
          writeAll(fd, answer);
          break;
        }
        case kAccsec: {
          const std::string* secmec = parameter(kSecmec);
          if (!secmec || secmec->size() != 2) return refuse();
          mechanism = static_cast<std::uint16_t>(number(*secmec, 0, 2));
          std::string body = item(kSecmec, *secmec);
          if (mechanism == kSecmecSubstitute) {
            const std::string* token = parameter(kSectkn);
            if (!token || token->size() != 8) return refuse();
            clientSeed = toBlock(*token, 0);
            serverSeed = randomSeed();
            body += item(kSectkn, fromBlock(serverSeed));
          } else if (mechanism != kSecmecPassword) {
            // Offer the mechanism this server wants instead.
            body = item(kSecmec, bigEndian(kSecmecSubstitute, 2));
          }
          writeAll(fd, replyEnvelope(command->correlation, item(kAccsecrd, body)));
          break;
        }
        case kSecchk: {
          const std::string* user = parameter(kUsrid);
          const std::string* sent = parameter(kPassword);
          if (mechanism == 0 || !user || !sent || user->size() > 10) return refuse();
          ++checks_;
          const std::string userField = std::string(*user).append(10 - user->size(), '\x40');
          {
            const std::lock_guard<std::mutex> hold(userLock_);
            lastUserField_ = *user;
          }
          const std::string stored = password(fromHostField(userField, jobCcsid_));
          bool accepted = false;
          if (!stored.empty() && mechanism == kSecmecSubstitute) {
            accepted = sent->size() == 8 &&
                       substituteMatches(userField, hostField(stored, jobCcsid_), clientSeed, serverSeed, toBlock(*sent, 0));
          } else if (!stored.empty() && mechanism == kSecmecPassword) {
            accepted = upper(fromHostField(*sent, jobCcsid_)) == stored;
          }
          const std::uint8_t code = stored.empty() ? kCheckUserInvalid : accepted ? 0 : kCheckPasswordInvalid;
          writeAll(fd, checkReply(command->correlation, code == 0 ? 0 : kSeverityError, code));
          break;
        }
        default:
          // Record access is not served yet, signed on or not.
          return refuse();
      }
    } catch (const std::exception&) {
      return refuse();
    }
  }
}

}  // namespace hostsim
