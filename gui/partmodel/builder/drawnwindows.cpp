#include "gui/partmodel/builder/drawnwindows.h"

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <cstdlib>
#include <map>
#include <memory>

#include "gui/controlkit/calendar/room.h"
#include "gui/controlkit/chart/room.h"
#include "gui/controlkit/media/acanvas.h"

namespace {

ISize sizeOf(const QWidget* w) { return ISize(w->width(), w->height()); }

// The canvas: its picture read and laid out at every paint, so that it
// follows every resize.
class CanvasWindow : public QWidget {
public:
  explicit CanvasWindow(QWidget* parent) : QWidget(parent) {}
  void setPicture(const IString& fileName, bool tiled) {
    fileName_ = fileName;
    tiled_ = tiled;
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    controlkit::paintCanvasPicture(painter, sizeOf(this), fileName_, QImage(), tiled_);
  }

private:
  IString fileName_;
  bool tiled_ = false;
};

// A window that paints a drawing of the control library and sizes it with
// itself.
template <class Drawing>
class DrawnWindow : public QWidget {
public:
  DrawnWindow(std::unique_ptr<Drawing> drawing, QWidget* parent)
      : QWidget(parent), drawing_(std::move(drawing)) {
    setAutoFillBackground(true);
  }

protected:
  // The drawing goes into a picture of the window's size first, so that
  // nothing it draws reaches beyond the window.
  void paintEvent(QPaintEvent*) override {
    QImage picture(size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
      QPainter drawingPainter(&picture);
      IGraphicContext gc(drawingPainter);
      drawing_->draw(gc);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
    paintOver(painter);
  }
  void resizeEvent(QResizeEvent*) override { drawing_->sizeTo(sizeOf(this)); }
  // What the window shows over the drawing.
  virtual void paintOver(QPainter&) {}

public:
  Drawing& drawing() { return *drawing_; }

private:
  std::unique_ptr<Drawing> drawing_;
};

// The calendar keeps the dates its canvas draws. With the month and year
// boxes of its style it shows them where the run time's calendar has its
// lists, the month's name and the year in them.
class CalendarWindow : public DrawnWindow<controlkit::DateCanvas> {
public:
  using DrawnWindow::DrawnWindow;
  std::map<QDate, controlkit::DateInfo> dates;

protected:
  void paintOver(QPainter& painter) override {
    const controlkit::DateCanvas& calendar = drawing();
    if (!(calendar.attributes() & calendarstyle::kComboBoxes)) return;
    const struct {
      IRectangle place;
      QString text;
    } boxes[] = {{calendar.monthComboRect(), QLocale().monthName(calendar.month())},
                 {calendar.yearComboRect(), QString::number(calendar.year())}};
    for (const auto& box : boxes) {
      if (box.place.width() <= 0) continue;
      QStyleOptionComboBox option;
      option.initFrom(this);
      option.rect = QRect(int(box.place.minX()), int(box.place.minY()), int(box.place.width()),
                          int(box.place.height()));
      option.currentText = box.text;
      option.editable = false;
      QStyle* style = QApplication::style();
      style->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
      style->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, this);
    }
  }
};

}  // namespace

QWidget* makeCalendarWindow(unsigned long calendarStyles, bool demo, QWidget* parent) {
  const QDate today = QDate::currentDate();
  auto canvas = std::make_unique<controlkit::DateCanvas>(calendarStyles, today.year(), today.month(), today.day(),
                                                         ISize(350, 250));
  // The run time's month and year lists are 100 and 60 wide.
  canvas->setComboWidths(100, 60);
  auto* window = new CalendarWindow(std::move(canvas), parent);
  if (demo) showCalendarDemoDates(window, true);
  return window;
}

bool showCalendarDemoDates(QWidget* window, bool on) {
  auto* calendar = dynamic_cast<CalendarWindow*>(window);
  if (!calendar) return false;
  calendar->dates.clear();
  if (on) {
    const QDate today = QDate::currentDate();
    const int n = std::rand() % 3 + 3;
    for (int k = 0; k < n; ++k) {
      const QDate date(today.year(), today.month(), std::rand() % today.daysInMonth() + 1);
      controlkit::DateInfo info(date, IString("Test string."),
                                IColor(std::rand() % 256, std::rand() % 256, std::rand() % 256), 1);
      info.showRect = std::rand() % 3 != 0 ? 1 : 0;
      info.rectColour = info.textColour;
      info.rectColourSet = 1;
      calendar->dates[date] = info;
    }
  }
  calendar->drawing().setActiveDates(calendar->dates.empty() ? nullptr : &calendar->dates);
  // Laid out anew as a whole, the dates' squares with the rest.
  calendar->drawing().sizeTo(sizeOf(calendar));
  calendar->update();
  return true;
}

QWidget* makeGraphWindow(unsigned long graphStyles, const IString& title, const IString& xAxisLabel,
                         const IString& yAxisLabel, bool demo, QWidget* parent) {
  auto graph = std::make_unique<controlkit::Graph>(graphStyles, title, xAxisLabel, yAxisLabel, ISize(250, 150));
  if (demo) graph->generateDemoDataAndColours();
  return new DrawnWindow<controlkit::Graph>(std::move(graph), parent);
}

controlkit::DateCanvas* heldDateCanvas(QWidget* window) {
  auto* drawn = dynamic_cast<DrawnWindow<controlkit::DateCanvas>*>(window);
  return drawn ? &drawn->drawing() : nullptr;
}

controlkit::Graph* heldGraph(QWidget* window) {
  auto* drawn = dynamic_cast<DrawnWindow<controlkit::Graph>*>(window);
  return drawn ? &drawn->drawing() : nullptr;
}

QWidget* makeCanvasWindow(QWidget* parent) { return new CanvasWindow(parent); }

bool showCanvasPicture(QWidget* window, const IString& fileName, bool tiled) {
  auto* canvas = dynamic_cast<CanvasWindow*>(window);
  if (!canvas) return false;
  canvas->setPicture(fileName, tiled);
  return true;
}
