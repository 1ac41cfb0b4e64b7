// The tracking loop's arithmetic: grid snapping, the minimum size while
// sizing, the limit of a snapped move, edge choice and the pointer shapes.
#include <gtest/gtest.h>

#include <vector>

#include "gui/partcanvas/arrange/trackstep.h"

namespace {

// The pointer is passed by reference and corrected by the snapped step minus the raw one. A step
// of 12 on a grid of 8 is one and a half cells, so it snaps to 8 and the pointer goes back 4; 13
// is past the half, so it snaps to 16 and the pointer goes on 3. Negative steps mirror this, and a
// grid of 1 changes nothing.
TEST(TrackStep, GridSnappingRoundsHalfACellTowardsZero) {
  struct Case {
    long step, grid, snapped, pointerChange;
  };
  const Case cases[] = {
      {4, 8, 0, -4}, {5, 8, 8, 3}, {-5, 8, -8, -3}, {-4, 8, 0, 4}, {16, 8, 16, 0}, {13, 8, 16, 3}, {12, 8, 8, -4},
      {3, 1, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.step << " on " << c.grid);
    // Starting away from zero shows that the correction is added to the pointer, not stored over
    // it.
    long pointer = 100;
    EXPECT_EQ(snapToGrid(pointer, c.step, c.grid), c.snapped);
    EXPECT_EQ(pointer - 100, c.pointerChange);
  }
}

// The start state shared by these tests: 40 wide and 30 high, with y growing downwards, so the top
// is the smaller number. Grid and minimum size keep their defaults unless a test sets them.
TrackState sizing(std::uint16_t flags) {
  TrackState s;
  s.rect = {10, 10, 50, 40};
  s.limit = {0, 0, 100, 100};
  s.flags = flags;
  return s;
}

// The dragged edge stops 4 pixels from the opposite one, which never moves: the top would go from
// 10 to 40 but halts at 36, below it the bottom at 40. The last two cases pass the limit of 0 to
// 100, since it binds snapped moves.
TEST(TrackStep, SizingStopsOnePixelBeforeTheMinimum) {
  struct Case {
    const char* what;
    std::uint16_t flags;
    long dx, dy;
    TrackRect expected;
  };
  const Case cases[] = {
      {"top dragged onto the bottom", kTrackTop, 0, 30, {10, 36, 50, 40}},
      {"bottom dragged above the top", kTrackBottom, 0, -40, {10, 10, 50, 14}},
      {"left dragged past the right", kTrackLeft, 60, 0, {46, 10, 50, 40}},
      {"right dragged past the left", kTrackRight, -45, 0, {10, 10, 14, 40}},
      {"a corner grows freely, no limit without snapping", kTrackRight | kTrackBottom, 70, 80, {10, 10, 120, 120}},
      {"a move keeps the size", kTrackMove, -20, 5, {-10, 15, 30, 45}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrackState s = sizing(c.flags);
    trackRectangleStep(s, c.dx, c.dy);
    EXPECT_EQ(s.rect, c.expected);
  }
}

// The pointer advances by the distance the rectangle really went, 48 and not 64, so x goes from 30
// to 78. In the second step one cell would already put the right edge at 106, past 100.
TEST(TrackStep, ASnappedMoveIsCutByWholeCellsUntilItFitsTheLimit) {
  TrackState s = sizing(kTrackMove | kTrackSnap);
  s.grid = ISize(8, 8);
  s.pointer = IPoint(30, 25);
  trackRectangleStep(s, 64, 8);  // 50 to the limit's right edge: 6 cells fit
  EXPECT_EQ(s.rect, (TrackRect{58, 18, 98, 48}));
  EXPECT_EQ(s.pointer, IPoint(78, 33));
  trackRectangleStep(s, 16, 0);  // no cell fits: the rectangle stays
  EXPECT_EQ(s.rect, (TrackRect{58, 18, 98, 48}));
  EXPECT_EQ(s.pointer, IPoint(78, 33));
}

TEST(TrackStep, TheFirstPointerMoveChoosesTheEdgeItCrosses) {
  TrackState s = sizing(0);
  s.pointer = IPoint(30, 25);
  trackPointerMove(s, IPoint(55, 25), IPoint());
  EXPECT_EQ(s.flags, kTrackRight);
  EXPECT_EQ(s.rect, (TrackRect{10, 10, 50, 40}));  // the choosing move only moves the pointer
  // The choosing move left the pointer at 55, so this one counts 5 from there and the right edge
  // goes from 50 to 55, staying 5 behind the pointer.
  trackPointerMove(s, IPoint(60, 25), IPoint());
  EXPECT_EQ(s.rect, (TrackRect{10, 10, 55, 40}));
}

// A snapped drag: each pointer position moves the rectangle by whole cells,
// and the tracked pointer follows the rectangle, not the rounding, so a
// steady drag never makes it jump back.
TEST(TrackStep, ASnappedDragMovesByCellsFromWhereTheRectangleWent) {
  struct Case {
    const char* what;
    std::vector<long> path;   // pointer x positions, from the tracked 120
    std::vector<long> lefts;  // the rectangle's left after each
    long tracked;             // the tracked pointer x at the end
  };
  // In "back to the start", 125 is 5 from 120 and snaps to a cell, leaving the tracked pointer at
  // 128. Then 116 is 12 back, which rounds to one cell and leaves 120, and 115 is 5 back, one more
  // cell.
  const Case cases[] = {
      {"five then six pixels", {125, 126}, {108, 108}, 128},
      {"a steady drag pixel by pixel", {121, 122, 123, 124, 125, 126, 127, 128, 129, 130},
       {100, 100, 100, 100, 108, 108, 108, 108, 108, 108}, 128},
      {"half a cell stays", {124, 124}, {100, 100}, 120},
      {"more than a cell and a half", {133, 134}, {116, 116}, 136},
      {"back to the start", {125, 116, 115}, {108, 100, 92}, 112},
      {"leftwards", {115, 114, 110}, {92, 92, 92}, 112},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrackState s = sizing(kTrackMove | kTrackSnap);
    s.rect = {100, 10, 140, 40};
    s.limit = {0, 0, 400, 300};
    s.grid = ISize(8, 8);
    s.pointer = IPoint(120, 25);
    // The state carries over between positions, so their order matters; each path needs a left for
    // every entry.
    for (std::size_t i = 0; i < c.path.size(); ++i) {
      trackPointerMove(s, IPoint(c.path[i], 25), IPoint());
      EXPECT_EQ(s.rect.left, c.lefts[i]) << "at " << c.path[i];
      EXPECT_EQ(s.rect.right - s.rect.left, 40);
    }
    EXPECT_EQ(s.pointer, IPoint(c.tracked, 25));
  }
}

TEST(TrackStep, KeysStepOrChooseAnEdgeFirst) {
  TrackState s = sizing(0);
  s.pointer = IPoint(30, 25);
  // Different steps for x and y, so that a mix-up of the axes would show.
  const ISize keyStep(2, 3);
  // With no edge chosen, the key picks the right edge and answers the way from the pointer to it,
  // 50 - 30 = 20, instead of a key step.
  EXPECT_EQ(trackKeyStep(s, TrackKey::Right, false, keyStep, IPoint()), IPoint(20, 0));
  EXPECT_EQ(s.flags, kTrackRight);
  EXPECT_EQ(s.pointer, IPoint(50, 25));
  EXPECT_EQ(trackKeyStep(s, TrackKey::Right, false, keyStep, IPoint()), IPoint(2, 0));
  // The right edge is chosen but no vertical one yet, so Up answers the way to the top, 10 - 25 =
  // -15. Down then finds a vertical edge chosen and gives the plain step of 3.
  EXPECT_EQ(trackKeyStep(s, TrackKey::Up, false, keyStep, IPoint()), IPoint(0, -15));
  EXPECT_EQ(trackKeyStep(s, TrackKey::Down, false, keyStep, IPoint()), IPoint(0, 3));
  EXPECT_EQ(trackKeyStep(s, TrackKey::PageDown, false, keyStep, IPoint()), IPoint(0, 37));
  // The flag turns the page step from vertical to horizontal; its size does not come from the key
  // step.
  EXPECT_EQ(trackKeyStep(s, TrackKey::PageDown, true, keyStep, IPoint()), IPoint(37, 0));
  EXPECT_EQ(trackKeyStep(s, TrackKey::PageUp, true, keyStep, IPoint()), IPoint(-37, 0));
  EXPECT_EQ(trackKeyStep(s, TrackKey::Other, false, keyStep, IPoint()), IPoint(0, 0));
}

// Move wins whatever the snap flag says. With left, right and top all set, the right and top pair
// decides, so the shape is rising, though left and top alone give falling.
TEST(TrackStep, PointerShapeFollowsTheMovingEdges) {
  struct Case {
    std::uint16_t flags;
    TrackPointer pointer;
  };
  const Case cases[] = {
      {kTrackMove | kTrackSnap, TrackPointer::Move}, {kTrackLeft, TrackPointer::SizeHorizontal},
      {kTrackBottom, TrackPointer::SizeVertical},    {kTrackLeft | kTrackTop, TrackPointer::SizeFalling},
      {kTrackRight | kTrackBottom, TrackPointer::SizeFalling}, {kTrackRight | kTrackTop, TrackPointer::SizeRising},
      {kTrackLeft | kTrackRight | kTrackTop, TrackPointer::SizeRising}, {0, TrackPointer::Arrow},
  };
  for (const Case& c : cases) EXPECT_EQ(trackPointerFor(c.flags), c.pointer) << c.flags;
}

}  // namespace
