// Whole-file reads and safe replacement of a file's contents.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include "platform/win/exports.h"

namespace plat {

// A file written beside its target and put in the target's place by
// commit(), so that nobody sees it half written and a run that fails, or is
// killed, leaves the earlier file in place. Where the file system allows, the
// file has no name until the commit (O_TMPFILE), so a killed run leaves
// nothing behind; elsewhere it is written under "NAME.tmpPID.N", and the
// temporary files of processes that no longer run are removed when the
// target is next replaced. A target that is a symbolic link is replaced where
// the link points. The file takes the target's permissions, or those a new
// file gets. A target that is there but is no regular file (a device such as
// /dev/null, a pipe) is written in place: it has no contents to keep, and
// putting a file in its place would take it away.
class PLAT_EXPORT ReplacingFile {
public:
  explicit ReplacingFile(const std::filesystem::path& target);
  ~ReplacingFile();  // discards what was not committed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // The open temporary file; null when it could not be created (error()
  // says why).
  std::FILE* stream() const { return stream_; }
  bool isOpen() const { return stream_ != nullptr; }
  // Flushes, closes and renames over the target; false (the temporary file
  // removed, error() set) when any write or the rename failed.
  bool commit();
  // Closes and removes the temporary file; the target stays as it was.
  void discard();
  int error() const { return error_; }

private:
  std::filesystem::path target_;
  std::filesystem::path temp_;  // empty while the file has no name
  std::FILE* stream_ = nullptr;
  bool inPlace_ = false;  // the target itself is open
  int error_ = 0;
};

// True when the two names are one file: the same file on disk (links
// followed), or the same path once resolved (for files that do not exist
// yet). Empty names are never the same file.
PLAT_EXPORT bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The file's bytes; throws plat::Error "cannot read <file>: <reason>".
PLAT_EXPORT std::string readFileBytes(const std::filesystem::path& file);

// Writes a temporary file beside it and renames it over the file, so a
// failed write never leaves a half-written file in place of a good one.
PLAT_EXPORT void replaceFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace plat
