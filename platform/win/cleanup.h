// What a process made and removes when it ends: its named objects, sockets
// and temporary files. Each registers a removal that runs once when the
// process ends, by returning from main or exit(), by SIGTERM, SIGINT or
// SIGHUP (when the program left them at their default), or by endProcess().
// A signal is only noted by its handler (a byte into a pipe); a thread of
// the platform runs the removals and then lets the signal end the process
// as it would have, so the exit status still tells the signal.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/win/exports.h"
#include "platform/win/lockfile.h"

namespace plat {

using CleanupId = std::uint64_t;

// Runs `action` once at the process's end (never in a signal handler; the
// last registered first). An action that throws is passed over.
PLAT_EXPORT CleanupId atProcessEnd(std::function<void()> action);
// Takes the action back: true when it will not run (also for the id 0 of
// nothing registered); false once the end has begun (the action runs or
// ran, and what it uses must stay as it is).
PLAT_EXPORT bool cancelAtProcessEnd(CleanupId id);
// Runs the removals and ends the process with `status`, as _exit does.
[[noreturn]] PLAT_EXPORT void endProcess(int status);

// The user's lock that orders making, taking over, removing and sweeping of
// run-time objects and temporaries (a lock on the run-time directory, or
// on the folder an object is in, which leaves no file behind).
class PLAT_EXPORT RuntimeGuard {
public:
  RuntimeGuard();
  explicit RuntimeGuard(const std::filesystem::path& folder);

private:
  LockFile lock_;
};

// A temporary file or folder of this process: made under a fresh name,
// held by a shared lock while the process lives, and removed (a folder with
// everything in it) when the object goes or the process ends. The first
// make of a prefix in a folder removes what a process that ended without
// removing its own (a kill) left under that prefix: entries that nobody
// holds.
class PLAT_EXPORT Temporary {
public:
  enum class Kind { File, Folder };
  // "<folder>/<prefix>XXXXXX"; throws plat::Error when it cannot be made.
  static Temporary make(const std::filesystem::path& folder, const std::string& prefix, Kind kind);
  // The file of that name, made now (it must not exist yet), for a name
  // chosen before the file is wanted; `prefix` is the start of its name
  // that the sweep knows.
  static Temporary makeFile(const std::filesystem::path& path, const std::string& prefix);

  Temporary() = default;
  Temporary(Temporary&& other) noexcept;
  Temporary& operator=(Temporary&& other) noexcept;
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary();

  const std::filesystem::path& path() const { return path_; }
  // Removes it now; afterwards the object is empty.
  void remove() noexcept;

private:
  // Takes the new entry's descriptor: locked, still under its name, the
  // removal registered; empty (descriptor closed) when a sweep took it.
  static Temporary hold(const std::string& path, int fd);

  std::filesystem::path path_;
  int fd_ = -1;
  CleanupId cleanup_ = 0;
};

// Removes the entries "<prefix>XXXXXX" of the folder that belong to the user
// and that no live process holds.
PLAT_TEST_EXPORT void sweepTemporaries(const std::filesystem::path& folder, const std::string& prefix);

}  // namespace plat
