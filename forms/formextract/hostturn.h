// The designer's turn at the host request layer. The layer serves one call
// at a time, and a call that a time-out guard gave up still runs to its end
// on its worker: every call of the designer into the layer holds the turn,
// so a later call waits for the given-up one instead of meeting it inside
// the layer.
#pragma once

#include <functional>
#include "platform/win/exports.h"

class PLAT_EXPORT HostTurn {
 public:
  // How long a call waits for the turn before it counts the host as busy.
  static constexpr unsigned long kWaitMs = 30000;

  // Takes the turn, waiting up to waitMs. The thread that holds it may take
  // it again (a request's close inside the request).
  explicit HostTurn(unsigned long waitMs = kWaitMs);
  ~HostTurn();
  HostTurn(const HostTurn&) = delete;
  HostTurn& operator=(const HostTurn&) = delete;
  bool held() const { return held_; }

  // How a thread that must not block (the GUI thread) waits: take() tries
  // the turn once and answers whether it is held now; the waiter keeps
  // trying for up to ms and answers 1 (held) or 0 (not had), or -1 when the
  // calling thread is not its own (the turn is then waited for plainly).
  using Waiter = std::function<int(const std::function<bool()>& take, unsigned long ms)>;
  // A library that installs a waiter takes it back (null) before it is
  // unloaded.
  static void setWaiter(Waiter waiter);

 private:
  bool held_ = false;
};

// Runs call in the turn; busy is the answer when the turn was not had.
template <class Call>
auto inHostTurn(Call call, decltype(call()) busy) -> decltype(call()) {
  const HostTurn turn;
  return turn.held() ? call() : busy;
}
