/*
 * Links handlers with windows and turns raw window events into the typed calls that handlers
 * override. Each dispatchHandlerEvent picks its events by message id, and for control
 * notifications also by code or kind of control, and answers false for the rest. A wanted event is
 * copied into its typed class, handed to the virtual method, and the result is copied back. Paint
 * events need one step more: paintThroughHandlers sets a current target for the length of the
 * dispatch, and the drawing methods of IPaintEvent reach the widget through it. Outside such a
 * dispatch they draw nothing.
 */
#include <QPainter>

#include <algorithm>
#include <optional>

#include "platform/classlib/gui/ground/fontdata.h"
#include "platform/classlib/gui/windows/windowimpl.h"

// ---- attaching -------------------------------------------------------------------

IHandler::~IHandler() {
  // Walks over a copy, because stopHandlingEventsFor erases from windows_. In a destructor the
  // call reaches IHandler's own version, so detaching done in a derived class's override does not
  // happen here.
  for (IWindow* w : std::vector<IWindow*>(windows_)) stopHandlingEventsFor(w);
}

// The window's list and windows_ must change together: the destructor finds the windows to detach
// from only through windows_. Attaching a second time does nothing and keeps the handler's old
// place in the order. To have it see events first again, detach it and attach it anew.
IHandler& IHandler::handleEventsFor(IWindow* window) {
  if (!window) ITHROW(IInvalidParameter("IHandler::handleEventsFor: window != 0"));
  auto& list = window->impl().handlers;
  if (std::find(list.begin(), list.end(), this) == list.end()) {
    list.push_back(this);
    windows_.push_back(window);
  }
  return *this;
}

// Detaching from a window the handler was not attached to changes nothing. Only a null window is
// an error.
IHandler& IHandler::stopHandlingEventsFor(IWindow* window) {
  if (!window) ITHROW(IInvalidParameter("IHandler::stopHandlingEventsFor: window != 0"));
  auto& list = window->impl().handlers;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
  return *this;
}

// Only sets the flag: the handler stays attached and keeps its place. The dispatch methods below
// do not look at the flag, so calling one directly runs a disabled handler too.
IHandler& IHandler::enable(bool enabled) {
  enabled_ = enabled;
  return *this;
}

// ---- events ----------------------------------------------------------------------

IWindow* IControlEvent::controlWindow() const {
  // The sender's handle travels in the second parameter. The result may be null, so callers check
  // it before use.
  return IWindow::windowWithHandle(IWindowHandle(IWindowHandle::Value(parameter2().asUnsignedLong())));
}

ICommandEvent::Source ICommandEvent::source() const {
  // No control handle means that no control sent the command; code 1 then marks an accelerator,
  // and any other code counts as the menu. So a command the program posts with both left at 0
  // reads as menuSource.
  if (parameter2().asUnsignedLong() == 0)
    return notificationCode() == 1 ? acceleratorSource : menuSource;
  IWindow* w = controlWindow();
  return w && w->impl().kind == WindowKind::pushButton ? pushButtonSource : unknownSource;
}

IMouseClickEvent::MouseButton IMouseClickEvent::mouseButton() const {
  switch (eventId()) {
    case IMessageId::button2Down: case IMessageId::button2Up: case IMessageId::button2DoubleClick:
      return button2;
    case IMessageId::button3Down: case IMessageId::button3Up: case IMessageId::button3DoubleClick:
      return button3;
    // Also the answer for ids that are no click at all, so it means something only for click
    // events.
    default:
      return button1;
  }
}

IMouseClickEvent::MouseAction IMouseClickEvent::mouseAction() const {
  switch (eventId()) {
    case IMessageId::button1Up: case IMessageId::button2Up: case IMessageId::button3Up: return up;
    case IMessageId::button1DoubleClick: case IMessageId::button2DoubleClick: case IMessageId::button3DoubleClick:
      return doubleClick;
    default: return down;
  }
}

// Painting: while the paint handlers of a window run, they draw through a
// painter on its widget, made only when one of them draws.
namespace {
// Lives for one paint dispatch. The painter is shared by all handlers that run in it, so a font or
// pen set by one is still set for the next, and painting ends when the target is destroyed.
struct PaintTarget {
  QWidget* widget = nullptr;
  std::optional<QPainter> painter;
  QPainter* get() {
    if (!widget) return nullptr;
    if (!painter) painter.emplace(widget);
    return &*painter;
  }
};
// Null whenever no paint dispatch runs. It has no lock, so painting has to stay on the one thread
// that runs the widgets.
PaintTarget* currentTarget = nullptr;
QPainter* currentPainter() { return currentTarget ? currentTarget->get() : nullptr; }
QColor qcolor(const IColor& c) { return QColor(c.redMix(), c.greenMix(), c.blueMix()); }
}  // namespace

bool paintThroughHandlers(IWindow& window, IEvent& event) {
  PaintTarget target;
  target.widget = window.impl().widget;
  // Painting may nest: if a handler causes another window to paint, that one draws on its own
  // widget, and afterwards the outer handler goes on with its own target.
  PaintTarget* outer = currentTarget;
  currentTarget = &target;
  const bool handled = window.dispatch(event);
  // Must be put back before the return, since target is a local and currentTarget would otherwise
  // point at a dead object. The painter ends at the return as well, so after a false answer the
  // caller can open its own on the widget.
  currentTarget = outer;
  return handled;
}

QPainter* IPaintEvent::painter() const { return currentPainter(); }

// Clears the area due for painting, not the whole window.
IPaintEvent& IPaintEvent::clearBackground(const IColor& color) {
  return fillRectangle(rect(), color);
}
// The right and bottom edges are exclusive: a rectangle at 10,20 of width 40 and height 20 fills x
// 10 to 49 and y 20 to 39.
IPaintEvent& IPaintEvent::fillRectangle(const IRectangle& r, const IColor& color) {
  if (QPainter* p = currentPainter())
    p->fillRect(int(r.minX()), int(r.minY()), int(r.width()), int(r.height()), qcolor(color));
  return *this;
}
IPaintEvent& IPaintEvent::invertRectangle(const IRectangle& r) {
  if (QPainter* p = currentPainter()) {
    p->save();
    // The difference to white is 255 minus the value: 200 becomes 55, and a second call makes it
    // 200 again. Without save and restore the mode would stay on the shared painter and spoil
    // whatever is drawn next.
    p->setCompositionMode(QPainter::CompositionMode_Difference);
    p->fillRect(int(r.minX()), int(r.minY()), int(r.width()), int(r.height()), Qt::white);
    p->restore();
  }
  return *this;
}
IPaintEvent& IPaintEvent::drawText(const IString& text, const IPoint& at, const IColor& color) {
  if (QPainter* p = currentPainter()) {
    p->setPen(qcolor(color));
    // The position given is the top of the text, while Qt expects the baseline, so the ascent is
    // added: y 10 with an ascent of 12 draws at 22. The ascent is that of the current font, so
    // setFont has to come first.
    p->drawText(QPoint(int(at.x()), int(at.y()) + p->fontMetrics().ascent()), toQ(text));
  }
  return *this;
}
IPaintEvent& IPaintEvent::drawLine(const IPoint& from, const IPoint& to, const IColor& color) {
  if (QPainter* p = currentPainter()) {
    // Setting a colour makes a new solid pen, so the dotted one of drawFocusRectangle does not
    // carry over to later lines.
    p->setPen(qcolor(color));
    p->drawLine(int(from.x()), int(from.y()), int(to.x()), int(to.y()));
  }
  return *this;
}

IPaintEvent& IPaintEvent::setFont(const IFont& font) {
  if (QPainter* p = currentPainter()) p->setFont(font.data().font);
  return *this;
}
IPaintEvent& IPaintEvent::drawRectangle(const IRectangle& r, const IColor& color) {
  if (QPainter* p = currentPainter()) {
    p->setPen(qcolor(color));
    // The painter is also handed out by painter(), so a brush may have been set on it, and
    // drawRect would fill the inside with that.
    p->setBrush(Qt::NoBrush);
    // Qt's outline reaches one pixel past the size it is given. With 1 taken off, a rectangle at x
    // 10 of width 40 has its right edge on 49, inside the rectangle.
    p->drawRect(int(r.minX()), int(r.minY()), int(r.width()) - 1, int(r.height()) - 1);
  }
  return *this;
}

IPaintEvent& IPaintEvent::drawFocusRectangle(const IRectangle& r) {
  if (QPainter* p = currentPainter()) {
    QPen pen(Qt::black);
    pen.setStyle(Qt::DotLine);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    p->drawRect(int(r.minX()), int(r.minY()), int(r.width()) - 1, int(r.height()) - 1);
  }
  return *this;
}

// ---- the handler families --------------------------------------------------------------

namespace {
// Passes the result a typed handler set on its event copy back to the event.
template <class E, class F>
bool callWith(IEvent& event, F&& fn) {
  // The handler works on a copy, so without setResult its answer would be lost. The result is
  // copied back even when the handler answers false.
  E typed(event);
  const bool handled = fn(typed);
  event.setResult(typed.result());
  return handled;
}

// An unknown sender counts as plain, a kind none of the handlers below accept, so its notification
// is passed over.
WindowKind sourceKind(const IEvent& event) {
  IWindow* w = IControlEvent(event).controlWindow();
  return w ? w->impl().kind : WindowKind::plain;
}

// Check boxes and lists send the same message id. Those notifications belong to ISelectHandler and
// are turned down here, so that ticking a box does not run a command.
bool isCommand(const IEvent& event) {
  if (event.eventId() != IMessageId::command) return false;
  if (event.parameter2().asUnsignedLong() == 0) return true;  // menu, accelerator, program
  return sourceKind(event) == WindowKind::pushButton &&
         event.parameter1().number2() == IControlEvent::clicked;
}
}  // namespace

bool ICommandHandler::dispatchHandlerEvent(IEvent& event) {
  // Tested first, because isCommand would reject this id. System commands go through whatever
  // their source.
  if (event.eventId() == IMessageId::systemCommand)
    return callWith<ICommandEvent>(event, [&](ICommandEvent& e) { return systemCommand(e); });
  if (!isCommand(event)) return false;
  return callWith<ICommandEvent>(event, [&](ICommandEvent& e) { return command(e); });
}

bool ISelectHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != IMessageId::command || event.parameter2().asUnsignedLong() == 0)
    return false;
  const WindowKind kind = sourceKind(event);
  const unsigned short code = event.parameter1().number2();
  const bool button = kind == WindowKind::checkBox || kind == WindowKind::radioButton;
  const bool list = kind == WindowKind::listBox || kind == WindowKind::comboBox ||
                    kind == WindowKind::notebook || kind == WindowKind::slider;
  // The code alone is not enough: 0 means a click for buttons but nothing for a list, and 1 a
  // selection only for a list. A radio button with code 0 gives selected, with code 3
  // selectedAgain; a list box with code 2 gives enter. A push button matches none of these.
  if ((button && code == IControlEvent::clicked) || (list && code == IControlEvent::select))
    return callWith<IControlEvent>(event, [&](IControlEvent& e) { return selected(e); });
  if (kind == WindowKind::radioButton && code == IControlEvent::clickedAgain)
    return callWith<IControlEvent>(event, [&](IControlEvent& e) { return selectedAgain(e); });
  if (list && code == IControlEvent::enter)
    return callWith<IControlEvent>(event, [&](IControlEvent& e) { return enter(e); });
  return false;
}

bool ISpinHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != IMessageId::command || event.parameter2().asUnsignedLong() == 0) return false;
  // The kind of control is not checked: the three spin codes are used for nothing else, so any
  // control that sends them is served.
  const unsigned short code = event.parameter1().number2();
  if (code == IControlEvent::spinUp) return callWith<IControlEvent>(event, [&](IControlEvent& e) { return arrowUp(e); });
  if (code == IControlEvent::spinDown)
    return callWith<IControlEvent>(event, [&](IControlEvent& e) { return arrowDown(e); });
  if (code == IControlEvent::spinEnd)
    return callWith<IControlEvent>(event, [&](IControlEvent& e) { return spinEnded(e); });
  return false;
}

bool IEditHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != IMessageId::command || event.parameter2().asUnsignedLong() == 0 ||
      event.parameter1().number2() != IControlEvent::edit)
    return false;
  return callWith<IControlEvent>(event, [&](IControlEvent& e) { return edit(e); });
}

bool IKeyboardHandler::dispatchHandlerEvent(IEvent& event) {
  switch (event.eventId()) {
    case IMessageId::keyDown: case IMessageId::keyUp: case IMessageId::character:
      // Releases are passed to key() as well, so an override of key() sees them. It also replaces
      // the split into characters and virtual keys, unless it calls the base version.
      return callWith<IKeyboardEvent>(event, [&](IKeyboardEvent& e) { return key(e); });
    default:
      return false;
  }
}

bool IKeyboardHandler::key(IKeyboardEvent& event) {
  // Has to come first: a release is no character and would otherwise reach virtualKeyPress as a
  // second press of the same key.
  if (event.isUpTransition()) return false;
  if (event.isCharacter()) return characterKeyPress(event);
  return virtualKeyPress(event);
}

bool IMouseHandler::dispatchHandlerEvent(IEvent& event) {
  const unsigned long id = event.eventId();
  if (id == IMessageId::mouseMove)
    return callWith<IMouseEvent>(event, [&](IMouseEvent& e) { return mouseMoved(e); });
  // Relies on the ids of all three buttons lying in one unbroken range. Another id placed inside
  // that range would arrive as a click, and a click id outside it would be missed.
  if (id >= IMessageId::button1Down && id <= IMessageId::button3DoubleClick)
    return callWith<IMouseClickEvent>(event, [&](IMouseClickEvent& e) { return mouseClicked(e); });
  if (id == IMessageId::setCursor)
    return callWith<IMousePointerEvent>(event, [&](IMousePointerEvent& e) { return mousePointerChange(e); });
  return false;
}

bool IFocusHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() == IMessageId::setFocus)
    return callWith<IControlEvent>(event, [&](IControlEvent& e) { return gotFocus(e); });
  if (event.eventId() == IMessageId::killFocus)
    return callWith<IControlEvent>(event, [&](IControlEvent& e) { return lostFocus(e); });
  return false;
}

bool IResizeHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != IMessageId::size) return false;
  return callWith<IResizeEvent>(event, [&](IResizeEvent& e) { return windowResize(e); });
}

bool IPaintHandler::dispatchHandlerEvent(IEvent& event) {
  // Drawing in paintWindow needs the event to come by way of paintThroughHandlers. Dispatched in
  // any other way, the handler runs but its drawing calls have no painter.
  if (event.eventId() != IMessageId::paint) return false;
  return callWith<IPaintEvent>(event, [&](IPaintEvent& e) { return paintWindow(e); });
}

bool IMenuHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() == IMessageId::initMenuPopup)
    return callWith<IMenuEvent>(event, [&](IMenuEvent& e) { return menuShowing(e); });
  if (event.eventId() != IMessageId::menuSelect) return false;
  // Selection and closing share one message id. The end is told by item id and flags both being
  // 0xFFFF; an item id of 0xFFFF with other flags is still a selection.
  return callWith<IMenuEvent>(event, [&](IMenuEvent& e) {
    return e.isMenuEnded() ? menuEnded(e) : menuSelected(e);
  });
}
