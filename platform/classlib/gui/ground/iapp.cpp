/*
 * Drives the Qt event loop for the application, for callers that wait and for class library
 * threads, with the program's arguments and user resource library kept as process-wide state. Work
 * that needs Qt calls ensureApplication() first, so that the application object and the dispatcher
 * exist before events are served. The timed waits share waitServing(), which alternates between
 * testing a condition and serving events. A static initializer hooks QtMessageLoop into the thread
 * classes, and timer functions run through guarded().
 */
#include <atomic>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <unistd.h>

#include "platform/classlib/gui/ground/iapp.h"
#include "platform/classlib/ithread.h"
#include "platform/classlib/gui/ground/iresourceid.h"
#include "platform/classlib/gui/ground/guiground.h"
#include "platform/classlib/gui/ground/qtstring.h"

namespace {
std::vector<std::string> arguments;
std::unique_ptr<IResourceLibrary> userLibrary;
}

IApplication& IApplication::setUserResourceLibrary(const char* name) {
  // A null or empty name drops the library. Replacing it destroys the former one, so references
  // from userResourceLibrary() do not outlive the next call here.
  userLibrary = name && *name ? std::make_unique<IResourceLibrary>(name) : nullptr;
  return *this;
}

const IResourceLibrary& IApplication::userResourceLibrary() const {
  if (!userLibrary) ITHROW(IAccessError("the application has no user resource library"));
  return *userLibrary;
}

const IResourceLibrary& IResourceId::resourceLibrary() const {
  // An id without a library of its own resolves through the application, and so throws
  // IAccessError when that has none either.
  return library_ ? *library_ : IApplication::current().userResourceLibrary();
}

bool IApplication::hasDesktop() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset: DISPLAY="" alone answers false, with
    // QT_QPA_PLATFORM=offscreen beside it true.
    if (value && *value) return true;
  }
  return false;
}

IApplication& IApplication::current() {
  static IApplication app;
  return app;
}

IApplication& IApplication::setArgs(int argc, char** argv) {
  arguments.clear();
  // Copied before QApplication sees argv, because Qt removes the options it recognises from that
  // array. A null entry becomes an empty string, which keeps the indexes aligned.
  for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
  if (!QCoreApplication::instance()) {
    // Qt keeps the references; the copies live as long as the process.
    static int qtArgc = argc;
    new QApplication(qtArgc, argv);
  }
  // Still needed after the application was made above: this creates the dispatcher and queues the
  // calls that were posted early.
  ensureApplication();
  return *this;
}

int IApplication::argc() const { return static_cast<int>(arguments.size()); }

IString IApplication::argv(int index) const {
  if (index < 0 || index >= argc()) return IString();
  return IString(arguments[index]);
}

namespace {
// Whether run() is in its loop: closing the last frame ends only that loop.
bool runLoopActive = false;
}  // namespace

bool isRunLoopActive() { return runLoopActive; }

IApplication& IApplication::run() {
  ensureApplication();
  runLoopActive = true;
  QApplication::exec();
  runLoopActive = false;
  return *this;
}

IApplication& IApplication::exit(int code) {
  QCoreApplication::exit(code);
  return *this;
}

namespace {
std::atomic<unsigned long> beeps{0};
std::atomic<unsigned long> toneFrequency{0};
std::atomic<unsigned long> toneDuration{0};
}  // namespace

unsigned long IApplication::beepCount() { return beeps.load(); }

void IApplication::beep() {
  ++beeps;
  // The beep is counted before this test, so it counts without a sound too. The cast fails when
  // there is no application or only a QCoreApplication.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void IApplication::beep(unsigned long frequency, unsigned long duration) {
  toneFrequency = frequency;
  toneDuration = duration;
  beep();
}

IApplication::Tone IApplication::lastTone() { return {toneFrequency.load(), toneDuration.load()}; }

bool IApplication::isGuiThread() { return ::isGuiThread(); }

IApplication& IApplication::dispatchEventsFromQueue() {
  ensureApplication();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return *this;
}

IApplication& IApplication::dispatchEventsFor(unsigned long milliseconds) {
  // The condition never holds, so the wait uses up its whole time.
  waitUntil([] { return false; }, milliseconds);
  return *this;
}

namespace {

// The condition is tested before the clock, so one met during the last pass answers true even when
// the time has run out. With 0 milliseconds no events are served beyond what the condition itself
// does.
bool waitServing(const std::function<bool()>& condition, unsigned long milliseconds, QEventLoop::ProcessEventsFlags served) {
  ensureApplication();
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    const qint64 left = qint64(milliseconds) - clock.elapsed();
    if (left <= 0) return condition();
    // Short passes bring the condition up for testing again: of 50 ms, a pass starting at 15 gets
    // a limit of 20, one starting at 45 gets the remaining 5.
    QCoreApplication::processEvents(served | QEventLoop::WaitForMoreEvents, int(std::min<qint64>(left, 20)));
  }
  return true;
}

}  // namespace

bool IApplication::waitUntil(const std::function<bool()>& condition, unsigned long milliseconds) {
  return waitServing(condition, milliseconds, QEventLoop::AllEvents);
}

bool IApplication::waitHoldingInput(const std::function<bool()>& condition, unsigned long milliseconds) {
  return waitServing(condition, milliseconds, QEventLoop::ExcludeUserInputEvents);
}

// ---- message loops of class library threads ---------------------------------------

namespace {
// IThread's message loop: runs the Qt event loop of the calling thread until
// the thread is stopped.
class QtMessageLoop : public IMessageLoopSupport {
public:
  // The application object is made on the process's main thread only.
  static bool mayRunQt() { return QCoreApplication::instance() || ::gettid() == ::getpid(); }
  void initialize(unsigned long) override {
    if (mayRunQt()) ensureApplication();
  }
  void run() override {
    // A side thread must not create the application, so without one it waits for its stop request
    // with no Qt loop.
    if (!mayRunQt()) {
      waitForStop();
      return;
    }
    ensureApplication();
    QEventLoop loop;
    QPointer<QEventLoop> guard(&loop);
    // The stop can come from another thread, so quit is queued to the loop's own thread. The
    // guarded pointer turns null once the loop is gone.
    IThread::current().setStopHandler([guard] {
      if (guard) QMetaObject::invokeMethod(guard, "quit", Qt::QueuedConnection);
    });
    // Tested after the handler is set: an earlier stop is seen here, a later one reaches the loop
    // as a queued quit. The other order could miss a stop in between.
    if (!IThread::current().isStopRequested()) loop.exec();
    IThread::current().setStopHandler(nullptr);
  }
  static void waitForStop() {
    // Shared with the handler, so the mutex and condition variable last as long as either side
    // still uses them.
    auto state = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
    IThread::current().setStopHandler([state] {
      std::lock_guard lock(state->first);
      state->second.notify_all();
    });
    std::unique_lock lock(state->first);
    // The flag decides, not the notification; the timeout has it read again after 100 ms if a
    // wake-up was missed.
    while (!IThread::current().isStopRequested())
      state->second.wait_for(lock, std::chrono::milliseconds(100));
    IThread::current().setStopHandler(nullptr);
  }
};
QtMessageLoop qtMessageLoop;
// Runs during static initialization, after qtMessageLoop, which is defined above it.
const bool messageLoopInstalled = [] {
  ICurrentThread::setMessageLoopSupport(&qtMessageLoop);
  return true;
}();
}  // namespace

// ---- ITimer ------------------------------------------------------------------------

struct ITimer::Impl {
  QTimer timer;
  std::function<void()> fn;
};

ITimer::ITimer() {
  ensureApplication();
  impl_ = std::make_unique<Impl>();
  // Capturing this is enough: the timer belongs to impl_ and goes with the ITimer, which cannot be
  // copied. Without a function a tick does nothing.
  QObject::connect(&impl_->timer, &QTimer::timeout, [this] {
    guarded("a timer", [&] {
      if (impl_->fn) impl_->fn();
      return true;
    });
  });
}

ITimer::ITimer(const std::function<void()>& fn, unsigned long milliseconds) : ITimer() {
  start(fn, milliseconds);
}

ITimer::~ITimer() = default;

ITimer& ITimer::start(const std::function<void()>& fn, unsigned long milliseconds) {
  impl_->fn = fn;
  // On a running timer this begins a new interval, so the old one does not fire first.
  impl_->timer.start(int(milliseconds));
  return *this;
}
ITimer& ITimer::start() {
  // With no interval ever set it is 0, and the timer fires whenever the event queue has been
  // worked off.
  impl_->timer.start();
  return *this;
}
ITimer& ITimer::stop() {
  impl_->timer.stop();
  return *this;
}
bool ITimer::isStarted() const { return impl_->timer.isActive(); }
unsigned long ITimer::interval() const { return static_cast<unsigned long>(impl_->timer.interval()); }
ITimer& ITimer::setInterval(unsigned long milliseconds) {
  impl_->timer.setInterval(int(milliseconds));
  return *this;
}
