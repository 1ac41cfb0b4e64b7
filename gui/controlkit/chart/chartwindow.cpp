/*
 * Joins a Graph, which holds and draws the chart, to a window with a Qt widget as its face. Paint
 * and resize events reach the ChartWindow through the widget, mouse events through the handler,
 * and the Graph calls back through two callbacks to ask for repaints and new tool tips. Clicks and
 * moves are stored as a position and then announced to observers.
 */
#include "gui/controlkit/chart/chartwindow.h"

#include <QPainter>
#include <QResizeEvent>
#include <QWidget>
#include <string>

#include "platform/classlib/gui/windowimpl.h"

namespace controlkit {

const INotificationId ChartWindow::_clickedOnGraph = "Graph::clickedOnGraph";
const INotificationId ChartWindow::_movedOverGraph = "Graph::movedOverGraph";

namespace {

// The chart's face: paints the chart and follows its size.
class ChartWidget : public QWidget {
public:
  // Without mouse tracking Qt reports moves only while a button is held, and neither the move
  // notification nor the tips would follow a free pointer.
  explicit ChartWidget(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }
  // Null until the ChartWindow constructor has built its graph, and again from its destructor on;
  // events arriving in those times are ignored.
  ChartWindow* chart = nullptr;

protected:
  void paintEvent(QPaintEvent* e) override {
    if (!chart) return;
    QPainter p(this);
    IGraphicContext gc(p);
    const QRect r = e->rect();
    // Adds width and height to the origin because QRect's right() and bottom() lie one pixel
    // inside the edge.
    chart->paintWindow(gc, IRectangle(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()));
  }
  void resizeEvent(QResizeEvent* e) override {
    if (chart) chart->windowResize(ISize(e->size().width(), e->size().height()));
  }
};

// Hands the window's mouse events to the chart.
class ChartHandler : public IHandler {
public:
  explicit ChartHandler(ChartWindow& chart) : chart_(chart) {}
  bool dispatchHandlerEvent(IEvent& e) override {
    // Press, release and double click of every button are clicks.
    if (e.eventId() >= IMessageId::button1Down && e.eventId() <= IMessageId::button3DoubleClick) {
      IMouseClickEvent m(e);
      return chart_.mouseClicked(m);
    }
    switch (e.eventId()) {
      case IMessageId::mouseMove: {
        IMouseEvent m(e);
        return chart_.mouseMoved(m);
      }
      case Graph::windowDefaultsMessage:
        // paintWindow sends this message instead of drawing, so the refresh is what brings the
        // chart back on screen.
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

unsigned long ChartWindow::partWindowId = 0;

ChartWindow::ChartWindow(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                         unsigned long graphStyles, const IString& title, const IString& xAxisLabel,
                         const IString& yAxisLabel)
    : IWindow([](QWidget* container) { return new ChartWidget(container); }, partWindowId ? partWindowId : id, parent,
              owner, rect) {
  // Runs after the base class has read partWindowId, so the first chart gets its own id and later
  // ones the shared id.
  if (!partWindowId) partWindowId = id;
  graph_ = std::make_unique<Graph>(graphStyles, title, xAxisLabel, yAxisLabel, size());
  // Linked only now because the widget's paint and resize calls use graph_ at once.
  static_cast<ChartWidget*>(ownWidget())->chart = this;
  graph_->setRepaintRequest([this](const IRectangle* area) {
    // A null area asks for the whole window.
    if (area)
      refresh(*area);
    else
      refresh();
  });
  graph_->setToolTipRequest([this](const std::vector<Graph::Tool>& tools) { setupToolTip(tools); });
  handler_ = std::make_unique<ChartHandler>(*this);
  handler_->handleEventsFor(this);
  initializePart();
  // The window's font and colour at construction are the defaults.
  if (graph_->windowDefaultsChanged(font(), backgroundColor())) graph_->graphEvent(Graph::windowDefaultsMessage);
}

ChartWindow::~ChartWindow() {
  handler_->stopHandlingEventsFor(this);
  // Members are destroyed before the IWindow base, so a late widget event would otherwise reach a
  // graph that is gone.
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
  // Stored before notifying, so an observer can pass mousePosition() to getDatumUnderPoint from
  // within its callback.
  mousePosition_ = e.mousePosition();
  notifyObservers(_clickedOnGraph);
  return false;
}

bool ChartWindow::mouseMoved(IMouseEvent& e) {
  mousePosition_ = e.mousePosition();
  if (toolTip_)
    toolTip_->relayEvent({this, IMessageId::mouseMove, 0,
                          IEventData(static_cast<unsigned short>(mousePosition_.x()),
                                     static_cast<unsigned short>(mousePosition_.y()))});
  notifyObservers(_movedOverGraph);
  return false;
}

void ChartWindow::setupToolTip(const std::vector<Graph::Tool>& tools) {
  // The old tips go first, so an empty list leaves no tool tip window behind.
  toolTip_.reset();
  if (tools.empty()) return;
  toolTip_ = std::make_unique<IToolTipWindow>(IToolTipWindow::frameOf(parent()));
  for (const Graph::Tool& t : tools)
    toolTip_->addTool({IToolTipWindow::toolInfoSize, 0, this, t.id, t.rect, t.text});
  // Keeps the rule that an existing toolTip_ has at least one tool; the other methods test just
  // the pointer.
  if (toolTip_->tools().empty()) toolTip_.reset();
}

std::vector<ChartWindow::Tool> ChartWindow::toolTips() const {
  return toolTip_ ? toolTip_->tools() : std::vector<Tool>();
}

IString ChartWindow::toolTipAt(const IPoint& p) const {
  return toolTip_ ? toolTip_->textAt(this, p) : IString();
}

void ChartWindow::paint(IGraphicContext& gc) const { graph_->draw(gc); }

// The defaults check precedes the empty-area test, so even an empty paint picks up a changed font
// or colour.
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
  // The invalid area limits the clearing above but is not passed to draw; without a painter the
  // clearing is skipped and draw still runs.
  graph_->draw(gc);
  return true;
}

ChartWindow& ChartWindow::initializePart() {
  makeConnections();
  return *this;
}

bool ChartWindow::makeConnections() {
  enableNotification(true);
  return true;
}

// Keeps the graph at the widget's size after the constructor gave it the initial one.
void ChartWindow::windowResize(const ISize& s) { graph_->sizeTo(s); }

}  // namespace controlkit
