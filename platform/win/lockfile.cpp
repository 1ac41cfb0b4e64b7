#include "platform/win/lockfile.h"

#include "platform/win/error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

LockFile::~LockFile() { ::close(fd_); }

}  // namespace plat
