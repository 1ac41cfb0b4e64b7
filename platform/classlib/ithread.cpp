#include "platform/classlib/ithread.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace classlib_detail {

// What an IThread and its running thread share.
struct ThreadState {
  std::mutex mutex;
  std::condition_variable ended;
  bool running = false;
  bool stopRequested = false;
  unsigned long tid = 0;
  std::function<void()> stopHandler;
};

}  // namespace classlib_detail

using classlib_detail::ThreadState;

namespace {

// The state of the calling thread: the one its IThread made, or one of its
// own for a thread that the class library did not start.
thread_local std::shared_ptr<ThreadState> currentState;

ThreadState& stateOfCurrentThread() {
  if (!currentState) {
    currentState = std::make_shared<ThreadState>();
    currentState->running = true;
    currentState->tid = IThread::currentId().asUnsigned();
  }
  return *currentState;
}

void runOnThread(std::shared_ptr<ThreadState> state, std::function<void()> body) {
  currentState = state;
  {
    std::lock_guard lock(state->mutex);
    state->tid = IThread::currentId().asUnsigned();
    state->ended.notify_all();  // start() waits for the number
  }
  try {
    body();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "thread %lu ended by an exception: %s\n", state->tid, e.what());
  } catch (...) {
    std::fprintf(stderr, "thread %lu ended by an exception of unknown type\n", state->tid);
  }
  std::lock_guard lock(state->mutex);
  state->running = false;
  state->stopHandler = nullptr;
  state->ended.notify_all();
}

}  // namespace

IRefCounted::~IRefCounted() = default;

IThread::IThread() = default;

IThread::IThread(const IReference<IThreadFn>& function) { start(function); }

IThread::IThread(void (*function)(void*), void* argument) { start(function, argument); }

IThread::~IThread() = default;

IThread& IThread::start(void (*function)(void*), void* argument) {
  struct CallFn : IThreadFn {
    CallFn(void (*f)(void*), void* a) : f(f), a(a) {}
    void run() override { f(a); }
    void (*f)(void*);
    void* a;
  };
  return start(IReference<IThreadFn>(new CallFn(function, argument)));
}

IThread& IThread::start(const IReference<IThreadFn>& function) {
  if (!function.valid())
    ITHROW(IInvalidParameter("IThread::start needs a function"));
  if (isStarted())
    ITHROW(IInvalidRequest("The thread is already running"));
  auto state = std::make_shared<ThreadState>();
  state->running = true;
  try {
    // The reference travels with the thread, so the function lives until it
    // has run even when every other reference is gone.
    std::thread([state, function] { runOnThread(state, [&] { function->run(); }); }).detach();
  } catch (const std::system_error& e) {
    ITHROW(IOutOfSystemResource(e.what(), static_cast<unsigned long>(e.code().value())));
  }
  {
    std::unique_lock lock(state->mutex);
    state->ended.wait(lock, [&] { return state->tid != 0; });
  }
  state_ = std::move(state);
  return *this;
}

bool IThread::isStarted() const {
  if (!state_)
    return false;
  std::lock_guard lock(state_->mutex);
  return state_->running;
}

IThreadId IThread::id() const {
  if (!state_)
    return IThreadId();
  std::lock_guard lock(state_->mutex);
  return IThreadId(state_->tid);
}

IThread& IThread::stop() {
  std::function<void()> handler;
  {
    if (!state_)
      ITHROW(IInvalidRequest("The thread was not started"));
    std::lock_guard lock(state_->mutex);
    if (!state_->running)
      ITHROW(IInvalidRequest("The thread no longer runs"));
    state_->stopRequested = true;
    handler = state_->stopHandler;
  }
  if (handler)
    handler();
  return *this;
}

ICurrentThread& IThread::current() {
  static ICurrentThread theCurrentThread;
  return theCurrentThread;
}

IThreadId IThread::currentId() { return IThreadId(static_cast<unsigned long>(::syscall(SYS_gettid))); }

void ICurrentThread::sleep(unsigned long milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void ICurrentThread::waitFor(const IThread& other) {
  if (!other.state_)
    return;
  if (other.state_ == currentState)
    ITHROW(IInvalidRequest("A thread cannot wait for itself"));
  std::unique_lock lock(other.state_->mutex);
  other.state_->ended.wait(lock, [&] { return !other.state_->running; });
}

bool ICurrentThread::waitFor(const IThread& other, unsigned long milliseconds) {
  if (!other.state_)
    return true;
  std::unique_lock lock(other.state_->mutex);
  return other.state_->ended.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                      [&] { return !other.state_->running; });
}

void ICurrentThread::setStopHandler(std::function<void()> handler) {
  ThreadState& state = stateOfCurrentThread();
  std::lock_guard lock(state.mutex);
  state.stopHandler = std::move(handler);
}

bool ICurrentThread::isStopRequested() const {
  ThreadState& state = stateOfCurrentThread();
  std::lock_guard lock(state.mutex);
  return state.stopRequested;
}

namespace {
std::atomic<IMessageLoopSupport*> messageLoopSupport{nullptr};
}

void ICurrentThread::setMessageLoopSupport(IMessageLoopSupport* support) { messageLoopSupport.store(support); }

void ICurrentThread::initializeGUI(unsigned long messageQueueSize) {
  if (IMessageLoopSupport* support = messageLoopSupport.load())
    support->initialize(messageQueueSize);
}

void ICurrentThread::processMsgs() {
  if (IMessageLoopSupport* support = messageLoopSupport.load()) {
    support->run();
    return;
  }
  ThreadState& state = stateOfCurrentThread();
  std::unique_lock lock(state.mutex);
  // A stop that came before the loop started ends it at once.
  if (state.stopRequested)
    return;
  // Shared with the handler: a stop() that still holds a copy of it may
  // call it after the loop has ended.
  auto quit = std::make_shared<bool>(false);
  state.stopHandler = [&state, quit] {
    std::lock_guard inner(state.mutex);
    *quit = true;
    state.ended.notify_all();
  };
  state.ended.wait(lock, [&] { return *quit; });
  state.stopHandler = nullptr;
}
