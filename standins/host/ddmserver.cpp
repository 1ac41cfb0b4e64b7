#include "standins/host/ddmserver.h"

#include "platform/codepage/codepage.h"

#include <cctype>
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
// A continued envelope's segments: data bytes of a full one, the mark of
// one that another follows, and the length of an item in the extended form
// (its 4-byte length behind the code point).
constexpr std::size_t kSegmentData = 0x7FFD;
constexpr std::uint32_t kMoreSegments = 0x8000;
constexpr std::uint16_t kExtendedItem = 0x8008;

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
constexpr std::uint16_t kSeverityWarning = 4;
constexpr std::uint8_t kDssObject = 0x03;
constexpr std::uint8_t kDssChained = 0x40;
constexpr std::size_t kLongestChain = 64;

// Record access.
constexpr std::uint16_t kOpen = 0xD011, kClose = 0xD004, kGet = 0xD00C, kGetd = 0xD00D, kGetk = 0xD00E,
                        kPut = 0xD012, kPutdr = 0xD01C, kUpd = 0xD019, kDel = 0xD007, kRlsrcd = 0xD016,
                        kFeod = 0xD00B, kCommit = 0x105A, kRollback = 0x105B, kStartCommit = 0x105C,
                        kSubmit = 0xD006, kCommandText = 0xD103;
constexpr std::uint16_t kDeclaredName = 0x1136, kControlBlock = 0xD11F, kControlData = 0xD105;
constexpr std::uint16_t kRecordData = 0xD405, kIoFeedback = 0xD402, kOpenFeedback = 0xD404;
constexpr std::uint16_t kEndOfFile = 0x120B, kFileNotFound = 0x120E, kInvalidRequest = 0x123C,
                        kRecordNotAvailable = 0x126F, kUpdateCursor = 0x124D, kDeclaredNotFound = 0x1257,
                        kCompleted = 0x124B, kEndUnitOfWork = 0x220C, kUowDisposition = 0x2115;

// A command of a request envelope: its code point and parameters by code
// point (the last of a code point wins), and the objects of the object
// envelopes that follow it in the chain (record data).
struct Command {
  std::uint16_t codePoint = 0;
  std::uint16_t correlation = 0;
  std::map<std::uint16_t, std::string> parameters;
  std::map<std::uint16_t, std::string> objects;
};

// The items of an envelope body from `at`: code point and data, in order.
// A 2-byte length with the high bit set is followed by that many (less 4)
// length bytes. Nothing when an item runs past the envelope.
std::optional<std::vector<std::pair<std::uint16_t, std::string>>> parseItems(const std::string& object,
                                                                              std::size_t at) {
  std::vector<std::pair<std::uint16_t, std::string>> items;
  while (at < object.size()) {
    if (object.size() - at < 4) return std::nullopt;
    std::uint32_t length = number(object, at, 2);
    const std::uint16_t codePoint = static_cast<std::uint16_t>(number(object, at + 2, 2));
    std::size_t header = 4;
    if (length & 0x8000) {
      const std::size_t extra = (length & 0x7FFF) - 4;
      if (extra < 1 || extra > 4 || object.size() - at < 4 + extra) return std::nullopt;
      length = number(object, at + 4, extra);
      header += extra;
      if (length > object.size() - at - header) return std::nullopt;
      items.emplace_back(codePoint, object.substr(at + header, length));
      at += header + length;
      continue;
    }
    if (length < 4 || length > object.size() - at) return std::nullopt;
    items.emplace_back(codePoint, object.substr(at + 4, length - 4));
    at += length;
  }
  return items;
}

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
  const auto items = parseItems(object, kDssHeader + 4);
  if (!items) return std::nullopt;
  for (const auto& [codePoint, data] : *items) command.parameters[codePoint] = data;
  return command;
}

std::string item(std::uint16_t codePoint, const std::string& data) {
  return bigEndian(static_cast<std::uint32_t>(data.size() + 4), 2) + bigEndian(codePoint, 2) + data;
}

std::string replyEnvelope(std::uint16_t correlation, const std::string& object) {
  return bigEndian(static_cast<std::uint32_t>(object.size() + kDssHeader), 2) + static_cast<char>(kDssMagic) +
         static_cast<char>(kDssReply) + bigEndian(correlation, 2) + object;
}

std::string objectEnvelope(std::uint16_t correlation, const std::string& objects) {
  return bigEndian(static_cast<std::uint32_t>(objects.size() + kDssHeader), 2) + static_cast<char>(kDssMagic) +
         static_cast<char>(kDssObject) + bigEndian(correlation, 2) + objects;
}

// A reply message: its code point with the severity code.
std::string message(std::uint16_t correlation, std::uint16_t codePoint, std::uint16_t severity) {
  return replyEnvelope(correlation, item(codePoint, item(kSvrcod, bigEndian(severity, 2))));
}

// I/O feedback: 25 bytes whose bytes 14-15 count the records processed.
std::string ioFeedback(std::size_t count) {
  std::string data(25, '\0');
  data[14] = static_cast<char>((count >> 8) & 0xFF);
  data[15] = static_cast<char>(count & 0xFF);
  return item(kIoFeedback, data);
}

// The replies to one chain, written into one buffer that the connection keeps
// from chain to chain; the records of a block are not copied into it but
// written from the file's own bytes in the same system call. Every envelope
// but the last is marked as chained to the next.
class ReplyChain {
public:
  void clear() {
    out_.clear();
    records_.clear();
    last_ = std::string::npos;
  }
  bool empty() const { return out_.empty() && records_.empty(); }
  void push_back(const std::string& envelope) { start() += envelope; }
  // An object envelope of the records [from, from + count) as one record-data
  // item, followed by their I/O feedback.
  // A block longer than one object carries its records in the extended form
  // of the item and goes as a continued envelope: its bytes from the third
  // on, in segments of at most 32,765 bytes, each behind a 2-byte length
  // whose high bit says that another follows.
  void pushRecords(std::uint16_t correlation, const DdmServer::File& file, std::size_t from, std::size_t count) {
    const std::string feedback = ioFeedback(count);
    const std::size_t data = count * file.recordLength;
    const char* records = file.data.data() + from * file.recordLength;
    const bool extended = data + 4 > kLargestObject;
    std::string head;
    head += static_cast<char>(kDssMagic);
    head += static_cast<char>(kDssObject);
    head += bigEndian(correlation, 2);
    if (extended) {
      head += bigEndian(kExtendedItem, 2) + bigEndian(kRecordData, 2) + bigEndian(static_cast<std::uint32_t>(data), 4);
    } else {
      head += bigEndian(static_cast<std::uint32_t>(data + 4), 2) + bigEndian(kRecordData, 2);
    }
    const std::size_t length = 2 + head.size() + data + feedback.size();
    std::string& out = start();
    if (length <= kLargestObject) {
      out += bigEndian(static_cast<std::uint32_t>(length), 2) + head;
      records_.push_back({out.size(), records, data});
      out += feedback;
      return;
    }
    // The envelope's bytes after its length: head, records, feedback.
    const std::pair<const char*, std::size_t> parts[] = {
        {head.data(), head.size()}, {records, data}, {feedback.data(), feedback.size()}};
    std::size_t left = length - 2, room = 0;
    for (std::size_t p = 0; p < 3; ++p) {
      for (std::size_t at = 0; at < parts[p].second;) {
        if (room == 0) {
          room = std::min(left, kSegmentData);
          left -= room;
          out += bigEndian(static_cast<std::uint32_t>((room + 2) | (left > 0 ? kMoreSegments : 0)), 2);
        }
        const std::size_t n = std::min(room, parts[p].second - at);
        if (p == 1) {
          records_.push_back({out.size(), parts[p].first + at, n});
        } else {
          out.append(parts[p].first + at, n);
        }
        at += n;
        room -= n;
      }
    }
  }
  // Sends the whole chain; a peer that went away ends it.
  void writeTo(int fd) const {
    std::vector<iovec> pieces;
    std::size_t at = 0;
    for (const Records& r : records_) {
      pieces.push_back({const_cast<char*>(out_.data() + at), r.at - at});
      pieces.push_back({const_cast<char*>(r.bytes), r.size});
      at = r.at;
    }
    pieces.push_back({const_cast<char*>(out_.data() + at), out_.size() - at});
    writeAllPieces(fd, pieces);
  }

private:
  std::string& start() {
    if (last_ != std::string::npos) out_[last_ + 3] = static_cast<char>(out_[last_ + 3] | kDssChained);
    last_ = out_.size();
    return out_;
  }
  // Records that stand in the chain before out_[at].
  struct Records {
    std::size_t at;
    const char* bytes;
    std::size_t size;
  };
  std::string out_;
  std::vector<Records> records_;
  std::size_t last_ = std::string::npos;
};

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

void DdmServer::setExternalName(const std::string& name) {
  const std::lock_guard<std::mutex> hold(externalNameLock_);
  externalName_ = name;
}

std::string DdmServer::lastUserField() const {
  const std::lock_guard<std::mutex> hold(userLock_);
  return lastUserField_;
}

void DdmServer::addFile(const std::string& name, std::uint16_t recordLength, std::vector<std::string> records,
                        bool commitControlled) {
  std::string data;
  data.reserve(records.size() * recordLength);
  for (std::string& r : records) {
    r.resize(recordLength, '\x40');
    data += r;
  }
  const std::lock_guard<std::mutex> hold(userLock_);
  files_[upper(name)] = File{recordLength, std::move(data), commitControlled};
}

std::vector<std::string> DdmServer::records(const std::string& name) const {
  const std::lock_guard<std::mutex> hold(userLock_);
  const auto it = files_.find(upper(name));
  std::vector<std::string> out;
  if (it == files_.end()) return out;
  const File& file = it->second;
  for (std::size_t i = 0; i < file.count(); ++i) out.push_back(file.data.substr(i * file.recordLength, file.recordLength));
  return out;
}

std::vector<std::string> DdmServer::submitted() const {
  const std::lock_guard<std::mutex> hold(userLock_);
  return submitted_;
}

std::vector<std::uint16_t> DdmServer::commandsServed() const {
  const std::lock_guard<std::mutex> hold(userLock_);
  return served_;
}

void DdmServer::expirePassword(const std::string& user) {
  std::string upper = user;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::lock_guard<std::mutex> hold(userLock_);
  expired_.insert(upper);
}

void DdmServer::setNewPassword(const std::string& user, const std::string& password) {
  setPassword(user, password);
  std::string upper = user;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::lock_guard<std::mutex> hold(userLock_);
  expired_.erase(upper);
}

void DdmServer::converse(int fd) {
  Block clientSeed{};
  Block serverSeed{};
  std::uint16_t mechanism = 0;
  // A host without a DDM server of its own is reached through the
  // redirector, whose host side has signed the user on.
  bool signedOn = releaseLevel_ < "V04R02M00";
  auto refuse = [this] { ++refused_; };
  // The files this connection opened, by declared name.
  struct Opened {
    std::string file;
    bool input = false, output = false, blocked = false;
    std::size_t next = 0;  // index of the record the next get reads
    long lastRead = -1;
  };
  std::map<std::string, Opened> opened;
  std::map<std::string, File> committed;  // the files under commitment control as the last commit left them
  {
    const std::lock_guard<std::mutex> hold(userLock_);
    for (const auto& [name, file] : files_)
      if (file.commitControlled) committed.emplace(name, file);
  }
  ReplyChain replies;
  WireReader reader(fd);
  for (;;) {
    // One chain: envelopes up to one that is not chained to the next.
    std::vector<Command> chain;
    for (bool more = true; more;) {
      std::string object;
      if (!reader.take(object, 2)) return;
      const std::uint32_t length = number(object, 0, 2);
      if (length < kDssHeader + 4 || length > kLargestObject) return refuse();
      if (!reader.take(object, length - 2)) return;
      if (static_cast<std::uint8_t>(object[2]) != kDssMagic) return refuse();
      const std::uint8_t format = static_cast<std::uint8_t>(object[3]);
      more = (format & kDssChained) != 0;
      if ((format & kDssTypeMask) == kDssObject) {
        const auto items = parseItems(object, kDssHeader);
        if (!items || chain.empty()) return refuse();
        for (const auto& [codePoint, data] : *items) chain.back().objects[codePoint] = data;
        continue;
      }
      std::optional<Command> command = parseRequest(object);
      if (!command) return refuse();
      chain.push_back(std::move(*command));
      if (chain.size() > kLongestChain) return refuse();
    }
    replies.clear();
    for (const Command& c : chain) {
      const auto& parms = c.parameters;
      auto parameter = [&](std::uint16_t codePoint) -> const std::string* {
        const auto it = parms.find(codePoint);
        return it == parms.end() ? nullptr : &it->second;
      };
      const std::uint16_t corr = c.correlation;
      try {
        switch (c.codePoint) {
          case kExcsat: {
            std::string name;
            {
              const std::lock_guard<std::mutex> hold(externalNameLock_);
              name = codepage::toHost(externalName_, kDataStreamCcsid);
            }
            const std::string level = codepage::toHost(releaseLevel_, kDataStreamCcsid);
            const std::string levels = bigEndian(kSecmgr, 2) + bigEndian(managerLevel_, 2);
            const std::string answer = replyEnvelope(
                corr, item(kExcsatrd, item(kExtnam, name) + item(kMgrlvlls, levels) + item(kSrvrlslv, level)));
            if (dropMidReply_) return writeAll(fd, answer.substr(0, answer.size() / 2));
            replies.push_back(answer);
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
            replies.push_back(replyEnvelope(corr, item(kAccsecrd, body)));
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
              accepted = sent->size() == 8 && substituteMatches(userField, hostField(stored, jobCcsid_), clientSeed,
                                                                serverSeed, toBlock(*sent, 0));
            } else if (!stored.empty() && mechanism == kSecmecPassword) {
              accepted = upper(fromHostField(*sent, jobCcsid_)) == stored;
            }
            bool expired = false;
            if (accepted) {
              const std::string upperUser = upper(fromHostField(userField, jobCcsid_));
              const std::lock_guard<std::mutex> hold(userLock_);
              expired = expired_.count(upperUser) != 0;
            }
            const std::uint8_t code = stored.empty() ? kCheckUserInvalid
                                      : !accepted    ? kCheckPasswordInvalid
                                      : expired      ? kCheckPasswordExpired
                                                     : 0;
            signedOn = code == 0;
            replies.push_back(checkReply(corr, code == 0 ? 0 : kSeverityError, code));
            break;
          }
          default: {
            // Record access and units of work, once signed on.
            if (!signedOn) return refuse();
            const std::lock_guard<std::mutex> hold(userLock_);
            served_.push_back(c.codePoint);
            if (c.codePoint == kCommit || c.codePoint == kRollback || c.codePoint == kStartCommit) {
              if (c.codePoint == kStartCommit) {
                replies.push_back(message(corr, kCompleted, 0));
                break;
              }
              // Only files under commitment control go back to the last commit.
              for (auto& [name, file] : files_)
                if (file.commitControlled) {
                  if (c.codePoint == kCommit) committed[name] = file;
                  else if (committed.count(name)) file.data = committed[name].data;
                }
              if (c.codePoint == kCommit)
                ++commits_;
              else
                ++rollbacks_;
              replies.push_back(replyEnvelope(
                  corr, item(kEndUnitOfWork, item(kSvrcod, bigEndian(0, 2)) +
                                                  item(kUowDisposition, std::string(1, c.codePoint == kCommit ? 1 : 2)))));
              break;
            }
            if (c.codePoint == kSubmit) {
              const std::string* text = parameter(kCommandText);
              const std::string command = text ? codepage::fromHost(*text, kDataStreamCcsid) : std::string();
              submitted_.push_back(command);
              replies.push_back(message(corr, kCompleted, command.rfind("FAIL", 0) == 0 ? kSeverityError : 0));
              break;
            }
            const std::string* declared = parameter(kDeclaredName);
            if (!declared) return refuse();
            if (c.codePoint == kOpen) {
              const std::string* block = parameter(kControlBlock);
              const std::string name = block && block->size() >= 10 ? upper(fromHostField(block->substr(0, 10), 37)) : "";
              const auto f = files_.find(name);
              if (f == files_.end()) {
                replies.push_back(message(corr, kFileNotFound, kSeverityError));
                break;
              }
              Opened o;
              o.file = name;
              o.input = block->size() > 47 && ((*block)[47] & 0x20);
              o.output = block->size() > 47 && ((*block)[47] & 0x10);
              o.blocked = block->size() > 56 && ((*block)[56] & 0x20);
              opened[*declared] = o;
              const std::uint16_t length = f->second.recordLength;
              const std::uint16_t perBlock = o.blocked ? std::max<std::uint16_t>(1, recordsPerBlock_) : 1;
              std::string feedback(94, '\0');
              auto put = [&](std::size_t at, const std::string& bytes) { feedback.replace(at, bytes.size(), bytes); };
              put(1, hostField(name, 37));
              put(11, block->size() >= 20 ? block->substr(10, 10) : std::string(10, '\x40'));
              put(21, std::string(10, '\x40'));
              put(31, bigEndian(length, 2));
              put(35, bigEndian(static_cast<std::uint32_t>(length) * perBlock, 4));
              put(39, bigEndian(static_cast<std::uint32_t>(length) * perBlock, 4));
              put(61, bigEndian(perBlock, 2));
              put(63, bigEndian(length, 2));
              feedback[70] = f->second.commitControlled ? 0x01 : 0x00;
              put(72, bigEndian(length, 2));
              replies.push_back(objectEnvelope(corr, item(kOpenFeedback, feedback)));
              break;
            }
            const auto o = opened.find(*declared);
            if (o == opened.end()) {
              replies.push_back(message(corr, kDeclaredNotFound, kSeverityError));
              break;
            }
            File& file = files_[o->second.file];
            Opened& state = o->second;
            const std::size_t length = file.recordLength;
            const std::string* control = parameter(kControlData);
            const auto data = c.objects.find(kRecordData);
            // The whole records the request's record data holds.
            const std::size_t recordsIn = data == c.objects.end() || length == 0 ? 0 : data->second.size() / length;
            const std::size_t recordCount = file.count();
            switch (c.codePoint) {
              case kClose:
                opened.erase(o);
                replies.push_back(message(corr, kCompleted, 0));
                break;
              case kGet:
              case kGetd:
              case kGetk: {
                if (!state.input) {
                  replies.push_back(message(corr, kInvalidRequest, kSeverityError));
                  break;
                }
                std::size_t from = state.next;
                if (c.codePoint == kGetd) {
                  const std::uint32_t rrn = control && control->size() == 4 ? number(*control, 0, 4) : 0;
                  from = rrn >= 1 && rrn <= recordCount ? rrn - 1 : recordCount + 1;
                } else if (c.codePoint == kGetk) {
                  from = recordCount + 1;
                  for (std::size_t i = 0; control && control->size() <= length && i < recordCount; ++i)
                    if (file.data.compare(i * length, control->size(), *control) == 0) {
                      from = i;
                      break;
                    }
                }
                if (from > recordCount) {
                  replies.push_back(message(corr, kRecordNotAvailable, kSeverityError));
                  break;
                }
                if (from == recordCount) {
                  replies.push_back(message(corr, kEndOfFile, kSeverityWarning));
                  replies.push_back(objectEnvelope(corr, ioFeedback(0)));
                  break;
                }
                const std::size_t count = c.codePoint == kGet && state.blocked
                                              ? std::min<std::size_t>(std::max<std::uint16_t>(1, recordsPerBlock_),
                                                                      recordCount - from)
                                              : 1;
                state.lastRead = static_cast<long>(from + count - 1);
                state.next = from + count;
                replies.pushRecords(corr, file, from, count);
                break;
              }
              case kPut:
              case kFeod: {
                std::size_t taken = recordsIn;
                if (c.codePoint == kPut && putLimit_ && taken > putLimit_) taken = putLimit_;
                if (taken) file.data.append(data->second, 0, taken * length);
                replies.push_back(objectEnvelope(corr, ioFeedback(taken)));
                break;
              }
              case kPutdr: {
                const std::uint32_t rrn = control && control->size() == 4 ? number(*control, 0, 4) : 0;
                if (rrn < 1 || rrn > recordCount || recordsIn == 0) {
                  replies.push_back(message(corr, kRecordNotAvailable, kSeverityError));
                  break;
                }
                file.data.replace((rrn - 1) * length, length, data->second, 0, length);
                replies.push_back(objectEnvelope(corr, ioFeedback(1)));
                break;
              }
              case kUpd:
              case kDel: {
                if (state.lastRead < 0 || static_cast<std::size_t>(state.lastRead) >= recordCount) {
                  replies.push_back(message(corr, kUpdateCursor, kSeverityError));
                  break;
                }
                const std::size_t at = static_cast<std::size_t>(state.lastRead);
                if (c.codePoint == kUpd) {
                  if (data == c.objects.end() || data->second.size() < length) {
                    replies.push_back(message(corr, kInvalidRequest, kSeverityError));
                    break;
                  }
                  file.data.replace(at * length, length, data->second, 0, length);
                } else {
                  file.data.erase(at * length, length);
                  if (state.next > at) --state.next;
                  state.lastRead = -1;
                }
                replies.push_back(objectEnvelope(corr, ioFeedback(1)));
                break;
              }
              case kRlsrcd:
                state.lastRead = -1;
                replies.push_back(objectEnvelope(corr, ioFeedback(0)));
                break;
              default:
                return refuse();
            }
            break;
          }
        }
      } catch (const std::exception&) {
        return refuse();
      }
    }
    if (!replies.empty()) replies.writeTo(fd);
  }
}

}  // namespace hostsim
