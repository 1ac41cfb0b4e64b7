// Selection frames. A part the editor draws on in place gets its eight
// handles inside its own rectangle, drawn by the glass pane over it. The
// parts the editor cannot draw on (notebooks, notebook pages, drop-down and
// read-only combination boxes, pop-up menus and submenus) get a
// WindowSelectionFrame: four thin strip windows of its own around the part,
// outside its rectangle, that carry the handles; a pop-up menu or an open
// submenu, which stand on the desktop in windows of their own, get strips
// on the desktop. In outline mode (a part that is not the only one
// selected, or that cannot be sized) a frame shows two rings instead of
// handles. Both kinds answer which handle lies under a point as an edge
// mask, and the pointer shape that goes with it. Menu bars and menu items
// show no marks.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

#include <array>
#include <optional>

#include "gui/partcanvas/idesedit.h"
#include "platform/win/exports.h"

class QWidget;

// The handle size of a strip frame: its strips are as deep.
inline constexpr QSize kStripHandleSize{6, 6};
// The handle size of a frame drawn inside its part.
inline constexpr QSize kDirectHandleSize{7, 7};
// Added to the handle size, the smallest size a drag of a handle leaves.
inline constexpr QSize kFrameBorderSize{3, 3};

// The edges a point of a part grabs when its handles lie inside it (1
// left, 2 right, 4 top, 8 bottom), masked with `allowed`; `point` is taken
// from the part's top left corner. In outline mode nothing is grabbed.
PLAT_EXPORT unsigned long directFrameHitTest(QSize part, QPoint point, QSize handle, unsigned long allowed,
                                             bool outline);
// The handle size drawn inside `part`: a part narrower (lower) than two
// handles gets handles of half its width (height) less one pixel.
PLAT_EXPORT QSize directHandleSize(QSize part, QSize handle);
// The eight handle squares drawn inside `part`, indexed by Handle: at the
// corners flush with its edges and at the middle of each side.
PLAT_EXPORT std::array<QRect, 8> directHandleRects(const QRect& part, QSize handle);
// The two rings of outline mode, as four side rectangles each: the outer
// ring between `part` and `part` shrunk by half the handle size (drawn in
// the handle colour), the inner one from there to `part` shrunk by the
// whole handle size (the outline colour); the inner ring is empty when that
// rectangle is.
struct OutlineRings {
  std::array<QRect, 4> outer;
  std::array<QRect, 4> inner;
};
PLAT_EXPORT OutlineRings outlineRings(const QRect& part, QSize handle);
// The grey (0 or 255) of a frame on a background of brightness `own`:
// black on bright ones. In outline mode over a parent of another
// background, brightness `parent`, a grey too close to the parent's takes
// the mean of both.
PLAT_EXPORT int frameGrey(int own, std::optional<int> parent);

// True when the part's handles may be drawn over it in place; false for
// the kinds that get a strip frame.
PLAT_EXPORT bool drawnFrameAllowed(const IGlass& glass);
// The window a strip frame surrounds: the glass's window in the design, or
// the desktop window of a pop-up menu or of a submenu; null for none.
PLAT_EXPORT QWidget* framedWindow(const IGlass& glass);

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

// The settings of a selected part's frame, kept by the editor for the part:
// the colours of its outline (mask 1) and of its handles (mask 16; an
// invalid colour: the grey that stands out from the window under it), the
// handle size, the border added to it for the smallest size a drag of a
// handle leaves, whether the frame draws at all and whether it lets the
// part be sized (the pointer then shows no sizing either). The setters of
// the switches and the border answer the value before.
class PLAT_EXPORT SelectionFrame {
public:
  static constexpr unsigned long kOutlineColourMask = 1;
  static constexpr unsigned long kHandleColourMask = 16;
  // `direct`: the handles lie inside the part (7 x 7), else in strips (6 x 6).
  explicit SelectionFrame(bool direct);
  void setColours(const QColor& colour, unsigned long mask);
  // The outline colour for 1, the handle colour otherwise.
  QColor colour(unsigned long which) const;
  void setHandleWidth(int width);
  void setHandleHeight(int height);
  QSize handleSize() const { return handle_; }
  int drawingEnabled() const { return drawing_; }
  int setDrawingEnabled(int enabled);
  QSize borderSize() const { return border_; }
  QSize setBorderSize(QSize size);
  int sizingEnabled() const { return sizing_; }
  int setSizingEnabled(int enabled);
  // The smallest size a drag of a handle leaves the part.
  QSize leastSize() const { return handle_ + border_; }

private:
  QColor outline_, handleColour_;
  QSize handle_;
  QSize border_ = kFrameBorderSize;
  int drawing_ = 1;
  int sizing_ = 1;
};

class PLAT_EXPORT WindowSelectionFrame {
public:
  // The four strips, made in `container` (the glass pane) around the
  // glass's part.
  WindowSelectionFrame(IGlass* glass, QWidget* container);
  ~WindowSelectionFrame();
  WindowSelectionFrame(const WindowSelectionFrame&) = delete;
  WindowSelectionFrame& operator=(const WindowSelectionFrame&) = delete;

  IGlass* glass() const { return glass_; }
  // Lays the strips around the part's present rectangle (a strip moves only
  // when its rectangle changed) and repaints them; `filled` draws the
  // handles filled (the anchor's), `outline` draws two bands instead.
  // The frame's own handle and outline colours (invalid: the grey that
  // stands out from the background).
  void place(bool filled, bool outline, const QColor& handleColour = QColor(), const QColor& outlineColour = QColor());
  bool filled() const { return filled_; }
  bool outline() const { return outline_; }
  const QColor& handleColour() const { return handleColour_; }
  const QColor& outlineColour() const { return outlineColour_; }
  const std::array<QWidget*, 4>& strips() const { return strips_; }
  // The part's rectangle in the design window (on the desktop for a part
  // in a window of its own).
  QRect partRect() const { return partRect_; }
  unsigned long hitTest(QPoint point) const;

private:
  IGlass* glass_;
  bool filled_ = false;
  bool outline_ = false;
  QColor handleColour_, outlineColour_;
  QRect partRect_;
  // The strips stand on the desktop around a window of its own.
  bool onDesktop_ = false;
  std::array<QWidget*, 4> strips_{};
};
