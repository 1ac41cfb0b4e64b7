#include "platform/cpic/appcsupport.h"

#include "platform/cpic/standin.h"
#include "platform/cpic/tptable.h"
#include "platform/cpic/wire.h"
#include "platform/win/dirs.h"
#include "platform/win/error.h"
#include "platform/win/install.h"
#include "platform/win/process.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace cpic {
namespace {

// How long a started program has to reach its Accept_Conversation, and how
// long an accepting program waits for the names of its conversation.
constexpr auto kAttachWait = std::chrono::seconds(30);

void diagnose(const std::string& text) { std::fprintf(stderr, "cpic: %s\n", text.c_str()); }

// Partner processes started by this process, until somebody waits for them.
std::mutex processLock;
std::map<int, plat::Process>& startedProcesses() {
  static auto* m = new std::map<int, plat::Process>();
  return *m;
}
std::map<int, int>& endedProcesses() {
  static auto* m = new std::map<int, int>();
  return *m;
}

// Forgets processes that have ended, keeping their exit codes.
void pruneEndedLocked() {
  auto& started = startedProcesses();
  for (auto it = started.begin(); it != started.end();) {
    std::optional<int> code;
    try {
      code = it->second.wait(std::chrono::milliseconds(0));
    } catch (const std::exception&) {
      code = -1;  // not ours to wait for (a copy of the table in a forked child)
    }
    if (code) {
      endedProcesses()[it->first] = *code;
      it = started.erase(it);
    } else {
      ++it;
    }
  }
}

// The address of a socket in the run-time directory. A path longer than an
// address holds is reached through the opened directory in /proc/self/fd.
class SocketAddress {
public:
  explicit SocketAddress(const std::string& path) {
    std::memset(&addr_, 0, sizeof addr_);
    addr_.sun_family = AF_UNIX;
    std::string name = path;
    if (name.size() >= sizeof addr_.sun_path) {
      const size_t slash = path.rfind('/');
      dirFd_ = ::open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (dirFd_ < 0) return;
      name = "/proc/self/fd/" + std::to_string(dirFd_) + path.substr(slash);
      if (name.size() >= sizeof addr_.sun_path) return;
    }
    std::memcpy(addr_.sun_path, name.c_str(), name.size() + 1);
    ok_ = true;
  }
  ~SocketAddress() {
    if (dirFd_ >= 0) ::close(dirFd_);
  }
  SocketAddress(const SocketAddress&) = delete;
  SocketAddress& operator=(const SocketAddress&) = delete;

  bool ok() const { return ok_; }
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&addr_); }
  socklen_t size() const { return sizeof addr_; }

private:
  sockaddr_un addr_;
  int dirFd_ = -1;
  bool ok_ = false;
};

bool peerIsOurs(int fd, int expectedPid) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::geteuid() && (expectedPid == 0 || cred.pid == expectedPid);
}

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
  int release() { return std::exchange(fd, -1); }
};

}  // namespace

int allocateConversation(Conversation& conversation) {
  std::optional<TransactionProgram> tp;
  std::string path;
  std::filesystem::path launcher;
  try {
    tp = findTransactionProgram(conversation.tpName);
    if (!tp) {
      diagnose("no transaction program \"" + conversation.tpName + "\" is registered");
      return CM_TPN_NOT_RECOGNIZED;
    }
    static std::atomic<unsigned> counter{0};
    path = plat::runtimeObjectPath("cpic", std::to_string(::getpid()) + "." + std::to_string(++counter))
               .string();
    launcher = plat::installDir(plat::InstallDir::Bin) / kLauncherProgram;
  } catch (const std::exception& e) {
    diagnose(e.what());
    return CM_PRODUCT_SPECIFIC_ERROR;
  }

  const SocketAddress addr(path);
  if (!addr.ok()) {
    diagnose("cannot make a socket address of " + path);
    return CM_PRODUCT_SPECIFIC_ERROR;
  }
  FdCloser listener{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
  ::unlink(path.c_str());
  if (listener.fd < 0 || ::bind(listener.fd, addr.get(), addr.size()) != 0 ||
      ::chmod(path.c_str(), 0600) != 0 || ::listen(listener.fd, 4) != 0) {
    diagnose("cannot listen at " + path + ": " + std::strerror(errno));
    ::unlink(path.c_str());
    return CM_PRODUCT_SPECIFIC_ERROR;
  }
  struct Unlinker {
    std::string path;
    ~Unlinker() { ::unlink(path.c_str()); }
  } unlinker{path};

  std::vector<std::string> args{path, tp->name, tp->library, tp->entry};
  args.insert(args.end(), tp->arguments.begin(), tp->arguments.end());
  std::optional<plat::Process> process;
  try {
    process.emplace(plat::Process::start(launcher.string(), args));
  } catch (const std::exception& e) {
    diagnose(std::string("cannot start transaction program \"") + tp->name + "\": " + e.what());
    return CM_TP_NOT_AVAILABLE_NO_RETRY;
  }

  const auto deadline = std::chrono::steady_clock::now() + kAttachWait;
  FdCloser partner{-1};
  while (partner.fd < 0) {
    pollfd p{listener.fd, POLLIN, 0};
    ::poll(&p, 1, 50);
    const int fd = ::accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
      // Only the program started for this conversation may take it.
      if (peerIsOurs(fd, process->pid())) {
        partner.fd = fd;
        break;
      }
      ::close(fd);
    }
    if (!process->running()) {
      diagnose("transaction program \"" + tp->name + "\" ended before it accepted the conversation");
      return CM_TP_NOT_AVAILABLE_NO_RETRY;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      diagnose("transaction program \"" + tp->name + "\" did not accept the conversation in time");
      process->kill();
      return CM_TP_NOT_AVAILABLE_RETRY;
    }
  }
  AttachNames names{tp->name, localLuName(), conversation.modeName, conversation.securityUser,
                    conversation.securityPassword};
  if (writeAll(partner.fd, encodeFrame(FrameKind::Attach, 0, encodeAttach(names))) != IoResult::Ok)
    return CM_TP_NOT_AVAILABLE_NO_RETRY;
  conversation.fd = partner.release();
  conversation.pid = process->pid();
  {
    std::lock_guard<std::mutex> guard(processLock);
    pruneEndedLocked();
    endedProcesses().erase(process->pid());  // an earlier process of the same id
    startedProcesses().emplace(process->pid(), std::move(*process));
  }
  return CM_OK;
}

int acceptConversation(Conversation& conversation) {
  const char* env = std::getenv(kAttachVariable);
  if (!env || !*env) return CM_PROGRAM_STATE_CHECK;
  const std::string path = env;
  // The conversation is this process's alone: programs it starts must not
  // try to take it again.
  ::unsetenv(kAttachVariable);

  const SocketAddress addr(path);
  if (!addr.ok()) return CM_PRODUCT_SPECIFIC_ERROR;
  FdCloser fd{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  if (fd.fd < 0) return CM_PRODUCT_SPECIFIC_ERROR;
  int rc;
  do {
    rc = ::connect(fd.fd, addr.get(), addr.size());
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    diagnose("cannot reach the conversation at " + path + ": " + std::strerror(errno));
    return CM_RESOURCE_FAILURE_NO_RETRY;
  }
  if (!peerIsOurs(fd.fd, 0)) return CM_SECURITY_NOT_VALID;
  Frame frame;
  const int waitMs = static_cast<int>(std::chrono::milliseconds(kAttachWait).count());
  AttachNames names;
  if (readFrame(fd.fd, conversation.inbox, frame, waitMs) != IoResult::Ok ||
      frame.kind != FrameKind::Attach || !decodeAttach(frame.payload, names))
    return CM_RESOURCE_FAILURE_NO_RETRY;
  conversation.tpName = names.tpName;
  conversation.partnerLu = names.partnerLu;
  conversation.modeName = names.modeName;
  conversation.securityUser = names.securityUser;
  conversation.securityPassword = names.securityPassword;
  conversation.fd = fd.release();
  conversation.state = State::Receive;
  return CM_OK;
}

std::optional<int> waitPartnerProcess(int pid, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> guard(processLock);
  if (auto ended = endedProcesses().find(pid); ended != endedProcesses().end()) return ended->second;
  auto it = startedProcesses().find(pid);
  if (it == startedProcesses().end()) return std::nullopt;
  // Wait outside the lock on a process of our own taking.
  plat::Process process = std::move(it->second);
  startedProcesses().erase(it);
  guard.unlock();
  std::optional<int> code;
  try {
    code = process.wait(limit);
  } catch (const std::exception&) {
  }
  guard.lock();
  if (code)
    endedProcesses()[pid] = *code;
  else
    startedProcesses().emplace(pid, std::move(process));
  return code;
}

}  // namespace cpic
