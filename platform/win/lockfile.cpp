#include "platform/win/lockfile.h"

#include "platform/win/error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

LockFile::LockFile(const std::string& path, Kind kind) {
  fd_ = kind == Kind::Folder ? ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                             : ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) throwSystemError("cannot open " + path, errno);
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      const int err = errno;
      ::close(fd_);
      throwSystemError("cannot lock " + path, err);
    }
  }
}

LockFile::~LockFile() {
  // Removed while still locked: a taker that opened the old file before the
  // removal finds it gone from the name once it gets the lock.
  if (!removeOnClose_.empty()) ::unlink(removeOnClose_.c_str());
  ::close(fd_);
}

std::unique_ptr<LockFile> LockFile::takeExclusive(const std::string& path) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return nullptr;
    if (fd < 0) fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) continue;  // its holder removed it meanwhile
      return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return nullptr;
    }
    // The locked file must still be the one of that name.
    struct stat held {}, named {};
    if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev) {
      ::close(fd);
      continue;
    }
    std::unique_ptr<LockFile> lock(new LockFile);
    lock->fd_ = fd;
    lock->removeOnClose_ = path;
    return lock;
  }
  return nullptr;
}

}  // namespace plat
