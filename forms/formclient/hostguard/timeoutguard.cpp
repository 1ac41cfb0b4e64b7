// The host-call guard: a worker with its own copy of the caller's block, a
// count-down dialog shown modally on the calling thread, and a clean
// hand-over of the worker's results or of its open host request.
#include "forms/formclient/hostguard/timeoutguard.h"

#include <array>
#include <cstddef>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "forms/formextract/formextract.h"
#include "forms/formextract/hostturn.h"
#include "forms/formmodel/referencefield.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/loadedfiles.h"
#include "forms/formshell/strings.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/sync.h"

namespace {

constexpr unsigned long kOuterCanvas = 941, kInnerCanvas = 942, kStopButton = 943, kWaitText = 944,
                        kSecondsLabel = 945, kSecondsText = 946, kBusyPicture = 947;
// The pictures of the busy wheel, shown in turn while the count-down runs.
constexpr unsigned long kBusyPictures[5] = {7050, 7051, 7052, 7053, 7054};
constexpr unsigned long kWaitTextId = 10941, kSecondsLabelId = 10942, kStopTextId = 10892;
constexpr unsigned long kTickMs = 100;

std::mutex closerLock;
std::function<void(const char*)>& closer() {
  static std::function<void(const char*)> fn;
  return fn;
}

// Closes a host request the worker reported open; runs once the worker is done.
void closeRequest(const CommunicationThreadBlock& block) {
  if (block.closeAfterExtract != 1 || !block.openHandle) return;
  AddToCommLog(IString("Close after extract"), 0);
  std::function<void(const char*)> fn;
  {
    std::lock_guard<std::mutex> hold(closerLock);
    fn = closer();
  }
  if (fn)
    fn(block.openHandle);
  else
    LUMO_Close(block.openHandle);
  AddToCommLog(IString("Close done"), 0);
}

// What the worker and the guard share. The worker owns it with the guard,
// so a given-up worker finds it still there when it ends.
struct WorkerState {
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  bool givenUp = false;
  std::vector<unsigned char> copy;
  CommunicationThreadBlock block{};
};

// How long the GUI thread waits for the host turn before it shows the count-down.
constexpr unsigned long kTurnQuietMs = 100;

IString guardText(unsigned long id, const char* fallback) {
  try {
    RString t(static_cast<unsigned int>(id));
    if (t.length()) return t;
  } catch (...) {
    // No resource library: the built-in text.
  }
  return IString(fallback);
}

// A host call on the GUI thread waits for the turn under the count-down;
// other threads wait for it plainly. The waiter is this library's code: it
// is taken back when the library is unloaded, before its code goes.
struct TurnWaiter {
  TurnWaiter() {
    HostTurn::setWaiter([](const std::function<bool()>& take, unsigned long ms) {
      if (!IApplication::isGuiThread()) return -1;
      return threadTimeoutDialog::waitForHostTurn(take, ms) ? 1 : 0;
    });
  }
  ~TurnWaiter() { HostTurn::setWaiter(nullptr); }
  TurnWaiter(const TurnWaiter&) = delete;
  TurnWaiter& operator=(const TurnWaiter&) = delete;
} turnWaiter;

}  // namespace

struct threadTimeoutDialog::Parts {
  IMultiCellCanvas* outer = nullptr;
  IMultiCellCanvas* inner = nullptr;
  IStaticText* wait = nullptr;
  IStaticText* label = nullptr;
  IStaticText* seconds = nullptr;
  IPushButton* stop = nullptr;
  std::array<std::unique_ptr<IBitmapControl>, 5> busy;
  ITimer timer;
};

threadTimeoutDialog::threadTimeoutDialog(const TimeoutDialogBlock& block)
    : IFrameWindow(kDialogId, nullptr, nullptr, IRectangle(), IFrameWindow::dialogStyle, guardText(kWaitTextId, "Host call")),
      parts_(new Parts),
      remaining_(static_cast<float>(block.timeoutMs) / 1000.0f),
      threadHandle_(block.threadHandle) {
  Parts& p = *parts_;
  p.outer = new IMultiCellCanvas(kOuterCanvas, this, this);
  p.inner = new IMultiCellCanvas(kInnerCanvas, p.outer, p.outer);
  p.wait = new IStaticText(kWaitText, p.inner, p.inner, IRectangle(), guardText(kWaitTextId, "Waiting for the host to answer."));
  p.label = new IStaticText(kSecondsLabel, p.outer, p.outer, IRectangle(), guardText(kSecondsLabelId, "Seconds left:"));
  p.seconds = new IStaticText(kSecondsText, p.outer, p.outer, IRectangle(), secondsText(remaining_));
  // The value keeps its whole seconds and one decimal.
  const std::string start = secondsText(remaining_).str();
  p.seconds->setLimit(start.find('.') + 2);
  p.stop = new IPushButton(kStopButton, p.outer, p.outer, IRectangle(), guardText(kStopTextId, "Cancel"));
  // The wheel's pictures share its cell; one is shown at a time, the last
  // at the start, so that the first tick shows the first.
  for (std::size_t i = 0; i < p.busy.size(); ++i) {
    p.busy[i] = std::make_unique<IBitmapControl>(kBusyPicture, p.inner, p.inner, IResourceId(kBusyPictures[i]));
    const ISize natural = p.busy[i]->pictureSize();
    p.busy[i]->setMinimumSize(ISize(natural.width() + 10, natural.height() + 5));
    p.inner->addToCell(p.busy[i].get(), 1, 1);
    p.busy[i]->show(i + 1 == p.busy.size());
  }
  p.inner->addToCell(p.wait, 3, 1).setColumnWidth(2, 5);
  p.outer->setFont(CommonView::defaultFont());
  // Columns 1 and 8 keep the sides, 3 and 5 the gaps of the count-down
  // row, 7 takes what is left of the width; rows 1 and 5 keep the top and
  // bottom, row 3 the gap under the message.
  p.outer->addToCell(p.inner, 2, 2, 6, 1)
      .addToCell(p.label, 2, 4)
      .addToCell(p.seconds, 4, 4)
      .addToCell(p.stop, 6, 4)
      .setColumnWidth(1, 15)
      .setColumnWidth(3, 5)
      .setColumnWidth(5, 20)
      .setColumnWidth(7, 0, true)
      .setColumnWidth(8, 15)
      .setRowHeight(1, 10)
      .setRowHeight(3, 10)
      .setRowHeight(5, 10);
  setClient(p.outer);
  setDefaultButton(p.stop);
  handleEventsFor(this);
  const ISize size = p.outer->minimumSize();
  moveSizeToClient(IRectangle(0, 0, size.width(), size.height()));
}

threadTimeoutDialog::~threadTimeoutDialog() {
  parts_->timer.stop();
  stopHandlingEventsFor(this);
  delete parts_;
}

bool threadTimeoutDialog::command(ICommandEvent& event) {
  if (event.commandId() != kStopButton) return false;
  dismiss(static_cast<unsigned long>(-1));
  return true;
}

// Only the system menu's Close stops the wait; moving, sizing and the
// rest are the frame's own.
bool threadTimeoutDialog::systemCommand(ICommandEvent& event) {
  if (event.commandId() != IMessageId::close) return false;
  dismiss(static_cast<unsigned long>(-1));
  return true;
}

IString threadTimeoutDialog::secondsText(float seconds) {
  // Cut, not rounded, after the first decimal.
  const long tenths = static_cast<long>(seconds * 10.0f + 0.001f);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld.%ld", tenths / 10, tenths % 10);
  return IString(buffer);
}

void threadTimeoutDialog::tick() {
  if (threadHandle_ && threadHandle_()) {
    dismiss(0);
    return;
  }
  remaining_ -= 0.1f;
  if (remaining_ <= 0.001f || !isVisible()) {
    dismiss(static_cast<unsigned long>(-1));
    return;
  }
  parts_->seconds->setText(secondsText(remaining_));
  parts_->busy[static_cast<std::size_t>((icon_ + 4) % 5)]->hide();
  parts_->busy[static_cast<std::size_t>(icon_)]->show();
  icon_ = (icon_ + 1) % 5;
}

void threadTimeoutDialog::setRequestCloser(std::function<void(const char*)> fn) {
  std::lock_guard<std::mutex> hold(closerLock);
  closer() = std::move(fn);
}

void threadTimeoutDialog::countDown(const TimeoutDialogBlock& block) {
  threadTimeoutDialog dialog(block);
  dialog.parts_->timer.start([&dialog] { dialog.tick(); }, kTickMs);
  if (!block.threadHandle()) dialog.showModally();
  dialog.parts_->timer.stop();
}

bool threadTimeoutDialog::waitForHostTurn(const std::function<bool()>& take, unsigned long timeoutMs) {
  if (IApplication::current().waitUntil(take, kTurnQuietMs)) return true;
  TimeoutDialogBlock block;
  block.threadHandle = take;
  block.timeoutMs = static_cast<std::uint32_t>(timeoutMs);
  countDown(block);
  return take();
}

int threadTimeoutDialog::runCommunicationThread(void (*threadFunction)(void*), void* data, std::size_t dataSize,
                                                const char* eventName, unsigned long timeoutMs, int firstWaitMs) {
  if (!threadFunction) return 0;
  std::optional<plat::Event> event;
  if (eventName) {
    try {
      event = plat::Event::create(eventName, true, false);
    } catch (...) {
      event.reset();  // without its event the guard decides by the worker alone
    }
  }
  IString logText = IString("Wait timeout exceeded, Terminating communication thread [") +
                    IString(eventName ? eventName : "") + IString("]");

  auto state = std::make_shared<WorkerState>();
  const auto* bytes = static_cast<const unsigned char*>(data);
  state->copy.assign(bytes, bytes + (data ? dataSize : 0));
  state->block.data = data ? state->copy.data() : nullptr;
  // The dialog's copy of the block is taken before the worker may write it.
  const CommunicationThreadBlock started = state->block;
  try {
    std::thread([state, threadFunction] {
      try {
        threadFunction(&state->block);
      } catch (...) {
        // A failing call leaves its results as they are.
      }
      bool givenUp;
      {
        std::lock_guard<std::mutex> hold(state->lock);
        state->done = true;
        givenUp = state->givenUp;
      }
      state->ended.notify_all();
      // A call given up closes its own request, now that it is done with it.
      if (givenUp) closeRequest(state->block);
    }).detach();
  } catch (const std::system_error&) {
    return 0;  // not started: the caller finds its preset result
  }

  const auto finished = [state] {
    std::lock_guard<std::mutex> hold(state->lock);
    return state->done;
  };
  // Waits up to ms (forever for ms < 0) for the worker. The GUI thread
  // keeps its windows painted meanwhile but holds the user's input back:
  // the caller is mid-call, and no other window may start a second one.
  const bool gui = IApplication::isGuiThread();
  const auto waitForWorker = [&](long ms) {
    if (gui) {
      while (!IApplication::current().waitHoldingInput(finished, ms < 0 ? 1000 : static_cast<unsigned long>(ms)))
        if (ms >= 0) return false;
      return true;
    }
    std::unique_lock<std::mutex> hold(state->lock);
    if (ms < 0) {
      state->ended.wait(hold, [&] { return state->done; });
      return true;
    }
    return state->ended.wait_for(hold, std::chrono::milliseconds(ms), [&] { return state->done; });
  };

  if (!waitForWorker(firstWaitMs > 0 ? firstWaitMs : 0)) {
    if (gui) {
      TimeoutDialogBlock dialogBlock;
      dialogBlock.threadHandle = finished;
      dialogBlock.timeoutMs = static_cast<std::uint32_t>(timeoutMs);
      dialogBlock.data = started.data;
      dialogBlock.closeAfterExtract = started.closeAfterExtract;
      dialogBlock.openHandle = started.openHandle;
      countDown(dialogBlock);
    } else {
      waitForWorker(static_cast<long>(timeoutMs));
    }
    // The event, when there is one, decides: once the host call returned the
    // worker is only reading its answer and is waited for.
    bool giveUp;
    if (event) {
      giveUp = event->wait(plat::Timeout(0)) != plat::WaitResult::Signaled;
      if (!giveUp) waitForWorker(-1);
    } else {
      giveUp = !finished();
    }
    if (giveUp) {
      AddToCommLog(logText + IString(event ? "(1)" : "(2)"), 1);
      std::lock_guard<std::mutex> hold(state->lock);
      // Giving up a worker that has ended changes nothing: its results count.
      if (!state->done) {
        state->givenUp = true;
        return 0;
      }
    }
  }
  // The worker is done: its results and its open request are the caller's.
  if (data) std::memcpy(data, state->copy.data(), dataSize);
  closeRequest(state->block);
  return 1;
}

namespace {

// The design model's extractions run under this guard. The bytes the guard
// copies hold the model's thread function ahead of its block, which starts
// at an offset that keeps the block aligned.
constexpr std::size_t kModelBlockOffset = alignof(std::max_align_t);

void runModelThread(void* arg) {
  auto* bytes = static_cast<unsigned char*>(static_cast<CommunicationThreadBlock*>(arg)->data);
  void (*threadFunction)(void*) = nullptr;
  std::memcpy(&threadFunction, bytes, sizeof threadFunction);
  threadFunction(bytes + kModelBlockOffset);
}

int runForModel(void (*threadFunction)(void*), void* data, std::size_t size, const char* eventName,
                unsigned long timeoutMs, int firstWaitMs) {
  std::vector<unsigned char> bytes(kModelBlockOffset + size);
  std::memcpy(bytes.data(), &threadFunction, sizeof threadFunction);
  std::memcpy(bytes.data() + kModelBlockOffset, data, size);
  const int finished = threadTimeoutDialog::runCommunicationThread(runModelThread, bytes.data(), bytes.size(),
                                                                   eventName, timeoutMs, firstWaitMs);
  if (finished) std::memcpy(data, bytes.data() + kModelBlockOffset, size);
  return finished;
}

// Installed as the library loads, before any design is opened.
const bool modelRunnerInstalled = (setCommunicationRunner(runForModel), true);

}  // namespace
