#include "comm/linkconfig/backups.h"

#include "comm/recordlink/recordlink.h"

#include "base/toolbase.h"
#include "platform/win/filedata.h"
#include "platform/win/paths.h"

#include <filesystem>

namespace linkconfig {

namespace {

const char* const kBackedUpFiles[] = {"Local.xml",        "STRMERROW.xml", "Library.XML",
                                      "MerrowServer.xml", "KAPCTCP.TBL",   "KAPCSEC.TXT"};

// The backup beside the other temporary output; none without that folder.
std::string backupPath(const char* file) {
  char dir[256] = "";
  if (UtilGetEnv("MERROWTMPDIR", dir, sizeof dir) != 0 || !dir[0]) return std::string();
  return plat::toLinuxPath(std::string(dir) + "\\" + file);
}

std::string homePath(const char* file) { return sharedFilePath(file); }

// Copies a file through a file beside the target, so a failed copy leaves
// the target as it was; with overwrite false an existing target is kept.
// Failures are not reported: each file stands on its own.
bool copyFile(const std::string& from, const std::string& to, bool overwrite) {
  std::error_code ec;
  if (to.empty() || !std::filesystem::is_regular_file(from, ec)) return false;
  if (!overwrite && std::filesystem::exists(std::filesystem::symlink_status(to, ec))) return false;
  try {
    plat::replaceFile(to, plat::readFileBytes(from));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void makeBackups() {
  for (const char* file : kBackedUpFiles) copyFile(homePath(file), backupPath(file), false);
}

void restoreBackups() {
  for (const char* file : kBackedUpFiles) {
    const std::string backup = backupPath(file);
    std::error_code ec;
    if (backup.empty() || !std::filesystem::exists(backup, ec)) continue;
    // A backup whose file could not be restored stays, so nothing is lost.
    if (copyFile(backup, homePath(file), true)) std::filesystem::remove(backup, ec);
  }
}

void removeBackups() {
  for (const char* file : kBackedUpFiles) {
    std::error_code ec;
    const std::string backup = backupPath(file);
    if (!backup.empty()) std::filesystem::remove(backup, ec);
  }
}

std::string ptfFileName() {
  char dir[256] = "";
  UtilGetEnv("MERROWINIDIR", dir, sizeof dir);
  return plat::toLinuxPath(std::string(dir) + "\\install\\kapirequ.txt");
}

}  // namespace linkconfig
