// Helpers the stand-in host's TCP/IP servers share: big-endian numbers,
// whole reads and writes on a socket, the loopback listener, host text
// fields and the check of a password substitute.
#pragma once

#include "comm/recordlink/link/passwordsubstitute.h"
#include "standins/host/hostprograms.h"

#include <sys/uio.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/win/exports.h"

namespace hostsim {

using Block = PasswordSubstitute::Block;

std::uint32_t number(const std::string& bytes, std::size_t at, std::size_t width);
PLAT_TEST_EXPORT std::string bigEndian(std::uint32_t value, int width);
// Puts the exception `id` into a host API's error code structure, when the
// caller gave it room.
void raise(std::string& errorCode, const std::string& id, int ccsid);
// A workstation text as the 10-byte host field (upper-cased, blank-padded).
std::string hostField(const std::string& text, int ccsid);
// A host field back as workstation text without its trailing blanks.
std::string fromHostField(const std::string& field, int ccsid);
// Reads n bytes; false when the peer ended or they did not all come within
// the read limit (10 s unless set), however they trickle in.
bool readAll(int fd, std::string& out, std::size_t n);
PLAT_TEST_EXPORT void setReadLimit(std::chrono::milliseconds limit);
// The longest a loopback server's connection lives (5 minutes unless set):
// a read is cut short at its end, so the connection ends at its next read.
PLAT_TEST_EXPORT void setLifeLimit(std::chrono::milliseconds limit);

// What the reads on a server's connection thread tell the server: since
// when the read under way has waited for the peer (0 while the server
// works), and when the connection's life ends.
struct ConnectionWatch {
  std::atomic<std::int64_t> waitingSince{0};  // steady-clock ticks
  std::chrono::steady_clock::time_point endOfLife = std::chrono::steady_clock::time_point::max();
};
// Has the reads of the calling thread mark `watch` (null: none).
PLAT_TEST_EXPORT void watchReads(ConnectionWatch* watch);
// The reads of one connection through a buffer, for a server that answers
// request by request: what the peer sent together comes in with one receive
// instead of one per field, and without a separate wait before it. Each take
// waits at most the read limit (10 s unless set).
class WireReader {
public:
  explicit WireReader(int fd) : fd_(fd) {}
  // Appends the next n bytes to `out`, as readAll does.
  bool take(std::string& out, std::size_t n);

private:
  int fd_;
  long timeoutMs_ = -1;  // the socket's receive time-out as last set
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;  // the bytes received and not yet taken
};
PLAT_TEST_EXPORT void writeAll(int fd, const std::string& bytes);
// Writes the pieces one after the other, in as few system calls as the
// socket takes them; a peer that went away ends it.
void writeAllPieces(int fd, std::vector<iovec> pieces);
// Reads one request of the host-server data stream (a 20-byte header, at
// most 4,096 bytes) for the server; false when the workstation closed or
// the request is malformed or meant for another server.
bool readHostRequest(int fd, std::uint16_t serverId, std::string& request);
// A reply of the host-server data stream: the header, then `body`.
std::string hostReply(std::uint16_t serverId, std::uint16_t replyId, const std::string& body);
Block toBlock(const std::string& bytes, std::size_t at);
std::string fromBlock(const Block& block);
Block randomSeed();

// True when `sent` is the substitute of the stored password for the user
// field under the two seeds.
bool substituteMatches(const std::string& userField, const std::string& storedField, const Block& clientSeed,
                       const Block& serverSeed, const Block& sent);

// A listening socket on 127.0.0.1 (port 0: a free one) and the port it got;
// throws std::runtime_error naming `what` when it cannot listen.
int listenLoopback(std::uint16_t port, std::uint16_t& actual, const char* what);
// The next connection; -1 once the listener is shut down.
int acceptOne(int listenFd);
void closeConnection(int fd);

}  // namespace hostsim

#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <thread>

namespace hostsim {

// A server of the stand-in host: the users it knows and a thread that
// accepts connections on the loopback address, each served on a thread of
// its own (a client may hold one connection open while it makes another, as
// a program and the helper it starts do); at most kMaxConnections at once.
// A client that comes while they are all taken gets the place of the one
// that has waited longest for its peer, so idle peers never keep it out.
class PLAT_TEST_EXPORT LoopbackServer {
public:
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  std::uint16_t port() const { return port_; }
  // The stored password of a user (workstation text, upper-cased), or "".
  std::string password(const std::string& user) const;

protected:
  // Users and passwords are workstation texts, compared upper-cased.
  explicit LoopbackServer(const std::map<std::string, std::string>& users);
  virtual ~LoopbackServer();
  // Listens and starts serving; called by the derived constructor.
  void start(std::uint16_t port, const char* what);
  // Stops serving; called by the derived destructor.
  void stop();
  virtual void converse(int fd) = 0;
  void setPassword(const std::string& user, const std::string& password);

  // The opening of a conversation with a host server: the seed exchange
  // (0x7001) and the start-server request (0x7002) with the user ID and the
  // password substitute, user IDs in the server's CCSID `userCcsid`.
  struct Signon {
    Block clientSeed{};
    Block serverSeed{};
    bool seeded = false;
    bool signedOn = false;
    std::string user;  // workstation text, once signed on
  };
  enum class SignonStep { NotSignon, Answered, End };
  // Answers `request` when it is one of the two; End when the conversation
  // must end (a malformed or refused request). `expired` says whether a
  // user's password has expired (primary 3, secondary 13).
  SignonStep answerSignon(int fd, std::uint16_t serverId, int userCcsid, const std::string& request,
                          Signon& state, std::atomic<int>& signons,
                          const std::function<bool(const std::string&)>& expired = {}) const;

private:
  mutable std::mutex lock_;
  std::map<std::string, std::string> users_;
  int listen_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;

  static constexpr std::size_t kMaxConnections = 16;
  struct Connection {
    int fd = -1;
    std::thread worker;
    bool done = false;
    bool dropped = false;  // shut down to make room
    ConnectionWatch watch;
  };
  void acceptLoop();
  void reapFinished();  // under connectionLock_
  // Shuts down the connection that has waited longest for its peer; false
  // when every one is at work (or already on its way out). Under
  // connectionLock_.
  bool dropLongestIdle();
  std::mutex connectionLock_;
  std::condition_variable connectionEnded_;
  std::list<Connection> connections_;  // under connectionLock_
  bool stopping_ = false;              // under connectionLock_
};

}  // namespace hostsim
