#include "platform/classlib/gui/ground/guiground.h"
#include "platform/classlib/gui/ground/mnemonics.h"

#include <QApplication>
#include <QThread>

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/trace.h"

namespace {

PostedEventDelivery postedEventDelivery = nullptr;

// Lives on the GUI thread for the whole process: runs the queued calls and
// wakes the window layer for each posted event of a window.
class Dispatcher : public QObject {
public:
  static constexpr QEvent::Type wakeType = QEvent::Type(QEvent::User + 0x1A0);
  struct Wake : QEvent {
    explicit Wake(std::uint32_t h) : QEvent(wakeType), handle(h) {}
    std::uint32_t handle;
  };
  bool event(QEvent* e) override {
    if (e->type() != wakeType) return QObject::event(e);
    if (postedEventDelivery) postedEventDelivery(static_cast<Wake*>(e)->handle);
    return true;
  }
};
Dispatcher* dispatcher = nullptr;
// Calls posted to the GUI thread before the dispatcher existed.
std::mutex earlyPostsMutex;
std::vector<std::function<void()>> earlyPosts;

bool onGuiThread() {
  return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

void setPostedEventDelivery(PostedEventDelivery deliver) { postedEventDelivery = deliver; }

bool wakeGuiThreadFor(std::uint32_t windowHandle) {
  if (!dispatcher) return false;
  QCoreApplication::postEvent(dispatcher, new Dispatcher::Wake(windowHandle));
  return true;
}

void ensureApplication() {
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char name[] = "ostrin";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  std::vector<std::function<void()>> early;
  {
    std::lock_guard<std::mutex> lock(earlyPostsMutex);
    if (dispatcher) return;
    dispatcher = new Dispatcher;
    dispatcher->moveToThread(QCoreApplication::instance()->thread());
    early.swap(earlyPosts);
  }
  // Calls posted before the application existed run first, in their order.
  for (auto& fn : early) QMetaObject::invokeMethod(dispatcher, std::move(fn), Qt::QueuedConnection);
}

void postToGuiThread(std::function<void()> fn) {
  {
    // Before the application exists the call waits for it, never dropped.
    std::lock_guard<std::mutex> lock(earlyPostsMutex);
    if (!dispatcher) {
      earlyPosts.push_back(std::move(fn));
      return;
    }
  }
  QMetaObject::invokeMethod(dispatcher, std::move(fn), Qt::QueuedConnection);
}

bool guarded(const char* where, const std::function<bool()>& fn) {
  try {
    return fn();
  } catch (const std::exception& e) {
    plat::trace(std::string("classlibgui: exception in ") + where + ": " + e.what());
  } catch (...) {
    plat::trace(std::string("classlibgui: unknown exception in ") + where);
  }
  return false;
}

bool isGuiThread() { return onGuiThread(); }

void deliverPendingSends() {
  if (dispatcher && onGuiThread()) QCoreApplication::sendPostedEvents(dispatcher, QEvent::MetaCall);
}

void runOnGuiThread(const std::function<void()>& fn) {
  if (!QCoreApplication::instance() || onGuiThread()) {
    fn();
    return;
  }
  // An application made without a window yet has no dispatcher: the call
  // would otherwise be dropped and the caller go on as if it had run.
  ensureApplication();
  std::exception_ptr failure;
  QMetaObject::invokeMethod(
      dispatcher,
      [&] {
        try {
          fn();
        } catch (...) {
          failure = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (failure) std::rethrow_exception(failure);
}

IString menuItemShownText(const IString& text, bool literalAmpersand) {
  const std::string in(text);
  std::string out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '&' && literalAmpersand) out += "&&";
    else if (c == '~' && i + 1 < in.size() && in[i + 1] == '~') out += in[i++];
    else if (c == '~') out += '&';
    else out += c;
  }
  return IString(out);
}
