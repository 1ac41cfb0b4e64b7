// Each named block is a file in the per-user run-time directory, mapped
// shared. Every process that has the block open holds a shared flock on the
// file; whoever gets an exclusive flock knows that no user is alive, so a
// file left by a crashed process is reset rather than reused. Create, open
// and close run under one guard lock per run-time directory, so the test for
// live users and the reset cannot interleave with another process's.
#include "platform/win/sharedmemory.h"

#include "platform/win/cleanup.h"
#include "platform/win/dirs.h"
#include "platform/win/error.h"
#include "platform/win/trace.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat {
namespace {

// The kinds of named object, by the start of their files' names.
constexpr const char* kObjectKinds[] = {"shm.", "mutex.", "event.", "eventbus."};

bool tryLock(int fd, int how) {
  while (::flock(fd, how | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return false;
    if (errno != EINTR) throwSystemError("flock", errno);
  }
  return true;
}

// Wipes and removes the object's file when this process is its last user.
// The caller holds the guard.
void removeIfLast(const std::string& path, int fd, void* data, std::size_t size) {
  if (!tryLock(fd, LOCK_EX)) return;
  // What the block held (passwords among it) is not left in the file's pages.
  if (data) std::memset(data, 0, size);
  ::unlink(path.c_str());
}

// Removes the objects that a process which ended without closing them (a
// kill) left in the run-time directory: files that no live process holds.
// Once a process, at its first named object. The caller holds the guard.
void sweepDeadObjects() {
  static std::mutex lock;
  static std::set<std::string>* swept = new std::set<std::string>;
  const std::filesystem::path dir = runtimeDir();
  {
    const std::lock_guard<std::mutex> hold(lock);
    if (!swept->insert(dir.string()).second) return;
  }
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    bool named = false;
    for (const char* kind : kObjectKinds) named = named || name.rfind(kind, 0) == 0;
    if (!named) continue;
    const int fd = ::open(entry.path().c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    try {
      if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && tryLock(fd, LOCK_EX)) ::unlink(entry.path().c_str());
    } catch (const Error&) {
    }
    ::close(fd);
  }
}

void* mapFile(int fd, std::size_t size, const std::string& path) {
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) {
    const int err = errno;
    throw MapError("cannot map " + path + ": " + std::strerror(err), err);
  }
  return p;
}

}  // namespace

SharedMemory SharedMemory::create(const std::string& name, std::size_t size,
                                  const std::function<void(void*, std::size_t)>& initialize) {
  return createKind("shm", name, size, initialize);
}

namespace {

// Whether every argument of the process asks for its help or version
// ("--help", "-h", "-?", "/?", "--version"), and there is one.
bool onlyAsksForHelp() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string argument;
  bool program = true, asks = false;
  while (std::getline(in, argument, '\0')) {
    if (std::exchange(program, false)) continue;
    if (argument != "--help" && argument != "-h" && argument != "-?" && argument != "/?" && argument != "--version")
      return false;
    asks = true;
  }
  return asks;
}

}  // namespace

SharedMemory SharedMemory::createAtLoad(const std::string& name, std::size_t size,
                                        const std::function<void(void*, std::size_t)>& initialize, const char* what) {
  if (!onlyAsksForHelp()) {
    try {
      return create(name, size, initialize);
    } catch (const std::exception& e) {
      trace(std::string(what) + " not shared: " + e.what());
    }
  }
  return create("", size, initialize);
}

std::optional<SharedMemory> SharedMemory::open(const std::string& name) {
  return openKind("shm", name);
}

SharedMemory SharedMemory::createKind(const char* kind, const std::string& name, std::size_t size,
                                      const std::function<void(void*, std::size_t)>& initialize) {
  if (size == 0) throw Error("shared memory \"" + name + "\": size 0");
  SharedMemory m;
  m.name_ = name;
  if (name.empty()) {
    m.size_ = size;
    m.data_ = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (m.data_ == MAP_FAILED) {
      m.data_ = nullptr;
      throwSystemError("cannot make unnamed shared memory", errno);
    }
    if (initialize) initialize(m.data_, size);
    return m;
  }

  m.path_ = runtimeObjectPath(kind, name).string();
  RuntimeGuard guard;
  sweepDeadObjects();
  m.fd_ = ::open(m.path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (m.fd_ < 0) throwSystemError("cannot create shared memory " + m.path_, errno);
  if (tryLock(m.fd_, LOCK_EX)) {
    // Nobody has it open: whatever is in the file is left from an ended
    // process. Start afresh (a file just made has nothing to drop).
    struct stat st {};
    if (::fstat(m.fd_, &st) != 0) throwSystemError("cannot inspect " + m.path_, errno);
    if ((st.st_size != 0 && ::ftruncate(m.fd_, 0) != 0) || ::ftruncate(m.fd_, static_cast<off_t>(size)) != 0)
      throwSystemError("cannot size shared memory " + m.path_, errno);
    m.size_ = size;
    m.data_ = mapFile(m.fd_, size, m.path_);
    if (initialize) initialize(m.data_, size);
    // Other processes wait on the guard, so the brief gap while the lock
    // turns shared lets nobody in.
    if (::flock(m.fd_, LOCK_SH) != 0) throwSystemError("flock " + m.path_, errno);
    m.removeAtEnd();
    return m;
  }
  m.attachLive();
  return m;
}

std::optional<SharedMemory> SharedMemory::openKind(const char* kind, const std::string& name) {
  if (name.empty()) return std::nullopt;
  SharedMemory m;
  m.name_ = name;
  m.path_ = runtimeObjectPath(kind, name).string();
  RuntimeGuard guard;
  sweepDeadObjects();
  m.fd_ = ::open(m.path_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (m.fd_ < 0) {
    if (errno == ENOENT) return std::nullopt;
    throwSystemError("cannot open shared memory " + m.path_, errno);
  }
  if (tryLock(m.fd_, LOCK_EX)) {
    // A file without a live user: the block is gone.
    ::unlink(m.path_.c_str());
    return std::nullopt;
  }
  m.attachLive();
  return m;
}

// Joins the users of a block that a live process holds: shared lock, then
// the block at its existing size.
void SharedMemory::attachLive() {
  if (::flock(fd_, LOCK_SH) != 0) throwSystemError("flock " + path_, errno);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throwSystemError("cannot inspect " + path_, errno);
  size_ = static_cast<std::size_t>(st.st_size);
  if (size_ == 0) throw Error("shared memory " + path_ + " is empty");
  data_ = mapFile(fd_, size_, path_);
  alreadyExisted_ = true;
  removeAtEnd();
}

// A process that ends without closing the block (a signal, an object never
// destroyed) still gives its name up as a close would.
void SharedMemory::removeAtEnd() {
  cleanup_ = atProcessEnd([path = path_, fd = fd_, data = data_, size = size_] {
    RuntimeGuard guard(std::filesystem::path(path).parent_path());
    removeIfLast(path, fd, data, size);
  });
}

SharedMemory::SharedMemory(SharedMemory&& other) noexcept { *this = std::move(other); }

SharedMemory& SharedMemory::operator=(SharedMemory&& other) noexcept {
  if (this != &other) {
    close();
    name_ = std::move(other.name_);
    path_ = std::move(other.path_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    fd_ = std::exchange(other.fd_, -1);
    cleanup_ = std::exchange(other.cleanup_, 0);
    alreadyExisted_ = other.alreadyExisted_;
  }
  return *this;
}

SharedMemory::~SharedMemory() { close(); }

void SharedMemory::release() noexcept {
  if (fd_ < 0) return;
  if (cancelAtProcessEnd(cleanup_)) {
    giveUpName();
    ::close(fd_);
  }
  fd_ = -1;
  // The pages stay mapped: an unnamed block of the process from now on.
  path_.clear();
}

void SharedMemory::close() noexcept {
  if (fd_ < 0) {
    if (data_) ::munmap(data_, size_);
    data_ = nullptr;
    return;
  }
  // Once the process's end has begun, its removal uses the mapping and the
  // descriptor: both stay until the process is gone.
  if (cancelAtProcessEnd(cleanup_)) {
    giveUpName();
    if (data_) ::munmap(data_, size_);
    ::close(fd_);
  }
  data_ = nullptr;
  fd_ = -1;
}

void SharedMemory::giveUpName() noexcept {
  try {
    // The last user wipes the block and removes the file, as the block
    // vanishes with its last handle. Unlinked, the file keeps no name, and
    // its pages go with the last descriptor; a truncation first would only
    // add a second pass over the mapping. A failed try loses our shared
    // lock, which we give up anyway. A close locks the folder its object is
    // in, and never makes it again: a process may end after that folder was
    // removed.
    RuntimeGuard guard(std::filesystem::path(path_).parent_path());
    removeIfLast(path_, fd_, data_, size_);
  } catch (...) {
  }
}

}  // namespace plat
