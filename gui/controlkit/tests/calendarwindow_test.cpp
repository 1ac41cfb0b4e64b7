// The calendar and the chart as windows, driven offscreen the way a user
// drives them: keys and clicks delivered to their widgets give the answers
// of the models and reach the owner's client and observers; the tips of
// active dates and of bars follow the pointer.
#include "gui/controlkit/calendar/calendarwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "gui/controlkit/calendar/calendargeometry.h"
#include "gui/controlkit/chart/chartwindow.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/resourcefile.h"

namespace {
namespace calendarwindow {

using controlkit::CalendarClient;
using controlkit::CalendarWindow;
using controlkit::ChartWindow;
namespace cal = calendargeometry;

QWidget* widgetOf(const IWindow& w) { return w.impl().widget.data(); }

void mouse(QWidget* w, QEvent::Type type, const IPoint& p, Qt::MouseButton button = Qt::LeftButton) {
  const QPointF at(double(p.x()), double(p.y()));
  QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void click(QWidget* w, const IPoint& p, Qt::MouseButton button = Qt::LeftButton) {
  mouse(w, QEvent::MouseButtonPress, p, button);
  mouse(w, QEvent::MouseButtonRelease, p, button);
}

void doubleClick(QWidget* w, const IPoint& p) {
  click(w, p);
  mouse(w, QEvent::MouseButtonDblClick, p);
  mouse(w, QEvent::MouseButtonRelease, p);
}

bool key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent e(QEvent::KeyPress, k, mods);
  QApplication::sendEvent(w, &e);
  return e.isAccepted();
}

std::string text(const QDate& d) { return d.toString(Qt::ISODate).toStdString(); }

// Writes down every call; vetoes what it is told to.
struct RecordingClient : CalendarClient {
  std::vector<std::string> calls;
  bool vetoSelection = false, vetoMonth = false;
  bool allowSelectionChange(const QDate& from, const QDate& to) override {
    calls.push_back("select " + text(from) + " " + text(to));
    return !vetoSelection;
  }
  bool allowMonthChange(int from, int to, int year) override {
    calls.push_back("month " + std::to_string(from) + " " + std::to_string(to) + " " + std::to_string(year));
    return !vetoMonth;
  }
  bool allowYearChange(int from, int to) override {
    calls.push_back("year " + std::to_string(from) + " " + std::to_string(to));
    return true;
  }
  void dateChosen(const QDate& d, int byKeyboard) override {
    calls.push_back("chosen " + text(d) + " " + std::to_string(byKeyboard));
  }
  void monthChosen(int year, int month) override {
    calls.push_back("month chosen " + std::to_string(year) + " " + std::to_string(month));
  }
};

// Sees the window events the calendar posts to itself.
struct PostedEvents : IHandler {
  std::vector<unsigned long> seen;
  bool dispatchHandlerEvent(IEvent& e) override {
    if (e.eventId() == controlkit::CalendarEvent::monthChanged ||
        e.eventId() == controlkit::CalendarEvent::yearChanged)
      seen.push_back(e.eventId());
    return false;
  }
};

// September 1999 (the 1st a Wednesday: square 3 with weeks from Sunday) in
// a frame, with a recording client.
class CalendarWindowTest : public ::testing::Test {
protected:
  RecordingClient client;
  PostedEvents posted;
  std::unique_ptr<IFrameWindow> frame;
  std::unique_ptr<CalendarWindow> calendar;

  void make(unsigned long attributes, const QDate& shown,
            DateCanvas::TodayClock today = [] { return QDate(1999, 9, 14); }) {
    calendar.reset();  // before the frame that holds it
    frame = std::make_unique<IFrameWindow>(IString("calendar"), 1);
    frame->sizeTo(ISize(420, 340));
    calendar = std::make_unique<CalendarWindow>(7, frame.get(), frame.get(), IRectangle(0, 0, 360, 280), attributes,
                                                &client, shown, std::move(today));
    calendar->moveSizeTo(IRectangle(0, 0, 360, 280));
    frame->show();
    posted.handleEventsFor(calendar.get());
  }
  void SetUp() override { make(0, QDate(1999, 9, 30)); }
  void TearDown() override {
    posted.stopHandlingEventsFor(calendar.get());
    calendar.reset();
    frame.reset();
  }
  QWidget* face() const { return widgetOf(*calendar); }
  IPoint middleOf(long square) const {
    return cal::squareRect(calendar->canvas().origin(), calendar->canvas().boxSize(), square / 7, square % 7)
        .centerXY();
  }
  IPoint dayPoint(int day) const { return middleOf(calendar->minIndex() + day - 1); }
  // The events posted so far, once each.
  std::vector<unsigned long> postedEvents() {
    QApplication::processEvents();
    return std::exchange(posted.seen, {});
  }
};

TEST_F(CalendarWindowTest, KeysMoveTheSelectionWithinTheShownMonth) {
  ASSERT_EQ(calendar->minIndex(), 3);
  ASSERT_EQ(calendar->selectedIndex(), 32);
  const struct {
    int from;
    int key;
    Qt::KeyboardModifiers mods;
    int to;
  } cases[] = {
      {30, Qt::Key_Right, Qt::NoModifier, 30},   // the month's last day
      {30, Qt::Key_Down, Qt::NoModifier, 30},    // the last week
      {30, Qt::Key_End, Qt::NoModifier, 30},     // its row ends with the month
      {2, Qt::Key_Home, Qt::NoModifier, 1},      // first row: the month's first day
      {10, Qt::Key_Home, Qt::NoModifier, 5},     // the Sunday of the week
      {10, Qt::Key_End, Qt::NoModifier, 11},
      {10, Qt::Key_Home, Qt::ControlModifier, 1},
      {10, Qt::Key_End, Qt::ControlModifier, 30},
      {10, Qt::Key_Left, Qt::NoModifier, 9},
      {10, Qt::Key_Right, Qt::NoModifier, 11},
      {10, Qt::Key_Up, Qt::NoModifier, 3},
      {2, Qt::Key_Up, Qt::NoModifier, 2},        // the first week
      {1, Qt::Key_Left, Qt::NoModifier, 1},
      {10, Qt::Key_Down, Qt::NoModifier, 17},
  };
  for (const auto& c : cases) {
    calendar->setCurrentDate(QDate(1999, 9, c.from));
    EXPECT_TRUE(key(face(), c.key, c.mods));
    EXPECT_EQ(calendar->currentDate(), QDate(1999, 9, c.to)) << "from " << c.from << " key " << c.key;
  }
  // Without month arrows Page Up is taken and changes nothing.
  EXPECT_TRUE(key(face(), Qt::Key_PageUp));
  EXPECT_EQ(calendar->month(), 8);
  EXPECT_TRUE(postedEvents().empty());
  // Enter chooses the selected date; other keys are left to others.
  client.calls.clear();
  EXPECT_TRUE(key(face(), Qt::Key_Return));
  EXPECT_EQ(client.calls, std::vector<std::string>{"chosen 1999-09-17 1"});
  EXPECT_FALSE(key(face(), Qt::Key_F5));
}

TEST_F(CalendarWindowTest, ClicksSelectAndDoubleClicksChooseThroughTheClient) {
  client.calls.clear();
  click(face(), dayPoint(15));
  EXPECT_EQ(calendar->currentDate(), QDate(1999, 9, 15));
  EXPECT_EQ(client.calls, std::vector<std::string>{"select 1999-09-30 1999-09-15"});

  // A veto keeps the selection; the second button is left alone.
  client.vetoSelection = true;
  click(face(), dayPoint(20));
  EXPECT_EQ(calendar->currentDate(), QDate(1999, 9, 15));
  client.vetoSelection = false;
  click(face(), dayPoint(20), Qt::RightButton);
  EXPECT_EQ(calendar->currentDate(), QDate(1999, 9, 15));

  client.calls.clear();
  doubleClick(face(), dayPoint(22));
  EXPECT_EQ(client.calls.back(), "chosen 1999-09-22 0");
  // A square of the previous month and a point off the grid choose the month.
  doubleClick(face(), middleOf(1));
  EXPECT_EQ(client.calls.back(), "month chosen 1999 9");
  doubleClick(face(), IPoint(2, 275));
  EXPECT_EQ(client.calls.back(), "month chosen 1999 9");
  EXPECT_EQ(calendar->currentDate(), QDate(1999, 9, 22));

  QDate under;
  EXPECT_EQ(calendar->dateFromPos(under, middleOf(1)), 0);
  EXPECT_FALSE(under.isValid());
  EXPECT_EQ(calendar->dateFromPos(under, dayPoint(8)), 1);
  EXPECT_EQ(under, QDate(1999, 9, 8));
}

TEST_F(CalendarWindowTest, ArrowsAndPagingTurnTheMonthAndPostItsEvents) {
  make(cal::kMonthArrows, QDate(1999, 12, 31));
  const std::vector<IRectangle>& arrows = calendar->canvas().arrowBoxes();
  ASSERT_EQ(arrows.size(), 4u);
  client.calls.clear();
  // Next month in December: January of the next year, 2051 then 2052; the
  // 31st becomes the 31st of January.
  click(face(), arrows[1].centerXY());
  EXPECT_EQ(calendar->month(), 0);
  EXPECT_EQ(calendar->year(), 2000);
  EXPECT_EQ(postedEvents(), (std::vector<unsigned long>{2051, 2052}));
  EXPECT_EQ(client.calls.front(), "month 12 1 1999");

  click(face(), arrows[2].centerXY());  // previous year
  EXPECT_EQ(calendar->year(), 1999);
  EXPECT_EQ(postedEvents(), std::vector<unsigned long>{2052});

  // A vetoed month change still posts its event, and the year still turns.
  client.vetoMonth = true;
  EXPECT_TRUE(key(face(), Qt::Key_PageUp));
  EXPECT_EQ(calendar->month(), 0);
  EXPECT_EQ(calendar->year(), 1998);
  EXPECT_EQ(postedEvents(), (std::vector<unsigned long>{2051, 2052}));
  client.vetoMonth = false;
  EXPECT_TRUE(key(face(), Qt::Key_PageDown));
  EXPECT_EQ(calendar->month(), 1);
  EXPECT_EQ(postedEvents(), std::vector<unsigned long>{2051});

  // The title line is not an arrow; setmonth posts nothing.
  click(face(), calendar->canvas().titleBox().centerXY());
  calendar->setmonth(3);
  EXPECT_EQ(calendar->month(), 3);
  EXPECT_TRUE(postedEvents().empty());
}

// The square the mark on today's date frames (the last graphic drawn while
// shown), -1 when it is not drawn.
long markedSquare(const DateCanvas& canvas) {
  const IGList& list = canvas.drawList();
  const unsigned long id = list.empty() ? 0 : list.at(list.size() - 1).id();
  return (id & ~0xFFFul) == 0x10000 && (id & 0xFFF) != 0 ? long(id & 0xFFF) - 1 : -1;
}

TEST_F(CalendarWindowTest, TodaysMarkFollowsTheClockOnResizeAndMonthChange) {
  // The clock stands at the last of September 1999, then passes midnight.
  QDate now(1999, 9, 30);
  make(cal::kMonthArrows, QDate(1999, 9, 30), [&now] { return now; });
  EXPECT_EQ(markedSquare(calendar->canvas()), 3 + 29);
  now = QDate(1999, 10, 1);
  // A resize lays the month out again: today is no longer in it.
  calendar->moveSizeTo(IRectangle(0, 0, 380, 300));
  EXPECT_EQ(calendar->canvas().todayIndex(), -1);
  EXPECT_EQ(markedSquare(calendar->canvas()), -1);
  // The next month shows the 1st (a Friday) marked.
  EXPECT_TRUE(key(face(), Qt::Key_PageDown));
  EXPECT_EQ(calendar->month(), 9);
  EXPECT_EQ(markedSquare(calendar->canvas()), 5);
  // Another day, another resize: the mark moves on.
  now = QDate(1999, 10, 2);
  calendar->moveSizeTo(IRectangle(0, 0, 360, 280));
  EXPECT_EQ(markedSquare(calendar->canvas()), 6);
}

TEST_F(CalendarWindowTest, TheComboBoxesChooseAndFollowTheMonthAndYear) {
  make(cal::kComboBoxes, QDate(1999, 9, 30));
  ASSERT_NE(calendar->monthCombo(), nullptr);
  ASSERT_NE(calendar->yearCombo(), nullptr);
  EXPECT_EQ(calendar->monthCombo()->selection(), 8u);
  EXPECT_EQ(calendar->yearCombo()->text().str(), "1999");

  calendar->monthCombo()->select(1);  // as the user chooses February
  EXPECT_EQ(calendar->currentDate(), QDate(1999, 2, 28));
  EXPECT_EQ(postedEvents(), std::vector<unsigned long>{2051});
  calendar->yearCombo()->select(2000 - 1900);
  EXPECT_EQ(calendar->year(), 2000);
  EXPECT_EQ(postedEvents(), std::vector<unsigned long>{2052});

  // Turning the month moves the combo boxes along, without events of theirs.
  calendar->setmonth(11);
  calendar->nextMonth();
  EXPECT_EQ(calendar->monthCombo()->selection(), 0u);
  EXPECT_EQ(calendar->yearCombo()->text().str(), "2001");
  EXPECT_EQ(postedEvents(), (std::vector<unsigned long>{2051, 2052}));

  // The layout places them at the right end of the title line, the month's
  // first, and centres the title on what is left; a resize moves them.
  const auto placeOf = [](const IComboBox* c) {
    const QRect g = widgetOf(*c)->geometry();
    return IRectangle(g.x(), g.y(), g.x() + g.width(), g.y() + g.height());
  };
  for (const ISize& size : {ISize(360, 280), ISize(500, 300)}) {
    calendar->sizeTo(size);
    QApplication::processEvents();
    const controlkit::DateCanvas& canvas = calendar->canvas();
    const long gridRight = canvas.origin().x() + 7 * canvas.boxSize().width();
    const IRectangle month = placeOf(calendar->monthCombo()), year = placeOf(calendar->yearCombo());
    EXPECT_EQ(month, IRectangle(gridRight - 162, 5, gridRight - 62, 29)) << size.width();
    EXPECT_EQ(year, IRectangle(gridRight - 60, 5, gridRight, 29)) << size.width();
    const IRectangle title = canvas.titleBox();
    EXPECT_LE(title.maxX(), month.minX());
    EXPECT_LE(std::abs((title.minX() + title.maxX()) / 2 - (canvas.origin().x() + month.minX()) / 2), 1) << size.width();
  }
  // The year's combo box stands first when the title's template names the
  // year first.
  calendar->setmonthYearFormatString("YYEAR MMONTH");
  QApplication::processEvents();
  EXPECT_LT(placeOf(calendar->yearCombo()).minX(), placeOf(calendar->monthCombo()).minX());
  // Without the style they are made hidden, and a choice in them is not
  // heard, until the style word asks for them; clearing the bit again
  // hides them.
  make(0, QDate(1999, 9, 30));
  ASSERT_NE(calendar->monthCombo(), nullptr);
  EXPECT_FALSE(calendar->monthCombo()->isVisible());
  calendar->monthCombo()->select(1);
  EXPECT_EQ(calendar->month(), 8);
  EXPECT_TRUE(postedEvents().empty());
  calendar->monthCombo()->select(8);
  calendar->setattributes(cal::kComboBoxes);
  ASSERT_NE(calendar->monthCombo(), nullptr);
  EXPECT_TRUE(calendar->monthCombo()->isVisible());
  EXPECT_EQ(calendar->monthCombo()->selection(), 8u);
  calendar->setattributes(0);
  EXPECT_FALSE(calendar->monthCombo()->isVisible());
  EXPECT_FALSE(calendar->yearCombo()->isVisible());
  EXPECT_EQ(calendar->canvas().monthComboRect(), IRectangle());
}

TEST_F(CalendarWindowTest, ActiveDatesFromSettersAndFromText) {
  const QDate d5(1999, 9, 5), d6(1999, 9, 6), d7(1999, 9, 7);
  calendar->addRemoveActiveDates(
      "1999 9 5 \"Meeting\" 255 0 0 1999 9 6 ignored \"Trip\" 256 1 2 1999 10 1 \"Next\"", "", 0);
  EXPECT_EQ(calendar->activeDateCount(), 3u);
  EXPECT_EQ(calendar->getDateText(d5).str(), "Meeting");
  EXPECT_EQ(calendar->getDateText(d6).str(), "Trip");
  EXPECT_EQ(calendar->getDateText(QDate(1999, 10, 1)).str(), "Next");
  // The colour given is stored but not used until it is set with useIt.
  EXPECT_EQ(calendar->getDateTextColour(d5), calendar->colour(14));
  controlkit::DateInfo info;
  info.date = d6;
  ASSERT_TRUE(calendar->getDateInfo(info));
  EXPECT_EQ(info.textColour, IColor(0, 1, 2));  // cut to the low 8 bits
  calendar->setDateTextColour(IColor(9, 9, 9), 1, d5);
  EXPECT_EQ(calendar->getDateTextColour(d5), IColor(9, 9, 9));

  // A date already active keeps its record; a text without quotes ends the list.
  calendar->addRemoveActiveDates("1999 9 5 \"Other\" 1 1 1 1999 9 8 no quotes", "", 0);
  EXPECT_EQ(calendar->getDateText(d5).str(), "Meeting");
  EXPECT_EQ(calendar->activeDateCount(), 3u);

  // One removal word removes nothing; groups of three remove their dates.
  calendar->addRemoveActiveDates("", "1999", 0);
  EXPECT_EQ(calendar->activeDateCount(), 3u);
  calendar->addRemoveActiveDates("", "1999 9 5 1999 10 1", 0);
  EXPECT_EQ(calendar->activeDateCount(), 1u);

  // An empty text drops a date with its tip; an empty tip keeps a date with a text.
  calendar->setDateTipText("Pack", d7);
  calendar->setDateText("Leave", d7);
  calendar->setDateText("", d7);
  info.date = d7;
  EXPECT_FALSE(calendar->getDateInfo(info));
  calendar->setDateTipText("", d6);
  EXPECT_EQ(calendar->getDateText(d6).str(), "Trip");
  calendar->setDateRect(1, d6);
  EXPECT_EQ(calendar->getDateRect(d6), 1);
  EXPECT_EQ(calendar->getDateRectColour(d6), calendar->colour(13));

  calendar->removeMonthsData(1999, 9);
  EXPECT_EQ(calendar->activeDateCount(), 0u);
  calendar->generateDemoData();
  EXPECT_GE(calendar->activeDateCount(), 1u);
  EXPECT_LE(calendar->activeDateCount(), 5u);
  calendar->clearData();
  EXPECT_EQ(calendar->activeDateCount(), 0u);
}

// The demonstration dates show the program's own sample text (string 15008
// of its resource library), "Test string." without one.
TEST_F(CalendarWindowTest, DemonstrationDatesShowTheProgramsSampleText) {
  const auto demoTexts = [&] {
    calendar->setCurrentDate(QDate::currentDate());
    calendar->generateDemoData();
    std::set<std::string> texts;
    const QDate today = QDate::currentDate();
    for (int day = 1; day <= today.daysInMonth(); ++day) {
      const std::string text = calendar->getDateText(QDate(today.year(), today.month(), day)).str();
      if (!text.empty()) texts.insert(text);
    }
    return texts;
  };
  EXPECT_EQ(demoTexts(), std::set<std::string>{"Test string."});
  testsupport::TempDir dir("calendardemo");
  const std::string library = (dir.path() / "DEMO.res").string();
  plat::writeResourceFile(library, {{{plat::ResourceType::String, CalendarWindow::kDemoTextId}, "Sample \"day\""}});
  IApplication::current().setUserResourceLibrary(library.c_str());
  const std::set<std::string> texts = demoTexts();
  IApplication::current().setUserResourceLibrary(nullptr);
  EXPECT_EQ(texts, std::set<std::string>{"Sample day"});
}

TEST_F(CalendarWindowTest, ToolTipsOfActiveDatesFollowThePointer) {
  calendar->setDateTipText("Dentist", QDate(1999, 9, 9));
  calendar->setDateTipText("Elsewhere", QDate(1999, 10, 9));  // not shown: no tool
  ASSERT_EQ(calendar->toolTips().size(), 1u);
  // One tool tip window of the calendar's frame; the tool is the square.
  ASSERT_NE(calendar->toolTipWindow(), nullptr);
  EXPECT_EQ(calendar->toolTipWindow()->owner(), frame.get());
  const CalendarWindow::Tool tool = calendar->toolTips().front();
  EXPECT_EQ(tool.window, calendar.get());
  EXPECT_EQ(tool.id, 0u);
  EXPECT_TRUE(tool.rect.contains(dayPoint(9)));
  EXPECT_EQ(calendar->toolTipAt(dayPoint(9)).str(), "Dentist");
  EXPECT_EQ(calendar->toolTipAt(dayPoint(10)).str(), "");

  mouse(face(), QEvent::MouseMove, dayPoint(9));
  EXPECT_EQ(toolTipOf(*calendar).str(), "Dentist");
  mouse(face(), QEvent::MouseMove, dayPoint(10));
  EXPECT_EQ(toolTipOf(*calendar).str(), "");

  // After a resize the tool follows its square.
  calendar->sizeTo(ISize(300, 220));
  QApplication::processEvents();
  EXPECT_EQ(calendar->toolTipAt(dayPoint(9)).str(), "Dentist");
  calendar->setDateTipText("", QDate(1999, 9, 9));
  EXPECT_TRUE(calendar->toolTips().empty());
  EXPECT_EQ(calendar->toolTipWindow(), nullptr);
}

// A bar chart of 400 x 300 in a shown frame.
struct ShownChart {
  IFrameWindow frame{IString("chart"), 1};
  ChartWindow chart{8, &frame, &frame, IRectangle(0, 0, 400, 300), controlkit::GraphStyle::titleTop | controlkit::GraphStyle::bar,
                    "Sales", "Month", "Units"};
  ShownChart() {
    frame.sizeTo(ISize(460, 360));
    chart.moveSizeTo(IRectangle(0, 0, 400, 300));
    frame.show();
  }
};

// Counts the chart's notifications.
struct ChartObserver : IObserver {
  int clicks = 0, moves = 0;
  IObserver& dispatchNotificationEvent(const INotificationEvent& e) override {
    if (e.notificationId() == ChartWindow::_clickedOnGraph) ++clicks;
    if (e.notificationId() == ChartWindow::_movedOverGraph) ++moves;
    return *this;
  }
};

// Every chart built after the first carries the first chart's window id.
TEST(ChartWindow, LaterChartsTakeTheFirstChartsWindowId) {
  ChartWindow::partWindowId = 0;
  IFrameWindow frame{IString("charts"), 1};
  const auto make = [&](unsigned long id) {
    return std::make_unique<ChartWindow>(id, &frame, &frame, IRectangle(0, 0, 100, 100), controlkit::GraphStyle::bar,
                                         "T", "X", "Y");
  };
  const auto first = make(7);
  const auto second = make(9);
  EXPECT_EQ(first->id(), 7u);
  EXPECT_EQ(second->id(), 7u);
  EXPECT_EQ(ChartWindow::partWindowId, 7u);
}

TEST(ChartWindow, ClicksAndMovesNotifyAndTheBarUnderThePointerBecomesCurrent) {
  ShownChart shown;
  ChartWindow& chart = shown.chart;
  controlkit::Graph& g = chart.graph();
  g.startNewGraph();
  for (long grp = 1; grp <= 2; ++grp) {
    g.setdatumGroup(grp);
    for (long item = 1; item <= 3; ++item) {
      g.setdatumItem(item);
      g.setdatumValue(10 * item + grp);
      g.setdatumTipText(item == 2 ? IString(("tip " + std::to_string(grp)).c_str()) : IString());
    }
  }
  g.constructGraph();
  ChartObserver observer;
  observer.handleNotificationsFor(chart);
  QWidget* face = widgetOf(chart);

  const auto barOf = [&](long item, long grp) {
    IGraphicContext measure;
    for (const controlkit::GraphDatum& d : g.shownData())
      if (d.item == item && d.group == grp) return d.bar->boundingRect(measure);
    return IRectangle();
  };
  const IPoint bar32 = barOf(3, 2).centerXY();
  click(face, bar32);
  EXPECT_EQ(observer.clicks, 2);  // press and release
  EXPECT_EQ(chart.mousePosition(), bar32);
  chart.getDatumUnderPoint(chart.mousePosition());
  EXPECT_EQ(g.currentDatum().item, 3);
  EXPECT_EQ(g.currentDatum().group, 2);
  EXPECT_EQ(g.currentDatum().value, 32);
  // Over the title: point (1, 1).
  chart.getDatumUnderPoint(IPoint(200, 12));
  EXPECT_EQ(g.currentDatum().item, 1);
  EXPECT_EQ(g.currentDatum().group, 1);

  // The bars with tips are the tools; the tip follows the pointer.
  EXPECT_EQ(chart.toolTips().size(), 2u);
  mouse(face, QEvent::MouseMove, barOf(2, 2).centerXY());
  EXPECT_EQ(observer.moves, 1);
  EXPECT_EQ(toolTipOf(chart).str(), "tip 2");
  mouse(face, QEvent::MouseMove, bar32);
  EXPECT_EQ(toolTipOf(chart).str(), "");
  ASSERT_NE(chart.toolTipWindow(), nullptr);
  EXPECT_EQ(chart.toolTipWindow()->owner(), &shown.frame);
  EXPECT_EQ(chart.toolTips().back().id, 1u);

  // A line chart's tools are its markers; a pie chart has no tool tip window.
  g.setgraphType(controlkit::GraphStyle::line);
  ASSERT_EQ(chart.toolTips().size(), 2u);
  IGraphicContext measure;
  const IPoint marker22 = g.shownData()[3].marker->boundingRect(measure).centerXY();
  ASSERT_EQ(g.shownData()[3].item, 2);
  mouse(face, QEvent::MouseMove, marker22);
  EXPECT_EQ(toolTipOf(chart).str(), "tip 2");
  g.setgraphType(controlkit::GraphStyle::pie);
  EXPECT_EQ(chart.toolTipWindow(), nullptr);
  EXPECT_EQ(toolTipOf(chart).str(), "");
  g.setgraphType(controlkit::GraphStyle::bar);
  EXPECT_EQ(chart.toolTips().size(), 2u);

  // Resizing lays the chart out for the new size.
  chart.sizeTo(ISize(300, 200));
  QApplication::processEvents();
  EXPECT_EQ(g.size(), ISize(300, 200));
  observer.stopHandlingNotificationsFor(chart);
}

// Press, release and double click of each button, the middle one too,
// notify once each and leave their position as the mouse position.
TEST(ChartWindow, EveryButtonEventOfEveryButtonNotifiesAClick) {
  ShownChart shown;
  ChartWindow& chart = shown.chart;
  ChartObserver observer;
  observer.handleNotificationsFor(chart);
  QWidget* face = widgetOf(chart);
  const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
  const QEvent::Type kinds[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick};
  int want = 0;
  long x = 20;
  for (Qt::MouseButton button : buttons)
    for (QEvent::Type kind : kinds) {
      SCOPED_TRACE(testing::Message() << "button " << int(button) << ", event " << int(kind));
      const IPoint at(x += 7, 40);
      mouse(face, kind, at, button);
      EXPECT_EQ(observer.clicks, ++want);
      EXPECT_EQ(chart.mousePosition(), at);
    }
  EXPECT_EQ(observer.moves, 0);
  observer.stopHandlingNotificationsFor(chart);
}

TEST(ChartWindow, AChangedWindowFontIsNotedOnPaintAndAppliedByTheMessage) {
  ShownChart shown;
  ChartWindow& chart = shown.chart;
  controlkit::Graph& g = chart.graph();
  const auto titleFont = [&] { return g.mainList().as<IGString>(2).font(); };
  QImage image(400, 300, QImage::Format_RGB32);
  const auto paint = [&](const IRectangle& r) {
    QPainter p(&image);
    IGraphicContext gc(p);
    return chart.paintWindow(gc, r);
  };
  const IRectangle all(0, 0, 400, 300);
  // The window's own font and colour are the defaults from the start.
  EXPECT_TRUE(controlkit::sameFont(g.windowFont(), chart.font()));
  EXPECT_TRUE(paint(all));
  EXPECT_FALSE(paint(IRectangle(10, 10, 10, 50)));  // an empty area draws nothing

  // The first paint after a font change draws nothing; the message the
  // window sends itself gives the title the new font.
  const IFont big("Serif", 26);
  chart.setFont(big);
  EXPECT_FALSE(paint(all));
  EXPECT_TRUE(controlkit::sameFont(titleFont(), chart.font()));
  EXPECT_TRUE(paint(all));

  // A new background colour is the window background and the plot's.
  chart.setBackgroundColor(IColor(250, 240, 200));
  EXPECT_FALSE(paint(all));
  EXPECT_TRUE(paint(all));
  EXPECT_EQ(image.pixelColor(2, 2), QColor(250, 240, 200));

  // With every font area set a new window font is only stored.
  for (unsigned long area : {1ul, 3ul, 5ul, 10ul}) g.setAreasFont(IFont("Serif", 9), area);
  g.setcolour(IColor(1, 1, 1), 2);
  for (unsigned long area = 1; area <= 10; ++area) g.setColourDefault(area, 0);
  chart.setFont(IFont("Serif", 14));
  EXPECT_TRUE(paint(all));
  EXPECT_TRUE(controlkit::sameFont(g.windowFont(), chart.font()));
}

}  // namespace calendarwindow
}  // namespace
