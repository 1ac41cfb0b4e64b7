#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/win/install.h"
#include "platform/win/paths.h"
#include "workbench/actionfile/actionfile.h"
#include "workbench/actionfile/internal.h"
#include "workbench/itemhelpers/itemhelpers.h"
#include "workbench/itemhelpers/safefile.h"

namespace actionfile {

bool nextLine(InFile& in, IString& line, int& lineNumber) {
  for (;;) {
    IString& read = in.lineRead();
    if (in.good()) {
      lineNumber = in.getLineNumber();
      line = read;
      return true;
    }
    // The reader reports the end on a last line without a line end; that
    // line still counts.
    IString last = read;
    if (!last.empty() && last[last.length()] == '\r') last.remove(last.length());
    last.strip();
    if (last.empty() || last.word(1).subString(1, 2) == "//") return false;
    lineNumber = in.getLineNumber() + 1;
    line = last;
    read = IString();
    return true;
  }
}

IString valueOf(const IString& line) {
  if (line.numWords() < 2) return IString();
  IString value = line.subString(line.indexOfWord(2));
  while (!value.empty() && std::strchr(" \t\r\n\v\f", value[value.length()]))
    value.remove(value.length());
  return value;
}

bool takeStatus(const IString& path, struct stat& status) {
  std::memset(&status, 0, sizeof status);
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  status.st_dev = st.st_dev;
  status.st_ino = st.st_ino;
  status.st_size = st.st_size;
  status.st_mtim = st.st_mtim;
  return true;
}

bool sameStatus(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

IString shippedPath(const IString& fileName) {
  const std::string inSettings = plat::joinPath(shippedFilesDir().str(), fileName.str());
  std::error_code ec;
  if (std::filesystem::exists(inSettings, ec)) return IString(inSettings);
  // Without a copy in the settings directory, the installed tree's own.
  const std::filesystem::path installed = plat::installDir(plat::InstallDir::System) / fileName.str();
  if (std::filesystem::exists(installed, ec)) return IString(installed.string());
  return IString(inSettings);
}

IString fileNamePart(const IString& path) { return IString(plat::fileNameOf(path.str())); }

void copyShipped(const IString& shipped, const IString& target) {
  copyLocalFile(shipped, target, 1);
}

}  // namespace actionfile

IString actionFileSettingsDir() {
  char buffer[256];
  if (UtilGetEnv("MERROWINIDIR", buffer, sizeof buffer) != 0 || !buffer[0]) return IString("/");
  return IString(plat::toLinuxPath(buffer));
}

IString shippedFilesDir() {
  return IString(plat::joinPath(actionFileSettingsDir().str(), "SYSTEM"));
}

ActionFileLock::ActionFileLock(const IString& fileName)
    : lock_(std::make_unique<wbfile::UpdateLock>(fileName.str())) {}

ActionFileLock::~ActionFileLock() = default;
