// The chart as a window: the chart's retained graphics drawn on every paint
// and laid out again on every resize; mouse activity reported to the
// observers as two notifications, after which an observer asks what lies
// under the pointer; the tips of bars and line points follow the pointer.
#pragma once

#include <memory>
#include <vector>

#include "gui/controlkit/chart/graph.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/itooltip.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/win/exports.h"

namespace controlkit {

class PLAT_EXPORT ChartWindow : public IWindow {
public:
  // Every mouse button event the window receives, and every move over it.
  static const INotificationId _clickedOnGraph;
  static const INotificationId _movedOverGraph;

  ChartWindow(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
              unsigned long graphStyles, const IString& title, const IString& xAxisLabel,
              const IString& yAxisLabel);
  ~ChartWindow() override;
  // The window id of every chart once the first one is built: that
  // chart's id (0 until then). Later charts share it, whatever id they are given.
  static unsigned long partWindowId;

  // The part's set-up once built: its observers are told of clicks and moves.
  ChartWindow& initializePart();
  bool makeConnections();

  Graph& graph() { return *graph_; }
  const Graph& graph() const { return *graph_; }
  // The position of the last click or move.
  IPoint mousePosition() const { return mousePosition_; }

  // Makes the data point under p the current point: the bar or slice hit,
  // point (1, g) over the label of pie group g, else point (1, 1).
  void getDatumUnderPoint(const IPoint& p);
  // Makes the point of d's item and group the current point.
  void setDatumInfo(const GraphDatum& d);

  // Handlers; none consumes its event.
  bool mouseClicked(IMouseClickEvent& event);
  bool mouseMoved(IMouseEvent& event);

  // The tips of the shown points: every bar or line layout makes a new
  // tool tip window of the chart's frame with one tool per point with a
  // tip, over its bar (bar charts) or its line marker (line charts); a pie
  // layout, or a layout without such a point, leaves none. Pointer moves
  // over the chart are relayed to it.
  const IToolTipWindow* toolTipWindow() const { return toolTip_.get(); }
  using Tool = IToolTipWindow::ToolInfo;
  std::vector<Tool> toolTips() const;
  IString toolTipAt(const IPoint& p) const;

  void paint(IGraphicContext& gc) const;
  // A paint of the window: first notes a changed window font or background
  // colour; when a default font or colour area is affected the window sends
  // itself Graph::windowDefaultsMessage, which applies the new defaults and
  // repaints, and nothing is drawn this time. Otherwise an invalid area of
  // any size is cleared with the window background and the chart drawn.
  // False when nothing was drawn.
  bool paintWindow(IGraphicContext& gc, const IRectangle& invalid);
  void windowResize(const ISize& size);

private:
  std::unique_ptr<Graph> graph_;
  IPoint mousePosition_;
  std::unique_ptr<IHandler> handler_;
  std::unique_ptr<IToolTipWindow> toolTip_;
  void setupToolTip(const std::vector<Graph::Tool>& tools);
};

}  // namespace controlkit
