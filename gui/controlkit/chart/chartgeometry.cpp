/*
 * Works out pixel positions and keeps no state, so callers pass each result on to the next step.
 * The frame comes first: plotSize feeds plotOffset, and that origin places the title, the axis
 * labels and the x-axis line. Bars and line points then share one vertical scale built from
 * valueRange, valueExtent and valueEnd, while pies split the plot area into cells and turn values
 * into angles. Each layout returns its places in the order of the data, so a caller can match them
 * by index.
 */
#include "gui/controlkit/chart/chartgeometry.h"

#include <algorithm>
#include <cstdlib>

namespace chartgeometry {

IRectangle normalised(const IPoint& a, const IPoint& b) {
  return IRectangle(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                    std::max(a.y(), b.y()));
}

ISize plotSize(const FrameMetrics& m) {
  const long width = m.window.width() - (2 * kMarginX + m.tickTextWidth + m.yAxisLabel.width() +
                                         m.legend.width());
  // plotOffset puts one of the two label heights above the plot; the other, and the extra one for
  // labelBand, stay free below it.
  long height = m.window.height() - (m.title.height() + m.xAxisLabel.height() + 2 * kMarginY +
                                     2 * m.labelHeight);
  if (m.labelBand) height -= m.labelHeight;
  return {width, height};
}

IPoint plotOffset(const FrameMetrics& m, const ISize& plot) {
  const long x = m.tickTextWidth + kMarginX + m.legend.width() + m.yAxisLabel.width();
  // Expects the plot size computed from the same metrics. The plot's height is part of y because
  // the origin is its bottom edge; a bottom title takes no room above it.
  long y = plot.height() + kMarginY + m.labelHeight;
  if (m.titlePlacement != kTitleBottom) y += m.title.height();
  return {x, y};
}

IPoint titlePosition(const FrameMetrics& m, const IPoint& offset) {
  // Centres the title between the plot origin and the window's right edge: with offset 50, window
  // 400 and title 100, x is 175.
  const long x = (offset.x() + m.window.width() - m.title.width()) / 2;
  switch (m.titlePlacement) {
    case kTitleTop:
      return {x, 0};
    case kTitleBottom:
      return {x, offset.y() + m.xAxisLabel.height() + m.labelHeight};
    default:
      return {m.window.width() + 5, m.window.height() + 5};
  }
}

IPoint xAxisLabelPosition(const FrameMetrics& m, const IPoint& offset, const ISize& plot) {
  long y = m.window.height() + kMarginY - m.xAxisLabel.height();
  if (m.titlePlacement == kTitleBottom) y -= m.title.height();
  return {offset.x() + (plot.width() - m.xAxisLabel.width()) / 2, y};
}

IPoint yAxisLabelPosition(const FrameMetrics& m, const IPoint& offset) {
  // Takes back what plotOffset added, so x comes to the legend's width plus 1.
  return {offset.x() + 1 - m.yAxisLabel.width() - kMarginX - m.tickTextWidth,
          (m.window.height() - m.yAxisLabel.height()) / 2};
}

// Both bounds start at 0, so the axis value 0 is inside the range even if all values share a sign.
// Empty or all-zero input gives a span of 0, which the functions dividing by it test for.
ValueRange valueRange(const std::vector<long>& values) {
  ValueRange r;
  for (const long v : values) {
    r.min = std::min(r.min, v);
    r.max = std::max(r.max, v);
  }
  return r;
}

long xAxisPosition(const IPoint& offset, const ISize& plot, const ValueRange& r) {
  // The minimum is negative, so this moves the axis up: offset 200, height 101 and range -50 to
  // 150 give 200 + 100 * -50 / 200 = 175.
  if (r.min < 0 && r.span() != 0) return offset.y() + (plot.height() - 1) * r.min / r.span();
  return offset.y();
}

long valueExtent(long value, long plotHeight, const ValueRange& r) {
  if (r.span() == 0) return 0;
  // Multiplies before dividing, as value / span alone would truncate to 0 for nearly every value.
  // The result keeps the value's sign.
  return (plotHeight - 1) * value / r.span();
}

long valueEnd(long value, long axis, long plotHeight, const ValueRange& r) {
  // With axis 175, height 101 and span 200, the value 150 ends at 175 - 75 - 1 = 99 and -50 at 175
  // + 25 + 1 = 201.
  return axis - valueExtent(value, plotHeight, r) + (value < 0 ? 1 : -1);
}

IPoint tickLabelPosition(const IPoint& start, const IPoint& end, long i, long count,
                         long divisions, const ISize& text) {
  IPoint anchor = start;
  // The last label takes the end point itself, because the truncated step can fall short of it:
  // from 200 to 99 in 4 divisions the step is 25, and label 5 would land on 100.
  if (i == count)
    anchor = end;
  else if (i > 1 && divisions != 0)
    anchor = IPoint(start.x(), start.y() - (i - 1) * ((start.y() - end.y()) / divisions));
  return {anchor.x() - text.width(), anchor.y() - text.height() / 2};
}

LegendRow legendRow(long row, long fontHeight) {
  // Rows count from 0: at font height 12, row 2 starts at y 14 * 2 + 5 = 33.
  const long y = (fontHeight + 2) * row + 5;
  return {IRectangle(5, y, 5 + fontHeight, y + fontHeight), IPoint(5 + fontHeight + 5, y)};
}

IRectangle legendBackground(const ISize& entries) {
  if (entries.width() == 0 && entries.height() == 0) return {};
  return {0, 0, entries.width() + 10, entries.height() + 10};
}

namespace {

IPoint outOfSight(const PlotFrame& f) {
  return {f.window.width() + 5, f.window.height() + 5};
}

// y of a datum's label: at the axis (below it for a negative value) or at the
// outer end (above it for a value of 0 or more).
long labelY(const PlotFrame& f, long value, long end) {
  if (value < 0) return end;
  return end - f.labelFontHeight;
}

void placeLabel(const PlotFrame& f, const Datum& d, long x, long end, IPoint& label) {
  switch (d.labelPlacement) {
    case kLabelAtAxis:
      // A label at the axis goes on the side away from its bar: above the axis for a negative
      // value, below it otherwise.
      label = IPoint(x, d.value < 0 ? f.axis - f.labelHeight : f.axis);
      return;
    case kLabelAtEnd:
      label = IPoint(x, labelY(f, d.value, end));
      return;
    default:
      label = outOfSight(f);
      return;
  }
}

std::vector<long> valuesOf(const std::vector<Datum>& data) {
  std::vector<long> values;
  values.reserve(data.size());
  for (const Datum& d : data) values.push_back(d.value);
  return values;
}

}  // namespace

BarSlots barSlots(const PlotFrame& f) {
  BarSlots s;
  const long slotCount = (f.items + 1) * f.groups;
  // No slots means a division by zero below; the zeroed slots returned instead give bars of no
  // width.
  if (slotCount == 0) return s;
  // A plot 300 wide with 2 items and 5 groups has 15 slots of 20 pixels; each bar is 18 wide, and
  // group 2 starts 60 to the right of left0.
  s.unit = f.plot.width() / slotCount;
  s.gap = f.groups == 1 ? s.unit / 3 : 2;
  s.width = s.unit - s.gap;
  s.left0 = f.offset.x() + s.unit / 2;
  return s;
}

std::vector<DatumPlace> barLayout(const PlotFrame& f, const std::vector<Datum>& data) {
  // The scale comes from the data given here, so f.axis must have been computed from the same
  // values or the bars will not meet the axis.
  const ValueRange r = valueRange(valuesOf(data));
  const BarSlots s = barSlots(f);
  std::vector<DatumPlace> places;
  places.reserve(data.size());
  for (const Datum& d : data) {
    DatumPlace p;
    const long left = s.left(d.item, d.group, f.items);
    const long end = valueEnd(d.value, f.axis, f.plot.height(), r);
    const long extent = valueExtent(d.value, f.plot.height(), r);
    // The extent is signed, so end + extent leads back to one pixel off the axis for either sign,
    // and normalised puts the corners in order.
    p.shape = normalised({left, end}, {left + s.width, end + extent});
    placeLabel(f, d, left + (s.width - d.labelWidth) / 2, end, p.label);
    places.push_back(p);
  }
  return places;
}

long barGroupLabelX(const PlotFrame& f, long group, long labelWidth) {
  const BarSlots s = barSlots(f);
  return s.left0 + (group - 1) * (f.items + 1) * s.unit + (f.items * s.unit - labelWidth) / 2;
}

// Data must come item by item, with the groups of an item in ascending order: x moves on only
// after the last group's datum, and lastY holds each group's point from the item before.
std::vector<DatumPlace> lineLayout(const PlotFrame& f, const std::vector<Datum>& data,
                                   bool bothTypes) {
  std::vector<DatumPlace> places;
  if (f.items == 0 || f.groups < 1) return places;
  const ValueRange r = valueRange(valuesOf(data));
  const long step = f.plot.width() / f.items;
  long x = f.offset.x() + step / 2;
  const long barUnit = f.plot.width() / ((f.groups + 1) * f.items);
  std::vector<long> lastY(static_cast<size_t>(f.groups), 0);
  places.reserve(data.size());
  for (const Datum& d : data) {
    DatumPlace p;
    const long y = valueEnd(d.value, f.axis, f.plot.height(), r);
    // Spreads an item's groups around its centre: with 3 groups the shifts are -1, 0 and 1
    // barUnit.
    const long offset = bothTypes ? (d.group - (f.groups + 1) / 2) * barUnit : 0;
    const long px = x + offset;
    p.shape = IRectangle(px - 2, y - 2, px + 2, y + 2);
    const bool known = d.group >= 1 && d.group <= f.groups;
    if (known) {
      long& last = lastY[static_cast<size_t>(d.group - 1)];
      if (d.item > 1) {
        p.segment = true;
        p.segmentFrom = IPoint(px - step, last);
        p.segmentTo = IPoint(px, y);
      }
      last = y;
    }
    placeLabel(f, d, offset + x - d.labelWidth / 2, y, p.label);
    // Only the first group's labels are shown; the others would overlap.
    if (d.group > 1) p.label = outOfSight(f);
    if (d.group == f.groups) x += step;
    places.push_back(p);
  }
  return places;
}

void determineBoundaries(IRectangle* cells, long count, const IRectangle& area, int square,
                         ISize margin) {
  if (count <= 0) return;
  if (count == 1) {
    cells[0] = area;
    return;
  }
  long best = -32000;
  long columns = 1;
  // Tries each column count and keeps the one whose cells have the largest smaller side after the
  // margin. Five cells in 300 by 200 without margin score 40, 66, 100, 75 and 60, so 3 columns
  // win; a tie keeps fewer columns.
  for (long c = 1; c <= count; ++c) {
    const long rows = (count + c - 1) / c;
    const long score = std::min(area.height() / rows - margin.height(),
                                area.width() / c - margin.width());
    if (score > best) {
      best = score;
      columns = c;
    }
  }
  const long rows = (count + columns - 1) / columns;
  const long cellWidth = area.width() / columns;
  const long cellHeight = area.height() / rows;
  long w = cellWidth, h = cellHeight;
  // Only the cell shrinks; the spacing stays cellWidth by cellHeight, so square cells sit at the
  // top left of their share.
  if (square != 0) w = h = std::min(cellWidth, cellHeight);
  long k = 0;
  for (long row = 0; row < rows && k < count; ++row)
    for (long col = 0; col < columns && k < count; ++col, ++k)
      cells[k] = IRectangle(IPoint(area.minX() + cellWidth * col, area.minY() + cellHeight * row),
                            ISize(w, h));
}

PieFrame pieFrame(const ISize& cell, long titleHeight) {
  const long w = cell.width(), h = cell.height(), t = titleHeight;
  // The smaller of the width and the height left under the label becomes the side, and the spare
  // room is halved: a 100 by 150 cell with label height 20 gives side 100 and yOffset 15.
  if (h - t > w) return {w, 0, (h - t - w) / 2};
  return {h - t, (w - (h - t)) / 2, 0};
}

PieLayout pieLayout(const IPoint& origin, const ISize& size, long groups, long groupLabelHeight,
                    long axisFontHeight, const std::vector<Datum>& data) {
  PieLayout p;
  if (data.empty() || groups < 1) return p;
  const IRectangle area(origin.x(), origin.y() - size.height(), origin.x() + size.width(),
                        origin.y());
  p.cells.resize(static_cast<size_t>(groups));
  determineBoundaries(p.cells.data(), groups, area, 0, ISize(0, groupLabelHeight));
  const long t = axisFontHeight + 5;
  // One frame serves all pies because determineBoundaries gives every cell the same size.
  p.frame = pieFrame(p.cells[0].size(), t);
  std::vector<double> total(static_cast<size_t>(groups), 0.0);
  std::vector<double> angle(static_cast<size_t>(groups), 0.0);
  // Totals must be complete before any sweep is computed. Absolute values are summed, so 30 and
  // -10 become 270 and 90 degrees.
  for (const Datum& d : data)
    if (d.group >= 1 && d.group <= groups)
      total[static_cast<size_t>(d.group - 1)] += static_cast<double>(std::labs(d.value));
  p.slices.reserve(data.size());
  for (const Datum& d : data) {
    DatumPlace s;
    if (d.group >= 1 && d.group <= groups) {
      const size_t g = static_cast<size_t>(d.group - 1);
      const IRectangle& cell = p.cells[g];
      s.startAngle = angle[g];
      // A group of zeros divides 0 by 0: its sweeps are not numbers and stay
      // hidden.
      s.sweep = static_cast<double>(std::labs(d.value)) * 360.0 / total[g];
      if (s.sweep > kSmallestSweep)
        s.shape = IRectangle(IPoint(cell.minX() + p.frame.xOffset,
                                    cell.minY() + p.frame.yOffset + t),
                             ISize(p.frame.side, p.frame.side));
      // Hidden slices advance the angle too, so the later ones keep their true positions.
      angle[g] += s.sweep;
    }
    p.slices.push_back(s);
  }
  return p;
}

IPoint pieGroupLabelPosition(const PieLayout& p, long group, long labelWidth) {
  if (group < 1 || group > static_cast<long>(p.cells.size())) return {};
  const IRectangle& cell = p.cells[static_cast<size_t>(group - 1)];
  // The pie starts t pixels lower in pieLayout, which leaves this strip for the label.
  return {cell.minX() + (p.cells[0].width() - labelWidth) / 2, cell.minY() + p.frame.yOffset};
}

}  // namespace chartgeometry
