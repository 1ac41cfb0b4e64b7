/*
 * Checks mutexes and events between threads and between processes. Helper programs started with
 * startChild lock, wait or set by name and print a line when they are ready, which the tests read
 * before they go on. Mutex ownership belongs to a thread, so a competing lock is tried from a
 * second thread. Checks that a waiter was not woken rest on short sleeps, while waits expected to
 * succeed have a generous limit, so a failure ends the test instead of hanging it.
 */
#include "platform/win/sync.h"

#include "servicesfixture.h"

#include <atomic>
#include <chrono>
#include <thread>

using plat::Event;
using plat::Mutex;
using plat::Timeout;
using plat::WaitResult;

namespace {

class SyncTest : public ServicesTest {};

// An upper limit, not a delay: waits that succeed return as soon as they are signalled.
constexpr Timeout kLongWait(10000);
// Tests the state without blocking, yet still has the effects of a wait: it takes a free mutex and
// consumes an automatic event.
constexpr Timeout kNone(0);

// Waits (bounded) until `count` reaches `want`, then a little longer so that
// a wrong extra wake-up would show.
int settle(const std::atomic<int>& count, int want) {
  const auto until = std::chrono::steady_clock::now() + kLongWait;
  while (count.load() < want && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(Timeout(5));
  // If two waiters were released where one was due, the second gets 50 ms to be counted, and the
  // caller sees 2 instead of 1.
  std::this_thread::sleep_for(Timeout(50));
  return count.load();
}

TEST_F(SyncTest, MutexHeldByKilledProcessIsAbandonedToNextTaker) {
  const std::string name = uniqueName("lock");
  auto mutex = Mutex::create(name);
  auto holder = startChild(CHILD_OBJECTS, {"lock", name});
  // Waiting for this line makes sure the child owns the mutex before the time-out is checked.
  ASSERT_EQ(readLine(holder.output()), "locked");
  EXPECT_EQ(mutex.lock(Timeout(20)), WaitResult::TimedOut);

  holder.kill();
  // The child must have ended before the next lock, which relies on its ownership being gone.
  holder.wait();
  // Abandoned still means that the lock was taken, so it has to be unlocked like any other.
  EXPECT_EQ(mutex.lock(kLongWait), WaitResult::Abandoned);
  EXPECT_TRUE(mutex.unlock());
  // Once taken, the mutex is an ordinary one again.
  EXPECT_EQ(mutex.lock(kNone), WaitResult::Signaled);
  EXPECT_TRUE(mutex.unlock());
}

TEST_F(SyncTest, MutexIsRecursiveAndOwnedByOneThread) {
  for (const bool local : {false, true}) {
    SCOPED_TRACE(local ? "local" : "named");
    auto mutex = local ? Mutex::createLocal() : Mutex::create(uniqueName("rec"));
    ASSERT_EQ(mutex.lock(), WaitResult::Signaled);
    ASSERT_EQ(mutex.lock(), WaitResult::Signaled);
    // Tries the mutex from a new thread without waiting. If that thread gets it, it gives it back
    // first, so the second unlock always comes from a thread that does not own the mutex and must
    // return false. Joining at once keeps the captured references valid.
    auto tryFromOtherThread = [&] {
      WaitResult r{};
      bool released = false;
      std::thread([&] {
        r = mutex.lock(kNone);
        if (r != WaitResult::TimedOut) mutex.unlock();
        released = mutex.unlock();
      }).join();
      return std::pair(r, released);
    };
    EXPECT_EQ(tryFromOtherThread(), std::pair(WaitResult::TimedOut, false));
    EXPECT_TRUE(mutex.unlock());
    // Two locks and one unlock leave a count of 1, so the mutex is still held.
    EXPECT_EQ(tryFromOtherThread().first, WaitResult::TimedOut) << "taken twice, released once";
    EXPECT_TRUE(mutex.unlock());
    EXPECT_FALSE(mutex.unlock()) << "released more often than taken";
    EXPECT_EQ(tryFromOtherThread().first, WaitResult::Signaled);
  }
}

// A mutex of the process alone: a thread that ends holding it leaves it to
// the next taker as abandoned; created owned, the creator holds it.
TEST_F(SyncTest, LocalMutexIsAbandonedByAnEndedThreadAndMayStartOwned) {
  auto mutex = Mutex::createLocal();
  EXPECT_EQ(mutex.name(), "");
  // The thread ends without unlocking, which is what makes the next lock report Abandoned.
  std::thread([&] { EXPECT_EQ(mutex.lock(kNone), WaitResult::Signaled); }).join();
  EXPECT_EQ(mutex.lock(kLongWait), WaitResult::Abandoned);
  EXPECT_TRUE(mutex.unlock());
  EXPECT_EQ(mutex.lock(kNone), WaitResult::Signaled);
  EXPECT_TRUE(mutex.unlock());

  auto owned = Mutex::createLocal(true);
  WaitResult other{};
  std::thread([&] { other = owned.lock(kNone); }).join();
  EXPECT_EQ(other, WaitResult::TimedOut);
  EXPECT_TRUE(owned.unlock());
}

TEST_F(SyncTest, NamedMutexIsSharedAndInitialOwnerHoldsIt) {
  const std::string name = uniqueName("shared");
  EXPECT_FALSE(Mutex::open(name));
  auto first = Mutex::create(name, true);
  EXPECT_FALSE(first.alreadyExisted());
  auto second = Mutex::create(name, true);  // exists: not taken again
  EXPECT_TRUE(second.alreadyExisted());
  WaitResult other{};
  // Must run in another thread: this one is the owner and would get the lock again at once.
  std::thread([&] { other = second.lock(kNone); }).join();
  EXPECT_EQ(other, WaitResult::TimedOut);
  // One unlock has to be enough. Had the second create also taken the mutex, the count would be 2
  // and the thread below would time out.
  EXPECT_TRUE(first.unlock());
  std::thread([&] {
    other = second.lock(kNone);
    second.unlock();
  }).join();
  EXPECT_EQ(other, WaitResult::Signaled);
}

TEST_F(SyncTest, EventSetInOneProcessWakesWaitInAnother) {
  const std::string name = uniqueName("DAEMON.COMM.INIT");
  // Manual reset keeps the event set, so the child is released even if it has printed "waiting"
  // but not yet begun to wait.
  auto event = Event::create(name, true);
  auto waiter = startChild(CHILD_OBJECTS, {"wait", name, "10000"});
  ASSERT_EQ(readLine(waiter.output()), "waiting");
  event.set();
  EXPECT_EQ(waiter.wait(kLongWait), 0);

  // And the other way: a child sets, this process waits.
  event.reset();
  auto setter = startChild(CHILD_OBJECTS, {"set", name});
  EXPECT_EQ(event.wait(kLongWait), WaitResult::Signaled);
  EXPECT_EQ(setter.wait(kLongWait), 0);

  // A child's wait without a set ends by time-out.
  event.reset();
  auto idle = startChild(CHILD_OBJECTS, {"wait", name, "30"});
  // The helper exits with 1 on a time-out, and with 0 when it was signalled, as above.
  EXPECT_EQ(idle.wait(kLongWait), 1);
}

TEST_F(SyncTest, WaitForAnyReturnsTheSignalledIndexOrTimesOut) {
  std::vector<Event> events;
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    names.push_back(uniqueName("any" + std::to_string(i)));
    // Events 0 and 2 are manual, event 1 is automatic.
    events.push_back(Event::create(names.back(), i != 1));  // one automatic
  }
  // The pointers are taken after the vector is full, since a later push_back could move the
  // events.
  std::vector<Event*> all{&events[0], &events[1], &events[2]};

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(plat::waitForAny(all, Timeout(40)), std::nullopt);
  EXPECT_GE(std::chrono::steady_clock::now() - start, Timeout(40));

  // The wait consumes event 1, so the second round cannot report it again and has to find event 2.
  for (int target : {1, 2}) {
    SCOPED_TRACE(target);
    auto setter = startChild(CHILD_OBJECTS, {"set", names[target]});
    EXPECT_EQ(plat::waitForAny(all, kLongWait), std::optional<std::size_t>(target));
    EXPECT_EQ(setter.wait(kLongWait), 0);
  }
  // The automatic event was consumed by the wait; the manual one stays set.
  EXPECT_EQ(events[1].wait(kNone), WaitResult::TimedOut);
  EXPECT_EQ(events[2].wait(kNone), WaitResult::Signaled);
  // With several signalled, the lowest index wins.
  events[0].set();
  // Event 2 is still set from the loop, so two events are signalled here and index 0 must be
  // chosen.
  EXPECT_EQ(plat::waitForAny(all, kNone), std::optional<std::size_t>(0));
}

TEST_F(SyncTest, AutoResetSetReleasesExactlyOneWaiter) {
  auto event = Event::create(uniqueName("auto"), false);
  auto opened = Event::open(event.name());
  ASSERT_TRUE(opened);
  EXPECT_FALSE(opened->manualReset());
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i)
    waiters.emplace_back([&, i] {
      // Half of the threads wait through the second handle, so a set must release one waiter
      // across both handles, not one for each.
      Event& e = i % 2 ? event : *opened;
      if (e.wait(kLongWait) == WaitResult::Signaled) ++woken;
    });
  // Gives the threads time to start waiting before the first set.
  std::this_thread::sleep_for(Timeout(50));
  event.set();
  EXPECT_EQ(settle(woken, 1), 1);
  event.set();
  EXPECT_EQ(settle(woken, 2), 2);
  event.pulse();  // releases one waiter, leaves the event reset
  EXPECT_EQ(settle(woken, 3), 3);
  // Releases the fourth and last waiter, so that the joins can finish.
  event.set();
  for (auto& t : waiters) t.join();
  EXPECT_EQ(woken.load(), 4);
  EXPECT_EQ(event.wait(kNone), WaitResult::TimedOut) << "every set was consumed";
}

TEST_F(SyncTest, ManualResetReleasesAllAndPulseLeavesItReset) {
  // The empty name makes an unnamed event, which must behave the same.
  for (const std::string& name : {uniqueName("manual"), std::string()}) {
    SCOPED_TRACE(name.empty() ? "unnamed" : "named");
    auto event = Event::create(name, true);
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
      waiters.emplace_back([&] {
        // A thread that misses the pulse gives up after 3 seconds, so the count comes out below 3
        // and the join still returns.
        if (event.wait(Timeout(3000)) == WaitResult::Signaled) ++woken;
      });
    // A pulse reaches threads that are already waiting and leaves nothing for later ones, so all
    // three must be blocked by now.
    std::this_thread::sleep_for(Timeout(50));
    event.pulse();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(woken.load(), 3);
    EXPECT_EQ(event.wait(kNone), WaitResult::TimedOut) << "a pulse leaves the event reset";
    event.set();
    EXPECT_EQ(event.wait(kNone), WaitResult::Signaled);
    EXPECT_EQ(event.wait(kNone), WaitResult::Signaled) << "stays set until reset";
    event.reset();
    EXPECT_EQ(event.wait(Timeout(10)), WaitResult::TimedOut);
  }
}

TEST_F(SyncTest, InitialStateAppliesOnlyToANewEvent) {
  const std::string name = uniqueName("init");
  auto first = Event::create(name, true, true);
  // Asks for an automatic, unset event, but the name exists: the manual reset and the set state of
  // the first create must win.
  auto second = Event::create(name, false, false);
  EXPECT_TRUE(second.alreadyExisted());
  EXPECT_TRUE(second.manualReset());
  EXPECT_EQ(second.wait(kNone), WaitResult::Signaled);
}

}  // namespace
