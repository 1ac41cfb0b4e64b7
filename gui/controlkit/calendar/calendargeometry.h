// The month calendar's geometry, apart from its graphics: the grid's origin,
// the size of a day square for a window, where each square and its day
// number's box lie, which square holds the first day of a month, and the
// title line's arrows. Pixels, origin top left, y down; corners of the
// squares are inclusive.
#pragma once

#include <vector>

#include "gui/controlkit/partattributes.h"
#include "platform/classlib/gui/igraphics.h"
#include "platform/win/exports.h"

namespace calendargeometry {

// Style word bits the geometry reads: those of the part's schema.
constexpr unsigned long kCornerMask = calendarstyle::kCornerMask;
constexpr unsigned long kCornerTopRight = calendarstyle::kCornerTopRight;
constexpr unsigned long kCornerBottomLeft = calendarstyle::kCornerBottomLeft;
constexpr unsigned long kCornerBottomRight = calendarstyle::kCornerBottomRight;
constexpr unsigned long kDayNumberBoxes = calendarstyle::kDayNumberBoxes;
constexpr unsigned long kBorder = calendarstyle::kBorder;
constexpr unsigned long kMonthArrows = calendarstyle::kMonthArrows;
constexpr unsigned long kNoVerticalLines = calendarstyle::kNoVerticalLines;
constexpr unsigned long kNoHorizontalLines = calendarstyle::kNoHorizontalLines;
constexpr unsigned long kWeekStartMask = calendarstyle::kWeekStartMask;
constexpr unsigned long kComboBoxes = calendarstyle::kComboBoxes;
constexpr unsigned long kBevelsDarkBottomRight = calendarstyle::kBevelsDarkBottomRight;
constexpr unsigned long kBevels = calendarstyle::kBevels;

constexpr long kRows = 6;
constexpr long kColumns = 7;

// The first day of the week, 0 Sunday .. 6 Saturday (7 counts as 0).
PLAT_EXPORT int weekStart(unsigned long attributes);
// Space above the title and below the grid: 5 on the screen, 15 on paper.
PLAT_EXPORT long margin(bool screen);
// Height of the title line for a title font of the given height.
PLAT_EXPORT long titleHeight(unsigned long attributes, long titleFontHeight);
// Top-left corner of the grid.
PLAT_EXPORT IPoint gridOrigin(unsigned long attributes, long offsetX, long titleFontHeight,
                              long weekdayFontHeight, bool screen);
// The day square's size for a window, never below 3 x 3.
PLAT_EXPORT ISize boxSizeFor(const ISize& window, const IPoint& origin, bool screen);
// The square at row and column (row -1 is the weekday line); its corners
// (x0, y0) and (x1, y1) are held as minimum and maximum of the rectangle.
PLAT_EXPORT IRectangle squareRect(const IPoint& origin, const ISize& box, long row, long column);
// The box of the day number within its square, for a text "99" of the given
// size.
PLAT_EXPORT IRectangle dateRect(const IRectangle& square, unsigned long attributes,
                                const ISize& numberText);

// Julian day number of a Gregorian date; its remainder by 7 is 0 on Mondays.
PLAT_EXPORT long julianDay(int year, int month, int day);
PLAT_EXPORT int daysInMonth(int year, int month);
// Square index of the month's first day, and of its last.
PLAT_EXPORT long minIndex(int year, int month, int weekStart);
PLAT_EXPORT long maxIndex(int year, int month, int weekStart);

// A square's place: row 0 is the first week line, row -1 the weekday line;
// square index = row x 7 + column (0 to 41).
struct RCol {
  int row = 0, column = 0;
  bool operator==(const RCol&) const = default;
};
PLAT_EXPORT int zeroBasedIndexFromRowCol(const RCol& rc);
PLAT_EXPORT RCol rowColFromZeroBasedIndex(int index);

// d x (e - b) x (a / 2) / ((c - b) x 150000), a / 2 an integer division.
PLAT_EXPORT double deltaFromMidline(double d, int a, int b, int c, int e);
// The height kept above the calendar for its title line with combo boxes.
PLAT_EXPORT extern const int aboveCalendarHeight;

// The points of an arrow of size s whose tip lies at p's side (right or
// left), doubled for the year arrows; answers the arrow's box.
PLAT_EXPORT IRectangle makeArrow(std::vector<IPoint>& points, const IPoint& p, bool pointsRight,
                                 long s, bool doubled);

}  // namespace calendargeometry
