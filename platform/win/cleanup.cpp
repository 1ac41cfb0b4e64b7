// The process's end: one list of removals, run once by whichever end comes
// first. A signal handler does nothing but write the signal's number into a
// pipe (async-signal-safe); the watcher thread reads it, runs the list on an
// ordinary thread, where locks and the file system may be used, and then
// ends the process by the same signal at its default action.
#include "platform/win/cleanup.h"

#include "platform/win/dirs.h"
#include "platform/win/error.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace plat {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Never destroyed: static destructors and the watcher thread may use it
// until the process is gone.
struct EndList {
  std::mutex lock;
  std::map<CleanupId, std::function<void()>> actions;
  CleanupId next = 1;
  bool ending = false;
  pid_t owner = ::getpid();
};

EndList& endList() {
  static EndList* list = new EndList;
  return *list;
}

int signalPipe[2] = {-1, -1};
std::atomic<pid_t> handlerOwner{0};

void runEnd() noexcept {
  EndList& list = endList();
  std::vector<std::function<void()>> run;
  {
    const std::lock_guard<std::mutex> hold(list.lock);
    // A child forked without exec shares its parent's locks: its end is
    // not the parent's, and it removes nothing.
    if (list.ending || ::getpid() != list.owner) return;
    list.ending = true;
    for (auto it = list.actions.rbegin(); it != list.actions.rend(); ++it) run.push_back(std::move(it->second));
    list.actions.clear();
  }
  for (auto& action : run) {
    try {
      action();
    } catch (...) {
    }
  }
}

void onSignal(int signal) {
  const int saved = errno;
  if (::getpid() == handlerOwner.load()) {
    const unsigned char byte = static_cast<unsigned char>(signal);
    if (::write(signalPipe[1], &byte, 1) == 1) {
      errno = saved;
      return;
    }
  }
  // Not the process that set the handler up (a forked child), or no pipe:
  // the signal ends it as it would have.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
  errno = saved;
}

void watchSignals() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  unsigned char byte = 0;
  while (::read(signalPipe[0], &byte, 1) != 1) {
    if (errno != EINTR) return;
  }
  runEnd();
  ::signal(byte, SIG_DFL);
  ::kill(::getpid(), byte);
  // Should every other thread block the signal, the process ends with the
  // status a shell gives a process that the signal ended.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ::_exit(128 + byte);
}

void setUpEnds() {
  std::atexit(runEnd);
  if (::pipe2(signalPipe, O_CLOEXEC) != 0) return;
  ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
  handlerOwner = ::getpid();
  try {
    std::thread(watchSignals).detach();
  } catch (...) {
    return;
  }
  for (int signal : kEndSignals) {
    // A signal the program ignores or handles itself stays as it is.
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0) continue;
    if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
  }
}

bool isFolder(Temporary::Kind kind) { return kind == Temporary::Kind::Folder; }

void removeEntry(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// True when the entry is made under the prefix by the pattern's six letters.
bool hasTemporaryName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Each folder and prefix once a process: what a kill left goes at the
// start of the next process that makes such a temporary.
void sweepOnce(const std::filesystem::path& folder, const std::string& prefix) {
  static std::mutex lock;
  static std::map<std::string, bool>* swept = new std::map<std::string, bool>;
  {
    const std::lock_guard<std::mutex> hold(lock);
    if (!swept->emplace(folder.string() + '\n' + prefix, true).second) return;
  }
  sweepTemporaries(folder, prefix);
}

}  // namespace

CleanupId atProcessEnd(std::function<void()> action) {
  static std::once_flag once;
  std::call_once(once, setUpEnds);
  EndList& list = endList();
  const std::lock_guard<std::mutex> hold(list.lock);
  const CleanupId id = list.next++;
  list.actions.emplace(id, std::move(action));
  return id;
}

bool cancelAtProcessEnd(CleanupId id) {
  if (id == 0) return true;
  EndList& list = endList();
  const std::lock_guard<std::mutex> hold(list.lock);
  list.actions.erase(id);
  return !list.ending;
}

void endProcess(int status) {
  runEnd();
  ::_exit(status);
}

RuntimeGuard::RuntimeGuard() : lock_(runtimeDir().string(), LockFile::Kind::Folder) {}

RuntimeGuard::RuntimeGuard(const std::filesystem::path& folder)
    : lock_(folder.string(), LockFile::Kind::Folder) {}

// --- Temporary --------------------------------------------------------------

Temporary Temporary::hold(const std::string& path, int fd) {
  // A sweep of another process may have taken the new entry for a dead one
  // before the lock was on it: then it is gone from its name.
  while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
  }
  struct stat held {}, named {};
  if (::fstat(fd, &held) != 0 || ::lstat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
      held.st_dev != named.st_dev) {
    ::close(fd);
    return Temporary();
  }
  Temporary made;
  made.path_ = path;
  made.fd_ = fd;
  made.cleanup_ = atProcessEnd([path] { removeEntry(path); });
  return made;
}

Temporary Temporary::make(const std::filesystem::path& folder, const std::string& prefix, Kind kind) {
  sweepOnce(folder, prefix);
  // Sweeps of other processes starting at the same time may take a new
  // entry before it is held, more than once: each time another is made.
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::string name = (folder / (prefix + "XXXXXX")).string();
    int fd = -1;
    if (isFolder(kind)) {
      if (::mkdtemp(name.data())) {
        fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // A sweep of another process may have taken the new folder for a
        // dead one and removed it before it could be opened: make another.
        if (fd < 0 && errno == ENOENT) continue;
      }
    } else {
      fd = ::mkostemp(name.data(), O_CLOEXEC);
    }
    if (fd < 0) throwSystemError("cannot make a temporary in " + folder.string(), errno);
    Temporary made = hold(name, fd);
    if (made.fd_ >= 0) return made;
  }
  throw Error("cannot make a temporary in " + folder.string());
}

Temporary Temporary::makeFile(const std::filesystem::path& path, const std::string& prefix) {
  sweepOnce(path.parent_path(), prefix);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throwSystemError("cannot make " + path.string(), errno);
  Temporary made = hold(path.string(), fd);
  if (made.fd_ < 0) throw Error("cannot make " + path.string());
  return made;
}

Temporary::Temporary(Temporary&& other) noexcept { *this = std::move(other); }

Temporary& Temporary::operator=(Temporary&& other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::exchange(other.path_, {});
    fd_ = std::exchange(other.fd_, -1);
    cleanup_ = std::exchange(other.cleanup_, 0);
  }
  return *this;
}

Temporary::~Temporary() { remove(); }

void Temporary::remove() noexcept {
  if (fd_ < 0) return;
  // Once the process's end has begun, its removals take care of the entry.
  if (cancelAtProcessEnd(cleanup_)) {
    removeEntry(path_);
    ::close(fd_);
  }
  fd_ = -1;
  cleanup_ = 0;
  path_.clear();
}

void sweepTemporaries(const std::filesystem::path& folder, const std::string& prefix) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied, ec);
  if (ec) return;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    if (!hasTemporaryName(name, prefix)) continue;
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0 || st.st_uid != ::geteuid()) continue;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
    const int fd = ::open(entry.path().c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (S_ISDIR(st.st_mode) ? O_DIRECTORY : 0));
    if (fd < 0) continue;
    // Nobody holds it: its process ended without removing it.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) removeEntry(entry.path());
    ::close(fd);
  }
}

}  // namespace plat
