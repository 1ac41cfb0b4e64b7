// The designer's notifiers: one per node record of the open design (chained
// process-wide, torn down when the file closes), the select notifier and the
// file-load notifier, and the message-pumping mutex that keeps work on one
// notifier to one thread at a time.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/classlib/gui/inotifier.h"
#include "platform/win/sync.h"
#include "platform/win/exports.h"

struct anynode;

// A mutex of this process that a thread may take again while it holds it.
// A user-interface thread that waits for it keeps handling its window
// events, so it keeps painting while a worker holds the notifier.
class PLAT_TEST_EXPORT GUISemaphore {
public:
  GUISemaphore();
  virtual ~GUISemaphore();
  GUISemaphore(const GUISemaphore&) = delete;
  GUISemaphore& operator=(const GUISemaphore&) = delete;

  // 1 when the calling thread holds the mutex. 0 when it does not: the wait
  // failed, or the thread was asked to stop while it waited. An owner that
  // ended holding the mutex is reported to the trace; the mutex then passes
  // to the caller (1).
  int lock();
  // Releases one hold of the calling thread; nothing when it holds none.
  void unlock();

private:
  std::optional<plat::Mutex> mutex_;
};

// Holds a GUISemaphore for its own life, when the lock was had.
class PLAT_EXPORT GUISemaphoreLock {
public:
  explicit GUISemaphoreLock(GUISemaphore& semaphore);
  virtual ~GUISemaphoreLock();
  GUISemaphoreLock(const GUISemaphoreLock&) = delete;
  GUISemaphoreLock& operator=(const GUISemaphoreLock&) = delete;
  // False when the work it guards must not run.
  bool held() const { return held_; }

private:
  GUISemaphore& semaphore_;
  bool held_;
};

class PLAT_EXPORT MNotifier : public INotifier, public GUISemaphore {
public:
  using ChangeId = std::uint16_t;

  // The details of one model change; lives on the sender's stack for one
  // delivery.
  struct MNotificationData {
    MNotificationData() = default;
    MNotificationData(anynode* changed, ChangeId changeId, void* extra)
        : node(changed), change(changeId), data(extra) {}
    anynode* node = nullptr;
    ChangeId change = 1027;
    void* data = nullptr;
  };

  static const INotificationId PriorityGotFocus;
  static const INotificationId GotFocus;
  static const INotificationId LostFocus;
  static const INotificationId DataChange;
  static const INotificationId EnumeratedDataChange;
  static const INotificationId ObjectDataChange;
  static const INotificationId ObjectDeleted;
  static const INotificationId UnknownChange;
  static const INotificationId SettingsChanged;

  // A chain flag of exactly 1 puts the notifier at the head of the
  // process-wide chain that deleteChained() empties.
  explicit MNotifier(int chained);
  ~MNotifier() override;

  virtual MNotifier& notify(const char* const& id, void* data1, void* data2);
  virtual MNotifier& notify(const char* const& id, void* data);
  virtual MNotifier& notify(const char* const& id, void* node, ChangeId change, void* data);
  virtual MNotifier& notify(const char* const& id);

  // Delivers a change record while holding this notifier's mutex; refuses
  // (false, nothing delivered) when the mutex cannot be had.
  bool notifyLocked(const char* const& id, void* node, ChangeId change, void* data);

  // Number of chained notifiers.
  static unsigned long count();
  // Deletes every chained notifier; never lets an exception out.
  static void deleteChained();

  bool isChained() const { return chained_; }

private:
  MNotifier* next_ = nullptr;  // the next older chained notifier
  MNotifier* prev_ = nullptr;  // the next newer one
  bool chained_ = false;
};

// The select notifier: delivers at once, like MNotifier.
class PLAT_TEST_EXPORT QueuedNotifier : public MNotifier {
public:
  static const INotificationId UnknownQChange;
  QueuedNotifier() : MNotifier(0) {}
  ~QueuedNotifier() override = default;
  virtual int notifyComplete(void*) { return 0; }
};

// The file-load notifier.
class PLAT_EXPORT FileLoadNotifier : public MNotifier {
public:
  static const INotificationId FileLoaded;
  static const INotificationId FileUnLoaded;
  static const INotificationId FileSaved;
  static const INotificationId FileNameChange;
  FileLoadNotifier() : MNotifier(0) {}
  ~FileLoadNotifier() override = default;
};

// How a field moved, packed into one word: row change (bits 0-15, signed),
// column change + 1000 (bits 16-29), relative column changed (bit 30),
// display size changed (bit 31).
class PLAT_EXPORT FieldMovedInfo {
public:
  FieldMovedInfo() = default;
  FieldMovedInfo(short rowChange, short columnChange, unsigned short displaySizeChanged,
                 int relativeColumnChanged);
  virtual ~FieldMovedInfo() = default;

  short changeInRow() const;
  int changeInColumn() const;
  int relativeColChanged() const;
  int displaySizeChanged() const;
  std::uint32_t word() const { return word_; }

private:
  std::uint32_t word_ = 0;
};
