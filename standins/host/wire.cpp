#include "standins/host/wire.h"

#include "platform/codepage/codepage.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace hostsim {
namespace {
// The longest one read (a header, a request) may take from its first wait:
// a client that stays silent, or sends a byte at a time, is dropped then.
std::atomic<long> readLimitMs{10000};
std::atomic<long> lifeLimitMs{5 * 60 * 1000};
thread_local ConnectionWatch* currentWatch = nullptr;
const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
}  // namespace

std::uint32_t number(const std::string& bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

std::string bigEndian(std::uint32_t value, int width) {
  std::string out;
  for (int i = width - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i));
  return out;
}

void raise(std::string& errorCode, const std::string& id, int ccsid) {
  constexpr std::size_t kExceptionId = 8;  // where the exception ID starts
  if (errorCode.size() < kExceptionId + 7 || number(errorCode, 0, 4) < kExceptionId + 7) return;
  errorCode.replace(4, 4, bigEndian(kExceptionId + 7, 4));
  errorCode.replace(kExceptionId, 7, codepage::toHost(id, ccsid));
}

std::string hostField(const std::string& text, int ccsid) {
  std::string field = codepage::toHost(upper(text).substr(0, 10), ccsid);
  field.resize(10, '\x40');
  return field;
}

std::string fromHostField(const std::string& field, int ccsid) {
  std::string text = codepage::fromHost(field, ccsid);
  const auto end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

void setReadLimit(std::chrono::milliseconds limit) { readLimitMs = static_cast<long>(limit.count()); }
void setLifeLimit(std::chrono::milliseconds limit) { lifeLimitMs = static_cast<long>(limit.count()); }
void watchReads(ConnectionWatch* watch) { currentWatch = watch; }

namespace {
// Marks the watched connection as waiting for its peer while it lives.
class PeerWait {
public:
  PeerWait() {
    if (currentWatch) currentWatch->waitingSince = std::chrono::steady_clock::now().time_since_epoch().count();
  }
  ~PeerWait() {
    if (currentWatch) currentWatch->waitingSince = 0;
  }
  PeerWait(const PeerWait&) = delete;
  PeerWait& operator=(const PeerWait&) = delete;
};

// The whole milliseconds to the deadline, rounded up so that a wait of
// that long does not end before it; 0 once it has passed.
long msLeft(std::chrono::steady_clock::time_point deadline) {
  const auto now = std::chrono::steady_clock::now();
  if (now >= deadline) return 0;
  return static_cast<long>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
}

// Waits until the socket has bytes to read or the deadline passes; false at
// the deadline or on an error. A signal to the process (a child's end) cuts
// a wait short without failing it.
bool waitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
  const PeerWait waiting;
  for (;;) {
    const auto left = msLeft(deadline);
    if (left <= 0) return false;
    pollfd wait{fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left));
    // A time-out is checked against the deadline itself.
    if ((ready < 0 && errno == EINTR) || ready == 0) continue;
    return ready > 0;
  }
}

// The end of a read that starts now: the read limit, or the end of the
// connection's life when that comes first.
std::chrono::steady_clock::time_point readDeadline() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(readLimitMs.load());
  return currentWatch ? std::min(deadline, currentWatch->endOfLife) : deadline;
}
}  // namespace

bool readAll(int fd, std::string& out, std::size_t n) {
  const std::size_t start = out.size();
  out.resize(start + n);
  std::size_t done = 0;
  const auto deadline = readDeadline();
  while (done < n) {
    if (!waitReadable(fd, deadline)) return false;
    const ssize_t got = ::recv(fd, out.data() + start + done, n - done, MSG_DONTWAIT);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

bool WireReader::take(std::string& out, std::size_t n) {
  constexpr std::size_t kChunk = 64 * 1024;
  const auto deadline = readDeadline();
  const long limit = msLeft(deadline);
  bool first = true;
  while (end_ - begin_ < n) {
    if (begin_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    if (buffer_.size() < std::max(n, kChunk)) buffer_.resize(std::max(n, kChunk));
    // The socket's receive time-out bounds each wait, so a request takes one
    // receive and no separate wait: the whole limit for a take's first
    // receive, what is left of it for any further one.
    const long left = first ? limit : msLeft(deadline);
    first = false;
    if (left <= 0) return false;
    if (left != timeoutMs_) {
      timeval wait{};
      wait.tv_sec = left / 1000;
      wait.tv_usec = (left % 1000) * 1000;
      if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) != 0) return false;
      timeoutMs_ = left;
    }
    ssize_t got;
    {
      const PeerWait waiting;
      got = ::recv(fd_, buffer_.data() + end_, buffer_.size() - end_, 0);
    }
    // A signal to the process cuts a wait short; the time-out (EAGAIN) once
    // the deadline has passed, or the peer's end, fail the read.
    if (got < 0 && (errno == EINTR || (errno == EAGAIN && msLeft(deadline) > 0))) continue;
    if (got <= 0) return false;
    end_ += static_cast<std::size_t>(got);
  }
  out.append(buffer_.data() + begin_, n);
  begin_ += n;
  return true;
}

void writeAll(int fd, const std::string& bytes) {
  writeAllPieces(fd, {{const_cast<char*>(bytes.data()), bytes.size()}});
}

void writeAllPieces(int fd, std::vector<iovec> pieces) {
  std::size_t next = 0;
  while (next < pieces.size()) {
    if (pieces[next].iov_len == 0) {
      ++next;
      continue;
    }
    msghdr message{};
    message.msg_iov = pieces.data() + next;
    message.msg_iovlen = std::min<std::size_t>(pieces.size() - next, IOV_MAX);
    ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // Past the pieces sent whole, into the one sent in part.
    for (; next < pieces.size() && static_cast<std::size_t>(n) >= pieces[next].iov_len; ++next)
      n -= static_cast<ssize_t>(pieces[next].iov_len);
    if (next < pieces.size()) {
      pieces[next].iov_base = static_cast<char*>(pieces[next].iov_base) + n;
      pieces[next].iov_len -= static_cast<std::size_t>(n);
    }
  }
}

bool readHostRequest(int fd, std::uint16_t serverId, std::string& request) {
  constexpr std::uint32_t kHeaderSize = 20;
  constexpr std::uint32_t kLargestRequest = 4096;
  request.clear();
  if (!readAll(fd, request, 4)) return false;
  const std::uint32_t length = number(request, 0, 4);
  if (length < kHeaderSize || length > kLargestRequest || !readAll(fd, request, length - 4)) return false;
  return number(request, 6, 2) == serverId;
}

std::string hostReply(std::uint16_t serverId, std::uint16_t replyId, const std::string& body) {
  const std::uint32_t length = 20 + static_cast<std::uint32_t>(body.size());
  return bigEndian(length, 4) + bigEndian(0, 2) + bigEndian(serverId, 2) + bigEndian(0, 4) + bigEndian(1, 4) +
         bigEndian(0, 2) + bigEndian(replyId, 2) + body;
}

Block toBlock(const std::string& bytes, std::size_t at) {
  Block b{};
  if (at + 8 <= bytes.size()) std::memcpy(b.data(), bytes.data() + at, 8);
  return b;
}

std::string fromBlock(const Block& block) { return std::string(reinterpret_cast<const char*>(block.data()), 8); }

Block randomSeed() {
  Block seed{};
  if (::getrandom(seed.data(), seed.size(), 0) != static_cast<ssize_t>(seed.size()))
    throw std::runtime_error("no random seed");
  return seed;
}

bool substituteMatches(const std::string& userField, const std::string& storedField, const Block& clientSeed,
                       const Block& serverSeed, const Block& sent) {
  PasswordSubstitute expected(bytes(userField), bytes(storedField));
  expected.setClientSeed(clientSeed);
  expected.setServerSeed(serverSeed.data());
  const Block token = PasswordSubstitute::token(bytes(userField), bytes(storedField));
  return expected.substituteWith(token, 1) == sent;
}

int listenLoopback(std::uint16_t port, std::uint16_t& actual, const char* what) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error(std::string(what) + " cannot listen on 127.0.0.1:" + std::to_string(port));
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  actual = ntohs(address.sin_port);
  return fd;
}

int acceptOne(int listenFd) {
  for (;;) {
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    return fd;
  }
}

void closeConnection(int fd) { ::close(fd); }

}  // namespace hostsim

namespace hostsim {

LoopbackServer::LoopbackServer(const std::map<std::string, std::string>& users) {
  for (const auto& [user, password] : users) users_[upper(user)] = upper(password);
}

LoopbackServer::~LoopbackServer() { stop(); }

void LoopbackServer::start(std::uint16_t port, const char* what) {
  listen_ = listenLoopback(port, port_, what);
  thread_ = std::thread([this] { acceptLoop(); });
}

void LoopbackServer::reapFinished() {
  for (auto it = connections_.begin(); it != connections_.end();) {
    if (!it->done) {
      ++it;
      continue;
    }
    it->worker.join();
    it = connections_.erase(it);
  }
}

bool LoopbackServer::dropLongestIdle() {
  Connection* longest = nullptr;
  std::int64_t since = 0;
  // One place is made at a time: a peer already shut down for room, whose
  // conversation has not ended yet, makes it; under load that end can take
  // longer than one turn of the accept loop.
  for (const Connection& c : connections_)
    if (c.dropped && !c.done) return true;
  for (Connection& c : connections_) {
    const std::int64_t waiting = c.watch.waitingSince.load();
    if (c.done || c.dropped || c.fd < 0 || waiting == 0) continue;
    if (!longest || waiting < since) longest = &c, since = waiting;
  }
  if (!longest) return false;
  // The blocked read returns at once on a connection that is shut down.
  longest->dropped = true;
  ::shutdown(longest->fd, SHUT_RDWR);
  return true;
}

void LoopbackServer::acceptLoop() {
  constexpr auto kPoll = std::chrono::milliseconds(100);
  for (;;) {
    // A client is waiting once the listener is readable; the wait is cut
    // into slices so that a stop is seen in any case.
    pollfd pending{listen_, POLLIN, 0};
    const int ready = ::poll(&pending, 1, static_cast<int>(kPoll.count()));
    if (ready < 0 && errno != EINTR) return;
    {
      std::unique_lock<std::mutex> hold(connectionLock_);
      reapFinished();
      if (stopping_) return;
      if (ready <= 0) continue;
      if (connections_.size() >= kMaxConnections) {
        // Every place is taken: the peer idle the longest gives up its own,
        // else the client waits until one ends.
        dropLongestIdle();
        connectionEnded_.wait_for(hold, kPoll);
        continue;
      }
    }
    const int fd = acceptOne(listen_);
    if (fd < 0) return;
    // A peer that does not read its replies holds a write no longer than a read.
    const long limit = readLimitMs.load();
    timeval wait{};
    wait.tv_sec = limit / 1000;
    wait.tv_usec = (limit % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    const std::lock_guard<std::mutex> hold(connectionLock_);
    if (stopping_) {
      closeConnection(fd);
      return;
    }
    Connection& c = connections_.emplace_back();
    c.fd = fd;
    c.watch.endOfLife = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifeLimitMs.load());
    c.worker = std::thread([this, &c] {
      watchReads(&c.watch);
      converse(c.fd);
      watchReads(nullptr);
      const std::lock_guard<std::mutex> done(connectionLock_);
      closeConnection(c.fd);
      c.fd = -1;
      c.done = true;
      connectionEnded_.notify_all();
    });
  }
}

void LoopbackServer::stop() {
  if (listen_ < 0) return;
  {
    // Ends the accept loop and every conversation still open: a blocked
    // read returns at once on a connection that is shut down.
    const std::lock_guard<std::mutex> hold(connectionLock_);
    stopping_ = true;
    for (const Connection& c : connections_)
      if (c.fd >= 0) ::shutdown(c.fd, SHUT_RDWR);
    connectionEnded_.notify_all();
  }
  ::shutdown(listen_, SHUT_RDWR);
  if (thread_.joinable()) thread_.join();
  for (Connection& c : connections_)
    if (c.worker.joinable()) c.worker.join();
  connections_.clear();
  ::close(listen_);
  listen_ = -1;
}

std::string LoopbackServer::password(const std::string& user) const {
  const std::lock_guard<std::mutex> hold(lock_);
  const auto it = users_.find(upper(user));
  return it == users_.end() ? std::string() : it->second;
}

void LoopbackServer::setPassword(const std::string& user, const std::string& password) {
  const std::lock_guard<std::mutex> hold(lock_);
  users_[upper(user)] = upper(password);
}

LoopbackServer::SignonStep LoopbackServer::answerSignon(int fd, std::uint16_t serverId, int userCcsid,
                                                        const std::string& request, Signon& state,
                                                        std::atomic<int>& signons,
                                                        const std::function<bool(const std::string&)>& expired) const {
  const std::size_t length = request.size();
  auto reply = [&](std::uint16_t id, const std::string& body) { writeAll(fd, hostReply(serverId, id, body)); };
  switch (number(request, 18, 2)) {
    case 0x7001:  // seed exchange
      if (length != 28) return SignonStep::End;
      state.clientSeed = toBlock(request, 20);
      state.serverSeed = randomSeed();
      state.seeded = true;
      reply(0xF001, bigEndian(0, 4) + fromBlock(state.serverSeed));
      return SignonStep::Answered;
    case 0x7002: {  // start server: user ID and substitute
      if (!state.seeded || length != 52 || number(request, 26, 2) != 0x1104 || number(request, 42, 2) != 0x1105)
        return SignonStep::End;
      ++signons;
      const std::string userField = request.substr(28, 10);
      const std::string user = fromHostField(userField, userCcsid);
      const std::string stored = password(user);
      std::uint16_t primary = 0, secondary = 0;
      if (stored.empty()) {
        primary = 2;
        secondary = 1;
      } else if (!substituteMatches(userField, hostField(stored, userCcsid), state.clientSeed, state.serverSeed,
                                    toBlock(request, 44))) {
        primary = 3;
        secondary = 11;
      } else if (expired && expired(user)) {
        primary = 3;
        secondary = 13;
      }
      reply(0xF002, bigEndian(primary, 2) + bigEndian(secondary, 2));
      if (primary != 0) return SignonStep::End;
      state.signedOn = true;
      state.user = user;
      return SignonStep::Answered;
    }
    default:
      return SignonStep::NotSignon;
  }
}

}  // namespace hostsim
