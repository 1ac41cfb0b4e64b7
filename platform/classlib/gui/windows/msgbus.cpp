// The message bus between processes of one user.
//
// A registered window listens on the socket "msgbus.<handle in 8 hex digits>"
// in the per-user run-time folder. A sender connects, writes one request and
// reads one reply; every field is a 32-bit little-endian number:
//
//   request (28 bytes): magic "OSMB", version 1, kind (1 post, 2 send,
//                       3 is-window), handle, event id, parameter 1, parameter 2
//   reply   (8 bytes):  status (0 done, 1 no such window, 2 bad request), result
//
// A post is answered once the event is queued, a send once the window's
// handlers ran on its GUI thread. Only peers of the same user are served.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/classlib/gui/windows/imsgbus.h"
#include "platform/classlib/gui/windows/msgbus.h"
#include "platform/classlib/gui/windows/guithread.h"
#include "platform/win/cleanup.h"
#include "platform/win/dirs.h"
#include "platform/win/error.h"

#include <filesystem>
#include <set>

namespace {

constexpr uint32_t kMagic = 0x424D534Fu;  // "OSMB" read little-endian
constexpr uint32_t kVersion = 1;
enum Kind : uint32_t { kPost = 1, kSend = 2, kIsWindow = 3 };
enum Status : uint32_t { kDone = 0, kNoWindow = 1, kBadRequest = 2 };
constexpr size_t kRequestSize = 28, kReplySize = 8;
// A peer that connects must deliver its request within this time.
constexpr int kRequestReadMs = 2000;

std::atomic<unsigned long> sendTimeoutMs{5000};

void putU32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint32_t getU32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

[[noreturn]] void fail(const std::string& text) { ITHROW(IAccessError(text.c_str())); }

std::string socketPath(IWindowHandle::Value handle) {
  char name[16];
  std::snprintf(name, sizeof name, "%08X", unsigned(handle));
  try {
    return plat::runtimeObjectPath("msgbus", name).string();
  } catch (const plat::Error& e) {
    fail(std::string("message bus: ") + e.what());
  }
}

sockaddr_un addressOf(const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path)
    fail("message bus: the run-time folder's path is too long for a socket: " + path);
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return addr;
}

class Fd {
public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
private:
  int fd_;
};

using Clock = std::chrono::steady_clock;

// Reads or writes all bytes before the deadline; false on time-out, error or
// end of the stream. On the GUI thread, sends that other processes make to
// this process's windows meanwhile are answered, so two windows that send to
// each other do not wait for each other.
bool transfer(int fd, unsigned char* data, size_t size, bool writing, Clock::time_point deadline) {
  const bool gui = isGuiThread();
  size_t done = 0;
  while (done < size) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    if (gui) deliverPendingSends();
    pollfd p{fd, short(writing ? POLLOUT : POLLIN), 0};
    const int ready = ::poll(&p, 1, int(std::min<long long>(left.count(), gui ? 10 : 1000)));
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    const ssize_t n = writing ? ::send(fd, data + done, size - done, MSG_NOSIGNAL)
                              : ::recv(fd, data + done, size - done, 0);
    if (n == 0) return false;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// ---- the listening side ------------------------------------------------------------

class Listener {
public:
  Listener(IWindowHandle::Value handle, int fd, std::string path)
      : handle_(handle), fd_(fd), path_(std::move(path)) {
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0) fail("message bus: no pipe");
    // A process that ends without closing its windows (a signal) takes its
    // sockets along too.
    cleanup_ = plat::atProcessEnd([path = path_] { ::unlink(path.c_str()); });
    thread_ = std::thread([this] { run(); });
  }
  ~Listener() {
    stopping_ = true;
    const char x = 0;
    (void)!::write(stopPipe_[1], &x, 1);
    thread_.join();
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
    if (plat::cancelAtProcessEnd(cleanup_)) ::unlink(path_.c_str());
  }

private:
  void run() {
    for (;;) {
      pollfd p[2] = {{fd_.get(), POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
      if (::poll(p, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (p[1].revents) return;
      if (!(p[0].revents & POLLIN)) continue;
      Fd peer(::accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC));
      if (peer.get() >= 0) serve(peer.get());
    }
  }

  void serve(int peer) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid())
      return;  // only this user's processes may talk to our windows
    unsigned char req[kRequestSize];
    if (!transfer(peer, req, sizeof req, false, Clock::now() + std::chrono::milliseconds(kRequestReadMs)))
      return;
    uint32_t status = kDone, result = 0;
    const uint32_t kind = getU32(req + 8), handle = getU32(req + 12), id = getU32(req + 16),
                   p1 = getU32(req + 20), p2 = getU32(req + 24);
    if (getU32(req) != kMagic || getU32(req + 4) != kVersion || handle != handle_) {
      status = kBadRequest;
    } else if (kind == kPost) {
      status = postToWindow(handle, id, p1, p2) ? kDone : kNoWindow;
    } else if (kind == kSend) {
      if (!sendOnGuiThread(handle, id, p1, p2, status, result)) return;
    } else if (kind == kIsWindow) {
      status = IWindowHandle(handle).isWindow() ? kDone : kNoWindow;
    } else {
      status = kBadRequest;
    }
    unsigned char reply[kReplySize];
    putU32(reply, status);
    putU32(reply + 4, result);
    transfer(peer, reply, sizeof reply, true, Clock::now() + std::chrono::milliseconds(kRequestReadMs));
  }

  // The window's handlers run on the GUI thread; this thread waits for
  // them, but gives up when the window goes away meanwhile (its destruction
  // on the GUI thread waits for this thread). False when it gave up.
  bool sendOnGuiThread(uint32_t handle, uint32_t id, uint32_t p1, uint32_t p2, uint32_t& status,
                       uint32_t& result) {
    struct State {
      std::mutex m;
      std::condition_variable cv;
      bool done = false, found = false;
      uint32_t result = 0;
    };
    auto state = std::make_shared<State>();
    postToGuiThread([state, handle, id, p1, p2] {
      bool found = false;
      IEventResult r = 0;
      // A handler that throws answers 0; the sender still gets its answer.
      guarded("an event sent by another process", [&] {
        r = sendToWindow(handle, id, IEventData(static_cast<unsigned long>(p1)),
                         IEventData(static_cast<unsigned long>(p2)), found);
        return true;
      });
      std::lock_guard lock(state->m);
      state->done = true;
      state->found = found;
      state->result = uint32_t(r.asUnsignedLong());
      state->cv.notify_all();
    });
    std::unique_lock lock(state->m);
    while (!state->done) {
      if (stopping_) return false;
      state->cv.wait_for(lock, std::chrono::milliseconds(50));
    }
    status = state->found ? kDone : kNoWindow;
    result = state->result;
    return true;
  }

  std::atomic<bool> stopping_{false};
  IWindowHandle::Value handle_;
  Fd fd_;
  std::string path_;
  plat::CleanupId cleanup_ = 0;
  int stopPipe_[2] = {-1, -1};
  std::thread thread_;
};

std::mutex listenersMutex;
std::map<IWindowHandle::Value, std::unique_ptr<Listener>> listeners;

// ---- the sending side ------------------------------------------------------------------

// Delivers one request; nothing when the handle names no window on the bus
// (no socket, or nobody listening on it). Throws IAccessError when the window's
// process does not answer in time or ends before it answers.
std::optional<std::pair<uint32_t, uint32_t>> request(Kind kind, IWindowHandle::Value handle,
                                                     unsigned long id, const IEventData& p1,
                                                     const IEventData& p2) {
  // 32 bits travel: unsigned values and negative ones down to the 32-bit minimum.
  const auto fits = [](unsigned long v) {
    const long asSigned = static_cast<long>(v);
    return v <= 0xFFFFFFFFul || (asSigned < 0 && asSigned >= static_cast<long>(INT32_MIN));
  };
  if (id > 0xFFFFFFFFul || !fits(p1.asUnsignedLong()) || !fits(p2.asUnsignedLong()))
    ITHROW(IInvalidParameter("message bus: event id and parameters must fit in 32 bits"));
  const std::string path = socketPath(handle);
  const sockaddr_un addr = addressOf(path);
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (fd.get() < 0) fail("message bus: no socket: " + std::string(std::strerror(errno)));
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno == ENOENT || errno == ECONNREFUSED) return std::nullopt;
    if (errno != EAGAIN && errno != EINPROGRESS)
      fail("message bus: cannot reach window " + std::to_string(handle) + ": " + std::strerror(errno));
  }
  const auto timeout = std::chrono::milliseconds(sendTimeoutMs.load());
  const auto deadline = Clock::now() + timeout;
  unsigned char req[kRequestSize];
  const uint32_t fields[] = {kMagic, kVersion, kind, handle, uint32_t(id),
                             uint32_t(p1.asUnsignedLong()), uint32_t(p2.asUnsignedLong())};
  for (size_t i = 0; i < 7; ++i) putU32(req + 4 * i, fields[i]);
  unsigned char reply[kReplySize];
  if (!transfer(fd.get(), req, sizeof req, true, deadline) ||
      !transfer(fd.get(), reply, sizeof reply, false, deadline)) {
    fail("message bus: window " + std::to_string(handle) + " did not answer event " +
         std::to_string(id) + " within " + std::to_string(timeout.count()) + " ms");
  }
  return std::make_pair(getU32(reply), getU32(reply + 4));
}

}  // namespace

IEventResult messageBusSend(IWindowHandle::Value handle, unsigned long eventId,
                            const IEventData& p1, const IEventData& p2) {
  const auto answer = request(kSend, handle, eventId, p1, p2);
  if (!answer || answer->first != kDone)
    fail("no window with handle " + std::to_string(handle));
  return IEventResult(static_cast<unsigned long>(answer->second));
}

bool messageBusPost(IWindowHandle::Value handle, unsigned long eventId, const IEventData& p1,
                    const IEventData& p2) {
  try {
    const auto answer = request(kPost, handle, eventId, p1, p2);
    return answer && answer->first == kDone;
  } catch (const IAccessError&) {
    return false;  // a post only says whether it was delivered
  }
}

bool messageBusIsWindow(IWindowHandle::Value handle) {
  try {
    const auto answer = request(kIsWindow, handle, 0, 0, 0);
    return answer && answer->first == kDone;
  } catch (const IAccessError&) {
    return false;
  }
}

void messageBusForget(IWindowHandle::Value handle) {
  std::unique_ptr<Listener> gone;
  {
    std::lock_guard lock(listenersMutex);
    auto it = listeners.find(handle);
    if (it == listeners.end()) return;
    gone = std::move(it->second);
    listeners.erase(it);
  }
}

namespace {

// Removes the sockets whose listener is gone (a process that was killed):
// nobody takes a connection there. Once a process, under the guard that
// also covers binding and listening, so a socket not listening yet is never
// taken for a dead one.
void sweepDeadSockets() {
  static std::set<std::string> swept;
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::path(socketPath(0)).parent_path();
  if (!swept.insert(dir.string()).second) return;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().filename().string().rfind("msgbus.", 0) != 0) continue;
    std::error_code typeError;
    if (!entry.is_socket(typeError)) continue;
    const sockaddr_un addr = addressOf(entry.path().string());
    Fd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (probe.get() < 0) return;
    if (::connect(probe.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 &&
        errno == ECONNREFUSED)
      ::unlink(entry.path().c_str());
  }
}

}  // namespace

void IMessageBus::registerWindow(IWindow& window) {
  const IWindowHandle::Value handle = window.handle();
  std::lock_guard lock(listenersMutex);
  if (listeners.count(handle)) return;
  const std::string path = socketPath(handle);
  std::optional<plat::RuntimeGuard> guard;
  try {
    guard.emplace(std::filesystem::path(path).parent_path());
  } catch (const plat::Error& e) {
    fail(std::string("message bus: ") + e.what());
  }
  sweepDeadSockets();
  const sockaddr_un addr = addressOf(path);
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) fail("message bus: no socket: " + std::string(std::strerror(errno)));
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno != EADDRINUSE) fail("message bus: cannot listen at " + path + ": " + std::strerror(errno));
    // A socket left by a process that ended may be taken over; a live one not.
    Fd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (::connect(probe.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
      fail("message bus: handle " + std::to_string(handle) + " is in use by another process");
    ::unlink(path.c_str());
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
      fail("message bus: cannot listen at " + path + ": " + std::strerror(errno));
  }
  if (::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd.get(), 16) != 0) {
    ::unlink(path.c_str());
    fail("message bus: cannot listen at " + path + ": " + std::strerror(errno));
  }
  listeners[handle] = std::make_unique<Listener>(handle, fd.release(), path);
}

void IMessageBus::unregisterWindow(IWindow& window) { messageBusForget(window.handle()); }

bool IMessageBus::isRegistered(const IWindow& window) {
  std::lock_guard lock(listenersMutex);
  return listeners.count(window.handle()) != 0;
}

void IMessageBus::setSendTimeout(unsigned long milliseconds) { sendTimeoutMs = milliseconds; }
unsigned long IMessageBus::sendTimeout() { return sendTimeoutMs.load(); }
