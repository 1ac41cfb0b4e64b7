/*
 * Takes an installed service pack off an installation without losing program files that other
 * software shares with it. The run goes in phases: registry checks, backup copies, one installer
 * call for each registered product, then a comparison of every copied file with its copy. The list
 * of finished copies links the phases, as it drives the clean-up after a failed backup as well as
 * the restore at the end. Helpers turn errors into a message, a reason or an empty result, which
 * leaves the choice between stopping and going on to the main routine.
 */
#include "tools/packremover/packremover.h"

#include <chrono>
#include <cstdio>
#include <system_error>

#include <unistd.h>

#include "platform/win/dirs.h"
#include "platform/win/error.h"
#include "platform/win/filedata.h"
#include "platform/win/install.h"
#include "platform/win/process.h"
#include "platform/win/registry.h"

namespace packremover {

namespace fs = std::filesystem;

namespace {

void report(const std::string& text) { std::fprintf(stderr, "packremover: %s\n", text.c_str()); }

// A missing key and a registry error both come back as nullopt, though only the error is reported
// here. Callers need no handler of their own and treat an unreadable value like an absent one.
std::optional<std::string> readRegistryString(plat::RegRoot root, const std::string& path, const std::string& name) {
  try {
    const std::optional<plat::RegKey> key = plat::RegKey::open(root, path);
    if (!key) return std::nullopt;
    return key->queryString(name);
  } catch (const plat::Error& e) {
    report(e.what());
    return std::nullopt;
  }
}

bool registryKeyExists(plat::RegRoot root, const std::string& path) {
  try {
    return plat::RegKey::open(root, path).has_value();
  } catch (const plat::Error& e) {
    report(e.what());
    return false;
  }
}

// Copies a file whole (written beside the target, then renamed), with the
// source's permissions. False, with the reason, when any step fails.
bool copyWhole(const fs::path& from, const fs::path& to, std::string& why) {
  try {
    // The rename puts a new file at the target, so the permissions have to be set afterwards. An
    // exception from the read or the write ends up as the text in why.
    plat::replaceFile(to, plat::readFileBytes(from));
    std::error_code error;
    fs::permissions(to, fs::status(from).permissions(), error);
    if (error) {
      why = "cannot set the permissions of " + to.string() + ": " + error.message();
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    why = e.what();
    return false;
  }
}

// A file that cannot be read counts as different, so run() then tries to put the copy back instead
// of taking the original as intact.
bool sameContents(const fs::path& a, const fs::path& b) {
  try {
    return plat::readFileBytes(a) == plat::readFileBytes(b);
  } catch (const std::exception&) {
    return false;
  }
}

// The system installer: "msiexec" of the search path, else the one the
// install tree carries in its bin folder (the stand-in beside this program).
std::string installerProgram() {
  constexpr const char* kInstaller = "msiexec";
  const std::string path = plat::getEnv("PATH").value_or("");
  // For "/a:/b" the first pass takes "/a" and moves to 3; the second finds no colon, takes "/b" up
  // to 5 and moves to 6, which ends the loop. An empty PATH gives one pass with an empty entry.
  for (std::size_t at = 0; at <= path.size();) {
    std::size_t end = path.find(':', at);
    if (end == std::string::npos) end = path.size();
    const std::string dir = path.substr(at, end - at);
    at = end + 1;
    // The search only decides whether the name will do: the bare name is returned, not the folder
    // it was found in. Empty entries are skipped.
    if (!dir.empty() && ::access((fs::path(dir) / kInstaller).c_str(), X_OK) == 0) return kInstaller;
  }
  const fs::path own = plat::installDir(plat::InstallDir::Bin) / kInstaller;
  return ::access(own.c_str(), X_OK) == 0 ? own.string() : kInstaller;
}

// Entries are added only after a copy is complete, so each one can be used for a restore.
struct Backup {
  fs::path original;
  fs::path copy;
};

}  // namespace

// Every backupDir here must also be listed in dropBackupFolders in run(), or its emptied folder
// stays behind. Files that share a backup folder need different file names, because the copy keeps
// only the last part of the path.
std::vector<ProtectedFile> protectedFiles() {
  // The editor program in the install tree's root folder; the programs and
  // libraries the whole family shares beside the system files.
  return {
      {"bin/merrowedit", "backup"},
      {"bin/hostdaemon", "system/backup"},
      {"lib/libplatwin.so", "system/backup"},
      {"lib/libclasslib.so", "system/backup"},
      {"lib/libclasslibgui.so", "system/backup"},
      {"lib/libtoolbase.so", "system/backup"},
      {"lib/librecordlink.so", "system/backup"},
      {"lib/liblinkdialogs.so", "system/backup"},
      {"lib/liblinkconfig.so", "system/backup"},
      {"lib/libhostquery.so", "system/backup"},
      {"lib/libhostapi.so", "system/backup"},
      // The process-shared communication area lives in the channel library,
      // in both of its builds.
      {"lib/liblinkpipe.so", "system/backup"},
      {"lib/liblinkpipealt.so", "system/backup"},
      {"lib/libopenhelper.so", "system/backup"},
      {"lib/libhostbase.so", "system/backup"},
      {"lib/libverifyhost.so", "system/backup"},
  };
}

std::vector<std::string> removalArguments(const Product& product, const std::string& installDir, bool log,
                                          const fs::path& logDir) {
  // Each element is one argument, so a directory with spaces or quotes is not quoted here. With
  // /i, the property REMOVE=ALL makes Windows Installer take the product off; /qn keeps it silent
  // and ReallySuppress prevents a restart.
  std::vector<std::string> arguments{"/qn", "/i{" + std::string(product.code) + "}", "REMOVE=ALL",
                                     "INSTALLDIR=" + installDir, "REBOOT=ReallySuppress"};
  if (log) {
    // The switch takes the next argument as its file, so these two stay together and in this
    // order. Log number 39 gives hexlorsp39.log.
    arguments.push_back("/l*v");
    arguments.push_back((logDir / ("hexlorsp" + std::to_string(product.logNumber) + ".log")).string());
  }
  return arguments;
}

std::optional<int> invokeIndividualInstall(const std::string& program, const std::vector<std::string>& arguments,
                                           unsigned timeLimitMs) {
  // Held in an optional so that only the start is inside the try block while the process outlives
  // it.
  std::optional<plat::Process> process;
  try {
    plat::ProcessOptions options;
    options.hidden = true;
    process.emplace(plat::Process::start(program, arguments, options));
  } catch (const plat::Error& e) {
    report(e.what());
    return std::nullopt;
  }
  const auto step = std::chrono::milliseconds(5000);
  auto waited = std::chrono::milliseconds(0);
  for (;;) {
    auto slice = step;
    // The last slice is cut to what is left of the limit: 12000 ms is waited as 5000, 5000 and
    // 2000.
    if (timeLimitMs != 0) slice = std::min(step, std::chrono::milliseconds(timeLimitMs) - waited);
    // Asked before the limit is checked, so a program that ends within the last slice still gives
    // its exit code and is not killed.
    if (std::optional<int> code = process->wait(slice)) return code;
    waited += slice;
    std::fputs("DB: invokeIndividualInstall - wait for process to end...\n", stdout);
    std::fflush(stdout);
    if (timeLimitMs != 0 && waited >= std::chrono::milliseconds(timeLimitMs)) {
      report(program + " did not end within " + std::to_string(timeLimitMs) + " ms; it was stopped");
      process->kill();
      return std::nullopt;
    }
  }
}

int run() {
  using plat::RegRoot;
  const std::optional<std::string> vrm = readRegistryString(RegRoot::LocalMachine, kInstallKey, "VRM");
  if (!vrm || *vrm != kRequiredVrm) {
    report(std::string("no installation of version ") + kRequiredVrm + " is registered; nothing was changed");
    return kNotApplicable;
  }
  const std::optional<std::string> level = readRegistryString(RegRoot::LocalMachine, kInstallKey, "ServicePackLevel");
  if (!level || *level == "0") {
    report("no service pack is installed; nothing was changed");
    return kNotApplicable;
  }
  // Unlike the other values, this one is read from the current user's part of the registry. A
  // missing value means no logs.
  const bool log = readRegistryString(RegRoot::CurrentUser, kTransientKey, "LogISWI").value_or("") == "1";
  std::optional<std::string> directory = readRegistryString(RegRoot::LocalMachine, kInstallKey, "HexloDirectory");
  if (!directory || directory->empty()) {
    report("the install key names no install directory; nothing was changed");
    return kNotApplicable;
  }
  // The check above makes back() valid on this string. The shortened form is also what the
  // installer gets as INSTALLDIR.
  if (directory->back() == '\\' || directory->back() == '/') directory->pop_back();
  const fs::path root(*directory);

  // Every shared file that is there is copied before anything is removed; a
  // copy that fails stops the run before any removal.
  std::vector<Backup> backups;
  // Later steps only ever change this to kFailed, so a success never hides an earlier failure.
  int status = kRemoved;
  // The backup folders go when they are empty; one that holds other files is
  // left as it is.
  auto dropBackupFolders = [&] {
    // Only the last folder of each path is removed; a "system" folder made for the backups
    // remains.
    for (const char* folder : {"system/backup", "backup"}) {
      std::error_code error;
      const fs::path dir = plat::installedPath(root, folder);
      if (fs::is_directory(dir, error) && fs::is_empty(dir, error)) fs::remove(dir, error);
    }
  };
  auto dropBackups = [&] {
    for (const Backup& b : backups) {
      std::error_code ignored;
      fs::remove(b.copy, ignored);
    }
    dropBackupFolders();
  };
  for (const ProtectedFile& file : protectedFiles()) {
    const fs::path original = plat::installedPath(root, file.path);
    std::error_code error;
    // A file skipped here gets no Backup entry, so the restore does not create it either.
    if (!fs::is_regular_file(original, error)) continue;
    const fs::path folder = plat::installedPath(root, file.backupDir);
    fs::create_directories(folder, error);
    const Backup backup{original, folder / original.filename()};
    std::string why;
    // When the folder could not be made, error is set and the copy is not tried; the message then
    // takes its reason from error instead of why.
    if (error || !copyWhole(original, backup.copy, why)) {
      report("cannot back up " + original.string() + ": " + (error ? error.message() : why) +
             "; nothing was removed");
      dropBackups();
      return kFailed;
    }
    backups.push_back(backup);
  }

  const std::string installer = installerProgram();
  for (const Product& product : kProducts) {
    if (!registryKeyExists(RegRoot::LocalMachine, std::string(kUninstallKey) + "{" + product.code + "}")) continue;
    // No time limit is passed, so this waits for as long as the installer runs. A failure does not
    // end the loop: the remaining products still get their turn.
    const std::optional<int> code =
        invokeIndividualInstall(installer, removalArguments(product, *directory, log, plat::configDir()));
    if (!code) {
      report(std::string("the installer could not remove {") + product.code + "}");
      status = kFailed;
    } else if (*code != 0) {
      report(std::string("the installer failed to remove {") + product.code + "} (exit code " +
             std::to_string(*code) + ")");
      status = kFailed;
    }
  }

  // A file a removal took away or changed gets its copy back; a file left as
  // it was is not written. A copy is deleted only once its file is sound.
  for (const Backup& b : backups) {
    std::error_code error;
    const bool unchanged = fs::is_regular_file(b.original, error) && sameContents(b.original, b.copy);
    std::string why;
    if (!unchanged && !copyWhole(b.copy, b.original, why)) {
      report("cannot restore " + b.original.string() + " (its copy stays in " + b.copy.parent_path().string() +
             "): " + why);
      status = kFailed;
      // Skipping the deletion keeps the only good copy, and the folder, no longer empty, survives
      // dropBackupFolders().
      continue;
    }
    // remove() also returns false when the copy is already gone, which is no failure; only a set
    // error counts.
    if (!fs::remove(b.copy, error) && error) {
      report("cannot delete the backup copy " + b.copy.string() + ": " + error.message());
      status = kFailed;
    }
  }
  dropBackupFolders();
  return status;
}

}  // namespace packremover
