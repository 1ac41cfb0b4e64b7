/*
 * Runs a modal loop that moves or sizes a rectangle outline over a window. trackRectangle copies
 * the caller's TrackingInfo into a working TrackState, lets the functions of trackstep.h change
 * that state for each mouse or key event, and redraws the frame and pointer shape from it. The
 * record is written back after acceptance alone, so a cancelled tracking leaves it as it was.
 * TrackingInfo flips the vertical axis on the way in and trackedRectangle flips it back.
 */
#include "gui/partcanvas/arrange/tracking.h"

#include <algorithm>

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/itracking.h"

namespace {

// Set for the whole run of the loop; a second trackRectangle call made meanwhile returns 0 at
// once.
int tracking = 0;

IPointerShape shapeFor(std::uint16_t flags) {
  switch (trackPointerFor(flags)) {
    case TrackPointer::Move: return IPointerShape::move;
    case TrackPointer::SizeHorizontal: return IPointerShape::sizeHorizontal;
    case TrackPointer::SizeVertical: return IPointerShape::sizeVertical;
    case TrackPointer::SizeFalling: return IPointerShape::sizeFalling;
    case TrackPointer::SizeRising: return IPointerShape::sizeRising;
    default: return IPointerShape::arrow;
  }
}

IRectangle asRectangle(const TrackRect& r) { return {r.left, r.top, r.right, r.bottom}; }

TrackKey trackKeyOf(unsigned long key) {
  switch (key) {
    case IKeyboardEvent::left: return TrackKey::Left;
    case IKeyboardEvent::right: return TrackKey::Right;
    case IKeyboardEvent::up: return TrackKey::Up;
    case IKeyboardEvent::down: return TrackKey::Down;
    case IKeyboardEvent::pageUp: return TrackKey::PageUp;
    case IKeyboardEvent::pageDown: return TrackKey::PageDown;
    default: return TrackKey::Other;
  }
}

}  // namespace

TrackingInfo::TrackingInfo(const IRectangle& start, const IRectangle& lim, const ISize& minimum, const ISize& screen,
                           const ISize& unit, const ISize& grid, const ISize& step, std::uint16_t f, const ISize& area)
    : unitSize(unit), gridSize(grid), keyStep(step), minimumSize(minimum), screenSize(screen), flags(f),
      areaHeight_(area.height()) {
  // Flipping swaps the roles of the vertical edges: in an area 100 high, minY 10 and maxY 30
  // become top 70 and bottom 90.
  rectangle = {start.minX(), areaHeight_ - start.maxY(), start.maxX(), areaHeight_ - start.minY()};
  limit = {lim.minX(), areaHeight_ - lim.maxY(), lim.maxX(), areaHeight_ - lim.minY()};
}

IRectangle TrackingInfo::trackedRectangle() const {
  return {rectangle.left, areaHeight_ - rectangle.bottom, rectangle.right, areaHeight_ - rectangle.top};
}

int trackingInProgress() { return tracking; }

int trackRectangle(QWidget* window, TrackingInfo& info, QWidget* captureWindow, const IPoint& grabPoint) {
  if (!window || tracking) return 0;
  tracking = 1;
  TrackState s;
  s.rect = info.rectangle;
  s.limit = info.limit;
  s.grid = info.gridSize;
  s.flags = info.flags;
  s.choosableEdges = info.choosableEdges;
  s.minimum = ISize(std::max(kTrackLeastSize, info.minimumSize.width()),
                    std::max(kTrackLeastSize, info.minimumSize.height()));
  // The tracked pointer: the rectangle's centre (the pointer is put there),
  // or the grab point; pointer positions are offset by the difference.
  const QPoint now = window->mapFromGlobal(QCursor::pos());
  // Stays (0, 0) when the real pointer is put on the centre, since the two positions then agree.
  IPoint offset;
  if (isMoving(s.flags) && (s.flags & kTrackPointerToCentre)) {
    s.pointer = IPoint((s.rect.left + s.rect.right) / 2, (s.rect.top + s.rect.bottom) / 2);
    QCursor::setPos(window->mapToGlobal(QPoint(static_cast<int>(s.pointer.x()), static_cast<int>(s.pointer.y()))));
  } else {
    s.pointer = grabPoint;
    // With the grab point at (50, 40) and the pointer at (48, 41) the offset is (2, -1); adding it
    // to each mouse position keeps the rectangle from jumping on the first move.
    offset = grabPoint - IPoint(now.x(), now.y());
  }
  // The button whose release ends the tracking: the first that is down.
  const Qt::MouseButtons down = QGuiApplication::mouseButtons();
  // With no button down, as when a command starts the tracking, the release of button 1 ends it.
  const unsigned ending = down & Qt::LeftButton ? 1 : down & Qt::RightButton ? 2 : down & Qt::MiddleButton ? 3 : 1;
  ITrackingFrame frame(window);
  frame.draw(asRectangle(s.rect));
  // Taken before setShape changes the cursor, so that it can be restored after the loop.
  const QCursor before = window->cursor();
  bool accepted = false;
  bool ctrl = false;
  auto setShape = [&] { setPointerShape(window, shapeFor(s.flags)); };
  setShape();
  IMouseTracker::run(window, captureWindow, [&](const ITrackingEvent& e) {
    switch (e.kind) {
      case ITrackingEvent::mouseMove:
        trackPointerMove(s, e.point + offset, IPoint());
        break;
      case ITrackingEvent::buttonUp:
        // The release of another button is ignored and the tracking goes on.
        if (e.button != ending) return true;
        accepted = true;
        ctrl = e.ctrl;
        return false;
      case ITrackingEvent::keyDown: {
        if (e.key == IKeyboardEvent::enter) {
          accepted = true;
          ctrl = e.ctrl;
          return false;
        }
        if (e.key == IKeyboardEvent::esc) return false;
        // trackKeyStep may add an edge to the flags; comparing them afterwards tells a key that
        // chose an edge from one that moves the rectangle.
        const std::uint16_t chosen = s.flags;
        const IPoint step = trackKeyStep(s, trackKeyOf(e.key), e.ctrl, info.keyStep, IPoint());
        if (step.x() || step.y()) {
          QCursor::setPos(QCursor::pos() + QPoint(static_cast<int>(step.x()), static_cast<int>(step.y())));
          // The key's step runs at once (a key that chose an edge only took
          // the pointer onto it); the pointer move it causes then finds the
          // tracked pointer already there.
          if (s.flags == chosen) trackRectangleStep(s, step.x(), step.y());
        }
        break;
      }
      case ITrackingEvent::keyUp:
        // Escape released (held since before the tracking) ends it; only a
        // pressed Escape cancels.
        if (e.key == IKeyboardEvent::esc) {
          accepted = true;
          ctrl = e.ctrl;
          return false;
        }
        break;
      // Losing the capture keeps the result reached so far, with ctrl left false, whereas losing
      // the focus discards it.
      case ITrackingEvent::captureLost:
        accepted = true;
        return false;
      case ITrackingEvent::focusLost:
        return false;
      default:
        break;
    }
    // Reached by events that neither ended the loop nor returned early; the flags may have gained
    // an edge, so the shape is set again too.
    frame.draw(asRectangle(s.rect));
    setShape();
    return true;
  });
  frame.hide();
  window->setCursor(before);
  tracking = 0;
  if (!accepted) return 0;
  info.rectangle = s.rect;
  info.flags = s.flags;
  info.endedWithCtrl = ctrl;
  return 1;
}
