#include "comm/linkconfig/backups.h"

#include "comm/recordlink/recordlink.h"

#include "base/toolbase.h"
#include "platform/win/paths.h"

#include <filesystem>

namespace linkconfig {

namespace {

const char* const kBackedUpFiles[] = {"Local.xml",        "STRMERROW.xml", "Library.XML",
                                      "MerrowServer.xml", "KAPCTCP.TBL",   "KAPCSEC.TXT"};

std::string backupPath(const char* file) {
  char dir[256] = "";
  UtilGetEnv("MERROWTMPDIR", dir, sizeof dir);
  return plat::toLinuxPath(std::string(dir) + "\\" + file);
}

std::string homePath(const char* file) { return sharedFilePath(file); }

// Copies a file; with overwrite false an existing target is kept. Failures
// are not reported: each file stands on its own.
bool copyFile(const std::string& from, const std::string& to, bool overwrite) {
  std::error_code ec;
  if (!std::filesystem::exists(from, ec)) return false;
  const auto option = overwrite ? std::filesystem::copy_options::overwrite_existing
                                : std::filesystem::copy_options::skip_existing;
  return std::filesystem::copy_file(from, to, option, ec) && !ec;
}

}  // namespace

void makeBackups() {
  for (const char* file : kBackedUpFiles) copyFile(homePath(file), backupPath(file), false);
}

void restoreBackups() {
  for (const char* file : kBackedUpFiles) {
    const std::string backup = backupPath(file);
    std::error_code ec;
    if (!std::filesystem::exists(backup, ec)) continue;
    copyFile(backup, homePath(file), true);
    std::filesystem::remove(backup, ec);
  }
}

void removeBackups() {
  for (const char* file : kBackedUpFiles) {
    std::error_code ec;
    std::filesystem::remove(backupPath(file), ec);
  }
}

std::string ptfFileName() {
  char dir[256] = "";
  UtilGetEnv("MERROWINIDIR", dir, sizeof dir);
  return plat::toLinuxPath(std::string(dir) + "\\install\\kapirequ.txt");
}

}  // namespace linkconfig
