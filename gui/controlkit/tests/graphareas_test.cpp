// The chart's per-area colour and font setters and the graphics each one
// reaches, the single hit tests datumUnderPoint is made of, the points mode
// of the highlight, a point's own fill colour and style, and the edits of
// a shown chart's points and group labels in place.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gui/controlkit/chart/graph.h"

namespace {

namespace gs = controlkit::GraphStyle;
using controlkit::Graph;
using controlkit::GraphDatum;

// Two groups of two items with group labels.
std::unique_ptr<Graph> areaChartOf(unsigned long styles) {
  auto g = std::make_unique<Graph>(styles, "Areas", "Month", "Units", ISize(420, 320));
  g->startNewGraph();
  for (long grp = 1; grp <= 2; ++grp) {
    g->setdatumGroup(grp);
    g->setgroupLabel(grp == 1 ? "East" : "West", grp);
    for (long item = 1; item <= 2; ++item) {
      g->setdatumItem(item);
      g->setdatumText(IString(std::to_string(item).c_str()));
      g->setdatumValue(20 * item + 10 * grp);
    }
  }
  g->constructGraph();
  return g;
}

IGList& listWithId(const IGList& list, unsigned long id) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list.at(i).id() == id) return dynamic_cast<IGList&>(list.at(i));
  throw std::runtime_error("no list with that id");
}

// The bar list: group labels, bars, x and y axis labels, x and y axes,
// tick labels, point labels.
IGList& barListOf(const Graph& g) { return listWithId(g.mainList(), 0xffff); }

TEST(GraphAreaSetters, EachColourSetterReachesItsAreasGraphicsOnly) {
  const IColor mine(10, 120, 200);
  using Setter = void (Graph::*)(const IColor&);
  using Probe = std::function<std::vector<IColor>(const Graph&)>;
  const Probe title = [](const Graph& g) {
    return std::vector<IColor>{g.mainList().at(2).bundle().penColor()};
  };
  const Probe axisLabels = [](const Graph& g) {
    const IGList& bars = barListOf(g);
    const IGList& groups = dynamic_cast<const IGList&>(bars.at(0));
    return std::vector<IColor>{bars.at(2).bundle().penColor(), bars.at(3).bundle().penColor(),
                               groups.at(0).bundle().penColor(), groups.at(1).bundle().penColor()};
  };
  const Probe axes = [](const Graph& g) {
    const IGList& bars = barListOf(g);
    return std::vector<IColor>{bars.at(4).bundle().penColor(), bars.at(5).bundle().penColor()};
  };
  const Probe labels = [](const Graph& g) {
    const IGList& bars = barListOf(g);
    return std::vector<IColor>{listWithId(bars, 0xfff4).bundle().penColor(),
                               listWithId(bars, 0xfffd).bundle().penColor()};
  };
  const Probe plot = [](const Graph& g) {
    return std::vector<IColor>{g.mainList().at(0).bundle().penColor(), g.mainList().at(0).bundle().fillColor()};
  };
  const Probe legend = [](const Graph& g) {
    return std::vector<IColor>{listWithId(g.mainList(), 0xfffc).at(0).bundle().fillColor()};
  };
  const struct {
    unsigned long area;
    Setter setter;
    Probe probe;
  } cases[] = {
      {1, &Graph::settitleColour, title},
      {3, &Graph::setaxisLabelColour, axisLabels},
      {4, &Graph::setaxisColour, axes},
      {5, &Graph::setlabelColour, labels},
      {7, &Graph::setgraphBackgroundColour, plot},
      {10, &Graph::setlegendBackgroundColour, legend},
  };
  const std::vector<Probe> all = {title, axisLabels, axes, labels, plot, legend};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "area " << c.area);
    std::unique_ptr<Graph> g = areaChartOf(gs::titleTop | gs::bar | gs::legendPerGroup);
    int repaints = 0;
    g->setRepaintRequest([&](const IRectangle*) { ++repaints; });
    std::vector<std::vector<IColor>> before;
    for (const Probe& p : all) before.push_back(p(*g));
    const IColor defaultColour = g->colour(c.area);
    ((*g).*c.setter)(mine);
    for (const IColor& shown : c.probe(*g)) EXPECT_EQ(shown, mine);
    EXPECT_GE(repaints, 1);
    // The setter leaves the default mark alone; the area still reads its
    // default until the mark is cleared.
    EXPECT_TRUE(g->isColourDefault(c.area));
    EXPECT_EQ(g->colour(c.area), defaultColour);
    // No other area's graphics changed.
    size_t changed = 0;
    for (size_t i = 0; i < all.size(); ++i) changed += all[i](*g) != before[i];
    EXPECT_EQ(changed, 1u);
    // Through setcolour the mark goes; the reset gives the graphics the
    // default colour back and stores it as the area's own.
    const IColor other(200, 30, 60);
    g->setcolour(other, c.area);
    EXPECT_FALSE(g->isColourDefault(c.area));
    for (const IColor& shown : c.probe(*g)) EXPECT_EQ(shown, other);
    g->resetColourToDefault(c.area);
    for (const IColor& shown : c.probe(*g)) EXPECT_EQ(shown, defaultColour);
    g->setColourDefault(c.area, 0);
    EXPECT_EQ(g->colour(c.area), defaultColour);
  }
  // The legend background keeps its outline pen.
  std::unique_ptr<Graph> g = areaChartOf(gs::bar | gs::legendPerGroup);
  g->setlegendBackgroundColour(mine);
  EXPECT_EQ(listWithId(g->mainList(), 0xfffc).at(0).bundle().penColor(), IColor(0, 128, 128));
}

TEST(GraphAreaSetters, TheBorderColourRepaintsABorderedChartEvenWithRefreshingOff) {
  for (const bool bordered : {true, false}) {
    SCOPED_TRACE(bordered ? "bordered" : "no border");
    std::unique_ptr<Graph> g = areaChartOf(gs::bar | (bordered ? gs::border : 0));
    int repaints = 0;
    g->setRepaintRequest([&](const IRectangle* r) { repaints += r == nullptr; });
    g->setRefreshEnabled(0);
    const IColor red(220, 0, 0);
    g->setcolour(red, 8);
    EXPECT_EQ(g->mainList().at(1).bundle().penColor(), red);
    EXPECT_EQ(g->mainList().at(1).bundle().drawOperation(), IGraphicBundle::frame);
    EXPECT_EQ(repaints, bordered ? 1 : 0);
    // The same colour again: nothing to repaint.
    g->setcolour(red, 8);
    EXPECT_EQ(repaints, bordered ? 1 : 0);
  }
}

TEST(GraphAreaSetters, EachFontSetterStoresItsFontAndLaysTheChartOut) {
  const IFont big("Serif", 28);
  std::unique_ptr<Graph> g = areaChartOf(gs::titleTop | gs::bar | gs::legendPerGroup);
  const IGList& bars = barListOf(*g);
  const ISize plot = g->graphSize();
  g->settitleFont(big);
  EXPECT_TRUE(controlkit::sameFont(g->mainList().as<IGString>(2).font(), big));
  EXPECT_LT(g->graphSize().height(), plot.height());
  // The stored font: behind the default mark until the mark is cleared.
  EXPECT_TRUE(g->isAreasFontDefault(1));
  g->setAreasFontDefault(1, 0);
  EXPECT_TRUE(controlkit::sameFont(g->titleFont(), big));

  const ISize afterTitle = g->graphSize();
  g->setaxisLabelFont(big);
  EXPECT_TRUE(controlkit::sameFont(bars.as<IGString>(2).font(), big));
  EXPECT_TRUE(controlkit::sameFont(bars.as<IGString>(3).font(), big));
  const IGList& groups = dynamic_cast<const IGList&>(bars.at(0));
  for (size_t i = 0; i < groups.size(); ++i) EXPECT_TRUE(controlkit::sameFont(groups.as<IGString>(i).font(), big));
  EXPECT_LT(g->graphSize().height(), afterTitle.height());

  // The legend's rows grow with its font, and its background with them.
  const IGList& legend = listWithId(g->mainList(), 0xfffc);
  const IGList& squares = dynamic_cast<const IGList&>(legend.at(1));
  const IGList& strings = dynamic_cast<const IGList&>(legend.at(2));
  ASSERT_EQ(squares.size(), 2u);
  IGraphicContext gc;
  const long rowStep = squares.at(1).boundingRect(gc).minY() - squares.at(0).boundingRect(gc).minY();
  const long backHeight = legend.at(0).boundingRect(gc).height();
  g->setlegendFont(big);
  for (size_t i = 0; i < strings.size(); ++i) EXPECT_TRUE(controlkit::sameFont(strings.as<IGString>(i).font(), big));
  EXPECT_GT(squares.at(1).boundingRect(gc).minY() - squares.at(0).boundingRect(gc).minY(), rowStep);
  EXPECT_GT(legend.at(0).boundingRect(gc).height(), backHeight);
  g->setAreasFontDefault(10, 0);
  EXPECT_TRUE(controlkit::sameFont(g->legendFont(), big));
}

// The single hit tests: over each element exactly its own test answers.
TEST(GraphHitHelpers, EachElementAnswersOnlyItsOwnTest) {
  std::unique_ptr<Graph> g = areaChartOf(gs::titleTop | gs::bar | gs::legendPerGroup);
  IGraphicContext gc;
  const IGList& bars = barListOf(*g);
  const IGList& legend = listWithId(g->mainList(), 0xfffc);
  const GraphDatum& second = g->shownData()[1];  // item 1, group 2
  enum Which { none, title, xLabel, yLabel, legendArea, bar };
  const struct {
    const char* what;
    IPoint p;
    Which which;
  } cases[] = {
      {"title", g->mainList().at(2).boundingRect(gc).centerXY(), title},
      {"x-axis label", bars.at(2).boundingRect(gc).centerXY(), xLabel},
      {"y-axis label", bars.at(3).boundingRect(gc).centerXY(), yLabel},
      {"legend", legend.at(0).boundingRect(gc).centerXY(), legendArea},
      {"bar 1:2", second.bar->enclosingRect().centerXY(), bar},
      {"group label of a bar chart", dynamic_cast<const IGList&>(bars.at(0)).at(0).boundingRect(gc).centerXY(),
       none},
      {"bottom right corner", IPoint(418, 318), none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GraphDatum out;
    out.item = out.group = 0;
    EXPECT_EQ(g->titleUnderPoint(c.p, gc) != 0, c.which == title);
    EXPECT_EQ(g->XAxisLabelUnderPoint(c.p, gc) != 0, c.which == xLabel);
    EXPECT_EQ(g->YAxisLabelUnderPoint(c.p, gc) != 0, c.which == yLabel);
    EXPECT_EQ(g->legendUnderPoint(c.p, gc) != 0, c.which == legendArea);
    EXPECT_EQ(g->barDatumUnderPoint(out, c.p, gc) != 0, c.which == bar);
    // Group labels answer only in a pie chart.
    EXPECT_EQ(g->groupUnderPoint(out, c.p, gc), 0);
    EXPECT_EQ(g->pieDatumUnderPoint(out, c.p, gc), 0);
    if (c.which == bar) {
      EXPECT_EQ(out.item, 1);
      EXPECT_EQ(out.group, 2);
      EXPECT_EQ(out.value, second.value);
    }
  }
  // An empty title or axis label takes no room and never answers, even
  // where its graphic lies.
  const IPoint titleAt = cases[0].p, xAt = cases[1].p;
  g->settitleText("");
  g->setxAxisLabel("");
  EXPECT_EQ(g->titleUnderPoint(titleAt, gc), 0);
  EXPECT_EQ(g->XAxisLabelUnderPoint(xAt, gc), 0);
}

TEST(GraphHitHelpers, PieSlicesAndGroupLabelsAnswerTheirOwnTests) {
  std::unique_ptr<Graph> g = areaChartOf(gs::titleTop | gs::pie);
  IGraphicContext gc;
  const GraphDatum& first = g->shownData()[0];  // item 1, group 1: 30 of 80
  const IRectangle r = first.slice->enclosingRect();
  const IPoint inside(r.centerXY().x() + r.width() / 4, r.centerXY().y() - r.height() / 16);
  GraphDatum out;
  out.item = out.group = 0;
  ASSERT_EQ(g->pieDatumUnderPoint(out, inside, gc), 1);
  EXPECT_EQ(out.item, 1);
  EXPECT_EQ(out.group, 1);
  EXPECT_EQ(g->barDatumUnderPoint(out, inside, gc), 0);
  // The rectangle's right and bottom edges lie outside every slice.
  EXPECT_EQ(g->pieDatumUnderPoint(out, IPoint(r.maxX(), r.centerXY().y() + 1), gc), 0);
  EXPECT_EQ(g->pieDatumUnderPoint(out, IPoint(r.centerXY().x(), r.maxY()), gc), 0);
  // The label over the second pie names group 2 alone; an empty one
  // never answers.
  const IGList& pies = listWithId(g->mainList(), 0xfffe);
  const IGList& groups = dynamic_cast<const IGList&>(pies.at(0));
  const IPoint label = groups.at(1).boundingRect(gc).centerXY();
  out = GraphDatum();
  out.item = 5;
  ASSERT_EQ(g->groupUnderPoint(out, label, gc), 1);
  EXPECT_EQ(out.group, 2);
  EXPECT_EQ(out.item, 5);
  g->setgroupLabel("", 2);
  EXPECT_EQ(g->groupUnderPoint(out, groups.at(1).boundingRect(gc).centerXY(), gc), 0);
}

TEST(GraphHighlight, PointsModeIsKeptExceptInAPieChart) {
  std::unique_ptr<Graph> bar = areaChartOf(gs::bar);
  EXPECT_FALSE(bar->ishighLightPoints());
  bar->highLightPoints(true);
  EXPECT_TRUE(bar->ishighLightPoints());
  bar->highLight(true);
  EXPECT_FALSE(bar->ishighLightPoints());
  bar->highLightPoints(false);
  EXPECT_TRUE(bar->ishighLightPoints());
  EXPECT_FALSE(bar->ishighLight());
  std::unique_ptr<Graph> pie = areaChartOf(gs::pie);
  pie->highLightPoints(true);
  EXPECT_FALSE(pie->ishighLightPoints());
  EXPECT_TRUE(pie->ishighLight());
}

// A point's own fill setters reach its bar, slice and legend square; its
// label, segment and marker keep their bundles.
TEST(GraphDatumFill, FillColourAndStyleReachTheShapesOnly) {
  IGRectangle bar, square;
  IGPie slice;
  IGLine segment;
  IGEllipse marker(IPoint(), 2);
  IGString label("1");
  IGraphicBundle kept;
  kept.setPenColor(IColor(1, 2, 3)).setFillColor(IColor(4, 5, 6));
  for (IGraphic* g : std::initializer_list<IGraphic*>{&bar, &square, &slice, &segment, &marker, &label})
    g->setBundle(kept);
  GraphDatum d;
  d.bar = &bar;
  d.legendSquare = &square;
  d.slice = &slice;
  d.segment = &segment;
  d.marker = &marker;
  d.label = &label;
  const IColor fill(90, 10, 160);
  d.setfillColour(fill);
  for (IGraphic* g : std::initializer_list<IGraphic*>{&bar, &square, &slice}) {
    EXPECT_EQ(g->bundle().fillColor(), fill);
    // Style 1 is outlined in the text colour.
    EXPECT_EQ(g->bundle().penColor(), IColor(0, 0, 0));
    EXPECT_EQ(g->bundle().fillPattern(), IGraphicBundle::solid);
  }
  for (IGraphic* g : std::initializer_list<IGraphic*>{&segment, &marker, &label}) EXPECT_EQ(g->bundle(), kept);

  const struct {
    unsigned long given, style;
    IGraphicBundle::FillPattern pattern;
  } styles[] = {{2, 2, IGraphicBundle::hollow}, {22, 2, IGraphicBundle::hollow},
                {39, 19, IGraphicBundle::weave}, {20, 1, IGraphicBundle::solid},
                {0, 1, IGraphicBundle::solid},   {3, 3, IGraphicBundle::diagonal}};
  for (const auto& s : styles) {
    SCOPED_TRACE(s.given);
    d.setfillStyle(s.given);
    EXPECT_EQ(d.fillStyle, long(s.style));
    EXPECT_EQ(bar.bundle().fillPattern(), s.pattern);
    EXPECT_EQ(slice.bundle().fillPattern(), s.pattern);
    EXPECT_EQ(bar.bundle().penColor(), s.style == 1 ? IColor(0, 0, 0) : fill);
  }
  // The current style again touches nothing.
  bar.setBundle(kept);
  d.setfillStyle(23);
  EXPECT_EQ(bar.bundle(), kept);
  // Without the outline, style 1 keeps the fill colour as its pen.
  GraphDatum plain;
  plain.fillColour = fill;
  IGraphicBundle b;
  plain.adjustBundle(b, false);
  EXPECT_EQ(b.penColor(), fill);
  EXPECT_EQ(b.fillPattern(), IGraphicBundle::solid);
}

// The point of (item, group) of a two-group chart: the set runs by item,
// then group.
const GraphDatum& pointAt(const Graph& g, long item, long group) {
  return g.shownData().at(size_t(2 * (item - 1) + group - 1));
}

// The group labels of a bar or line chart.
IGString& groupLabelOf(const Graph& g, size_t group) {
  return dynamic_cast<IGList&>(barListOf(g).at(0)).as<IGString>(group - 1);
}

TEST(GraphPointSet, GetAndRemoveElementTakesOutOnlyThePointOfTheDatumsItemAndGroup) {
  IGRectangle bar;
  std::vector<GraphDatum> set(3);
  for (long i = 0; i < 3; ++i) set[size_t(i)].item = i + 1, set[size_t(i)].value = 100 + i;
  set[1].text = "two", set[1].tipText = "tip", set[1].fillStyle = 7, set[1].bar = &bar;
  set[1].fillColour = IColor(1, 2, 3);

  const struct {
    long item, group;
    int found;
  } cases[] = {{2, 1, 1}, {2, 2, 0}, {4, 1, 0}, {0, 1, 0}};
  for (const auto& c : cases) {
    std::vector<GraphDatum> s = set;
    GraphDatum d;
    d.item = c.item, d.group = c.group, d.value = -5, d.text = "mine";
    EXPECT_EQ(controlkit::getAndRemoveElement(s, d), c.found) << c.item << "," << c.group;
    if (c.found) {
      // Every field and graphics reference of the stored point, which leaves.
      EXPECT_EQ(d.value, 101);
      EXPECT_EQ(d.text, IString("two"));
      EXPECT_EQ(d.tipText, IString("tip"));
      EXPECT_EQ(d.fillStyle, 7);
      EXPECT_EQ(d.fillColour, IColor(1, 2, 3));
      EXPECT_EQ(d.bar, &bar);
      ASSERT_EQ(s.size(), 2u);
      EXPECT_EQ(s[0].item, 1);
      EXPECT_EQ(s[1].item, 3);
    } else {
      EXPECT_EQ(d.value, -5);
      EXPECT_EQ(d.text, IString("mine"));
      EXPECT_EQ(s.size(), 3u);
    }
  }
}

TEST(GraphPointSet, AFillColourRecoloursThePointInPlaceAndItsGroupsLineFromItsFirstItem) {
  std::unique_ptr<Graph> g = areaChartOf(gs::line | gs::bar);
  int repaints = 0;
  g->setRepaintRequest([&](const IRectangle*) { ++repaints; });
  std::vector<const IGRectangle*> bars;
  for (const GraphDatum& d : g->shownData()) bars.push_back(d.bar);
  const IColor groupOneLine = pointAt(*g, 2, 1).segment->bundle().penColor();

  const IColor red(200, 0, 0), blue(0, 0, 200);
  g->setdatumGroup(2);
  g->setdatumItem(1);
  g->setdatumFillColour(red);
  EXPECT_EQ(repaints, 1);
  // No new chart: every point keeps its shapes.
  for (size_t i = 0; i < bars.size(); ++i) EXPECT_EQ(g->shownData()[i].bar, bars[i]) << i;
  EXPECT_EQ(pointAt(*g, 1, 2).fillColour, red);
  EXPECT_EQ(pointAt(*g, 1, 2).bar->bundle().fillColor(), red);
  EXPECT_EQ(g->datumFillColour(), red);
  // The current datum names none of the chart's graphics.
  EXPECT_EQ(g->currentDatum().bar, nullptr);
  EXPECT_EQ(pointAt(*g, 2, 2).segment->bundle().penColor(), red);
  EXPECT_EQ(pointAt(*g, 2, 1).segment->bundle().penColor(), groupOneLine);

  // A later item's colour is its own: the line keeps its colour.
  g->setdatumItem(2);
  g->setdatumFillColour(blue);
  EXPECT_EQ(pointAt(*g, 2, 2).bar->bundle().fillColor(), blue);
  EXPECT_EQ(pointAt(*g, 2, 2).segment->bundle().penColor(), red);
  EXPECT_EQ(pointAt(*g, 1, 2).fillColour, red);
}

TEST(GraphGroupLabels, AShownLabelTakesTheTextInPlaceAndOnlyTheGroupLegendIsLaidOutAgain) {
  // A bar chart: the label shows the new text where the old one stood;
  // the next layout centres it.
  std::unique_ptr<Graph> bars = areaChartOf(gs::bar);
  int repaints = 0;
  bars->setRepaintRequest([&](const IRectangle*) { ++repaints; });
  const IGRectangle* bar = pointAt(*bars, 1, 1).bar;
  const IPoint at = groupLabelOf(*bars, 1).position();
  bars->setgroupLabel("A much longer label", 1);
  EXPECT_EQ(groupLabelOf(*bars, 1).text(), IString("A much longer label"));
  EXPECT_EQ(groupLabelOf(*bars, 1).position(), at);
  EXPECT_EQ(pointAt(*bars, 1, 1).bar, bar);
  EXPECT_EQ(bars->groupLabel(1), IString("A much longer label"));
  EXPECT_EQ(repaints, 1);
  bars->setgroupLabel("A much longer label", 1);
  EXPECT_EQ(repaints, 1);
  bars->sizeTo(bars->size());
  EXPECT_LT(groupLabelOf(*bars, 1).position().x(), at.x());

  // A group beyond the shown ones: only its text is kept.
  bars->setgroupLabel("North", 3);
  EXPECT_EQ(bars->groupLabel(3), IString("North"));
  EXPECT_EQ(dynamic_cast<IGList&>(barListOf(*bars).at(0)).size(), 2u);

  // The group legend shows the label at once.
  std::unique_ptr<Graph> legend = areaChartOf(gs::bar | gs::legendPerGroup);
  legend->setgroupLabel("Second", 2);
  ASSERT_NE(pointAt(*legend, 1, 2).legendString, nullptr);
  EXPECT_EQ(pointAt(*legend, 1, 2).legendString->text(), IString("Second"));
  EXPECT_EQ(groupLabelOf(*legend, 2).text(), IString("Second"));

  // While a new chart is collected the shown labels stay.
  legend->startNewGraph();
  legend->setgroupLabel("Pending", 1);
  EXPECT_EQ(groupLabelOf(*legend, 1).text(), IString("East"));
}

}  // namespace
