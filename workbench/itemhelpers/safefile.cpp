/*
 * Reads and replaces whole files, and serializes read-change-write cycles on a directory with
 * flock. The UpdateLock constructor turns the file's path into a normalized absolute directory,
 * which keys the process-wide map of held locks; the destructor looks up the same key. A caller
 * takes the lock before readWhole and keeps it past writeWhole, since neither function locks
 * anything itself.
 */
#include "workbench/itemhelpers/safefile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/win/filedata.h"

namespace fs = std::filesystem;

namespace wbfile {

bool writeWhole(const std::string& path, const std::string& content) {
  plat::ReplacingFile out(path);
  if (!out.isOpen()) return false;
  if (std::fwrite(content.data(), 1, content.size(), out.stream()) != content.size()) return false;
  return out.commit();
}

bool readWhole(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  content = s.str();
  return true;
}

namespace {
struct Held {
  std::thread::id owner;
  int depth = 0;
  int fd = -1;
};
std::mutex heldMutex;
std::map<std::string, Held>& heldLocks() {
  static std::map<std::string, Held> held;
  return held;
}
}  // namespace

UpdateLock::UpdateLock(const std::string& filePath) {
  std::error_code ec;
  fs::path dir = fs::path(filePath).parent_path();
  // A bare name such as "a.prj" has no parent path and means the current directory.
  if (dir.empty()) dir = ".";
  dir = fs::absolute(dir, ec).lexically_normal();
  directory_ = dir.string();
  {
    std::lock_guard<std::mutex> guard(heldMutex);
    auto it = heldLocks().find(directory_);
    if (it != heldLocks().end() && it->second.owner == std::this_thread::get_id()) {
      ++it->second.depth;
      counted_ = true;
      return;
    }
  }
  // heldMutex is free again here: the holder's destructor needs it to unlock, so waiting in flock
  // with it held would deadlock.
  const int fd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Another thread of this process, or another process, may hold it: wait.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  std::lock_guard<std::mutex> guard(heldMutex);
  heldLocks()[directory_] = Held{std::this_thread::get_id(), 1, fd};
  counted_ = true;
}

UpdateLock::~UpdateLock() {
  if (!counted_) return;
  std::lock_guard<std::mutex> guard(heldMutex);
  auto it = heldLocks().find(directory_);
  if (it == heldLocks().end()) return;
  // Two nested locks of one thread count 1, 2, 1, 0, and the descriptor is unlocked and closed at
  // 0.
  if (--it->second.depth == 0) {
    ::flock(it->second.fd, LOCK_UN);
    ::close(it->second.fd);
    heldLocks().erase(it);
  }
}

}  // namespace wbfile
