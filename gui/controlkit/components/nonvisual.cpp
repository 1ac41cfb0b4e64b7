// Menu items as windows, non-visual controls and timers.
#include "gui/controlkit/components/nonvisual.h"

#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"

namespace controlkit {

AMenuItem::AMenuItem(unsigned long id, IWindow* parent, IMenuItem::Style style, IMenuItem::Attribute attribute)
    : IMenuItem(id, style, attribute), IWindow(id, parent), parent_(parent) {
  IWindow::hide();
}

AMenuItem::~AMenuItem() = default;

ANonVisualControl::ANonVisualControl(unsigned long id, IWindow* parent, IWindow* owner, int, const IString& library,
                                     unsigned long pictureId, const IRectangle& rect)
    : IWindow(id, parent, owner, IRectangle()) {
  IWindow::hide();
  try {
    const IResourceLibrary pictures(library.c_str());
    auto picture = std::make_unique<IBitmapControl>(id, parent, owner, IResourceId(pictureId, pictures), rect);
    // A rectangle without a size (the point where a timer stands) places
    // the picture as well: the picture keeps its own size.
    if (picture->hasPicture()) {
      picture->moveTo(rect.position());
      picture_ = std::move(picture);
    }
  } catch (const IException&) {
    // No picture: the control stays invisible.
  }
}

ANonVisualControl::~ANonVisualControl() = default;

bool ANonVisualControl::isVisible() const { return picture_ && picture_->isVisible(); }

ANonVisualControl& ANonVisualControl::show(int visible) {
  if (picture_) picture_->show(visible != 0);
  return *this;
}

ANonVisualControl& ANonVisualControl::moveTo(const IPoint& position) {
  if (picture_) picture_->moveTo(position);
  return *this;
}

ANonVisualControl& ANonVisualControl::moveSizeTo(const IRectangle& rect) {
  if (picture_) picture_->moveSizeTo(rect);
  return *this;
}

IPoint ANonVisualControl::position() const { return picture_ ? picture_->position() : IPoint(0, 0); }

ISize ANonVisualControl::size() const { return picture_ ? picture_->size() : ISize(0, 0); }

// The last number handed out. It starts at 0, so the first timer gets 1, and 0 stays free to mean
// that a timer has no identifier.
unsigned long APMTimer::ul_NextTimerId = 0;

unsigned long APMTimer::getNewTimerId() {
  // 32766 is the last identifier given: the next increment reaches 32767 and the count goes back
  // to 1, skipping 0.
  if (++ul_NextTimerId >= kIdWrap) ul_NextTimerId = 1;
  return ul_NextTimerId;
}

APMTimer::~APMTimer() { stop(); }

unsigned long APMTimer::start(const IWindowHandle& window) {
  stop();
  // running_ can still be set here when stop could not end the old timer; the old identifier is
  // answered then and no second timer is started.
  if (!window.isValid() || running_ || interval_ == 0) return timerId_;
  // stop keeps timerId_, so a restart uses the same identifier again, and a new one is drawn only
  // at the first start or after a refused one.
  if (!timerId_) timerId_ = getNewTimerId();
  // A timer the window system refuses leaves the timer idle.
  IWindow* target = IWindow::windowWithHandle(window);
  if (!target || !target->startTimer(timerId_, interval_)) {
    timerId_ = 0;
    return 0;
  }
  window_ = window;
  running_ = 1;
  return timerId_;
}

// Stopping an idle timer counts as success. When the handle no longer leads to a window object
// there is nothing to call, and the timer is simply marked idle. false means the timer still
// counts as running.
bool APMTimer::stop() {
  if (!running_) return true;
  if (!timerId_ || !window_.isValid()) return false;
  if (IWindow* target = IWindow::windowWithHandle(window_)) target->stopTimer(timerId_);
  running_ = 0;
  window_ = IWindowHandle();
  return true;
}

bool ATimerHandler::dispatchHandlerEvent(IEvent& event) {
  // The result of tick is dropped and false returned, so other handlers of the window see the
  // message too.
  if (event.eventId() == kTimerMessage) tick(event);
  return false;
}

ATimer::ATimer(unsigned long id, IWindow* parent, IWindow* owner, int flag, const IRectangle& rect)
    : ANonVisualControl(id, parent, owner, flag, kNonVisualPictures, kTimerPicture, rect) {}

ATimer::~ATimer() = default;

}  // namespace controlkit
