// Internal: an exclusive flock on a lock file, held for the object's life.
#pragma once

#include <string>

namespace plat {

class LockFile {
public:
  // Opens (creating, mode 0600) and locks the file, or the folder itself
  // when the path is one, waiting for other holders. Throws plat::Error when
  // that fails.
  explicit LockFile(const std::string& path);
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

private:
  int fd_ = -1;
};

}  // namespace plat
