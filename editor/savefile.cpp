#include "editor/savefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/win/filedata.h"

namespace editor {

namespace {

bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The text written whole into a new file of its own name (created
// exclusively, readable by the user alone) beside the target, or in the
// temporary directory when the target's directory takes no new file. The
// file's name, or "" with `err` set.
std::string writeTemporaryCopy(const std::string& target, std::string_view bytes, int& err) {
  const std::filesystem::path file(target);
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  std::vector<std::string> patterns{target + ".save-XXXXXX"};
  if (!ec) patterns.push_back((temp / (file.filename().string() + ".save-XXXXXX")).string());
  err = 0;
  for (std::string name : patterns) {
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
      err = errno;
      continue;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (!written) err = errno;
    if (::close(fd) != 0 && written) err = errno;
    if (err == 0) return name;
    ::unlink(name.c_str());
    return {};
  }
  return {};
}

// Over the file itself, so that every hard link sees the new text. The
// text goes whole into a temporary file first: a full disk fails there,
// before the file is touched, and should the write in place still fail the
// temporary file keeps the text and the message names it.
SaveResult writeInPlace(const std::string& target, std::string_view bytes, std::string& error) {
  int err = 0;
  const std::string copy = writeTemporaryCopy(target, bytes, err);
  if (copy.empty()) {
    error = std::string("cannot write a temporary copy: ") + std::strerror(err);
    return SaveResult::Failed;
  }
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  bool done = fd >= 0 && writeAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
              ::fsync(fd) == 0;
  err = done ? 0 : errno;
  if (fd >= 0 && ::close(fd) != 0 && done) {
    done = false;
    err = errno;
  }
  if (!done) {
    error = std::strerror(err);
    if (fd >= 0) error += "; the saved text is in " + copy;
    else ::unlink(copy.c_str());
    return SaveResult::Failed;
  }
  ::unlink(copy.c_str());
  return SaveResult::Saved;
}

}  // namespace

SaveResult saveFileBytes(const std::string& target, std::string_view bytes, bool force, std::string& error) {
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;  // through a symbolic link
  if (exists && S_ISDIR(existing.st_mode)) {
    error = "is a directory";
    return SaveResult::Failed;
  }
  if (plat::readOnlyFile(target) && !force) return SaveResult::ReadOnly;
  if (exists && existing.st_nlink > 1) return writeInPlace(target, bytes, error);

  plat::ReplacingFile out(target, plat::ReplacingFile::ReadOnly::replace);
  if (!out.isOpen()) {
    error = std::strerror(out.error());
    return SaveResult::Failed;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), out.stream());
  if (!out.commit()) {
    error = std::strerror(out.error());
    return SaveResult::Failed;
  }
  return SaveResult::Saved;
}

}  // namespace editor
