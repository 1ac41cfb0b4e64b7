// The chart's layout arithmetic, apart from its graphics: where the frame
// (title, axis labels, plot area, tick labels, legend rows) goes in a window of
// given size, and where each datum's bar, line point, pie slice and label goes
// in the plot area. Coordinates are window pixels, origin top left, y down;
// the plot origin is the bottom-left corner of the plot area. Halving divides
// toward zero, as all integer division here does.
#pragma once

#include <vector>

#include "platform/classlib/gui/igraphics.h"
#include "platform/win/exports.h"

namespace chartgeometry {

// Graph type bits and title placements of the chart's style word.
constexpr unsigned long kLineChart = 0x40;
constexpr unsigned long kBarChart = 0x100;
constexpr unsigned long kPieChart = 0x200;
enum TitlePlacement { kTitleNone = 0, kTitleTop = 1, kTitleBottom = 2 };
// Datum label placements; any other value shows no label.
enum LabelPlacement { kNoLabel = 0, kLabelAtAxis = 1, kLabelAtEnd = 2 };

constexpr long kMarginX = 5;
constexpr long kMarginY = 2;

// The rectangle spanned by two corner points, smaller coordinates first.
PLAT_EXPORT IRectangle normalised(const IPoint& a, const IPoint& b);

// What the frame layout measures before it places anything.
struct FrameMetrics {
  ISize window;                  // W, H
  int titlePlacement = kTitleNone;
  ISize title;                   // (0, 0) when no title is shown
  ISize xAxisLabel;              // (0, 0) for a pie chart or an empty label
  ISize yAxisLabel;              // turned a quarter: (text height, text width)
  ISize legend;                  // (0, 0) when no legend is used
  long tickTextWidth = 0;        // widest y-axis tick label; 0 for a pie chart
  long labelHeight = 0;          // label-font height when labels are used, else 0
  bool labelBand = false;        // raised while any bar shows a label
};

PLAT_EXPORT ISize plotSize(const FrameMetrics& m);
PLAT_EXPORT IPoint plotOffset(const FrameMetrics& m, const ISize& plot);
PLAT_EXPORT IPoint titlePosition(const FrameMetrics& m, const IPoint& offset);
PLAT_EXPORT IPoint xAxisLabelPosition(const FrameMetrics& m, const IPoint& offset,
                                      const ISize& plot);
PLAT_EXPORT IPoint yAxisLabelPosition(const FrameMetrics& m, const IPoint& offset);

// The smallest value but at most 0 and the largest but at least 0.
struct ValueRange {
  long min = 0;
  long max = 0;
  long span() const { return max - min; }
};
PLAT_EXPORT ValueRange valueRange(const std::vector<long>& values);

// y of the x-axis line: on the plot's bottom edge, raised for negative values.
PLAT_EXPORT long xAxisPosition(const IPoint& offset, const ISize& plot, const ValueRange& r);
// Pixels a value reaches from the axis in a plot of the given height.
PLAT_EXPORT long valueExtent(long value, long plotHeight, const ValueRange& r);
// y where the bar or point of a value ends: one pixel off the axis line on the
// value's side.
PLAT_EXPORT long valueEnd(long value, long axis, long plotHeight, const ValueRange& r);

// Top-left corner of y-axis tick label i (1 .. count) whose text has the given
// size, for the axis from start (bottom) to end (top).
PLAT_EXPORT IPoint tickLabelPosition(const IPoint& start, const IPoint& end, long i, long count,
                                     long divisions, const ISize& text);

// One legend row of a point legend: its square and where its text goes.
struct LegendRow {
  IRectangle square;
  IPoint text;
};
PLAT_EXPORT LegendRow legendRow(long row, long fontHeight);
// The legend's background for the union of its entries' bounds.
PLAT_EXPORT IRectangle legendBackground(const ISize& entries);

// A datum as the type layouts see it.
struct Datum {
  long item = 1;
  long group = 1;
  long value = 0;
  unsigned long labelPlacement = kNoLabel;
  long labelWidth = 0;           // in the label font
};

// Where one datum's graphics go. hidden marks a label moved out of sight.
struct DatumPlace {
  IRectangle shape;              // bar rectangle, line marker, pie slice bounds
  IPoint label;
  bool segment = false;          // a line segment from segmentFrom to segmentTo
  IPoint segmentFrom, segmentTo;
  double startAngle = 0;         // pie slices only
  double sweep = 0;
};

// What the bar and line layouts share: the window, the plot, the axis and the
// data's dimensions.
struct PlotFrame {
  ISize window;
  IPoint offset;                 // plot origin (bottom left)
  ISize plot;
  long axis = 0;                 // y of the x-axis line
  long labelHeight = 0;          // lh
  long labelFontHeight = 0;      // character height of the label font
  long items = 0;                // N
  long groups = 0;               // G
};

// Bar slots: each group is a cluster of N slots and one empty slot.
struct BarSlots {
  long unit = 0;
  long gap = 0;
  long width = 0;
  long left0 = 0;
  long left(long item, long group, long items) const {
    return left0 + unit * ((group - 1) * (items + 1) + item - 1);
  }
};
PLAT_EXPORT BarSlots barSlots(const PlotFrame& f);

PLAT_EXPORT std::vector<DatumPlace> barLayout(const PlotFrame& f, const std::vector<Datum>& data);
// x of group g's label of the given width under its cluster of bars.
PLAT_EXPORT long barGroupLabelX(const PlotFrame& f, long group, long labelWidth);
// bothTypes: the chart also shows bars, so the points shift to their bars.
PLAT_EXPORT std::vector<DatumPlace> lineLayout(const PlotFrame& f, const std::vector<Datum>& data,
                                               bool bothTypes);

// Divides area into count cells, row by row from the top; the margin only
// steers the choice of columns. square makes each cell's sides equal.
PLAT_EXPORT void determineBoundaries(IRectangle* cells, long count, const IRectangle& area,
                                     int square, ISize margin);

// The pie of a cell: its side and where it sits in the cell, leaving room
// above it for the group label of height titleHeight (font height + 5).
struct PieFrame {
  long side = 0;
  long xOffset = 0;
  long yOffset = 0;
};
PLAT_EXPORT PieFrame pieFrame(const ISize& cell, long titleHeight);

struct PieLayout {
  std::vector<IRectangle> cells;
  PieFrame frame;
  std::vector<DatumPlace> slices;   // one per datum; hidden slices have an empty shape
};
// Slices of at most this many degrees are not shown.
constexpr double kSmallestSweep = 0.3;
PLAT_EXPORT PieLayout pieLayout(const IPoint& origin, const ISize& size, long groups,
                                long groupLabelHeight, long axisFontHeight,
                                const std::vector<Datum>& data);
// Top-left corner of group g's label above its pie.
PLAT_EXPORT IPoint pieGroupLabelPosition(const PieLayout& p, long group, long labelWidth);

}  // namespace chartgeometry
