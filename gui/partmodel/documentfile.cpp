/*
 * Keeps the directory and file name of a design document and generates a name where one is
 * missing. A constructor splits or takes over the parts, and ensureFileName asks newObjectID for a
 * name, which in turn draws a number from nextObjectId. That number comes from a counter file in
 * the chosen folder, read and replaced under a lock shared between processes. Failures go through
 * raise, which reports to the manager if there is one and in either case does not return.
 */
#include "gui/partmodel/documentfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <sstream>
#include "platform/win/error.h"
#include "platform/win/filedata.h"

namespace {

// A null text gives an empty string. The cast to unsigned char is needed because toupper is
// undefined for negative char values.
std::string upper(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The throw after setError covers the null manager and keeps the promise of noreturn.
[[noreturn]] void raise(OrmelManager* manager, std::uint16_t number) {
  const auto n = static_cast<MgrErrNum>(number);
  if (manager) manager->setError(n);
  throw MgrException(n, 0, 0, 0, nullptr, ormel::ormelGetGlobalEnvironment());
}

// The counter file opened and locked; reopened when another process put a
// new file in its place while this one waited for the lock.
class LockedCounter {
public:
  explicit LockedCounter(const std::string& file) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      // Read access is enough for the lock and for reading the count, since the new count is
      // written by replacing the file and not through this descriptor.
      if (fd_ < 0) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd_ < 0) return;
      if (::flock(fd_, LOCK_EX) != 0) break;
      struct stat held {}, named {};
      // The lock belongs to the opened file, not to its name. If the name now leads to another
      // inode or device, the count read here would be stale, so the file is opened again.
      if (::fstat(fd_, &held) == 0 && ::stat(file.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
          held.st_dev == named.st_dev)
        return;
      ::close(fd_);
      fd_ = -1;
    }
    // Reached when the lock is refused or after 100 replaced files; the descriptor -1 tells
    // nextObjectId to fail.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  ~LockedCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  LockedCounter(const LockedCounter&) = delete;
  LockedCounter& operator=(const LockedCounter&) = delete;
  int fd() const { return fd_; }

private:
  int fd_ = -1;
};

}  // namespace

// The lock lasts until the function returns, so reading, checking and replacing form one step for
// other processes using it. A file holding "41is the next available ID " yields 42 and then begins
// with 42. An empty or newly created file yields 1.
unsigned long nextObjectId(OrmelManager* manager, const std::string& counterFile) {
  const LockedCounter lock(counterFile);
  if (lock.fd() < 0) raise(manager, kMgrIdFileNotWritten);
  std::string text;
  char chunk[256];
  for (ssize_t n; (n = ::read(lock.fd(), chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(n));

  unsigned long last = 0;
  if (!text.empty()) {
    // The last ID in decimal, then the five words of the counter text.
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    const std::size_t digits = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
      last = last * 10 + static_cast<unsigned long>(text[at] - '0');
      ++at;
    }
    if (at == digits) raise(manager, kMgrIdFileNoNumber);
    std::istringstream rest(text.substr(at));
    std::string words, word;
    for (int i = 0; i < 5; ++i) {
      if (!(rest >> word)) raise(manager, kMgrIdFileTooFewWords);
      words += (i ? " " : "") + word;
    }
    // Comparing the words keeps an unrelated file that happens to begin with a number from being
    // overwritten.
    if (words != kIdCounterText) raise(manager, kMgrIdFileWrongWords);
  }
  const unsigned long next = last + 1;
  try {
    plat::replaceFile(counterFile, std::to_string(next) + kIdCounterText + " ");
  } catch (const plat::Error&) {
    raise(manager, kMgrIdFileNotWritten);
  }
  return next;
}

// Four digits are the minimum width: 7 gives MSG0007 and 12345 gives MSG12345.
std::string makeMSGIndex(unsigned long n) {
  char text[32];
  std::snprintf(text, sizeof text, "MSG%04lu", n);
  return text;
}

DocumentFile::DocumentFile(OrmelManager* manager, const char* directory, const char* fileName, bool ensureName)
    : manager_(manager), directory_(directory ? directory : ""), fileName_(upper(fileName)) {
  if (ensureName) ensureFileName();
}

// The separator stays with the directory: "/docs/abc.odf" becomes "/docs/" and "ABC.ODF". A path
// ending in a separator has an empty name, which ensureName then fills.
DocumentFile::DocumentFile(OrmelManager* manager, const char* path, bool ensureName) : manager_(manager) {
  const std::string p = path ? path : "";
  const std::size_t sep = p.find_last_of("\\/");
  // A leading "/" is the root folder; a leading backslash names no folder.
  if (sep == 0 && p[0] == '\\') fail(kMgrPathOnlyLeadingSeparator);
  if (sep == std::string::npos) {
    fileName_ = upper(p.c_str());
  } else {
    fileName_ = upper(p.substr(sep + 1).c_str());
    directory_ = p.substr(0, sep + 1);
  }
  if (ensureName) ensureFileName();
}

std::string DocumentFile::path() const {
  if (directory_.empty() || directory_.back() == '/' || directory_.back() == '\\') return directory_ + fileName_;
  return directory_ + "/" + fileName_;
}

void DocumentFile::setFileName(const char* name) { fileName_ = upper(name); }
void DocumentFile::setDirectory(const char* directory) { directory_ = directory ? directory : ""; }

// A name already present is kept and uses up no ID.
void DocumentFile::ensureFileName(bool inCurrentDirectory) {
  if (fileName_.empty()) fileName_ = newObjectID(inCurrentDirectory) + ".ODF";
}

// ID 42 gives P0000042. The separator is added because the counter's file name is appended
// directly to the folder.
std::string DocumentFile::newObjectID(bool inCurrentDirectory) {
  std::string dir = inCurrentDirectory ? std::string() : directory_;
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  char text[32];
  std::snprintf(text, sizeof text, "P%07lu", nextObjectId(manager_, dir + kIdCounterFile));
  return text;
}

void DocumentFile::fail(std::uint16_t number) const { raise(manager_, number); }
