// The worker side of a host call run under the time-out guard.
#pragma once

#include "platform/win/sync.h"

#include <optional>

namespace formmodel {

// Holds the guard's event reset while the worker's host call runs and sets
// it when the call is over, so that the guard gives up only a call still
// waiting for the host. Without the event the call runs unguarded.
class GuardedWork {
public:
  explicit GuardedWork(const char* event) {
    try {
      busy_ = plat::Event::create(event, true, false);
      busy_->reset();
    } catch (...) {
      busy_.reset();
    }
  }
  ~GuardedWork() {
    if (busy_) busy_->set();
  }
  GuardedWork(const GuardedWork&) = delete;
  GuardedWork& operator=(const GuardedWork&) = delete;

private:
  std::optional<plat::Event> busy_;
};

}  // namespace formmodel
