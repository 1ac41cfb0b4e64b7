/*
 * Works out the month grid in pixels and finds the squares of dates by integer arithmetic.
 * gridOrigin feeds boxSizeFor, both feed squareRect, and dateRect places the number inside that
 * square; they fit together only when given the same attributes and screen flag. minIndex rests on
 * julianDay to place the first of a month.
 */
#include "gui/controlkit/calendar/calendargeometry.h"

#include <algorithm>

namespace calendargeometry {

int weekStart(unsigned long attributes) { return int(((attributes & kWeekStartMask) >> 20) % 7); }

long margin(bool screen) { return screen ? 5 : 15; }

long titleHeight(unsigned long attributes, long titleFontHeight) {
  return (attributes & kComboBoxes) ? std::max(titleFontHeight, 24L) : titleFontHeight;
}

IPoint gridOrigin(unsigned long attributes, long offsetX, long titleFontHeight,
                  long weekdayFontHeight, bool screen) {
  return {offsetX, margin(screen) + weekdayFontHeight + margin(screen) +
                       titleHeight(attributes, titleFontHeight)};
}

ISize boxSizeFor(const ISize& window, const IPoint& origin, bool screen) {
  // The left offset is taken off twice, so the right side keeps the same space. A 300 x 250 window
  // with origin (10, 46) on the screen gives 280 / 7 = 40 by 199 / 6 = 33; left-over pixels stay
  // unused.
  const long w = (window.width() - 2 * origin.x()) / kColumns;
  const long h = (window.height() - origin.y() - margin(screen)) / kRows;
  return {std::max(w, 3L), std::max(h, 3L)};
}

IRectangle squareRect(const IPoint& origin, const ISize& box, long row, long column) {
  const long x = origin.x() + column * box.width();
  const long y = origin.y() + row * box.height();
  return {x + 2, y + 2, x + box.width() - 1, y + box.height() - 1};
}

IRectangle dateRect(const IRectangle& square, unsigned long attributes, const ISize& numberText) {
  const long extra = (attributes & kDayNumberBoxes) ? 2 : 0;
  const long bw = numberText.width() + extra, bh = numberText.height() + extra;
  const long x0 = square.minX(), y0 = square.minY(), x1 = square.maxX(), y1 = square.maxY();
  switch (attributes & kCornerMask) {
    case 0: return {x0 + 2, y0 + 2, x0 + 2 + bw, y0 + 2 + bh};
    case kCornerTopRight: return {x1 - 2 - bw, y0 + 2, x1 - 2, y0 + 2 + bh};
    case kCornerBottomLeft: return {x0 + 2, y1 - 2 - bh, x0 + 2 + bw, y1 - 2};
    case kCornerBottomRight: return {x1 - 2 - bw, y1 - 2 - bh, x1 - 2, y1 - 2};
    default: return square;
  }
}

long julianDay(int year, int month, int day) {
  // January and February count as months 10 and 11 of the year before, which puts the leap day
  // last. 1 January 2000 gives 2451545, remainder 5 by 7, a Saturday.
  const long a = (14 - month) / 12;
  const long y = year + 4800 - a;
  const long m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

int daysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[(month - 1) % 12];
}

long minIndex(int year, int month, int weekStart) {
  // Remainder 0 is Monday but week start 0 is Sunday, hence the day added below. 1 January 2000
  // gives 5, then (5 + 1) % 7 = 6, the last column of a week from Sunday.
  long d = julianDay(year, month, 1) % 7 - weekStart;
  if (d < 0) d += 7;
  return (d + 1) % 7;
}

long maxIndex(int year, int month, int weekStart) {
  return minIndex(year, month, weekStart) + daysInMonth(year, month) - 1;
}

int zeroBasedIndexFromRowCol(const RCol& rc) { return rc.row * int(kColumns) + rc.column; }

RCol rowColFromZeroBasedIndex(int index) { return {index / int(kColumns), index % int(kColumns)}; }

double deltaFromMidline(double d, int a, int b, int c, int e) {
  return d * double(e - b) * double(a / 2) / (double(c - b) * 150000.0);
}

const int aboveCalendarHeight = 24;

IRectangle makeArrow(std::vector<IPoint>& points, const IPoint& p, bool pointsRight, long s,
                     bool doubled) {
  const long g = pointsRight ? 1 : -1;
  const long l = doubled ? long(1.25 * double(s)) : long(0.75 * double(s));
  const long px = p.x(), py = p.y();
  if (doubled)
    points = {{px, py + s / 2},         {px + g * l / 2, py}, {px + g * l / 2, py + s / 2},
              {px + g * l, py},         {px + g * l / 2, py - s / 2},
              {px + g * l / 2, py},     {px, py - s / 2}};
  else
    points = {{px, py + s / 2}, {px + g * l, py}, {px, py - s / 2}};
  // A left arrow's box starts l - 1 further left so that it ends on p's column: s = 16 gives l =
  // 12, columns 89 to 100 for p.x = 100.
  return IRectangle(IPoint(px - (pointsRight ? 0 : l - 1), py - s / 2), ISize(l, s));
}

}  // namespace calendargeometry
