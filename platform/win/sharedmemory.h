// Named shared memory: a block of bytes that several processes of one user
// map under one name. The block lives while any process has it open; when the
// last user closes it (or ends, also by a crash) it is gone, and the next
// create makes a new zero-filled block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include "platform/win/error.h"
#include "platform/win/exports.h"

namespace plat {

// The block exists but no view of it could be mapped.
class PLAT_EXPORT MapError : public Error {
public:
  using Error::Error;
};

class PLAT_EXPORT SharedMemory {
public:
  // Creates the block, or opens it when a live block of that name exists
  // (then its size is the existing size, not `size`). A fresh block is
  // zero-filled; `initialize`, when given, runs on a fresh block before any
  // other process can open it. An empty name makes a block of this process
  // only. Throws plat::Error when the block cannot be made, MapError when
  // it cannot be mapped.
  static SharedMemory create(const std::string& name, std::size_t size,
                             const std::function<void(void*, std::size_t)>& initialize = {});
  // The block a library maps as it loads, named as create() names it. It is
  // the process's own, which no other process sees, where the block cannot
  // be made (a trace line names `what` and why) and where the process was
  // started only to print its help or version (it must leave nothing in the
  // run-time directory).
  static SharedMemory createAtLoad(const std::string& name, std::size_t size,
                                   const std::function<void(void*, std::size_t)>& initialize, const char* what);
  // Opens a live block; nothing when no process has one of that name open.
  static std::optional<SharedMemory> open(const std::string& name);

  SharedMemory(SharedMemory&& other) noexcept;
  SharedMemory& operator=(SharedMemory&& other) noexcept;
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;
  ~SharedMemory();
  // Ends this process's use of a named block as closing does (the last user
  // wipes it and removes its file) but keeps its pages mapped, for a block
  // that the process still reads while it ends.
  void release() noexcept;

  void* data() const { return data_; }
  std::size_t size() const { return size_; }
  const std::string& name() const { return name_; }
  // True when create() found a live block of that name.
  bool alreadyExisted() const { return alreadyExisted_; }

private:
  friend class Mutex;
  friend class Event;
  // The same for other kinds of named object, each kind with names of its own.
  static SharedMemory createKind(const char* kind, const std::string& name, std::size_t size,
                                 const std::function<void(void*, std::size_t)>& initialize);
  static std::optional<SharedMemory> openKind(const char* kind, const std::string& name);
  SharedMemory() = default;
  void attachLive();
  void removeAtEnd();
  void close() noexcept;
  // The last user's wipe and removal of the file; the caller closes.
  void giveUpName() noexcept;

  std::string name_;
  std::string path_;
  void* data_ = nullptr;
  std::size_t size_ = 0;
  int fd_ = -1;
  std::uint64_t cleanup_ = 0;  // the removal at the process's end
  bool alreadyExisted_ = false;
};

}  // namespace plat
