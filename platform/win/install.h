// The install tree: the parent of the lib/ folder that holds libplatwin.so
// (the staging tree when run from the build), or $OSTRIN_HOME when set.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include "platform/win/exports.h"

namespace plat {

enum class InstallDir { Bin, Lib, Res, Help, System, Samples };

PLAT_EXPORT std::filesystem::path installDir();

// installDir() / "bin", "lib", "res", "help", "system" or "samples".
PLAT_EXPORT std::filesystem::path installDir(InstallDir which);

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

}  // namespace plat
