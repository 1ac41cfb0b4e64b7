// The chart's data points: fill styles and the patterns they draw, group
// labels of the collected and the shown data, the current point's fields,
// the highlight colour, and the repaint requests the refresh switch holds.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "gui/controlkit/chart/graph.h"

namespace {

namespace gs = controlkit::GraphStyle;
using controlkit::Graph;
using controlkit::GraphDatum;

std::unique_ptr<Graph> barsOf(long items) {
  auto g = std::make_unique<Graph>(gs::bar, "Fills", "Item", "Value", ISize(400, 300));
  g->startNewGraph();
  g->setdatumGroup(1);
  for (long i = 1; i <= items; ++i) {
    g->setdatumItem(i);
    g->setdatumValue(10 + i);
  }
  g->constructGraph();
  return g;
}

// The grid's cells as (item, group, value), in the set's order.
using Cell = std::tuple<long, long, long>;
std::vector<Cell> cells(const std::vector<GraphDatum>& set) {
  std::vector<Cell> out;
  for (const GraphDatum& d : set) out.emplace_back(d.item, d.group, d.value);
  return out;
}

const GraphDatum& pointOf(const Graph& g, long item, long group) {
  for (const GraphDatum& d : g.shownData())
    if (d.item == item && d.group == group) return d;
  throw std::runtime_error("no such point");
}

TEST(GraphFillStyles, StylesAreTakenModuloTwentyAndEachDrawsItsOwnPattern) {
  const struct {
    long given;
    unsigned long style;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {19, 19}, {20, 1}, {21, 1}, {39, 19}, {40, 1}, {45, 5}};
  for (const auto& c : cases) EXPECT_EQ(GraphDatum::fillStyleOf(c.given), c.style) << c.given;

  // Nineteen distinct patterns; style 2 is the hollow one the border uses.
  std::set<int> patterns;
  for (unsigned long s = 1; s <= GraphDatum::kFillStyles; ++s) patterns.insert(int(GraphDatum::fillPatternOf(s)));
  EXPECT_EQ(patterns.size(), 19u);
  EXPECT_EQ(GraphDatum::fillPatternOf(1), IGraphicBundle::solid);
  EXPECT_EQ(GraphDatum::fillPatternOf(2), IGraphicBundle::hollow);

  // Each pattern fills a square with a picture of its own: the drawn
  // squares differ pairwise, and only the hollow one leaves it white.
  std::vector<QImage> drawn;
  for (unsigned long s = 1; s <= GraphDatum::kFillStyles; ++s) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    IGraphicContext gc(p);
    IGRectangle square(IRectangle(0, 0, 16, 16));
    IGraphicBundle b;
    b.setFillColor(IColor(0, 0, 0)).setPenColor(IColor(255, 255, 255)).setFillPattern(GraphDatum::fillPatternOf(s));
    square.setBundle(b);
    square.drawOn(gc);
    p.end();
    drawn.push_back(image.copy(2, 2, 12, 12));
  }
  const QImage white = [] {
    QImage w(12, 12, QImage::Format_RGB32);
    w.fill(Qt::white);
    return w;
  }();
  for (size_t a = 0; a < drawn.size(); ++a) {
    EXPECT_EQ(drawn[a] == white, a == 1) << "style " << a + 1;
    for (size_t b = a + 1; b < drawn.size(); ++b) EXPECT_NE(drawn[a], drawn[b]) << a + 1 << " and " << b + 1;
  }
}

TEST(GraphFillStyles, APointsNewStyleGoesToItsBarAndLegendSquareAndRepaints) {
  std::unique_ptr<Graph> g = barsOf(3);
  g->setlegendType(gs::legendPerPoint);
  int repaints = 0;
  g->setRepaintRequest([&](const IRectangle*) { ++repaints; });
  g->setdatumItem(2);
  g->setdatumFillStyle(23);
  EXPECT_EQ(g->datumFillStyle(), 3u);
  const GraphDatum& d = pointOf(*g, 2, 1);
  EXPECT_EQ(d.fillStyle, 3);
  ASSERT_NE(d.bar, nullptr);
  EXPECT_EQ(d.bar->bundle().fillPattern(), IGraphicBundle::diagonal);
  // Every style but 1 is outlined in its fill colour.
  EXPECT_EQ(d.bar->bundle().penColor(), d.fillColour);
  ASSERT_NE(d.legendSquare, nullptr);
  EXPECT_EQ(d.legendSquare->bundle().fillPattern(), IGraphicBundle::diagonal);
  EXPECT_EQ(pointOf(*g, 1, 1).bar->bundle().fillPattern(), IGraphicBundle::solid);
  EXPECT_EQ(repaints, 1);
  // The same style again changes nothing.
  g->setdatumFillStyle(3);
  EXPECT_EQ(repaints, 1);
  // Collected points keep their style until the chart is built.
  g->startNewGraph();
  g->setdatumItem(1);
  g->setdatumFillStyle(2);
  EXPECT_EQ(repaints, 1);
  g->constructGraph();
  EXPECT_EQ(pointOf(*g, 1, 1).bar->bundle().fillPattern(), IGraphicBundle::hollow);
}

TEST(GraphData, GroupLabelsOfTheWorkingSetAndTheCurrentPointsFields) {
  std::unique_ptr<Graph> g = barsOf(2);
  g->setgroupLabel("North", 1);
  g->setgroupLabel("South", 2);
  EXPECT_EQ(g->groupLabel(1), IString("North"));
  EXPECT_EQ(g->groupLabel(2), IString("South"));
  for (long outside : {0L, -1L, 3L}) EXPECT_EQ(g->groupLabel(outside), IString("")) << outside;
  // While a new chart is collected the labels read are the new ones.
  g->startNewGraph();
  EXPECT_EQ(g->groupLabel(1), IString(""));
  g->setgroupLabel("East", 1);
  EXPECT_EQ(g->groupLabel(1), IString("East"));
  g->constructGraph();
  EXPECT_EQ(g->groupLabel(1), IString("East"));

  g->setdatumFillColour(IColor(10, 20, 30));
  g->setdatumLabelPlacement(2);
  EXPECT_EQ(g->datumFillColour(), IColor(10, 20, 30));
  EXPECT_EQ(g->datumLabelPlacement(), 2u);

  GraphDatum d;
  d.item = 4, d.group = 2, d.value = -7;
  EXPECT_EQ(d.asString(), IString("Datum( index:4, group:2, value:-7)"));
}

TEST(GraphData, TickLabelsAreUsedByEveryChartButThePie) {
  for (const auto& [styles, ticks] : std::vector<std::pair<unsigned long, bool>>{
           {gs::bar, true}, {gs::line, true}, {gs::line | gs::bar, true}, {gs::pie, false}})
    EXPECT_EQ(Graph(styles, "t", "x", "y").usingYAxisTicks(), ticks) << styles;
}

TEST(GraphHighlightColour, TheStoredColourIsNotTheAreasAndRepaintsOnlyAShownHighlight) {
  std::unique_ptr<Graph> g = barsOf(3);
  int repaints = 0;
  g->setRepaintRequest([&](const IRectangle*) { ++repaints; });
  // Stored: the standard yellow; area 6 reads its default black.
  EXPECT_EQ(g->highLightColour(), IColor(255, 255, 0));
  EXPECT_EQ(g->colour(6), IColor(0, 0, 0));
  g->sethighLightColour(IColor(0, 200, 0));
  EXPECT_EQ(g->highLightColour(), IColor(0, 200, 0));
  EXPECT_TRUE(g->isColourDefault(6));
  EXPECT_EQ(repaints, 0);
  g->setdatumItem(2);
  g->highLight(true);
  g->sethighLightColour(IColor(0, 0, 200));
  EXPECT_EQ(repaints, 1);
  g->sethighLightColour(IColor(0, 0, 200));
  EXPECT_EQ(repaints, 1);
}

TEST(GraphRefresh, NoRepaintIsAskedForWhileRefreshingIsOff) {
  std::unique_ptr<Graph> g = barsOf(3);
  std::vector<bool> whole;
  g->setRepaintRequest([&](const IRectangle* r) { whole.push_back(r == nullptr); });
  g->setRefreshEnabled(0);
  EXPECT_FALSE(g->isRefreshEnabled());
  g->setcolour(IColor(1, 2, 3), 7);
  g->settitleText("Quiet");
  g->setdatumItem(1);
  g->setdatumValue(99);
  EXPECT_FALSE(g->refreshIfEnabled());
  EXPECT_FALSE(g->refreshIfEnabled(IRectangle(0, 0, 5, 5)));
  EXPECT_TRUE(whole.empty());
  // The state changed all the same.
  EXPECT_EQ(g->colour(7), IColor(1, 2, 3));
  EXPECT_EQ(pointOf(*g, 1, 1).value, 99);

  g->setRefreshEnabled(1);
  g->settitleText("Loud");
  ASSERT_FALSE(whole.empty());
  EXPECT_TRUE(whole.back());
  EXPECT_TRUE(g->refreshIfEnabled(IRectangle(0, 0, 5, 5)));
  EXPECT_FALSE(whole.back());
}

TEST(GraphData, APointBeyondTheCountsOpensPlaceholderCellsAndNewPointsStartFresh) {
  struct Case {
    const char* what;
    long items, groups, item, group;
    int groupsOnly;
    std::vector<Cell> before, after;
    long wantItems, wantGroups;
  } cases[] = {
      {"a first point of item 3", 0, 0, 3, 1, 0, {}, {{1, 1, 0}, {2, 1, 0}}, 3, 1},
      {"item 3 of group 2 in a 2 x 2 grid", 2, 2, 3, 2, 0,
       {{1, 1, 5}, {1, 2, 6}, {2, 1, 7}, {2, 2, 8}},
       {{1, 1, 5}, {1, 2, 6}, {2, 1, 7}, {2, 2, 8}, {3, 1, 0}}, 3, 2},
      {"group 3 of item 1: the other items' cells", 2, 1, 1, 3, 1,
       {{1, 1, 5}, {2, 1, 7}}, {{1, 1, 5}, {2, 1, 7}, {2, 3, 0}}, 2, 3},
      {"groups only: no new items", 1, 1, 4, 1, 1, {{1, 1, 5}}, {{1, 1, 5}}, 1, 1},
      {"inside the grid: nothing", 2, 2, 1, 2, 0, {{1, 1, 5}}, {{1, 1, 5}}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<controlkit::GraphDatum> set;
    for (const auto& [i, g, v] : c.before) {
      controlkit::GraphDatum d;
      d.item = i, d.group = g, d.value = v;
      set.push_back(d);
    }
    long items = c.items, groups = c.groups;
    controlkit::addBogusItems(items, groups, set, c.item, c.group, c.groupsOnly);
    EXPECT_EQ(cells(set), c.after);
    EXPECT_EQ(items, c.wantItems);
    EXPECT_EQ(groups, c.wantGroups);
  }

  // Through the data operations: a text set on one point is not the next's,
  // and a value of item 3 alone leaves zero bars for items 1 and 2.
  std::unique_ptr<Graph> g = std::make_unique<Graph>(gs::bar, "T", "X", "Y", ISize(400, 300));
  g->startNewGraph();
  g->setdatumGroup(1);
  g->setdatumItem(1);
  g->setdatumText("first");
  g->setdatumTipText("tip");
  g->setdatumLabelPlacement(2);
  g->setdatumItem(3);
  EXPECT_EQ(g->currentDatum().text.str(), "");
  EXPECT_EQ(g->currentDatum().tipText.str(), "");
  EXPECT_EQ(g->currentDatum().labelPlacement, 1u);
  g->setdatumValue(40);
  // Group 2 opens its cells of items 1 and 2; item 1's placeholder is current.
  g->setdatumGroup(2);
  EXPECT_EQ(g->currentDatum().item, 1);
  EXPECT_EQ(g->currentDatum().value, 0);
  g->constructGraph();
  EXPECT_EQ(cells(g->shownData()), (std::vector<Cell>{{1, 1, 0}, {1, 2, 0}, {2, 1, 0}, {2, 2, 0}, {3, 1, 40}}));
  EXPECT_EQ(g->shownData()[0].text.str(), "first");
  EXPECT_EQ(g->itemCount(), 3);
  EXPECT_EQ(g->groupCount(), 2);
  // Going back to a stored point makes its fields current again.
  g->setdatumGroup(1);
  EXPECT_EQ(g->currentDatum().text.str(), "first");
  EXPECT_EQ(g->currentDatum().labelPlacement, 2u);

  // On a shown chart without points, making point (1, 1) current stores it.
  Graph empty(gs::bar, "T", "X", "Y", ISize(400, 300));
  empty.constructGraph();
  empty.setdatumGroup(1);
  empty.setdatumItem(1);
  ASSERT_EQ(empty.shownData().size(), 1u);
  EXPECT_EQ(empty.shownData()[0].value, 0);
  EXPECT_NE(empty.shownData()[0].bar, nullptr);
}

TEST(GraphData, ConstructionShowsWhatWasCollectedSinceTheLastOne) {
  // What each sequence leaves shown, after a chart of three bars was built.
  struct Case {
    const char* what;
    std::function<void(Graph&)> steps;
    std::vector<Cell> shown;
    long items, groups;
  };
  const auto collect = [](Graph& g, long item, long value) {
    g.setdatumGroup(1);
    g.setdatumItem(item);
    g.setdatumValue(value);
  };
  const Case cases[] = {
      {"building again without a new chart empties it", [](Graph& g) { g.constructGraph(); }, {}, 0, 0},
      {"clearing with nothing collected empties it", [](Graph& g) { g.clearData(); }, {}, 0, 0},
      {"a second start keeps what the first collected",
       [&](Graph& g) {
         g.startNewGraph();
         collect(g, 2, 7);
         g.startNewGraph();
         collect(g, 1, 4);
         g.constructGraph();
       },
       {{1, 1, 4}, {2, 1, 7}}, 2, 1},
      {"clearing shows what was collected",
       [&](Graph& g) {
         g.startNewGraph();
         collect(g, 1, 9);
         g.clearData();
       },
       {{1, 1, 9}}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Graph> g = barsOf(3);
    c.steps(*g);
    EXPECT_EQ(cells(g->shownData()), c.shown);
    EXPECT_EQ(g->itemCount(), c.items);
    EXPECT_EQ(g->groupCount(), c.groups);
    for (const GraphDatum& d : g->shownData()) EXPECT_NE(d.bar, nullptr);
    // The collection starts empty again: building once more empties the chart.
    g->constructGraph();
    EXPECT_TRUE(g->shownData().empty());
  }
}

TEST(GraphData, TheGridCountsStayWhenATextIsStoredBeyondThem) {
  // Two items in two groups; with the advance bit the value of (2, 2)
  // moves the current point to item 3, where a text is stored first.
  Graph g(gs::bar | gs::advance, "T", "X", "Y", ISize(400, 300));
  g.startNewGraph();
  for (long group : {1L, 2L}) {
    g.setdatumGroup(group);
    g.setdatumValue(group * 10 + 1);
    g.setdatumValue(group * 10 + 2);
  }
  EXPECT_EQ(g.currentDatum().item, 3);
  g.setdatumText("third");
  g.setdatumValue(23);
  g.constructGraph();
  // Item 3's value opens its cell of group 1 as well: no hole in the grid.
  EXPECT_EQ(cells(g.shownData()),
            (std::vector<Cell>{{1, 1, 11}, {1, 2, 21}, {2, 1, 12}, {2, 2, 22}, {3, 1, 0}, {3, 2, 23}}));
  EXPECT_EQ(pointOf(g, 3, 2).labelText(), IString("third"));
  EXPECT_EQ(g.itemCount(), 3);
  EXPECT_EQ(g.groupCount(), 2);
}

TEST(GraphData, ANewTextOfAShownPointGoesToItsLabelAndPointLegendAtOnce) {
  std::unique_ptr<Graph> g = barsOf(2);
  g->setlegendType(gs::legendPerPoint);
  g->setdatumGroup(1);
  g->setdatumItem(2);
  g->setdatumText("Second");
  const GraphDatum& d = pointOf(*g, 2, 1);
  EXPECT_EQ(d.labelText(), IString("Second"));
  ASSERT_NE(d.label, nullptr);
  EXPECT_EQ(d.label->text(), IString("Second"));
  ASSERT_NE(d.legendString, nullptr);
  EXPECT_EQ(d.legendString->text(), IString("Second"));
}

TEST(GraphData, DemonstrationDataWithEqualColoursPerGroupOrPerItem) {
  for (const unsigned long type : {gs::line, gs::bar}) {
    SCOPED_TRACE(type);
    Graph g(type, "T", "X", "Y", ISize(400, 300));
    g.generateDemoDataAndColours();
    ASSERT_GE(g.itemCount(), 2);
    ASSERT_GE(g.groupCount(), 2);
    const auto fillOf = [&](long item, long group) {
      for (const controlkit::GraphDatum& d : g.shownData())
        if (d.item == item && d.group == group) return d.fillColour;
      return IColor(IColor::white);
    };
    // A line chart colours each group alike, any other chart each item.
    if (type == gs::line) {
      EXPECT_EQ(fillOf(1, 1), fillOf(2, 1));
      EXPECT_NE(fillOf(1, 1), fillOf(1, 2));
    } else {
      EXPECT_EQ(fillOf(1, 1), fillOf(1, 2));
      EXPECT_NE(fillOf(1, 1), fillOf(2, 1));
    }
  }
}

}  // namespace
