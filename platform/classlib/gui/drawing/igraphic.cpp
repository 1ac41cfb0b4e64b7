/*
 * Draws graphic objects (shapes, text and lists of them) through QPainter and answers their bounds
 * and hit tests. Callers enter through IGraphic::drawOn, which picks the bundle of colours, pen
 * and fill, guards the painter's state and calls the object's own draw. Shapes then set pen and
 * brush with applyBundle, while text takes just the pen colour. A list hands its bundle on through
 * the context, so nested objects without a bundle inherit it. Rectangles have an exclusive lower
 * right corner throughout, which explains the steps of one pixel in the bounds and outlines.
 */
#include "platform/classlib/gui/drawing/igraphic.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "platform/classlib/gui/ground/fontdata.h"
#include "platform/classlib/gui/windows/windowimpl.h"

namespace {

QColor toQColor(const IColor& c) { return QColor(c.redMix(), c.greenMix(), c.blueMix()); }

// TexturePattern is only a marker for fillBrush, which then builds the real brush from the 8 x 8
// cells. A new texture pattern needs its case here and its rows in textureBrush, where a pattern
// not named is drawn as weave. Values without a case are filled solid.
Qt::BrushStyle brushStyle(IGraphicBundle::FillPattern p) {
  switch (p) {
    case IGraphicBundle::hollow: return Qt::NoBrush;
    case IGraphicBundle::diagonal: return Qt::BDiagPattern;
    case IGraphicBundle::cross: return Qt::CrossPattern;
    case IGraphicBundle::dense: return Qt::Dense4Pattern;
    case IGraphicBundle::horizontal: return Qt::HorPattern;
    case IGraphicBundle::vertical: return Qt::VerPattern;
    case IGraphicBundle::forwardDiagonal: return Qt::FDiagPattern;
    case IGraphicBundle::diagonalCross: return Qt::DiagCrossPattern;
    case IGraphicBundle::dense1: return Qt::Dense1Pattern;
    case IGraphicBundle::dense2: return Qt::Dense2Pattern;
    case IGraphicBundle::dense3: return Qt::Dense3Pattern;
    case IGraphicBundle::dense5: return Qt::Dense5Pattern;
    case IGraphicBundle::dense6: return Qt::Dense6Pattern;
    case IGraphicBundle::dense7: return Qt::Dense7Pattern;
    case IGraphicBundle::checker:
    case IGraphicBundle::dots:
    case IGraphicBundle::bricks:
    case IGraphicBundle::weave: return Qt::TexturePattern;
    case IGraphicBundle::solid: break;
  }
  return Qt::SolidPattern;
}

// The 8 x 8 cells of the texture patterns, one byte a row, bit 7 leftmost.
QBrush textureBrush(const QColor& colour, IGraphicBundle::FillPattern p) {
  static const unsigned char checker[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};
  static const unsigned char dots[8] = {0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00, 0x00};
  static const unsigned char bricks[8] = {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08};
  static const unsigned char weave[8] = {0x88, 0x54, 0x22, 0x45, 0x88, 0x15, 0x22, 0x51};
  const unsigned char* rows = p == IGraphicBundle::checker ? checker
                              : p == IGraphicBundle::dots  ? dots
                              : p == IGraphicBundle::bricks ? bricks
                                                            : weave;
  // A coloured image, clear between the strokes as Qt's own patterns are;
  // an image texture needs no screen (a pixmap would).
  QImage cell(8, 8, QImage::Format_ARGB32);
  cell.fill(Qt::transparent);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if ((rows[y] >> (7 - x)) & 1) cell.setPixelColor(x, y, colour);
  return QBrush(cell);
}

QBrush fillBrush(const IGraphicBundle& b) {
  const QColor colour = toQColor(b.fillColor());
  const Qt::BrushStyle style = brushStyle(b.fillPattern());
  // A QBrush made from a colour and TexturePattern alone would have no image to paint, so that
  // style takes the other path.
  return style == Qt::TexturePattern ? textureBrush(colour, b.fillPattern()) : QBrush(colour, style);
}

// Sets the painter's pen and brush for the bundle; false when nothing of the
// shape would be drawn.
void applyBundle(QPainter& p, const IGraphicBundle& b) {
  // Frame and fill are each tested by excluding the other, so any further operation gets both
  // outline and filling.
  const bool framed = b.drawOperation() != IGraphicBundle::fill;
  const bool filled = b.drawOperation() != IGraphicBundle::frame;
  if (framed) {
    QPen pen(toQColor(b.penColor()));
    // A bundle width of 0 still draws one pixel; for Qt a width of 0 would mean a cosmetic pen,
    // which ignores scaling.
    pen.setWidth(int(std::max<unsigned long>(1, b.penWidth())));
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
  } else {
    p.setPen(Qt::NoPen);
  }
  // A default QBrush paints nothing, which leaves the inside of a framed shape as it was.
  p.setBrush(filled ? fillBrush(b) : QBrush());
}

// The rectangle a shape is drawn in: Qt outlines a rectangle one pixel beyond
// its width, so the outline is drawn one pixel smaller to stay within the
// exclusive corner.
QRect outlineRect(const IRectangle& r) { return QRect(int(r.minX()), int(r.minY()), int(r.width() - 1), int(r.height() - 1)); }

}  // namespace

IRectangle unionOf(const IRectangle& a, const IRectangle& b) {
  // Empty means that both sides are 0. Such a rectangle is skipped rather than merged, or its
  // corner at the origin would stretch the union: an empty one with (10,10)-(20,20) gives
  // (10,10)-(20,20), not (0,0)-(20,20). A rectangle with just one side 0 still counts.
  const bool aEmpty = a.width() == 0 && a.height() == 0;
  const bool bEmpty = b.width() == 0 && b.height() == 0;
  if (aEmpty) return b;
  if (bEmpty) return a;
  return IRectangle(std::min(a.minX(), b.minX()), std::min(a.minY(), b.minY()),
                    std::max(a.maxX(), b.maxX()), std::max(a.maxY(), b.maxY()));
}

// Grows by n on all four sides, so the size changes by 2n: (10,10)-(20,20) by 2 gives
// (8,8)-(22,22). A negative n shrinks, and nothing here stops the corners from crossing.
IRectangle expandedBy(const IRectangle& r, long n) {
  return IRectangle(r.minX() - n, r.minY() - n, r.maxX() + n, r.maxY() + n);
}

IGraphic::~IGraphic() = default;

// The entry point for drawing. The draw methods use the painter without a check, so the null test
// here is what they rely on. The object's own bundle wins over the context's current one.
void IGraphic::drawOn(IGraphicContext& gc) const {
  if (!gc.painter()) return;
  const IGraphicBundle b = bundle_.value_or(gc.currentBundle());
  // The draw methods change pen, brush, font, clip, rotation and antialiasing and leave them set;
  // save and restore keep that from reaching the next object.
  gc.painter()->save();
  draw(gc, b);
  gc.painter()->restore();
}

// The general hit test takes the whole bounding box; shapes that fill less of it override this.
bool IGraphic::containsPoint(const IPoint& p, IGraphicContext& gc) const {
  return boundingRect(gc).contains(p);
}

IGraphic& IGRectangle::moveTo(const IPoint& p) {
  rect_.moveTo(p);
  return *this;
}

void IGRectangle::draw(IGraphicContext& gc, const IGraphicBundle& b) const {
  if (rect_.width() <= 0 || rect_.height() <= 0) return;
  QPainter& p = *gc.painter();
  applyBundle(p, b);
  p.drawRect(outlineRect(rect_));
}

bool IGEllipse::containsPoint(const IPoint& p, IGraphicContext&) const {
  // The size test also keeps the divisions below from dividing by zero.
  if (!rect_.contains(p) || rect_.width() <= 0 || rect_.height() <= 0) return false;
  const double a = double(rect_.width()) / 2, b = double(rect_.height()) / 2;
  // Measures from the centre of the pixel, hence the 0.5. In a 10 x 10 box at the origin, pixel
  // (0,5) gives (20.25 + 0.25) / 25 = 0.82 and is inside, while the corner (0,0) gives 40.5 / 25 =
  // 1.62 and is outside. The inside hits even when the ellipse is drawn hollow.
  const double x = double(p.x()) + 0.5 - (double(rect_.minX()) + a);
  const double y = double(p.y()) + 0.5 - (double(rect_.minY()) + b);
  return (x * x) / (a * a) + (y * y) / (b * b) <= 1.0;
}

void IGEllipse::draw(IGraphicContext& gc, const IGraphicBundle& b) const {
  if (rect_.width() <= 0 || rect_.height() <= 0) return;
  QPainter& p = *gc.painter();
  p.setRenderHint(QPainter::Antialiasing);
  applyBundle(p, b);
  p.drawEllipse(outlineRect(rect_));
}

void IGPie::draw(IGraphicContext& gc, const IGraphicBundle& b) const {
  if (rect_.width() <= 0 || rect_.height() <= 0 || !(sweep_ > 0)) return;
  QPainter& p = *gc.painter();
  p.setRenderHint(QPainter::Antialiasing);
  applyBundle(p, b);
  // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock: a sweep of
  // 90 is passed as 1440. The conversion to int cuts off anything finer.
  p.drawPie(outlineRect(rect_), int(start_ * 16), int(sweep_ * 16));
}

IRectangle IGLine::boundingRect(IGraphicContext&) const {
  // The end points may come in any order. The added 1 makes the far corner exclusive, so a level
  // line from (0,5) to (10,5) has a box of 11 x 1 rather than one without height. The pen width is
  // not counted.
  return IRectangle(std::min(from_.x(), to_.x()), std::min(from_.y(), to_.y()),
                    std::max(from_.x(), to_.x()) + 1, std::max(from_.y(), to_.y()) + 1);
}

IGraphic& IGLine::moveTo(const IPoint& p) {
  // Taken before from_ changes, since the other end moves by the same distance. p becomes the
  // line's start point.
  const IPoint shift = p - from_;
  from_ = p;
  to_ = to_ + shift;
  return *this;
}

void IGLine::draw(IGraphicContext& gc, const IGraphicBundle& b) const {
  QPainter& p = *gc.painter();
  applyBundle(p, b);
  p.drawLine(int(from_.x()), int(from_.y()), int(to_.x()), int(to_.y()));
}

IRectangle IGPolyline::boundingRect(IGraphicContext&) const {
  // No points give an empty rectangle, which unionOf ignores when a list adds up its items; it
  // also protects the access to points_[0].
  if (points_.empty()) return IRectangle();
  long x0 = points_[0].x(), y0 = points_[0].y(), x1 = x0, y1 = y0;
  for (const IPoint& q : points_) {
    x0 = std::min(x0, q.x());
    y0 = std::min(y0, q.y());
    x1 = std::max(x1, q.x());
    y1 = std::max(y1, q.y());
  }
  return IRectangle(x0, y0, x1 + 1, y1 + 1);
}

IGraphic& IGPolyline::moveTo(const IPoint& p) {
  if (points_.empty()) return *this;
  // The first point lands on p and the rest keep their distance from it. The shift is held in a
  // variable because the loop overwrites points_[0] first.
  const IPoint shift = p - points_[0];
  for (IPoint& q : points_) q = q + shift;
  return *this;
}

void IGPolyline::draw(IGraphicContext& gc, const IGraphicBundle& b) const {
  QPainter& p = *gc.painter();
  applyBundle(p, b);
  QPolygon poly;
  for (const IPoint& q : points_) poly << QPoint(int(q.x()), int(q.y()));
  // An open line: Qt neither joins the last point to the first nor fills it, so the brush has no
  // effect here.
  p.drawPolyline(poly);
}

void IGPolygon::draw(IGraphicContext& gc, const IGraphicBundle& b) const {
  QPainter& p = *gc.painter();
  applyBundle(p, b);
  QPolygon poly;
  for (const IPoint& q : points()) poly << QPoint(int(q.x()), int(q.y()));
  // Unlike drawPolyline this closes the shape and fills it with the brush; where the outline
  // crosses itself, Qt's default odd-even rule decides what is inside.
  p.drawPolygon(poly);
}

ISize IGString::textSize() const {
  // Empty text has no width but keeps the height of a line, so its box still counts in a union.
  if (text_.size() == 0) return ISize(0, long(font_.maxCharHeight()));
  return ISize(long(font_.textWidth(text_)), long(font_.maxCharHeight()));
}

IRectangle IGString::boundingRect(IGraphicContext&) const {
  const ISize s = textSize();
  // Turned text swaps the sides: 40 x 12 takes a box of 12 x 40 at the same position.
  return IRectangle(position_, turned_ ? ISize(s.height(), s.width()) : s);
}

void IGString::draw(IGraphicContext& gc, const IGraphicBundle& b) const {
  if (text_.size() == 0) return;
  QPainter& p = *gc.painter();
  p.setFont(font_.data().font);
  p.setPen(toQColor(b.penColor()));
  const ISize s = textSize();
  // Set before the turn below, so the clip is in the same untransformed coordinates as position_.
  // A clip without area means no clipping.
  if (clip_.width() > 0 && clip_.height() > 0)
    p.setClipRect(QRect(int(clip_.minX()), int(clip_.minY()), int(clip_.width()), int(clip_.height())));
  if (turned_) {
    // The origin goes to the lower left corner of the turned box, and the text then runs upwards.
    // For position (10,20) and a text of 40 x 12 it is (10,60); after the turn the text's end lies
    // at y = 20 and its lower edge at x = 22, which fills the box boundingRect reports.
    p.translate(double(position_.x()), double(position_.y() + s.width()));
    p.rotate(-90);
    p.drawText(QRect(0, 0, int(s.width()), int(s.height())), Qt::AlignLeft | Qt::AlignTop,
               toQ(text_));
  } else {
    p.drawText(QRect(int(position_.x()), int(position_.y()), int(s.width()), int(s.height())),
               Qt::AlignLeft | Qt::AlignTop, toQ(text_));
  }
}

IGList::~IGList() = default;

IGraphic& IGList::insert(size_t index, std::unique_ptr<IGraphic> g) {
  // The reference is taken before g is moved from, so g must not be null. It points at the object
  // itself, not at the vector's slot, and stays valid through later inserts for as long as the
  // object lives.
  IGraphic& ref = *g;
  // An index past the end appends.
  items_.insert(items_.begin() + long(std::min(index, items_.size())), std::move(g));
  return ref;
}

// Hands the first item with that id back to the caller, who then owns it; null when there is none.
// Lists inside this list are not searched.
std::unique_ptr<IGraphic> IGList::removeId(unsigned long id) {
  for (auto it = items_.begin(); it != items_.end(); ++it)
    if ((*it)->id() == id) {
      std::unique_ptr<IGraphic> g = std::move(*it);
      items_.erase(it);
      return g;
    }
  return nullptr;
}

IRectangle IGList::boundingRect(IGraphicContext& gc) const {
  IRectangle r;
  for (const auto& g : items_) r = unionOf(r, g->boundingRect(gc));
  return r;
}

bool IGList::containsPoint(const IPoint& p, IGraphicContext& gc) const {
  return std::any_of(items_.begin(), items_.end(),
                     [&](const auto& g) { return g->containsPoint(p, gc); });
}

IGraphic& IGList::moveTo(const IPoint& p) {
  IGraphicContext gc;
  // Worked out once, before any item moves, because the combined box changes with the first one.
  const IPoint shift = p - boundingRect(gc).topLeft();
  for (auto& g : items_) {
    IGraphicContext m;
    g->moveTo(g->boundingRect(m).topLeft() + shift);
  }
  return *this;
}

void IGList::draw(IGraphicContext& gc, const IGraphicBundle& b) const {
  const IGraphicBundle outer = gc.currentBundle();
  // Items without a bundle of their own pick this one up in drawOn. The painter's restore does not
  // cover the context, so the outer bundle is put back by hand for the objects drawn after the
  // list.
  gc.setCurrentBundle(b);
  // Later items are painted over earlier ones, so the index given to insert sets the stacking
  // order.
  for (const auto& g : items_) g->drawOn(gc);
  gc.setCurrentBundle(outer);
}
