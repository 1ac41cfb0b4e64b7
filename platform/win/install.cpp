/*
 * Works out where the tool set's programs, libraries and data lie, and finds single files there.
 * The data root comes from OSTRIN_HOME or else from the path of the loaded platform library, and
 * layoutOf derives the other folders from it. The variable is read again on each call, while the
 * library's place is kept once found. The two find functions then match a name without case in
 * those folders.
 */
#include "platform/win/install.h"

#include <dlfcn.h>

#include <cstdlib>
#include <system_error>

#include "platform/win/error.h"
#include "platform/win/paths.h"

namespace plat {

namespace {

namespace fs = std::filesystem;

// The tool set's folder in an installed layout: PREFIX/lib/ostrin for its
// libraries, PREFIX/share/ostrin for its data.
constexpr const char* kFolderName = "ostrin";

// A folder's path without a trailing separator.
fs::path folderPath(const fs::path& dir) {
  fs::path path = dir.lexically_normal();
  // "/opt/x/" normalizes with its last separator and so has an empty filename; its parent is
  // "/opt/x". Without this step the name tests in layoutOf would miss such a root. "/" stays "/".
  return path.has_filename() || !path.has_parent_path() ? path : path.parent_path();
}

// The tree whose data root is root, in the layout it has.
struct Layout {
  fs::path root;
  fs::path bin;
  fs::path lib;
  fs::path share;
  bool installed = false;
};

Layout layoutOf(const fs::path& dataRoot) {
  const fs::path root = folderPath(dataRoot);
  if (root.filename() == kFolderName && root.parent_path().filename() == "share") {
    const fs::path prefix = root.parent_path().parent_path();
    std::error_code ec;
    // The names alone do not decide: a root ending in share/ostrin with no lib/ostrin beside its
    // share folder counts as staged.
    if (fs::is_directory(prefix / "lib" / kFolderName, ec))
      return {root, prefix / "bin", prefix / "lib" / kFolderName, prefix / "share", true};
  }
  return {root, root / "bin", root / "lib", root / "share", false};
}

// The data root of the tree this library was loaded from, found once:
// <root>/lib/libplatwin.so staged, PREFIX/lib/ostrin/libplatwin.so installed.
fs::path loadedInstallDir() {
  static const fs::path dir = [] {
    Dl_info info{};
    // The address of a function in this library makes dladdr report this library's file. A throw
    // leaves dir unset, so the next call tries again.
    if (dladdr(reinterpret_cast<void*>(&loadedInstallDir), &info) == 0 || !info.dli_fname)
      throw Error("cannot find the install directory: the platform library has no file name");
    std::error_code ec;
    // Links are resolved first, so a library reached through a link elsewhere still leads to its
    // real tree.
    fs::path lib = fs::canonical(info.dli_fname, ec);
    if (ec) lib = fs::absolute(info.dli_fname);
    const fs::path folder = lib.parent_path();
    if (folder.filename() == kFolderName && folder.parent_path().filename() == "lib")
      return folder.parent_path().parent_path() / "share" / kFolderName;
    return folder.parent_path();
  }();
  return dir;
}

}  // namespace

std::filesystem::path installDir() {
  // An empty OSTRIN_HOME counts as unset.
  if (const char* home = std::getenv("OSTRIN_HOME"); home && *home) return folderPath(home);
  return loadedInstallDir();
}

std::filesystem::path installDir(InstallDir which) {
  switch (which) {
    case InstallDir::Bin: return layoutOf(installDir()).bin;
    case InstallDir::Lib: return layoutOf(installDir()).lib;
    case InstallDir::Res: return installDir() / "res";
    case InstallDir::Help: return installDir() / "help";
    case InstallDir::System: return installDir() / "system";
    case InstallDir::Samples: return installDir() / "samples";
  }
  return installDir();
}

std::filesystem::path installedPath(const std::filesystem::path& root, const std::filesystem::path& staged) {
  const Layout layout = layoutOf(root);
  // The empty path must leave here, since the code below dereferences its first component.
  if (!layout.installed || staged.empty()) return layout.root / staged;
  const fs::path first = *staged.begin();
  const fs::path rest = staged.lexically_relative(first);
  if (first == "bin") return layout.bin / rest;
  if (first == "lib") return layout.lib / rest;
  if (first == "share") return layout.share / rest;
  return layout.root / staged;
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
  // The drive is already gone, so "C:x.msg" has no folder and is searched for as a bare name.
  if (!dir.empty()) return findFileNoCase(dir, file);
  if (auto found = findFileNoCase(installDir(InstallDir::Res), file)) return found;
  return findFileNoCase(programDir(), file);
}

std::optional<std::filesystem::path> findToolProgram(std::string_view name) {
  std::string file = toLinuxPath(name);
  if (file.empty() || file.find('/') != std::string::npos) return std::nullopt;
  if (equalsNoCase(extensionOf(file), ".exe")) file = withoutExtension(file);
  // installDir may throw; answering nothing lets toolProgramToStart fall back to the plain name.
  try {
    return findFileNoCase(installDir(InstallDir::Bin), file);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace plat
