// Events and mutexes, named (shared by the processes of one user) or unnamed
// (this process only, given an empty name).
#pragma once

#include "platform/win/sharedmemory.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "platform/win/exports.h"

namespace plat {

using Timeout = std::chrono::milliseconds;
inline constexpr Timeout kWaitForever{-1};

enum class WaitResult {
  Signaled,   // the event was set, or the mutex is now ours
  Abandoned,  // the mutex is ours, but its owner ended while holding it
  TimedOut,
};

// A mutex as the tool set knows it: owned by a thread, which may take it
// again and must release it as often as it took it. When the owning thread or
// its process ends without releasing it, the next taker gets it with
// WaitResult::Abandoned (the data it guards may be half-changed).
class PLAT_EXPORT Mutex {
public:
  // Creates the mutex or opens the live one of that name. `initiallyOwned`
  // makes the calling thread the owner of a newly created mutex.
  static Mutex create(const std::string& name, bool initiallyOwned = false);
  static std::optional<Mutex> open(const std::string& name);
  // A mutex of this process only, without a name: no shared memory is made
  // for it, so it is cheap to have many.
  static Mutex createLocal(bool initiallyOwned = false);

  bool alreadyExisted() const { return block_.alreadyExisted(); }
  const std::string& name() const { return block_.name(); }
  WaitResult lock(Timeout timeout = kWaitForever);
  // False when the calling thread does not own the mutex.
  bool unlock();

private:
  explicit Mutex(SharedMemory block) : block_(std::move(block)) {}
  // The mutex's state: in the shared block, or the process's own.
  void* state() const;
  SharedMemory block_;
  std::shared_ptr<void> local_;
};

// An event: manual reset (stays set until reset, releasing every waiter) or
// automatic reset (a set releases exactly one waiter and clears itself).
class PLAT_EXPORT Event {
public:
  // Creates the event or opens the live one of that name; the kind and the
  // initial state apply only to a newly created event.
  static Event create(const std::string& name, bool manualReset, bool initiallySet = false);
  static std::optional<Event> open(const std::string& name);

  bool alreadyExisted() const { return block_.alreadyExisted(); }
  const std::string& name() const { return block_.name(); }
  bool manualReset() const;
  void set();
  void reset();
  // Releases the threads waiting now (manual reset) or one of them
  // (automatic reset) and leaves the event reset.
  void pulse();
  // Signaled or TimedOut.
  WaitResult wait(Timeout timeout = kWaitForever);

private:
  friend std::optional<std::size_t> waitForAny(const std::vector<Event*>&, Timeout);
  Event(SharedMemory block, std::shared_ptr<SharedMemory> bus)
      : block_(std::move(block)), bus_(std::move(bus)) {}
  void wake();
  static std::shared_ptr<SharedMemory> busFor(bool named);
  SharedMemory block_;
  std::shared_ptr<SharedMemory> bus_;  // wakes the waits on several events
};

// Waits until one of the events is signalled and returns its index (the
// lowest one when several are); nothing on time-out.
PLAT_TEST_EXPORT std::optional<std::size_t> waitForAny(const std::vector<Event*>& events,
                                                       Timeout timeout = kWaitForever);

}  // namespace plat
