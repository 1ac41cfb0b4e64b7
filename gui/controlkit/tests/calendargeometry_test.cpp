// The calendar's grid geometry and month arithmetic, as golden numbers.
#include "gui/controlkit/calendar/calendargeometry.h"

#include <gtest/gtest.h>

namespace cal = calendargeometry;

namespace {

TEST(CalendarGeometry, OriginBoxesAndSquaresForAWindow) {
  struct Case {
    const char* what;
    unsigned long attributes;
    bool screen;
    ISize window;
    IPoint origin;
    ISize box;
  };
  const Case cases[] = {
      {"plain title", 0, true, {300, 250}, {10, 42}, {40, 33}},
      {"combo boxes make the title 24 high", cal::kComboBoxes, true, {300, 250}, {10, 50},
       {40, 32}},
      {"paper margins", 0, false, {300, 250}, {10, 62}, {40, 28}},
      {"a tiny window keeps 3 x 3 boxes", 0, true, {20, 30}, {10, 42}, {3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The title height adds straight into the origin's y: raising it from 16 to 24 moves y from 42
    // to 50. Paper margins lower the grid by 20 more and leave x at 10.
    const IPoint origin = cal::gridOrigin(c.attributes, 10, 16, 16, c.screen);
    EXPECT_EQ(origin, c.origin);
    // The fitted size depends on the origin just computed, so a lower grid gets flatter squares:
    // seven columns of 40 and six rows of 33 fit right of and below (10, 42). In the 20 x 30
    // window the origin already lies below the bottom edge, and the minimum of 3 takes over.
    EXPECT_EQ(cal::boxSizeFor(c.window, origin, c.screen), c.box);
  }
  const IPoint origin(10, 42);
  const ISize box(40, 33);
  // A square starts 2 inside its cell and ends 1 before the next: x runs from 10 + 2 to 10 + 40 -
  // 1.
  EXPECT_EQ(cal::squareRect(origin, box, 0, 0), IRectangle(12, 44, 49, 74));
  EXPECT_EQ(cal::squareRect(origin, box, 5, 6), IRectangle(252, 209, 289, 239));
  // Row -1 is the weekday line, one box height above the grid: 42 - 33 + 2 = 11.
  EXPECT_EQ(cal::squareRect(origin, box, -1, 3), IRectangle(132, 11, 169, 41));
}

TEST(CalendarGeometry, DayNumberBoxSitsInTheStylesCorner) {
  const IRectangle square(12, 44, 49, 74);
  const ISize text(14, 16);
  struct Case {
    unsigned long attributes;
    IRectangle box;
  };
  const Case cases[] = {
      {0, {14, 46, 28, 62}},
      {cal::kCornerTopRight, {33, 46, 47, 62}},
      {cal::kCornerBottomLeft, {14, 56, 28, 72}},
      {cal::kCornerBottomRight, {33, 56, 47, 72}},
      {cal::kCornerBottomRight | cal::kDayNumberBoxes, {31, 54, 47, 72}},
      {0x300, square},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    // The text box keeps 2 from the square's edges, so at the right it spans 47 - 14 = 33 to 47.
    // Day-number boxes add 2 to width and height, growing inwards from the corner.
    EXPECT_EQ(cal::dateRect(square, c.attributes, text), c.box);
  }
}

TEST(CalendarGeometry, FirstSquareOfAMonthFollowsTheWeekStart) {
  struct Case {
    int year, month, weekStart;
    long first, last;
  };
  const Case cases[] = {
      {2026, 2, 0, 0, 27},   // starts on a Sunday, 28 days: rows 0 to 3 exactly
      {2026, 2, 1, 6, 33},   // the same month with weeks from Monday
      {2026, 1, 0, 4, 34},   // a Thursday
      {2024, 2, 0, 4, 32},   // leap February
      {2000, 1, 6, 0, 30},   // a Saturday, weeks from Saturday
      {1900, 3, 0, 4, 34},   // 1900 was no leap year: March 1st a Thursday
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << " from " << c.weekStart);
    // The index counts columns from the week start: a Sunday with weeks from Monday is (0 - 1 + 7)
    // % 7 = 6, and 28 days then end at 6 + 27 = 33.
    EXPECT_EQ(cal::minIndex(c.year, c.month, c.weekStart), c.first);
    EXPECT_EQ(cal::maxIndex(c.year, c.month, c.weekStart), c.last);
  }
  EXPECT_EQ(cal::weekStart(0x100000), 1);
  // A week start of 7 is no weekday and falls back to Sunday.
  EXPECT_EQ(cal::weekStart(0x700000), 0);
  EXPECT_EQ(cal::julianDay(2000, 1, 1), 2451545);
}

TEST(CalendarGeometry, ArrowsPointTheirWay) {
  // One vector serves all three calls, so each must replace the earlier points.
  std::vector<IPoint> p;
  EXPECT_EQ(cal::makeArrow(p, IPoint(100, 50), true, 10, false), IRectangle(100, 45, 107, 55));
  EXPECT_EQ(p, (std::vector<IPoint>{{100, 55}, {107, 50}, {100, 45}}));
  EXPECT_EQ(cal::makeArrow(p, IPoint(100, 50), false, 10, false), IRectangle(94, 45, 101, 55));
  EXPECT_EQ(p, (std::vector<IPoint>{{100, 55}, {93, 50}, {100, 45}}));
  // A double arrow has two heads 6 wide, where the single head is 7.
  EXPECT_EQ(cal::makeArrow(p, IPoint(100, 50), true, 10, true), IRectangle(100, 45, 112, 55));
  EXPECT_EQ(p, (std::vector<IPoint>{{100, 55}, {106, 50}, {106, 55}, {112, 50}, {106, 45},
                                    {106, 50}, {100, 45}}));
}

TEST(CalendarGeometry, SquareIndicesAndTheExportedHelpers) {
  for (int i : {0, 6, 7, 20, 41}) EXPECT_EQ(cal::zeroBasedIndexFromRowCol(cal::rowColFromZeroBasedIndex(i)), i);
  // Seven squares to a row: 20 = 2 * 7 + 6.
  EXPECT_EQ(cal::rowColFromZeroBasedIndex(20), (cal::RCol{2, 6}));
  EXPECT_EQ(cal::zeroBasedIndexFromRowCol({-1, 3}), -4);  // the weekday line
  // a / 2 is an integer division: 5 counts as 2.
  EXPECT_DOUBLE_EQ(cal::deltaFromMidline(300000, 5, 10, 20, 15), 2.0);
  EXPECT_EQ(cal::aboveCalendarHeight, 24);
}

}  // namespace
