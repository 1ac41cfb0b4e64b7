// A month drawn on the screen and printed on a PDF page.
#include "gui/controlkit/calendar/datecanvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <unistd.h>

#include "gui/controlkit/calendar/calendargeometry.h"

namespace {

using controlkit::DateCanvas;
namespace cal = calendargeometry;

size_t countIds(const IGList& list, unsigned long id) {
  size_t n = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list.at(i).id() == id) ++n;
    if (const auto* sub = dynamic_cast<const IGList*>(&list.at(i))) n += countIds(*sub, id);
  }
  return n;
}

TEST(DateCanvas, ANewStyleWordLaysTheMonthOutAgain) {
  DateCanvas c(0, 2026, 12, 17, ISize(300, 250), 2026, 12, 29);
  EXPECT_EQ(c.selectedIndex(), 18);  // weeks from Sunday: the 1st is square 2
  // Weeks from Monday move every day one square to the left.
  c.setattributes(0x100000);
  EXPECT_EQ(c.whatDayToStartWeek(), 1);
  EXPECT_EQ(c.selectedIndex(), 17);
  c.setattributes(0x700000);  // 7 counts as Sunday
  EXPECT_EQ(c.whatDayToStartWeek(), 0);
  // The flags, one bit each.
  c.setattributes(0x2000 | 0x4000 | 0x1000);
  EXPECT_EQ(std::vector<int>({c.isBorder(), c.areMonthArrows(), c.areDayNumRects(), c.showStrings()}),
            std::vector<int>({1, 1, 1, 0}));
  EXPECT_EQ(c.arrowBoxes().size(), 4u);
  c.setshowStrings(1);
  c.setshowRects(1);
  EXPECT_EQ(c.attributes(), 0x2000ul | 0x4000 | 0x1000 | 0x10000 | 0x20000);
  c.setshowStrings(0);
  EXPECT_EQ(c.showStrings(), 0);
  EXPECT_EQ(c.showRects(), 1);
}

TEST(DateCanvas, DrawsTheMonthsSquaresSelectionAndToday) {
  // December 2026 starts on a Tuesday: square 2 with weeks from Sunday.
  DateCanvas c(0, 2026, 12, 17, ISize(300, 250), 2026, 12, 29);
  EXPECT_EQ(c.selectedIndex(), 18);
  EXPECT_EQ(c.todayIndex(), 30);
  EXPECT_EQ(c.boxSize(), cal::boxSizeFor(ISize(300, 250), c.origin(), true));
  EXPECT_EQ(countIds(c.drawList(), 0x20000), 11u);      // 6 vertical, 5 horizontal lines
  EXPECT_EQ(countIds(c.drawList(), 0x10000 + 31), 1u);  // today's mark
  EXPECT_EQ(countIds(c.drawList(), 0x10000), 1u);       // the selection outline
  EXPECT_NE(c.titleText().size(), 0u);

  QImage img(300, 250, QImage::Format_RGB32);
  img.fill(Qt::black);
  {
    QPainter p(&img);
    IGraphicContext gc(p);
    c.draw(gc);
  }
  // The selection outline runs one pixel outside the selected square.
  const IRectangle sel = cal::squareRect(c.origin(), c.boxSize(), 18 / 7, 18 % 7);
  EXPECT_EQ(img.pixel(int(sel.minX() - 1), int(sel.minY() + 5)) & 0xffffff, 0x0000a0u);
  // Grid lines lie in the gaps between squares, in the foreground of
  // colour area 2.
  const IPoint o = c.origin();
  EXPECT_EQ(img.pixel(int(o.x() + c.boxSize().width()), int(o.y() + 5)) & 0xffffff,
            controlkit::kCalendarForeground.asRGBLong());

  // Not this month: no today mark; a day past the month's end is clamped.
  c.setDate(2027, 2, 31);
  EXPECT_EQ(c.day(), 28);
  EXPECT_EQ(c.todayIndex(), -1);
  EXPECT_EQ(countIds(c.drawList(), 0x10000 + 31), 0u);
}

TEST(DateCanvas, TheOffsetsXIsTheGridsLeftMargin) {
  DateCanvas c(0, 2026, 12, 17, ISize(300, 250), 2026, 12, 29);
  const IPoint before = c.origin();
  c.setoffset(IPoint(30, 99));
  EXPECT_EQ(c.origin(), IPoint(30, before.y()));
  EXPECT_EQ(c.boxSize().width(), (300 - 2 * 30) / 7);
}

TEST(DateCanvas, ThePrintersStepsLayTheMonthOutForThePageAndBack) {
  DateCanvas c(0, 2026, 12, 17, ISize(300, 250), 2026, 12, 29);
  const IPoint screen = c.origin();
  QImage page(600, 800, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter p(&page);
  IGraphicContext gc(p);
  EXPECT_EQ(c.initializeForPrint(gc, 0, 0), 0);
  // Paper margins are 15 where the screen's are 5, above and below the
  // weekday line; the squares fill the page's width.
  EXPECT_EQ(c.origin(), IPoint(screen.x(), screen.y() + 20));
  EXPECT_EQ(c.boxSize().width(), (600 - 2 * 10) / 7);
  EXPECT_EQ(c.printPage(gc, 0, 0), 0);
  p.end();
  EXPECT_EQ(page.pixelColor(int(c.origin().x() + c.boxSize().width()), int(c.origin().y() + 5)),
            QColor(0, 0, 0));  // a grid line on the page
  EXPECT_EQ(c.printFinished(0, 0), 0);
  EXPECT_EQ(c.origin(), screen);
}

TEST(DateCanvas, BevelsPressTheSelectedSquare) {
  DateCanvas c(0x2000000, 2026, 2, 3, ISize(300, 250), 2000, 1, 1);
  // With bevels the selection outline has no points.
  const auto* outline = dynamic_cast<const IGPolyline*>(&c.drawList().at(8));
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->id(), 0x10000u);
  EXPECT_TRUE(outline->points().empty());
  EXPECT_EQ(countIds(c.drawList(), 0x2000 + 2), 1u);
  EXPECT_EQ(countIds(c.drawList(), 0x1000 + 27), 1u);
}

TEST(DateCanvas, ClicksSelectDaysAndTheArrowsTurnMonthsAndYears) {
  DateCanvas c(0x4000, 2026, 12, 17, ISize(300, 250), 2026, 12, 29);
  const IRectangle sq = cal::squareRect(c.origin(), c.boxSize(), 0, 3);  // Dec 2
  EXPECT_EQ(c.squareFromPos(sq.topLeft()), 3);
  EXPECT_EQ(c.squareFromPos(IPoint(sq.maxX(), sq.minY())), -1);  // the gap
  EXPECT_EQ(c.squareFromPos(IPoint(0, 0)), -1);
  EXPECT_TRUE(c.click(IPoint(sq.minX() + 3, sq.minY() + 3)));
  EXPECT_EQ(c.day(), 2);
  EXPECT_FALSE(c.click(IPoint(sq.minX() + 3, sq.minY() + 3)));  // already selected
  // A square before the month's first day selects nothing.
  const IRectangle before = cal::squareRect(c.origin(), c.boxSize(), 0, 0);
  EXPECT_FALSE(c.click(before.centerXY()));
  EXPECT_EQ(c.day(), 2);

  ASSERT_EQ(c.arrowBoxes().size(), 4u);
  struct Step {
    size_t arrow;
    int year, month;
  };
  const Step steps[] = {{1, 2027, 1}, {0, 2026, 12}, {3, 2027, 12}, {2, 2026, 12}, {0, 2026, 11}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.arrow);
    EXPECT_TRUE(c.click(c.arrowBoxes()[s.arrow].centerXY()));
    EXPECT_EQ(c.year(), s.year);
    EXPECT_EQ(c.month(), s.month);
  }
  DateCanvas plain(0, 2026, 12, 17, ISize(300, 250), 2026, 12, 29);
  EXPECT_TRUE(plain.arrowBoxes().empty());
}

TEST(DateCanvas, PrintsTheMonthOnOnePdfPage) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("datecanvas_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  DateCanvas c(0x2000 | 0x4000, 2026, 12, 17, ISize(300, 250), 2026, 12, 29);
  const ISize screenBox = c.boxSize();
  const std::filesystem::path pdf = dir / "month.pdf";
  ASSERT_TRUE(c.print(pdf.string().c_str()));
  EXPECT_EQ(c.boxSize(), screenBox);  // laid out for the screen again
  std::ifstream in(pdf, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string doc = bytes.str();
  EXPECT_EQ(doc.rfind("%PDF", 0), 0u);
  size_t pages = 0;
  for (const char* tag : {"/Type /Page\n", "/Type /Page ", "/Type /Page\r"})
    for (size_t at = doc.find(tag); at != std::string::npos; at = doc.find(tag, at + 1)) ++pages;
  EXPECT_EQ(pages, 1u);
  EXPECT_GT(doc.size(), 2000u);
  std::filesystem::remove_all(dir);
}

}  // namespace
