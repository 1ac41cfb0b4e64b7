#include "platform/classlib/ithread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

std::atomic<int> liveFunctions{0};

// Stores its thread's number and whether it ran; counts live objects so a
// test can see that the last reference deletes it.
class RecordFn : public IThreadFn {
public:
  RecordFn(std::atomic<unsigned long>& ranOn) : ranOn_(ranOn) { ++liveFunctions; }
  ~RecordFn() override { --liveFunctions; }
  void run() override { ranOn_ = IThread::currentId().asUnsigned(); }

private:
  std::atomic<unsigned long>& ranOn_;
};

// Runs a loop until stopped, the way a message loop does.
class LoopOwner {
public:
  void run() {
    IThread::current().setStopHandler([this] {
      std::lock_guard lock(mutex_);
      quit_ = true;
      wake_.notify_all();
    });
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return quit_; });
    sawRequest_ = IThread::current().isStopRequested();
  }
  bool sawRequest_ = false;

private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_ = false;
};

}  // namespace

TEST(IThreadTest, RunsTheFunctionOnItsOwnThreadAndDropsItAfterwards) {
  std::atomic<unsigned long> ranOn{0};
  {
    IThread thread(IReference<IThreadFn>(new RecordFn(ranOn)));
    EXPECT_NE(thread.id().asUnsigned(), 0u);
    IThread::current().waitFor(thread);
    EXPECT_FALSE(thread.isStarted());
    EXPECT_EQ(ranOn.load(), thread.id().asUnsigned());
    EXPECT_NE(ranOn.load(), IThread::currentId().asUnsigned());
  }
  // The thread's own reference is released just after the function ends.
  for (int i = 0; i < 200 && liveFunctions.load() != 0; ++i)
    IThread::current().sleep(5);
  EXPECT_EQ(liveFunctions.load(), 0);
}

TEST(IThreadTest, ADestroyedThreadObjectLeavesTheThreadRunning) {
  std::atomic<unsigned long> ranOn{0};
  struct SlowFn : IThreadFn {
    explicit SlowFn(std::atomic<unsigned long>& r) : r(r) {}
    void run() override {
      IThread::current().sleep(50);
      r = 1;
    }
    std::atomic<unsigned long>& r;
  };
  { IThread thread(IReference<IThreadFn>(new SlowFn(ranOn))); }
  for (int i = 0; i < 400 && ranOn.load() == 0; ++i)
    IThread::current().sleep(5);
  EXPECT_EQ(ranOn.load(), 1u);
}

TEST(IThreadTest, StopCallsTheHandlerOfARunningLoopAndIsRefusedAfterwards) {
  LoopOwner owner;
  IThread thread(IReference<IThreadFn>(new IThreadMemberFn<LoopOwner>(owner, &LoopOwner::run)));
  // The handler is set by the thread itself; stop until the loop has ended.
  // The thread may end between the wait and the stop, which then is refused.
  for (int i = 0; i < 400 && !IThread::current().waitFor(thread, 5); ++i) {
    try {
      thread.stop();
    } catch (const IInvalidRequest&) {
      ASSERT_FALSE(thread.isStarted()) << "refused while the thread runs";
    }
  }
  ASSERT_FALSE(thread.isStarted());
  EXPECT_TRUE(owner.sawRequest_);
  EXPECT_THROW(thread.stop(), IInvalidRequest);
  IThread never;
  EXPECT_THROW(never.stop(), IInvalidRequest);
  EXPECT_NO_THROW(IThread::current().waitFor(never));
}

TEST(IThreadTest, TheDefaultMessageLoopRunsUntilTheThreadIsStopped) {
  static std::atomic<bool> loopEnded;
  loopEnded = false;
  IThread thread([](void*) {
    IThread::current().initializeGUI(100);
    IThread::current().processMsgs();
    loopEnded = true;
  }, nullptr);
  EXPECT_FALSE(IThread::current().waitFor(thread, 20));
  EXPECT_FALSE(loopEnded.load());
  thread.stop();
  EXPECT_TRUE(IThread::current().waitFor(thread, 5000));
  EXPECT_TRUE(loopEnded.load());
}

TEST(IThreadTest, StartIsRefusedWhileTheFunctionRuns) {
  static std::atomic<bool> release;
  release = false;
  IThread thread([](void*) {
    while (!release)
      IThread::current().sleep(1);
  }, nullptr);
  EXPECT_THROW(thread.start([](void*) {}, nullptr), IInvalidRequest);
  release = true;
  EXPECT_TRUE(IThread::current().waitFor(thread, 5000));
  int value = 0;
  thread.start([](void* p) { *static_cast<int*>(p) = 7; }, &value);
  IThread::current().waitFor(thread);
  EXPECT_EQ(value, 7);
}

TEST(IThreadTest, SleepWaitsAtLeastTheGivenTime) {
  auto start = std::chrono::steady_clock::now();
  IThread::current().sleep(30);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}
