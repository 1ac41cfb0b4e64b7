// The designer's turn at the host request layer: one process-wide timed
// lock, waited for through the installed waiter where the caller's thread
// must keep serving its windows.
#include "forms/formextract/hostturn.h"

#include <chrono>
#include <mutex>
#include <utility>

namespace {

std::recursive_timed_mutex& turn() {
  static std::recursive_timed_mutex lock;
  return lock;
}

std::mutex waiterLock;
// The library that installs a waiter takes it back before it is unloaded,
// so no function of an unloaded library is left here to destroy.
HostTurn::Waiter& waiter() {
  static HostTurn::Waiter fn;
  return fn;
}

}  // namespace

HostTurn::HostTurn(unsigned long waitMs) {
  if (turn().try_lock()) {
    held_ = true;
    return;
  }
  Waiter wait;
  {
    std::lock_guard<std::mutex> hold(waiterLock);
    wait = waiter();
  }
  // The turn is taken once, however often the waiter asks after that.
  bool got = false;
  const int waited = wait ? wait([&got] { return got = got || turn().try_lock(); }, waitMs) : -1;
  held_ = got || (waited < 0 && turn().try_lock_for(std::chrono::milliseconds(waitMs)));
}

HostTurn::~HostTurn() {
  if (held_) turn().unlock();
}

void HostTurn::setWaiter(Waiter fn) {
  std::lock_guard<std::mutex> hold(waiterLock);
  waiter() = std::move(fn);
}
