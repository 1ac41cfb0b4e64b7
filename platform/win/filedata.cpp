#include "platform/win/filedata.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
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

// The name of a temporary file beside the target: "NAME.tmpPID.N".
std::filesystem::path temporaryName(const std::filesystem::path& target) {
  static std::atomic<unsigned> serial{0};
  std::filesystem::path temp = target;
  temp += ".tmp" + std::to_string(::getpid()) + "." + std::to_string(serial++);
  return temp;
}

// The process that a temporary name "NAME.tmpPID.N" belongs to, or 0 when
// the name is not one of the target's temporary files.
pid_t temporaryOwner(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  std::size_t at = prefix.size();
  long long pid = 0;
  const std::size_t pidStart = at;
  while (at < name.size() && at - pidStart < 10 && name[at] >= '0' && name[at] <= '9')
    pid = pid * 10 + (name[at++] - '0');
  if (at == pidStart || at >= name.size() || name[at] != '.' || ++at == name.size()) return 0;
  for (; at < name.size(); ++at)
    if (name[at] < '0' || name[at] > '9') return 0;
  return pid > 0 && pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
}

// Removes the temporary files that runs killed before their commit left
// beside the target: regular files "NAME.tmpPID.N" whose process no longer
// runs.
void removeStaleTemporaries(const std::filesystem::path& target) {
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const std::string prefix = target.filename().string() + ".tmp";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const pid_t owner = temporaryOwner(name, prefix);
    if (owner == 0 || owner == ::getpid()) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)::unlink(it->path().c_str());
  }
}

// An unnamed file in the folder, linked in by its /proc/self/fd entry at the
// commit; -1 where the file system or the system has no such files.
int openUnnamed(const std::filesystem::path& target) {
  if (::access("/proc/self/fd", X_OK) != 0) return -1;
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  return ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

}  // namespace

ReplacingFile::ReplacingFile(const std::filesystem::path& target) : target_(target) {
  struct stat existing {};
  bool exists = ::stat(target_.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) {
    error_ = EISDIR;
    return;
  }
  // Opened by the name given, which may be a link such as /dev/stdout.
  if (exists && !S_ISREG(existing.st_mode)) {
    const int fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || !(stream_ = ::fdopen(fd, "wb"))) {
      error_ = errno;
      if (fd >= 0) ::close(fd);
      return;
    }
    inPlace_ = true;
    return;
  }
  std::error_code ec;
  if (std::filesystem::is_symlink(target_, ec)) {
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(target_, ec);
    if (!ec) target_ = resolved;
    exists = ::stat(target_.c_str(), &existing) == 0;
  }
  removeStaleTemporaries(target_);
  // 0666 less the umask, as a new file gets; an existing file's mode stays.
  int fd = openUnnamed(target_);
  if (fd < 0) {
    temp_ = temporaryName(target_);
    fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      error_ = errno;
      temp_.clear();
      return;
    }
  }
  if (exists) (void)::fchmod(fd, existing.st_mode & 07777);
  stream_ = ::fdopen(fd, "wb");
  if (!stream_) {
    error_ = errno;
    ::close(fd);
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
  }
}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::commit() {
  if (!stream_) return false;
  if (std::fflush(stream_) != 0 && error_ == 0) error_ = errno;
  if (std::ferror(stream_) && error_ == 0) error_ = EIO;
  if (inPlace_) {
    if (std::fclose(stream_) != 0 && error_ == 0) error_ = errno;
    stream_ = nullptr;
    return error_ == 0;
  }
  // An unnamed file gets its temporary name now, complete.
  if (error_ == 0 && temp_.empty()) {
    const std::string fdPath = "/proc/self/fd/" + std::to_string(::fileno(stream_));
    for (int attempt = 0; attempt < 100; ++attempt) {
      temp_ = temporaryName(target_);
      if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
      const int err = errno;
      temp_.clear();
      if (err != EEXIST) {
        error_ = err;
        break;
      }
    }
    if (error_ == 0 && temp_.empty()) error_ = EEXIST;
  }
  if (std::fclose(stream_) != 0 && error_ == 0) error_ = errno;
  stream_ = nullptr;
  if (error_ == 0) error_ = putInPlace(temp_, target_);
  if (error_ != 0) {
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  temp_.clear();
  return true;
}

void ReplacingFile::discard() {
  if (!stream_) return;
  std::fclose(stream_);
  stream_ = nullptr;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (a.empty() || b.empty()) return false;
  struct stat sa {};
  struct stat sb {};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  std::error_code ea;
  std::error_code eb;
  const std::filesystem::path pa = std::filesystem::weakly_canonical(a, ea);
  const std::filesystem::path pb = std::filesystem::weakly_canonical(b, eb);
  return !ea && !eb && pa == pb;
}

void replaceFile(const std::filesystem::path& file, std::string_view bytes) {
  ReplacingFile out(file);
  if (!out.isOpen()) throwSystemError("cannot write " + file.string(), out.error());
  std::fwrite(bytes.data(), 1, bytes.size(), out.stream());
  if (!out.commit()) throwSystemError("cannot write " + file.string(), out.error());
}

}  // namespace plat
