// Whole-file writes and the lock that keeps two writers of the project
// tools' text files (actions, types and project files) from losing each
// other's changes.
#pragma once

#include <string>
#include "platform/win/exports.h"

namespace wbfile {

// Replaces `path` whole by `content` (plat::ReplacingFile: a failed write
// leaves the old file as it was; a link is written through, the mode kept).
// False on failure, a read-only file included.
PLAT_EXPORT bool writeWhole(const std::string& path, const std::string& content);

// The whole content of a file; false when it cannot be read.
PLAT_EXPORT bool readWhole(const std::string& path, std::string& content);

// Holds an exclusive lock for the files of one directory while it lives, so
// that a read-change-write of one tool is not interleaved with another's.
// The lock is taken on the directory itself; a thread that already holds it
// takes it again without waiting. A directory that cannot be opened is not
// locked (the write then reports its own failure).
class PLAT_EXPORT UpdateLock {
public:
  explicit UpdateLock(const std::string& filePath);
  ~UpdateLock();
  UpdateLock(const UpdateLock&) = delete;
  UpdateLock& operator=(const UpdateLock&) = delete;

private:
  std::string directory_;
  bool counted_ = false;
};

}  // namespace wbfile
