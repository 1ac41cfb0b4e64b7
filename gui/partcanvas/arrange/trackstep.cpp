/*
 * Computes how a tracked rectangle and its pointer change for one movement. trackPointerMove turns
 * a pointer position into a step, snaps it, chooses edges where needed and passes the rest to
 * trackRectangleStep, which applies the minimum size or the limit. trackKeyStep answers with a
 * pointer step and changes the state only when it chooses an edge, so the caller must apply other
 * steps itself. All of them work on the caller's TrackState, whose flags tell a move (all four
 * edges) from a sizing.
 */
#include "gui/partcanvas/arrange/trackstep.h"

#include <algorithm>
#include <cstdlib>

bool isMoving(std::uint16_t flags) { return (flags & kTrackMove) == kTrackMove; }

// The snap flag has no effect on a sizing, because all four edge bits are required as well.
bool isSnapping(std::uint16_t flags) { return (flags & (kTrackMove | kTrackSnap)) == (kTrackMove | kTrackSnap); }

long snapToGrid(long& pointer, long step, long grid) {
  if (grid <= 0) return step;
  const long q = std::labs(step) / grid, m = std::labs(step) % grid;
  if (m == 0) return step;
  // With a grid of 10, a step of 15 becomes 10, 16 becomes 20 and -16 becomes -20. A grid of 0 or
  // less never gets here, which also keeps the division above valid.
  const long cells = m > grid / 2 ? q + 1 : q;
  const long snapped = step < 0 ? -cells * grid : cells * grid;
  pointer += snapped - step;
  return snapped;
}

void trackRectangleStep(TrackState& s, long dx, long dy) {
  if (dx == 0 && dy == 0) return;
  const bool moving = isMoving(s.flags), snapping = isSnapping(s.flags);
  const long mw = s.minimum.width(), mh = s.minimum.height();
  // Each pass starts again from the unchanged s.rect with a shorter step. It ends because a
  // failing axis comes nearer to 0 each time, and an axis with step 0 counts as inside.
  for (;;) {
    TrackRect r = s.rect;
    if (s.flags & kTrackTop) {
      // Cuts the step before the edge gets too near its opposite: with top 10, bottom 50 and
      // minimum 3, a dy of 45 becomes 36 and the top stops at 46. The cut dy also moves the
      // pointer below, so the two stay together.
      if (!moving && dy + r.top >= r.bottom - mh) dy = r.bottom - mh - r.top - 1;
      r.top += dy;
    }
    if (s.flags & kTrackBottom) {
      if (!moving && r.bottom + dy - mh <= r.top) dy = r.top + mh - r.bottom + 1;
      r.bottom += dy;
    }
    if (s.flags & kTrackLeft) {
      if (!moving && dx + r.left >= r.right - mw) dx = r.right - mw - r.left - 1;
      r.left += dx;
    }
    if (s.flags & kTrackRight) {
      if (!moving && r.right + dx - mw <= r.left) dx = r.left + mw - r.right + 1;
      r.right += dx;
    }
    // An axis that does not move is not tested, so a rectangle already outside the limit on one
    // axis can still move along the other.
    const bool xInside = dx == 0 || (s.limit.left <= r.left && r.right <= s.limit.right);
    const bool yInside = dy == 0 || (s.limit.top <= r.top && r.bottom <= s.limit.bottom);
    // The limit is enforced for a snapping move alone; other steps are taken as they are.
    if (!snapping || (xInside && yInside)) {
      s.rect = r;
      s.pointer = IPoint(s.pointer.x() + dx, s.pointer.y() + dy);
      return;
    }
    // One cell towards zero, never past it (a key step need not be a whole
    // number of cells).
    const long gx = s.grid.width() > 0 ? s.grid.width() : 1, gy = s.grid.height() > 0 ? s.grid.height() : 1;
    // With a grid of 10, a dx of 37 is tried as 37, 27, 17, 7 and then 0; with room for 20 the
    // rectangle moves 17.
    if (!xInside) dx = dx < 0 ? std::min(0L, dx + gx) : std::max(0L, dx - gx);
    if (!yInside) dy = dy < 0 ? std::min(0L, dy + gy) : std::max(0L, dy - gy);
    if (dx == 0 && dy == 0) return;
  }
}

void trackPointerMove(TrackState& s, const IPoint& point, const IPoint& captureOrigin) {
  long dx = point.x() - s.pointer.x(), dy = point.y() - s.pointer.y();
  // Snapping corrects the pointer position the edges are tested with; the
  // tracked pointer moves only by the snapped step, so the next move is
  // measured from where the rectangle went.
  long mx = point.x(), my = point.y();
  if (isSnapping(s.flags)) {
    dx = snapToGrid(mx, dx, s.grid.width());
    dy = snapToGrid(my, dy, s.grid.height());
  }
  long px = s.pointer.x(), py = s.pointer.y();
  const long x = mx + captureOrigin.x(), y = my + captureOrigin.y();
  const std::uint16_t may = s.choosableEdges;
  // An edge is chosen once the pointer reaches or passes it. If choosableEdges masks it out, the
  // axis stays without an edge and the step below moves the pointer but not the rectangle.
  if (!(s.flags & (kTrackLeft | kTrackRight))) {
    if (x <= s.rect.left) s.flags |= may & kTrackLeft;
    else if (x >= s.rect.right) s.flags |= may & kTrackRight;
    if (s.flags & (kTrackLeft | kTrackRight)) {
      // The move that chooses an edge does not drag it: with the right edge at 100 and the pointer
      // going from 90 to 105, the pointer becomes 105 and the edge stays. A next move to 110 takes
      // the edge to 105.
      px += dx;
      dx = 0;
    }
  }
  if (!(s.flags & (kTrackTop | kTrackBottom))) {
    if (y <= s.rect.top) s.flags |= may & kTrackTop;
    else if (y >= s.rect.bottom) s.flags |= may & kTrackBottom;
    if (s.flags & (kTrackTop | kTrackBottom)) {
      py += dy;
      dy = 0;
    }
  }
  s.pointer = IPoint(px, py);
  trackRectangleStep(s, dx, dy);
}

IPoint trackKeyStep(TrackState& s, TrackKey key, bool ctrl, const ISize& keyStep, const IPoint& captureOrigin) {
  // Read before an edge is chosen, so the key that chooses one does not also move it.
  const bool horizontalChosen = s.flags & (kTrackLeft | kTrackRight);
  const bool verticalChosen = s.flags & (kTrackTop | kTrackBottom);
  // Choosing an edge: the step takes the pointer onto it at once.
  auto ontoX = [&](std::uint16_t edge, long coordinate) {
    s.flags |= edge;
    const long dx = coordinate - s.pointer.x() - captureOrigin.x();
    s.pointer = IPoint(s.pointer.x() + dx, s.pointer.y());
    return IPoint(dx, 0);
  };
  auto ontoY = [&](std::uint16_t edge, long coordinate) {
    s.flags |= edge;
    const long dy = coordinate - s.pointer.y() - captureOrigin.y();
    s.pointer = IPoint(s.pointer.x(), s.pointer.y() + dy);
    return IPoint(0, dy);
  };
  // A key towards an edge that may not move takes the opposite one, when
  // that may; with neither the key does nothing.
  auto chooseX = [&](std::uint16_t edge, std::uint16_t other) {
    if (s.choosableEdges & edge) return ontoX(edge, edge == kTrackLeft ? s.rect.left : s.rect.right);
    if (s.choosableEdges & other) return ontoX(other, other == kTrackLeft ? s.rect.left : s.rect.right);
    return IPoint(0, 0);
  };
  auto chooseY = [&](std::uint16_t edge, std::uint16_t other) {
    if (s.choosableEdges & edge) return ontoY(edge, edge == kTrackTop ? s.rect.top : s.rect.bottom);
    if (s.choosableEdges & other) return ontoY(other, other == kTrackTop ? s.rect.top : s.rect.bottom);
    return IPoint(0, 0);
  };
  switch (key) {
    // The page keys choose no edge; Ctrl turns their step from vertical to horizontal.
    case TrackKey::PageUp: return ctrl ? IPoint(-kTrackPageStep, 0) : IPoint(0, -kTrackPageStep);
    case TrackKey::PageDown: return ctrl ? IPoint(kTrackPageStep, 0) : IPoint(0, kTrackPageStep);
    case TrackKey::Left: return horizontalChosen ? IPoint(-keyStep.width(), 0) : chooseX(kTrackLeft, kTrackRight);
    case TrackKey::Right: return horizontalChosen ? IPoint(keyStep.width(), 0) : chooseX(kTrackRight, kTrackLeft);
    case TrackKey::Up: return verticalChosen ? IPoint(0, -keyStep.height()) : chooseY(kTrackTop, kTrackBottom);
    case TrackKey::Down: return verticalChosen ? IPoint(0, keyStep.height()) : chooseY(kTrackBottom, kTrackTop);
    default: return {0, 0};
  }
}

TrackPointer trackPointerFor(std::uint16_t flags) {
  switch (flags & kTrackMove) {
    case kTrackMove: return TrackPointer::Move;
    case kTrackLeft: case kTrackRight: return TrackPointer::SizeHorizontal;
    case kTrackTop: case kTrackBottom: return TrackPointer::SizeVertical;
    case kTrackLeft | kTrackTop: case kTrackRight | kTrackBottom: return TrackPointer::SizeFalling;
    case 0: return TrackPointer::Arrow;
    // Takes left with bottom and right with top, and also combinations that hold opposite edges
    // without being a full move.
    default: return TrackPointer::SizeRising;
  }
}
