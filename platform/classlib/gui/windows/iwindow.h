// Windows of the class library: every window has a numeric id, a parent and
// an owner, a handle that stays the same 32-bit value for its whole life,
// handlers that see its events before default processing, and a queue of
// posted events that can be inspected and thinned out before they arrive.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/classlib/iexception.h"
#include "platform/classlib/gui/ground/igraphics.h"
#include "platform/classlib/gui/ground/inotifier.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IWindow;
class IHandler;
class QWidget;

// Event ids of the platform that the window library produces or understands.
namespace IMessageId {
constexpr unsigned long create = 0x0001;
constexpr unsigned long destroy = 0x0002;
constexpr unsigned long move = 0x0003;  // parameter 2: the new position (x, y) in the parent
constexpr unsigned long size = 0x0005;
// A top-level frame activated (parameter 1: 1) or deactivated (0) by the
// window system, parameter 2 being 1; a window's posted request to come
// forward (a second start's) has parameter 2 0.
constexpr unsigned long activate = 0x0006;
constexpr unsigned long setFocus = 0x0007;
constexpr unsigned long killFocus = 0x0008;
constexpr unsigned long paint = 0x000F;
// The pointer over a window is due: a handler may set it. Sent after each
// mouse move, parameter 2 the position as the move's.
constexpr unsigned long setCursor = 0x0020;
constexpr unsigned long close = 0x0010;
// A help request: parameter 1 the help id (a menu's: the highlighted item's
// id), parameter 2 1 when it comes from an open menu.
constexpr unsigned long help = 0x0053;
// A request for the window's context menu (the menu mouse button, the menu
// key or Shift+F10): parameter 1 1 when it comes from the keyboard,
// parameter 2 the position in the window (a keyboard request: the middle).
// A handler that takes it keeps the window's own menu from showing.
constexpr unsigned long contextMenu = 0x0051;
constexpr unsigned long keyDown = 0x0100;
constexpr unsigned long keyUp = 0x0101;
constexpr unsigned long character = 0x0102;
constexpr unsigned long command = 0x0111;
constexpr unsigned long systemCommand = 0x0112;
constexpr unsigned long timer = 0x0113;
// A vertical scroll bar was used: parameter 1 the scroll code (low half;
// 2 page up, 3 page down, 8 end of scroll) and the position (high half).
constexpr unsigned long verticalScroll = 0x0115;
constexpr unsigned long initMenuPopup = 0x0117;
constexpr unsigned long menuSelect = 0x011F;
constexpr unsigned long mouseMove = 0x0200;
constexpr unsigned long button1Down = 0x0201;
constexpr unsigned long button1Up = 0x0202;
constexpr unsigned long button1DoubleClick = 0x0203;
constexpr unsigned long button2Down = 0x0204;
constexpr unsigned long button2Up = 0x0205;
constexpr unsigned long button2DoubleClick = 0x0206;
constexpr unsigned long button3Down = 0x0207;
constexpr unsigned long button3Up = 0x0208;
constexpr unsigned long button3DoubleClick = 0x0209;
// A paste into an edit control is due.
constexpr unsigned long paste = 0x0302;
constexpr unsigned long user = 0x0400;  // first id of the programs' own events
}  // namespace IMessageId

// One parameter or result of an event: a number, two 16-bit halves or, inside
// one process, a pointer.
class IEventData {
public:
  constexpr IEventData(unsigned long value = 0) : value_(value) {}
  constexpr IEventData(unsigned int value) : value_(value) {}
  constexpr IEventData(int value) : value_(static_cast<uintptr_t>(static_cast<long>(value))) {}
  constexpr IEventData(long value) : value_(static_cast<uintptr_t>(value)) {}
  constexpr IEventData(unsigned short low, unsigned short high)
      : value_(uintptr_t(low) | (uintptr_t(high) << 16)) {}
  IEventData(const void* p) : value_(reinterpret_cast<uintptr_t>(p)) {}
  constexpr unsigned long asUnsignedLong() const { return value_; }
  // Signed: a 32-bit value (as it comes from another process) reads as the
  // platform's 32-bit long would, so 0xFFFFFFFF is -1.
  constexpr long asLong() const {
    return (uint64_t(value_) >> 32) == 0 ? long(int32_t(uint32_t(value_))) : long(value_);
  }
  constexpr unsigned short number1() const { return value_ & 0xFFFF; }
  constexpr unsigned short number2() const { return (value_ >> 16) & 0xFFFF; }
  void* asPointer() const { return reinterpret_cast<void*>(value_); }
  constexpr operator unsigned long() const { return value_; }
private:
  uintptr_t value_;
};
using IEventParameter1 = IEventData;
using IEventParameter2 = IEventData;
using IEventResult = IEventData;

// The 32-bit handle of a window. It names the window for its whole life and
// is never reused while the process runs; a handle of a window of another
// process that registered with the message bus reaches that window too.
class PLAT_EXPORT IWindowHandle {
public:
  using Value = uint32_t;
  constexpr IWindowHandle(Value value = 0) : value_(value) {}
  constexpr Value asUnsigned() const { return value_; }
  constexpr operator Value() const { return value_; }
  constexpr bool isValid() const { return value_ != 0; }
  constexpr bool operator==(const IWindowHandle&) const = default;

  // Sends an event and waits for its result. For a window of this process
  // the handlers run on the window's thread; for a window of another process
  // the message bus carries it. Throws IAccessError when the window does not
  // exist or does not answer within the send time-out.
  IEventResult sendEvent(unsigned long eventId, const IEventParameter1& p1 = 0,
                         const IEventParameter2& p2 = 0) const;
  // Queues an event for the window; false when there is no such window.
  bool postEvent(unsigned long eventId, const IEventParameter1& p1 = 0,
                 const IEventParameter2& p2 = 0) const;
  // True when the handle names a live window here or on the message bus.
  bool isWindow() const;
private:
  Value value_;
};

class PLAT_EXPORT IEvent {
public:
  IEvent(IWindow* window, unsigned long eventId, const IEventParameter1& p1 = 0,
         const IEventParameter2& p2 = 0);
  virtual ~IEvent() = default;

  // The window whose handlers see the event now (an event that travels to the
  // owners changes it), and the window it started at.
  IWindow* window() const { return window_; }
  IWindow* sourceWindow() const { return source_; }
  IWindowHandle handle() const;
  unsigned long eventId() const { return id_; }
  IEventParameter1 parameter1() const { return p1_; }
  IEventParameter2 parameter2() const { return p2_; }
  IEventResult result() const { return result_; }
  // A window's posted request to come forward (activate, parameter 1 not 0,
  // parameter 2 0), not the window system's own activation or deactivation.
  bool isComeForwardRequest() const {
    return id_ == IMessageId::activate && p1_.asUnsignedLong() != 0 && p2_.asUnsignedLong() == 0;
  }
  IEvent& setResult(const IEventResult& result) {
    result_ = result;
    return *this;
  }
  IEvent& setWindow(IWindow* window) {
    window_ = window;
    return *this;
  }
private:
  IWindow* window_;
  IWindow* source_;
  unsigned long id_;
  IEventData p1_, p2_, result_;
};

class PLAT_EXPORT IWindow : public INotifier {
public:
  enum RefreshType { paintAll, paintAllDescendants, immediate };
  // Notification ids of every window.
  static const INotificationId enableId;
  static const INotificationId showId;
  static const INotificationId textId;
  static const INotificationId sizeId;
  static const INotificationId deleteId;

  // A plain window: an empty area, child of parent (none: a top-level window).
  IWindow(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
          const IRectangle& rect = IRectangle());
  ~IWindow() override;
  IWindow(const IWindow&) = delete;
  IWindow& operator=(const IWindow&) = delete;

  IWindowHandle handle() const;
  unsigned long id() const;
  IWindow& setId(unsigned long id);
  // The help panel of the window itself, before the help table's (0: the
  // table's, or the parent's).
  unsigned long helpId() const;
  IWindow& setHelpId(unsigned long panel);
  IWindow* parent() const;
  IWindow* owner() const;
  IWindow& setOwner(IWindow* owner);
  // Moves the window, at its place, into another parent's client area (a
  // top-level window for null); the window keeps its handle and handlers.
  IWindow& setParent(IWindow* parent);
  // The window of this process with that handle, else null.
  static IWindow* windowWithHandle(const IWindowHandle& handle);
  // The window of this program whose widget has the keyboard focus (of a
  // control made of several widgets, the control); null when none has it.
  static IWindow* focusWindow();
  // The first descendant (depth first, in creation order) with that id.
  IWindow* windowWithId(unsigned long id) const;
  std::vector<IWindow*> children() const;

  virtual IString text() const;
  virtual IWindow& setText(const IString& text);
  // The name a UI script gives the window's widget ("click AT X Y IN name").
  IWindow& setObjectName(const IString& name);
  IString objectName() const;

  IWindow& show(bool visible = true);
  IWindow& hide() { return show(false); }
  bool isVisible() const;
  // In front of its sibling windows.
  IWindow& bringToFront();
  IWindow& enable(bool enabled = true);
  IWindow& disable() { return enable(false); }
  bool isEnabled() const;
  IWindow& setFocus();
  bool hasFocus() const;
  // The system's wait pointer over the window, or its default pointer.
  IWindow& setWaitPointer(bool wait);
  bool hasWaitPointer() const;
  IWindow& refresh(RefreshType type = paintAll);
  // Repaints only `area` (window coordinates); `immediate` paints it at once.
  IWindow& refresh(const IRectangle& area, bool immediate = false);

  IRectangle rect() const;
  IPoint position() const;
  ISize size() const;
  IWindow& moveTo(const IPoint& position);
  IWindow& sizeTo(const ISize& size);
  IWindow& moveSizeTo(const IRectangle& rect);
  ISize minimumSize() const;
  IWindow& setMinimumSize(const ISize& size);
  // The desktop: the parent of top-level windows (a window made with it as
  // parent is top-level), its rect the screen's.
  static IWindow* desktopWindow();
  static IRectangle desktopRect();

  // The colour and font setters are the window's own to take over: a
  // control that draws its face itself (a coloured push button) follows
  // every caller's colours and font.
  IColor foregroundColor() const;
  virtual IWindow& setForegroundColor(const IColor& color);
  IColor backgroundColor() const;
  virtual IWindow& setBackgroundColor(const IColor& color);
  // Back to the colours the window had before any were set.
  IWindow& resetColors();
  IFont font() const;
  virtual IWindow& setFont(const IFont& font);
  // The class library's default font for the window's kind, kept whatever
  // font its parent window takes.
  IWindow& keepDefaultFont();

  // Events. sendEvent runs the handlers at once (from another thread: on the
  // window's thread, waiting for them); postEvent queues the event, and it
  // arrives once, in order, in the window's event loop.
  IEventResult sendEvent(unsigned long eventId, const IEventParameter1& p1 = 0,
                         const IEventParameter2& p2 = 0);
  void postEvent(unsigned long eventId, const IEventParameter1& p1 = 0,
                 const IEventParameter2& p2 = 0);
  // Whether a posted event with an id in [firstId, lastId] is waiting.
  bool isEventWaiting(unsigned long firstId, unsigned long lastId) const;
  // Removes waiting posted events; returns how many were removed.
  unsigned long removeEvents(unsigned long firstId, unsigned long lastId);
  unsigned long removeEvents(unsigned long eventId, const IEventParameter1& p1);
  // Removes the first waiting event of eventId when its first parameter is
  // p1; false (nothing removed) when none waits or the first one's differs.
  bool removeFirstEvent(unsigned long eventId, const IEventParameter1& p1);
  // Runs the handlers, newest first, then the window's default processing;
  // answers whether the event was handled.
  bool dispatch(IEvent& event);

  // A window timer: every interval the window gets IMessageId::timer with the
  // timer id as first parameter. False when the window system refuses the
  // timer (an interval it cannot keep, such as one above INT_MAX ms).
  bool startTimer(unsigned long timerId, unsigned long milliseconds);
  IWindow& stopTimer(unsigned long timerId);

  // When set, closing the window deletes this object.
  IWindow& setAutoDeleteObject(bool autoDelete = true);
  bool isAutoDeleteObject() const;

  struct Impl;
  Impl& impl() const { return *impl_; }

protected:
  // For the library's own window kinds: the widget is made by the subclass.
  struct NoWidget {};
  explicit IWindow(NoWidget);
  // For window kinds of other libraries that bring a widget of their own:
  // makeWidget makes it once the application exists, given the parent's
  // client area (null without a parent: a program places the widget itself);
  // the window owns the widget, which ownWidget gives back.
  IWindow(const std::function<QWidget*(QWidget* container)>& makeWidget, unsigned long id, IWindow* parent,
          IWindow* owner = nullptr, const IRectangle& rect = IRectangle());
  QWidget* ownWidget() const;
  // Handlers did not take the event: what the window does on its own.
  virtual bool defaultProcessing(IEvent& event);
  // Closing: hides the window (a frame also ends its modal display).
  virtual void closeWindow();

private:
  friend class IHandler;
  friend struct WindowAccess;
  std::unique_ptr<Impl> impl_;
};

// The background of a widget a program builds itself, as a window's
// setBackgroundColor gives it: its face, its entry area and its buttons.
PLAT_EXPORT void setWidgetBackgroundColor(QWidget* widget, const IColor& color);
