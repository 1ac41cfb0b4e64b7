// The install tree, in one of two layouts, told apart by where the platform
// library (libplatwin.so) lies:
//   staged      ROOT/bin, ROOT/lib, ROOT/res ... (build/stage, a copied tree,
//               $OSTRIN_HOME): one folder holds everything
//   installed   PREFIX/bin, PREFIX/lib/ostrin (the library's folder) and
//               the data root PREFIX/share/ostrin with res, help, system ...
// $OSTRIN_HOME, when set, names the root (a staged tree, or the data root of
// an installed one).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include "platform/win/exports.h"

namespace plat {

enum class InstallDir { Bin, Lib, Res, Help, System, Samples };

// The root of the tool set's data: the staged tree's folder, or
// PREFIX/share/ostrin of an installed one ("%INSTALLDIR%" of the machine
// store, the folder that holds "registry", "system", "standins" ...).
PLAT_EXPORT std::filesystem::path installDir();

// The programs' folder, the private libraries' folder, and res/, help/,
// system/ and samples/ of the data root.
PLAT_EXPORT std::filesystem::path installDir(InstallDir which);

// A file of the tree of root (a root installDir() may answer) named as in
// the staged tree ("bin/merrowedit", "lib/libplatwin.so", "system/x"): in
// an installed layout bin/ and lib/ are the prefix's bin/ and lib/ostrin/,
// share/ the prefix's share/, and the rest lies under the data root.
PLAT_EXPORT std::filesystem::path installedPath(const std::filesystem::path& root,
                                                const std::filesystem::path& staged);

// The folder of the running program (beside which a program may keep its
// own resource libraries and message files).
std::filesystem::path programDir();

// A data file of the tool set (resource library, message file) by its name,
// matched without case: with a path, in that folder only; else in res/,
// then beside the running program. Nothing when it is in neither.
PLAT_EXPORT std::optional<std::filesystem::path> findDataFile(std::string_view name);

// A program of the tool set by its bare name, in bin/ and matched without
// case (".EXE" optional); nothing when the name has a folder or bin/ holds
// no such program.
PLAT_EXPORT std::optional<std::filesystem::path> findToolProgram(std::string_view name);

// What to start for a program of the tool set: its file in bin/ as
// findToolProgram finds it, else the name itself, looked up along PATH.
inline std::string toolProgramToStart(std::string_view name) {
  if (const std::optional<std::filesystem::path> found = findToolProgram(name)) return found->string();
  return std::string(name);
}

}  // namespace plat
