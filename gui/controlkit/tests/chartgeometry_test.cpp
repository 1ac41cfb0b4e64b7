// The chart's layout arithmetic: frame, bars, lines and pies, as golden
// numbers worked out by hand for small windows.
#include "gui/controlkit/chart/chartgeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cg = chartgeometry;

namespace {

// A 400 x 300 window with every frame element present.
cg::FrameMetrics fullFrame(int placement) {
  cg::FrameMetrics m;
  m.window = ISize(400, 300);
  m.titlePlacement = placement;
  m.title = ISize(80, 16);
  m.xAxisLabel = ISize(60, 20);
  m.yAxisLabel = ISize(14, 50);
  m.legend = ISize(70, 40);
  m.tickTextWidth = 30;
  m.labelHeight = 12;
  return m;
}

// The vertical numbers hang together. With the title on top the axis corner lies 34 above the
// window's bottom (300 - 266), and the plot's top at 266 - 236 = 30, which is the title's 16 plus
// 14. A title at the bottom lifts the corner by 16 to 250 and keeps the plot's height. Without a
// title the plot gains those 16 and is 252 high.
TEST(ChartFrame, PlacesTitleLabelsAndPlotForEachTitlePlacement) {
  struct Case {
    const char* what;
    int placement;
    bool titleShown;
    bool labelBand;
    ISize plot;
    IPoint offset, title, xLabel, yLabel;
  };
  const Case cases[] = {
      {"title on top", cg::kTitleTop, true, false, {276, 236}, {119, 266}, {219, 0}, {227, 282},
       {71, 125}},
      {"title at the bottom", cg::kTitleBottom, true, false, {276, 236}, {119, 250}, {219, 282},
       {227, 266}, {71, 125}},
      {"no title", cg::kTitleNone, false, false, {276, 252}, {119, 266}, {405, 305}, {227, 282},
       {71, 125}},
      {"band for bar labels", cg::kTitleTop, true, true, {276, 224}, {119, 254}, {219, 0},
       {227, 282}, {71, 125}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh frame, so an emptied title or a label band does not carry
    // over. The band takes labelHeight, 12, off the plot's height: 236 becomes 224 and the corner
    // rises from 266 to 254.
    cg::FrameMetrics m = fullFrame(c.placement);
    if (!c.titleShown) m.title = ISize();
    m.labelBand = c.labelBand;
    const ISize plot = cg::plotSize(m);
    const IPoint offset = cg::plotOffset(m, plot);
    EXPECT_EQ(plot, c.plot);
    EXPECT_EQ(offset, c.offset);
    // A title that is not shown is placed at (405, 305), five pixels past the 400 x 300 window in
    // both directions, so drawing it there shows nothing.
    EXPECT_EQ(cg::titlePosition(m, offset), c.title);
    // Centred under the plot: 119 + (276 - 60) / 2 = 227.
    EXPECT_EQ(cg::xAxisLabelPosition(m, offset, plot), c.xLabel);
    EXPECT_EQ(cg::yAxisLabelPosition(m, offset), c.yLabel);
  }
}

// The size is not clamped at zero. The frame takes 124 across and 64 down, so 100 x 50 leaves -24
// x -14. Code that uses a plot size has to expect negative numbers.
TEST(ChartFrame, AWindowSmallerThanTheFrameGivesANegativePlot) {
  cg::FrameMetrics m = fullFrame(cg::kTitleTop);
  m.window = ISize(100, 50);
  const ISize plot = cg::plotSize(m);
  EXPECT_EQ(plot, ISize(-24, -14));
  EXPECT_EQ(cg::plotOffset(m, plot), IPoint(119, 16));
}

TEST(ChartFrame, XAxisRisesToLeaveRoomForNegativeValues) {
  const IPoint offset(10, 250);
  const ISize plot(300, 201);
  // A height of 201 spans 200 pixel steps. The range -50 to 150 is 200 wide, so the axis rises 200
  // * 50 / 200 = 50 pixels, from 250 to 200.
  EXPECT_EQ(cg::xAxisPosition(offset, plot, cg::valueRange({-50, 20, 150})), 200);
  // Zero belongs to the range even when no value is near it. Values that are all positive leave
  // the axis at the bottom, and values that are all negative, as in the next check, push it to the
  // top, 250 - 200 = 50.
  EXPECT_EQ(cg::xAxisPosition(offset, plot, cg::valueRange({5, 150})), 250);
  EXPECT_EQ(cg::xAxisPosition(offset, plot, cg::valueRange({-40, -10})), 50);
  // An empty span, from zeros or from no values, must not be divided by; the axis then stays at
  // the bottom.
  EXPECT_EQ(cg::xAxisPosition(offset, plot, cg::valueRange({0, 0})), 250);
  EXPECT_EQ(cg::xAxisPosition(offset, plot, cg::valueRange({})), 250);
}

// Ticks count from 1 at the start point. The second of five over 4 divisions lies 200 / 4 = 50
// above 250, and half the text height puts the label's top at 250 - 50 - 5 = 195. Its left edge is
// 100 - 30 = 70. An index past the last division stays at the end point, as the third of three
// over one division does.
TEST(ChartFrame, TickLabelsEndAtTheAxisCentredOnTheirTicks) {
  const IPoint start(100, 250), end(100, 50);
  const ISize text(30, 10);
  struct Case {
    long i, count, divisions;
    IPoint at;
  };
  const Case cases[] = {
      {1, 3, 1, {70, 245}}, {3, 3, 1, {70, 45}}, {2, 3, 1, {70, 45}},
      {2, 3, 2, {70, 145}}, {2, 5, 4, {70, 195}}, {4, 5, 4, {70, 95}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.i << " of " << c.count << " / " << c.divisions);
    EXPECT_EQ(cg::tickLabelPosition(start, end, c.i, c.count, c.divisions, text), c.at);
  }
}

TEST(ChartFrame, LegendRowsAndBackground) {
  const cg::LegendRow first = cg::legendRow(0, 10);
  EXPECT_EQ(first.square, IRectangle(5, 5, 15, 15));
  EXPECT_EQ(first.text, IPoint(20, 5));
  // Rows count from 0 and step by the row height plus 2, so the third begins at 5 + 2 * 12 = 29.
  const cg::LegendRow third = cg::legendRow(2, 10);
  EXPECT_EQ(third.square, IRectangle(5, 29, 15, 39));
  EXPECT_EQ(third.text, IPoint(20, 29));
  // The background adds 10 to each extent, but a legend with neither width nor height gets no
  // background at all. A width of zero alone still gives a strip 10 wide.
  EXPECT_EQ(cg::legendBackground(ISize(0, 0)), IRectangle(0, 0, 0, 0));
  EXPECT_EQ(cg::legendBackground(ISize(50, 30)), IRectangle(0, 0, 60, 40));
  EXPECT_EQ(cg::legendBackground(ISize(0, 30)), IRectangle(0, 0, 10, 40));
}

// A plot 300 wide and 201 high whose x axis lies at y 200, values -50 .. 150.
cg::PlotFrame plotFrame(long items, long groups) {
  // The plot's 200 pixel steps over a value span of 200 make one unit one pixel, so the expected
  // coordinates in the bar and line tests can be read straight from the values.
  cg::PlotFrame f;
  f.window = ISize(400, 300);
  f.offset = IPoint(10, 250);
  f.plot = ISize(300, 201);
  f.axis = 200;
  f.labelHeight = 12;
  f.labelFontHeight = 8;
  f.items = items;
  f.groups = groups;
  return f;
}

TEST(ChartBars, SlotsLeaveAGapPerBarAndAnEmptySlotPerGroup) {
  struct Case {
    long items, groups, unit, gap, width, left0;
  };
  // One group: the gap is a third of the slot; several: two pixels.
  const Case cases[] = {{3, 1, 75, 25, 50, 47}, {3, 2, 37, 2, 35, 28}, {0, 0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.items << " x " << c.groups);
    // Three items in two groups need 2 * (3 + 1) = 8 slots, and 300 / 8 gives 37. The first bar
    // starts half a slot in, at 10 + 37 / 2 = 28. With no items or groups each field is zero,
    // left0 included, and nothing is divided by zero.
    const cg::BarSlots s = cg::barSlots(plotFrame(c.items, c.groups));
    EXPECT_EQ(s.unit, c.unit);
    EXPECT_EQ(s.gap, c.gap);
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.left0, c.left0);
  }
  EXPECT_EQ(cg::barSlots(plotFrame(3, 1)).left(3, 1, 3), 197);
  const cg::BarSlots two = cg::barSlots(plotFrame(3, 2));
  // The arguments are item, group and items per group. The second group starts four slots on,
  // three bars and the empty one: 28 + 4 * 37 = 176.
  EXPECT_EQ(two.left(1, 2, 3), 176);
  EXPECT_EQ(two.left(2, 2, 3), 213);
}

TEST(ChartBars, BarsStopOnePixelOffTheAxisAndLabelsFollowTheirPlacement) {
  const cg::PlotFrame f = plotFrame(3, 2);
  // A datum holds item, group, value, label placement and label width. The placement 7 matches no
  // named one and is treated like kNoLabel: the label goes outside the window.
  const std::vector<cg::Datum> data = {
      {1, 1, 150, cg::kLabelAtAxis, 20}, {1, 2, -50, cg::kLabelAtAxis, 20},
      {2, 1, 100, cg::kLabelAtEnd, 15},  {2, 2, -50, cg::kLabelAtEnd, 15},
      {3, 1, 0, 7, 10},                  {3, 2, 0, cg::kNoLabel, 10},
  };
  const std::vector<cg::DatumPlace> p = cg::barLayout(f, data);
  ASSERT_EQ(p.size(), 6u);
  // Positive: up to one pixel above the axis; negative: from one pixel below.
  EXPECT_EQ(p[0].shape, IRectangle(28, 49, 63, 199));
  EXPECT_EQ(p[1].shape, IRectangle(176, 201, 211, 251));
  EXPECT_EQ(p[2].shape, IRectangle(65, 99, 100, 199));
  EXPECT_EQ(p[3].shape, IRectangle(213, 201, 248, 251));
  EXPECT_EQ(p[4].shape, IRectangle(102, 199, 137, 199));
  // At the axis a label takes the side away from its bar: below the axis for a positive value, and
  // for a negative one above it at 200 - 12 = 188. Across, it is centred on the bar: 28 + (35 -
  // 20) / 2 = 35.
  EXPECT_EQ(p[0].label, IPoint(35, 200));
  EXPECT_EQ(p[1].label, IPoint(183, 188));
  // At the end of a positive bar the label stands one labelFontHeight above the top, 99 - 8 = 91.
  // Under a negative bar it starts at the bar's lower edge, 251.
  EXPECT_EQ(p[2].label, IPoint(75, 91));
  EXPECT_EQ(p[3].label, IPoint(223, 251));
  EXPECT_EQ(p[4].label, IPoint(405, 305));
  EXPECT_EQ(p[5].label, IPoint(405, 305));
  // Centred over the group's three slots without the empty one: 28 + (3 * 37 - 30) / 2 = 68.
  EXPECT_EQ(cg::barGroupLabelX(f, 1, 30), 68);
  EXPECT_EQ(cg::barGroupLabelX(f, 2, 30), 216);
}

// With nothing but zeros the value span is zero, so the scale must not divide by it. The bars keep
// their width and have no height, like a single zero among other values.
TEST(ChartBars, AllZeroValuesLieOnePixelAboveTheAxis) {
  const cg::PlotFrame f = plotFrame(2, 1);
  const std::vector<cg::DatumPlace> p = cg::barLayout(f, {{1, 1, 0}, {2, 1, 0}});
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].shape, IRectangle(60, 199, 127, 199));
  EXPECT_EQ(p[1].shape, IRectangle(160, 199, 227, 199));
}

const std::vector<cg::Datum> kLineData = {
    {1, 1, 0, cg::kLabelAtEnd, 10},   {1, 2, -50, cg::kLabelAtEnd, 10},
    {2, 1, 100, cg::kLabelAtAxis, 10}, {2, 2, 50, cg::kLabelAtEnd, 10},
    {3, 1, 150, cg::kNoLabel, 10},     {3, 2, 0, cg::kLabelAtEnd, 10},
};

TEST(ChartLines, PointsStepAlongTheItemsAndSegmentsJoinEachGroup) {
  // Each item gets 300 / 3 = 100 pixels and its point sits in the middle, first at 10 + 50 = 60.
  // Markers reach 2 pixels to each side. Heights follow the bars' rule: zero lies at 199, 100 at
  // 99 and -50 at 251.
  const std::vector<cg::DatumPlace> p = cg::lineLayout(plotFrame(3, 2), kLineData, false);
  ASSERT_EQ(p.size(), 6u);
  const IRectangle markers[] = {{58, 197, 62, 201},   {58, 249, 62, 253},
                                {158, 97, 162, 101},  {158, 147, 162, 151},
                                {258, 47, 262, 51},   {258, 197, 262, 201}};
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p[i].shape, markers[i]);
    // A group's first point has nothing to join. The data interleaves the two groups, so entries 0
    // and 1 have no segment, and each later one starts at the point two entries before it.
    EXPECT_EQ(p[i].segment, i >= 2);
  }
  EXPECT_EQ(p[2].segmentFrom, IPoint(60, 199));
  EXPECT_EQ(p[2].segmentTo, IPoint(160, 99));
  EXPECT_EQ(p[3].segmentFrom, IPoint(60, 251));
  EXPECT_EQ(p[3].segmentTo, IPoint(160, 149));
  EXPECT_EQ(p[4].segmentFrom, IPoint(160, 99));
  EXPECT_EQ(p[5].segmentFrom, IPoint(160, 149));
  EXPECT_EQ(p[5].segmentTo, IPoint(260, 199));
  // Only the first group's labels are seen.
  EXPECT_EQ(p[0].label, IPoint(55, 191));
  EXPECT_EQ(p[2].label, IPoint(155, 200));
  EXPECT_EQ(p[4].label, IPoint(405, 305));
  for (const size_t i : {1u, 3u, 5u}) EXPECT_EQ(p[i].label, IPoint(405, 305));
}

TEST(ChartLines, WithBarsThePointsShiftToTheirGroupsBars) {
  const std::vector<cg::DatumPlace> p = cg::lineLayout(plotFrame(3, 2), kLineData, true);
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p[0].shape, IRectangle(58, 197, 62, 201));
  // The second group moves right by 33, from 60 to 93, while the first stays. The step between
  // items remains 100, so its segment runs from 93 to 193.
  EXPECT_EQ(p[1].shape, IRectangle(91, 249, 95, 253));
  EXPECT_EQ(p[3].segmentFrom, IPoint(93, 251));
  EXPECT_EQ(p[3].segmentTo, IPoint(193, 149));
  // The frame's item count decides: with zero items the result is empty even though six data are
  // passed.
  EXPECT_TRUE(cg::lineLayout(plotFrame(0, 2), kLineData, false).empty());
}

TEST(ChartPies, CellsChooseTheBestColumnCount) {
  struct Case {
    const char* what;
    long count;
    IRectangle area;
    int square;
    ISize margin;
    std::vector<IRectangle> cells;
  };
  // Five cells in 400 x 200 fit as three columns of 133 x 100 or four of 100 x 100. The shorter
  // side is 100 both ways, so three columns win. The margin is taken off a cell before comparing:
  // at 250 a cell 200 wide has nothing left, so the two cells are stacked instead.
  const Case cases[] = {
      {"one cell is the area", 1, {5, 6, 50, 60}, 1, {0, 0}, {{5, 6, 50, 60}}},
      {"five, last row partly empty", 5, {0, 0, 300, 200}, 0, {0, 0},
       {{0, 0, 100, 100}, {100, 0, 200, 100}, {200, 0, 300, 100}, {0, 100, 100, 200},
        {100, 100, 200, 200}}},
      {"on equal scores fewer columns", 5, {0, 0, 400, 200}, 0, {0, 0},
       {{0, 0, 133, 100}, {133, 0, 266, 100}, {266, 0, 399, 100}, {0, 100, 133, 200},
        {133, 100, 266, 200}}},
      {"square cells keep their places", 5, {0, 0, 400, 200}, 1, {0, 0},
       {{0, 0, 100, 100}, {133, 0, 233, 100}, {266, 0, 366, 100}, {0, 100, 100, 200},
        {133, 100, 233, 200}}},
      {"side by side", 2, {0, 0, 400, 200}, 0, {0, 0}, {{0, 0, 200, 200}, {200, 0, 400, 200}}},
      {"the margin steers the columns", 2, {0, 0, 400, 200}, 0, {250, 0},
       {{0, 0, 400, 100}, {0, 100, 400, 200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The function writes through a bare pointer, so the vector must already hold count cells.
    std::vector<IRectangle> cells(static_cast<size_t>(c.count));
    cg::determineBoundaries(cells.data(), c.count, c.area, c.square, c.margin);
    EXPECT_EQ(cells, c.cells);
  }
}

TEST(ChartPies, PieSitsBelowItsLabelCentredInTheCell) {
  // The label height comes off the cell first: 100 - 17 = 83 is the largest square that fits. What
  // remains is halved and rounded down, (200 - 83) / 2 = 58 across, and in the tall cell (283 -
  // 100) / 2 = 91 down.
  const cg::PieFrame wide = cg::pieFrame(ISize(200, 100), 17);
  EXPECT_EQ(wide.side, 83);
  EXPECT_EQ(wide.xOffset, 58);
  EXPECT_EQ(wide.yOffset, 0);
  const cg::PieFrame tall = cg::pieFrame(ISize(100, 300), 17);
  EXPECT_EQ(tall.side, 100);
  EXPECT_EQ(tall.xOffset, 0);
  EXPECT_EQ(tall.yOffset, 91);
}

TEST(ChartPies, SlicesSweepTheirShareOfTheGroup) {
  const std::vector<cg::Datum> data = {
      {1, 1, 30}, {1, 2, 0}, {2, 1, -10}, {2, 2, 0}, {3, 1, 80},
  };
  // The point is the plot's lower left corner, so the cells reach up from y 210 to 10. The pie's
  // side is 200 less the label's 12 and 5 more, 183.
  const cg::PieLayout p = cg::pieLayout(IPoint(10, 210), ISize(400, 200), 2, 12, 12, data);
  ASSERT_EQ(p.cells.size(), 2u);
  EXPECT_EQ(p.cells[0], IRectangle(10, 10, 210, 210));
  EXPECT_EQ(p.cells[1], IRectangle(210, 10, 410, 210));
  EXPECT_EQ(p.frame.side, 183);
  EXPECT_EQ(p.frame.xOffset, 8);
  ASSERT_EQ(p.slices.size(), 5u);
  const IRectangle first(18, 27, 201, 210);
  struct Want {
    double start, sweep;
  };
  // Shares use magnitudes: 30, -10 and 80 total 120, so -10 sweeps 10 / 120 of 360 = 30 degrees.
  // Each slice starts where the one before it in its group ended.
  const Want want[] = {{0, 90}, {90, 30}, {120, 240}};
  const size_t groupOne[] = {0, 2, 4};
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const cg::DatumPlace& s = p.slices[groupOne[k]];
    EXPECT_EQ(s.shape, first);
    EXPECT_DOUBLE_EQ(s.startAngle, want[k].start);
    EXPECT_DOUBLE_EQ(s.sweep, want[k].sweep);
  }
  // A group of zeros has no total: its slices are not seen.
  for (const size_t k : {1u, 3u}) {
    // Zero over a zero total is NaN, which equals nothing, itself included, so the test has to ask
    // isnan.
    EXPECT_TRUE(std::isnan(p.slices[k].sweep));
    EXPECT_EQ(p.slices[k].shape, IRectangle());
  }
  EXPECT_EQ(cg::pieGroupLabelPosition(p, 2, 40), IPoint(290, 10));
  // A group without a cell gets the default point.
  EXPECT_EQ(cg::pieGroupLabelPosition(p, 3, 40), IPoint());
}

TEST(ChartPies, ATinySliceIsHiddenButStillTurnsTheNextOne) {
  // Of a total of 1200, a value of 1 sweeps 0.3 degrees, too little to show, so its shape is
  // empty. Its angle still counts: the third slice starts at 359.4 + 0.3 = 359.7.
  const cg::PieLayout p =
      cg::pieLayout(IPoint(0, 100), ISize(100, 100), 1, 0, 10, {{1, 1, 1198}, {2, 1, 1}, {3, 1, 1}});
  ASSERT_EQ(p.slices.size(), 3u);
  EXPECT_EQ(p.cells[0], IRectangle(0, 0, 100, 100));
  EXPECT_EQ(p.slices[0].shape, IRectangle(7, 15, 92, 100));
  EXPECT_EQ(p.slices[1].shape, IRectangle());
  EXPECT_EQ(p.slices[2].shape, IRectangle());
  EXPECT_NEAR(p.slices[2].startAngle, 359.7, 1e-9);
  EXPECT_TRUE(cg::pieLayout(IPoint(0, 100), ISize(100, 100), 1, 0, 10, {}).slices.empty());
}

}  // namespace
