#include "runtime/partrun/dynamic/handlers.h"

#include <cstring>

#include "platform/classlib/gui/iwindow.h"

namespace partrun {

std::int32_t VValueEvent::queryAttributeValue(const char* name, const controlkit::VUV_ATTR_TYPE& type, void* value) {
  if (!name || !value) return 0;
  if (std::strcmp(name, "EVENTNAME") == 0) {
    if (type != controlkit::VUV_STRING) return 0;
    *static_cast<IString*>(value) = IString(queryEventName());
    return 1;
  }
  auto it = values_.find(name);
  if (it == values_.end() || type != it->second.type) return 0;
  *static_cast<std::int32_t*>(value) = it->second.bits;
  return 1;
}

std::int32_t VDropEvent::queryAttributeValue(const char* name, const controlkit::VUV_ATTR_TYPE& type, void* value) {
  if (!name || !value || type != controlkit::VUV_STRING) return 0;
  if (std::strcmp(name, "EVENTNAME") == 0) *static_cast<IString*>(value) = IString(queryEventName());
  else if (std::strcmp(name, "DATA") == 0) *static_cast<IString*>(value) = data_;
  else return 0;
  return 1;
}

controlkit::VUV_ATTR_TYPE VDropEvent::queryAttributeType(const char* name) {
  if (name && (std::strcmp(name, "EVENTNAME") == 0 || std::strcmp(name, "DATA") == 0)) return controlkit::VUV_STRING;
  return controlkit::VUV_NONE;
}

bool VDropHandler::drop(controlkit::ZAZTargetDropEvent& event) {
  if (field_) field_->keyboardHandler().resetFirstKey();
  if (!router_) return false;
  VDropEvent part("DROP", event);
  return router_->routeEvent(part) != 0;
}

controlkit::VUV_ATTR_TYPE VValueEvent::queryAttributeType(const char* name) {
  if (name && std::strcmp(name, "EVENTNAME") == 0) return controlkit::VUV_STRING;
  if (!name) return controlkit::VUV_NONE;
  auto it = values_.find(name);
  return it == values_.end() ? controlkit::VUV_NONE : it->second.type;
}

namespace {

// The part the pointer last moved over (its router, never followed) and
// the window it moved in there.
const void* gPointerPart = nullptr;
IWindowHandle gPointerWindow;

}  // namespace

bool PartEventHandler::dispatchHandlerEvent(IEvent& event) {
  const unsigned long id = event.eventId();
  if (id == kMouseExitEvent) {
    if (!(kinds_ & kEnterExitEvents)) return false;
    VValueEvent part("MOUSEEXIT", event);
    route(part);
    return true;
  }
  if ((kinds_ & kFocusEvents) && (id == IMessageId::setFocus || id == IMessageId::killFocus)) {
    VValueEvent part(id == IMessageId::setFocus ? "GOTFOCUS" : "LOSTFOCUS", event);
    route(part);
    return false;
  }
  if ((kinds_ & kKeyEvents) && (id == IMessageId::character || id == IMessageId::keyDown)) {
    IKeyboardEvent key(event);
    VValueEvent part(id == IMessageId::character ? "KEYPRESS" : "VKEYPRESS", event);
    part.set("CHARACTER", static_cast<std::int32_t>(event.parameter1().asUnsignedLong()));
    part.set("ALT", key.isAltDown() ? 1 : 0);
    part.set("CONTROL", key.isCtrlDown() ? 1 : 0);
    part.set("SHIFT", key.isShiftDown() ? 1 : 0);
    // The application's answer 1 takes the key.
    return route(part) == 1;
  }
  const bool click = id >= IMessageId::button1Down && id <= IMessageId::button2DoubleClick;
  if (click || id == IMessageId::mouseMove) {
    IMouseEvent mouse(event);
    auto withPosition = [&](VValueEvent& part) {
      part.set("MOUSEX", static_cast<std::int32_t>(mouse.mousePosition().x()));
      part.set("MOUSEY", static_cast<std::int32_t>(mouse.mousePosition().y()));
    };
    if (id == IMessageId::mouseMove) {
      if (!(kinds_ & kMoveEvents)) return false;
      // From another part: the part left hears of it, this one enters.
      if (gPointerPart != router_) {
        IWindow* left = IWindow::windowWithHandle(gPointerWindow);
        gPointerPart = router_;
        gPointerWindow = event.window() ? event.window()->handle() : IWindowHandle();
        if (left && left != event.window()) left->sendEvent(kMouseExitEvent);
        if (kinds_ & kEnterExitEvents) {
          VValueEvent entered("MOUSEENTER", event);
          route(entered);
        }
      }
      // An action that takes the move keeps it from the window.
      VValueEvent part("MOUSEMOVE", event);
      withPosition(part);
      return route(part) != 0;
    }
    IMouseClickEvent clicked(event);
    const bool second = clicked.mouseButton() == IMouseClickEvent::button2;
    if ((kinds_ & kPopUpEvents) && second && clicked.mouseAction() == IMouseClickEvent::up) {
      // A part's pop-up request has no item of its own: INDEX is always 1.
      VValueEvent part("POPUP", event);
      withPosition(part);
      part.setUnsigned("INDEX", 1);
      if (route(part) != 0) return true;
    }
    if (!(kinds_ & kClickEvents)) return false;
    const char* name = clicked.mouseAction() == IMouseClickEvent::down   ? "MOUSEDOWN"
                       : clicked.mouseAction() == IMouseClickEvent::up   ? "MOUSEUP"
                                                                         : "DBLCLICK";
    // The button from 1, unsigned; a click an action took goes no further.
    VValueEvent part(name, event);
    part.setUnsigned("BUTTON", second ? 2 : 1);
    withPosition(part);
    bool taken = route(part) != 0;
    if (clicked.mouseAction() == IMouseClickEvent::up) {
      VValueEvent clickEvent("CLICK", event);
      clickEvent.setUnsigned("BUTTON", second ? 2 : 1);
      withPosition(clickEvent);
      taken = route(clickEvent) != 0 || taken;
    }
    return taken;
  }
  return false;
}

}  // namespace partrun
