// Places that refuse what is written to them, for the tests of failed writes:
// device nodes a test makes in its own folder (never the machine's /dev,
// which a faulty writer would replace) and a small file system of a child
// process's own, which no other process sees and which goes with the child.
// Both need the superuser; the helpers say when they cannot be had, and the
// test skips.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

// The character devices of the memory driver: every write to "full" fails
// with ENOSPC, every write to "null" succeeds.
enum class MemoryDevice { null = 3, full = 7 };

// Makes the device node `file`; false when the process may not.
inline bool makeMemoryDevice(const std::filesystem::path& file, MemoryDevice device) {
  return ::mknod(file.c_str(), S_IFCHR | 0666, ::makedev(1, static_cast<unsigned>(device))) == 0;
}

// True when `file` is a character device.
inline bool isCharacterDevice(const std::filesystem::path& file) {
  struct stat st {};
  return ::lstat(file.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// The exit status of a child that could not have a file system of its own.
constexpr int kNoFileSystem = 77;

// Runs `body` in a child process in which the folder `dir` (made by the
// caller) is an empty file system of `kilobytes` KB that only the child and
// the programs it starts see; the child ends with what body returns. body
// must not use the test framework's checks: it leaves what it found in files
// outside `dir` (which the caller reads) and says with its result whether it
// failed. The child's exit status, kNoFileSystem when the system gave no
// such file system (the test skips), or -1 when the child died.
inline int inSmallFileSystem(const std::filesystem::path& dir, unsigned kilobytes, const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const std::string size = "size=" + std::to_string(kilobytes) + "k";
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir.c_str(), "tmpfs", 0, size.c_str()) != 0)
      ::_exit(kNoFileSystem);
    const int rc = body();
    std::fflush(nullptr);
    ::_exit(rc);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Fills the file system that holds `dir` with the file `dir`/filler until a
// write fails; true when it is full then.
inline bool fillFileSystem(const std::filesystem::path& dir) {
  std::FILE* f = std::fopen((dir / "filler").c_str(), "wb");
  if (!f) return false;
  static const char block[4096] = {};
  while (std::fwrite(block, 1, sizeof block, f) == sizeof block && std::fflush(f) == 0) {
  }
  std::fclose(f);
  // What is left of a block is taken byte by byte.
  f = std::fopen((dir / "filler").c_str(), "ab");
  if (!f) return false;
  std::setvbuf(f, nullptr, _IONBF, 0);
  while (std::fputc(0, f) != EOF) {
  }
  std::fclose(f);
  return true;
}

}  // namespace testsupport
