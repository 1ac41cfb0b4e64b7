// The guard around host calls that may hang: the call runs on a worker
// thread; after a short quiet wait a count-down dialog offers to stop
// waiting, and when the count-down runs out or the user stops it the call is
// given up and the caller goes on with the result it preset.
//
// A given-up call never touches the caller's memory again: the worker works
// on a copy of the caller's block, which the guard copies back only when the
// worker finished in time. A host request the worker reports open is closed
// once the worker is done, by the guard or, for a call given up, by the
// worker's own thread at its end. The calling (GUI) thread is never blocked:
// it runs a local event loop while it waits, and the dialog is a modal
// window of that same thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class IStaticText;

// What the thread function receives. `data` is the worker's own copy of the
// caller's block; the function writes its results there.
struct CommunicationThreadBlock {
  void* data;
  int closeAfterExtract;  // set to 1 when openHandle names a host request to close afterwards
  char* openHandle;
};

// What the count-down dialog is built from: the worker's handle (it
// answers true once the worker has ended), the count-down in milliseconds
// and a copy of the worker's block, which the dialog does not use.
struct TimeoutDialogBlock {
  std::function<bool()> threadHandle;
  std::uint32_t timeoutMs = 0;
  void* data = nullptr;
  int closeAfterExtract = 0;
  char* openHandle = nullptr;
};

class PLAT_EXPORT threadTimeoutDialog : public IFrameWindow, public ICommandHandler {
 public:
  static constexpr unsigned long kDialogId = 1000;

  // Runs threadFunction on a worker with a copy of the dataSize bytes at
  // data. eventName (or null) names the manual-reset event the function
  // resets before its blocking host call and sets when it returns: once set,
  // the guard waits for the worker without a limit. Returns 1 when the call
  // finished (its results are in data), 0 when it was given up or could not
  // be started (data as the caller preset it).
  static int runCommunicationThread(void (*threadFunction)(void*), void* data, std::size_t dataSize,
                                    const char* eventName, unsigned long timeoutMs, int firstWaitMs);
  template <class Block>
  static int runCommunicationThread(void (*threadFunction)(void*), Block& data, const char* eventName,
                                    unsigned long timeoutMs, int firstWaitMs) {
    return runCommunicationThread(threadFunction, &data, sizeof data, eventName, timeoutMs, firstWaitMs);
  }

  // How a reported host request is closed (by its handle name); without one
  // it is closed with LUMO_Close.
  static void setRequestCloser(std::function<void(const char*)> closer);

  // How the GUI thread waits for the designer's turn at the host (a call
  // given up earlier may still hold it): a short quiet wait, then the
  // count-down of timeoutMs, which the user may stop. take() tries the turn;
  // answers whether it was had.
  static bool waitForHostTurn(const std::function<bool()>& take, unsigned long timeoutMs);

  // The count-down dialog over the block's worker.
  explicit threadTimeoutDialog(const TimeoutDialogBlock& block);
  ~threadTimeoutDialog() override;
  // One step of the count-down (every 100 ms): ends the dialog with 0 when
  // the worker is done, with -1 when the time is over.
  void tick();
  float remainingSeconds() const { return remaining_; }
  // The text the count-down shows: the seconds with one decimal ("9.9").
  static IString secondsText(float seconds);

 protected:
  // The stop button and the frame's Close each give up the wait (-1).
  bool command(ICommandEvent& event) override;
  bool systemCommand(ICommandEvent& event) override;

 private:
  // Shows the count-down while block.threadHandle answers false, on the
  // calling (GUI) thread, until it answers true or the wait is given up.
  static void countDown(const TimeoutDialogBlock& block);

  struct Parts;
  Parts* parts_;
  float remaining_;
  int icon_ = 0;
  std::function<bool()> threadHandle_;
};
