#include "base/text.h"
#include "base/toolbase.h"

using namespace toolbase;

namespace {
// The longest text the area keeps.
constexpr unsigned long kInfoAreaLimit = 80;
}  // namespace

const INotificationId myInfoArea::inactiveTextId = "myInfoArea::inactiveText";
const INotificationId myInfoArea::disabledTextId = "myInfoArea::disabledText";
const INotificationId myInfoArea::missingTextId = "myInfoArea::missingText";
const INotificationId myInfoArea::resourceLibraryId = "myInfoArea::resourceLibrary";

myInfoArea::myInfoArea(IFrameWindow* frame, unsigned long id)
    : IStaticText(id, frame), windowId_(id) {
  start(frame, nullptr);
}

myInfoArea::myInfoArea(IFrameWindow* frame, const char* library, unsigned long id)
    : IStaticText(id, frame), windowId_(id) {
  start(frame, library);
}

myInfoArea::myInfoArea(IFrameWindow* frame, unsigned long id, const char* library)
    : IStaticText(id, frame), windowId_(id) {
  start(frame, library);
}

myInfoArea::myInfoArea(IFrameWindow* frame, const IModuleHandle& library, unsigned long id)
    : IStaticText(id, frame), windowId_(id) {
  start(frame, nullptr);
  setResourceLibrary(library);
}

void myInfoArea::start(IFrameWindow* frame, const char* library) {
  setLimit(kInfoAreaLimit);
  if (library) setResourceLibrary(library);
  if (frame) frame->addExtension(this, IFrameWindow::belowClient);
  handleEventsFor(frame);
}

myInfoArea::~myInfoArea() {
  if (frame_) IHandler::stopHandlingEventsFor(frame_);
}

IString myInfoArea::resourceLibrary() const {
  return library_ ? library_->fileName() : IString();
}

myInfoArea& myInfoArea::setResourceLibrary(const char* name) {
  library_ = name && *name ? std::make_unique<IResourceLibrary>(name) : nullptr;
  notifyObservers(resourceLibraryId);
  return *this;
}

myInfoArea& myInfoArea::setResourceLibrary(const IModuleHandle& module) {
  library_ = module.isValid() ? std::make_unique<IDynamicLinkLibrary>(module) : nullptr;
  notifyObservers(resourceLibraryId);
  return *this;
}

IString myInfoArea::libraryString(unsigned long id) {
  try {
    if (library_) return library_->loadString(id);
    return IApplication::current().userResourceLibrary().loadString(id);
  } catch (const IException&) {
    return IString();
  }
}

void myInfoArea::showText(Shown which, const IString& text) {
  shown_ = which;
  setText(text);
}

void myInfoArea::changeText(IString& field, Shown which, const IString& text, INotificationId id) {
  if (field == text) return;
  field = text;
  if (shown_ == which) setText(text);
  notifyObservers(id);
}

myInfoArea& myInfoArea::setInactiveText(const IString& text) {
  changeText(inactiveText_, shownInactive, text, inactiveTextId);
  return *this;
}
myInfoArea& myInfoArea::setInactiveText(unsigned long stringId) {
  return setInactiveText(libraryString(stringId));
}
myInfoArea& myInfoArea::setDisabledText(const IString& text) {
  changeText(disabledText_, shownDisabled, text, disabledTextId);
  return *this;
}
myInfoArea& myInfoArea::setDisabledText(unsigned long stringId) {
  return setDisabledText(libraryString(stringId));
}
myInfoArea& myInfoArea::setMissingText(const IString& text) {
  changeText(missingText_, shownMissing, text, missingTextId);
  return *this;
}
myInfoArea& myInfoArea::setMissingText(unsigned long stringId) {
  return setMissingText(libraryString(stringId));
}

myInfoArea& myInfoArea::setLineCount(unsigned long lines) {
  IASSERTPARM(lines != 0);
  lineCount_ = lines;
  setMultiLine(lines > 1);
  if (frame_) {
    // The frame lays out its extensions again at their new height.
    frame_->removeExtension(this);
    frame_->addExtension(this, IFrameWindow::belowClient,
                         static_cast<unsigned long>(font().maxCharHeight() * lines + 4));
  }
  return *this;
}

myInfoArea& myInfoArea::handleEventsFor(IFrameWindow* frame) {
  IASSERTPARM(frame != 0);
  frame_ = frame;
  IHandler::handleEventsFor(frame);
  return *this;
}

myInfoArea& myInfoArea::stopHandlingEventsFor(IFrameWindow* frame) {
  IASSERTPARM(frame != 0);
  IHandler::stopHandlingEventsFor(frame);
  if (frame == frame_) frame_ = nullptr;
  return *this;
}

IHandler& myInfoArea::handleEventsFor(IWindow*) {
  ITHROW(IInvalidRequest("myInfoArea serves frame windows only"));
}

IHandler& myInfoArea::stopHandlingEventsFor(IWindow*) {
  ITHROW(IInvalidRequest("myInfoArea serves frame windows only"));
}

IString myInfoArea::menuItemText(unsigned long itemId) { return libraryString(itemId); }

bool myInfoArea::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != IMessageId::menuSelect) return false;
  IMenuEvent menu(event);
  if (menu.isMenuEnded()) {
    showText(shownInactive, inactiveText_);
  } else if ((menu.flags() & (IMenuEvent::disabled | IMenuEvent::grayed)) && !disabledText_.isEmpty()) {
    showText(shownDisabled, disabledText_);
  } else {
    const IString text = menuItemText(menu.menuItemId());
    if (text.isEmpty())
      showText(shownMissing, missingText_);
    else
      showText(shownItem, text);
  }
  // The frame goes on with the menu as usual.
  return false;
}
