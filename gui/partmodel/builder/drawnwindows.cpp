#include "gui/partmodel/builder/drawnwindows.h"

#include <QDate>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>

#include "gui/controlkit/calendar/room.h"
#include "gui/controlkit/chart/room.h"

namespace {

ISize sizeOf(const QWidget* w) { return ISize(w->width(), w->height()); }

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
    QPainter(this).drawImage(0, 0, picture);
  }
  void resizeEvent(QResizeEvent*) override { drawing_->sizeTo(sizeOf(this)); }

public:
  Drawing& drawing() { return *drawing_; }

private:
  std::unique_ptr<Drawing> drawing_;
};

}  // namespace

QWidget* makeCalendarWindow(unsigned long calendarStyles, QWidget* parent) {
  const QDate today = QDate::currentDate();
  auto canvas = std::make_unique<controlkit::DateCanvas>(calendarStyles, today.year(), today.month(), today.day(),
                                                         ISize(350, 250), today.year(), today.month(), today.day());
  return new DrawnWindow<controlkit::DateCanvas>(std::move(canvas), parent);
}

QWidget* makeGraphWindow(unsigned long graphStyles, const IString& title, const IString& xAxisLabel,
                         const IString& yAxisLabel, bool demo, QWidget* parent) {
  auto graph = std::make_unique<controlkit::Graph>(graphStyles, title, xAxisLabel, yAxisLabel, ISize(250, 150));
  if (demo) graph->genDemoData();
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
