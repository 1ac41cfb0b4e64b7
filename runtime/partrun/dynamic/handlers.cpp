/*
 * Turns raw window events into named part events and hands them to a router, whose answer mostly
 * decides whether the window still processes the event. PartEventHandler picks a branch by event
 * id and its mask of kinds, fills an event object and routes it; actions then read that object by
 * attribute name and type, getting 0 on a mismatch. The part last under the pointer is kept in
 * state shared by all handlers, so that a move into one part can tell the window left behind. Help
 * requests take a separate path, up the parent chain to the nearest frame.
 */
#include "runtime/partrun/dynamic/handlers.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include <QString>
#include <QWidget>

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/gui/windowimpl.h"

namespace partrun {

std::int32_t VValueEvent::queryAttributeValue(const char* name, const controlkit::VUV_ATTR_TYPE& type, void* value) {
  if (!name || !value) return 0;
  if (std::strcmp(name, "EVENTNAME") == 0) {
    if (type != controlkit::VUV_STRING) return 0;
    *static_cast<IString*>(value) = IString(queryEventName());
    return 1;
  }
  // Signed and unsigned values share one 32-bit slot, and the stored type tells them apart. Asking
  // for a LONG value as ULONG therefore returns 0 and leaves the caller's variable untouched.
  auto it = values_.find(name);
  if (it == values_.end() || type != it->second.type) return 0;
  *static_cast<std::int32_t*>(value) = it->second.bits;
  return 1;
}

std::int32_t VSubfilePopUpEvent::queryAttributeValue(const char* name, const controlkit::VUV_ATTR_TYPE& type,
                                                     void* value) {
  // A null name yields VUV_NONE here and is turned away by the next test, so the string
  // comparisons below never receive it.
  const controlkit::VUV_ATTR_TYPE own = queryAttributeType(name);
  if (!value || own == controlkit::VUV_NONE || type != own) return 0;
  if (std::strcmp(name, "EVENTNAME") == 0) {
    *static_cast<IString*>(value) = IString(queryEventName());
    return 1;
  }
  // Starts as the MOUSEY answer: once the type check has passed, that is the one numeric name the
  // chain below does not test for.
  std::int32_t number = mouseY_;
  if (std::strcmp(name, "INDEX") == 0) number = static_cast<std::int32_t>(event_.parameter1().asUnsignedLong());
  else if (std::strcmp(name, "COLNUMBER") == 0)
    number = static_cast<std::int32_t>(event_.parameter2().asUnsignedLong());
  else if (std::strcmp(name, "MOUSEX") == 0) number = mouseX_;
  *static_cast<std::int32_t*>(value) = number;
  return 1;
}

controlkit::VUV_ATTR_TYPE VSubfilePopUpEvent::queryAttributeType(const char* name) {
  if (!name) return controlkit::VUV_NONE;
  for (const char* unsignedName : {"INDEX", "COLNUMBER"})
    if (std::strcmp(name, unsignedName) == 0) return controlkit::VUV_ULONG;
  for (const char* signedName : {"MOUSEX", "MOUSEY"})
    if (std::strcmp(name, signedName) == 0) return controlkit::VUV_LONG;
  return std::strcmp(name, "EVENTNAME") == 0 ? controlkit::VUV_STRING : controlkit::VUV_NONE;
}

// Gives the desktop position of the window's top left corner, or (0, 0) for a null window or one
// whose widget is gone.
IPoint desktopOrigin(IWindow* window) {
  QWidget* widget = window ? window->impl().widget.data() : nullptr;
  if (!widget) return IPoint(0, 0);
  const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
  return IPoint(origin.x(), origin.y());
}

namespace {

// The application's numbers of the class library's virtual keys.
struct ApplicationKey {
  IKeyboardEvent::VirtualKey key;
  unsigned number;
};

// Searched by applicationKeyNumber; a key without a row gets 0 and is not routed as a key press.
// The back tab has no row because it is told from the tab by the Shift key.
constexpr ApplicationKey kApplicationKeys[] = {
    {IKeyboardEvent::backSpace, 5}, {IKeyboardEvent::tab, 6},       {IKeyboardEvent::newLine, 8},
    {IKeyboardEvent::shift, 9},     {IKeyboardEvent::ctrl, 10},     {IKeyboardEvent::alt, 11},
    {IKeyboardEvent::pause, 13},    {IKeyboardEvent::capsLock, 14}, {IKeyboardEvent::esc, 15},
    {IKeyboardEvent::space, 16},    {IKeyboardEvent::pageUp, 17},   {IKeyboardEvent::pageDown, 18},
    {IKeyboardEvent::end, 19},      {IKeyboardEvent::home, 20},     {IKeyboardEvent::left, 21},
    {IKeyboardEvent::up, 22},       {IKeyboardEvent::right, 23},    {IKeyboardEvent::down, 24},
    {IKeyboardEvent::insert, 26},   {IKeyboardEvent::deleteKey, 27}, {IKeyboardEvent::F1, 32},
    {IKeyboardEvent::F2, 33},       {IKeyboardEvent::F3, 34},       {IKeyboardEvent::F4, 35},
    {IKeyboardEvent::F5, 36},       {IKeyboardEvent::F6, 37},       {IKeyboardEvent::F7, 38},
    {IKeyboardEvent::F8, 39},       {IKeyboardEvent::F9, 40},       {IKeyboardEvent::F10, 41},
    {IKeyboardEvent::F11, 42},      {IKeyboardEvent::F12, 43},
};
constexpr unsigned kBackTabNumber = 7;
// Held down, these repeat no event: the back tab, the new line and the
// key whose number the application reads as the tab's.
constexpr unsigned kUnrepeatedKeys[] = {kBackTabNumber, 8, 51};
constexpr unsigned kTabAgainNumber = 51;
// Keys numbered above this one are the application's only with Alt.
constexpr unsigned kHighestKeyWithoutAlt = 47;

// The repeat count is the low 16 bits of the key event's second parameter: 0x001E0003 gives 3, the
// upper bits being other key data.
std::uint32_t repeatCount(const IKeyboardEvent& key) { return key.parameter2().asUnsignedLong() & 0xFFFFu; }

}  // namespace

unsigned applicationKeyNumber(const IKeyboardEvent& key) {
  if (!key.isVirtual()) return 0;
  // Has to come before the table search, which looks at the key alone and would answer 6 for
  // Shift+Tab instead of 7.
  if (key.virtualKey() == IKeyboardEvent::tab && key.isShiftDown()) return kBackTabNumber;
  for (const ApplicationKey& k : kApplicationKeys)
    if (k.key == key.virtualKey()) return k.number;
  return 0;
}

std::int32_t VKeyEvent::queryAttributeValue(const char* name, const controlkit::VUV_ATTR_TYPE& type, void* value) {
  if (!name || !value || type != queryAttributeType(name)) return 0;
  const std::string n(name);
  if (n == "EVENTNAME") *static_cast<IString*>(value) = IString(queryEventName());
  else if (n == "CHARACTER") {
    // Stays empty when the event's name and the kind of key do not agree; the query still returns
    // 1 with the empty text.
    std::string text;
    const std::string eventName = queryEventName();
    if (eventName == "VKEYPRESS" && event_.isVirtual()) {
      const unsigned number = applicationKeyNumber(event_);
      // Numbers are padded to two digits: backspace, number 5, reads "05", and F1 reads "32".
      text = number == kTabAgainNumber ? "09" : (number < 10 ? "0" : "") + std::to_string(number);
    } else if (eventName == "KEYPRESS" && event_.isCharacter()) {
      // The character as UTF-8.
      const auto code = static_cast<char32_t>(event_.character());
      text = QString::fromUcs4(&code, 1).toStdString();
    }
    *static_cast<IString*>(value) = IString(text);
  } else {
    const bool down = n == "ALT" ? event_.isAltDown() : n == "CONTROL" ? event_.isCtrlDown() : event_.isShiftDown();
    *static_cast<std::uint32_t*>(value) = down ? 1u : 0u;
  }
  return 1;
}

controlkit::VUV_ATTR_TYPE VKeyEvent::queryAttributeType(const char* name) {
  if (!name) return controlkit::VUV_NONE;
  const std::string n(name);
  if (n == "CHARACTER" || n == "EVENTNAME") return controlkit::VUV_STRING;
  if (n == "ALT" || n == "CONTROL" || n == "SHIFT") return controlkit::VUV_ULONG;
  return controlkit::VUV_NONE;
}

std::int32_t VDropEvent::queryAttributeValue(const char* name, const controlkit::VUV_ATTR_TYPE& type, void* value) {
  // Both attributes are strings, so one type test serves for both; an unknown name returns 0 with
  // nothing written.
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
  // The field's first-key state is reset for each drop, even when there is no router to pass the
  // event to.
  if (field_) field_->keyboardHandler().resetFirstKey();
  if (!router_) return false;
  VDropEvent part("DROP", event);
  return router_->routeEvent(part) != 0;
}

controlkit::VUV_ATTR_TYPE VValueEvent::queryAttributeType(const char* name) {
  // Tested ahead of the map so that a value stored under EVENTNAME cannot change its type;
  // queryAttributeValue keeps the same order.
  if (name && std::strcmp(name, "EVENTNAME") == 0) return controlkit::VUV_STRING;
  if (!name) return controlkit::VUV_NONE;
  auto it = values_.find(name);
  return it == values_.end() ? controlkit::VUV_NONE : it->second.type;
}

namespace {

// The part the pointer last moved over (its router, never followed) and
// the window it moved in there.
const void* gPointerPart = nullptr;
// Kept as a handle so that a window destroyed since the last move is looked up as null instead of
// being reached through a stale pointer.
IWindowHandle gPointerWindow;

}  // namespace

// Clears the record only if it names this router. Were it left in place, a later router made at
// the same address would be taken for the part already under the pointer, and its first move would
// bring neither MOUSEENTER nor an exit event for the window left.
void forgetPointerPart(const controlkit::EventRouter* router) {
  if (!router || gPointerPart != router) return;
  gPointerPart = nullptr;
  gPointerWindow = IWindowHandle();
}

bool PartEventHandler::dispatchHandlerEvent(IEvent& event) {
  const unsigned long id = event.eventId();
  // Sent by the mouse move branch below, from the handler of the part being entered. The answer to
  // MOUSEEXIT is ignored: the event is used up either way.
  if (id == kMouseExitEvent) {
    if (!(kinds_ & kExitEvents)) return false;
    VValueEvent part("MOUSEEXIT", event);
    route(part);
    return true;
  }
  if ((kinds_ & kFocusEvents) && (id == IMessageId::setFocus || id == IMessageId::killFocus)) {
    VValueEvent part(id == IMessageId::setFocus ? "GOTFOCUS" : "LOSTFOCUS", event);
    // An action that handled the event keeps the window's own processing
    // of the focus change from running.
    return route(part) != 0;
  }
  if ((kinds_ & kKeyEvents) && (id == IMessageId::character || id == IMessageId::keyDown)) {
    const IKeyboardEvent key(event);
    if (!router_) return false;
    if (id == IMessageId::keyDown) {
      const unsigned number = applicationKeyNumber(key);
      if (number == 0) return false;
      // Suppresses auto-repeat for the listed keys only: a held Shift+Tab (7) is routed once and
      // its repeats go on to the window, while a held plain Tab (6) is routed each time.
      if (repeatCount(key) > 1 && std::find(std::begin(kUnrepeatedKeys), std::end(kUnrepeatedKeys), number) !=
                                      std::end(kUnrepeatedKeys))
        return false;
      if (number > kHighestKeyWithoutAlt && !key.isAltDown()) return false;
    } else if (key.character() == 0) {
      return false;
    }
    // Here only the answer 1 counts, whereas the focus, pop-up and mouse branches accept anything
    // but 0.
    VKeyEvent part(id == IMessageId::character ? "KEYPRESS" : "VKEYPRESS", key);
    // The application's answer 1 takes the key.
    return router_->routeEvent(part) == 1;
  }
  if ((kinds_ & kPopUpEvents) && id == IMessageId::contextMenu) {
    // A part's pop-up request has no item of its own: INDEX is always 1.
    // A request an action took keeps the window's own menu from showing.
    const IMouseEvent request(event);
    VValueEvent part("POPUP", event);
    part.set("MOUSEX", static_cast<std::int32_t>(request.mousePosition().x()));
    part.set("MOUSEY", static_cast<std::int32_t>(request.mousePosition().y()));
    part.setUnsigned("INDEX", 1);
    return route(part) != 0;
  }
  // A range test over the message ids, from the first button's press to the third button's double
  // click; the action and button are read from the event further down.
  const bool click = id >= IMessageId::button1Down && id <= IMessageId::button3DoubleClick;
  if (click || id == IMessageId::mouseMove) {
    IMouseEvent mouse(event);
    auto withPosition = [&](VValueEvent& part) {
      part.set("MOUSEX", static_cast<std::int32_t>(mouse.mousePosition().x()));
      part.set("MOUSEY", static_cast<std::int32_t>(mouse.mousePosition().y()));
    };
    if (id == IMessageId::mouseMove) {
      // Leaves before the pointer record is touched, so gPointerPart follows only parts that route
      // moves, and MOUSEENTER needs kMoveEvents as well as kEnterEvents.
      if (!(kinds_ & kMoveEvents)) return false;
      // From another part: the part left hears of it, this one enters.
      if (gPointerPart != router_) {
        // The old window is looked up before its handle is overwritten, and the record is updated
        // before any event goes out, so actions run by the exit or enter event already find the
        // new part recorded.
        IWindow* left = IWindow::windowWithHandle(gPointerWindow);
        gPointerPart = router_;
        gPointerWindow = event.window() ? event.window()->handle() : IWindowHandle();
        // Nothing is sent on the first move, when the old window is gone, or when both parts share
        // one window.
        if (left && left != event.window()) left->sendEvent(kMouseExitEvent);
        if (kinds_ & kEnterEvents) {
          VValueEvent entered("MOUSEENTER", event);
          withPosition(entered);
          route(entered);
        }
      }
      // An action that takes the move keeps it from the window.
      VValueEvent part("MOUSEMOVE", event);
      withPosition(part);
      return route(part) != 0;
    }
    IMouseClickEvent clicked(event);
    // The button from 1, unsigned: 1 the first, 2 the second, 3 the third.
    const std::uint32_t button = static_cast<std::uint32_t>(clicked.mouseButton()) + 1;
    if (!(kinds_ & kClickEvents)) return false;
    const char* name = clicked.mouseAction() == IMouseClickEvent::down   ? "MOUSEDOWN"
                       : clicked.mouseAction() == IMouseClickEvent::up   ? "MOUSEUP"
                                                                         : "DBLCLICK";
    // A click an action took goes no further.
    VValueEvent part(name, event);
    part.setUnsigned("BUTTON", button);
    withPosition(part);
    bool taken = route(part) != 0;
    // A release is routed twice, first as MOUSEUP and then as CLICK, and counts as taken if either
    // was.
    if (clicked.mouseAction() == IMouseClickEvent::up) {
      VValueEvent clickEvent("CLICK", event);
      clickEvent.setUnsigned("BUTTON", button);
      withPosition(clickEvent);
      // The route call stands left of the `||` so that CLICK is still sent when MOUSEUP was
      // already taken; the other way round it would be skipped.
      taken = route(clickEvent) != 0 || taken;
    }
    return taken;
  }
  return false;
}

bool isHelpKey(const IEvent& event) {
  return event.eventId() == IMessageId::keyDown && IKeyboardEvent(event).virtualKey() == IKeyboardEvent::F1;
}

// Begins with the window itself, so a frame passed in is its own answer; null when the chain ends
// without a frame.
IFrameWindow* frameAbove(IWindow* window) {
  for (IWindow* w = window; w; w = w->parent())
    if (auto* frame = dynamic_cast<IFrameWindow*>(w)) return frame;
  return nullptr;
}

bool VHelpHandler::dispatchHandlerEvent(IEvent& event) {
  // A second parameter of 1 marks a help request from a menu, whose first parameter is the item's
  // help id. With 300 there, the frame is sent 300; F1 or any other help event sends helpId_.
  const bool fromMenu = event.eventId() == IMessageId::help && event.parameter2().asUnsignedLong() == 1;
  if (!fromMenu && !isHelpKey(event) && event.eventId() != IMessageId::help) return false;
  // A frame's own requests are its own to answer.
  if (dynamic_cast<IFrameWindow*>(&window_)) return false;
  const std::uint32_t id = fromMenu ? static_cast<std::uint32_t>(event.parameter1().asUnsignedLong()) : helpId_;
  // The search starts at the parent, since the window itself is known not to be a frame. Without a
  // frame above nothing is sent, yet the request still counts as handled and goes no further.
  if (IFrameWindow* frame = frameAbove(window_.parent())) frame->sendEvent(kHelpRequestEvent, id, 0);
  event.setResult(1);
  return true;
}

}  // namespace partrun
