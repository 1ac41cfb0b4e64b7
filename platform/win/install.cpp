#include "platform/win/install.h"

#include <dlfcn.h>

#include <cstdlib>
#include <system_error>

#include "platform/win/error.h"
#include "platform/win/paths.h"

namespace plat {

namespace {

// Where this library was loaded from, found once: <install>/lib/libplatwin.so.
std::filesystem::path loadedInstallDir() {
  static const std::filesystem::path dir = [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&loadedInstallDir), &info) == 0 || !info.dli_fname)
      throw Error("cannot find the install directory: the platform library has no file name");
    std::error_code ec;
    std::filesystem::path lib = std::filesystem::canonical(info.dli_fname, ec);
    if (ec) lib = std::filesystem::absolute(info.dli_fname);
    return lib.parent_path().parent_path();
  }();
  return dir;
}

}  // namespace

std::filesystem::path installDir() {
  if (const char* home = std::getenv("OSTRIN_HOME"); home && *home) return home;
  return loadedInstallDir();
}

std::filesystem::path installDir(InstallDir which) {
  switch (which) {
    case InstallDir::Bin: return installDir() / "bin";
    case InstallDir::Lib: return installDir() / "lib";
    case InstallDir::Res: return installDir() / "res";
    case InstallDir::Help: return installDir() / "help";
    case InstallDir::System: return installDir() / "system";
    case InstallDir::Samples: return installDir() / "samples";
  }
  return installDir();
}

std::filesystem::path programDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) throwSystemError("cannot find the program's directory", ec.value());
  return exe.parent_path();
}

std::optional<std::filesystem::path> findDataFile(std::string_view name) {
  const std::string path = toLinuxPath(name);
  const std::string dir = directoryOf(path);
  const std::string file = fileNameOf(path);
  if (!dir.empty()) return findFileNoCase(dir, file);
  if (auto found = findFileNoCase(installDir(InstallDir::Res), file)) return found;
  return findFileNoCase(programDir(), file);
}

std::optional<std::filesystem::path> findToolProgram(std::string_view name) {
  std::string file = toLinuxPath(name);
  if (file.empty() || file.find('/') != std::string::npos) return std::nullopt;
  if (equalsNoCase(extensionOf(file), ".exe")) file = withoutExtension(file);
  try {
    return findFileNoCase(installDir(InstallDir::Bin), file);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace plat
