// Internal: an exclusive flock on a lock file, held for the object's life.
#pragma once

#include <string>

namespace plat {

class LockFile {
public:
  enum class Kind { File, Folder };
  // Opens (a file is created, mode 0600; a folder never is) and locks the
  // file or folder, waiting for other holders. Throws plat::Error when that
  // fails.
  explicit LockFile(const std::string& path, Kind kind = Kind::File);
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

private:
  int fd_ = -1;
};

}  // namespace plat
