// Retained graphics: shapes and texts kept as objects in lists and drawn, in
// list order, into a graphic context (a window's picture, an image or a
// printed page). Each graphic has an id, an optional bundle (pen, fill and
// how it is drawn) and its own point test; a list lends its bundle to the
// graphics that have none. Rectangles include their minimum corner and
// exclude their maximum corner, as everywhere in the window library.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/classlib/gui/ground/igraphics.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class QPainter;

// Pen, fill and draw operation of a graphic.
class PLAT_EXPORT IGraphicBundle {
public:
  enum DrawOperation { fillAndFrame, frame, fill };
  // The first five are the common ones; the rest are the further hatch,
  // shade and texture patterns the platform's bundles offer.
  enum FillPattern {
    solid, hollow, diagonal, cross, dense, horizontal, vertical, forwardDiagonal, diagonalCross,
    dense1, dense2, dense3, dense5, dense6, dense7, checker, dots, bricks, weave
  };
  IGraphicBundle() = default;
  IGraphicBundle& setPenColor(const IColor& c) { pen_ = c; return *this; }
  IGraphicBundle& setFillColor(const IColor& c) { fill_ = c; return *this; }
  IGraphicBundle& setPenWidth(unsigned long w) { penWidth_ = w; return *this; }
  IGraphicBundle& setDrawOperation(DrawOperation op) { op_ = op; return *this; }
  IGraphicBundle& setFillPattern(FillPattern p) { pattern_ = p; return *this; }
  IColor penColor() const { return pen_; }
  IColor fillColor() const { return fill_; }
  unsigned long penWidth() const { return penWidth_; }
  DrawOperation drawOperation() const { return op_; }
  FillPattern fillPattern() const { return pattern_; }
  bool operator==(const IGraphicBundle&) const = default;
private:
  IColor pen_{IColor::black};
  IColor fill_{IColor::white};
  unsigned long penWidth_ = 1;
  DrawOperation op_ = fillAndFrame;
  FillPattern pattern_ = solid;
};

// Where graphics are drawn and measured. Without a painter it only measures.
class PLAT_EXPORT IGraphicContext {
public:
  IGraphicContext() = default;
  explicit IGraphicContext(QPainter& painter) : painter_(&painter) {}
  QPainter* painter() const { return painter_; }
  // The context's drawing surface (null for a context that only measures).
  using IPresSpaceHandle = QPainter*;
  IPresSpaceHandle handle() const { return painter_; }
  // The bundle a graphic without its own draws with (the enclosing list's).
  const IGraphicBundle& currentBundle() const { return bundle_; }
  void setCurrentBundle(const IGraphicBundle& b) { bundle_ = b; }
private:
  QPainter* painter_ = nullptr;
  IGraphicBundle bundle_;
};
using IPresSpaceHandle = IGraphicContext::IPresSpaceHandle;

class PLAT_EXPORT IGraphic {
public:
  virtual ~IGraphic();
  unsigned long id() const { return id_; }
  IGraphic& setId(unsigned long id) { id_ = id; return *this; }
  bool hasBundle() const { return bundle_.has_value(); }
  IGraphicBundle bundle() const { return bundle_.value_or(IGraphicBundle()); }
  IGraphic& setBundle(const IGraphicBundle& b) { bundle_ = b; return *this; }
  IGraphic& removeBundle() { bundle_.reset(); return *this; }
  // Draws with its own bundle, else the context's current one.
  void drawOn(IGraphicContext& gc) const;
  virtual IRectangle boundingRect(IGraphicContext& gc) const = 0;
  virtual bool containsPoint(const IPoint& p, IGraphicContext& gc) const;
  virtual IGraphic& moveTo(const IPoint& p) = 0;
protected:
  virtual void draw(IGraphicContext& gc, const IGraphicBundle& b) const = 0;
private:
  unsigned long id_ = 0;
  std::optional<IGraphicBundle> bundle_;
};

class PLAT_EXPORT IGRectangle : public IGraphic {
public:
  explicit IGRectangle(const IRectangle& r = IRectangle()) : rect_(r) {}
  IRectangle enclosingRect() const { return rect_; }
  IGRectangle& setEnclosingRect(const IRectangle& r) { rect_ = r; return *this; }
  IRectangle boundingRect(IGraphicContext&) const override { return rect_; }
  IGraphic& moveTo(const IPoint& p) override;
protected:
  void draw(IGraphicContext& gc, const IGraphicBundle& b) const override;
  IRectangle rect_;
};

// An ellipse in its enclosing rectangle; a circle from centre and radius.
class PLAT_EXPORT IGEllipse : public IGRectangle {
public:
  explicit IGEllipse(const IRectangle& r = IRectangle()) : IGRectangle(r) {}
  IGEllipse(const IPoint& centre, long radius)
      : IGRectangle(IRectangle(centre.x() - radius, centre.y() - radius, centre.x() + radius,
                               centre.y() + radius)) {}
  bool containsPoint(const IPoint& p, IGraphicContext& gc) const override;
protected:
  void draw(IGraphicContext& gc, const IGraphicBundle& b) const override;
};

// A slice of the ellipse in its rectangle: angles in degrees counter-clockwise
// as seen on the screen, from the positive x axis.
class PLAT_EXPORT IGPie : public IGRectangle {
public:
  explicit IGPie(const IRectangle& r = IRectangle(), double start = 0, double sweep = 0)
      : IGRectangle(r), start_(start), sweep_(sweep) {}
  double startAngle() const { return start_; }
  double sweepAngle() const { return sweep_; }
  IGPie& setStartAngle(double a) { start_ = a; return *this; }
  IGPie& setSweepAngle(double a) { sweep_ = a; return *this; }
protected:
  void draw(IGraphicContext& gc, const IGraphicBundle& b) const override;
private:
  double start_, sweep_;
};

class PLAT_EXPORT IGLine : public IGraphic {
public:
  IGLine(const IPoint& from = IPoint(), const IPoint& to = IPoint()) : from_(from), to_(to) {}
  IPoint startingPoint() const { return from_; }
  IPoint endingPoint() const { return to_; }
  IGLine& setStartingPoint(const IPoint& p) { from_ = p; return *this; }
  IGLine& setEndingPoint(const IPoint& p) { to_ = p; return *this; }
  IRectangle boundingRect(IGraphicContext&) const override;
  IGraphic& moveTo(const IPoint& p) override;
protected:
  void draw(IGraphicContext& gc, const IGraphicBundle& b) const override;
private:
  IPoint from_, to_;
};

class PLAT_EXPORT IGPolyline : public IGraphic {
public:
  explicit IGPolyline(std::vector<IPoint> points = {}) : points_(std::move(points)) {}
  const std::vector<IPoint>& points() const { return points_; }
  IGPolyline& setPoints(std::vector<IPoint> p) { points_ = std::move(p); return *this; }
  IRectangle boundingRect(IGraphicContext&) const override;
  IGraphic& moveTo(const IPoint& p) override;
protected:
  void draw(IGraphicContext& gc, const IGraphicBundle& b) const override;
private:
  std::vector<IPoint> points_;
};

// A closed shape through its points, filled and outlined by its bundle's
// draw operation.
class PLAT_EXPORT IGPolygon : public IGPolyline {
public:
  explicit IGPolygon(std::vector<IPoint> points = {}) : IGPolyline(std::move(points)) {}
protected:
  void draw(IGraphicContext& gc, const IGraphicBundle& b) const override;
};

// A text whose position is the top-left corner of its text box. A turned
// string reads upward, a quarter turn counter-clockwise: its box is as wide as
// the text is high and as high as the text is wide.
class PLAT_EXPORT IGString : public IGraphic {
public:
  IGString(const IString& text = IString(), const IPoint& position = IPoint(),
           const IFont& font = IFont())
      : text_(text), position_(position), font_(font) {}
  IString text() const { return text_; }
  IGString& setText(const IString& t) { text_ = t; return *this; }
  IPoint position() const { return position_; }
  const IFont& font() const { return font_; }
  IGString& setFont(const IFont& f) { font_ = f; return *this; }
  bool isTurned() const { return turned_; }
  IGString& setTurned(bool t) { turned_ = t; return *this; }
  // What of the text lies outside the box is not drawn (an empty box: no
  // clipping).
  IGString& setClipBox(const IRectangle& box) { clip_ = box; return *this; }
  IRectangle clipBox() const { return clip_; }
  // Text width and character height in the string's font.
  ISize textSize() const;
  IRectangle boundingRect(IGraphicContext&) const override;
  IGraphic& moveTo(const IPoint& p) override { position_ = p; return *this; }
protected:
  void draw(IGraphicContext& gc, const IGraphicBundle& b) const override;
private:
  IString text_;
  IPoint position_;
  IFont font_;
  bool turned_ = false;
  IRectangle clip_;
};

// An ordered list of graphics it owns, itself a graphic: lists nest, and a
// list's bundle is what its members without a bundle draw with.
class PLAT_EXPORT IGList : public IGraphic {
public:
  IGList() = default;
  IGList(const IGList&) = delete;
  IGList& operator=(const IGList&) = delete;
  ~IGList() override;
  // The list takes ownership; the returned reference stays valid while the
  // graphic is in the list.
  template <class G> G& add(std::unique_ptr<G> g) {
    G& ref = *g;
    items_.push_back(std::move(g));
    return ref;
  }
  // Inserts before position index (0 is the front, drawn first).
  IGraphic& insert(size_t index, std::unique_ptr<IGraphic> g);
  // Takes out the first graphic with this id; null when there is none.
  std::unique_ptr<IGraphic> removeId(unsigned long id);
  void clear() { items_.clear(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  IGraphic& at(size_t i) const { return *items_.at(i); }
  template <class G> G& as(size_t i) const { return dynamic_cast<G&>(at(i)); }
  // The union of the members' bounds; (0, 0, 0, 0) when empty.
  IRectangle boundingRect(IGraphicContext& gc) const override;
  bool containsPoint(const IPoint& p, IGraphicContext& gc) const override;
  // Moves every member by the shift of the list's bounds to p.
  IGraphic& moveTo(const IPoint& p) override;
protected:
  void draw(IGraphicContext& gc, const IGraphicBundle& b) const override;
private:
  std::vector<std::unique_ptr<IGraphic>> items_;
};

// The union of two rectangles, an empty one counting as nothing.
PLAT_EXPORT IRectangle unionOf(const IRectangle& a, const IRectangle& b);
// r grown by n pixels on every side.
PLAT_EXPORT IRectangle expandedBy(const IRectangle& r, long n);
