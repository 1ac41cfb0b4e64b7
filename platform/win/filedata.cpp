#include "platform/win/filedata.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/win/error.h"

namespace plat {

std::string readFileBytes(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throwSystemError("cannot read " + file.string(), errno);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw Error("cannot read " + file.string() + ": it is a directory, not a file");
  }
  // A device or pipe has no end of its own: reading stops at a bound no
  // input of the tool set comes near.
  constexpr std::size_t kMaxBytes = std::size_t{256} << 20;
  std::string data;
  char buf[65536];
  for (;;) {
    if (data.size() > kMaxBytes) {
      ::close(fd);
      throw Error("cannot read " + file.string() + ": longer than " + std::to_string(kMaxBytes >> 20) + " MB");
    }
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      throwSystemError("cannot read " + file.string(), err);
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

namespace {

// Moves the complete file `temp` to the name `target`; 0 or the errno.
// Where a file of that name exists, the two are exchanged in one step and the
// old file (now under the temporary name) removed: renaming over an existing
// file makes ext4 start writing the new file's blocks out at once, which
// takes several times as long as writing the file. The target name is never
// missing and never names a partly written file either way; the new contents
// reach the disk with the system's ordinary write-back, as those of a file
// written for the first time do. Where there is no regular file to exchange
// with, or the file system cannot exchange, a plain rename does it.
int putInPlace(const std::filesystem::path& temp, const std::filesystem::path& target) {
  struct stat existing {};
  if (::lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
      ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    (void)::unlink(temp.c_str());
    return 0;
  }
  return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::filesystem::path& target) : target_(target) {
  std::error_code ec;
  if (std::filesystem::is_symlink(target_, ec)) {
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(target_, ec);
    if (!ec) target_ = resolved;
  }
  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) {
    error_ = EISDIR;
    return;
  }
  static std::atomic<unsigned> serial{0};
  temp_ = target_;
  temp_ += ".tmp" + std::to_string(::getpid()) + "." + std::to_string(serial++);
  // 0666 less the umask, as a new file gets; an existing file's mode stays.
  const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  if (exists) (void)::fchmod(fd, existing.st_mode & 07777);
  stream_ = ::fdopen(fd, "wb");
  if (!stream_) {
    error_ = errno;
    ::close(fd);
    ::unlink(temp_.c_str());
  }
}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::commit() {
  if (!stream_) return false;
  if (std::ferror(stream_) && error_ == 0) error_ = EIO;
  if (std::fclose(stream_) != 0 && error_ == 0) error_ = errno;
  stream_ = nullptr;
  if (error_ == 0) error_ = putInPlace(temp_, target_);
  if (error_ != 0) {
    ::unlink(temp_.c_str());
    return false;
  }
  return true;
}

void ReplacingFile::discard() {
  if (!stream_) return;
  std::fclose(stream_);
  stream_ = nullptr;
  ::unlink(temp_.c_str());
}

void replaceFile(const std::filesystem::path& file, std::string_view bytes) {
  ReplacingFile out(file);
  if (!out.isOpen()) throwSystemError("cannot write " + file.string(), out.error());
  std::fwrite(bytes.data(), 1, bytes.size(), out.stream());
  if (!out.commit()) throwSystemError("cannot write " + file.string(), out.error());
}

}  // namespace plat
