/*
 * Keeps a chart's points, builds the graphics that show them and places these in the window.
 * Points live in vectors sorted by item and group, one shown and one being collected; setters edit
 * the current point, and constructGraph() makes the collected set the shown one. initializeGraph()
 * makes the tree of lists for the chart type, _constructGraph() fills it from the points,
 * adjustLayout() measures and places, and draw() paints. The points borrow pointers to graphics
 * the lists own, so clearing the lists must be followed by _constructGraph() before those pointers
 * are used.
 */
#include "gui/controlkit/chart/graph.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>

#include "gui/controlkit/chart/chartgeometry.h"
#include "gui/controlkit/chart/ellipseinfo.h"
#include "platform/classlib/iexception.h"

namespace cg = chartgeometry;

namespace controlkit {

namespace {

// The chart's sixteen standard colours, by the numbers its defaults use.
IColor standardColour(unsigned long n) {
  static const unsigned char table[16][3] = {
      {255, 255, 255}, {0, 0, 255},   {255, 0, 0},     {255, 0, 255},
      {0, 255, 0},     {0, 128, 128}, {255, 255, 0},   {0, 0, 0},
      {204, 204, 204}, {0, 0, 128},   {128, 0, 0},     {128, 0, 128},
      {0, 128, 0},     {0, 255, 255}, {128, 128, 0},   {128, 128, 128}};
  // The remainder keeps any number inside the table: 17 gives the same blue as 1.
  const unsigned char* c = table[n % 16];
  return IColor(c[0], c[1], c[2]);
}
constexpr unsigned long kText = 7;
constexpr unsigned long kLegendPen = 5;

IString decimal(long v) { return IString(std::to_string(v).c_str()); }

// Ownership goes to the list; the returned reference is what the Graph members and the points keep
// as a plain pointer, good until that list is cleared.
template <class G> G& addTo(IGList& list, std::unique_ptr<G> g) { return list.add(std::move(g)); }

IGList& newList(IGList& parent, unsigned long id = 0) {
  IGList& l = parent.add(std::make_unique<IGList>());
  l.setId(id);
  return l;
}

// Pen and fill get the same colour, so one bundle serves text, lines and filled shapes. Callers
// that want an outline or another fill change the bundle afterwards.
IGraphicBundle penBundle(const IColor& pen, unsigned long width = 1) {
  IGraphicBundle b;
  b.setPenColor(pen).setFillColor(pen).setPenWidth(width);
  return b;
}

IGraphicBundle datumBundle(const GraphDatum& d) {
  IGraphicBundle b;
  d.adjustBundle(b, true);
  return b;
}

}  // namespace

// Brings any number into 1 to kFillStyles. kFillStyles itself stays as it is, kFillStyles + 1
// leaves remainder 0 and becomes 1, and 0 becomes 1 as well.
unsigned long GraphDatum::fillStyleOf(long style) {
  const unsigned long s = static_cast<unsigned long>(style) % (kFillStyles + 1);
  return s == 0 ? 1 : s;
}

IGraphicBundle::FillPattern GraphDatum::fillPatternOf(unsigned long style) {
  using P = IGraphicBundle;
  static const P::FillPattern patterns[kFillStyles] = {
      P::solid,  P::hollow, P::diagonal, P::cross,  P::dense,  P::horizontal, P::vertical,
      P::forwardDiagonal, P::diagonalCross, P::dense1, P::dense2, P::dense3, P::dense5,
      P::dense6, P::dense7, P::checker,  P::dots,   P::bricks, P::weave};
  // Styles count from 1 and the table from 0: style 1 is solid, style 2 hollow. fillStyleOf()
  // keeps the index inside the table for any argument.
  return patterns[fillStyleOf(static_cast<long>(style)) - 1];
}

void GraphDatum::adjustBundle(IGraphicBundle& b, int outline) const {
  b.setFillColor(fillColour).setPenColor(fillColour);
  // Style 0 means that no style was chosen: the bundle keeps its own pattern and the pen stays in
  // the fill colour.
  if (fillStyle == 0) return;
  const unsigned long style = fillStyleOf(fillStyle);
  b.setFillPattern(fillPatternOf(style));
  // A solid shape gets a black edge when an outline is wanted; the other styles keep the pen in
  // the fill colour, which also draws their pattern's edge.
  if (style == 1 && outline) b.setPenColor(standardColour(kText));
}

// Pushes the point's colour and style to its filled shapes. The pointers are null for points still
// being collected, and those are skipped. Marker and line segment are not touched; recolourDatum()
// sets their bundles.
void GraphDatum::updateGraphicInfoFromState() {
  const IGraphicBundle b = datumBundle(*this);
  for (IGraphic* shape : {static_cast<IGraphic*>(bar), static_cast<IGraphic*>(slice),
                          static_cast<IGraphic*>(legendSquare)})
    if (shape) shape->setBundle(b);
}

void GraphDatum::setfillColour(const IColor& colour) {
  fillColour = colour;
  updateGraphicInfoFromState();
}

void GraphDatum::setfillStyle(unsigned long style) {
  // The number is brought into range before the comparison, so 0 and 1 count as the same style and
  // the field holds 1 to kFillStyles after the call.
  const long s = static_cast<long>(fillStyleOf(static_cast<long>(style)));
  if (s == fillStyle) return;
  fillStyle = s;
  updateGraphicInfoFromState();
}

void GraphDatum::setLabel(const IString& text) {
  this->text = text;
  if (label) label->setText(text);
}

IString GraphDatum::asString() const {
  return IString("Datum( index:") + decimal(item) + ", group:" + decimal(group) + ", value:" + decimal(value) + ")";
}

// The fonts are stored before initializeGraph(), which already gives them to the strings it makes.
// The texts can be set only after it, because it creates the three strings; the layout comes last
// since it measures them.
Graph::Graph(unsigned long graphStyles, const IString& title, const IString& xAxisLabel,
             const IString& yAxisLabel, const ISize& size)
    : size_(size), styles_(graphStyles), current_() {
  highlightBar_ = std::make_unique<IGRectangle>();
  highlightBar_->setId(0xfff7);
  highlightSlice_ = std::make_unique<IGPie>();
  highlightSlice_->setId(0xfff6);
  // The fonts areas 1, 3, 5 and 10 hold until they are set.
  fonts_.emplace(1, IFont("Times New Roman", 22));
  fonts_.emplace(3, IFont("MS Sans Serif", 12));
  fonts_.emplace(5, IFont("MS Sans Serif", 8));
  fonts_.emplace(10, IFont("MS Sans Serif", 7));
  initializeGraph();
  title_->setText(title);
  xAxisLabel_->setText(xAxisLabel);
  yAxisLabel_->setText(yAxisLabel);
  adjustLayout();
}

Graph::~Graph() = default;

// Point labels are drawn on the chart unless a legend by point already carries the texts. A bar
// chart shows them in either case. labelHeight() is 0 when this is false, so no room is kept for
// them.
bool Graph::usingAxisLabels() const {
  return !usingLegend() || checkForGraphType(GraphStyle::bar) ||
         legendType() == GraphStyle::legendPerGroup;
}

// Changes the style bits and builds the whole tree anew. The order matters: initializeGraph()
// reads styles_ and destroys the old graphics, which leaves the pointers in shown_ stale until
// _constructGraph() replaces them, and adjustLayout() uses those pointers.
void Graph::restyle(unsigned long styles) {
  if (styles == styles_) return;
  styles_ = styles;
  initializeGraph();
  applyAreaFonts();
  _constructGraph();
  adjustLayout();
}

void Graph::settitlePlacement(unsigned long placement) {
  restyle((styles_ & ~GraphStyle::titleMask) | (placement & GraphStyle::titleMask));
}

void Graph::setlegendType(unsigned long type) {
  restyle((styles_ & ~GraphStyle::legendMask) | (type & GraphStyle::legendMask));
}

void Graph::setusingLegend(int on) {
  // A legend that is already on keeps its type; a type is chosen only when the legend is switched
  // on.
  if ((on != 0) == usingLegend()) return;
  const bool pie = checkForGraphType(GraphStyle::pie);
  setlegendType(on ? (pie ? GraphStyle::legendPerPoint : GraphStyle::legendPerGroup) : 0);
}

// Changes the type bits while keeping pie apart from bar and line. On a bar chart a request for
// bar and pie gives pie; on a pie chart the same request gives bar. A caller can therefore add the
// bit of the wanted type to the present ones.
void Graph::setgraphType(unsigned long type) {
  type &= GraphStyle::typeMask;
  const unsigned long current = styles_ & GraphStyle::typeMask;
  if (type == current) return;
  if (type & GraphStyle::pie) {
    if (!(current & GraphStyle::pie))
      type = GraphStyle::pie;
    else if (type & ~GraphStyle::pie)
      type &= ~GraphStyle::pie;
  }
  // A shown highlight stays only where the new type draws its kind: the
  // slice's on a pie chart, the bar's on a bar chart.
  if (highlightShown_)
    highlightShown_ = checkForGraphType(GraphStyle::pie) ? (type & GraphStyle::pie) != 0
                                                         : (type & GraphStyle::bar) != 0;
  // The highlight was decided above, while styles_ still held the old type; restyle() overwrites
  // it.
  restyle((styles_ & ~GraphStyle::typeMask) | type);
}

void Graph::setattributes(unsigned long styles) {
  const unsigned long before = styles_;
  if ((styles ^ styles_) & GraphStyle::titleMask) settitlePlacement(styles);
  if ((styles ^ styles_) & GraphStyle::legendMask) setlegendType(styles);
  if ((styles ^ styles_) & GraphStyle::typeMask) setgraphType(styles);
  styles_ = styles;
  // Compared with the styles at entry, because styles_ already equals the new value here. The
  // border needs a layout but no new tree.
  if ((styles ^ before) & GraphStyle::border) adjustLayout();
}

// The tree: plot background, border, title, the chart lists of the graph
// type, the legend. Frame graphics two chart lists share belong to the bar
// list when there is one.
void Graph::initializeGraph() {
  // The texts are copied before main_.clear() destroys the strings that hold them. On the first
  // call there are no strings yet and the stand-by texts are used.
  const IString titleText = title_ ? title_->text() : IString("Temporary title");
  const IString xText = xAxisLabel_ ? xAxisLabel_->text() : IString("Temporary X AxisLabel");
  const IString yText = yAxisLabel_ ? yAxisLabel_->text() : IString("Y AxisLabel");
  main_.clear();
  unshown_.clear();
  // Has to stay the first entry of main_: draw() puts the slice highlight in just before entry 1,
  // which is above this background and below the slices.
  plotBackground_ = &addTo(main_, std::make_unique<IGRectangle>());
  border_ = &addTo(main_, std::make_unique<IGRectangle>());
  IGraphicBundle hollow;
  hollow.setDrawOperation(IGraphicBundle::frame);
  border_->setBundle(hollow);
  title_ = &addTo(main_, std::make_unique<IGString>(titleText));
  lineList_ = barList_ = pieList_ = nullptr;
  const bool pie = checkForGraphType(GraphStyle::pie);
  if (pie) {
    pieList_ = &newList(main_, 0xfffe);
    groupLabels_ = &newList(*pieList_);
    pieSlices_ = &newList(*pieList_);
  } else {
    // Lists the chart type does not use are still made, but under unshown_, which draw() does not
    // walk. The list pointers are thus valid for any type, and _constructGraph() can fill them
    // without asking for it.
    pieSlices_ = &newList(unshown_);
  }
  IGList* frame = nullptr;
  if (!pie && checkForGraphType(GraphStyle::bar)) {
    barList_ = &newList(main_, 0xffff);
    groupLabels_ = &newList(*barList_);
    bars_ = &newList(*barList_);
    frame = barList_;
  } else {
    bars_ = &newList(unshown_);
    if (!pie) groupLabels_ = &newList(unshown_);
  }
  if (!pie && checkForGraphType(GraphStyle::line)) {
    lineList_ = &newList(main_, 0xfff5);
    lineSegments_ = &newList(*lineList_);
    lineMarkers_ = &newList(*lineList_);
    if (!frame) frame = lineList_;
  } else {
    lineSegments_ = &newList(unshown_);
    lineMarkers_ = &newList(unshown_);
  }
  // A pie chart has no frame, so its axes, axis labels and tick labels go to unshown_. On a chart
  // with bars and lines the bar list holds them, which keeps them from being drawn twice.
  IGList& holder = frame ? *frame : unshown_;
  xAxisLabel_ = &addTo(holder, std::make_unique<IGString>(xText));
  yAxisLabel_ = &addTo(holder, std::make_unique<IGString>(yText));
  yAxisLabel_->setTurned(true);
  xAxis_ = &addTo(holder, std::make_unique<IGLine>());
  yAxis_ = &addTo(holder, std::make_unique<IGLine>());
  tickLabels_ = &newList(holder, 0xfff4);
  // Follows usingAxisLabels(): labels that would repeat a legend by point are made but not drawn,
  // and so are those of a pie chart.
  datumLabels_ = &newList(usingAxisLabels() && !pie ? holder : unshown_, 0xfffd);
  legendList_ = &newList(usingLegend() ? main_ : unshown_, 0xfffc);
  legendBackground_ = &addTo(*legendList_, std::make_unique<IGRectangle>());
  legendSquares_ = &newList(*legendList_);
  legendStrings_ = &newList(*legendList_);
  applyAreaFonts();
}

// The title and the axis labels; the strings made per datum take their
// area's font when they are made.
void Graph::applyAreaFonts() {
  title_->setFont(areasFont(1));
  xAxisLabel_->setFont(areasFont(3));
  yAxisLabel_->setFont(areasFont(3));
}

// The font an area really shows. The default mark wins over a stored font, which stays in fonts_
// and shows again once the mark is cleared. An area without a stored font falls back to the
// window's font.
IFont Graph::areasFont(unsigned long area) const {
  const auto stored = fonts_.find(area);
  if (stored == fonts_.end() || isAreasFontDefault(area)) return windowFont_;
  return stored->second;
}

bool Graph::isAreasFontDefault(unsigned long area) const {
  // The area number is the bit number: area 5 is tested by shifting 5 places. Areas from 32 on are
  // answered without a shift, which could be wider than the type.
  return area < 32 ? (fontDefaults_ >> area) & 1 : false;
}

void Graph::setAreasFontDefault(unsigned long area, int isDefault) {
  if (area >= 32) return;
  const unsigned long bit = 1ul << area;
  fontDefaults_ = isDefault ? fontDefaults_ | bit : fontDefaults_ & ~bit;
}

int Graph::setAreasFont(const IFont& font, unsigned long area) {
  // Read before the mark is cleared, since clearing it can by itself change what areasFont()
  // returns. The result of the call tells whether the visible font changed.
  const IFont old = areasFont(area);
  setAreasFontDefault(area, 0);
  switch (area) {
    case 1: settitleFont(font); break;
    case 3: setaxisLabelFont(font); break;
    // The label setter ignores the stored font; when that font was behind
    // the default mark, the labels take it now all the same.
    case 5:
      if (!setlabelFont(font)) return relayoutIfFontChanged(old, area);
      break;
    case 10: setlegendFont(font); break;
    default: return 0;
  }
  return !sameFont(old, areasFont(area));
}

void Graph::settitleFont(const IFont& font) {
  fonts_.insert_or_assign(1, font);
  title_->setFont(font);
  adjustLayout();
}

void Graph::setaxisLabelFont(const IFont& font) {
  fonts_.insert_or_assign(3, font);
  xAxisLabel_->setFont(font);
  yAxisLabel_->setFont(font);
  // The group labels share the axis label font; _constructGraph() gives them the same area 3 font
  // when it makes them.
  setFontOfIGStrings(*groupLabels_, font);
  adjustLayout();
}

void Graph::setlegendFont(const IFont& font) {
  fonts_.insert_or_assign(10, font);
  setFontOfIGStrings(*legendStrings_, font);
  // The rows depend on the font height and must be placed before adjustLayout(), whose
  // adjustLegend() fits the background around squares and texts.
  adjustLegendLayout();
  adjustLayout();
}

// The legend's rows, as high as the legend font its texts show, in the order of the
// points. A point legend takes each point's text; the legend of type 4
// shows the first group's points only, the others' entries empty and out
// of the way. A group legend's entries keep their texts.
void Graph::adjustLegendLayout() {
  if (!usingLegend()) return;
  const long h = long((legendStrings_->size() ? legendStrings_->as<IGString>(0).font() : areasFont(10)).maxCharHeight());
  const bool perGroup = legendType() == GraphStyle::legendPerGroup;
  // Counts the entries that get a place, not the points visited. With three items in two groups
  // the legend by point visits (1,1), (1,2), (2,1) and so on, and gives rows 0, 1 and 2 to the
  // points of group 1.
  long row = 0;
  for (GraphDatum& d : shown_) {
    if (!d.legendSquare || !d.legendString) continue;
    if (legendType() == GraphStyle::legendPerPoint && d.group > 1) {
      d.legendSquare->setEnclosingRect(IRectangle());
      d.legendString->moveTo(IPoint(5, 5));
      d.legendString->setText(IString());
      continue;
    }
    if (!perGroup) d.legendString->setText(d.text);
    const cg::LegendRow r = cg::legendRow(row++, h);
    d.legendSquare->setEnclosingRect(r.square);
    d.legendString->moveTo(r.text);
  }
}

int Graph::setlabelFont(const IFont& font) {
  // at() throws when the entry is missing; the constructor puts a font for area 5 there. The
  // reference also lets the assignment below change the stored font directly.
  IFont& stored = fonts_.at(5);
  if (sameFont(stored, font)) return 0;
  stored = font;
  for (IGList* strings : {datumLabels_, tickLabels_})
    setFontOfIGStrings(*strings, font);
  adjustLayout();
  return 1;
}

int Graph::resetAreasFontToDefault(unsigned long area) {
  // Taken before the mark is set; afterwards areasFont() answers with the window's font and the
  // change could not be seen.
  const IFont old = areasFont(area);
  setAreasFontDefault(area, 1);
  return relayoutIfFontChanged(old, area);
}

// Does nothing and returns 0 when the visible font is still the old one. Otherwise the per-point
// strings are made again, as they take their font on creation, and then measured by the layout.
int Graph::relayoutIfFontChanged(const IFont& old, unsigned long area) {
  if (sameFont(old, areasFont(area))) return 0;
  applyAreaFonts();
  _constructGraph();
  adjustLayout();
  return 1;
}

// Stores the window's new font and background and tells whether an area marked default depends on
// what changed. Nothing is redrawn here; graphEvent() carries the stored values to the graphics.
// If no such area exists the values are still kept for later.
bool Graph::windowDefaultsChanged(const IFont& font, const IColor& background) {
  bool noted = false;
  if (!sameFont(font, windowFont_)) {
    windowFont_ = font;
    for (unsigned long area : {1ul, 3ul, 5ul, 10ul}) noted = noted || isAreasFontDefault(area);
  }
  if (background != windowColour_) {
    windowColour_ = background;
    for (unsigned long area = 1; area <= 10; ++area) noted = noted || isColourDefault(area);
  }
  return noted;
}

bool Graph::graphEvent(unsigned long messageId) {
  if (messageId != windowDefaultsMessage) return false;
  // The default areas already read the stored window font and colour:
  // every graphic takes them again and the layout follows their sizes.
  applyAreaFonts();
  _constructGraph();
  adjustLayout();
  return true;
}

void Graph::sizeTo(const ISize& size) {
  size_ = size;
  adjustLayout();
}

// From here on the data setters work on the pending points, counts and labels and skip their
// redrawing, so the old chart stays as it is. rebuild() ends this state, usually by way of
// constructGraph().
void Graph::startNewGraph() { newGraph_ = true; }

namespace {

// Finds the point (item, group) or the place where it belongs. The vector must be sorted by item,
// then group: (1,1), (1,2), (2,1). The caller has to check whether the element found is the one
// wanted, since a missing point yields its successor or the end.
std::vector<GraphDatum>::iterator datumPlace(std::vector<GraphDatum>& set, long item, long group) {
  return std::lower_bound(set.begin(), set.end(), std::make_pair(item, group),
                          [](const GraphDatum& d, const std::pair<long, long>& k) {
                            return std::make_pair(d.item, d.group) < k;
                          });
}

}  // namespace

// A copy for use outside the vectors. The lists own the graphics and destroy them at the next
// rebuild, so a kept copy must not point at them; data such as value, text and colours stay.
GraphDatum GraphDatum::withoutGraphics() const {
  GraphDatum d = *this;
  d.bar = nullptr;
  d.slice = nullptr;
  d.marker = nullptr;
  d.segment = nullptr;
  d.label = nullptr;
  d.legendSquare = nullptr;
  d.legendString = nullptr;
  return d;
}

GraphDatum GraphDatum::fresh(long item) {
  GraphDatum d;
  d.item = item;
  // The remainder of 255 gives 0 to 254 per channel.
  const int r = std::rand() % 255, g = std::rand() % 255, b = std::rand() % 255;
  d.fillColour = IColor(static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b));
  return d;
}


// Grows the grid of points to reach (item, group) and raises the counts. The point (item, group)
// itself is left out when the grid grows; the caller stores it. With 2 items in 1 group, asking
// for (4,1) adds (3,1) and sets the item count to 4. On an empty set, (1,1) adds nothing and makes
// both counts 1.
void addBogusItems(long& itemCount, long& groupCount, std::vector<GraphDatum>& set, long item, long group,
                   int groupsOnly) {
  // Made once and copied, so the points added by one call share one random colour.
  const GraphDatum placeholder = GraphDatum::fresh(1);
  const auto add = [&](long j, long h) {
    const auto at = datumPlace(set, j, h);
    // A point may already lie beyond the counts, as the text setters can store one there; it is
    // kept with its data.
    if (at != set.end() && at->item == j && at->group == h) return;
    GraphDatum d = placeholder;
    d.item = j;
    d.group = h;
    set.insert(at, d);
  };
  if (!groupsOnly && itemCount < item) {
    // Runs over the groups known so far. The group count is raised afterwards, so a new group is
    // handled by the second step with the item count already enlarged.
    for (long j = itemCount + 1; j <= item; ++j)
      for (long h = 1; h <= groupCount; ++h)
        if (j != item || h != group) add(j, h);
    itemCount = item;
  }
  if (groupCount < group) {
    for (long j = 1; j <= itemCount; ++j)
      if (j != item) add(j, group);
    groupCount = group;
  }
}

// On success the stored point replaces datum altogether, graphics pointers included, and leaves
// the vector. When it is not found datum keeps its own values and 0 is returned.
int getAndRemoveElement(std::vector<GraphDatum>& set, GraphDatum& datum) {
  const auto at = datumPlace(set, datum.item, datum.group);
  if (at == set.end() || at->item != datum.item || at->group != datum.group) return 0;
  datum = *at;
  set.erase(at);
  return 1;
}

// The one way in which the current point is changed and stored: take it out of the working set,
// edit it, put it back at its sorted place. A point already stored overrides what current_ held
// before the edit. The return value tells whether it was stored before.
template <class Edit> bool Graph::editCurrent(Edit edit) {
  std::vector<GraphDatum>& set = workingSet();
  const bool stored = getAndRemoveElement(set, current_) != 0;
  edit(current_);
  // The stored copy keeps the pointers to its shapes, so an edit such as a new colour reaches the
  // screen graphics; current_ drops them in the next step. A point new to the set has none, and
  // adjustLayout() notices that shown_ and bars_ differ in size.
  set.insert(datumPlace(set, current_.item, current_.group), current_);
  current_ = current_.withoutGraphics();
  return stored;
}

// An empty edit does two jobs: it loads the point's stored data into current_ if the point exists,
// and stores current_ as a new point if not.
bool Graph::storeCurrent() {
  return editCurrent([](GraphDatum&) {});
}

void Graph::fillGrid(long item, long group, int groupsOnly) {
  if (newGraph_)
    addBogusItems(pendingItemCount_, pendingGroupCount_, pending_, item, group, groupsOnly);
  else
    addBogusItems(itemCount_, groupCount_, shown_, item, group, groupsOnly);
}

void Graph::setdatumItem(long item) {
  fillGrid(item, current_.group, 0);
  // The group is saved because a fresh point has its own starting group. If the item already
  // exists in this group, storeCurrent() then replaces the fresh data, random colour included,
  // with the stored data.
  const long group = current_.group;
  current_ = GraphDatum::fresh(item);
  current_.group = group;
  if (!storeCurrent() && !newGraph_) rebuild();
}

void Graph::setdatumGroup(long group) {
  fillGrid(current_.item, group, 1);
  current_.group = group;
  // A change of group starts again at item 1. Unlike setdatumItem(), the other fields of current_
  // are kept, so a point not stored yet takes over the colour and text of the one before.
  current_.item = 1;
  if (!storeCurrent() && !newGraph_) rebuild();
}

void Graph::setdatumValue(long value) {
  fillGrid(current_.item, current_.group, 0);
  setCurrent(&GraphDatum::value, value);
  // The step to the next item comes after the value is stored. Values given one after the other
  // thus go to items 1, 2, 3, and the fillGrid() of the following call enlarges the grid when the
  // item lies beyond it.
  if (styles_ & GraphStyle::advance) ++current_.item;
  if (!newGraph_) rebuild();
}

// The text, tip text, placement and fill style operations store the point
// even beyond the grid's counts; the counts stay.
void Graph::setdatumText(const IString& text) {
  editCurrent([&](GraphDatum& d) { d.setLabel(text); });
  if (newGraph_) return;
  adjustLegendLayout();
  adjustLayout();
}

void Graph::setdatumTipText(const IString& text) {
  setCurrent(&GraphDatum::tipText, text);
}

void Graph::setdatumLabelPlacement(unsigned long placement) {
  setCurrent(&GraphDatum::labelPlacement, placement);
  if (!newGraph_) adjustLayout();
}

void Graph::setdatumFillColour(const IColor& colour) {
  // The point's own shapes take the colour; on the shown chart the line
  // of a group has the colour of its first item.
  editCurrent([&](GraphDatum& d) { d.setfillColour(colour); });
  if (newGraph_) return;
  // Item 1 has no segment of its own, so its colour goes to the segments of the later items in the
  // same group. _constructGraph() uses the same rule when it makes them.
  if (current_.item == 1)
    for (GraphDatum& d : shown_)
      if (d.group == current_.group && d.segment) d.segment->setBundle(penBundle(colour, 2));
  refreshIfEnabled();
}

void Graph::setdatumFillStyle(long style) {
  bool changed = false;
  editCurrent([&](GraphDatum& d) {
    // Read inside the edit because editCurrent() may have just replaced current_ with the stored
    // point; a value read earlier could belong to other data.
    const long before = d.fillStyle;
    d.setfillStyle(static_cast<unsigned long>(style));
    changed = d.fillStyle != before;
  });
  if (changed && !newGraph_) refreshIfEnabled();
}

// Groups count from 1. A number below 1 or beyond the labels given so far yields an empty text.
IString Graph::groupLabel(long group) const {
  const std::vector<IString>& labels = newGraph_ ? pendingLabels_ : shownLabels_;
  return group >= 1 && group <= long(labels.size()) ? labels[size_t(group - 1)] : IString("");
}

IColor Graph::highLightColour() const {
  const auto stored = colours_.find(6);
  return stored != colours_.end() ? stored->second : standardColour(6);
}

void Graph::sethighLightColour(const IColor& c) {
  if (c == highLightColour()) return;
  colours_.insert_or_assign(6, c);
  showAreaColour(6, c);
  if (highlightShown_) refreshIfEnabled();
}

// Puts a colour on the graphics of one area without storing it in colours_ or asking for a
// repaint. Since the tree can be rebuilt, _constructGraph() calls it again for the frame areas.
void Graph::showAreaColour(unsigned long area, const IColor& c) {
  switch (area) {
    case 1: title_->setBundle(penBundle(c)); break;
    case 3:
      xAxisLabel_->setBundle(penBundle(c));
      yAxisLabel_->setBundle(penBundle(c));
      // Group labels carry their own bundles, so the colour is given to them one at a time,
      // whereas the two label lists of area 5 take it as a whole.
      for (size_t i = 0; i < groupLabels_->size(); ++i) groupLabels_->at(i).setBundle(penBundle(c));
      break;
    case 4:
      xAxis_->setBundle(penBundle(c));
      yAxis_->setBundle(penBundle(c));
      break;
    case 5:
      datumLabels_->setBundle(penBundle(c));
      tickLabels_->setBundle(penBundle(c));
      break;
    case 6: {
      IGraphicBundle frame = penBundle(c);
      frame.setDrawOperation(IGraphicBundle::frame);
      highlightBar_->setBundle(frame);
      // The slice highlight is filled and the bar highlight is a frame: draw() paints the first
      // behind the slices, where just its rim shows, and the second over the bars.
      highlightSlice_->setBundle(penBundle(c));
      break;
    }
    case 7: plotBackground_->setBundle(penBundle(c)); break;
    case 8: {
      IGraphicBundle hollow = penBundle(c);
      hollow.setDrawOperation(IGraphicBundle::frame);
      border_->setBundle(hollow);
      break;
    }
    case 9: editCurrent([&](GraphDatum& d) { d.setfillColour(c); }); break;
    case 10: {
      IGraphicBundle back = penBundle(standardColour(kLegendPen));
      // The colour of area 10 is the fill alone; the edge of the legend box keeps its fixed pen.
      back.setFillColor(c);
      legendBackground_->setBundle(back);
      break;
    }
    default: break;  // area 2 is the window's background, drawn by draw()
  }
}

void Graph::storeAreaColour(unsigned long area, const IColor& c) {
  colours_.insert_or_assign(area, c);
  showAreaColour(area, c);
  refreshIfEnabled();
}

void Graph::settitleColour(const IColor& c) { storeAreaColour(1, c); }
void Graph::setaxisLabelColour(const IColor& c) { storeAreaColour(3, c); }
void Graph::setaxisColour(const IColor& c) { storeAreaColour(4, c); }
void Graph::setlabelColour(const IColor& c) { storeAreaColour(5, c); }
void Graph::setgraphBackgroundColour(const IColor& c) { storeAreaColour(7, c); }
void Graph::setlegendBackgroundColour(const IColor& c) { storeAreaColour(10, c); }

// Gives the colours of eight areas to their graphics again. Area 2 is read by draw() at painting
// time, and area 9 is left out because showing it would recolour the current point.
int Graph::initializeColours() {
  for (unsigned long area : {7ul, 6ul, 5ul, 4ul, 3ul, 8ul, 1ul, 10ul}) showAreaColour(area, colour(area));
  return refreshIfEnabled();
}

// The result tells whether refreshing is on, not whether something was painted: it is true even
// when no repaint function is set. A null area stands for the whole chart.
bool Graph::refreshIfEnabled() {
  if (!refreshEnabled_) return false;
  if (repaint_) repaint_(nullptr);
  return true;
}

bool Graph::refreshIfEnabled(const IRectangle& area) {
  if (!refreshEnabled_) return false;
  if (repaint_) repaint_(&area);
  return true;
}

// The shown chart's group label and group legend entry take the text at
// once; only the group legend and the pie chart's labels are laid out
// again, the others keep their places until the next layout.
void Graph::setgroupLabel(const IString& text, long group) {
  if (group < 1) return;
  std::vector<IString>& labels = workingLabels();
  // Labels of groups skipped so far become empty texts: naming group 3 first makes three entries,
  // the first two empty.
  if (long(labels.size()) < group) labels.resize(size_t(group));
  IString& label = labels[size_t(group - 1)];
  if (label == text) return;
  label = text;
  if (newGraph_ || long(groupLabels_->size()) < group) return;
  // The label list has one entry per item 1 in the order of the groups, so group g is at index g -
  // 1.
  groupLabels_->as<IGString>(size_t(group - 1)).setText(text);
  if (legendType() != GraphStyle::legendPerGroup && !checkForGraphType(GraphStyle::pie)) {
    refreshIfEnabled();
    return;
  }
  if (legendType() == GraphStyle::legendPerGroup)
    for (GraphDatum& d : shown_)
      if (d.item == 1 && d.group == group && d.legendString) d.legendString->setText(text);
  adjustLayout();
}

// The collected points, their counts and group labels become the shown
// ones, whether or not a new chart was started; the collection is emptied.
void Graph::constructGraph() {
  shown_ = std::exchange(pending_, {});
  itemCount_ = std::exchange(pendingItemCount_, 0);
  groupCount_ = std::exchange(pendingGroupCount_, 0);
  shownLabels_ = std::exchange(pendingLabels_, {});
  rebuild();
}

void Graph::clearData() {
  startNewGraph();
  constructGraph();
}

void Graph::rebuild() {
  _constructGraph();
  // Cleared before the layout and after the points have their graphics; setters called from now on
  // act on the shown chart.
  newGraph_ = false;
  adjustLayout();
}

void Graph::generateDemoDataAndColours() {
  // The demo points have to be on show first, because the colour functions recolour shown_ and use
  // its counts.
  genDemoData();
  if (checkForGraphType(GraphStyle::line))
    generateEqualGroupColours();
  else
    generateEqualPointColours();
}

void Graph::genDemoData() {
  // Between 2 and 7 items in 2 or 3 groups.
  const long n = std::rand() % 6 + 2;
  const long m = std::rand() % 2 + 2;
  // Collecting keeps each setter below from rebuilding and repainting; constructGraph() at the end
  // shows the whole set at once.
  startNewGraph();
  for (long g = 1; g <= m; ++g) {
    setdatumGroup(g);
    setgroupLabel(IString(" ") + decimal(g), g);
    for (long i = 1; i <= n; ++i) {
      setdatumItem(i);
      const int r = std::rand() % 255, gr = std::rand() % 255, b = std::rand() % 255;
      setdatumFillColour(IColor(static_cast<unsigned char>(r), static_cast<unsigned char>(gr),
                                static_cast<unsigned char>(b)));
      setdatumText(decimal(g) + ":" + decimal(i));
      // The value, 0 to 4095, is set last: with the advance style the call moves current_ on to
      // the next item, and a text or colour set after it would land there.
      setdatumValue(std::rand() & 0xfff);
    }
  }
  constructGraph();
}

namespace {
// An unsupported colour area is told to the class library's exception
// trace, with the text and the operation; the operation then goes on.
void reportColourArea(const char* text, unsigned long area, const char* operation, unsigned long line) {
  IInvalidParameter report((std::string(text) + std::to_string(area)).c_str());
  report.addLocation(IExceptionLocation("graph", operation, line));
  report.logExceptionData();
}
}  // namespace

// The colour an area shows now. A default mark wins over a stored colour, and an area that is not
// marked but has no stored colour uses the defaults too. Area 9 stands for the fill of the current
// point.
IColor Graph::colour(unsigned long area) const {
  if (area < 1 || area > 10) {
    reportColourArea("Unsupported colour area:  ", area, "Graph::colour(unsigned long) const", __LINE__);
    return standardColour(kText);
  }
  if (!isColourDefault(area)) {
    if (area == 9) return current_.fillColour;
    const auto stored = colours_.find(area);
    if (stored != colours_.end()) return stored->second;
  }
  switch (area) {
    case 2:
    case 7: return windowColour_;
    case 10: return standardColour(8);
    default: return standardColour(kText);
  }
}

bool Graph::isColourDefault(unsigned long area) const {
  // Colour areas count from bit 0, one lower than the font areas: area 10 is bit 9 here. Area 0
  // has no bit and must not reach the shift.
  return area >= 1 && area <= 32 ? (colourDefaults_ >> (area - 1)) & 1 : false;
}

void Graph::setColourDefault(unsigned long area, int isDefault) {
  if (area < 1 || area > 32) return;
  const unsigned long bit = 1ul << (area - 1);
  colourDefaults_ = isDefault ? colourDefaults_ | bit : colourDefaults_ & ~bit;
}

void Graph::setcolour(const IColor& c, unsigned long area) {
  // The colour seen before the default mark goes, for the comparison at the end. Clearing the mark
  // may change the visible colour even when the stored one stays equal.
  const IColor old = colour(area);
  setColourDefault(area, 0);
  if (area < 1 || area > 10) {
    reportColourArea("Unsupported Colour area:  ", area, "Graph::setcolour(const IColor&,unsigned long)", __LINE__);
    colour(area);
    return;
  }
  switch (area) {
    // Storing is enough for the window background, as draw() reads it through colour(2). The
    // repaint comes from initializeColours() below.
    case 2: colours_.insert_or_assign(2, c); break;
    case 6: sethighLightColour(c); break;
    case 8: {
      const auto stored = colours_.find(8);
      if (stored != colours_.end() && stored->second == c) break;
      colours_.insert_or_assign(8, c);
      showAreaColour(8, c);
      // The border is repainted even while refreshing is off.
      if ((styles_ & GraphStyle::border) && repaint_) repaint_(nullptr);
      break;
    }
    case 9: setdatumFillColour(c); break;
    default: storeAreaColour(area, c); break;
  }
  if (colour(area) != old) initializeColours();
}

// The area's default colour becomes its stored colour as well, as
// setting it would make it; the area is then marked default again.
void Graph::resetColourToDefault(unsigned long area) {
  const IColor old = colour(area);
  setColourDefault(area, 1);
  // setcolour() clears the default mark as part of storing the colour, so the mark has to be set
  // once more after it.
  setcolour(colour(area), area);
  setColourDefault(area, 1);
  if (area < 1 || area > 10 || colour(area) == old) return;
  // initializeColours() passes over area 9, so the current point is recoloured here.
  if (area == 9) showAreaColour(9, colour(9));
  initializeColours();
}

// Fill and line are separate because bar, slice and legend square take the first and segment and
// marker the second. The segment's width of 2 matches the one _constructGraph() gives it.
void Graph::recolourDatum(GraphDatum& d, const IColor& fill, const IColor& line) {
  d.setfillColour(fill);
  if (d.segment) d.segment->setBundle(penBundle(line, 2));
  if (d.marker) d.marker->setBundle(penBundle(line));
}

// One colour per item, the same in all groups, none of them wanted equal to the plot background.
// The range check in the loop matters because text setters can store points beyond the counts, for
// which there is no colour.
void Graph::generateEqualPointColours() {
  if (itemCount_ == 0) return;
  const std::vector<IColor> colours = fixupColours(size_t(itemCount_), colour(7));
  for (GraphDatum& d : shown_)
    if (d.item >= 1 && d.item <= itemCount_) recolourDatum(d, colours[size_t(d.item - 1)], colours[size_t(d.item - 1)]);
  refreshIfEnabled();
}

// One colour per group, so the points of a line look alike; fill, segment and marker agree. Points
// outside the counted groups are left as they are.
void Graph::generateEqualGroupColours() {
  if (groupCount_ == 0) return;
  const std::vector<IColor> colours = fixupColours(size_t(groupCount_), colour(7));
  for (GraphDatum& d : shown_)
    if (d.group >= 1 && d.group <= groupCount_) recolourDatum(d, colours[size_t(d.group - 1)], colours[size_t(d.group - 1)]);
  refreshIfEnabled();
}

// Everything that makes two fonts look different, the lines through, under
// and over the text included.
bool sameFont(const IFont& a, const IFont& b) {
  return a.isSameAs(b) && a.isUnderscore() == b.isUnderscore() && a.isStrikeout() == b.isStrikeout() &&
         a.isOverscore() == b.isOverscore();
}

std::vector<IColor> ScreenColours::standardPens() {
  static const unsigned char pure[16][3] = {
      {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
      {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
      {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  std::vector<IColor> pens;
  for (const auto& c : pure) pens.emplace_back(c[0], c[1], c[2]);
  return pens;
}

// Makes 16 + 216 + 24 = 256 colours. The steps of 51 take the cube from 0 to 255, and the greys
// run from 8 to 238. fixupColours() takes them from the front, so the order decides which are
// used.
std::vector<IColor> ScreenColours::standardPalette() {
  // The pure colours, the 6 x 6 x 6 colour cube and a ramp of 24 greys.
  std::vector<IColor> palette = standardPens();
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        palette.emplace_back(static_cast<unsigned char>(r * 51), static_cast<unsigned char>(g * 51),
                             static_cast<unsigned char>(b * 51));
  for (int i = 0; i < 24; ++i) {
    const auto v = static_cast<unsigned char>(8 + i * 10);
    palette.emplace_back(v, v, v);
  }
  return palette;
}

ScreenColours ScreenColours::primary() {
  ScreenColours s;
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen (no application yet) the colours are made for a
  // true-colour one, the kind every screen here is.
  s.bitsPerPixel = screen ? screen->depth() : 32;
  // Deeper screens leave both lists empty, as fixupColours() computes its colours there. A depth
  // of 0 leaves them empty too, and then the colours come out black.
  if (s.bitsPerPixel > 0 && s.bitsPerPixel <= 8) {
    s.palette = standardPalette();
    s.pens = standardPens();
  }
  return s;
}

std::vector<IColor> fixupColours(size_t n, const IColor& avoid) {
  return fixupColours(n, avoid, ScreenColours::primary());
}

std::vector<IColor> fixupColours(size_t n, const IColor& avoid, const ScreenColours& screen) {
  std::vector<IColor> colours;
  if (n == 0) return colours;
  if (screen.bitsPerPixel <= 8 && !screen.palette.empty()) {
    // The first entries of the palette in turn; an entry equal to the
    // avoided colour gives way to the next one.
    const size_t m = std::min(screen.palette.size(), n + 1);
    size_t j = 0;
    for (size_t i = 0; i < n; ++i) {
      IColor c = screen.palette[j];
      if (c == avoid) j = (j + 1) % m, c = screen.palette[j];
      colours.push_back(c);
      j = (j + 1) % m;
    }
    return colours;
  }
  if (screen.bitsPerPixel <= 8) {
    // The first n + 1 pens in turn, skipping the avoided colour while
    // there are more pens than colours wanted. Without any pen the colours
    // stay black; the skips are bounded by the number of pens, so pens that
    // all equal the avoided colour are taken as they are.
    const size_t have = std::min(screen.pens.size(), n + 1);
    if (have == 0) return std::vector<IColor>(n, IColor(0, 0, 0));
    size_t t = 0;
    for (size_t i = 0; i < n; ++i) {
      IColor c = screen.pens[t];
      // have > n says that there is a spare pen. Without one a skip would just repeat a pen given
      // before, so the avoided colour is accepted.
      for (size_t skips = 0; have > n && c == avoid && skips < have; ++skips) {
        t = (t + 1) % have;
        c = screen.pens[t];
      }
      colours.push_back(c);
      t = (t + 1) % have;
    }
    return colours;
  }
  // A true-colour screen: steps through the colour cube from a random
  // corner, each colour on a different axis than the last. A point the
  // walk gave before, or one within half a step of the avoided colour,
  // gives way to the first free point of the cube's grid from that corner
  // (then of the grid shifted by half a step), so the colours differ and
  // keep clear of the avoided one.
  long root = 1;
  while (size_t(root * root * root) < n) ++root;
  const long step = 256 / root;
  long rgb[3] = {std::rand() % 256, std::rand() % 256, std::rand() % 256};
  const std::array<long, 3> corner = {rgb[0], rgb[1], rgb[2]};
  const long avoided[3] = {avoid.redMix(), avoid.greenMix(), avoid.blueMix()};
  std::set<std::array<long, 3>> given;
  const auto usable = [&](const std::array<long, 3>& p) {
    long distance = 0;
    for (int k = 0; k < 3; ++k) distance += (p[k] - avoided[k]) * (p[k] - avoided[k]);
    // Compares squares to do without a root: with a step of 128 the squared distance must reach
    // 4096, which is 64 levels or half a step.
    return distance >= step * step / 4 && !given.count(p);
  };
  const auto freePoint = [&](std::array<long, 3> p) {
    // Reads k as three digits to the base root, one per channel: with root 2, k = 5 moves red and
    // blue by one step and leaves green. The remainder of 256 wraps each channel. If both grids
    // are used up, p comes back unchanged.
    for (long shift : {0L, step / 2})
      for (long k = 0; k < root * root * root; ++k) {
        const std::array<long, 3> q = {(corner[0] + shift + k % root * step) % 256,
                                       (corner[1] + shift + k / root % root * step) % 256,
                                       (corner[2] + shift + k / (root * root) * step) % 256};
        if (usable(q)) return q;
      }
    return p;
  };
  const auto byte = [](long v) { return static_cast<unsigned char>(v); };
  for (size_t i = 0; i < n; ++i) {
    // The walk goes on from rgb, not from a replacement. From corner (10, 20, 30) with step 128
    // the first six colours differ and the seventh is the corner again; freePoint() then offers
    // (10, 148, 30), the first grid point not given yet.
    std::array<long, 3> p = {rgb[0], rgb[1], rgb[2]};
    if (!usable(p)) p = freePoint(p);
    given.insert(p);
    colours.push_back(IColor(byte(p[0]), byte(p[1]), byte(p[2])));
    long& axis = rgb[i % 3];
    axis = (axis + step) % 256;
  }
  return colours;
}

IString colourToString(const IColor& c) {
  return IString(("IColor( " + std::to_string(c.redMix()) + ", " + std::to_string(c.greenMix()) + ", " +
                  std::to_string(c.blueMix()) + ")")
                     .c_str());
}

// A title that comes or goes changes the frame: the whole layout runs;
// another text of a title only moves it to its new centre.
void Graph::settitleText(const IString& text) {
  if (!title_) return;
  // True when just one of the two texts is empty. titleSize() is zero for an empty title, so the
  // plot gains or loses the title's room in that case.
  const bool layoutDue = (title_->text().size() == 0) != (text.size() == 0);
  title_->setText(text);
  if (layoutDue) return adjustLayout();
  moveTitle(titlePosition());
  refreshIfEnabled();
}

void Graph::setxAxisLabel(const IString& text) {
  if (xAxisLabel_->text() == text) return;
  xAxisLabel_->setText(text);
  adjustLayout();
}

void Graph::setyAxisLabel(const IString& text) {
  if (yAxisLabel_->text() == text) return;
  yAxisLabel_->setText(text);
  // Font and turn are set before the layout, which measures the label in them.
  updateYAxisLabelBmp();
  adjustLayout();
}

// Replaces the graphics of the shown points. The lists are cleared, which destroys the old
// graphics, and the loop gives each point new ones or null. Shapes get colours and texts here but
// no final place, so adjustLayout() has to follow.
void Graph::_constructGraph() {
  for (IGList* l : {bars_, pieSlices_, datumLabels_, tickLabels_, legendSquares_, legendStrings_,
                    groupLabels_, lineSegments_, lineMarkers_})
    l->clear();
  // The group labels have just been cleared, so area 3 reaches the axis labels alone here; the
  // loop below colours each group label as it is made.
  for (unsigned long area : {5ul, 7ul, 8ul, 1ul, 3ul, 4ul, 10ul}) showAreaColour(area, colour(area));

  const IFont labelFont = areasFont(5), axisFont = areasFont(3), legendFont = areasFont(10);
  const long h = long(legendFont.maxCharHeight());
  std::vector<long> values;
  for (const GraphDatum& d : shown_) values.push_back(d.value);
  const cg::ValueRange range = cg::valueRange(values);
  const auto addTick = [&](const IString& text) {
    IGString& t = tickLabels_->add(std::make_unique<IGString>(text, IPoint(), labelFont));
    yTickTextWidth_ = std::max(yTickTextWidth_, t.textSize().width());
  };
  // The lowest value, then the end of each interval; the last is the
  // highest value itself.
  addTick(decimal(range.min) + " -");
  const long divisions = drawnTickDivisions();
  for (long i = 1; i <= divisions; ++i) {
    // Multiplying before dividing limits the rounding, and the last tick takes the highest value
    // itself. From 0 over a span of 10 in 3 divisions the labels are 3, 6 and the highest value.
    const long value = i == divisions ? range.max : range.min + i * range.span() / divisions;
    // With more divisions than whole values the first steps round down to the lowest value; they
    // show a bare dash instead of repeating its number.
    addTick(value == range.min ? IString("-") : decimal(value) + " -");
  }

  // Filled while the loop runs. As shown_ is sorted by item first, item 1 of each group is met
  // before any item 2, so the group's colour is known when its first segment is made.
  std::vector<IColor> groupColours(size_t(std::max(0L, groupCount_)), standardColour(kText));
  const bool perGroup = legendType() == GraphStyle::legendPerGroup;
  long k = 0;
  for (GraphDatum& d : shown_) {
    if (d.item == 1 && d.group >= 1 && d.group <= groupCount_)
      groupColours[size_t(d.group - 1)] = d.fillColour;
    const IColor groupColour = d.group >= 1 && d.group <= groupCount_
                                   ? groupColours[size_t(d.group - 1)]
                                   : d.fillColour;
    const IGraphicBundle b = datumBundle(d);
    // A first place by running number. adjustLegendLayout() at the end counts the real rows and
    // moves the entries.
    const cg::LegendRow row = cg::legendRow(k, h);
    IGraphicBundle legendText = b;
    legendText.setPenColor(standardColour(kText));
    // A legend by group has one entry per group, hung on its item 1; the other points get null,
    // which adjustLegendLayout() and setgroupLabel() test for.
    if (!perGroup || d.item == 1) {
      d.legendSquare = &addTo(*legendSquares_, std::make_unique<IGRectangle>(row.square));
      d.legendSquare->setBundle(b);
      IString text = d.text;
      if (perGroup && d.group >= 1 && d.group <= long(shownLabels_.size()))
        text = shownLabels_[size_t(d.group - 1)];
      d.legendString = &addTo(*legendStrings_, std::make_unique<IGString>(text, row.text, legendFont));
      d.legendString->setBundle(legendText);
    } else {
      d.legendSquare = nullptr;
      d.legendString = nullptr;
    }
    // Made for item 1 even when the group has no text, so the position in the list stays the group
    // number less one.
    if (d.item == 1) {
      const IString text = d.group >= 1 && d.group <= long(shownLabels_.size())
                               ? shownLabels_[size_t(d.group - 1)]
                               : IString();
      IGString& g = groupLabels_->add(std::make_unique<IGString>(text, IPoint(20, 100), axisFont));
      g.setBundle(penBundle(colour(3)));
    }
    // Bar, marker and slice are made for any chart type. Those not needed lie in lists under
    // unshown_, and adjustLayout() can use the size of bars_ as the number of points built.
    d.bar = &addTo(*bars_, std::make_unique<IGRectangle>());
    d.bar->setBundle(b);
    d.marker = &addTo(*lineMarkers_, std::make_unique<IGEllipse>(IPoint(), 2));
    IGraphicBundle mb = b;
    mb.setPenColor(groupColour);
    d.marker->setBundle(mb);
    d.segment = nullptr;
    // A segment leads from the item before to this one, so item 1 has none.
    if (d.item > 1) {
      d.segment = &addTo(*lineSegments_, std::make_unique<IGLine>());
      d.segment->setBundle(penBundle(groupColour, 2));
    }
    d.slice = &addTo(*pieSlices_, std::make_unique<IGPie>(IRectangle(), 0.0, 1.0));
    d.slice->setBundle(b);
    d.label = &addTo(*datumLabels_, std::make_unique<IGString>(d.text, IPoint(), labelFont));
    ++k;
  }
  adjustLegendLayout();
}

long Graph::labelHeight() const {
  return usingAxisLabels() ? long(areasFont(5).maxCharHeight()) : 0;
}

long Graph::pieGroupLabelHeight() const {
  return checkForGraphType(GraphStyle::pie) ? long(areasFont(3).maxCharHeight()) : 0;
}

// Fits the background around the legend's squares and texts. It runs after the rows are placed and
// before the plot is measured, because legendSize() reads the size of this background.
void Graph::adjustLegend() {
  if (!usingLegend()) return;
  IGraphicContext gc;
  const IRectangle u = unionOf(legendSquares_->boundingRect(gc), legendStrings_->boundingRect(gc));
  legendBackground_->setEnclosingRect(cg::legendBackground(u.size()));
}

ISize Graph::titleSize() const {
  // A title with no placement or no text has size zero; the layout then keeps no room for it and
  // titleUnderPoint() reports no hit.
  if (titlePlacement() == 0 || !title_ || title_->text().size() == 0) return ISize();
  return title_->textSize();
}

// The x-axis label's box holds its text and a line's leading below it.
ISize Graph::XAxisLabelSize() const {
  if (checkForGraphType(GraphStyle::pie) || xAxisLabel_->text().size() == 0) return ISize();
  return ISize(xAxisLabel_->textSize().width(), xAxisLabel_->textSize().height() + 2);
}

// The y-axis label is shown turned a quarter.
ISize Graph::YAxisLabelSize() const {
  if (checkForGraphType(GraphStyle::pie) || yAxisLabel_->text().size() == 0) return ISize();
  return ISize(yAxisLabel_->textSize().height(), yAxisLabel_->textSize().width());
}

long Graph::YAxisTickTextWidth() const { return checkForGraphType(GraphStyle::pie) ? 0 : yTickTextWidth_; }

ISize Graph::legendSize() const {
  return usingLegend() ? legendBackground_->enclosingRect().size() : ISize();
}

IPoint Graph::legendPosition() const {
  const ISize s = legendSize();
  return IPoint(s.width(), s.height());
}

// Collects the sizes that the frame computations work from. They are read afresh at each call, so
// a changed text, font or legend counts at the next measurePlot(). labelBand is true only while
// adjustBarLayout() is at work.
cg::FrameMetrics Graph::frameMetrics() const {
  cg::FrameMetrics m;
  m.window = size_;
  m.titlePlacement = int(titlePlacement());
  m.title = titleSize();
  m.xAxisLabel = XAxisLabelSize();
  m.yAxisLabel = YAxisLabelSize();
  m.legend = legendSize();
  m.tickTextWidth = YAxisTickTextWidth();
  m.labelHeight = labelHeight();
  m.labelBand = labelFlag_;
  return m;
}

// The size comes first, as the offset is derived from it. The offset is the lower left corner of
// the plot: adjustLayout() spans the background from there upwards by the height, with y growing
// downwards.
void Graph::measurePlot() {
  const cg::FrameMetrics m = frameMetrics();
  plotSize_ = cg::plotSize(m);
  plotOffset_ = cg::plotOffset(m, plotSize_);
}

IPoint Graph::titlePosition() const { return cg::titlePosition(frameMetrics(), plotOffset_); }

IPoint Graph::XAxisLabelPos() const { return cg::xAxisLabelPosition(frameMetrics(), plotOffset_, plotSize_); }

IPoint Graph::YAxisLabelPos() const { return cg::yAxisLabelPosition(frameMetrics(), plotOffset_); }

void Graph::calcXaxisPosition() {
  std::vector<long> values;
  for (const GraphDatum& d : shown_) values.push_back(d.value);
  // Uses the size and offset of the last measurePlot(), so it has to run again after each new
  // measurement.
  xAxisPosition_ = cg::xAxisPosition(plotOffset_, plotSize_, cg::valueRange(values));
}

// The y-axis label's turned text (graphic 0xfff3 of the line and bar lists)
// stands for the label's picture: it takes the label font, and is placed
// where the picture was.
void Graph::updateYAxisLabelBmp() {
  if (!yAxisLabel_ || yAxisLabel_->text().size() == 0) return;
  yAxisLabel_->setFont(areasFont(3));
  yAxisLabel_->setTurned(true);
}

// Places everything that is shown and asks for a repaint. Each step reads results of earlier ones:
// the legend box counts in the plot's size, and the title's place depends on the plot's offset.
void Graph::adjustLayout() {
  // The graphics of a point added since the last build are still missing, and the counts show it.
  // Building here keeps the layouts below from using null pointers.
  if (shown_.size() != bars_->size()) _constructGraph();
  adjustLegend();
  measurePlot();
  moveTitle(titlePosition());
  plotBackground_->setEnclosingRect(
      cg::normalised({plotOffset_.x(), plotOffset_.y() - plotSize_.height()},
                     {plotOffset_.x() + plotSize_.width(), plotOffset_.y()}));
  if (styles_ & GraphStyle::border)
    border_->setEnclosingRect(IRectangle(0, 0, size_.width() - 1, size_.height() - 1));
  else
    border_->setEnclosingRect(IRectangle(0, 0, size_.width() + 1, size_.height() + 1));
  if (checkForGraphType(GraphStyle::pie)) {
    adjustPieLayout();
  } else {
    // On a chart with both types the bar layout runs second, so its axis placement and its tool
    // tips replace those of the lines.
    if (checkForGraphType(GraphStyle::line)) adjustLineLayout();
    if (checkForGraphType(GraphStyle::bar)) adjustBarLayout();
    // Comes last because the tick labels are spread along the y axis line, whose ends the layouts
    // above have set.
    adjustYAxisTickLayout();
  }
  refreshIfEnabled();
}

// origin is the lower left corner for the axis lines. It may lie higher than plotOffset_ when the
// bars keep a band for labels; the two label texts are placed from plotOffset_ instead.
void Graph::adjustAxisLayout(const IPoint& origin, const ISize& size) {
  calcXaxisPosition();
  xAxisLabel_->moveTo(XAxisLabelPos());
  yAxisLabel_->moveTo(YAxisLabelPos());
  xAxis_->setStartingPoint(IPoint(origin.x(), xAxisPosition_));
  xAxis_->setEndingPoint(IPoint(origin.x() + size.width(), xAxisPosition_));
  yAxis_->setStartingPoint(origin);
  yAxis_->setEndingPoint(IPoint(origin.x(), origin.y() - size.height()));
}

long Graph::drawnTickDivisions() const {
  return static_cast<long>(std::min(yTickDivisions_, kMaxYTickDivisions));
}

void Graph::setyTickDivisions(unsigned long divisions) {
  if (divisions == yTickDivisions_) return;
  yTickDivisions_ = divisions;
  // Points still being collected take the ticks when they are shown.
  if (!newGraph_) rebuild();
}

void Graph::adjustYAxisTickLayout() {
  // One label alone means there are no divisions to spread, since _constructGraph() makes one
  // label for the lowest value and one per division.
  if (tickLabels_->size() < 2) return;
  const long count = long(tickLabels_->size());
  for (long i = 1; i <= count; ++i) {
    IGString& t = tickLabels_->as<IGString>(size_t(i - 1));
    t.moveTo(cg::tickLabelPosition(yAxis_->startingPoint(), yAxis_->endingPoint(), i, count, drawnTickDivisions(),
                                   t.textSize()));
  }
}

namespace {

// Copies the points in their order, so entry k of a layout result belongs to shown_[k]. A point
// without a label counts with width 0.
std::vector<cg::Datum> layoutData(const std::vector<GraphDatum>& data) {
  std::vector<cg::Datum> out;
  for (const GraphDatum& d : data)
    out.push_back({d.item, d.group, d.value, d.labelPlacement,
                   d.label ? d.label->textSize().width() : 0});
  return out;
}

}  // namespace

// xAxisPosition_ is one of the inputs, so adjustAxisLayout() has to run before this.
cg::PlotFrame Graph::plotFrame() const {
  cg::PlotFrame f;
  f.window = size_;
  f.offset = plotOffset_;
  f.plot = plotSize_;
  f.axis = xAxisPosition_;
  f.labelHeight = labelHeight();
  f.labelFontHeight = long(areasFont(5).maxCharHeight());
  f.items = itemCount_;
  f.groups = groupCount_;
  return f;
}

void Graph::adjustBarLayout() {
  // Without points the tips of the points that were go too.
  if (shown_.empty()) return registerToolTips(true);
  // Kept from before the label band is measured: the group labels stay at this lower edge while
  // the bars are laid out in the smaller plot.
  const IPoint origin = plotOffset_;
  const ISize size = plotSize_;
  // One point with a label placement is enough for the band. The flag reaches the measurement
  // through frameMetrics(), so measurePlot() must run after it is set.
  labelFlag_ = std::any_of(shown_.begin(), shown_.end(),
                           [](const GraphDatum& d) { return d.labelPlacement != 0; });
  const long lh = labelHeight();
  measurePlot();
  // With the band the axes move up by the height of a label line, and the plot size is the newly
  // measured one.
  if (labelFlag_)
    adjustAxisLayout(IPoint(origin.x(), origin.y() - lh), plotSize_);
  else
    adjustAxisLayout(origin, size);
  const cg::PlotFrame f = plotFrame();
  const std::vector<cg::DatumPlace> places = cg::barLayout(f, layoutData(shown_));
  for (size_t k = 0; k < places.size(); ++k) {
    if (shown_[k].bar) shown_[k].bar->setEnclosingRect(places[k].shape);
    if (shown_[k].label) shown_[k].label->moveTo(places[k].label);
  }
  // The tip areas are the bounds of the bars, so they are registered once the bars have their
  // places.
  registerToolTips(true);
  for (size_t g = 0; g < groupLabels_->size(); ++g) {
    IGString& l = groupLabels_->as<IGString>(g);
    l.moveTo(IPoint(cg::barGroupLabelX(f, long(g) + 1, l.textSize().width()), origin.y()));
  }
  adjustHighLightBar();
  // The band belongs to this layout alone. Without the reset and the new measurement the title and
  // the next layout would start from the reduced plot.
  labelFlag_ = false;
  measurePlot();
}

void Graph::adjustLineLayout() {
  adjustAxisLayout(plotOffset_, plotSize_);
  if (shown_.empty()) return registerToolTips(false);
  const cg::PlotFrame f = plotFrame();
  const std::vector<cg::DatumPlace> places =
      cg::lineLayout(f, layoutData(shown_), checkForGraphType(GraphStyle::bar));
  for (size_t k = 0; k < places.size(); ++k) {
    GraphDatum& d = shown_[k];
    // Marker and label are used without a test: _constructGraph() makes them for each point, and
    // adjustLayout() has compared the counts before coming here.
    d.marker->setEnclosingRect(places[k].shape);
    if (d.segment && places[k].segment) {
      d.segment->setStartingPoint(places[k].segmentFrom);
      d.segment->setEndingPoint(places[k].segmentTo);
    }
    d.label->moveTo(places[k].label);
  }
  registerToolTips(false);
}

// Hands over a list of tip areas that covers the present points. Points without a tip text are
// left out and take no number: if just the second of three points has one, it is tool 0. An empty
// list is passed on as well, which replaces earlier tips.
void Graph::registerToolTips(bool bars) {
  if (!toolTips_) return;
  std::vector<Tool> tools;
  IGraphicContext gc;
  for (const GraphDatum& d : shown_) {
    const IGraphic* over = bars ? static_cast<const IGraphic*>(d.bar) : d.marker;
    if (!over || d.tipText.size() == 0) continue;
    tools.push_back({static_cast<unsigned long>(tools.size()), over->boundingRect(gc), d.tipText});
  }
  toolTips_(tools);
}

void Graph::adjustPieLayout() {
  // A pie chart has no tips, so an empty list replaces those of a bar or line chart shown before.
  if (toolTips_) toolTips_({});
  if (shown_.empty()) return;
  const cg::PieLayout p = cg::pieLayout(plotOffset_, plotSize_, groupCount_, pieGroupLabelHeight(),
                                        long(areasFont(3).maxCharHeight()), layoutData(shown_));
  for (size_t g = 0; g < groupLabels_->size() && g < p.cells.size(); ++g) {
    IGString& l = groupLabels_->as<IGString>(g);
    l.moveTo(cg::pieGroupLabelPosition(p, long(g) + 1, l.textSize().width()));
  }
  for (size_t k = 0; k < p.slices.size(); ++k) {
    IGPie& s = *shown_[k].slice;
    s.setEnclosingRect(p.slices[k].shape);
    s.setStartAngle(p.slices[k].startAngle);
    // A sweep that is not above the smallest one is not passed on, and the slice keeps the sweep
    // it had.
    if (p.slices[k].sweep > cg::kSmallestSweep) s.setSweepAngle(p.slices[k].sweep);
    // The point labels are put just beyond the lower right corner of the window, as the slices do
    // not use them.
    shown_[k].label->moveTo(IPoint(size_.width() + 5, size_.height() + 5));
  }
  adjustHighLightSlice();
}

int Graph::pieDatumUnderPoint(GraphDatum& out, const IPoint& p, IGraphicContext&) const {
  for (const GraphDatum& d : shown_) {
    if (!d.slice) continue;
    const IRectangle r = d.slice->enclosingRect();
    const double start = d.slice->startAngle(), sweep = d.slice->sweepAngle();
    // EllipseInfo counts angles with y upwards while window points have y downwards, so the
    // slice's range is mirrored: a slice from 30 with sweep 60 is tested as 360 - 90 = 270 to 360
    // - 30 = 330.
    if (r.contains(p) && EllipseInfo::Hits(r, p, 360 - (start + sweep), 360 - start)) {
      out = d;
      return 1;
    }
  }
  return 0;
}

// Fills in the group number alone; the other fields of out stay as the caller left them. Labels
// without text cannot be hit.
int Graph::groupUnderPoint(GraphDatum& out, const IPoint& p, IGraphicContext& gc) const {
  if (!checkForGraphType(GraphStyle::pie)) return 0;
  for (size_t g = 0; g < groupLabels_->size(); ++g) {
    const IGString& l = groupLabels_->as<IGString>(g);
    if (l.text().size() != 0 && l.containsPoint(p, gc)) {
      out.group = long(g) + 1;
      return 1;
    }
  }
  return 0;
}

int Graph::barDatumUnderPoint(GraphDatum& out, const IPoint& p, IGraphicContext& gc) const {
  for (const GraphDatum& d : shown_)
    if (d.bar && d.bar->containsPoint(p, gc)) {
      out = d;
      return 1;
    }
  return 0;
}

int Graph::XAxisLabelUnderPoint(const IPoint& p, IGraphicContext& gc) {
  // A zero height means that the label has no text or belongs to a pie chart, so its graphic is
  // not asked.
  return XAxisLabelSize().height() != 0 && xAxisLabel_->containsPoint(p, gc);
}

int Graph::YAxisLabelUnderPoint(const IPoint& p, IGraphicContext& gc) {
  return YAxisLabelSize().height() != 0 && yAxisLabel_->containsPoint(p, gc);
}

int Graph::titleUnderPoint(const IPoint& p, IGraphicContext& gc) {
  return titleSize().height() != 0 && title_->containsPoint(p, gc);
}

int Graph::legendUnderPoint(const IPoint& p, IGraphicContext& gc) {
  return legendBackground_->containsPoint(p, gc);
}

// Asks the parts in a fixed order and the first hit wins, so a bar over the legend is reported as
// the bar. out becomes the whole point for a slice or bar, gets its group for a group label and is
// untouched otherwise. Line markers are not tested.
GraphHit Graph::datumUnderPoint(GraphDatum& out, const IPoint& p) {
  IGraphicContext gc;
  if (checkForGraphType(GraphStyle::pie)) {
    if (pieDatumUnderPoint(out, p, gc)) return GraphHit::slice;
    if (groupUnderPoint(out, p, gc)) return GraphHit::group;
  } else {
    if (XAxisLabelUnderPoint(p, gc)) return GraphHit::xAxisLabel;
    if (YAxisLabelUnderPoint(p, gc)) return GraphHit::yAxisLabel;
  }
  if (checkForGraphType(GraphStyle::bar) && barDatumUnderPoint(out, p, gc)) return GraphHit::bar;
  if (usingLegend() && legendUnderPoint(p, gc)) return GraphHit::legend;
  if (titleUnderPoint(p, gc)) return GraphHit::title;
  return GraphHit::nothing;
}

bool Graph::ishighLight() const { return highlightShown_; }

void Graph::adjustHighLightBar() {
  IGraphicBundle b = penBundle(colour(6));
  b.setDrawOperation(IGraphicBundle::frame);
  highlightBar_->setBundle(b);
  IRectangle r;
  for (const GraphDatum& d : shown_) {
    // The points are sorted by item, so nothing after this one can match.
    if (d.item > highlightItem_) break;
    if (d.item != highlightItem_ || !d.bar) continue;
    const IRectangle grown = expandedBy(d.bar->enclosingRect(), 1);
    if (!highlightPoints_) {
      if (d.group == highlightGroup_) r = grown;
    } else {
      // Frames the bars of the item in all groups: group 1 starts the rectangle and the later
      // groups widen it. With no matching bar the rectangle stays empty.
      r = d.group == 1 ? grown : unionOf(r, grown);
    }
  }
  highlightBar_->setEnclosingRect(r);
}

// Copies the geometry of the highlighted point's slice, one unit larger on each side so that it
// shows around it. If the point does not exist the highlight keeps its former shape.
void Graph::adjustHighLightSlice() {
  for (const GraphDatum& d : shown_)
    if (d.item == highlightItem_ && d.group == highlightGroup_) {
      highlightSlice_->setBundle(penBundle(colour(6)));
      highlightSlice_->setEnclosingRect(expandedBy(d.slice->enclosingRect(), 1));
      highlightSlice_->setStartAngle(d.slice->startAngle());
      highlightSlice_->setSweepAngle(d.slice->sweepAngle());
      return;
    }
}

void setFontOfIGStrings(IGList& strings, const IFont& font) {
  for (size_t i = 0; i < strings.size(); ++i) strings.as<IGString>(i).setFont(font);
}

IRectangle getBoundingRect(const IGPie* slice) {
  // A slice without area is answered here without asking the graphics code for bounds; an
  // exception from that code also yields an empty rectangle.
  if (!slice || slice->sweepAngle() == 0.0 || slice->enclosingRect().width() == 0 ||
      slice->enclosingRect().height() == 0)
    return IRectangle();
  try {
    IGraphicContext gc;
    return slice->boundingRect(gc);
  } catch (const IException&) {
    return IRectangle();
  }
}

void Graph::moveTitle(const IPoint& p) { title_->moveTo(p); }

// Switches the highlight of the current point, or of its item in all groups, on or off and returns
// the areas to repaint. It paints nothing itself. An empty result means that nothing on the screen
// changes.
std::vector<IRectangle> Graph::turnOnHighLight(bool on, bool points) {
  const bool pie = checkForGraphType(GraphStyle::pie);
  if (pie) points = false;
  const bool wasShown = highlightShown_;
  // Compared before the three fields take their new values, which would make the result true at
  // once.
  const bool same = highlightPoints_ == points && highlightItem_ == current_.item &&
                    highlightGroup_ == current_.group;
  highlightPoints_ = points;
  highlightItem_ = current_.item;
  highlightGroup_ = current_.group;
  std::vector<IRectangle> repaint;
  const auto note = [&repaint](const IRectangle& r) {
    if (r.width() != 0 && r.height() != 0) repaint.push_back(expandedBy(r, 1));
  };
  // The present bounds have to be read before the highlight moves; both the place it leaves and
  // the one it takes are repainted.
  const IRectangle old = pie ? getBoundingRect(highlightSlice_.get()) : highlightBar_->enclosingRect();
  highlightShown_ = on;
  if (!on) {
    if (wasShown) note(old);
    return repaint;
  }
  if (wasShown && same) return repaint;
  if (pie)
    adjustHighLightSlice();
  else
    adjustHighLightBar();
  note(old);
  note(pie ? getBoundingRect(highlightSlice_.get()) : highlightBar_->enclosingRect());
  return repaint;
}

// Paints the background of area 2 and then the tree in its order, so later entries of main_ cover
// earlier ones. Without a painter nothing is done.
void Graph::draw(IGraphicContext& gc) const {
  if (!gc.painter()) return;
  gc.painter()->fillRect(0, 0, int(size_.width()), int(size_.height()),
                         QColor(colour(2).redMix(), colour(2).greenMix(), colour(2).blueMix()));
  const bool pie = checkForGraphType(GraphStyle::pie);
  for (size_t i = 0; i < main_.size(); ++i) {
    // The slice highlight lies behind the slices, just above the plot
    // background; the bar highlight on top of everything.
    if (i == 1 && pie && highlightShown_) highlightSlice_->drawOn(gc);
    main_.at(i).drawOn(gc);
  }
  if (!pie && highlightShown_) highlightBar_->drawOn(gc);
}

bool Graph::print(const IString& pdfFile) {
  IPrintDeviceContext dc;
  if (!dc.startDoc(pdfFile, title_->text())) return false;
  IGraphicContext& gc = dc.graphicContext();
  const ISize page = dc.pageSize();
  QPainter& p = *gc.painter();
  p.save();
  // Shrinks a chart wider than the page and leaves a smaller one at its size. The same factor
  // serves both directions, so shapes keep their proportions: 1000 wide on a page of 500 gives
  // 0.5.
  if (size_.width() > page.width() && size_.width() > 0)
    p.scale(double(page.width()) / double(size_.width()), double(page.width()) / double(size_.width()));
  draw(gc);
  // Takes the scale off the painter again before the document is ended.
  p.restore();
  return dc.endDoc();
}

}  // namespace controlkit
