// The modal tracking of the mouse and keyboard over a window, the shapes of
// the mouse pointer, the pointer's place on the screen, the mapping of
// points between a window and the desktop, and a frame drawn over a window
// while a rectangle is tracked. GUI thread only.
#pragma once

#include <functional>

#include "platform/classlib/gui/ground/igraphics.h"
#include "platform/classlib/gui/windows/iwindow.h"
#include "platform/win/exports.h"

class QWidget;

// Points of a window (origin at its top left) and of the desktop.
PLAT_EXPORT IPoint mapToDesktop(const IWindow& window, const IPoint& point);
PLAT_EXPORT IPoint mapFromDesktop(const IWindow& window, const IPoint& point);

// The system pointers the editors show.
enum class IPointerShape { arrow, move, sizeHorizontal, sizeVertical, sizeFalling, sizeRising, crossHair, forbidden };

// The pointer over the window (and its children that do not set their own).
PLAT_EXPORT void setPointerShape(IWindow& window, IPointerShape shape);
PLAT_EXPORT void setPointerShape(QWidget* window, IPointerShape shape);
PLAT_EXPORT IPointerShape pointerShape(const IWindow& window);

// Where the pointer is on the desktop; moving it there.
PLAT_EXPORT IPoint pointerPosition();
PLAT_EXPORT void setPointerPosition(const IPoint& desktopPoint);

// What the tracking loop hands its handler.
struct ITrackingEvent {
  enum Kind { mouseMove, buttonUp, otherButton, keyDown, keyUp, focusLost, captureLost };
  Kind kind = mouseMove;
  IPoint point;             // mouse events: in the tracked window's coordinates
  unsigned button = 0;      // 1 first, 2 second, 3 middle
  unsigned long key = 0;    // keys: IKeyboardEvent::VirtualKey
  bool ctrl = false;
};

// Captures the mouse and keyboard for `capture` (null: `window`) and runs a
// nested event loop: mouse and key events of the process go to the handler
// (with points in `window`'s coordinates) instead of their windows, until
// the handler answers false or the focus or capture is lost (the handler
// sees that event, and the loop ends). Other events (timers, paints,
// posted calls) run as usual, so a script that drives the pointer goes on.
// Answers whether a tracking was running already (then nothing is done).
class PLAT_EXPORT IMouseTracker {
public:
  using Handler = std::function<bool(const ITrackingEvent&)>;
  static bool run(IWindow& window, IWindow* capture, const Handler& handler);
  // The same over widgets of other libraries (a design window's controls).
  static bool run(QWidget* window, QWidget* capture, const Handler& handler);
  static bool isTracking();
};

// A two-pixel frame over the window's area in a 50 % checkerboard, drawn on
// a transparent layer above the window's children (the layer takes no
// input). Showing the same frame again after hide costs one repaint of the
// layer, never of the window.
class PLAT_EXPORT ITrackingFrame {
public:
  explicit ITrackingFrame(IWindow& window);
  explicit ITrackingFrame(QWidget* window);
  ~ITrackingFrame();
  ITrackingFrame(const ITrackingFrame&) = delete;
  ITrackingFrame& operator=(const ITrackingFrame&) = delete;
  // The rectangle in the window's coordinates; an empty one hides the frame.
  ITrackingFrame& draw(const IRectangle& rect);
  ITrackingFrame& hide();
  IRectangle rect() const;

private:
  struct Layer;
  Layer* layer_;
};
