// The chart: what lies under given points of bar, line and pie charts, the
// highlight and its repaints, a chart printed to a PDF page, and the colour
// areas, the font areas, and generated colours for each kind of screen.
#include "gui/controlkit/chart/graph.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>
#include <unistd.h>

namespace {

namespace gs = controlkit::GraphStyle;
using controlkit::Graph;
using controlkit::GraphDatum;
using controlkit::GraphHit;

// Two groups of three items; group 2 holds a negative value.
std::unique_ptr<Graph> chartOf(unsigned long styles) {
  auto g = std::make_unique<Graph>(styles, "Sales", "Month", "Units", ISize(400, 300));
  g->startNewGraph();
  const long values[2][3] = {{30, 60, 90}, {-20, 40, 10}};
  for (long grp = 1; grp <= 2; ++grp) {
    g->setdatumGroup(grp);
    g->setgroupLabel(grp == 1 ? "North" : "South", grp);
    for (long item = 1; item <= 3; ++item) {
      g->setdatumItem(item);
      g->setdatumText(IString(std::to_string(item).c_str()));
      g->setdatumValue(values[grp - 1][item - 1]);
    }
  }
  g->constructGraph();
  return g;
}

IPoint centreOf(const IRectangle& r) { return r.centerXY(); }

TEST(GraphHitTest, BarsAndFrameAnswerAtTheirPoints) {
  std::unique_ptr<Graph> g = chartOf(gs::titleTop | gs::bar);
  ASSERT_EQ(g->shownData().size(), 6u);
  IGraphicContext gc;
  for (const GraphDatum& d : g->shownData()) {
    SCOPED_TRACE(testing::Message() << d.item << ":" << d.group);
    GraphDatum out;
    ASSERT_EQ(g->datumUnderPoint(out, centreOf(d.bar->enclosingRect())), GraphHit::bar);
    EXPECT_EQ(out.item, d.item);
    EXPECT_EQ(out.group, d.group);
    EXPECT_EQ(out.value, d.value);
  }
  // The empty slot after each cluster holds nothing.
  const IRectangle last = g->shownData()[4].bar->enclosingRect();  // item 3, group 1
  GraphDatum out;
  EXPECT_EQ(g->datumUnderPoint(out, IPoint(last.maxX() + 5, g->xAxisPosition() - 3)),
            GraphHit::nothing);
  // A bar's right edge is outside it.
  EXPECT_NE(g->datumUnderPoint(out, IPoint(last.maxX(), last.maxY() - 1)), GraphHit::bar);

  const IGraphic& title = g->mainList().at(2);
  EXPECT_EQ(g->datumUnderPoint(out, centreOf(title.boundingRect(gc))), GraphHit::title);
  const IPoint titleAt = centreOf(title.boundingRect(gc));
  g->settitleText("");
  EXPECT_EQ(g->datumUnderPoint(out, titleAt), GraphHit::nothing);
}

TEST(GraphHitTest, AxisLabelsAnswerUnlessEmpty) {
  std::unique_ptr<Graph> g = chartOf(gs::titleTop | gs::bar);
  GraphDatum out;
  // The x-axis label is centred under the plot near the bottom; the y-axis
  // label, turned, at the left edge at mid height.
  const IPoint xLabel(g->graphOffset().x() + g->graphSize().width() / 2, 300 - 8);
  EXPECT_EQ(g->datumUnderPoint(out, xLabel), GraphHit::xAxisLabel);
  EXPECT_EQ(g->datumUnderPoint(out, IPoint(6, 150)), GraphHit::yAxisLabel);
  g->setxAxisLabel("");
  g->setyAxisLabel("");
  EXPECT_EQ(g->datumUnderPoint(out, xLabel), GraphHit::nothing);
  EXPECT_EQ(g->datumUnderPoint(out, IPoint(6, 150)), GraphHit::nothing);
}

TEST(GraphHitTest, LinePointsDoNotAnswer) {
  std::unique_ptr<Graph> g = chartOf(gs::titleTop | gs::line);
  GraphDatum out;
  for (const GraphDatum& d : g->shownData())
    EXPECT_EQ(g->datumUnderPoint(out, centreOf(d.marker->enclosingRect())), GraphHit::nothing);
}

TEST(GraphHitTest, PieSlicesAndGroupLabelsAnswer) {
  std::unique_ptr<Graph> g = chartOf(gs::pie);
  IGraphicContext gc;
  // Group 1: 30, 60, 90 of 180 turn 60, 120 and 180 degrees counter-clockwise
  // from three o'clock.
  const GraphDatum& first = g->shownData()[0];
  ASSERT_EQ(first.item, 1);
  ASSERT_EQ(first.group, 1);
  EXPECT_DOUBLE_EQ(first.slice->sweepAngle(), 60);
  const IRectangle r = first.slice->enclosingRect();
  const IPoint c = r.centerXY();
  const long q = r.width() / 4;
  struct Case {
    const char* what;
    IPoint p;
    GraphHit hit;
    long item;
  };
  const Case cases[] = {
      {"30 degrees: item 1", {c.x() + q, c.y() - q / 2}, GraphHit::slice, 1},
      {"90 degrees: item 2", {c.x(), c.y() - q}, GraphHit::slice, 2},
      {"below the centre: item 3", {c.x(), c.y() + q}, GraphHit::slice, 3},
      {"outside the circle in its box", {r.minX() + 2, r.minY() + 2}, GraphHit::nothing, 0},
      {"the right edge", {r.maxX(), c.y() + 1}, GraphHit::nothing, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GraphDatum out;
    out.item = 0;
    const GraphHit hit = g->datumUnderPoint(out, k.p);
    EXPECT_EQ(hit, k.hit);
    if (hit == GraphHit::slice) {
      EXPECT_EQ(out.item, k.item);
      EXPECT_EQ(out.group, 1);
    }
  }
  // The group label heads the pie of its group.
  GraphDatum out;
  const IRectangle second = g->shownData()[1].slice->enclosingRect();  // item 1, group 2
  EXPECT_EQ(g->datumUnderPoint(out, IPoint(second.centerXY().x(), second.minY() - 10)),
            GraphHit::group);
  EXPECT_EQ(out.group, 2);
}

// The axis labels read back as given; refreshAll puts a moved title back
// and repaints only while refreshing is on.
TEST(GraphTexts, AxisLabelsReadBackAndRefreshAllLaysTheChartOutAgain) {
  std::unique_ptr<Graph> g = chartOf(gs::titleTop | gs::bar);
  EXPECT_EQ(g->xAxisLabel(), IString("Month"));
  EXPECT_EQ(g->yAxisLabel(), IString("Units"));
  g->setxAxisLabel("");
  g->setyAxisLabel("Pieces");
  EXPECT_EQ(g->xAxisLabel(), IString(""));
  EXPECT_EQ(g->yAxisLabel(), IString("Pieces"));

  int repaints = 0;
  g->setRepaintRequest([&](const IRectangle*) { ++repaints; });
  const auto title = [&] { return g->mainList().as<IGString>(2).position(); };
  const IPoint home = title();
  ASSERT_NE(home, IPoint(3, 3));
  for (bool refreshing : {false, true}) {
    SCOPED_TRACE(refreshing ? "refreshing" : "not refreshing");
    g->moveTitle(IPoint(3, 3));
    EXPECT_EQ(title(), IPoint(3, 3));
    g->setRefreshEnabled(refreshing);
    repaints = 0;
    g->refreshAll();
    EXPECT_EQ(title(), home);
    EXPECT_EQ(repaints, refreshing ? 1 : 0);
  }
}

TEST(GraphHighlight, RepaintsOnlyWhatChanged) {
  std::unique_ptr<Graph> g = chartOf(gs::titleTop | gs::bar);
  EXPECT_TRUE(g->highLight(false).empty());  // nothing was shown
  // A group makes its item 1 current: the group first, then the item.
  g->setdatumGroup(1);
  g->setdatumItem(2);
  const std::vector<IRectangle> first = g->highLight(true);
  EXPECT_TRUE(g->ishighLight());
  ASSERT_EQ(first.size(), 1u);
  const IRectangle bar = g->shownData()[2].bar->enclosingRect();  // item 2, group 1
  EXPECT_EQ(first[0], expandedBy(bar, 2));
  EXPECT_TRUE(g->highLight(true).empty());  // the same datum again
  // Points mode spans item 2's bars in both clusters.
  const std::vector<IRectangle> points = g->highLightPoints(true);
  ASSERT_EQ(points.size(), 2u);
  const IRectangle other = g->shownData()[3].bar->enclosingRect();  // item 2, group 2
  EXPECT_EQ(points[1].minX(), bar.minX() - 2);
  EXPECT_EQ(points[1].maxX(), other.maxX() + 2);
  EXPECT_EQ(g->highLight(false).size(), 1u);
  EXPECT_FALSE(g->ishighLight());

  std::unique_ptr<Graph> pie = chartOf(gs::pie);
  pie->setdatumItem(1);
  pie->setdatumGroup(1);
  ASSERT_EQ(pie->highLightPoints(true).size(), 1u);
  EXPECT_TRUE(pie->highLight(true).empty());  // points mode is never used for pies
}

size_t countOf(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

TEST(GraphPrint, PrintsTheChartOnOnePdfPage) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("graph_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::unique_ptr<Graph> g = chartOf(gs::titleTop | gs::bar | gs::legendPerGroup);
  const std::filesystem::path pdf = dir / "chart.pdf";
  ASSERT_TRUE(g->print(pdf.string().c_str()));
  std::ifstream in(pdf, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string doc = bytes.str();
  EXPECT_EQ(doc.rfind("%PDF", 0), 0u);
  EXPECT_EQ(countOf(doc, "/Type /Page\n") + countOf(doc, "/Type /Page ") +
                countOf(doc, "/Type /Page\r"),
            1u);
  EXPECT_GT(doc.size(), 1000u);
  EXPECT_FALSE(g->print((dir / "missing" / "chart.pdf").string().c_str()));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                          std::filesystem::directory_iterator()),
            1);
  std::filesystem::remove_all(dir);
}

TEST(GraphColours, AResetStoresTheDefaultColourAsTheAreasOwn) {
  std::unique_ptr<Graph> g = chartOf(gs::titleTop | gs::bar);
  const IColor black(0, 0, 0), red(200, 0, 0);
  EXPECT_TRUE(g->isColourDefault(1));
  EXPECT_EQ(g->colour(1), black);
  g->setcolour(red, 1);
  EXPECT_FALSE(g->isColourDefault(1));
  EXPECT_EQ(g->colour(1), red);
  g->resetColourToDefault(1);
  EXPECT_TRUE(g->isColourDefault(1));
  EXPECT_EQ(g->colour(1), black);
  // The reset stored the default colour: clearing the mark shows it still.
  g->setColourDefault(1, 0);
  EXPECT_EQ(g->colour(1), black);
  g->setcolour(red, 1);
  g->setColourDefault(1, 1);
  EXPECT_EQ(g->colour(1), black);
  g->setColourDefault(1, 0);
  EXPECT_EQ(g->colour(1), red);  // the mark alone keeps what was stored
  // Area 9 is the current point's fill.
  g->setdatumItem(2);
  g->setdatumGroup(1);
  g->setcolour(IColor(1, 2, 3), 9);
  EXPECT_EQ(g->colour(9), IColor(1, 2, 3));
  EXPECT_EQ(g->currentDatum().fillColour, IColor(1, 2, 3));
  EXPECT_EQ(controlkit::colourToString(IColor(1, 20, 255)).str(), "IColor( 1, 20, 255)");
}

// Areas outside 1 to 10 are told to the exception trace and change nothing;
// setting one reads it before and after, as the colour of the area.
namespace {
std::vector<std::string> graphAreaReports;
void keepGraphAreaReport(const IException& e) { graphAreaReports.emplace_back(e.text()); }
}  // namespace

TEST(GraphColours, UnsupportedAreasAreReportedAndChangeNothing) {
  std::unique_ptr<Graph> g = chartOf(gs::titleTop | gs::bar);
  graphAreaReports.clear();
  IException::setTraceFunction(keepGraphAreaReport);
  const IColor seven = g->colour(11);
  g->setcolour(IColor(9, 9, 9), 11);
  IException::setTraceFunction(nullptr);
  EXPECT_EQ(graphAreaReports, (std::vector<std::string>{"Unsupported colour area:  11", "Unsupported colour area:  11",
                                                     "Unsupported Colour area:  11", "Unsupported colour area:  11"}));
  EXPECT_FALSE(g->isColourDefault(11));  // its mark went, as for any area
  EXPECT_EQ(g->colour(1), seven);  // colour constant 7, as a default area 1
}

TEST(GraphColours, GeneratedColoursStepThroughTheCubeClearOfTheAvoidedColour) {
  std::srand(11);
  const std::vector<IColor> c = controlkit::fixupColours(8, IColor(255, 255, 255));
  ASSERT_EQ(c.size(), 8u);
  // Eight colours: a step of 128, red, green and blue in turn while the
  // walk gives new corners (the first six, clear of white for this start).
  for (size_t i = 1; i < 6; ++i) {
    const int axis = int((i - 1) % 3);
    const int before[3] = {c[i - 1].redMix(), c[i - 1].greenMix(), c[i - 1].blueMix()};
    const int now[3] = {c[i].redMix(), c[i].greenMix(), c[i].blueMix()};
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(now[k], k == axis ? (before[k] + 128) % 256 : before[k]) << i;
  }
  // Whatever the start, the avoided colour and the count: the colours all
  // differ and none lies within half a step of the avoided one.
  for (const IColor& avoid : {IColor(255, 255, 255), IColor(0, 0, 0), IColor(128, 128, 128)})
    for (size_t n : {2u, 8u, 9u, 27u, 30u})
      for (unsigned seed = 1; seed <= 40; ++seed) {
        std::srand(seed);
        const std::vector<IColor> made = controlkit::fixupColours(n, avoid);
        ASSERT_EQ(made.size(), n);
        long root = 1;
        while (size_t(root * root * root) < n) ++root;
        const long half = 256 / root / 2;
        for (size_t i = 0; i < n; ++i) {
          const long d[3] = {made[i].redMix() - avoid.redMix(), made[i].greenMix() - avoid.greenMix(),
                             made[i].blueMix() - avoid.blueMix()};
          EXPECT_GE(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], half * half)
              << "n " << n << " seed " << seed << " colour " << i;
          for (size_t k = 0; k < i; ++k) EXPECT_NE(made[i], made[k]) << "n " << n << " seed " << seed << " " << i;
        }
      }

  // Per group: each group's points share one colour, and the groups differ.
  std::unique_ptr<Graph> g = chartOf(gs::titleTop | gs::line | gs::bar);
  g->generateEqualGroupColours();
  std::map<long, IColor> ofGroup;
  for (const GraphDatum& d : g->shownData()) {
    ofGroup.emplace(d.group, d.fillColour);
    EXPECT_EQ(d.fillColour, ofGroup.at(d.group));
    EXPECT_EQ(d.bar->bundle().fillColor(), d.fillColour);
    EXPECT_EQ(d.marker->bundle().penColor(), d.fillColour);
    if (d.segment) {
      EXPECT_EQ(d.segment->bundle().penColor(), d.fillColour);
    }
  }
  EXPECT_NE(ofGroup.at(1), ofGroup.at(2));
  g->generateEqualPointColours();
  std::map<long, IColor> ofItem;
  for (const GraphDatum& d : g->shownData()) {
    ofItem.emplace(d.item, d.fillColour);
    EXPECT_EQ(d.fillColour, ofItem.at(d.item));
  }
  EXPECT_NE(ofItem.at(1), ofItem.at(2));
}

TEST(GraphFonts, AreasFollowTheWindowFontUntilSetAndTheLayoutFollowsTheirSizes) {
  std::unique_ptr<Graph> g = chartOf(gs::titleTop | gs::bar | gs::legendPerGroup);
  const IFont window = g->windowFont();
  for (unsigned long area : {1ul, 3ul, 5ul, 10ul}) {
    EXPECT_TRUE(g->isAreasFontDefault(area)) << area;
    EXPECT_TRUE(controlkit::sameFont(g->areasFont(area), window)) << area;
  }
  const IFont big("Serif", 30);
  const ISize plotBefore = g->graphSize();
  const IPoint offsetBefore = g->graphOffset();
  // Each area's font reaches its strings; a bigger title or label font
  // takes room from the plot.
  EXPECT_TRUE(g->setAreasFont(big, 1));
  EXPECT_TRUE(controlkit::sameFont(g->mainList().as<IGString>(2).font(), big));
  EXPECT_LT(g->graphSize().height(), plotBefore.height());
  // The plot's bottom edge stays where it was: the title took the room.
  EXPECT_EQ(g->graphOffset().y(), offsetBefore.y());
  const ISize afterTitle = g->graphSize();
  EXPECT_TRUE(g->setAreasFont(big, 5));
  EXPECT_LT(g->graphSize().height(), afterTitle.height());
  for (const GraphDatum& d : g->shownData()) EXPECT_TRUE(controlkit::sameFont(d.label->font(), big));
  EXPECT_TRUE(g->setAreasFont(big, 10));
  for (const GraphDatum& d : g->shownData())
    if (d.legendString) {
      EXPECT_TRUE(controlkit::sameFont(d.legendString->font(), big));
    }
  // The same font again changes nothing.
  EXPECT_FALSE(g->setAreasFont(big, 1));
  // A font that differs only by a line under or through the text is
  // another font: it reaches the strings.
  for (bool strike : {false, true}) {
    IFont lined = big;
    if (strike) lined.setStrikeout(); else lined.setUnderscore();
    EXPECT_TRUE(g->setAreasFont(lined, 1)) << strike;
    EXPECT_EQ(g->mainList().as<IGString>(2).font().isStrikeout(), strike);
    EXPECT_EQ(g->mainList().as<IGString>(2).font().isUnderscore(), !strike);
  }
  EXPECT_TRUE(g->setAreasFont(big, 1));
  IFont underlined = big;
  underlined.setUnderscore();
  EXPECT_TRUE(g->setAreasFont(underlined, 5));
  for (const GraphDatum& d : g->shownData()) EXPECT_TRUE(d.label->font().isUnderscore());
  EXPECT_TRUE(g->setAreasFont(big, 5));
  // An area without a font: only its mark is cleared.
  EXPECT_FALSE(g->setAreasFont(big, 2));
  EXPECT_FALSE(g->isAreasFontDefault(2));
  EXPECT_TRUE(controlkit::sameFont(g->areasFont(2), window));
  // Back to the window font.
  EXPECT_TRUE(g->resetAreasFontToDefault(1));
  EXPECT_TRUE(g->isAreasFontDefault(1));
  EXPECT_TRUE(controlkit::sameFont(g->titleFont(), window));
  EXPECT_FALSE(g->resetAreasFontToDefault(1));
  // The stored font stays behind the mark.
  g->setAreasFontDefault(1, 0);
  EXPECT_TRUE(controlkit::sameFont(g->titleFont(), big));
}

// The ids of the chart lists shown in the main list.
std::vector<unsigned long> shownLists(const Graph& g) {
  std::vector<unsigned long> ids;
  for (size_t i = 0; i < g.mainList().size(); ++i)
    if (const unsigned long id = g.mainList().at(i).id(); id >= 0xfff5) ids.push_back(id);
  return ids;
}

TEST(GraphStyles, TypeLegendAndTitleChangeAfterConstruction) {
  const unsigned long pieList = 0xfffe, barList = 0xffff, lineList = 0xfff5, legend = 0xfffc;
  using Ids = std::vector<unsigned long>;
  const struct {
    unsigned long from, asked, type;
    Ids lists;
  } cases[] = {
      {gs::line, gs::pie, gs::pie, {pieList}},
      {gs::line, gs::pie | gs::line, gs::pie, {pieList}},
      {gs::pie, gs::pie | gs::line, gs::line, {lineList}},
      {gs::bar, gs::bar | gs::line, gs::bar | gs::line, {barList, lineList}},
      {gs::bar, gs::bar, gs::bar, {barList}},
  };
  for (const auto& c : cases) {
    std::unique_ptr<Graph> g = chartOf(gs::titleTop | c.from);
    g->setgraphType(c.asked);
    EXPECT_EQ(g->graphStyles() & gs::typeMask, c.type) << c.from << " " << c.asked;
    EXPECT_EQ(shownLists(*g), c.lists) << c.from << " " << c.asked;
    // The points are drawn again in the new lists.
    for (const GraphDatum& d : g->shownData()) EXPECT_NE(d.bar, nullptr);
  }
  // A legend: per point on a pie chart, per group on the others.
  std::unique_ptr<Graph> pie = chartOf(gs::titleTop | gs::pie);
  pie->setusingLegend(1);
  EXPECT_EQ(pie->legendType(), gs::legendPerPoint);
  EXPECT_EQ(shownLists(*pie), (Ids{pieList, legend}));
  std::unique_ptr<Graph> bar = chartOf(gs::titleTop | gs::bar);
  bar->setusingLegend(1);
  EXPECT_EQ(bar->legendType(), gs::legendPerGroup);
  bar->setusingLegend(0);
  EXPECT_FALSE(bar->usingLegend());
  // The title moves to the bottom: the plot goes up.
  const long top = bar->graphOffset().y();
  bar->settitlePlacement(gs::titleBottom);
  EXPECT_EQ(bar->titlePlacement(), gs::titleBottom);
  EXPECT_NE(bar->graphOffset().y(), top);
  // The word as a whole is kept, even where the lists show pie alone.
  std::unique_ptr<Graph> line = chartOf(gs::titleTop | gs::line);
  line->setattributes(gs::titleTop | gs::pie | gs::line);
  EXPECT_EQ(line->graphStyles(), gs::titleTop | gs::pie | gs::line);
  EXPECT_EQ(shownLists(*line), (Ids{pieList}));
}

TEST(GraphFonts, TheLabelFontSetterDoesNothingForTheStoredFont) {
  std::unique_ptr<Graph> g = chartOf(gs::titleTop | gs::bar);
  const IFont window = g->windowFont(), big("Serif", 24);
  const GraphDatum& first = g->shownData().front();
  // A label moved by hand shows whether the setter laid the chart out.
  first.label->moveTo(IPoint(1, 1));
  // The stored font of area 5 (behind its default mark) again: no effect.
  EXPECT_EQ(g->setlabelFont(IFont("MS Sans Serif", 8)), 0);
  EXPECT_EQ(first.label->position(), IPoint(1, 1));
  EXPECT_TRUE(controlkit::sameFont(first.label->font(), window));
  // Another font reaches every label and runs the layout.
  EXPECT_EQ(g->setlabelFont(big), 1);
  EXPECT_NE(first.label->position(), IPoint(1, 1));
  for (const GraphDatum& d : g->shownData()) EXPECT_TRUE(controlkit::sameFont(d.label->font(), big));
  first.label->moveTo(IPoint(1, 1));
  EXPECT_EQ(g->setlabelFont(big), 0);
  EXPECT_EQ(first.label->position(), IPoint(1, 1));
}

TEST(GraphFonts, ChangedWindowDefaultsAreNotedOnlyWhileAnAreaIsDefault) {
  std::unique_ptr<Graph> g = chartOf(gs::titleTop | gs::bar);
  const IFont window = g->windowFont(), other("Serif", 19);
  const IColor paper(250, 240, 200);
  // Nothing changed: nothing noted.
  EXPECT_FALSE(g->windowDefaultsChanged(window, g->windowColour()));
  // A new window font with default font areas; the message applies it.
  EXPECT_TRUE(g->windowDefaultsChanged(other, g->windowColour()));
  EXPECT_TRUE(controlkit::sameFont(g->windowFont(), other));
  EXPECT_TRUE(g->graphEvent(Graph::windowDefaultsMessage));
  EXPECT_TRUE(controlkit::sameFont(g->mainList().as<IGString>(2).font(), other));
  EXPECT_FALSE(g->graphEvent(Graph::windowDefaultsMessage + 1));
  // A new background: the plot background (area 7) follows it.
  EXPECT_TRUE(g->windowDefaultsChanged(other, paper));
  g->graphEvent(Graph::windowDefaultsMessage);
  EXPECT_EQ(g->colour(7), paper);
  EXPECT_EQ(g->mainList().at(0).bundle().fillColor(), paper);
  // Every font area set: a new window font is stored but not noted.
  for (unsigned long area : {1ul, 3ul, 5ul, 10ul}) g->setAreasFont(other, area);
  EXPECT_FALSE(g->windowDefaultsChanged(window, paper));
  EXPECT_TRUE(controlkit::sameFont(g->windowFont(), window));
}

TEST(GraphColours, PaletteAndPenScreensCycleTheirColoursPastTheAvoidedOne) {
  using controlkit::ScreenColours;
  const IColor a(10, 0, 0), b(0, 20, 0), c(0, 0, 30), d(40, 40, 40), black(0, 0, 0);
  ScreenColours palette{8, {black, a, b, c, d}, {}};
  ScreenColours pens{4, {}, {a, black, b, c}};
  ScreenColours allAvoided{8, {}, {black, black}};
  ScreenColours none{8, {}, {}};
  struct Case {
    const char* name;
    const ScreenColours* screen;
    size_t n;
    IColor avoid;
    std::vector<IColor> expected;
  };
  const Case cases[] = {
      // m = n + 1 = 4 entries: black, a, b, c; black is skipped each time round.
      {"palette", &palette, 3, black, {a, b, c}},
      {"palette wraps", &palette, 5, a, {black, b, c, d, black}},
      {"palette of fewer entries than colours", &palette, 7, black, {a, b, c, d, a, b, c}},
      // Four pens for three colours: the avoided one is skipped.
      {"pens", &pens, 3, black, {a, b, c}},
      // As many pens as colours wanted: none is skipped.
      {"pens not skipped", &pens, 4, black, {a, black, b, c}},
      {"every pen avoided", &allAvoided, 1, black, {black}},
      {"no pens", &none, 2, a, {black, black}},
  };
  for (const Case& t : cases) EXPECT_EQ(controlkit::fixupColours(t.n, t.avoid, *t.screen), t.expected) << t.name;
  // The standard 8-bit screen has 256 palette entries and 16 distinct pens.
  EXPECT_EQ(ScreenColours::standardPalette().size(), 256u);
  const std::vector<IColor> standard = ScreenColours::standardPens();
  std::set<std::uint32_t> distinct;
  for (const IColor& p : standard) distinct.insert(p.asRGBLong());
  EXPECT_EQ(distinct.size(), 16u);
}

}  // namespace

namespace {

// The y-axis divisions: a tick label at the lowest value and at the end of
// each interval, the last at the highest value, spaced evenly up the axis;
// points being collected take a change when they are shown, and a huge
// number keeps its value but draws a bounded number of labels.
TEST(GraphFrame, TheYAxisIsDividedIntoAsManyTickIntervalsAsAsked) {
  std::unique_ptr<Graph> g = chartOf(gs::titleTop | gs::bar);
  const auto ticks = [&g] {
    std::vector<std::pair<std::string, long>> found;
    std::vector<const IGList*> lists{&g->mainList()};
    for (std::size_t i = 0; i < lists.size(); ++i)
      for (std::size_t k = 0; k < lists[i]->size(); ++k) {
        const IGraphic& member = lists[i]->at(k);
        const auto* list = dynamic_cast<const IGList*>(&member);
        if (!list) continue;
        if (list->id() != 0xfff4) {
          lists.push_back(list);
          continue;
        }
        for (std::size_t t = 0; t < list->size(); ++t)
          found.emplace_back(list->as<IGString>(t).text().str(), list->as<IGString>(t).position().y());
      }
    return found;
  };
  EXPECT_EQ(g->yTickDivisions(), 1u);
  ASSERT_EQ(ticks().size(), 2u);
  EXPECT_EQ(ticks()[0].first, "-20 -");
  EXPECT_EQ(ticks()[1].first, "90 -");

  g->setyTickDivisions(4);
  EXPECT_EQ(g->yTickDivisions(), 4u);
  const auto four = ticks();
  ASSERT_EQ(four.size(), 5u);
  const char* texts[] = {"-20 -", "7 -", "35 -", "62 -", "90 -"};
  for (std::size_t i = 0; i < four.size(); ++i) EXPECT_EQ(four[i].first, texts[i]) << i;
  // Evenly up the axis, within the rounding of a quarter of its length.
  const long step = four[0].second - four[1].second;
  EXPECT_GT(step, 0);
  for (std::size_t i = 1; i < four.size(); ++i) EXPECT_NEAR(four[i - 1].second - four[i].second, step, 2) << i;

  // Collected points take the divisions when they are shown.
  g->startNewGraph();
  g->setdatumItem(1);
  g->setdatumValue(10);
  g->setyTickDivisions(2);
  EXPECT_EQ(ticks().size(), 5u);
  g->constructGraph();
  const auto two = ticks();
  ASSERT_EQ(two.size(), 3u);
  EXPECT_EQ(two[1].first, "5 -");
  EXPECT_EQ(two[2].first, "10 -");

  g->setyTickDivisions(0);
  EXPECT_EQ(ticks().size(), 1u);
  g->setyTickDivisions(4000000000ul);
  EXPECT_EQ(g->yTickDivisions(), 4000000000ul);
  EXPECT_EQ(ticks().size(), Graph::kMaxYTickDivisions + 1);
}

// The frame's measures as the chart gives them: the title and the two axis
// labels, the axis line raised by the negative value, and the point legend
// of type 4, which lists the first group's points only.
TEST(GraphFrame, MeasuresAxisLineAndTheFirstGroupsPointLegend) {
  std::unique_ptr<Graph> g = chartOf(gs::titleTop | gs::bar | gs::legendPerPoint);
  const ISize t = g->titleSize(), x = g->XAxisLabelSize(), y = g->YAxisLabelSize();
  EXPECT_GT(t.width(), 0);
  EXPECT_GT(x.width(), x.height());
  EXPECT_GT(y.height(), y.width());  // turned a quarter
  EXPECT_EQ(g->legendPosition(), IPoint(g->legendSize().width(), g->legendSize().height()));
  // Values from -20 to 90: the line chart's axis stands 20/110 of the plot
  // above its bottom.
  std::unique_ptr<Graph> line = chartOf(gs::titleTop | gs::line);
  EXPECT_EQ(line->xAxisPosition(), line->graphOffset().y() + (line->graphSize().height() - 1) * -20 / 110);
  // Another title text moves only the title, centred over the plot's
  // right part; no title at all gives the plot its room.
  const ISize plot = g->graphSize();
  g->settitleText("A much longer title of sales");
  EXPECT_EQ(g->graphSize(), plot);
  EXPECT_EQ(g->mainList().as<IGString>(2).position(),
            IPoint((g->graphOffset().x() + g->size().width() - g->titleSize().width()) / 2, 0));
  g->settitleText("");
  EXPECT_GT(g->graphSize().height(), plot.height());
  g->settitleText("Sales");
  g->settitlePlacement(0);
  EXPECT_EQ(g->titleSize(), ISize());
  EXPECT_EQ(g->titlePosition(), IPoint(g->size().width() + 5, g->size().height() + 5));

  int listed = 0;
  for (const GraphDatum& d : g->shownData()) {
    SCOPED_TRACE(testing::Message() << d.item << ":" << d.group);
    ASSERT_NE(d.legendString, nullptr);
    if (d.group > 1) {
      EXPECT_EQ(d.legendString->text().size(), 0u);
      EXPECT_EQ(d.legendSquare->enclosingRect(), IRectangle());
    } else {
      EXPECT_EQ(d.legendString->text(), d.text);
      EXPECT_EQ(d.legendSquare->enclosingRect().minY(), (long(d.legendString->font().maxCharHeight()) + 2) * listed + 5);
      ++listed;
    }
  }
  EXPECT_EQ(listed, 3);

  // A pie chart has no axis labels.
  std::unique_ptr<Graph> pie = chartOf(gs::titleTop | gs::pie);
  EXPECT_EQ(pie->XAxisLabelSize(), ISize());
  EXPECT_EQ(pie->YAxisLabelSize(), ISize());
  EXPECT_EQ(pie->YAxisTickTextWidth(), 0);
}

}  // namespace

namespace {

// A slice's bounds: none without sweep or size, else within its ellipse's
// rectangle.
TEST(GraphFrame, ASliceIsBoundedOnlyWhenItHasSweepAndSize) {
  const IRectangle box(10, 10, 110, 110);
  const IGPie none(box, 0, 0), flat(IRectangle(10, 10, 110, 10), 0, 90), quarter(box, 0, 90);
  EXPECT_EQ(controlkit::getBoundingRect(nullptr), IRectangle());
  EXPECT_EQ(controlkit::getBoundingRect(&none), IRectangle());
  EXPECT_EQ(controlkit::getBoundingRect(&flat), IRectangle());
  const IRectangle r = controlkit::getBoundingRect(&quarter);
  EXPECT_GT(r.width(), 0);
  EXPECT_GE(r.minX(), box.minX());
  EXPECT_LE(r.maxX(), box.maxX());
  EXPECT_GE(r.minY(), box.minY());
  EXPECT_LE(r.maxY(), box.maxY());
}

}  // namespace
