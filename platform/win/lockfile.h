// An exclusive flock on a lock file, held for the object's life.
#pragma once

#include <memory>
#include <string>

#include "platform/win/exports.h"

namespace plat {

class PLAT_EXPORT LockFile {
public:
  enum class Kind { File, Folder };
  // Opens (a file is created, mode 0600; a folder never is) and locks the
  // file or folder, waiting for other holders. Throws plat::Error when that
  // fails.
  explicit LockFile(const std::string& path, Kind kind = Kind::File);
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // The lock file of a document that one program holds while it has the
  // document open, never waiting: the file is created anew (exclusive
  // create), or, when it is there already, taken over only if no process
  // holds its lock (its holder ended without removing it). Null when
  // another holder has it or the file cannot be made. The file is removed
  // when the object goes.
  static std::unique_ptr<LockFile> takeExclusive(const std::string& path);

private:
  LockFile() = default;
  int fd_ = -1;
  std::string removeOnClose_;
};

}  // namespace plat
