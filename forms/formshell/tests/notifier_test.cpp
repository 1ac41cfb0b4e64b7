/*
 * Checks how notifications reach observers, how chained notifiers are counted and deleted, how a
 * field's move is packed, and how the GUI semaphore guards delivery between threads. A Recorder
 * registers with a notifier, and notify calls it before returning, so the tests can read the log
 * on the next line. The chain is shared by the whole process, which is why its test empties it
 * first. notifyLocked brings the two halves together: it delivers under the lock and refuses when
 * the wait for the lock is ended by a stop request.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "forms/formshell/notifier.h"
#include "platform/classlib/ithread.h"

namespace {

// Records what each notification brought, tagged with the observer's name.
struct Recorder : IObserver {
  // The log is held by reference and may be shared by several recorders, which is how the order
  // between observers becomes visible. It has to outlive them.
  Recorder(std::string tag, std::vector<std::string>& log) : tag(std::move(tag)), log(log) {}
  IObserver& dispatchNotificationEvent(const INotificationEvent& event) override {
    std::string entry = tag + ":" + event.notificationId();
    // Only this id brings the address of a change record as its event data; for other ids the data
    // are plain values, and the cast would be wrong. Node and data pointers are copied out during
    // the call, so nothing relies on the record afterwards.
    if (event.notificationId() == MNotifier::EnumeratedDataChange) {
      auto* record = reinterpret_cast<const MNotifier::MNotificationData*>(event.eventData());
      entry += ":" + std::to_string(record->change);
      lastNode = record->node;
      lastData = record->data;
    } else {
      entry += ":" + std::to_string(event.eventData()) + "," + std::to_string(event.eventData2());
    }
    log.push_back(entry);
    lastId = event.notificationId();
    return *this;
  }
  std::string tag;
  std::vector<std::string>& log;
  INotificationId lastId = nullptr;
  anynode* lastNode = nullptr;
  void* lastData = nullptr;
};

TEST(Notifier, DeliversSynchronouslyToObserversInRegistrationOrder) {
  std::vector<std::string> log;
  MNotifier notifier(0);
  Recorder first("first", log), second("second", log), third("third", log);
  // Registered in another order than constructed, so the log can tell the two orders apart.
  second.handleNotificationsFor(notifier);
  first.handleNotificationsFor(notifier);
  third.handleNotificationsFor(notifier);

  // A made-up address: it is only passed along and compared, never followed.
  auto* node = reinterpret_cast<anynode*>(0x1000);
  int extra = 7;
  notifier.notify(MNotifier::EnumeratedDataChange, node, 1057, &extra);
  notifier.notify(MNotifier::GotFocus, reinterpret_cast<void*>(5));
  notifier.notify(MNotifier::DataChange, reinterpret_cast<void*>(1), reinterpret_cast<void*>(2));
  // From here on third hears nothing, so the last notification adds two entries to the log and not
  // three.
  third.stopHandlingNotificationsFor(notifier);
  notifier.notify(MNotifier::LostFocus);

  EXPECT_EQ(log, (std::vector<std::string>{
                     "second:EnumeratedDataChange:1057", "first:EnumeratedDataChange:1057",
                     "third:EnumeratedDataChange:1057", "second:GotFocus:5,0", "first:GotFocus:5,0",
                     "third:GotFocus:5,0", "second:DataChange:1,2", "first:DataChange:1,2",
                     "third:DataChange:1,2", "second:LostFocus:0,0", "first:LostFocus:0,0"}));
  EXPECT_EQ(first.lastNode, node);
  EXPECT_EQ(first.lastData, &extra);
  EXPECT_EQ(second.lastId, MNotifier::LostFocus);
}

TEST(Notifier, ChangeRecordCarriesNodeAndDataAndDefaultsTo1027) {
  std::vector<std::string> log;
  MNotifier notifier(0);
  Recorder r("r", log);
  r.handleNotificationsFor(notifier);
  int extra = 0;
  notifier.notify(MNotifier::EnumeratedDataChange, reinterpret_cast<anynode*>(0x20),
                  MNotifier::ChangeId{1082}, &extra);
  EXPECT_EQ(r.lastNode, reinterpret_cast<anynode*>(0x20));
  EXPECT_EQ(r.lastData, &extra);
  EXPECT_EQ(MNotifier::MNotificationData().change, 1027);

  // Without observers the record is made and dropped.
  MNotifier lonely(0);
  // Nobody listens and both pointers are null; the call just has to return.
  lonely.notify(MNotifier::EnumeratedDataChange, nullptr, 1026, nullptr);
}

TEST(Notifier, IdsCompareByAddressNotText) {
  std::vector<std::string> log;
  MNotifier notifier(0);
  Recorder r("r", log);
  r.handleNotificationsFor(notifier);
  // A named array has an address of its own, whereas a string literal might share storage with the
  // library's text. That keeps the two ids different although they read the same.
  static const char lookalike[] = "GotFocus";
  notifier.notify(lookalike);
  EXPECT_NE(r.lastId, MNotifier::GotFocus);
  notifier.notify(MNotifier::GotFocus);
  EXPECT_EQ(r.lastId, MNotifier::GotFocus);
  // Every id of the library is distinct.
  std::vector<INotificationId> ids{
      MNotifier::PriorityGotFocus, MNotifier::GotFocus, MNotifier::LostFocus,
      MNotifier::DataChange, MNotifier::EnumeratedDataChange, MNotifier::ObjectDataChange,
      MNotifier::ObjectDeleted, MNotifier::UnknownChange, MNotifier::SettingsChanged,
      QueuedNotifier::UnknownQChange, FileLoadNotifier::FileLoaded, FileLoadNotifier::FileUnLoaded,
      FileLoadNotifier::FileSaved, FileLoadNotifier::FileNameChange};
  // Starting at i + 1 compares each pair once, 91 pairs for the 14 ids.
  for (size_t i = 0; i < ids.size(); ++i)
    for (size_t j = i + 1; j < ids.size(); ++j) EXPECT_NE(ids[i], ids[j]);
}

TEST(Notifier, ChainCountsOnlyChainedNotifiersAndDeletesThemAll) {
  // Earlier tests of the process may have left chained notifiers, and the counts below start from
  // zero.
  MNotifier::deleteChained();
  ASSERT_EQ(MNotifier::count(), 0u);
  // Of the values used here, 1 puts a notifier into the chain, while 2 does not. Chained ones are
  // made with new because deleteChained deletes them; one on the stack must stay out of the chain.
  MNotifier unchained(2);
  QueuedNotifier select;
  FileLoadNotifier load;
  EXPECT_EQ(MNotifier::count(), 0u);

  auto* oldest = new MNotifier(1);
  auto* middle = new MNotifier(1);
  auto* newest = new MNotifier(1);
  EXPECT_EQ(MNotifier::count(), 3u);
  // Deleting one inside the chain keeps the rest linked.
  delete middle;
  EXPECT_EQ(MNotifier::count(), 2u);
  // Deleting the head makes the next older one the head.
  delete newest;
  EXPECT_EQ(MNotifier::count(), 1u);
  // Adding to the chain after its head was deleted shows that the head was moved to a notifier
  // that still exists: with oldest this makes two.
  auto* another = new MNotifier(1);
  EXPECT_EQ(MNotifier::count(), 2u);

  std::vector<std::string> log;
  Recorder watcher("w", log);
  // The notifier is deleted while watcher is still registered with it, so deletion has to cope
  // with attached observers.
  watcher.handleNotificationsFor(*another);
  MNotifier::deleteChained();
  EXPECT_EQ(MNotifier::count(), 0u);
  (void)oldest;  // deleted by deleteChained
  // The unchained ones survive and still deliver.
  Recorder r("r", log);
  r.handleNotificationsFor(unchained);
  unchained.notify(MNotifier::SettingsChanged);
  EXPECT_EQ(r.lastId, MNotifier::SettingsChanged);
  EXPECT_EQ(select.notifyComplete(nullptr), 0);
}

// Packs extreme values and reads them back. The columns tried run from -1000 to 15383, which is
// 16384 values, as many as 14 bits can hold.
TEST(FieldMovedInfo, PacksAndUnpacks) {
  struct Case {
    short row, column;
    unsigned short sizeChanged;
    int relChanged;
  } cases[] = {{0, 0, 0, 0}, {-3, 12, 1, 0}, {24, -1000, 0, 5}, {-32768, 15383, 7, 1},
               {32767, -1, 0, 0}};
  for (const Case& c : cases) {
    FieldMovedInfo info(c.row, c.column, c.sizeChanged, c.relChanged);
    EXPECT_EQ(info.changeInRow(), c.row);
    EXPECT_EQ(info.changeInColumn(), c.column);
    EXPECT_EQ(info.displaySizeChanged(), c.sizeChanged ? 1 : 0);
    // This flag comes back as 16384 and not as 1, so test it for nonzero. The size flag is reduced
    // to 0 or 1: an input of 7 reads back as 1.
    EXPECT_EQ(info.relativeColChanged(), c.relChanged ? 16384 : 0);
  }
  FieldMovedInfo none;
  EXPECT_EQ(none.changeInRow(), 0);
  // A default object reads as a column change of -1000, not 0, so it does not mean that nothing
  // moved.
  EXPECT_EQ(none.changeInColumn(), -1000);
  EXPECT_EQ(none.displaySizeChanged(), 0);
}

TEST(GUISemaphore, OwningThreadReentersAndMustUnlockAsOftenAsItLocked) {
  GUISemaphore semaphore;
  ASSERT_EQ(semaphore.lock(), 1);
  ASSERT_EQ(semaphore.lock(), 1);  // at once, no wait
  std::atomic<int> gotIt{0};
  // The thread uses the semaphore and gotIt by reference, so it must be joined before they go out
  // of scope.
  std::thread other([&] {
    gotIt = semaphore.lock();
    semaphore.unlock();
  });
  // Gives the other thread time to reach its lock call. If it starts late, gotIt is still 0 and
  // the check holds as well.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(gotIt.load(), 0);
  semaphore.unlock();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(gotIt.load(), 0);  // still held once
  semaphore.unlock();
  other.join();
  // Read after the join, when the other thread has surely stored its result.
  EXPECT_EQ(gotIt.load(), 1);
}

TEST(GUISemaphore, StopRequestEndsTheWaitWithoutTheLock) {
  MNotifier notifier(0);
  std::vector<std::string> log;
  Recorder r("r", log);
  r.handleNotificationsFor(notifier);
  ASSERT_EQ(notifier.lock(), 1);

  // -1 means no answer yet, which keeps a thread that is still waiting apart from one that was
  // refused with 0.
  std::atomic<int> lockResult{-1};
  std::atomic<int> delivered{-1};
  std::atomic<bool> done{false};
  // The thread function is a plain function pointer and cannot capture, so all it needs travels
  // through this struct. The struct lives on the test's stack and must outlast the worker.
  struct Args {
    MNotifier* n;
    std::atomic<int>* result;
    std::atomic<int>* delivered;
    std::atomic<bool>* done;
  } args{&notifier, &lockResult, &delivered, &done};
  IThread worker(
      [](void* p) {
        auto* a = static_cast<Args*>(p);
        {
          // The guard has a block of its own, so it is gone before notifyLocked makes its separate
          // attempt at the lock.
          GUISemaphoreLock lock(*a->n);
          *a->result = lock.held() ? 1 : 0;
        }
        // The change is refused, not delivered without the lock.
        *a->delivered = a->n->notifyLocked(MNotifier::EnumeratedDataChange, nullptr, 1072, nullptr);
        *a->done = true;
      },
      &args);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(lockResult.load(), -1);  // still waiting
  // The request arrives while the worker is blocked. The lock is still held here, so only the
  // request can end the wait.
  worker.stop();
  // Waits at most 200 times 10 ms, about two seconds, so a worker that never returns fails the
  // test and does not hang this loop.
  for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(done.load());
  EXPECT_EQ(lockResult.load(), 0);
  EXPECT_EQ(delivered.load(), 0);
  EXPECT_TRUE(log.empty());
  // Released only after the checks, so the worker could not have got the lock by chance.
  notifier.unlock();
  // With the lock free the same change goes out.
  EXPECT_TRUE(notifier.notifyLocked(MNotifier::EnumeratedDataChange, nullptr, 1072, nullptr));
  // Exactly one entry: the change refused earlier was dropped and not kept for later delivery.
  EXPECT_EQ(log, std::vector<std::string>{"r:EnumeratedDataChange:1072"});
}

}  // namespace
