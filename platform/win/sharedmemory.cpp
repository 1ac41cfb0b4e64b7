// Each named block is a file in the per-user run-time directory, mapped
// shared. Every process that has the block open holds a shared flock on the
// file; whoever gets an exclusive flock knows that no user is alive, so a
// file left by a crashed process is reset rather than reused. Create, open
// and close run under one guard lock per run-time directory, so the test for
// live users and the reset cannot interleave with another process's.
#include "platform/win/sharedmemory.h"

#include "platform/win/dirs.h"
#include "platform/win/error.h"
#include "platform/win/lockfile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat {
namespace {

// Create, open and close of every named object of the user run under this:
// a lock on the run-time directory itself, which leaves no file behind. A
// close locks the folder its object is in, and never makes it again: a
// process may end after that folder was removed.
class GuardLock : public LockFile {
public:
  GuardLock() : LockFile(runtimeDir().string(), Kind::Folder) {}
  explicit GuardLock(const std::string& objectPath)
      : LockFile(std::filesystem::path(objectPath).parent_path().string(), Kind::Folder) {}
};

bool tryLock(int fd, int how) {
  while (::flock(fd, how | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return false;
    if (errno != EINTR) throwSystemError("flock", errno);
  }
  return true;
}

void* mapFile(int fd, std::size_t size, const std::string& path) {
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) throwSystemError("cannot map " + path, errno);
  return p;
}

}  // namespace

SharedMemory SharedMemory::create(const std::string& name, std::size_t size,
                                  const std::function<void(void*, std::size_t)>& initialize) {
  return createKind("shm", name, size, initialize);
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
  GuardLock guard;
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
  GuardLock guard;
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
    alreadyExisted_ = other.alreadyExisted_;
  }
  return *this;
}

SharedMemory::~SharedMemory() { close(); }

void SharedMemory::release() noexcept {
  if (fd_ < 0) return;
  giveUpName();
  ::close(fd_);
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
  giveUpName();
  if (data_) ::munmap(data_, size_);
  data_ = nullptr;
  ::close(fd_);
  fd_ = -1;
}

void SharedMemory::giveUpName() noexcept {
  try {
    // The last user wipes the block and removes the file, as the block
    // vanishes with its last handle: what it held (passwords among it) is not
    // left in the file's pages. Unlinked, the file keeps no name, and its
    // pages go with the last descriptor; a truncation first would only add
    // a second pass over the mapping. A failed try loses our shared lock,
    // which we give up anyway.
    GuardLock guard(path_);
    if (tryLock(fd_, LOCK_EX)) {
      if (data_) std::memset(data_, 0, size_);
      ::unlink(path_.c_str());
    }
  } catch (...) {
  }
}

}  // namespace plat
