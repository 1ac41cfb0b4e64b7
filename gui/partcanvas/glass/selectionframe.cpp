/*
 * Works out where the marks of a selected part lie and which edges a pointer position grabs, and
 * draws the marks that lie around a part. The free functions are geometry for two layouts: strips
 * outside the part's rectangle, and direct handles inside it. Both hit tests answer with a mask of
 * edges, cut down to the allowed ones. WindowSelectionFrame owns four strip widgets; its place()
 * stores the rectangle, style and colours that the strips read back when they paint and that
 * hitTest() measures against, so it has to run first. SelectionFrame only holds settings.
 */
#include "gui/partcanvas/glass/selectionframe.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "gui/controlkit/parttypes.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/glass/glasspane.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/menuparts.h"
#include "gui/partmodel/parts/room.h"

// Tells whether the handles may be drawn over the part itself. A glass without a part may have
// them, and so may a part whose type has no row in the type table.
bool drawnFrameAllowed(const IGlass& glass) {
  PWindow* part = glass.part();
  if (!part) return true;
  ormel::Environment* ev = glass.editor()->environment();
  const controlkit::ClassEnum type = part->queryControlType(ev);
  // The active styles 2 and 4 (a drop-down or read-only combination box)
  // leave no room for handles over the part.
  if (OmnuiControls::activeStyles(part->_get_ul_Styles(ev), type, part->_get_ul_ExtStyles(ev)) & 6) return false;
  const controlkit::PartType* row = controlkit::partType(type);
  constexpr std::uint32_t kStripKinds =
      controlkit::kNotebookPage | controlkit::kNotebook | controlkit::kPopUpMenu | controlkit::kSubmenu;
  return !row || (row->kinds & kStripKinds) == 0;
}

// The glass's own window comes first. Without one, only a pop-up menu or submenu can still have
// something to frame, and only while that is a top-level window; the rest give null.
QWidget* framedWindow(const IGlass& glass) {
  if (QWidget* w = glass.window()) return w;
  PWindow* part = glass.part();
  if (!part) return nullptr;
  ormel::Environment* ev = glass.editor()->environment();
  const auto type = part->queryControlType(ev);
  const controlkit::PartType* row = controlkit::partType(type);
  if (!row || (row->kinds & (controlkit::kPopUpMenu | controlkit::kSubmenu)) == 0) return nullptr;
  // A pop-up menu is shown as a small frame, a submenu as its own menu.
  QWidget* own = type == controlkit::ClassEnum::PopUpMenu
                     ? static_cast<KAPESPopUpMenu*>(part)->get_pIFrameWindow(ev)
                     : part->get_pIWindow(ev);
  return own && own->isWindow() ? own : nullptr;
}

// Lays the strips like a pinwheel, in the order left, bottom, right, top: each covers one corner
// and stops short of the next, so none overlap. A part at (100,100) of 50x30 with 6x6 handles has
// its left strip at (94,94) of 6x36, the bottom one at (94,130) of 56x6, the right one at
// (150,100) of 6x36 and the top one at (100,94) of 56x6.
std::array<QRect, 4> stripRects(const QRect& part, QSize handle) {
  const int w = handle.width(), h = handle.height();
  const QRect outer = part.adjusted(-w, -h, w, h);
  // No part rectangle: no strips.
  if (part.isNull() || outer.width() <= 0 || outer.height() <= 0) return {};
  const int left = outer.left(), top = outer.top();
  // Added up by hand because QRect::right() and bottom() name the last pixel inside, one less than
  // needed here.
  const int right = left + outer.width(), bottom = top + outer.height();
  return {QRect(left, top, w, outer.height() - h), QRect(left, bottom - h, outer.width() - w, h),
          QRect(right - w, top + h, w, outer.height() - h), QRect(left + w, top, outer.width() - w, h)};
}

// Takes the point in the same coordinates as `part`. With a 50x30 part at (100,100) and 6x6
// handles, (97,115) becomes x 3, y 21; that is inside the middle band from 18 to 24, so the left
// edge is hit. At (97,110) y is 16, between two handles, and the result is 0.
unsigned long stripFrameHitTest(const QRect& part, QPoint point, QSize handle, unsigned long allowed, bool outline) {
  const int w = handle.width(), h = handle.height();
  const int W = part.width(), H = part.height();
  // Measured from the outer top left corner.
  const int x = point.x() - (part.left() - w), y = point.y() - (part.top() - h);
  if (x < 0 || y < 0 || x >= W + 2 * w || y >= H + 2 * h) return 0;
  // An outline has no separate handles, so a side can be grabbed along its whole length. Both axes
  // are tested on their own, and a corner sets two edges.
  if (outline) {
    unsigned long mask = 0;
    if (x > w + W)
      mask |= kRightEdge;
    else if (x < w)
      mask |= kLeftEdge;
    if (y > h + H)
      mask |= kBottomEdge;
    else if (y < h)
      mask |= kTopEdge;
    // A corner with only one of its edges allowed still gives that edge.
    return mask & allowed;
  }
  // One handle high and centred on the part, whose middle lies at h + H / 2 from the outer top.
  const bool middleBand = (H + h) / 2 < y && y < (H + 3 * h) / 2;
  unsigned long mask = 0;
  if (x < w || x > w + W) {
    const unsigned long side = x < w ? kLeftEdge : kRightEdge;
    if (y < h)
      mask = side | kTopEdge;
    else if (y > h + H)
      mask = side | kBottomEdge;
    else if (middleBand)
      mask = side;
  } else if (w + (W - w) / 2 < x && x < w + (W + w) / 2) {
    if (y < h)
      mask = kTopEdge;
    else if (y > h + H)
      mask = kBottomEdge;
  }
  return mask & allowed;
}

// Here the point is measured from the part's own top left corner, as the handles lie inside the
// part. In outline mode nothing can be grabbed.
unsigned long directFrameHitTest(QSize part, QPoint point, QSize handle, unsigned long allowed, bool outline) {
  if (outline) return 0;
  const int w = handle.width(), h = handle.height();
  const int W = part.width(), H = part.height();
  const int x = point.x(), y = point.y();
  const bool topRow = 0 <= y && y < h;
  const bool bottomRow = H - h < y && y <= H;
  const bool middleRow = (H - h) / 2 < y && y < (H + h) / 2;
  unsigned long mask = 0;
  // On a part too small for two handles the ranges overlap; the left side and the top row then
  // win, being tested first.
  if ((0 <= x && x < w) || (W - w < x && x < W)) {
    const unsigned long side = x < w ? kLeftEdge : kRightEdge;
    if (topRow)
      mask = side | kTopEdge;
    else if (bottomRow)
      mask = side | kBottomEdge;
    else if (middleRow)
      mask = side;
  } else if ((W - w) / 2 < x && x < (W + w) / 2) {
    if (topRow)
      mask = kTopEdge;
    else if (bottomRow)
      mask = kBottomEdge;
  }
  return mask & allowed;
}

// Shrinks handles that would meet in the middle. A part 10 wide cannot hold two of 6, so they
// become 10 / 2 - 1 = 4 and leave a gap of 2. Tiny parts would go below zero and get 0.
QSize directHandleSize(QSize part, QSize handle) {
  int w = handle.width(), h = handle.height();
  if (2 * w >= part.width()) w = part.width() / 2 - 1;
  if (2 * h >= part.height()) h = part.height() / 2 - 1;
  return {std::max(w, 0), std::max(h, 0)};
}

std::array<QRect, 8> directHandleRects(const QRect& part, QSize handle) {
  const QSize size = directHandleSize(part.size(), handle);
  const int w = size.width(), h = size.height();
  const int left = part.left(), top = part.top();
  const int right = left + part.width() - w, bottom = top + part.height() - h;
  const int midX = left + (part.width() - w) / 2, midY = top + (part.height() - h) / 2;
  std::array<QRect, 8> rects;
  // The array is indexed by the value of Handle, so the order of the calls below does not matter.
  const auto put = [&rects, size](Handle which, int x, int y) { rects[static_cast<int>(which)] = {QPoint(x, y), size}; };
  put(Handle::kBottomLeft, left, bottom);
  put(Handle::kLeft, left, midY);
  put(Handle::kTopLeft, left, top);
  put(Handle::kTop, midX, top);
  put(Handle::kTopRight, right, top);
  put(Handle::kRight, right, midY);
  put(Handle::kBottomRight, right, bottom);
  put(Handle::kBottom, midX, bottom);
  return rects;
}

namespace {

// The four sides of the ring between `outer` and `inner` (inside it):
// top, bottom, left, right; nothing when `inner` is empty.
std::array<QRect, 4> ringSides(const QRect& outer, const QRect& inner) {
  if (inner.width() <= 0 || inner.height() <= 0) return {};
  const int outerRight = outer.left() + outer.width(), outerBottom = outer.top() + outer.height();
  const int innerRight = inner.left() + inner.width(), innerBottom = inner.top() + inner.height();
  // The top and bottom run the full outer width and the left and right only the inner height, so
  // the corners are covered once.
  return {QRect(outer.left(), outer.top(), outer.width(), inner.top() - outer.top()),
          QRect(outer.left(), innerBottom, outer.width(), outerBottom - innerBottom),
          QRect(outer.left(), inner.top(), inner.left() - outer.left(), inner.height()),
          QRect(innerRight, inner.top(), outerRight - innerRight, inner.height())};
}

}  // namespace

OutlineRings outlineRings(const QRect& part, QSize handle) {
  const QSize size = directHandleSize(part.size(), handle);
  const int w = size.width(), h = size.height();
  // The outer ring takes half of the handle's depth, rounded down, and the inner ring the rest: 3
  // and 4 for a handle of 7.
  const QRect half = part.adjusted(w / 2, h / 2, -(w / 2), -(h / 2));
  const QRect whole = part.adjusted(w, h, -w, -h);
  return {ringSides(part, half), ringSides(half, whole)};
}

// Black from a brightness of 128 up, white below. When the parent is within 32 of that choice, the
// mark would vanish against it, so the average is used: own 100 picks 255, but a parent of 240
// turns it into 170.
int frameGrey(int own, std::optional<int> parent) {
  const int grey = 2 * own > 255 ? 0 : 255;
  if (parent && std::abs(*parent - grey) < 32) return (own + *parent) / 2;
  return grey;
}

namespace {

// A middle handle's place and length along its side: centred in the band
// between `after` and `before` (both exclusive) where the pointer grabs it.
std::pair<int, int> middleOfBand(int after, int before, int length) {
  // Limits 28 and 34 leave the 5 pixels from 29 to 33. If the band is shorter than the handle, the
  // handle is cut to fit, so it is not drawn where it cannot be grabbed.
  const int first = after + 1, room = before - first;
  if (room < length) return {first, room > 0 ? room : 0};
  return {first + (room - length) / 2, length};
}

}  // namespace

QRect stripHandleRect(const QRect& part, Handle handle, QSize size) {
  const int w = size.width(), h = size.height();
  const int W = part.width(), H = part.height();
  const QRect outer = part.adjusted(-w, -h, w, h);
  const int left = outer.left(), top = outer.top();
  // Handles are a pixel smaller than the strip is deep. Starting the right and bottom ones a pixel
  // later keeps a gap beside the part on every side and matches the strict comparisons in
  // stripFrameHitTest.
  const int right = left + outer.width() - (w - 1), bottom = top + outer.height() - (h - 1);
  const auto [midX, midWidth] = middleOfBand(w + (W - w) / 2, w + (W + w) / 2, w - 1);
  const auto [midY, midHeight] = middleOfBand((H + h) / 2, (H + 3 * h) / 2, h - 1);
  const QSize square(w - 1, h - 1);
  switch (handle) {
    case Handle::kBottomLeft: return {QPoint(left, bottom), square};
    case Handle::kLeft: return {left, top + midY, w - 1, midHeight};
    case Handle::kTopLeft: return {QPoint(left, top), square};
    case Handle::kTop: return {left + midX, top, midWidth, h - 1};
    case Handle::kTopRight: return {QPoint(right, top), square};
    case Handle::kRight: return {right, top + midY, w - 1, midHeight};
    case Handle::kBottomRight: return {QPoint(right, bottom), square};
    case Handle::kBottom: return {left + midX, bottom, midWidth, h - 1};
    case Handle::kNone: break;
  }
  return {};
}

// Searches the eight handles for an exact match; a mask that belongs to none of them, such as two
// opposite edges, gives kNone.
Handle handleOfEdges(unsigned long edges) {
  for (int i = 0; i < 8; ++i)
    if (handleEdges(static_cast<Handle>(i)) == edges) return static_cast<Handle>(i);
  return Handle::kNone;
}

// Opposite corners share a pointer. The 0 that a hit test returns off the handles ends in the
// arrow.
Qt::CursorShape sizingPointer(unsigned long edges) {
  switch (edges) {
    case kLeftEdge:
    case kRightEdge: return Qt::SizeHorCursor;
    case kTopEdge:
    case kBottomEdge: return Qt::SizeVerCursor;
    case kLeftEdge | kTopEdge:
    case kRightEdge | kBottomEdge: return Qt::SizeFDiagCursor;
    case kRightEdge | kTopEdge:
    case kLeftEdge | kBottomEdge: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
  }
}

namespace {

// One strip: the background of the part's parent, and the handles that
// fall into it in the contrast colour of that background.
class SelectionStrip : public QWidget {
public:
  SelectionStrip(WindowSelectionFrame* frame, QWidget* container) : QWidget(container), frame_(frame) {
    setObjectName("selectionstrip");
    // The pane under the strips takes the pointer.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    IGlass* parent = frame_->glass()->parent();
    // A strip on the desktop has no parent widget, so without a parent window there is no
    // background to take and nothing is painted.
    const QWidget* ground = parent && parent->window() ? parent->window() : parentWidget();
    if (!ground) return;
    painter.fillRect(rect(), ground->palette().color(ground->backgroundRole()));
    const QColor ownHandles = frame_->handleColour(), ownOutline = frame_->outlineColour();
    const QColor grey = frameMarkColour(ground, frame_->glass()->window(),
                                        frame_->outline() && !ownHandles.isValid() && !ownOutline.isValid());
    const QColor mark = ownHandles.isValid() ? ownHandles : grey;
    painter.setPen(QPen(mark, 1));
    painter.setBrush(Qt::NoBrush);
    // From here on the painter works in the coordinates of geometry() and partRect(), so each
    // strip can use the rectangles of the whole frame and keep what falls into it.
    painter.translate(-pos());
    if (frame_->outline()) {
      // Two bands, each half a strip deep: the outer one in the handle
      // colour, the one next to the part in the outline colour.
      const QRect part = frame_->partRect();
      const int w = kStripHandleSize.width(), h = kStripHandleSize.height();
      const QRect outer = part.adjusted(-w, -h, w, h), middle = part.adjusted(-w / 2, -h / 2, w / 2, h / 2);
      painter.setClipRegion(QRegion(outer) - QRegion(middle));
      painter.fillRect(geometry(), mark);
      painter.setClipRegion(QRegion(middle) - QRegion(part));
      painter.fillRect(geometry(), ownOutline.isValid() ? ownOutline : grey);
      return;
    }
    for (int i = 0; i < 8; ++i) {
      const QRect handle = stripHandleRect(frame_->partRect(), static_cast<Handle>(i), kStripHandleSize);
      if (!handle.intersects(geometry())) continue;
      // drawRect with a pen one pixel wide reaches a pixel beyond its rectangle, so the hollow
      // handle is reduced to cover the same area as a filled one.
      if (frame_->filled())
        painter.fillRect(handle, mark);
      else
        painter.drawRect(handle.adjusted(0, 0, -1, -1));
    }
  }

private:
  WindowSelectionFrame* frame_;
};

}  // namespace

WindowSelectionFrame::WindowSelectionFrame(IGlass* glass, QWidget* container) : glass_(glass) {
  const QWidget* framed = framedWindow(*glass);
  // Decided once, for the life of the frame: a top-level window other than the designed one gets
  // strips of its own on the desktop, while other parts get strips inside the container.
  onDesktop_ = framed && framed->isWindow() && framed != glass->editor()->getDesWin();
  for (QWidget*& strip : strips_) {
    strip = new SelectionStrip(this, onDesktop_ ? nullptr : container);
    if (onDesktop_) {
      // Small windows of their own that never take the activation or focus.
      strip->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
      strip->setAttribute(Qt::WA_ShowWithoutActivating);
    }
  }
}

WindowSelectionFrame::~WindowSelectionFrame() {
  // The frame must go before its container, which would otherwise delete the strips as its
  // children and leave these pointers dangling.
  for (QWidget* strip : strips_) delete strip;
}

// Moves, shows and repaints the strips for the current place of the part, and keeps the values for
// painting and hit testing.
void WindowSelectionFrame::place(bool filled, bool outline, const QColor& handleColour,
                                 const QColor& outlineColour) {
  QRect part = glass_->rectInDesign();
  bool shown = true;
  if (onDesktop_) {
    const QWidget* framed = framedWindow(*glass_);
    shown = framed && framed->isVisible();
    // Strips without a parent are placed in screen coordinates. With no window left the rectangle
    // is null, stripRects gives empty ones and the strips are hidden.
    part = framed ? QRect(framed->mapToGlobal(QPoint(0, 0)), framed->size()) : QRect();
  }
  // Compared before the new values are stored below, or no change would ever be seen.
  const bool changed = part != partRect_ || filled != filled_ || outline != outline_ ||
                       handleColour != handleColour_ || outlineColour != outlineColour_;
  partRect_ = part;
  filled_ = filled;
  outline_ = outline;
  handleColour_ = handleColour;
  outlineColour_ = outlineColour;
  const std::array<QRect, 4> rects = stripRects(part, kStripHandleSize);
  for (std::size_t i = 0; i < strips_.size(); ++i) {
    QWidget* strip = strips_[i];
    // Placed only when something changed: the pane places the strips from
    // its paint, and a strip moved or shown has the pane painted again.
    if (strip->geometry() != rects[i]) strip->setGeometry(rects[i]);
    // isHidden() is the strip's own state. isVisible() is also false while the container is
    // hidden, and would ask for setVisible again at each placing.
    if (const bool visible = shown && !rects[i].isEmpty(); strip->isHidden() == visible) strip->setVisible(visible);
    if (changed) strip->update();
  }
}

// The point must be in the coordinates of the last place(): those of the design, or of the screen
// for a frame on the desktop.
unsigned long WindowSelectionFrame::hitTest(QPoint point) const {
  return stripFrameHitTest(partRect_, point, kStripHandleSize, glass_->allowedEdges(), outline_);
}

SelectionFrame::SelectionFrame(bool direct) : handle_(direct ? kDirectHandleSize : kStripHandleSize) {}

// The mask may name both colours, and then one call sets them alike.
void SelectionFrame::setColours(const QColor& colour, unsigned long mask) {
  if (mask & kOutlineColourMask) outline_ = colour;
  if (mask & kHandleColourMask) handleColour_ = colour;
}

QColor SelectionFrame::colour(unsigned long which) const { return which == kOutlineColourMask ? outline_ : handleColour_; }

// A width of zero or less is ignored and the old one stays; the height below follows the same
// rule.
void SelectionFrame::setHandleWidth(int width) {
  if (width > 0) handle_.setWidth(width);
}

void SelectionFrame::setHandleHeight(int height) {
  if (height > 0) handle_.setHeight(height);
}

// Returns the previous setting so that a caller can restore it; any nonzero value is stored as 1.
int SelectionFrame::setDrawingEnabled(int enabled) { return std::exchange(drawing_, enabled ? 1 : 0); }

// Negative sizes are raised to 0, each direction on its own. The old size is returned.
QSize SelectionFrame::setBorderSize(QSize size) { return std::exchange(border_, size.expandedTo(QSize(0, 0))); }

int SelectionFrame::setSizingEnabled(int enabled) { return std::exchange(sizing_, enabled ? 1 : 0); }
