/*
 * Delivers change notifications from the designer's notifiers to their observers and keeps the
 * process-wide chain of those made with a chain flag of 1. The shorter notify() overloads lead
 * into the one with two data pointers, which builds the event; notifyLocked() takes the same path
 * while holding the notifier's own mutex. GUISemaphore supplies that mutex, and GUISemaphoreLock
 * ties one hold of it to a scope. The chain is threaded through the notifiers themselves, newest
 * first from chainHead. FieldMovedInfo stands apart and packs a field's move into one word.
 */
#include "forms/formshell/notifier.h"

#include <chrono>
#include <exception>
#include <string>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/ithread.h"
#include "platform/win/trace.h"

// Each id is one constant whose text is its name; receivers compare the
// pointer, never the text.
const INotificationId MNotifier::PriorityGotFocus = "PriorityGotFocus";
const INotificationId MNotifier::GotFocus = "GotFocus";
const INotificationId MNotifier::LostFocus = "LostFocus";
const INotificationId MNotifier::DataChange = "DataChange";
const INotificationId MNotifier::EnumeratedDataChange = "EnumeratedDataChange";
const INotificationId MNotifier::ObjectDataChange = "ObjectDataChange";
const INotificationId MNotifier::ObjectDeleted = "ObjectDeleted";
const INotificationId MNotifier::UnknownChange = "UnknownChange";
const INotificationId MNotifier::SettingsChanged = "SettingsChanged";
const INotificationId QueuedNotifier::UnknownQChange = "UnknownQChange";
const INotificationId FileLoadNotifier::FileLoaded = "FileLoaded";
const INotificationId FileLoadNotifier::FileUnLoaded = "FileUnLoaded";
const INotificationId FileLoadNotifier::FileSaved = "FileSaved";
const INotificationId FileLoadNotifier::FileNameChange = "FileNameChange";

namespace {
// The most recently constructed chained notifier.
MNotifier* chainHead = nullptr;
// How long one wait for the mutex lasts before the waiting thread looks at
// its events again.
constexpr plat::Timeout kPumpSlice{10};
}  // namespace

GUISemaphore::GUISemaphore() : mutex_(plat::Mutex::createLocal()) {}

GUISemaphore::~GUISemaphore() = default;

int GUISemaphore::lock() {
  try {
    // The first try does not wait, so a free mutex is taken without a look at the stop request or
    // the event queue. Only a thread that finds it taken enters the loop.
    plat::WaitResult result = mutex_->lock(plat::Timeout(0));
    while (result == plat::WaitResult::TimedOut) {
      // Asked to stop while waiting: the guarded work must not run.
      if (IThread::current().isStopRequested()) return 0;
      // Event handlers run here, inside the wait, so what the caller read before lock() may have
      // changed by the time it returns.
      if (IApplication::isGuiThread()) IApplication::current().dispatchEventsFromQueue();
      result = mutex_->lock(kPumpSlice);
    }
    if (result == plat::WaitResult::Abandoned)
      plat::trace("GUISemaphore: a thread ended holding a notifier lock; the lock passes on");
    return 1;
  } catch (const std::exception& e) {
    plat::trace(std::string("GUISemaphore: lock failed: ") + e.what());
    return 0;
  }
}

void GUISemaphore::unlock() { mutex_->unlock(); }

GUISemaphoreLock::GUISemaphoreLock(GUISemaphore& semaphore)
    : semaphore_(semaphore), held_(semaphore.lock() == 1) {}

GUISemaphoreLock::~GUISemaphoreLock() {
  if (held_) semaphore_.unlock();
}

MNotifier::MNotifier(int chained) {
  if (chained == 1) {
    chained_ = true;
    next_ = chainHead;
    if (chainHead) chainHead->prev_ = this;
    chainHead = this;
  }
  enableNotification(true);
}

MNotifier::~MNotifier() {
  disableNotification();
  if (chained_) {
    // Mends the chain wherever this notifier stands. With C newest, then B, then A, deleting B
    // joins C to A, while deleting C has no newer neighbour to mend and moves chainHead to B.
    if (prev_) prev_->next_ = next_;
    if (next_) next_->prev_ = prev_;
    if (chainHead == this) chainHead = next_;
  }
  next_ = prev_ = nullptr;
  chained_ = false;
}

MNotifier& MNotifier::notify(const char* const& id, void* data1, void* data2) {
  notifyObservers(INotificationEvent(id, *this, reinterpret_cast<uintptr_t>(data1),
                                     reinterpret_cast<uintptr_t>(data2)));
  return *this;
}

MNotifier& MNotifier::notify(const char* const& id, void* data) { return notify(id, data, nullptr); }

MNotifier& MNotifier::notify(const char* const& id, void* node, ChangeId change, void* data) {
  // Observers get the address of this local record as the event's first data value. It is gone
  // when the call returns, so an observer must copy what it wants to keep.
  MNotificationData record(static_cast<anynode*>(node), change, data);
  return notify(id, static_cast<void*>(&record));
}

MNotifier& MNotifier::notify(const char* const& id) { return notify(id, nullptr, nullptr); }

bool MNotifier::notifyLocked(const char* const& id, void* node, ChangeId change, void* data) {
  GUISemaphoreLock lock(*this);
  if (!lock.held()) {
    plat::trace(std::string("MNotifier: ") + id + " refused: the notifier lock was not had");
    return false;
  }
  notify(id, node, change, data);
  return true;
}

unsigned long MNotifier::count() {
  unsigned long n = 0;
  for (MNotifier* n2 = chainHead; n2; n2 = n2->next_) ++n;
  return n;
}

void MNotifier::deleteChained() {
  while (chainHead) {
    // The head is read afresh on each pass, so a destructor that deletes other chained notifiers
    // does no harm to the loop: they unlink themselves and the next pass starts from what is left.
    MNotifier* doomed = chainHead;
    chainHead = doomed->next_;
    if (chainHead) chainHead->prev_ = nullptr;
    // Already out of the chain: its destructor must not touch the new head.
    doomed->next_ = nullptr;
    doomed->chained_ = false;
    try {
      delete doomed;
    } catch (const IException&) {
    } catch (...) {
      IMessageBox(IWindow::desktopWindow()).show("MNotifier::deleteChained() exception",
                                                  IMessageBox::okButton | IMessageBox::errorIcon);
    }
  }
}

FieldMovedInfo::FieldMovedInfo(short rowChange, short columnChange,
                               unsigned short displaySizeChanged, int relativeColumnChanged) {
  // The cast keeps the sign of a negative row out of the column's bits. Row -2 and column +5 give
  // 0xFFFE below and 1005 (0x3ED) above, so the word is 0x03EDFFFE. The column change must lie
  // between -1000 and 15383 to fit its 14 bits.
  word_ = static_cast<std::uint16_t>(rowChange);
  word_ |= (static_cast<std::uint32_t>(columnChange + 1000) & 0x3FFFu) << 16;
  if (relativeColumnChanged) word_ |= 1u << 30;
  if (displaySizeChanged) word_ |= 1u << 31;
}

short FieldMovedInfo::changeInRow() const { return static_cast<short>(word_ & 0xFFFFu); }
int FieldMovedInfo::changeInColumn() const { return static_cast<int>((word_ >> 16) & 0x3FFFu) - 1000; }
// Gives 16384, not 1, when the flag is set: bit 30 of the word is bit 14 of its upper half. Test
// the result for nonzero.
int FieldMovedInfo::relativeColChanged() const { return (word_ & (1u << 30)) ? 16384 : 0; }
int FieldMovedInfo::displaySizeChanged() const { return (word_ >> 31) & 1u; }
