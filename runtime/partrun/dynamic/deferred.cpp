// The deferred request window and its two events.
#include "runtime/partrun/dynamic/deferred.h"

#include <memory>

#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/iwindow.h"

namespace partrun {

namespace {

// Null until setDeferredPageTurner stores a function; while it is null, a page event is still
// answered as handled but turns nothing.
DeferredPageTurner& pageTurner() {
  static DeferredPageTurner turner = nullptr;
  return turner;
}

class DeferredRequestWindow : public IHandler {
public:
  // The window is made in the initializer because it has to exist before handleEventsFor can
  // attach this handler to it.
  DeferredRequestWindow() : window_(std::make_unique<IWindow>(0, nullptr)) { handleEventsFor(window_.get()); }
  // Made after the application object, so it goes before it.
  ~DeferredRequestWindow() override { stopHandlingEventsFor(window_.get()); }
  IWindow* window() const { return window_.get(); }

protected:
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == kDeferredFocusEvent) {
      // The request carries the handle instead of the window's address, so a window that ended
      // while the event waited is looked up as null and skipped.
      const IWindowHandle handle(static_cast<IWindowHandle::Value>(event.parameter2().asUnsignedLong()));
      if (IWindow* target = IWindow::windowWithHandle(handle)) target->setFocus();
      event.setResult(1);
      return true;
    }
    if (event.eventId() == kDeferredPageEvent) {
      const IWindowHandle handle(static_cast<IWindowHandle::Value>(event.parameter2().asUnsignedLong()));
      IWindow* notebook = IWindow::windowWithHandle(handle);
      // Only the notebook is looked up again; the page pointer arrives as it was posted, so a page
      // with a pending request must not end before the notebook's window does.
      if (notebook && pageTurner()) pageTurner()(event.parameter1().asPointer(), notebook);
      event.setResult(1);
      return true;
    }
    return false;
  }

private:
  std::unique_ptr<IWindow> window_;
};

std::unique_ptr<DeferredRequestWindow>& theWindow() {
  static std::unique_ptr<DeferredRequestWindow> window;
  return window;
}

}  // namespace

IWindow* deferredRequestWindow() {
  if (!theWindow()) theWindow() = std::make_unique<DeferredRequestWindow>();
  return theWindow()->window();
}

void setDeferredPageTurner(DeferredPageTurner turner) { pageTurner() = turner; }

void postDeferredPage(void* page, IWindow* notebook) {
  // With a null page or notebook nothing is posted, and the hidden window is not made either.
  if (!page || !notebook) return;
  deferredRequestWindow()->postEvent(kDeferredPageEvent, IEventData(page),
                                     static_cast<unsigned long>(notebook->handle().asUnsigned()));
}

void postDeferredFocus(IWindow* window) {
  if (!window) return;
  deferredRequestWindow()->postEvent(kDeferredFocusEvent, 0, static_cast<unsigned long>(window->handle().asUnsigned()));
}

}  // namespace partrun
