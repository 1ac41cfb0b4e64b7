// The calendar's small changes: a new selected day and a new today move
// only their own graphics and ask for the repaint of the squares they touch,
// and leave the month as a fresh layout of the same state draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "gui/controlkit/calendar/calendargeometry.h"
#include "gui/controlkit/calendar/datecanvas.h"

namespace {

using controlkit::DateCanvas;
namespace cal = calendargeometry;

// Every graphic of the draw list, depth first: its id, own bundle and bounds.
using DrawnEntry = std::tuple<unsigned long, bool, IGraphicBundle, IRectangle>;

void collectDrawn(const IGList& list, std::vector<DrawnEntry>& out) {
  IGraphicContext gc;
  for (size_t i = 0; i < list.size(); ++i) {
    const IGraphic& g = list.at(i);
    out.emplace_back(g.id(), g.hasBundle(), g.bundle(), g.boundingRect(gc));
    if (const auto* sub = dynamic_cast<const IGList*>(&g)) collectDrawn(*sub, out);
  }
}

std::vector<DrawnEntry> drawnState(const DateCanvas& c) {
  std::vector<DrawnEntry> out;
  collectDrawn(c.drawList(), out);
  return out;
}

// The two canvases draw the same graphics; the first that differs is named.
void expectSameDrawing(const DateCanvas& a, const DateCanvas& b) {
  const std::vector<DrawnEntry> x = drawnState(a), y = drawnState(b);
  ASSERT_EQ(x.size(), y.size());
  for (size_t i = 0; i < x.size(); ++i)
    ASSERT_TRUE(x[i] == y[i]) << "graphic " << i << " id 0x" << std::hex << std::get<0>(x[i]) << " / 0x"
                              << std::get<0>(y[i]);
}

IRectangle shownSquare(const DateCanvas& c, long square) {
  return cal::squareRect(c.origin(), c.boxSize(), square / 7, square % 7);
}

const ISize kIncrementalSize(300, 250);

TEST(CalendarIncremental, ANewSelectedDayRedrawsOnlyTheTwoSquares) {
  // December 2026: the 1st is square 2 (weeks from Sunday).
  const unsigned long styles[] = {0, 0x2000000, 0x1000000 | 0x1000, 0x2000000 | 0x2000 | 0x4000};
  for (const unsigned long style : styles) {
    SCOPED_TRACE(testing::Message() << std::hex << style);
    DateCanvas c(style, 2026, 12, 3, kIncrementalSize, 2026, 12, 18);
    std::vector<IRectangle> asked;
    c.setRepaintRequest([&](const IRectangle& r) { asked.push_back(r); });
    const IGraphic* firstGraphic = &c.drawList().at(0);
    const long before = c.selectedIndex();
    c.setselectedDay(17);
    EXPECT_EQ(c.day(), 17);
    const DateCanvas fresh(style, 2026, 12, 17, kIncrementalSize, 2026, 12, 18);
    expectSameDrawing(c, fresh);
    // Nothing was rebuilt, and only the two squares were asked for.
    EXPECT_EQ(&c.drawList().at(0), firstGraphic);
    EXPECT_EQ(asked, (std::vector<IRectangle>{expandedBy(shownSquare(c, c.selectedIndex()), 3),
                                              expandedBy(shownSquare(c, before), 3)}));
    // The same day again repaints its square only.
    asked.clear();
    c.setselectedDay(17);
    EXPECT_EQ(asked.size(), 1u);
  }
}

TEST(CalendarIncremental, TodaysMarkMovesLeavesAndComesBackToTheSelectedSquare) {
  for (const unsigned long style : {0ul, 0x2000000ul}) {
    SCOPED_TRACE(testing::Message() << std::hex << style);
    DateCanvas c(style, 2026, 12, 3, kIncrementalSize, 2026, 12, 18);
    std::vector<IRectangle> asked;
    c.setRepaintRequest([&](const IRectangle& r) { asked.push_back(r); });
    // Invalidation off does not hold back the mark's repaints.
    c.setInvalidateEnabled(0);
    const struct {
      int y, m, d;
    } days[] = {{2026, 12, 25}, {2027, 1, 1}, {2026, 12, 3}};
    long shown = c.todayIndex();
    for (const auto& t : days) {
      SCOPED_TRACE(t.d);
      asked.clear();
      c.setToday(t.y, t.m, t.d);
      const DateCanvas fresh(style, 2026, 12, 3, kIncrementalSize, t.y, t.m, t.d);
      expectSameDrawing(c, fresh);
      EXPECT_EQ(c.todayIndex(), fresh.todayIndex());
      // The square the mark left is repainted, and the box it reached.
      ASSERT_FALSE(asked.empty());
      if (shown >= 0) {
        EXPECT_EQ(asked.front(), expandedBy(shownSquare(c, shown), 3));
      }
      EXPECT_EQ(asked.size(), size_t(shown >= 0) + size_t(c.todayIndex() >= 0));
      for (const IRectangle& r : asked) EXPECT_LT(r.width(), kIncrementalSize.width() / 2);
      shown = c.todayIndex();
    }
    // Today's mark again in the same square: nothing to do.
    asked.clear();
    c.setToday(2026, 12, 3);
    EXPECT_TRUE(asked.empty());
  }
}

TEST(CalendarIncremental, AGivenBoxSizeHoldsUntilTheWindowsSizeComesBack) {
  DateCanvas c(0x800000, 2026, 12, 3, kIncrementalSize, 2026, 12, 18);
  // The origin is the measures' sum; the combo boxes make the title 24 high.
  EXPECT_GE(c.titleHeight(), 24u);
  EXPECT_EQ(c.origin().y(), c.headersMargin(true) + c.weekdaysHeight() + c.ymargin(true) + long(c.titleHeight()));
  EXPECT_EQ(c.ymargin(false), 15);
  const ISize fitted = c.boxSize();
  const IGraphic* firstGraphic = &c.drawList().at(0);
  // The same size again lays nothing out.
  c.setboxSize(fitted);
  EXPECT_EQ(&c.drawList().at(0), firstGraphic);
  c.setboxSize(ISize(20, 15));
  EXPECT_EQ(c.boxSize(), ISize(20, 15));
  EXPECT_EQ(shownSquare(c, 8), cal::squareRect(c.origin(), ISize(20, 15), 1, 1));
  EXPECT_EQ(c.squareFromPos(IPoint(c.origin().x() + 20 + 5, c.origin().y() + 15 + 5)), 8);
  // With refreshing off the size is kept and nothing is laid out.
  c.setRefreshEnabled(0);
  const IGraphic* kept = &c.drawList().at(0);
  c.setboxSize(ISize(30, 20));
  EXPECT_EQ(&c.drawList().at(0), kept);
  c.setRefreshEnabled(1);
  // The window's size gives the squares their fitted size again.
  c.resizedSize(kIncrementalSize);
  EXPECT_EQ(c.boxSize(), fitted);
}

TEST(CalendarIncremental, AnotherMonthRebuildsOnlyItsTitleLineAndDaySquares) {
  // Plain, 3-D with day-number boxes and arrows, combo boxes with a Monday start.
  const unsigned long styles[] = {0, 0x2000000 | 0x1000 | 0x4000, 0x800000 | 0x100000 | 0x100};
  std::map<QDate, controlkit::DateInfo> dates;
  dates[QDate(2027, 2, 14)] = controlkit::DateInfo(QDate(2027, 2, 14), "Valentine", IColor(200, 0, 0), 1);
  dates[QDate(2027, 2, 14)].showRect = 1;
  dates[QDate(2026, 12, 24)] = controlkit::DateInfo(QDate(2026, 12, 24), "Eve", IColor(0, 0, 0), 0);
  for (const unsigned long style : styles) {
    SCOPED_TRACE(testing::Message() << std::hex << style);
    DateCanvas c(style | 0x30000, 2026, 12, 31, kIncrementalSize, 2026, 12, 18);
    c.setComboWidths(60, 40);
    c.setActiveDates(&dates);
    c.refreshActiveDateSquares();
    std::vector<IRectangle> asked;
    c.setRepaintRequest([&](const IRectangle& r) { asked.push_back(r); });
    const IGraphic* firstGraphic = &c.drawList().at(0);
    // February 2027: fewer days, another first weekday; the 31st becomes the 28th.
    c.setDate(2027, 2, 31);
    DateCanvas fresh(style | 0x30000, 2027, 2, 28, kIncrementalSize, 2026, 12, 18);
    fresh.setComboWidths(60, 40);
    fresh.setActiveDates(&dates);
    fresh.refreshActiveDateSquares();
    expectSameDrawing(c, fresh);
    EXPECT_EQ(c.titleText().str(), fresh.titleText().str());
    EXPECT_EQ(c.monthComboRect(), fresh.monthComboRect());
    EXPECT_EQ(c.arrowBoxes(), fresh.arrowBoxes());
    // The grid and its frame stayed; the title line and the squares were asked for.
    EXPECT_EQ(&c.drawList().at(0), firstGraphic);
    ASSERT_FALSE(asked.empty());
    const auto covers = [&](const IRectangle& want) {
      for (const IRectangle& r : asked)
        if (r.contains(want)) return true;
      return false;
    };
    EXPECT_TRUE(covers(c.titleBox()));
    for (long sq : {0L, 20L, 41L}) EXPECT_TRUE(covers(shownSquare(c, sq))) << sq;
  }
}

TEST(CalendarIncremental, ActiveDatesArePlacedAgainOrRebuiltAndTheirSquaresRepainted) {
  std::map<QDate, controlkit::DateInfo> dates;
  dates[QDate(2026, 12, 8)] = controlkit::DateInfo(QDate(2026, 12, 8), "Dentist", IColor(0, 0, 200), 1);
  DateCanvas c(0x30000, 2026, 12, 3, kIncrementalSize, 2026, 12, 18);
  c.setActiveDates(&dates);
  std::vector<IRectangle> asked;
  c.setRepaintRequest([&](const IRectangle& r) { asked.push_back(r); });
  c.refreshActiveDateSquares(0);  // none there yet: made
  const long square8 = c.selectedIndex() + 5;
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), expandedBy(shownSquare(c, square8), 5));
  // A new text, placed again in the pair there.
  dates[QDate(2026, 12, 8)].text = "Doctor";
  dates[QDate(2026, 12, 8)].showRect = 1;
  EXPECT_TRUE(c.adjustActiveDateSquare(dates[QDate(2026, 12, 8)]));
  EXPECT_FALSE(c.adjustActiveDateSquare(controlkit::DateInfo(QDate(2026, 12, 9), "none", IColor(0, 0, 0), 0)));
  DateCanvas fresh(0x30000, 2026, 12, 3, kIncrementalSize, 2026, 12, 18);
  fresh.setActiveDates(&dates);
  fresh.refreshActiveDateSquares(1);
  expectSameDrawing(c, fresh);
  // And once more through the month's refresh without a rebuild.
  dates[QDate(2026, 12, 8)].text = "Surgeon";
  c.refreshActiveDateSquares(0);
  fresh.refreshActiveDateSquares(1);
  expectSameDrawing(c, fresh);
  // The date moved away: its old square is repainted, and nothing is left of it.
  dates.clear();
  dates[QDate(2026, 12, 9)] = controlkit::DateInfo(QDate(2026, 12, 9), "Moved", IColor(0, 0, 0), 0);
  asked.clear();
  c.refreshActiveDateSquares(1);
  EXPECT_NE(std::find(asked.begin(), asked.end(), expandedBy(shownSquare(c, square8), 5)), asked.end());
  DateCanvas moved(0x30000, 2026, 12, 3, kIncrementalSize, 2026, 12, 18);
  moved.setActiveDates(&dates);
  moved.refreshActiveDateSquares();
  expectSameDrawing(c, moved);
  // With invalidation off no square is asked for (the selection still is).
  c.setInvalidateEnabled(0);
  asked.clear();
  c.refreshSquare(square8);
  EXPECT_TRUE(asked.empty());
}

TEST(CalendarIncremental, AMonthTurnedWhileRefreshingIsOffIsLaidOutWholeLater) {
  DateCanvas c(0x4000, 2026, 12, 3, kIncrementalSize, 2026, 12, 18);
  c.setRefreshEnabled(0);
  c.setattributes(0x4000 | 0x80000);  // no horizontal lines: kept for later
  c.setDate(2027, 3, 3);
  EXPECT_EQ(c.titleText().str(), DateCanvas(0x4000, 2026, 12, 3, kIncrementalSize, 2026, 12, 18).titleText().str());
  c.setRefreshEnabled(1);
  c.setDate(2027, 3, 4);
  expectSameDrawing(c, DateCanvas(0x4000 | 0x80000, 2027, 3, 4, kIncrementalSize, 2026, 12, 18));
}

}  // namespace
