// The calendar's colour and font areas: their default marks, what each area
// colours in the draw list, the refusal of unknown areas, and a window
// whose new font or background colour reaches the default areas through
// the events it posts to itself.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "gui/controlkit/calendar/calendarwindow.h"
#include "gui/controlkit/calendar/datecanvas.h"
#include "gui/controlkit/chart/graph.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/iexception.h"

namespace {
namespace calendarareas {

using controlkit::CalendarWindow;
using controlkit::DateCanvas;
using controlkit::DateInfo;
using controlkit::kCalendarForeground;

const IColor kWindow(250, 250, 250);

// December 2026, the 17th selected, today the 29th; weeks from Sunday.
std::unique_ptr<DateCanvas> december(unsigned long attributes = 0x4000) {
  return std::make_unique<DateCanvas>(attributes, 2026, 12, 17, ISize(300, 250), 2026, 12, 29, IFont(), kWindow);
}

// The draw list's members in their order.
enum Member : size_t {
  border, days, titleBox, weekdaysBox, nextMonthArrow, lastMonthArrow, nextYearArrow, lastYearArrow, selection,
  title, weekdays, dayBoxes, bevelsLight, bevelsDark, dayNumbers, activeSquares, selectedText, grid, today
};

const IGraphic& member(const DateCanvas& c, Member m) { return c.drawList().at(m); }

TEST(CalendarAreas, ANewCalendarHasAreasZeroToFifteenDefault) {
  auto c = december();
  for (unsigned long area = 0; area < 40; ++area) {
    EXPECT_EQ(c->isColourDefault(area), area < 16) << area;
    EXPECT_EQ(c->isAreasFontDefault(area), area < 16) << area;
  }
  // Default areas: the window's background or the foreground; 16 and 17
  // answer their stored colour, the foreground too.
  const std::map<unsigned long, IColor> expected = {
      {1, kWindow}, {2, kCalendarForeground}, {3, kWindow}, {4, kCalendarForeground}, {5, kWindow}, {6, kWindow},
      {7, kWindow}, {8, kCalendarForeground}, {9, kWindow}, {10, kCalendarForeground}, {11, kWindow},
      {12, kWindow}, {13, kCalendarForeground}, {14, kCalendarForeground}, {15, kCalendarForeground},
      {16, kCalendarForeground}, {17, kCalendarForeground}};
  for (const auto& [area, colour] : expected) EXPECT_EQ(c->colour(area), colour) << area;
  EXPECT_TRUE(controlkit::sameFont(c->areasFont(5), c->windowFont()));
}

TEST(CalendarAreas, EachColourAreaColoursItsGraphics) {
  struct Case {
    unsigned long area;
    Member member;
    bool pen, fill;
  };
  const Case cases[] = {
      {2, grid, true, false},         {3, days, false, true},         {4, nextYearArrow, false, true},
      {5, lastMonthArrow, true, false}, {6, titleBox, true, false},   {7, titleBox, false, true},
      {8, title, true, false},        {9, weekdaysBox, true, true},   {10, weekdays, true, false},
      {12, today, true, false},       {13, activeSquares, true, false}, {15, border, true, true},
      {15, days, true, false},        {16, dayNumbers, true, false},  {17, dayBoxes, true, false},
  };
  for (const Case& k : cases) {
    auto c = december(0x4000 | 0x1000);
    const IColor colour(10, 20, static_cast<unsigned char>(k.area));
    c->setcolour(colour, k.area);
    EXPECT_FALSE(c->isColourDefault(k.area)) << k.area;
    EXPECT_EQ(c->colour(k.area), colour) << k.area;
    const IGraphicBundle b = member(*c, k.member).bundle();
    if (k.pen) {
      EXPECT_EQ(b.penColor(), colour) << k.area;
    }
    if (k.fill) {
      EXPECT_EQ(b.fillColor(), colour) << k.area;
    }
    // Back to the default: the graphic follows.
    c->resetColourToDefault(k.area);
    if (k.area < 16) {
      EXPECT_TRUE(c->isColourDefault(k.area)) << k.area;
      EXPECT_NE(c->colour(k.area), colour) << k.area;
    }
  }
}

TEST(CalendarAreas, ActiveDatesTakeAreasThirteenAndFourteenUnlessTheyHaveTheirOwn) {
  std::map<QDate, DateInfo> dates;
  dates.emplace(QDate(2026, 12, 3), DateInfo(QDate(2026, 12, 3), "Meeting", IColor(200, 0, 0), 1));
  dates.emplace(QDate(2026, 12, 9), DateInfo(QDate(2026, 12, 9), "Review", kCalendarForeground, 0));
  dates[QDate(2026, 12, 9)].showRect = 1;
  dates.emplace(QDate(2027, 1, 4), DateInfo(QDate(2027, 1, 4), "Next month", kCalendarForeground, 0));
  auto c = december(0x30000);
  c->setActiveDates(&dates);
  c->refreshActiveDateSquares();
  c->setcolour(IColor(0, 120, 0), 13);
  c->setcolour(IColor(0, 0, 200), 14);
  const auto& active = dynamic_cast<const IGList&>(member(*c, activeSquares));
  ASSERT_EQ(active.size(), 4u);  // a rectangle and a text for each of the month's two dates
  // December 2026 starts in square 2: the 3rd is square 4, the 9th square 10.
  EXPECT_EQ(active.at(0).id(), 0x10000u + 4);
  EXPECT_EQ(active.at(1).id(), 0x40000u + 4);
  EXPECT_EQ(active.at(1).bundle().penColor(), IColor(200, 0, 0));  // its own text colour
  EXPECT_TRUE(dynamic_cast<const IGPolyline&>(active.at(0)).points().empty());  // no rectangle of its own
  EXPECT_EQ(active.at(3).bundle().penColor(), IColor(0, 0, 200));
  EXPECT_EQ(active.at(2).bundle().penColor(), IColor(0, 120, 0));
  EXPECT_EQ(dynamic_cast<const IGPolyline&>(active.at(2)).points().size(), 4u);
  EXPECT_EQ(dynamic_cast<const IGString&>(active.at(3)).text(), IString("Review"));

  // Without the text and rectangle bits the squares are there but empty.
  c->setattributes(0);
  const auto& plain = dynamic_cast<const IGList&>(member(*c, activeSquares));
  EXPECT_EQ(dynamic_cast<const IGString&>(plain.at(3)).text(), IString(""));
  EXPECT_TRUE(dynamic_cast<const IGPolyline&>(plain.at(2)).points().empty());
}

TEST(CalendarAreas, UnknownAreasAreRefused) {
  auto c = december();
  const auto refusal = [](auto&& call) {
    try {
      call();
    } catch (const IInvalidParameter& e) {
      return std::string(e.text());
    }
    return std::string("no exception");
  };
  EXPECT_EQ(refusal([&] { c->colour(0); }), "Unsupported Colour area:  0");
  EXPECT_EQ(refusal([&] { c->colour(18); }), "Unsupported Colour area:  18");
  EXPECT_EQ(refusal([&] { c->resetColourToDefault(40); }), "Unsupported Colour area:  40");
  // A default font area answers the window's font whatever its number.
  EXPECT_TRUE(controlkit::sameFont(c->areasFont(6), c->windowFont()));
  EXPECT_EQ(refusal([&] { c->areasFont(16); }), "Unsupported font area:  16");
  // setcolour and setAreasFont mark the area not default before they refuse it.
  EXPECT_EQ(refusal([&] { c->setcolour(IColor(1, 2, 3), 0); }), "Unsupported Colour area:  0");
  EXPECT_FALSE(c->isColourDefault(0));
  EXPECT_EQ(refusal([&] { c->setAreasFont(IFont("Serif", 20), 7); }), "Unsupported font area:  7");
  EXPECT_FALSE(c->isAreasFontDefault(7));
}

TEST(CalendarAreas, FontAreasLayTheMonthOutAgain) {
  auto c = december();
  const IPoint origin = c->origin();
  const IFont big("Serif", 24);
  // Area 1, the title: taller title line, the grid lower.
  EXPECT_EQ(c->setAreasFont(big, 1), 1);
  EXPECT_TRUE(controlkit::sameFont(dynamic_cast<const IGString&>(member(*c, title)).font(), big));
  EXPECT_GT(c->origin().y(), origin.y());
  EXPECT_EQ(c->setAreasFont(big, 1), 0);  // the same font again changes nothing
  // Area 4, the day numbers.
  EXPECT_EQ(c->setAreasFont(big, 4), 1);
  const auto& numbers = dynamic_cast<const IGList&>(member(*c, dayNumbers));
  EXPECT_TRUE(controlkit::sameFont(numbers.as<IGString>(0).font(), big));
  EXPECT_EQ(c->resetAreasFontToDefault(4), 1);
  EXPECT_TRUE(c->isAreasFontDefault(4));
  EXPECT_TRUE(controlkit::sameFont(dynamic_cast<const IGList&>(member(*c, dayNumbers)).as<IGString>(0).font(),
                                   c->windowFont()));
  // An area set to the window's own font stays not default on a reset.
  c->setAreasFont(c->windowFont(), 2);
  EXPECT_EQ(c->resetAreasFontToDefault(2), 0);
  EXPECT_FALSE(c->isAreasFontDefault(2));
  EXPECT_EQ(c->resetAreasFontToDefault(3), 0);  // already default
  EXPECT_EQ(c->setAreasFontDefault(2, 1), 1);
  EXPECT_EQ(c->setAreasFontDefault(2, 1), 0);
}

// A calendar window in a frame.
struct ShownCalendar {
  std::unique_ptr<IFrameWindow> frame = std::make_unique<IFrameWindow>(IString("calendar"), 1);
  std::unique_ptr<CalendarWindow> calendar;
  ShownCalendar() {
    frame->sizeTo(ISize(420, 340));
    calendar = std::make_unique<CalendarWindow>(7, frame.get(), frame.get(), IRectangle(0, 0, 360, 280), 0x30000,
                                                nullptr, QDate(2026, 12, 17), [] { return QDate(2026, 12, 29); });
    frame->show();
  }
  ~ShownCalendar() {
    calendar.reset();
    frame.reset();
  }
  bool paint() {
    QImage image(360, 280, QImage::Format_RGB32);
    QPainter p(&image);
    IGraphicContext gc(p);
    const bool drawn = calendar->paintWindow(gc);
    last = image.copy();
    return drawn;
  }
  QImage last;
};

TEST(CalendarAreas, AWindowsNewFontAndColourReachTheDefaultAreasThroughItsEvents) {
  ShownCalendar shown;
  CalendarWindow& calendar = *shown.calendar;
  const DateCanvas& canvas = calendar.canvas();
  EXPECT_TRUE(controlkit::sameFont(canvas.windowFont(), calendar.font()));
  EXPECT_TRUE(shown.paint());

  // A new font: this paint draws nothing; the posted event lays the month
  // out in it.
  const IFont big("Serif", 20);
  calendar.setFont(big);
  EXPECT_FALSE(shown.paint());
  QApplication::processEvents();
  EXPECT_TRUE(controlkit::sameFont(dynamic_cast<const IGString&>(member(canvas, title)).font(), big));
  EXPECT_TRUE(shown.paint());

  // A new background colour: area 3 (the grid's background) follows.
  calendar.setBackgroundColor(IColor(255, 240, 200));
  EXPECT_FALSE(shown.paint());
  QApplication::processEvents();
  EXPECT_EQ(member(canvas, days).bundle().fillColor(), IColor(255, 240, 200));
  EXPECT_TRUE(shown.paint());
  EXPECT_EQ(shown.last.pixelColor(2, 2), QColor(255, 240, 200));

  // Area 1 set is the window's background itself.
  calendar.setcolour(IColor(20, 40, 60), 1);
  EXPECT_EQ(calendar.backgroundColor(), IColor(20, 40, 60));
  EXPECT_FALSE(shown.paint());  // area 3 is still default: it follows
  QApplication::processEvents();
  EXPECT_TRUE(shown.paint());
  EXPECT_EQ(shown.last.pixelColor(2, 2), QColor(20, 40, 60));

  // With areas 0 to 4 and every font area set a change is only stored.
  for (unsigned long area = 0; area <= 4; ++area) calendar.setColourDefault(area, 0);
  for (unsigned long area = 1; area <= 5; ++area) calendar.setAreasFontDefault(area, 0);
  calendar.setFont(IFont("Serif", 9));
  calendar.setBackgroundColor(IColor(1, 2, 3));
  EXPECT_TRUE(shown.paint());
  EXPECT_TRUE(controlkit::sameFont(canvas.windowFont(), IFont("Serif", 9)));
}

// The calendar's message handler passes on its two events only, answering
// what its operation answers.
class RecordingMessages : public controlkit::DateCanvasMessageHandler {
public:
  bool answer = true;
  std::vector<unsigned long> seen;

protected:
  bool dateCanvasEvent(IEvent& e) override {
    seen.push_back(e.eventId());
    return answer;
  }
};

TEST(DateCanvasMessages, OnlyTheFontAndColourEventsReachTheCalendarsOperation) {
  const struct {
    unsigned long id;
    bool passed;
  } cases[] = {{1045, true}, {1046, true}, {1044, false}, {1047, false}, {IMessageId::paint, false},
               {IMessageId::keyDown, false}};
  for (bool answer : {true, false})
    for (const auto& c : cases) {
      RecordingMessages h;
      h.answer = answer;
      IEvent e(nullptr, c.id, 0, 0);
      EXPECT_EQ(h.dispatchHandlerEvent(e), c.passed && answer) << c.id;
      EXPECT_EQ(h.seen, c.passed ? std::vector<unsigned long>{c.id} : std::vector<unsigned long>{}) << c.id;
    }
}

}  // namespace calendarareas
}  // namespace
