// Whole-file reads and safe replacement of a file's contents.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace plat {

// A file written under a temporary name beside its target and renamed over
// the target by commit(), so that nobody sees it half written and a run that
// fails leaves the earlier file in place. A target that is a symbolic link is
// replaced where the link points. The file takes the target's permissions,
// or those a new file gets.
class ReplacingFile {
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
  std::filesystem::path temp_;
  std::FILE* stream_ = nullptr;
  int error_ = 0;
};

// The file's bytes; throws plat::Error "cannot read <file>: <reason>".
std::string readFileBytes(const std::filesystem::path& file);

// Writes a temporary file beside it and renames it over the file, so a
// failed write never leaves a half-written file in place of a good one.
void replaceFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace plat
