/*
 * Builds, shows and ends the picture window within one constructor call, as the modal loop runs at
 * the constructor's end. The timer, command 2, a click and the accepted keys all lead to
 * dismiss(0), so the caller cannot tell them apart. The destructor then detaches the handlers and
 * the picture.
 */
#include "gui/kapedesign/dialogs/productinfo.h"

#include <QWidget>

#include <algorithm>

#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/mainmenu.h"

ProductInfoWindow::ProductInfoWindow(long displayTime, IWindow* owner)
    : IFrameWindow(kWindowId, nullptr, owner, IRectangle(), border), displayTime_(displayTime) {
  setObjectName("productinfo");
  picture_ = std::make_unique<IBitmapControl>(kPictureId, this, this,
                                              IResourceId(kPictureId, kapedesign::resourceModule()));
  setClient(picture_.get());
  ICommandHandler::handleEventsFor(this);
  IMouseHandler::handleEventsFor(picture_.get());
  if (displayTime_ > 0) {
    timer_ = std::make_unique<ITimer>();
    timer_->start(
        [this] {
          // Stopped first, so that the timer cannot dismiss the window a second time.
          timer_->stop();
          dismiss(0);
        },
        static_cast<unsigned long>(displayTime_));
  }
  IKeyboardHandler::handleEventsFor(this);
  IKeyboardHandler::handleEventsFor(picture_.get());

  // The picture's size, no larger than the desktop, centred on it.
  moveSizeToClient(IRectangle(IPoint(0, 0), picture_->hasPicture() ? picture_->pictureSize() : ISize(300, 160)));
  const ISize desktop = IWindow::desktopWindow()->size();
  // On a desktop 1920 wide, a window 300 wide starts at 810; one 2000 wide is cut to 1920 and
  // starts at 0.
  const long width = std::min<long>(size().width(), desktop.width());
  const long height = std::min<long>(size().height(), desktop.height());
  moveSizeTo(IRectangle(IPoint((desktop.width() - width) / 2, (desktop.height() - height) / 2), ISize(width, height)));
  // Set before the window is shown, because Qt hides a visible widget when its window flags
  // change.
  if (QWidget* widget = ownWidget()) widget->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setFocus();
  showModally();
}

ProductInfoWindow::~ProductInfoWindow() {
  if (timer_) timer_->stop();
  IKeyboardHandler::stopHandlingEventsFor(picture_.get());
  IKeyboardHandler::stopHandlingEventsFor(this);
  IMouseHandler::stopHandlingEventsFor(picture_.get());
  ICommandHandler::stopHandlingEventsFor(this);
  // The frame base outlives picture_, so it must let go of the picture before that member is
  // destroyed.
  setClient(nullptr);
}

bool ProductInfoWindow::command(ICommandEvent& event) {
  if (event.commandId() != 2) return false;
  dismiss(0);
  return true;
}

bool ProductInfoWindow::mouseClicked(IMouseClickEvent& event) {
  if (event.mouseButton() != IMouseClickEvent::button1 || event.mouseAction() != IMouseClickEvent::down) return false;
  dismiss(0);
  return true;
}

bool ProductInfoWindow::key(IKeyboardEvent& event) {
  if (event.isUpTransition() || !event.isVirtual()) return false;
  // Esc cancels always; Enter only when the window waits for the user.
  const bool esc = event.virtualKey() == IKeyboardEvent::esc;
  // With a display time of 3000, Enter is not handled here and returns false.
  const bool enter = event.virtualKey() == IKeyboardEvent::enter && displayTime_ <= 0;
  if (!esc && !enter) return false;
  dismiss(0);
  return true;
}
