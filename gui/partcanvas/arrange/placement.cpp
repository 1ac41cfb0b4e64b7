/*
 * Picks where a new design window opens and maps a screen point into a window. NewDEPosition
 * gathers the distinct positions of the open design frames and passes them with the desktop size
 * to newWindowPosition, which tests grid points with farEnough and returns the first that passes.
 * positionINWindow stands apart from that path.
 */
#include "gui/partcanvas/arrange/placement.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/saveablewindow.h"
#include "platform/classlib/gui/itracking.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/gui/windowimpl.h"

int farEnough(const IPoint& p, const IPoint& q, const ISize& desktop) {
  const double dx = static_cast<double>(p.x() - q.x());
  const double dy = static_cast<double>(p.y() - q.y());
  // The threshold is an integer division: a desktop 1000 wide gives 83, and a distance of exactly
  // 83 is enough.
  return std::sqrt(dx * dx + dy * dy) >= static_cast<double>(desktop.width() / 12) ? 1 : 0;
}

int farEnough(const IPoint& p, const std::vector<IPoint>& points, const ISize& desktop) {
  for (const IPoint& q : points)
    if (!farEnough(p, q, desktop)) return 0;
  return 1;
}

IPoint newWindowPosition(const ISize& size, const ISize& desktop, unsigned long editorCount,
                         const std::vector<IPoint>& openWindows) {
  if (editorCount == 0)
    return {(desktop.width() - size.width()) / 2, (desktop.height() - size.height()) / 2};
  // Editors are registered but no position was collected, so there is nothing to avoid.
  if (openWindows.empty()) return {0, 0};
  const long w = desktop.width(), h = desktop.height();
  // Candidates alternate between two offset lattices in elevenths of the desktop: on 1100 by 1100
  // they run (0, 0), (100, 100), (200, 0), (300, 100) and so on, row by row. When all 50 are too
  // near, the corner is used.
  for (long g = 0; g < 5; ++g) {
    for (long i = 0; i < 5; ++i) {
      const IPoint a(2 * i * w / 11, 2 * g * h / 11);
      if (farEnough(a, openWindows, desktop)) return a;
      const IPoint b((2 * i + 1) * w / 11, (2 * g + 1) * h / 11);
      if (farEnough(b, openWindows, desktop)) return b;
    }
  }
  return {0, 0};
}

IPoint positionINWindow(const IRectangle& rect, IWindow* window, const IPoint& screenPoint,
                        const IPoint& fallbackPoint) {
  return positionINWindow(rect, window ? window->impl().widget.data() : nullptr, screenPoint, fallbackPoint);
}

IPoint positionINWindow(const IRectangle& rect, const QWidget* window, const IPoint& screenPoint,
                        const IPoint& fallbackPoint) {
  if (!window) return fallbackPoint;
  const QPoint p = window->mapFromGlobal(QPoint(static_cast<int>(screenPoint.x()), static_cast<int>(screenPoint.y())));
  const IPoint mapped(p.x(), p.y());
  return rect.contains(mapped) ? mapped : fallbackPoint;
}

IPoint NewDEPosition(const ISize& size) {
  const std::vector<SaveableWindow*> editors = SaveableWindow::allWindows();
  std::vector<IPoint> open;
  for (SaveableWindow* w : editors) {
    IDesedit* editor = w->editor();
    QWidget* frame = editor ? editor->sizingFrame() : nullptr;
    // An editor skipped here still counts in editors.size(), so the new window is not centred.
    if (!frame || !editor->pdesignGlassAsGlass()) continue;
    const IPoint at(frame->x(), frame->y());
    if (std::find(open.begin(), open.end(), at) == open.end()) open.push_back(at);
  }
  const IRectangle desktop = IWindow::desktopRect();
  return newWindowPosition(size, desktop.size(), editors.size(), open);
}
