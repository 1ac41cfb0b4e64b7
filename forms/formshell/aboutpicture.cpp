/*
 * Shows one bitmap from a resource library in a modal frame that goes away at the first key or
 * click. The constructor loads the picture, fits and centres the frame and registers the object as
 * its own event handler; run() then blocks until a handler calls dismiss. Keys, clicks and the
 * command all end the window with the same result, 2.
 */
#include "forms/formshell/aboutpicture.h"

#include "forms/formshell/settings.h"
#include "platform/classlib/gui/ihandler.h"

AboutPicture::AboutPicture(IWindow* owner, const char* library, unsigned long bitmap)
    : IFrameWindow(0, nullptr, owner, IRectangle(), border), library_(std::make_unique<IResourceLibrary>(library)) {
  picture_ = std::make_unique<IBitmapControl>(1, this, this, IResourceId(bitmap, *library_));
  setClient(picture_.get());
  // A picture that could not be loaded still gives a usable window of 200 by 100.
  const ISize size = picture_->hasPicture() ? picture_->pictureSize() : ISize(200, 100);
  moveSizeToClient(IRectangle(IPoint(0, 0), size));
  // Centred on the screen.
  const ISize screen = IWindow::desktopWindow()->size();
  // The frame is measured only after it was fitted to the picture, since its border adds to the
  // size.
  const ISize frame = this->size();
  moveTo(IPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2));
  IKeyboardHandler::handleEventsFor(this);
  // The picture fills the client area, so input may arrive there instead of at the frame.
  IKeyboardHandler::handleEventsFor(picture_.get());
  IMouseHandler::handleEventsFor(this);
  IMouseHandler::handleEventsFor(picture_.get());
  ICommandHandler::handleEventsFor(this);
}

AboutPicture::~AboutPicture() {
  ICommandHandler::stopHandlingEventsFor(this);
  IMouseHandler::stopHandlingEventsFor(picture_.get());
  IMouseHandler::stopHandlingEventsFor(this);
  IKeyboardHandler::stopHandlingEventsFor(picture_.get());
  IKeyboardHandler::stopHandlingEventsFor(this);
  // Detaches the picture before the member's destructor deletes it.
  setClient(nullptr);
}

void AboutPicture::run() {
  setFocus();
  showModally();
}

bool AboutPicture::key(IKeyboardEvent& event) {
  // Releasing the key that opened the window must not close it.
  if (event.isUpTransition()) return false;
  if (event.isCharacter() ||
      (event.isVirtual() && (event.virtualKey() == IKeyboardEvent::enter || event.virtualKey() == IKeyboardEvent::esc))) {
    dismiss(2);
    return true;
  }
  return false;
}

bool AboutPicture::mouseClicked(IMouseClickEvent& event) {
  if (event.mouseAction() != IMouseClickEvent::down) return false;
  dismiss(2);
  return true;
}

bool AboutPicture::command(ICommandEvent& event) {
  if (event.commandId() != 2) return false;
  dismiss(2);
  return true;
}

void showAboutPicture(IWindow* owner, bool designerPicture) {
  const bool web = designerPicture && Settings::isSkyloomInstalled() == 1;
  AboutPicture window(owner, designerPicture ? "formpictures" : "logopictures",
                      designerPicture ? (web ? 4396 : 4395) : 100);
  window.run();
}
