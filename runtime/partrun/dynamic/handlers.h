// The handlers that turn a part window's raw events into named part events:
// focus, keys, mouse clicks, mouse moves and the pop-up request, each with
// the values its event carries ("CHARACTER", "ALT", "CONTROL", "SHIFT",
// "BUTTON", "MOUSEX", "MOUSEY"), and the drop of text on a control.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "gui/controlkit/fields/entryfield.h"
#include "gui/controlkit/events/eventhandlers.h"
#include "gui/controlkit/events/eventrouter.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class IFrameWindow;

namespace partrun {

// A part event with named numbers.
class PLAT_TEST_EXPORT VValueEvent : public controlkit::VEvent {
public:
  VValueEvent(const IString& name, const IEvent& windowEvent) : VEvent(name), event_(windowEvent) {}
  IEvent& event() override { return event_; }
  void set(const char* name, std::int32_t value) { values_[name] = {controlkit::VUV_LONG, value}; }
  void setUnsigned(const char* name, std::uint32_t value) {
    values_[name] = {controlkit::VUV_ULONG, static_cast<std::int32_t>(value)};
  }
  std::int32_t queryAttributeValue(const char* name, const controlkit::VUV_ATTR_TYPE& type, void* value) override;
  controlkit::VUV_ATTR_TYPE queryAttributeType(const char* name) override;

private:
  struct Value {
    controlkit::VUV_ATTR_TYPE type;
    std::int32_t bits;
  };
  IEvent event_;
  std::map<std::string, Value> values_;
};

// A "POPUP" on a row or an item: "INDEX" and "COLNUMBER" (unsigned) are
// the window event's first and second parameters, "MOUSEX" and "MOUSEY"
// the pointer relative to the origin given. Each answers only when asked
// with its own type.
class PLAT_TEST_EXPORT VSubfilePopUpEvent : public controlkit::VEvent {
public:
  // `pointer` and `origin` are desktop points.
  VSubfilePopUpEvent(const IString& name, const IEvent& windowEvent, const IPoint& pointer, const IPoint& origin)
      : VEvent(name), event_(windowEvent), mouseX_(static_cast<std::int32_t>(pointer.x() - origin.x())),
        mouseY_(static_cast<std::int32_t>(pointer.y() - origin.y())) {}
  IEvent& event() override { return event_; }
  std::int32_t queryAttributeValue(const char* name, const controlkit::VUV_ATTR_TYPE& type, void* value) override;
  controlkit::VUV_ATTR_TYPE queryAttributeType(const char* name) override;

private:
  IEvent event_;
  std::int32_t mouseX_, mouseY_;
};

// The top left corner of `window` on the desktop; (0, 0) without a window.
PLAT_TEST_EXPORT IPoint desktopOrigin(IWindow* window);

// A key as a part event, "KEYPRESS" or "VKEYPRESS": "CHARACTER" (text) is
// a virtual key's number as the application knows it, two digits at least,
// or a character key's character; "ALT", "CONTROL" and "SHIFT" (unsigned)
// are 1 while the key is held.
class PLAT_TEST_EXPORT VKeyEvent : public controlkit::VEvent {
public:
  VKeyEvent(const IString& name, const IKeyboardEvent& key) : VEvent(name), event_(key) {}
  IEvent& event() override { return event_; }
  std::int32_t queryAttributeValue(const char* name, const controlkit::VUV_ATTR_TYPE& type, void* value) override;
  controlkit::VUV_ATTR_TYPE queryAttributeType(const char* name) override;

private:
  IKeyboardEvent event_;
};

// The application's number of a virtual key of the class library (Tab
// with Shift is the back tab); 0 for a key it has no number for.
PLAT_TEST_EXPORT unsigned applicationKeyNumber(const IKeyboardEvent& key);

// "DROP": the text dropped on a part's control ("DATA").
class PLAT_TEST_EXPORT VDropEvent : public controlkit::VEvent {
public:
  VDropEvent(const IString& name, const controlkit::ZAZTargetDropEvent& drop)
      : VEvent(name), event_(drop), data_(drop.text()) {}
  IEvent& event() override { return event_; }
  std::int32_t queryAttributeValue(const char* name, const controlkit::VUV_ATTR_TYPE& type, void* value) override;
  controlkit::VUV_ATTR_TYPE queryAttributeType(const char* name) override;

private:
  IEvent event_;
  IString data_;
};

// Routes a drop of text on the control as "DROP"; for an entry field the
// next key starts the field afresh.
class PLAT_TEST_EXPORT VDropHandler : public controlkit::PlxTargetDropHandler {
public:
  explicit VDropHandler(controlkit::EventRouter* router, controlkit::AEntryField* field = nullptr)
      : router_(router), field_(field) {}
  bool drop(controlkit::ZAZTargetDropEvent& event) override;

private:
  controlkit::EventRouter* router_;
  controlkit::AEntryField* field_;
};

// The kinds of raw events a part wants as part events.
enum PartEventKinds : unsigned {
  kFocusEvents = 1,
  kKeyEvents = 2,
  kClickEvents = 4,
  kMoveEvents = 8,
  kPopUpEvents = 16,
  // MOUSEENTER when the pointer comes from another part (with the move
  // events), MOUSEEXIT when it leaves for another (window event 2057, sent
  // to the part left); a part may take each through its own handler.
  kEnterEvents = 32,
  kExitEvents = 64,
  kEnterExitEvents = kEnterEvents | kExitEvents,
};

inline constexpr unsigned long kMouseExitEvent = 2057;

class PLAT_TEST_EXPORT PartEventHandler : public IHandler {
public:
  PartEventHandler(controlkit::EventRouter* router, unsigned kinds) : router_(router), kinds_(kinds) {}
  bool dispatchHandlerEvent(IEvent& event) override;

private:
  std::int32_t route(VValueEvent& event) { return router_ ? router_->routeEvent(event) : 0; }
  controlkit::EventRouter* router_;
  unsigned kinds_;
};

// Forgets the part the pointer last moved over when it is `router`'s: a
// part made later at the same address then hears the pointer enter.
PLAT_TEST_EXPORT void forgetPointerPart(const controlkit::EventRouter* router);

inline constexpr unsigned long kHelpRequestEvent = 2056;

// Turns a help request on a part's window (F1, or a menu's help for one of
// its items) into event 2056 to the frame window above it: the part's id,
// or the item's. Swallowed also when no frame is above.
class PLAT_TEST_EXPORT VHelpHandler : public IHandler {
public:
  VHelpHandler(IWindow& window, std::uint32_t helpId) : window_(window), helpId_(helpId) {}
  bool dispatchHandlerEvent(IEvent& event) override;

private:
  IWindow& window_;
  std::uint32_t helpId_;
};

// The help key (F1) pressed.
bool isHelpKey(const IEvent& event);

// The frame window at or above `window`; null when there is none.
IFrameWindow* frameAbove(IWindow* window);

}  // namespace partrun
