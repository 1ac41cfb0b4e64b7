// Handlers: attached to windows, they see each event before the window's
// default processing and answer true when they handled it. The handler
// attached last sees an event first; the first one that answers true ends
// the dispatch.
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/classlib/gui/windows/iwindow.h"
#include "platform/win/exports.h"

class QPainter;

class PLAT_EXPORT IHandler {
public:
  IHandler() = default;
  IHandler(const IHandler&) = delete;
  IHandler& operator=(const IHandler&) = delete;
  virtual ~IHandler();

  virtual IHandler& handleEventsFor(IWindow* window);
  virtual IHandler& stopHandlingEventsFor(IWindow* window);
  IHandler& enable(bool enabled = true);
  IHandler& disable() { return enable(false); }
  bool isEnabled() const { return enabled_; }
  // The dispatch entry: true when the event was handled.
  virtual bool dispatchHandlerEvent(IEvent& event) = 0;

private:
  friend class IWindow;
  std::vector<IWindow*> windows_;
  bool enabled_ = true;
};

// ---- events ---------------------------------------------------------------

// A notification of a control to its owner: the control's id and a code.
class PLAT_EXPORT IControlEvent : public IEvent {
public:
  // Notification codes carried in the high half of the first parameter.
  // A spin button tells of each arrow press (spinUp, spinDown) and then
  // of the end of the spin (spinEnd).
  // A radio button clicked while it is selected tells `clickedAgain` (it
  // stays selected; `clicked` comes only from the one that becomes so).
  // A scroll bar the user moves tells `scrolled` once a step, a page or a
  // move of its box, after the position changed.
  enum Code : unsigned short { clicked = 0, select = 1, enter = 2, clickedAgain = 3, spinUp = 0x20, spinDown = 0x21,
                               spinEnd = 0x22, scrolled = 0x23, listShown = 0x40, edit = 0x300 };
  explicit IControlEvent(const IEvent& event) : IEvent(event) {}
  unsigned long controlId() const { return parameter1().number1(); }
  unsigned short notificationCode() const { return parameter1().number2(); }
  IWindow* controlWindow() const;
};

class PLAT_TEST_EXPORT ICommandEvent : public IControlEvent {
public:
  enum Source { menuSource, acceleratorSource, pushButtonSource, unknownSource };
  explicit ICommandEvent(const IEvent& event) : IControlEvent(event) {}
  unsigned long commandId() const { return parameter1().number1(); }
  Source source() const;
};

class IKeyboardEvent : public IEvent {
public:
  // Virtual keys carry the platform's key numbers.
  enum VirtualKey {
    backSpace = 0x08, tab = 0x09, newLine = 0x0D, shift = 0x10, ctrl = 0x11, alt = 0x12,
    pause = 0x13, capsLock = 0x14, esc = 0x1B, space = 0x20, pageUp = 0x21, pageDown = 0x22,
    end = 0x23, home = 0x24, left = 0x25, up = 0x26, right = 0x27, down = 0x28,
    insert = 0x2D, deleteKey = 0x2E, enter = 0x0D,
    F1 = 0x70, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12
  };
  // Bits of the second parameter.
  static constexpr unsigned long shiftBit = 1ul << 25, ctrlBit = 1ul << 26, altBit = 1ul << 29,
                                 upTransitionBit = 1ul << 31;
  explicit IKeyboardEvent(const IEvent& event) : IEvent(event) {}
  bool isCharacter() const { return eventId() == IMessageId::character; }
  bool isVirtual() const { return eventId() == IMessageId::keyDown || eventId() == IMessageId::keyUp; }
  bool isUpTransition() const { return eventId() == IMessageId::keyUp; }
  // The character typed (Unicode code point; Latin-1 for the usual keys).
  unsigned long character() const { return parameter1().asUnsignedLong(); }
  VirtualKey virtualKey() const { return static_cast<VirtualKey>(parameter1().asUnsignedLong()); }
  bool isShiftDown() const { return parameter2().asUnsignedLong() & shiftBit; }
  bool isCtrlDown() const { return parameter2().asUnsignedLong() & ctrlBit; }
  bool isAltDown() const { return parameter2().asUnsignedLong() & altBit; }
};

class IMouseEvent : public IEvent {
public:
  explicit IMouseEvent(const IEvent& event) : IEvent(event) {}
  // Position in the window, from the second parameter (x low, y high half).
  IPoint mousePosition() const {
    return {static_cast<short>(parameter2().number1()), static_cast<short>(parameter2().number2())};
  }
};

class PLAT_EXPORT IMouseClickEvent : public IMouseEvent {
public:
  enum MouseButton { button1, button2, button3 };
  enum MouseAction { down, up, doubleClick };
  explicit IMouseClickEvent(const IEvent& event) : IMouseEvent(event) {}
  MouseButton mouseButton() const;
  MouseAction mouseAction() const;
};

// The pointer over a window is due (setCursor); the mouse position as the
// move's.
class IMousePointerEvent : public IMouseEvent {
public:
  explicit IMousePointerEvent(const IEvent& event) : IMouseEvent(event) {}
};

class IResizeEvent : public IEvent {
public:
  explicit IResizeEvent(const IEvent& event) : IEvent(event) {}
  // Old size in the first parameter, new size in the second (width low half).
  ISize oldSize() const { return {parameter1().number1(), parameter1().number2()}; }
  ISize newSize() const { return {parameter2().number1(), parameter2().number2()}; }
};

class PLAT_EXPORT IPaintEvent : public IEvent {
public:
  explicit IPaintEvent(const IEvent& event) : IEvent(event) {}
  // The area to paint: top-left corner in the first parameter, bottom-right
  // in the second.
  IRectangle rect() const {
    return {parameter1().number1(), parameter1().number2(), parameter2().number1(),
            parameter2().number2()};
  }
  // Drawing on the window while the paint handler runs.
  IPaintEvent& clearBackground(const IColor& color);
  IPaintEvent& fillRectangle(const IRectangle& rect, const IColor& color);
  IPaintEvent& drawText(const IString& text, const IPoint& position, const IColor& color);
  IPaintEvent& drawLine(const IPoint& from, const IPoint& to, const IColor& color);
  // The font of the texts drawn after it.
  IPaintEvent& setFont(const IFont& font);
  // Inverts the colours of the rectangle's pixels (twice leaves them as they
  // were), as a block caret is drawn.
  IPaintEvent& invertRectangle(const IRectangle& r);
  // The outline of a rectangle, its right and bottom edges inside it.
  IPaintEvent& drawRectangle(const IRectangle& r, const IColor& color);
  // The platform's focus rectangle: a dotted outline, its right and bottom
  // edges inside the rectangle.
  IPaintEvent& drawFocusRectangle(const IRectangle& r);
  // The painter on the window while the paint handler runs (null outside).
  QPainter* painter() const;
};

class IMenuEvent : public IEvent {
public:
  // Flags in the high half of the first parameter.
  static constexpr unsigned short grayed = 0x0001, disabled = 0x0002, popup = 0x0010,
                                  closed = 0xFFFF;
  explicit IMenuEvent(const IEvent& event) : IEvent(event) {}
  unsigned long menuItemId() const { return parameter1().number1(); }
  unsigned short flags() const { return parameter1().number2(); }
  // The menu was closed: item id and flags both all ones.
  bool isMenuEnded() const { return menuItemId() == 0xFFFF && flags() == closed; }
};

// ---- handlers -------------------------------------------------------------

class PLAT_EXPORT ICommandHandler : public IHandler {
public:
  bool dispatchHandlerEvent(IEvent& event) override;
protected:
  virtual bool command(ICommandEvent& event) { return false; }
  virtual bool systemCommand(ICommandEvent& event) { return false; }
};

// A command handler that hands the id of every command it sees to a function
// and so handles them all.
class ICommandFunctionHandler : public ICommandHandler {
public:
  explicit ICommandFunctionHandler(std::function<void(unsigned long)> fn) : fn_(std::move(fn)) {}

protected:
  bool command(ICommandEvent& event) override {
    fn_(event.commandId());
    return true;
  }

private:
  std::function<void(unsigned long)> fn_;
};

// Check boxes, radio buttons, list and combination boxes: selection and
// Enter (double click or Enter key).
class PLAT_EXPORT ISelectHandler : public IHandler {
public:
  bool dispatchHandlerEvent(IEvent& event) override;
protected:
  virtual bool selected(IControlEvent& event) { return false; }
  virtual bool enter(IControlEvent& event) { return false; }
  // The user clicked the radio button that was selected already.
  virtual bool selectedAgain(IControlEvent& event) { return false; }
};

// The arrows of spin buttons and up-down controls: each press.
class PLAT_EXPORT ISpinHandler : public IHandler {
public:
  bool dispatchHandlerEvent(IEvent& event) override;
protected:
  virtual bool arrowUp(IControlEvent& event) { return false; }
  virtual bool arrowDown(IControlEvent& event) { return false; }
  // The end of a spin: the arrow let go, the value reached.
  virtual bool spinEnded(IControlEvent& event) { return false; }
};

// Changes of the text of an entry field, multi-line edit or combination box.
class PLAT_EXPORT IEditHandler : public IHandler {
public:
  bool dispatchHandlerEvent(IEvent& event) override;
protected:
  virtual bool edit(IControlEvent& event) { return false; }
};

class PLAT_EXPORT IKeyboardHandler : public IHandler {
public:
  bool dispatchHandlerEvent(IEvent& event) override;
protected:
  // Called for every key press; by default passes on to the two below.
  virtual bool key(IKeyboardEvent& event);
  virtual bool characterKeyPress(IKeyboardEvent& event) { return false; }
  virtual bool virtualKeyPress(IKeyboardEvent& event) { return false; }
};

class PLAT_EXPORT IMouseHandler : public IHandler {
public:
  bool dispatchHandlerEvent(IEvent& event) override;
protected:
  virtual bool mouseClicked(IMouseClickEvent& event) { return false; }
  virtual bool mouseMoved(IMouseEvent& event) { return false; }
  // True when the handler set the pointer.
  virtual bool mousePointerChange(IMousePointerEvent& event) { return false; }
};

class PLAT_EXPORT IFocusHandler : public IHandler {
public:
  bool dispatchHandlerEvent(IEvent& event) override;
protected:
  virtual bool gotFocus(IControlEvent& event) { return false; }
  virtual bool lostFocus(IControlEvent& event) { return false; }
};

class PLAT_EXPORT IResizeHandler : public IHandler {
public:
  bool dispatchHandlerEvent(IEvent& event) override;
protected:
  virtual bool windowResize(IResizeEvent& event) { return false; }
};

// A paint handler that answers true replaces the window's own painting.
class PLAT_EXPORT IPaintHandler : public IHandler {
public:
  bool dispatchHandlerEvent(IEvent& event) override;
protected:
  virtual bool paintWindow(IPaintEvent& event) { return false; }
};

class PLAT_EXPORT IMenuHandler : public IHandler {
public:
  bool dispatchHandlerEvent(IEvent& event) override;
protected:
  virtual bool menuSelected(IMenuEvent& event) { return false; }
  virtual bool menuShowing(IMenuEvent& event) { return false; }
  virtual bool menuEnded(IMenuEvent& event) { return false; }
};
