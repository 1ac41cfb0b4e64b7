// The calendar and the chart as windows: a month with active dates (texts,
// rectangles, one colour set) after a click on a day, and a bar chart with a
// colour per group whose bar under a click became the current point and is
// highlighted; the audio control's floating player part way through a file.
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "gui/controlkit/media/aaudio.h"
#include "gui/controlkit/calendar/calendargeometry.h"
#include "gui/controlkit/calendar/calendarwindow.h"
#include "gui/controlkit/chart/chartwindow.h"
#include "gui/controlkit/tests/gallery/gallery.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/windowimpl.h"

namespace gallery {

namespace {

QImage grabOf(const IWindow& window) {
  QWidget* w = window.impl().widget;
  w->ensurePolished();
  return w->grab().toImage();
}

void clickAt(const IWindow& window, const IPoint& p) {
  QWidget* w = window.impl().widget;
  const QPointF at(double(p.x()), double(p.y()));
  QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &down);
  QApplication::sendEvent(w, &up);
}

QImage calendarWithActiveDates() {
  IFrameWindow frame(IString("calendar"), 1);
  // Border, month arrows, short day names, weeks from Monday, active-date
  // texts and rectangles shown.
  controlkit::CalendarWindow calendar(7, &frame, &frame, IRectangle(0, 0, 360, 280),
                                      0x2000 | 0x4000 | 0x10 | 0x100000 | 0x30000, nullptr, QDate(2026, 12, 1),
                                      [] { return QDate(2026, 12, 29); });
  calendar.addRemoveActiveDates("2026 12 4 \"Audit\" 0 0 0 2026 12 18 \"Party\" 0 0 0 2026 12 24 \"Eve\" 0 0 0",
                                "", 0);
  calendar.setDateRect(1, QDate(2026, 12, 18));
  calendar.setDateRectColour(IColor(0, 150, 0), 1, QDate(2026, 12, 18));
  calendar.setDateTextColour(IColor(200, 0, 0), 1, QDate(2026, 12, 24));
  calendar.setDateRect(1, QDate(2026, 12, 4));
  calendar.setDateTipText("Quarterly audit", QDate(2026, 12, 4));
  // The user clicks the 17th.
  const long square = calendar.squareFromDate(2026, 12, 17);
  clickAt(calendar, calendargeometry::squareRect(calendar.canvas().origin(), calendar.canvas().boxSize(), square / 7,
                                                 square % 7)
                        .centerXY());
  return grabOf(calendar);
}

QImage calendarWithComboBoxes() {
  IFrameWindow frame(IString("calendar"), 1);
  // Border, two-letter day names, the month and year combo boxes on the
  // title line.
  controlkit::CalendarWindow calendar(7, &frame, &frame, IRectangle(0, 0, 360, 280), 0x2000 | 0x80 | 0x800000 | 0x100000,
                                      nullptr, QDate(2026, 12, 9), [] { return QDate(2026, 12, 29); });
  return grabOf(calendar);
}

QImage audioPlayerPlaying() {
  // The stand-in device answers for any file of the name: 60 seconds long.
  controlkit::setMediaDeviceFactory([](controlkit::MediaType) { return std::make_unique<controlkit::StandInMediaDevice>(); });
  QTemporaryDir dir;
  const std::string wave = dir.filePath("Overture.wav").toStdString();
  std::ofstream(wave) << "x";
  QImage shot;
  {
    IFrameWindow frame(IString("audio"), 1);
    controlkit::AAudio audio(1, &frame, &frame, 0, IRectangle(10, 10, 430, 66));
    audio.setFilename(IString(wave));
    audio.setPosition(40);
    audio.play();
    audio.player()->updateStatus();
    shot = grabOf(*audio.player());
  }
  controlkit::setMediaDeviceFactory(nullptr);
  return shot;
}

// Orders of two regions in four quarters: a bar chart with a colour per
// region, each bar a tip of its region, quarter and value.
void fillOrders(controlkit::ChartWindow& chart) {
  controlkit::Graph& g = chart.graph();
  g.startNewGraph();
  const long values[2][4] = {{12, 30, 22, 41}, {18, 25, 35, 28}};
  for (long grp = 1; grp <= 2; ++grp) {
    g.setdatumGroup(grp);
    const std::string region = grp == 1 ? "East" : "West";
    g.setgroupLabel(IString(region.c_str()), grp);
    for (long item = 1; item <= 4; ++item) {
      g.setdatumItem(item);
      const long v = values[grp - 1][item - 1];
      g.setdatumValue(v);
      g.setdatumText(IString(("Q" + std::to_string(item)).c_str()));
      g.setdatumTipText(IString((region + " Q" + std::to_string(item) + ": " + std::to_string(v)).c_str()));
    }
  }
  g.constructGraph();
  // The title in a font of its own; the other texts follow the window.
  IFont title("Serif", 16);
  title.setBold();
  g.setAreasFont(title, 1);
  // Each group its own colour, the same on every run.
  std::srand(5);
  g.generateEqualGroupColours();
}

constexpr unsigned long kOrdersStyle =
    controlkit::GraphStyle::titleTop | controlkit::GraphStyle::bar | controlkit::GraphStyle::legendPerGroup;

QImage chartWithClickedBar() {
  IFrameWindow frame(IString("chart"), 1);
  controlkit::ChartWindow chart(8, &frame, &frame, IRectangle(0, 0, 480, 360), kOrdersStyle, "Orders", "Quarter",
                                "Orders");
  controlkit::Graph& g = chart.graph();
  fillOrders(chart);
  // The observer's way: a click, then the point under it made current and highlighted.
  IGraphicContext measure;
  for (const controlkit::GraphDatum& d : g.shownData())
    if (d.item == 3 && d.group == 2) clickAt(chart, d.bar->boundingRect(measure).centerXY());
  chart.getDatumUnderPoint(chart.mousePosition());
  g.highLight(true);
  return grabOf(chart);
}

// Prints what the calendar tells its owner and the events it posts.
struct PrintingClient : controlkit::CalendarClient {
  static std::string text(const QDate& d) { return d.toString(Qt::ISODate).toStdString(); }
  void dateChosen(const QDate& d, int byKeyboard) override {
    std::printf("chosen %s %d\n", text(d).c_str(), byKeyboard);
    std::fflush(stdout);
  }
  void monthChosen(int year, int month) override {
    std::printf("month chosen %d %d\n", year, month);
    std::fflush(stdout);
  }
};

struct CalendarEvents : IHandler {
  bool dispatchHandlerEvent(IEvent& e) override {
    if (e.eventId() == IMessageId::close) QApplication::quit();
    if (e.eventId() == controlkit::CalendarEvent::monthChanged || e.eventId() == controlkit::CalendarEvent::yearChanged)
      std::printf("posted %lu\n", e.eventId());
    return false;
  }
};

}  // namespace

int showCalendar() {
  IFrameWindow frame(IString("Calendar"), 1);
  frame.sizeTo(ISize(400, 320));
  PrintingClient client;
  // September 1999, weeks from Sunday, with month arrows; today the 14th.
  controlkit::CalendarWindow calendar(7, &frame, &frame, IRectangle(0, 0, 380, 280), 0x2000 | 0x4000 | 0x10, &client,
                                      QDate(1999, 9, 30), [] { return QDate(1999, 9, 14); });
  frame.setClient(&calendar);
  calendar.setObjectName("calendar");
  calendar.setDateTipText("Dentist", QDate(1999, 9, 9));
  CalendarEvents events;
  events.handleEventsFor(&frame);
  events.handleEventsFor(&calendar);
  frame.show();
  // Where a script clicks: the grid's corner and a square's size.
  QTimer::singleShot(0, [&] {
    std::printf("grid %ld %ld box %ld %ld first %ld\n", calendar.canvas().origin().x(), calendar.canvas().origin().y(),
                calendar.canvas().boxSize().width(), calendar.canvas().boxSize().height(), calendar.minIndex());
    std::fflush(stdout);
  });
  QApplication::exec();
  events.stopHandlingEventsFor(&calendar);
  events.stopHandlingEventsFor(&frame);
  std::printf("selected %s\n", PrintingClient::text(calendar.currentDate()).c_str());
  // The tip the pointer left showing.
  const IToolTipWindow* tips = calendar.toolTipWindow();
  std::printf("tip \"%s\"\n", tips ? tips->shownText().c_str() : "");
  return 0;
}

// The chart's owner as a part is: a click makes the point under it current
// and highlights it.
struct ChartOwner : IObserver {
  explicit ChartOwner(controlkit::ChartWindow& chart) : chart_(chart) {}
  IObserver& dispatchNotificationEvent(const INotificationEvent& e) override {
    if (e.notificationId() == controlkit::ChartWindow::_clickedOnGraph) {
      chart_.getDatumUnderPoint(chart_.mousePosition());
      chart_.graph().highLight(true);
    }
    return *this;
  }

private:
  controlkit::ChartWindow& chart_;
};

int showChart() {
  IFrameWindow frame(IString("Chart"), 1);
  frame.sizeTo(ISize(500, 400));
  controlkit::ChartWindow chart(8, &frame, &frame, IRectangle(0, 0, 480, 360), kOrdersStyle, "Orders", "Quarter",
                                "Orders");
  chart.setObjectName("chart");
  frame.setClient(&chart);
  CalendarEvents events;  // ends the program when the frame is closed
  events.handleEventsFor(&frame);
  ChartOwner owner(chart);
  owner.handleNotificationsFor(chart);
  frame.show();
  QTimer::singleShot(0, [&] {
    fillOrders(chart);
    // Where a script clicks: the middle of each bar.
    IGraphicContext measure;
    for (const controlkit::GraphDatum& d : chart.graph().shownData()) {
      const IPoint c = d.bar->boundingRect(measure).centerXY();
      std::printf("bar %ld %ld %ld %ld\n", d.item, d.group, c.x(), c.y());
    }
    std::fflush(stdout);
  });
  QApplication::exec();
  owner.stopHandlingNotificationsFor(chart);
  events.stopHandlingEventsFor(&frame);
  const controlkit::GraphDatum& d = chart.graph().currentDatum();
  std::printf("current %ld %ld %ld\n", d.item, d.group, d.value);
  const IToolTipWindow* tips = chart.toolTipWindow();
  std::printf("tip \"%s\"\n", tips ? tips->shownText().c_str() : "");
  return 0;
}

int showAudio(const std::string& file) {
  IFrameWindow frame(IString("audio"), 1);
  frame.sizeTo(ISize(460, 110));
  controlkit::AAudio audio(1, &frame, &frame, 0, IRectangle(0, 0, 440, 56));
  // In place, two bars high: the play bar and the status line.
  audio.setInplace(1);
  if (!audio.setFilename(IString(file))) {
    std::fprintf(stderr, "controlgallery: cannot play %s\n", file.c_str());
    return 1;
  }
  CalendarEvents events;  // ends the program when the frame is closed
  events.handleEventsFor(&frame);
  frame.show();
  const QWidget* slider = audio.player()->impl().widget->findChild<QWidget*>("position");
  std::printf("length %lu slider %d %d\n", audio.length(), slider ? slider->width() : 0, slider ? slider->height() : 0);
  std::fflush(stdout);
  QApplication::exec();
  events.stopHandlingEventsFor(&frame);
  std::printf("position %lu volume %lu\n", audio.queryPosition(), audio.volume());
  return std::fflush(stdout) == 0 ? 0 : 1;
}

std::vector<Shot> windowShots() {
  return {
      {"calendar-window", calendarWithActiveDates},
      {"calendar-combos", calendarWithComboBoxes},
      {"audio-player", audioPlayerPlaying},
      {"chart-window", chartWithClickedBar},
  };
}

}  // namespace gallery
