// Per-user directories of the tool set: where run-time objects (shared
// memory, events, mutexes, sockets), configuration (registry, profiles),
// state (logs) and the user's data (the stand-in host's members, projects)
// live on this machine.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include "platform/win/exports.h"

namespace plat {

// $OSTRIN_RUNTIME_DIR, else $XDG_RUNTIME_DIR/ostrin, else fallbackRuntimeDir().
// Created with mode 0700 when missing; throws plat::Error when it belongs to
// another user or others may enter it.
PLAT_EXPORT std::filesystem::path runtimeDir();
// /dev/shm/ostrin-<uid> (memory only), or /tmp/ostrin-<uid> on a machine
// without /dev/shm.
PLAT_TEST_EXPORT std::filesystem::path fallbackRuntimeDir();

// $OSTRIN_CONFIG_DIR, else $XDG_CONFIG_HOME/ostrin, else ~/.config/ostrin.
// Created (0700) when missing.
PLAT_EXPORT std::filesystem::path configDir();
// The same folder's name, made or not: for readers, which must not create it.
std::filesystem::path configDirName();

// $OSTRIN_DATA_DIR, else $XDG_DATA_HOME/ostrin, else ~/.local/share/ostrin:
// what a user expects to find again after the session ends (the run-time
// directory is emptied at logout). Created (0700) when missing; throws
// plat::Error when it belongs to another user.
PLAT_EXPORT std::filesystem::path dataDir();

// $OSTRIN_STATE_DIR, else $XDG_STATE_HOME/ostrin, else ~/.local/state/ostrin:
// what the programs keep between sessions that is neither a setting nor the
// user's data (logs). Created (0700) when missing; throws
// plat::Error when it belongs to another user.
PLAT_EXPORT std::filesystem::path stateDir();

// The file in the run-time directory that stands for the named object of the
// given kind ("shm", "mutex", "event"): kind, a dot and the name with every
// character outside [A-Za-z0-9._-] written as %XX, so "\" and "/" in a name
// never reach the file system as separators. Names keep their case.
PLAT_EXPORT std::filesystem::path runtimeObjectPath(std::string_view kind, std::string_view name);

// A folder only its user may enter: created (with its parents) when missing,
// made 0700; throws plat::Error when it is a symbolic link, is not a folder
// or belongs to another user. The check of the run-time, data and
// temporary directories, and of every folder whose name others can guess.
PLAT_EXPORT std::filesystem::path privateDirectory(const std::filesystem::path& dir);

// A file name as a user typed it, read as the shell reads it: "~" alone or
// before a "/" is the home folder, any other relative name is taken against
// `relativeTo`. The result is normalised ("a/../b" is "b").
PLAT_EXPORT std::filesystem::path typedPath(const std::string& typed, const std::filesystem::path& relativeTo);

}  // namespace plat
