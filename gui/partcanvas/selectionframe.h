// Selection frames of the parts the editor cannot draw on in place
// (notebooks, notebook pages, pop-up menus, submenus, drop-down and
// read-only combination boxes): a WindowSelectionFrame
// surrounds the part with four thin strip windows of its own, outside the
// part's rectangle, and draws the handles in them. Every other part's
// handles are drawn by the glass pane over the part. Both kinds answer
// which handle lies under a point as an edge mask, and the pointer shape
// that goes with it.
#pragma once

#include <QRect>
#include <QSize>

#include <array>

#include "gui/partcanvas/idesedit.h"
#include "platform/win/exports.h"

class QWidget;

// The handle size of a strip frame: its strips are as deep.
inline constexpr QSize kStripHandleSize{6, 6};

// True when the part's handles may be drawn over it in place; false for
// the kinds that get a strip frame.
PLAT_EXPORT bool drawnFrameAllowed(const IGlass& glass);

// The strips around `part`, in the order left, bottom, right, top: the
// part's rectangle grown by the handle size on every side, tiled so that
// each strip holds one corner.
PLAT_EXPORT std::array<QRect, 4> stripRects(const QRect& part, QSize handle);
// The edges a point of the border around `part` grabs (1 left, 2 right, 4
// top, 8 bottom), masked with `allowed`: in outline mode any point of the
// border, otherwise only the eight handles; 0 elsewhere.
PLAT_EXPORT unsigned long stripFrameHitTest(const QRect& part, QPoint point, QSize handle, unsigned long allowed,
                                            bool outline);
// The handle squares a strip frame draws: each (handle - 1) in size, at the
// outer corners and centred on the middle of each side.
PLAT_EXPORT QRect stripHandleRect(const QRect& part, Handle handle, QSize size);
// The handle that moves the edges of a mask.
PLAT_EXPORT Handle handleOfEdges(unsigned long edges);
// The pointer over a handle that moves those edges; the arrow for none.
PLAT_EXPORT Qt::CursorShape sizingPointer(unsigned long edges);

class PLAT_EXPORT WindowSelectionFrame {
public:
  // The four strips, made in `container` (the glass pane) around the glass's part.
  WindowSelectionFrame(IGlass* glass, QWidget* container);
  ~WindowSelectionFrame();
  WindowSelectionFrame(const WindowSelectionFrame&) = delete;
  WindowSelectionFrame& operator=(const WindowSelectionFrame&) = delete;

  IGlass* glass() const { return glass_; }
  // Lays the strips around the part's present rectangle (a strip moves only
  // when its rectangle changed) and repaints them; `filled` draws the
  // handles filled (the anchor's).
  void place(bool filled);
  bool filled() const { return filled_; }
  const std::array<QWidget*, 4>& strips() const { return strips_; }
  QRect partRect() const { return partRect_; }
  unsigned long hitTest(QPoint point) const;

private:
  IGlass* glass_;
  bool filled_ = false;
  QRect partRect_;
  std::array<QWidget*, 4> strips_{};
};
