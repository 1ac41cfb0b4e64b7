// The chart control's model and retained graphics: data points by item and
// group, shown as a bar chart, a line chart (both together if wished) or pie
// charts, with a title, axis labels, y-axis tick labels, group labels, a
// legend, data-point labels and a highlight. Everything shown is a graphic in
// the main list; the layout moves the graphics for the chart's size, and the
// list is drawn into any graphic context (a window, an image, a printed page).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "gui/controlkit/chart/chartgeometry.h"
#include "platform/classlib/gui/igraphic.h"
#include "platform/classlib/gui/iprintdc.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace controlkit {

// Graph style word: title placement, legend type, graph type and options.
namespace GraphStyle {
constexpr unsigned long titleMask = 0x3;
constexpr unsigned long titleTop = 0x1;
constexpr unsigned long titleBottom = 0x2;
constexpr unsigned long legendMask = 0x34;
constexpr unsigned long legendPerPoint = 0x4;
constexpr unsigned long legendPerGroup = 0x10;
constexpr unsigned long typeMask = 0x340;
constexpr unsigned long line = 0x40;
constexpr unsigned long bar = 0x100;
constexpr unsigned long pie = 0x200;
constexpr unsigned long border = 0x400;
constexpr unsigned long advance = 0x800;
}  // namespace GraphStyle

// What datumUnderPoint finds under a point.
enum class GraphHit : unsigned long {
  nothing = 0, bar = 1, slice = 2, legend = 3, title = 4, xAxisLabel = 5, yAxisLabel = 6,
  group = 7
};

// One data point; its graphics belong to the chart's lists.
struct PLAT_EXPORT GraphDatum {
  long item = 1;
  long group = 1;
  long value = 0;
  unsigned long labelPlacement = 1;
  IString tipText;
  IString text;
  IColor fillColour{IColor::white};
  long fillStyle = 1;
  IGRectangle* bar = nullptr;
  IGPie* slice = nullptr;
  IGEllipse* marker = nullptr;
  IGLine* segment = nullptr;
  IGString* label = nullptr;
  IGRectangle* legendSquare = nullptr;
  IGString* legendString = nullptr;

  // A new point of an item: group 1, value 0, no texts, label placement 1,
  // fill style 1 and a random fill colour (each part rand() % 255).
  static GraphDatum fresh(long item);
  // A copy that names none of the chart's graphics.
  GraphDatum withoutGraphics() const;
  // Fill styles run from 1 to 19: a style is taken modulo 20, 0 counting
  // as 1. Style 1 is solid with an outline of the text colour, style 2
  // hollow, every other a pattern of its own.
  static constexpr unsigned long kFillStyles = 19;
  static unsigned long fillStyleOf(long style);
  static IGraphicBundle::FillPattern fillPatternOf(unsigned long style);
  // The point's fill colour or style changes, and its shapes (bar, slice,
  // legend square) take the new bundle; labels, segments and markers keep
  // theirs. A style equal to the current one changes nothing.
  void setfillColour(const IColor& colour);
  // The point's text; its label graphic shows it at once.
  const IString& labelText() const { return text; }
  void setLabel(const IString& text);
  void setfillStyle(unsigned long style);
  void updateGraphicInfoFromState();
  // Writes the point's fill colour and pattern into b; with style 1 and
  // outline the pen is the text colour. Style 0 leaves the pattern unset.
  void adjustBundle(IGraphicBundle& b, int outline) const;
  // "Datum( index:4, group:2, value:-7)".
  IString asString() const;
};

// Placeholder points (value 0, one random fill colour per call) for the
// cells of the grid of items and groups that point (item, group) opens:
// unless groupsOnly, the new items' cells in every group; then, for a new
// group, that group's cells of every item. The cell (item, group) itself
// is left to the caller; itemCount and groupCount grow to item and group.
// The set is kept in item, group order.
PLAT_EXPORT void addBogusItems(long& itemCount, long& groupCount, std::vector<GraphDatum>& set, long item,
                               long group, int groupsOnly);
// When the set holds the point of the datum's item and group: copies all
// of that point's fields and graphics references into datum, takes the
// point out of the set and answers 1; otherwise answers 0 and leaves
// datum as it was.
PLAT_EXPORT int getAndRemoveElement(std::vector<GraphDatum>& set, GraphDatum& datum);

class PLAT_EXPORT Graph {
public:
  Graph(unsigned long graphStyles, const IString& title, const IString& xAxisLabel,
        const IString& yAxisLabel, const ISize& size = ISize(640, 512));
  ~Graph();
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  // The chart's window size; the layout follows it.
  void sizeTo(const ISize& size);
  ISize size() const { return size_; }
  unsigned long graphStyles() const { return styles_; }
  bool checkForGraphType(unsigned long type) const {
    return (styles_ & type & GraphStyle::typeMask) == type;
  }
  unsigned long titlePlacement() const { return styles_ & GraphStyle::titleMask; }
  unsigned long legendType() const { return styles_ & GraphStyle::legendMask; }
  bool usingLegend() const { return legendType() != 0; }
  bool usingAxisLabels() const;
  // Every chart but a pie chart has y-axis tick labels.
  bool usingYAxisTicks() const { return !checkForGraphType(GraphStyle::pie); }
  // The style word changed after construction; each setter answers nothing
  // and does nothing for the bits the chart already has. A pie type asked
  // beside others: on a pie chart the others win, on any other the pie
  // alone. setusingLegend picks the point legend for a pie chart and the
  // group legend otherwise. setattributes applies the three and then keeps
  // the word as given.
  void settitlePlacement(unsigned long placement);
  void setlegendType(unsigned long type);
  void setusingLegend(int on);
  void setgraphType(unsigned long type);
  void setattributes(unsigned long styles);

  // Data operations: the point addressed is the current datum's item and
  // group. Between startNewGraph and constructGraph the points are
  // collected and nothing is shown. The points fill a grid of items and
  // groups: an item or a group beyond the counts first gets placeholder
  // points (value 0) for the cells it opens (addBogusItems).
  void startNewGraph();
  // Item i of the current group becomes current and is stored: the stored
  // point, or a fresh one (GraphDatum::fresh).
  void setdatumItem(long item);
  // Item 1 of group g becomes current and is stored: the stored point, or
  // one with the fields the current point had.
  void setdatumGroup(long group);
  void setdatumValue(long value);
  void setdatumText(const IString& text);
  void setdatumTipText(const IString& text);
  void setdatumLabelPlacement(unsigned long placement);
  void setdatumFillColour(const IColor& colour);
  // The current point's fill style (GraphDatum::fillStyleOf); on the shown
  // chart its shapes take the new pattern and the window is repainted.
  void setdatumFillStyle(long style);
  unsigned long datumFillStyle() const { return static_cast<unsigned long>(current_.fillStyle); }
  unsigned long datumLabelPlacement() const { return current_.labelPlacement; }
  IColor datumFillColour() const { return current_.fillColour; }
  void setgroupLabel(const IString& text, long group);
  // The label of group g of the points being collected (between
  // startNewGraph and constructGraph) or shown; "" for a group below 1 or
  // beyond the labels.
  IString groupLabel(long group) const;
  // The points collected since the last construction (none: an empty
  // chart) become the shown chart and the collection starts empty again.
  void constructGraph();
  // startNewGraph, then constructGraph.
  void clearData();
  // Demonstration data of random size and values (the C library's rand()).
  void genDemoData();
  // The same, then equal colours: per group for a line chart, per item
  // for every other.
  void generateDemoDataAndColours();
  long itemCount() const { return itemCount_; }
  long groupCount() const { return groupCount_; }
  const std::vector<GraphDatum>& shownData() const { return shown_; }
  // The point the data operations address.
  const GraphDatum& currentDatum() const { return current_; }

  // Colour areas 1 .. 10: a default area has its area's default colour,
  // any other the colour stored for it (area 9: the current point's fill).
  // Setting a colour stores it and clears the area's default mark.
  IColor colour(unsigned long area) const;
  void setcolour(const IColor& colour, unsigned long area);
  void resetColourToDefault(unsigned long area);
  bool isColourDefault(unsigned long area) const;
  // Only the mark; nothing is drawn again.
  void setColourDefault(unsigned long area, int isDefault);
  // Every item, or every group, its own colour, kept clear of the plot
  // background: the fill of its points and the pen of their line segments
  // and markers.
  void generateEqualPointColours();
  void generateEqualGroupColours();
  // The colour stored for the highlight (area 6's own, whatever the area's
  // default mark says); a new one is given to the highlight frame and
  // slice, and the window repainted when a highlight is shown.
  IColor highLightColour() const;
  void sethighLightColour(const IColor& colour);
  // The per-area setters: each stores its area's colour, gives it to the
  // area's graphics and asks for a repaint; the default mark is left as it
  // is (setcolour clears it first).
  void settitleColour(const IColor& colour);
  void setaxisLabelColour(const IColor& colour);
  void setaxisColour(const IColor& colour);
  void setlabelColour(const IColor& colour);
  void setgraphBackgroundColour(const IColor& colour);
  void setlegendBackgroundColour(const IColor& colour);
  // Gives every area's colour (colour(n)) to its graphics; answers whether
  // a repaint was asked for.
  int initializeColours();

  // Repaint requests: the window that shows the chart hears them (a null
  // rectangle for all of it). With refreshing off none is made; the next
  // paint still draws what the chart holds then.
  void setRepaintRequest(std::function<void(const IRectangle*)> request) { repaint_ = std::move(request); }
  // The tips of the points as every bar or line layout places them: one
  // tool per shown point with a tip text, the rectangle of its bar (or its
  // line marker), ids counting from 0; the window that shows the chart
  // makes its tool tip window from them. A pie layout hands over none.
  struct Tool {
    unsigned long id;
    IRectangle rect;
    IString text;
  };
  void setToolTipRequest(std::function<void(const std::vector<Tool>&)> request) { toolTips_ = std::move(request); }
  void setRefreshEnabled(int on) { refreshEnabled_ = on != 0; }
  bool isRefreshEnabled() const { return refreshEnabled_; }
  // Each answers whether a repaint was asked for.
  bool refreshIfEnabled();
  bool refreshIfEnabled(const IRectangle& area);
  // Lays the whole chart out again (a moved title goes back to its place)
  // and repaints it when refreshing is on.
  void refreshAll() { adjustLayout(); }

  // Font areas 1 (title), 3 (axis labels and group labels), 5 (point
  // labels and tick labels) and 10 (legend): a default area, and every
  // other number, has the window's font; any other the font stored for it.
  // The setters answer whether the area's font changed; setting any area
  // clears its default mark.
  IFont areasFont(unsigned long area) const;
  int setAreasFont(const IFont& font, unsigned long area);
  int resetAreasFontToDefault(unsigned long area);
  bool isAreasFontDefault(unsigned long area) const;
  // Only the mark; nothing is laid out again.
  void setAreasFontDefault(unsigned long area, int isDefault);
  // Stores area 5's font and gives it to the point and tick labels, then
  // lays the chart out again; a font equal to the stored one changes
  // nothing. Answers whether it changed anything.
  int setlabelFont(const IFont& font);
  // Store the font of area 1, 3 or 10, give it to the area's strings and
  // lay the chart out again (the legend first for area 10).
  void settitleFont(const IFont& font);
  void setaxisLabelFont(const IFont& font);
  void setlegendFont(const IFont& font);
  IFont titleFont() const { return areasFont(1); }
  IFont axisLabelFont() const { return areasFont(3); }
  IFont labelFont() const { return areasFont(5); }
  IFont legendFont() const { return areasFont(10); }

  // The window's font and background colour, the defaults of the font
  // areas and of colour areas 2 and 7. windowDefaultsChanged stores what
  // the window has now and answers true when a default area is affected:
  // the window then sends itself windowDefaultsMessage, whose handling
  // (graphEvent) applies the defaults again, and paints nothing this time.
  static constexpr unsigned long windowDefaultsMessage = 0x415;
  const IFont& windowFont() const { return windowFont_; }
  const IColor& windowColour() const { return windowColour_; }
  bool windowDefaultsChanged(const IFont& font, const IColor& background);
  // True for windowDefaultsMessage (handled), false for any other.
  bool graphEvent(unsigned long messageId);

  IString titleText() const { return title_->text(); }
  IString xAxisLabel() const { return xAxisLabel_->text(); }
  IString yAxisLabel() const { return yAxisLabel_->text(); }
  void settitleText(const IString& text);
  void setxAxisLabel(const IString& text);
  void setyAxisLabel(const IString& text);

  // What lies under a point of the window; a datum found is copied to out
  // (for a group label only its group is set).
  GraphHit datumUnderPoint(GraphDatum& out, const IPoint& p);
  // The single tests datumUnderPoint makes, in a given graphic context.
  // A slice holds p inside its rectangle (right and bottom edges outside)
  // and between its angles; a group label answers only with a text and
  // only in a pie chart (out gets only its group); a title or axis label
  // answers only when it takes room in the frame.
  int barDatumUnderPoint(GraphDatum& out, const IPoint& p, IGraphicContext& gc) const;
  int pieDatumUnderPoint(GraphDatum& out, const IPoint& p, IGraphicContext& gc) const;
  int groupUnderPoint(GraphDatum& out, const IPoint& p, IGraphicContext& gc) const;
  int XAxisLabelUnderPoint(const IPoint& p, IGraphicContext& gc);
  int YAxisLabelUnderPoint(const IPoint& p, IGraphicContext& gc);
  int titleUnderPoint(const IPoint& p, IGraphicContext& gc);
  int legendUnderPoint(const IPoint& p, IGraphicContext& gc);
  // Highlights the current datum, or in points mode every datum of its item
  // (never in a pie chart). Returns the rectangles to repaint.
  std::vector<IRectangle> highLight(bool on) { return turnOnHighLight(on, false); }
  std::vector<IRectangle> highLightPoints(bool on) { return turnOnHighLight(on, true); }
  bool ishighLight() const;
  // Whether the last highlight asked for covers every point of its item.
  bool ishighLightPoints() const { return highlightPoints_; }

  // The number of intervals the y-axis tick labels divide the axis into (1
  // at first, a label at each end): a change rebuilds the shown chart's
  // ticks. 0 leaves the lowest label alone; at most kMaxYTickDivisions
  // intervals are drawn, whatever the number kept.
  static constexpr unsigned long kMaxYTickDivisions = 100;
  unsigned long yTickDivisions() const { return yTickDivisions_; }
  void setyTickDivisions(unsigned long divisions);

  // The frame's measures after the last layout.
  // The frame's measures: the title's size ((0, 0) without a title shown),
  // the axis labels' (none for a pie chart or an empty label; the y-axis
  // label turned a quarter), the widest tick label's width, the legend's
  // size (and the same numbers as a point), and where the title and axis
  // labels go for the plot area of the last layout.
  ISize titleSize() const;
  ISize XAxisLabelSize() const;
  ISize YAxisLabelSize() const;
  long YAxisTickTextWidth() const;
  ISize legendSize() const;
  IPoint legendPosition() const;
  IPoint titlePosition() const;
  IPoint XAxisLabelPos() const;
  IPoint YAxisLabelPos() const;
  // y of the x-axis line: the plot's bottom edge, raised for negative values.
  void calcXaxisPosition();
  void adjustLegendLayout();
  // The y-axis label's turned picture follows its text and font.
  void updateYAxisLabelBmp();
  void moveTitle(const IPoint& p);
  ISize graphSize() const { return plotSize_; }
  IPoint graphOffset() const { return plotOffset_; }
  long xAxisPosition() const { return xAxisPosition_; }

  void draw(IGraphicContext& gc) const;
  // Prints the chart on one page, scaled to the page's width when wider.
  bool print(const IString& pdfFile);

  const IGList& mainList() const { return main_; }

private:
  void initializeGraph();
  void restyle(unsigned long styles);
  void _constructGraph();
  // The shown chart's graphics made again and laid out.
  void rebuild();
  // Placeholder points for the cells the point (item, group) opens in the
  // working set, which keeps its own counts.
  void fillGrid(long item, long group, int groupsOnly);
  void applyAreaFonts();
  // Gives c to the graphics of colour area n.
  void showAreaColour(unsigned long area, const IColor& c);
  void storeAreaColour(unsigned long area, const IColor& c);
  chartgeometry::FrameMetrics frameMetrics() const;
  // The plot's size and offset from the frame's measures.
  void measurePlot();
  int relayoutIfFontChanged(const IFont& old, unsigned long area);
  void adjustLayout();
  void adjustLegend();
  void adjustBarLayout();
  void adjustLineLayout();
  void adjustPieLayout();
  void adjustAxisLayout(const IPoint& origin, const ISize& size);
  void adjustYAxisTickLayout();
  void adjustHighLightBar();
  void adjustHighLightSlice();
  std::vector<IRectangle> turnOnHighLight(bool on, bool points);
  void recolourDatum(GraphDatum& d, const IColor& fill, const IColor& line);
  // Edits the current point in place: the stored point of its item and
  // group, when there is one, is taken out of the working set into the
  // current datum (getAndRemoveElement), edit runs on it, and it is put
  // back. The current datum then keeps a copy without the graphics, which
  // only the set's point names. Answers whether a point was stored there.
  template <class Edit> bool editCurrent(Edit edit);
  // Takes the stored point out and puts it back unchanged.
  bool storeCurrent();
  template <class T> void setCurrent(T GraphDatum::*field, const T& value) {
    editCurrent([&](GraphDatum& d) { d.*field = value; });
  }
  chartgeometry::PlotFrame plotFrame() const;
  // The intervals the tick labels are made and placed for.
  long drawnTickDivisions() const;
  std::vector<GraphDatum>& workingSet() { return newGraph_ ? pending_ : shown_; }
  std::vector<IString>& workingLabels() { return newGraph_ ? pendingLabels_ : shownLabels_; }
  long labelHeight() const;
  long pieGroupLabelHeight() const;

  ISize size_;
  unsigned long styles_;
  std::vector<GraphDatum> shown_, pending_;
  std::vector<IString> shownLabels_, pendingLabels_;
  long itemCount_ = 0, groupCount_ = 0;
  long pendingItemCount_ = 0, pendingGroupCount_ = 0;
  GraphDatum current_;
  bool newGraph_ = true;
  bool labelFlag_ = false;
  std::map<unsigned long, IColor> colours_;  // the colours stored for the areas
  unsigned long colourDefaults_ = ~0ul;      // bit n-1: area n is default
  std::map<unsigned long, IFont> fonts_;     // the fonts stored for areas 1, 3, 5 and 10
  unsigned long fontDefaults_ = ~0ul;        // bit n: font area n is default
  IFont windowFont_;
  IColor windowColour_{255, 255, 255};
  bool refreshEnabled_ = true;
  std::function<void(const IRectangle*)> repaint_;
  std::function<void(const std::vector<Tool>&)> toolTips_;
  void registerToolTips(bool bars);

  // The graphic tree. Owned lists are members of main_ through these
  // pointers; the main list owns everything.
  IGList main_;
  IGList unshown_;  // the lists the chart's type and legend do not show
  IGList* lineList_ = nullptr;
  IGList* barList_ = nullptr;
  IGList* pieList_ = nullptr;
  IGList* legendList_ = nullptr;
  IGList* bars_ = nullptr;
  IGList* pieSlices_ = nullptr;
  IGList* lineMarkers_ = nullptr;
  IGList* lineSegments_ = nullptr;
  IGList* tickLabels_ = nullptr;
  IGList* datumLabels_ = nullptr;
  IGList* groupLabels_ = nullptr;
  IGList* legendSquares_ = nullptr;
  IGList* legendStrings_ = nullptr;
  IGRectangle* plotBackground_ = nullptr;
  IGRectangle* border_ = nullptr;
  IGRectangle* legendBackground_ = nullptr;
  IGString* title_ = nullptr;
  IGString* xAxisLabel_ = nullptr;
  IGString* yAxisLabel_ = nullptr;
  IGLine* xAxis_ = nullptr;
  IGLine* yAxis_ = nullptr;
  std::unique_ptr<IGRectangle> highlightBar_;
  std::unique_ptr<IGPie> highlightSlice_;
  long highlightItem_ = 0, highlightGroup_ = 0;
  bool highlightPoints_ = false;
  bool highlightShown_ = false;
  long yTickTextWidth_ = 0;
  unsigned long yTickDivisions_ = 1;
  ISize plotSize_;
  IPoint plotOffset_;
  long xAxisPosition_ = 0;
};

// Gives every string of a list of strings the font.
PLAT_EXPORT void setFontOfIGStrings(IGList& strings, const IFont& font);
// A pie slice's bounds as drawn: empty for a slice without sweep or size,
// and when the graphics cannot measure it.
PLAT_EXPORT IRectangle getBoundingRect(const IGPie* slice);

// The screen the generated colours are chosen for: its colour depth, and on
// a screen of at most 8 bits per pixel its palette (empty when it has none)
// and the colours of its solid pens.
struct PLAT_EXPORT ScreenColours {
  int bitsPerPixel = 0;
  std::vector<IColor> palette;
  std::vector<IColor> pens;
  // The primary screen; a screen of at most 8 bits per pixel gets the
  // standard 256-entry palette of such screens and its 16 pure pens.
  static ScreenColours primary();
  // The standard palette and pens of an 8-bit screen.
  static std::vector<IColor> standardPalette();
  static std::vector<IColor> standardPens();
};

// n distinct colours kept clear of `avoid`, chosen for the primary screen
// (on a true-colour screen the C library's rand() picks the corner of the
// colour cube they start from).
PLAT_EXPORT std::vector<IColor> fixupColours(size_t n, const IColor& avoid);
// The same for a given screen: a palette screen cycles through its palette,
// another screen of at most 8 bits per pixel through its pens, skipping the
// avoided colour; a deeper screen steps through the colour cube.
PLAT_EXPORT std::vector<IColor> fixupColours(size_t n, const IColor& avoid, const ScreenColours& screen);
// Face name, size, weight, slant, pitch, pixel height and the lines under,
// through and over the text all equal.
PLAT_EXPORT bool sameFont(const IFont& a, const IFont& b);
// "IColor( r, g, b)".
PLAT_EXPORT IString colourToString(const IColor& colour);

}  // namespace controlkit
