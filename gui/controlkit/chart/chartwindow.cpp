#include "gui/controlkit/chart/chartwindow.h"

#include <QPainter>
#include <QResizeEvent>
#include <QWidget>
#include <string>

#include "platform/classlib/gui/windowimpl.h"

namespace controlkit {

const INotificationId ChartWindow::clickedOnGraph = "Graph::clickedOnGraph";
const INotificationId ChartWindow::movedOverGraph = "Graph::movedOverGraph";

namespace {

// The chart's face: paints the chart and follows its size.
class ChartWidget : public QWidget {
public:
  explicit ChartWidget(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }
  ChartWindow* chart = nullptr;

protected:
  void paintEvent(QPaintEvent* e) override {
    if (!chart) return;
    QPainter p(this);
    IGraphicContext gc(p);
    const QRect r = e->rect();
    chart->paintWindow(gc, IRectangle(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()));
  }
  void resizeEvent(QResizeEvent* e) override {
    if (chart) chart->resized(ISize(e->size().width(), e->size().height()));
  }
};

// Hands the window's mouse events to the chart.
class ChartHandler : public IHandler {
public:
  explicit ChartHandler(ChartWindow& chart) : chart_(chart) {}
  bool dispatchHandlerEvent(IEvent& e) override {
    switch (e.eventId()) {
      case IMessageId::mouseMove: {
        IMouseEvent m(e);
        return chart_.mouseMoved(m);
      }
      case IMessageId::button1Down: case IMessageId::button1Up: case IMessageId::button1DoubleClick:
      case IMessageId::button2Down: case IMessageId::button2Up: case IMessageId::button2DoubleClick: {
        IMouseClickEvent m(e);
        return chart_.mouseClicked(m);
      }
      case Graph::windowDefaultsMessage:
        chart_.graph().graphEvent(e.eventId());
        chart_.refresh();
        return true;
      default:
        return false;
    }
  }

private:
  ChartWindow& chart_;
};

}  // namespace

ChartWindow::ChartWindow(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                         unsigned long graphStyles, const IString& title, const IString& xAxisLabel,
                         const IString& yAxisLabel)
    : IWindow([](QWidget* container) { return new ChartWidget(container); }, id, parent, owner, rect) {
  graph_ = std::make_unique<Graph>(graphStyles, title, xAxisLabel, yAxisLabel, size());
  static_cast<ChartWidget*>(ownWidget())->chart = this;
  graph_->setRepaintRequest([this](const IRectangle* area) {
    if (area)
      refresh(*area);
    else
      refresh();
  });
  handler_ = std::make_unique<ChartHandler>(*this);
  handler_->handleEventsFor(this);
  // The window's font and colour at construction are the defaults.
  if (graph_->windowDefaultsChanged(font(), backgroundColor())) graph_->graphEvent(Graph::windowDefaultsMessage);
}

ChartWindow::~ChartWindow() {
  handler_->stopHandlingEventsFor(this);
  if (QWidget* w = ownWidget()) static_cast<ChartWidget*>(w)->chart = nullptr;
}

void ChartWindow::getDatumUnderPoint(const IPoint& p) {
  GraphDatum d;
  graph_->datumUnderPoint(d, p);
  setDatumInfo(d);
}

void ChartWindow::setDatumInfo(const GraphDatum& d) {
  graph_->setdatumGroup(d.group);
  graph_->setdatumItem(d.item);
  refresh();
}

bool ChartWindow::mouseClicked(IMouseClickEvent& e) {
  mousePosition_ = e.mousePosition();
  notifyObservers(clickedOnGraph);
  return false;
}

bool ChartWindow::mouseMoved(IMouseEvent& e) {
  mousePosition_ = e.mousePosition();
  if (QWidget* w = ownWidget()) w->setToolTip(QString::fromStdString(std::string(toolTipAt(mousePosition_).c_str())));
  notifyObservers(movedOverGraph);
  return false;
}

std::vector<ChartWindow::Tool> ChartWindow::toolTips() const {
  std::vector<Tool> tools;
  if (graph_->checkForGraphType(GraphStyle::pie)) return tools;
  const bool bars = graph_->checkForGraphType(GraphStyle::bar);
  IGraphicContext gc;
  unsigned long id = 0;
  for (const GraphDatum& d : graph_->shownData()) {
    if (d.tipText.size() == 0) continue;
    const IGraphic* over = bars ? static_cast<const IGraphic*>(d.bar) : d.marker;
    if (over) tools.push_back({id++, over->boundingRect(gc), d.tipText});
  }
  return tools;
}

IString ChartWindow::toolTipAt(const IPoint& p) const {
  for (const Tool& t : toolTips())
    if (t.rect.contains(p)) return t.text;
  return IString();
}

void ChartWindow::paint(IGraphicContext& gc) const { graph_->draw(gc); }

bool ChartWindow::paintWindow(IGraphicContext& gc, const IRectangle& invalid) {
  if (graph_->windowDefaultsChanged(font(), backgroundColor())) {
    sendEvent(Graph::windowDefaultsMessage);
    return false;
  }
  if (invalid.width() <= 0 || invalid.height() <= 0) return false;
  if (QPainter* p = gc.painter()) {
    const IColor c = graph_->colour(2);
    p->fillRect(QRect(int(invalid.minX()), int(invalid.minY()), int(invalid.width()), int(invalid.height())),
                QColor(c.redMix(), c.greenMix(), c.blueMix()));
  }
  graph_->draw(gc);
  return true;
}

void ChartWindow::resized(const ISize& s) { graph_->sizeTo(s); }

}  // namespace controlkit
