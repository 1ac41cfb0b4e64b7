// The arithmetic of the rectangle tracking loop: one step of the tracked
// rectangle for a pointer or key movement, with the minimum size while
// sizing, grid snapping and the limit rectangle while moving, the choice of
// the edges a sizing moves, and the pointer shape for the tracking flags.
// Rectangles are (left, top, right, bottom) with the origin at the top left.
#pragma once

#include <cstdint>

#include "platform/classlib/gui/igraphics.h"
#include "platform/win/exports.h"

// Tracking flags: the edges that move, and how the loop starts and snaps.
enum TrackFlag : std::uint16_t {
  kTrackBottom = 1,
  kTrackTop = 2,
  kTrackRight = 4,
  kTrackLeft = 8,
  kTrackMove = 15,
  kTrackSnapMarked = 0x80,
  kTrackPointerToCentre = 0x100,
  kTrackSnap = 0x200,
};

struct TrackRect {
  long left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const TrackRect&) const = default;
};

struct TrackState {
  TrackRect rect;
  TrackRect limit;
  ISize minimum{3, 3};  // the effective minimum: never below 3
  ISize grid{1, 1};
  std::uint16_t flags = 0;
  IPoint pointer;  // the tracked pointer position
  // The edges a sizing may choose (tracking flags); a part that keeps its
  // width (height) never gets a left or right (top or bottom) edge.
  std::uint16_t choosableEdges = kTrackMove;
};

// Smallest size a sizing keeps.
inline constexpr long kTrackLeastSize = 3;
// The distance of Page Up and Page Down.
inline constexpr long kTrackPageStep = 37;

PLAT_EXPORT bool isMoving(std::uint16_t flags);
PLAT_EXPORT bool isSnapping(std::uint16_t flags);

// Rounds one coordinate's step to a whole number of grid cells (half a cell
// rounds towards zero) and corrects the pointer coordinate by the same
// amount; returns the new step.
PLAT_EXPORT long snapToGrid(long& pointer, long step, long grid);

// Moves the rectangle by the step; while snapping a step that would leave
// the limit is cut by whole cells until it fits (or is 0).
PLAT_EXPORT void trackRectangleStep(TrackState& s, long dx, long dy);

// A pointer move to `point` (plus the capture origin): snaps the step,
// chooses an edge of an axis that has none yet, then steps the rectangle.
PLAT_EXPORT void trackPointerMove(TrackState& s, const IPoint& point, const IPoint& captureOrigin);

enum class TrackKey { Left, Right, Up, Down, PageUp, PageDown, Other };
// The pointer step of a navigation key (choosing an edge first where its
// axis has none: the step then brings the pointer onto it, and the tracked
// pointer follows at once); (0, 0) for any other key.
PLAT_EXPORT IPoint trackKeyStep(TrackState& s, TrackKey key, bool ctrl, const ISize& keyStep,
                                const IPoint& captureOrigin);

// The class library's pointer for the flags of a tracking.
enum class TrackPointer { Move, SizeHorizontal, SizeVertical, SizeFalling, SizeRising, Arrow };
PLAT_EXPORT TrackPointer trackPointerFor(std::uint16_t flags);
