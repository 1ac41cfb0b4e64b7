#include "platform/win/filedata.h"
#include "platform/win/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string_view>
#include <vector>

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

// The target's folder, by which a replacement names its files: each name is
// then looked up in the folder alone, not walked from the root again.
// AT_FDCWD, the names being whole paths, where the folder cannot be opened
// (the calls on the whole names then fail as they would without it).
struct Folder {
  // The folder by the descriptor `held` (from openFolder), -1 for none.
  explicit Folder(int held) : fd(held >= 0 ? held : AT_FDCWD), relative(held >= 0) {}
  // The name of `file`, a file of the folder, for the calls given `fd`.
  std::string name(const std::filesystem::path& file) const {
    return relative ? file.filename().string() : file.string();
  }
  int fd;
  bool relative;
};

// The folders the process's replacements have open. Replacements of files
// of one folder open at the same time (a run's listing and events file)
// share it: opened, and its names read, once for them. Once one of them is
// done with it, later replacements open the folder afresh, so what they see
// of it is never older than the earliest replacement still open.
struct OpenFolder {
  std::string dir;
  int fd = -1;
  int users = 0;
  bool shared = true;   // later replacements may still take it
  bool listed = false;  // its names were read: commitNames holds all of them
  bool whole = false;   // and the read found every name
  std::vector<std::string> commitNames;  // the names "NAME.tmpcK" of any target
};

// The open folders, under their lock. A replacement may be committed on
// another thread than the one that made it, or by an object destroyed at
// the process's end: the list is the process's and never goes away.
struct OpenFolders {
  std::mutex lock;
  std::vector<OpenFolder> folders;
  OpenFolder* of(int fd) {
    for (OpenFolder& open : folders)
      if (open.fd == fd) return &open;
    return nullptr;
  }
};
OpenFolders& openFolders() {
  static auto* const folders = new OpenFolders;
  return *folders;
}

// The target's folder opened for reading its names, or for lookups only
// where it may not be read; -1 where it cannot be opened.
int openFolder(const std::filesystem::path& target) {
  if (!target.has_filename()) return -1;
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // A folder named from the current one is known by the whole name: one of
  // the same name from another current folder is another folder.
  std::string whole = dir.native();
  if (dir.is_relative()) {
    std::error_code ec;
    whole = (std::filesystem::current_path(ec) / dir).native();
    if (ec) whole.clear();
  }
  OpenFolders& open = openFolders();
  const std::lock_guard<std::mutex> hold(open.lock);
  for (OpenFolder& folder : open.folders)
    if (folder.shared && !whole.empty() && folder.dir == whole) {
      ++folder.users;
      return folder.fd;
    }
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    OpenFolder folder;
    folder.dir = std::move(whole);
    folder.fd = fd;
    folder.users = 1;
    folder.shared = !folder.dir.empty();
    open.folders.push_back(std::move(folder));
  }
  return fd;
}

void closeFolder(int& held) {
  if (held < 0) return;
  OpenFolders& open = openFolders();
  const std::lock_guard<std::mutex> hold(open.lock);
  OpenFolder* folder = open.of(held);
  if (!folder) {
    ::close(held);
  } else {
    folder->shared = false;
    if (--folder->users == 0) {
      ::close(held);
      open.folders.erase(open.folders.begin() + (folder - open.folders.data()));
    }
  }
  held = -1;
}

// Moves the complete file `temp` to the name `target` in one step; 0 or
// the errno. The target name is never missing and never names a partly
// written file.
int putInPlace(const Folder& folder, const std::filesystem::path& temp, const std::filesystem::path& target) {
  return ::renameat(folder.fd, folder.name(temp).c_str(), folder.fd, folder.name(target).c_str()) == 0 ? 0 : errno;
}

// The name of a temporary file beside the target: "NAME.tmpPID.N", N a
// random number, so that nobody can plant a file under the next name.
std::filesystem::path temporaryName(const std::filesystem::path& target) {
  std::uint32_t n = 0;
  if (::getrandom(&n, sizeof n, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof n)) {
    static std::atomic<std::uint32_t> serial{0};
    n = static_cast<std::uint32_t>(::clock()) * 2654435761u + serial++;
  }
  std::filesystem::path temp = target;
  temp += ".tmp" + std::to_string(::getpid()) + "." + std::to_string(n);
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
// runs. It lists the target's folder, so it runs only where a temporary
// file has a name from its first byte (no unnamed files there).
void removeStaleTemporaries(const std::filesystem::path& target) {
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const std::string prefix = target.filename().string() + ".tmp";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const pid_t owner = temporaryOwner(name, prefix);
    if (owner == 0 || owner == ::getpid()) continue;
    if (!processEnded(static_cast<std::uint32_t>(owner))) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)::unlink(it->path().c_str());
  }
}

// The names an unnamed file takes at its commit, "NAME.tmpcK", K from 1 to
// kCommitNames: few and fixed, so that the next writer of the target finds
// one left by a run killed inside its commit by trying each, or in the
// names of a small folder read at once, never by walking a large folder.
// Their writer holds an exclusive flock on the file
// from before the name is made to after it is renamed away, so a name
// whose file nobody has locked is one whose writer is gone.
constexpr int kCommitNames = 4;
std::filesystem::path commitName(const std::filesystem::path& target, int k) {
  std::filesystem::path name = target;
  name += ".tmpc" + std::to_string(k);
  return name;
}

// Whether `name` is a commit name of some target, "NAME.tmpcK" with K one
// digit from 1 to kCommitNames.
bool isCommitName(std::string_view name) {
  constexpr std::string_view kMark = ".tmpc";
  return name.size() > kMark.size() + 1 && name.back() >= '1' && name.back() < '1' + kCommitNames &&
         name.compare(name.size() - kMark.size() - 1, kMark.size(), kMark) == 0;
}

// Reads the commit names of the folder `open` (of every target) in one go,
// where it can be read and its list of names fits one small read (a larger
// folder's names are looked up one by one, which costs less than reading
// them all).
void listCommitNames(OpenFolder& open) {
  open.listed = true;
  alignas(dirent64) char names[4096];
  // The largest entry: its head and a name of 255 bytes and its end.
  constexpr std::size_t kLargestEntry = offsetof(dirent64, d_name) + 256 + 8;
  const ssize_t got = ::getdents64(open.fd, names, sizeof names);
  if (got < 0 || static_cast<std::size_t>(got) > sizeof names - kLargestEntry) return;
  for (ssize_t at = 0; at < got;) {
    const auto* entry = reinterpret_cast<const dirent64*>(names + at);
    at += entry->d_reclen;
    if (isCommitName(entry->d_name)) open.commitNames.emplace_back(entry->d_name);
  }
  // The list is whole only where a further read finds no more.
  open.whole = ::getdents64(open.fd, names, sizeof names) == 0;
}

// Which of the target's commit names the folder holds (bit K-1 for
// "NAME.tmpcK") by its list of names; -1 where it has none to give.
int commitNamesListed(const Folder& folder, const std::string& prefix) {
  if (!folder.relative) return -1;
  OpenFolders& folders = openFolders();
  const std::lock_guard<std::mutex> hold(folders.lock);
  OpenFolder* open = folders.of(folder.fd);
  if (!open) return -1;
  if (!open->listed) listCommitNames(*open);
  if (!open->whole) return -1;
  int found = 0;
  for (const std::string& name : open->commitNames)
    if (name.size() == prefix.size() + 1 && name.compare(0, prefix.size(), prefix) == 0)
      found |= 1 << (name.back() - '1');
  return found;
}

// Removes the commit names of the target that a killed writer left: a
// regular file that no process holds locked, and still the file of that
// name when it is removed (a live writer may have just renamed its own
// away). A small folder's names are read at once, and only those of them
// looked at; in a larger one each name is tried.
void removeStaleCommitNames(const Folder& folder, const std::filesystem::path& target) {
  static_assert(kCommitNames <= 9, "a commit name ends in one digit");
  const int listed = commitNamesListed(folder, folder.name(target) + ".tmpc");
  for (int k = 1; k <= kCommitNames; ++k) {
    if (listed >= 0 && (listed & (1 << (k - 1))) == 0) continue;
    const std::string name = folder.name(commitName(target, k));
    // Only a regular file is opened: a planted device or pipe is not.
    struct stat named {};
    if (::fstatat(folder.fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) continue;
    const int fd = ::openat(folder.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat locked {};
    if (::fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folder.fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == locked.st_dev &&
        named.st_ino == locked.st_ino)
      (void)::unlinkat(folder.fd, name.c_str(), 0);
    ::close(fd);
  }
}

// Gives the open unnamed file `fd` a name beside the target: the first free
// commit name, locked before it is made; where all are taken (by writers
// at their commit, or by entries that are not theirs) a random temporary
// name. Sets `temp`; 0 or the errno.
// Links the open unnamed file `fd` in under `name` of the folder: by the
// descriptor itself where the process may (the superuser), else by its
// /proc/self/fd entry, a longer lookup. 0 or the errno.
int linkUnnamed(int fd, const Folder& folder, const std::string& name) {
  // Cleared once a link by the descriptor was refused and the other way worked.
  static std::atomic<bool> byDescriptor{true};
  if (byDescriptor.load(std::memory_order_relaxed)) {
    if (::linkat(fd, "", folder.fd, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno != ENOENT) return errno;
  }
  const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, fdPath.c_str(), folder.fd, name.c_str(), AT_SYMLINK_FOLLOW) != 0) return errno;
  byDescriptor.store(false, std::memory_order_relaxed);
  return 0;
}

int nameUnnamed(int fd, const Folder& folder, const std::filesystem::path& target, std::filesystem::path& temp) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    for (int k = 1; k <= kCommitNames; ++k) {
      temp = commitName(target, k);
      const int err = linkUnnamed(fd, folder, folder.name(temp));
      if (err == 0) return 0;
      temp.clear();
      if (err != EEXIST) return err;
    }
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = temporaryName(target);
    const int err = linkUnnamed(fd, folder, folder.name(temp));
    if (err == 0) return 0;
    temp.clear();
    if (err != EEXIST) return err;
  }
  return EEXIST;
}

// An unnamed file in the folder, linked in by its /proc/self/fd entry at the
// commit; -1 where the file system or the system has no such files.
int openUnnamed(const Folder& folder, const std::filesystem::path& target) {
  // Whether the process can name an open file (asked once).
  static const bool fdNames = ::access("/proc/self/fd", X_OK) == 0;
  if (!fdNames) return -1;
  if (folder.relative) return ::openat(folder.fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  return ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// A new file of a name of its own beside the target, created exclusively and
// never through a link; a name that is taken is passed over. The descriptor
// and `temp` set, or -1 with errno.
int openNamed(const Folder& folder, const std::filesystem::path& target, std::filesystem::path& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = temporaryName(target);
    const int fd = ::openat(folder.fd, folder.name(temp).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  const int err = errno;
  temp.clear();
  errno = err;
  return -1;
}

// Where a chain of symbolic links ends (a link's relative target counts from
// the link's folder); the name itself when it is no link. ELOOP after 40.
std::filesystem::path followLinks(std::filesystem::path name, int& err) {
  err = 0;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(name, ec)) return name;
    const std::filesystem::path to = std::filesystem::read_symlink(name, ec);
    if (ec) {
      err = ec.value();
      return name;
    }
    name = to.is_absolute() ? to : name.parent_path() / to;
  }
  err = ELOOP;
  return name;
}

}  // namespace

namespace {

thread_local ReplacementGroup* currentGroup = nullptr;

constexpr std::string_view kJournalHeader = "replacements 1\n";

std::filesystem::path folderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// The folder's entries on the disk; 0 or the errno.
int syncFolder(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int rc = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return rc;
}

}  // namespace

ReplacementGroup::ReplacementGroup(std::filesystem::path journal)
    : journal_(std::move(journal)), outer_(currentGroup) {
  currentGroup = this;
}

ReplacementGroup::~ReplacementGroup() {
  discard();
  currentGroup = outer_;
}

bool ReplacementGroup::holds(const std::filesystem::path& target) const {
  return folderOf(target).lexically_normal() == folderOf(journal_).lexically_normal();
}

int ReplacementGroup::keep(const std::filesystem::path& temp, const std::filesystem::path& target, int fd) {
  const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (lock < 0) return errno;
  for (Kept& kept : kept_)
    if (kept.target == target) {
      (void)::unlink(kept.temp.c_str());
      ::close(kept.fd);
      kept.temp = temp;
      kept.fd = lock;
      return 0;
    }
  kept_.push_back({temp, target, lock});
  return 0;
}

void ReplacementGroup::discard() {
  for (const Kept& kept : kept_) {
    (void)::unlink(kept.temp.c_str());
    ::close(kept.fd);
  }
  kept_.clear();
}

bool ReplacementGroup::commit() {
  error_ = 0;
  if (kept_.empty()) return true;
  std::string journal(kJournalHeader);
  for (const Kept& kept : kept_) {
    journal += kept.temp.filename().string();
    journal += '\0';
    journal += kept.target.filename().string();
    journal += '\0';
  }
  const std::filesystem::path dir = folderOf(journal_);
  {
    // The journal itself is written at once, not kept.
    currentGroup = outer_;
    ReplacingFile out(journal_, ReplacingFile::ReadOnly::replace);
    if (out.isOpen()) std::fwrite(journal.data(), 1, journal.size(), out.stream());
    if (!out.commit()) error_ = out.error() != 0 ? out.error() : EIO;
    currentGroup = this;
  }
  if (error_ == 0) error_ = syncFolder(dir);
  if (error_ != 0) {
    (void)::unlink(journal_.c_str());
    discard();
    return false;
  }
  bool renamed = true;
  for (const Kept& kept : kept_) {
    if (::rename(kept.temp.c_str(), kept.target.c_str()) != 0 && renamed) {
      error_ = errno;
      renamed = false;
    }
    ::close(kept.fd);
  }
  kept_.clear();
  if (!renamed) return false;
  // The new names reach the disk before the journal goes.
  if (const int err = syncFolder(dir); err != 0) {
    error_ = err;
    return false;
  }
  (void)::unlink(journal_.c_str());
  (void)syncFolder(dir);
  return true;
}

bool ReplacementGroup::finish(const std::filesystem::path& journal) {
  std::string text;
  try {
    text = readFileBytes(journal);
  } catch (const Error&) {
    struct stat st {};
    if (::lstat(journal.c_str(), &st) != 0 && errno == ENOENT) return true;
    return false;
  }
  const std::filesystem::path dir = folderOf(journal);
  if (text.compare(0, kJournalHeader.size(), kJournalHeader) == 0) {
    std::size_t at = kJournalHeader.size();
    for (;;) {
      const std::size_t tempEnd = text.find('\0', at);
      if (tempEnd == std::string::npos) break;
      const std::size_t targetEnd = text.find('\0', tempEnd + 1);
      if (targetEnd == std::string::npos) break;
      const std::string temp = text.substr(at, tempEnd - at);
      const std::string target = text.substr(tempEnd + 1, targetEnd - tempEnd - 1);
      at = targetEnd + 1;
      // Plain names of this folder only, the kept file named after its
      // target: a journal never moves a file anywhere else.
      const auto plain = [](const std::string& name) {
        return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
      };
      if (!plain(temp) || !plain(target) || temp.compare(0, target.size() + 4, target + ".tmp") != 0) continue;
      struct stat st {};
      if (::lstat((dir / temp).c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
      if (::rename((dir / temp).c_str(), (dir / target).c_str()) != 0) return false;
    }
  }
  if (syncFolder(dir) != 0) return false;
  return ::unlink(journal.c_str()) == 0 || errno == ENOENT;
}

namespace {
// readOnlyFile of a file whose status is known.
bool readOnlyAs(const Folder& folder, const std::filesystem::path& file, const struct stat& st) {
  return ::faccessat(folder.fd, folder.name(file).c_str(), W_OK, 0) != 0 ? errno == EACCES
                                                                           : (st.st_mode & 0222) == 0;
}
}  // namespace

bool readOnlyFile(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return false;
  return readOnlyAs(Folder(-1), file, st);
}

ReplacingFile::ReplacingFile(const std::filesystem::path& target, ReadOnly readOnly) : target_(target) {
  // Every name is looked up in the target's folder; a name that is no link
  // is looked at once, a link is followed below.
  folder_ = openFolder(target_);
  const Folder given(folder_);
  const std::string name = given.name(target_);
  struct stat existing {};
  const bool named = ::fstatat(given.fd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  const bool link = named && S_ISLNK(existing.st_mode);
  bool exists = link ? ::fstatat(given.fd, name.c_str(), &existing, 0) == 0 : named;
  if (exists && S_ISDIR(existing.st_mode)) {
    error_ = EISDIR;
    closeFolder(folder_);
    return;
  }
  // Opened by the name given, which may be a link such as /dev/stdout.
  if (exists && !S_ISREG(existing.st_mode)) {
    const int fd = ::openat(given.fd, name.c_str(), O_WRONLY | O_CLOEXEC);
    closeFolder(folder_);
    if (fd < 0) {
      error_ = errno;
      return;
    }
    inPlace_ = openStream(fd);
    return;
  }
  if (exists && readOnly == ReadOnly::refuse && readOnlyAs(given, target_, existing)) {
    error_ = EACCES;
    closeFolder(folder_);
    return;
  }
  if (link) {
    closeFolder(folder_);
    target_ = followLinks(target_, error_);
    if (error_ != 0) return;
    folder_ = openFolder(target_);
  }
  const Folder folder(folder_);
  // 0666 less the umask, as a new file gets; an existing file's owner and
  // mode stay (the group at least where the owner may not be given, and the
  // mode again, which a change of owner may have cut). What killed runs
  // left beside the target goes first: with unnamed files only a commit
  // name can be left, else a temporary file of any name.
  removeStaleCommitNames(folder, target_);
  int fd = openUnnamed(folder, target_);
  if (fd < 0) {
    removeStaleTemporaries(target_);
    fd = openNamed(folder, target_, temp_);
  }
  if (fd < 0) {
    error_ = errno;
    closeFolder(folder_);
    return;
  }
  if (exists) {
    // Owner and mode are given where the new file has others.
    struct stat made {};
    const bool same = ::fstat(fd, &made) == 0 && made.st_uid == existing.st_uid && made.st_gid == existing.st_gid;
    if (!same && ::fchown(fd, existing.st_uid, existing.st_gid) != 0)
      (void)::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
    if (!same || (made.st_mode & 07777) != (existing.st_mode & 07777)) (void)::fchmod(fd, existing.st_mode & 07777);
  }
  if (!openStream(fd)) {
    if (!temp_.empty()) ::unlinkat(folder.fd, folder.name(temp_).c_str(), 0);
    temp_.clear();
    closeFolder(folder_);
  }
}

// The stream writes through these, so that the error of a failed write (a
// full disk, a full device) is the one the commit reports.
struct ReplacingFileIo {
  static ssize_t write(void* cookie, const char* data, std::size_t size) {
    auto* file = static_cast<ReplacingFile*>(cookie);
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::write(file->fd_, data + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (file->writeError_ == 0) file->writeError_ = n < 0 ? errno : EIO;
        return done > 0 ? static_cast<ssize_t>(done) : -1;
      }
      done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
  }
  static int seek(void* cookie, off64_t* offset, int whence) {
    const off64_t at = ::lseek64(static_cast<ReplacingFile*>(cookie)->fd_, *offset, whence);
    if (at < 0) return -1;
    *offset = at;
    return 0;
  }
  static int close(void* cookie) {
    auto* file = static_cast<ReplacingFile*>(cookie);
    const int rc = ::close(file->fd_);
    if (rc != 0 && file->writeError_ == 0) file->writeError_ = errno;
    file->fd_ = -1;
    return rc;
  }
};

// A device or pipe written in place keeps its own permissions.
bool ReplacingFile::setMode(mode_t mode) const { return fd_ >= 0 && (inPlace_ || ::fchmod(fd_, mode) == 0); }

bool ReplacingFile::openStream(int fd) {
  fd_ = fd;
  writeError_ = 0;
  stream_ = ::fopencookie(this, "wb", cookie_io_functions_t{nullptr, ReplacingFileIo::write, ReplacingFileIo::seek,
                                                            ReplacingFileIo::close});
  if (stream_) return true;
  error_ = errno;
  ::close(fd);
  fd_ = -1;
  return false;
}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::commit() {
  if (!stream_) return false;
  const bool flushed = std::fflush(stream_) == 0;
  if (error_ == 0 && (!flushed || std::ferror(stream_))) error_ = writeError_ != 0 ? writeError_ : EIO;
  if (inPlace_) {
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (error_ == 0 && !closed) error_ = writeError_ != 0 ? writeError_ : EIO;
    return error_ == 0;
  }
  // On the disk before it has a name: a crash after the rename never
  // leaves an empty file in the target's place.
  if (error_ == 0 && ::fsync(fd_) != 0) error_ = errno;
  // An unnamed file gets its temporary name now, complete.
  const Folder folder(folder_);
  if (error_ == 0 && temp_.empty()) error_ = nameUnnamed(fd_, folder, target_, temp_);
  // Renamed before it is closed: the name it has for a moment is taken
  // away at once, and the data are on the disk already. A group of the
  // target's folder keeps it until the group's commit.
  if (error_ == 0) {
    ReplacementGroup* group = currentGroup;
    error_ = group && group->holds(target_) ? group->keep(temp_, target_, fd_) : putInPlace(folder, temp_, target_);
  }
  if (error_ == 0) temp_.clear();
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (error_ == 0 && !closed) error_ = writeError_ != 0 ? writeError_ : EIO;
  if (error_ != 0 && !temp_.empty()) ::unlinkat(folder.fd, folder.name(temp_).c_str(), 0);
  temp_.clear();
  closeFolder(folder_);
  return error_ == 0;
}

void ReplacingFile::discard() {
  if (stream_) {
    std::fclose(stream_);
    stream_ = nullptr;
    if (!temp_.empty()) ::unlinkat(Folder(folder_).fd, Folder(folder_).name(temp_).c_str(), 0);
    temp_.clear();
  }
  closeFolder(folder_);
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

namespace {

// "cannot write FILE: why", the why in the user's terms where the file or
// its folder says it: a read-only file, a folder that is not there or may
// not be written.
[[noreturn]] void throwWriteError(const std::filesystem::path& file, int err) {
  const std::string context = "cannot write " + file.string();
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (err == EACCES && readOnlyFile(file)) throw Error(context + ": the file is read-only", err);
  if (err == ENOENT && !std::filesystem::is_directory(folder, ec))
    throw Error(context + ": the folder " + folder.string() + " is not there", err);
  if (err == EACCES && ::access(folder.c_str(), W_OK) != 0)
    throw Error(context + ": the folder " + folder.string() + " may not be written", err);
  throwSystemError(context, err);
}

}  // namespace

void replaceFile(const std::filesystem::path& file, std::string_view bytes) {
  ReplacingFile out(file);
  if (!out.isOpen()) throwWriteError(file, out.error());
  std::fwrite(bytes.data(), 1, bytes.size(), out.stream());
  if (!out.commit()) throwWriteError(file, out.error());
}

const std::filesystem::path* inputNamedBy(const std::filesystem::path& output,
                                          const std::vector<std::filesystem::path>& inputs) {
  for (const std::filesystem::path& input : inputs)
    if (sameFile(output, input)) return &input;
  return nullptr;
}

}  // namespace plat
