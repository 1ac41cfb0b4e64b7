/*
 * Holds grid requests until a zero-delay timer fires: add merges or queues a request and starts
 * the timer if none is outstanding, and runPending empties the queue into the draw function. The
 * timer reaches the painter through self_, so one that fires after the painter is gone does
 * nothing.
 */
#include "gui/partcanvas/grid/gridpainter.h"

#include <QApplication>
#include <QTimer>

#include "gui/partcanvas/glass/glassmaker.h"

GridPainter::GridPainter(Draw draw) : draw_(std::move(draw)), self_(std::make_shared<GridPainter*>(this)) {
  if (!draw_) draw_ = [](QWidget* window, const QRect& area) { window->update(area); };
  requests_.reserve(40);
}

GridPainter::~GridPainter() { *self_ = nullptr; }

void GridPainter::add(QWidget* window, const QRect& area, const DGlassMaker* editor) {
  bool merged = false;
  for (Request& r : requests_)
    if (r.window == window) {
      r.area = r.area.united(area);
      r.editor = editor;
      merged = true;
      break;
    }
  if (!merged) requests_.push_back({window, area, editor});
  if (posted_) return;
  posted_ = true;
  std::weak_ptr<GridPainter*> back = self_;
  QTimer::singleShot(0, qApp, [back] {
    if (auto painter = back.lock(); painter && *painter) (*painter)->runPending();
  });
}

void GridPainter::runPending() {
  std::vector<Request> running;
  // Swapped out first, so a draw that calls add fills a fresh queue and posts a new run instead of
  // changing the list being walked.
  running.swap(requests_);
  posted_ = false;
  for (const Request& r : running) {
    if (!r.window || !r.editor || !r.editor->isGridOn()) continue;
    const QRect area = r.area.intersected(r.window->rect());
    if (!area.isEmpty()) draw_(r.window.data(), area);
  }
}

void queueGridPaint(GridPainter* painter, const QRect& area, const DGlassMaker* editor, QWidget* window) {
  if (painter && window) painter->add(window, area, editor);
}
