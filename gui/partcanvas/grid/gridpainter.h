// GridPainter: the grid paint requests of one design editor, collected and
// carried out together once the current events are handled. Requests for
// the same window merge into one rectangle, and one run is outstanding at
// a time, so several paints of a window draw its grid once.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "platform/win/exports.h"

class DGlassMaker;

class PLAT_EXPORT GridPainter {
public:
  // What a request does when it runs: by default the window repaints the
  // area, its paint drawing the grid there.
  using Draw = std::function<void(QWidget* window, const QRect& area)>;
  explicit GridPainter(Draw draw = {});
  ~GridPainter();
  GridPainter(const GridPainter&) = delete;
  GridPainter& operator=(const GridPainter&) = delete;

  // The area of the window to draw for the editor (whose grid state is
  // asked when the request runs); merged with a request for the same window.
  void add(QWidget* window, const QRect& area, const DGlassMaker* editor);
  // Runs every request in order and empties the queue: a window that went
  // or an editor whose grid is off draws nothing.
  void runPending();
  std::size_t pending() const { return requests_.size(); }
  bool runPosted() const { return posted_; }

private:
  struct Request {
    QPointer<QWidget> window;
    QRect area;
    const DGlassMaker* editor;
  };
  Draw draw_;
  std::vector<Request> requests_;
  bool posted_ = false;
  std::shared_ptr<GridPainter*> self_;  // the posted run's way back; reset when the painter goes
};

// A request for the window's area; nothing without a painter or a window.
PLAT_EXPORT void queueGridPaint(GridPainter* painter, const QRect& area, const DGlassMaker* editor, QWidget* window);
