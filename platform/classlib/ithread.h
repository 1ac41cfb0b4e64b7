// Threads in the class library's manner: a reference-counted function
// object (IThreadFn) held by IReference, run by an IThread on a thread of
// its own. The thread starts when the IThread is made from a function (or
// by start) and runs on by itself when the IThread object is destroyed.
//
//   IThread worker(IReference<IThreadFn>(new MyFn(args)));  // runs MyFn::run
//   IThread::current().waitFor(worker);
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "platform/classlib/iexception.h"
#include "platform/win/exports.h"

// Base of objects shared through IReference: deleted with the last reference.
class PLAT_EXPORT IRefCounted {
public:
  IRefCounted() = default;
  IRefCounted(const IRefCounted&) : count_(0) {}
  IRefCounted& operator=(const IRefCounted&) { return *this; }
  virtual ~IRefCounted();
  void addRef() const { count_.fetch_add(1, std::memory_order_relaxed); }
  void removeRef() const {
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1)
      delete this;
  }
  unsigned long useCount() const { return count_.load(); }

private:
  mutable std::atomic<unsigned long> count_{0};
};

// Holds one reference to a reference-counted object.
template <class T>
class IReference {
public:
  IReference(T* object = nullptr) : p_(object) { if (p_) p_->addRef(); }
  IReference(const IReference& other) : p_(other.p_) { if (p_) p_->addRef(); }
  template <class U>
  IReference(const IReference<U>& other) : p_(other.get()) { if (p_) p_->addRef(); }
  IReference& operator=(const IReference& other) {
    IReference copy(other);
    std::swap(p_, copy.p_);
    return *this;
  }
  ~IReference() { if (p_) p_->removeRef(); }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  bool valid() const { return p_ != nullptr; }

private:
  T* p_;
};

// A function object that an IThread runs once on its thread.
class PLAT_TEST_EXPORT IThreadFn : public IRefCounted {
public:
  virtual void run() = 0;
};

// Runs a member function of an object; the object must outlive the thread.
template <class T>
class IThreadMemberFn : public IThreadFn {
public:
  IThreadMemberFn(T& object, void (T::*function)()) : object_(object), function_(function) {}
  void run() override { (object_.*function_)(); }

private:
  T& object_;
  void (T::*function_)();
};

// The operating system's number of a thread (0: none).
class IThreadId {
public:
  IThreadId(unsigned long id = 0) : id_(id) {}
  unsigned long asUnsigned() const { return id_; }
  friend bool operator==(const IThreadId&, const IThreadId&) = default;

private:
  unsigned long id_;
};

class IThread;
class ICurrentThread;

// What the window library adds to threads: preparing a thread for windows
// and running its message loop. run() must return once IThread::stop is
// called for the thread (it registers a stop handler for that).
class IMessageLoopSupport {
public:
  virtual ~IMessageLoopSupport() = default;
  virtual void initialize(unsigned long messageQueueSize) = 0;
  virtual void run() = 0;
};

namespace classlib_detail {
struct ThreadState;
}

class PLAT_EXPORT IThread {
public:
  // Not started.
  IThread();
  // Starts the function at once.
  explicit IThread(const IReference<IThreadFn>& function);
  IThread(void (*function)(void*), void* argument);
  // Destroying the object leaves the thread running.
  virtual ~IThread();
  IThread(const IThread&) = delete;
  IThread& operator=(const IThread&) = delete;

  // Starts the function; IInvalidRequest while a function still runs, or
  // IOutOfSystemResource when the system gives no thread.
  IThread& start(const IReference<IThreadFn>& function);
  IThread& start(void (*function)(void*), void* argument);

  // True from start until the function has returned.
  bool isStarted() const;
  // The thread's number while it runs, 0 before it started.
  IThreadId id() const;

  // Asks the thread to end: a thread that has registered a stop handler
  // (ICurrentThread::setStopHandler, as a message loop does) has it called;
  // any thread can see the request through ICurrentThread::isStopRequested.
  // A thread blocked in a call is not interrupted. IInvalidRequest when the
  // thread does not run.
  IThread& stop();

  static ICurrentThread& current();
  static IThreadId currentId();

private:
  friend class ICurrentThread;
  std::shared_ptr<classlib_detail::ThreadState> state_;
};

// Operations of the calling thread.
class PLAT_EXPORT ICurrentThread {
public:
  IThreadId id() const { return IThread::currentId(); }
  void sleep(unsigned long milliseconds);
  // Waits until the other thread's function has returned (at once when it
  // was never started or has ended).
  void waitFor(const IThread& other);
  // Waits at most the given time; true when the thread has ended.
  bool waitFor(const IThread& other, unsigned long milliseconds);
  // Called by IThread::stop from another thread; null removes it.
  void setStopHandler(std::function<void()> handler);
  bool isStopRequested() const;

  // Prepares the thread for windows and runs its message loop until the
  // thread is stopped, through the installed support; without one,
  // initializeGUI does nothing and processMsgs just waits for the stop.
  void initializeGUI(unsigned long messageQueueSize = 0);
  void processMsgs();
  static void setMessageLoopSupport(IMessageLoopSupport* support);

private:
  friend class IThread;
  ICurrentThread() = default;
};
