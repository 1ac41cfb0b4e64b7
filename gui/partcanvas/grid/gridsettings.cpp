/*
 * Loads and stores the grid settings through a replaceable profile, rounds positions to the grid
 * and paints it. Changes to a GridSettings stay in the object until saveSettingsToProfile writes
 * them. The finders get their cell from cellSizeFor and round with roundToGrid, and paintGrid
 * starts at gridOrigin. Both count multiples of the cell from 0, not from a rectangle's corner, so
 * for the same cell size a rounded position falls on a drawn grid point.
 */
#include "gui/partcanvas/grid/gridsettings.h"

#include <QColor>
#include <QPainter>
#include <QPen>

#include "gui/partcanvas/designutil.h"

GridProfile::~GridProfile() = default;

namespace {

// The grid keys of the designer's profile.
class DesignerGridProfile : public GridProfile {
public:
  unsigned long getGridSizing() const override { return get(gridkey::kSizing, 0); }
  unsigned long getGridPartitionColumns() const override { return get(gridkey::kColumns, 10); }
  unsigned long getGridPartitionRows() const override { return get(gridkey::kRows, 10); }
  QSize getGridPixelSize() const override {
    return {static_cast<int>(get(gridkey::kPixelWidth, 10)), static_cast<int>(get(gridkey::kPixelHeight, 10))};
  }
  unsigned long getGridStyle() const override { return get(gridkey::kStyle, GridSettings::kStyleDots); }
  int isGridOn() const override { return static_cast<int>(get(gridkey::kOn, 0)); }
  int isSnapToGridOn() const override { return static_cast<int>(get(gridkey::kSnap, 0)); }
  void setGridPixelSize(QSize size) override {
    set(gridkey::kPixelWidth, size.width());
    set(gridkey::kPixelHeight, size.height());
  }
  void setGridPartitionColumns(unsigned long v) override { set(gridkey::kColumns, static_cast<long>(v)); }
  void setGridPartitionRows(unsigned long v) override { set(gridkey::kRows, static_cast<long>(v)); }
  void setGridStyle(unsigned long v) override { set(gridkey::kStyle, static_cast<long>(v)); }
  void setGridSizing(unsigned long v) override { set(gridkey::kSizing, static_cast<long>(v)); }
  void setSnapToGridOn(int on) override { set(gridkey::kSnap, on); }
  void setGridOn(int on) override { set(gridkey::kOn, on); }

private:
  // A negative stored number counts as missing: -5 under the columns key answers the fallback, 10.
  static unsigned long get(const char* key, long fallback) {
    const long v = getVProfileObject()->getLong(key, fallback);
    return v < 0 ? static_cast<unsigned long>(fallback) : static_cast<unsigned long>(v);
  }
  static void set(const char* key, long value) { getVProfileObject()->setLong(key, value); }
};

GridProfile*& replacedProfile() {
  static GridProfile* profile = nullptr;
  return profile;
}

}  // namespace

GridProfile& designerProfile() {
  static DesignerGridProfile own;
  // Chosen anew on each call, so a replacement counts from the next call on, while a reference
  // fetched earlier still means the old profile. The replacement is not owned and must live as
  // long as it is set.
  return replacedProfile() ? *replacedProfile() : own;
}

void setDesignerProfile(GridProfile* profile) { replacedProfile() = profile; }

GridSettings::GridSettings(GRID_SCOPE scope) : scope_(scope) {
  if (scope == GRID_SCOPE_GLOBAL) {
    getSettingsFromProfile();
    return;
  }
  // A local object takes only the on and snap states from the profile. Sizing and style are marked
  // as not set, and the pixel size and partition stay 0 by 0, so isGridCustomized answers 0.
  gridSizing_ = kNoValue;
  gridStyle_ = kNoValue;
  const GridProfile& profile = designerProfile();
  gridState_ = profile.isGridOn();
  snapControlsToGrid_ = profile.isSnapToGridOn();
}

GridSettings::GridSettings(GRID_SCOPE scope, const unsigned long& sizing, const QSize& sizeInPixels,
                           const QSize& partition, const unsigned long& style, const int& gridOn, const int& snap)
    : gridSizing_(sizing),
      gridStyle_(style),
      gridSizeInPixels_(sizeInPixels),
      gridPartition_(partition),
      partitionRows_(static_cast<unsigned long>(partition.height())),
      partitionColumns_(static_cast<unsigned long>(partition.width())),
      gridState_(gridOn),
      snapControlsToGrid_(snap),
      scope_(scope) {}

GridSettings::~GridSettings() = default;

int GridSettings::isGridCustomized() const {
  return gridSizeInPixels_.width() != 0 || gridSizeInPixels_.height() != 0 ? 1 : 0;
}

void GridSettings::setGridSizeInPixels(const QSize& size) {
  if (size.width() != 0 && size.height() != 0) gridSizeInPixels_ = size;
}

void GridSettings::setGridPartition(const QSize& partition) {
  if (partition.width() == 0 || partition.height() == 0) return;
  // The partition is held twice, as a QSize (columns by rows) and as two counts; they must change
  // together, because the cell size comes from the first and the profile gets the second.
  gridPartition_ = partition;
  partitionRows_ = static_cast<unsigned long>(partition.height());
  partitionColumns_ = static_cast<unsigned long>(partition.width());
}

// Assigns the fields directly, without the zero check of the setters, so a stored 0 is taken over;
// cellSizeFor later turns it into a usable cell.
void GridSettings::getSettingsFromProfile() {
  const GridProfile& profile = designerProfile();
  gridSizing_ = profile.getGridSizing();
  partitionColumns_ = profile.getGridPartitionColumns();
  partitionRows_ = profile.getGridPartitionRows();
  gridSizeInPixels_ = profile.getGridPixelSize();
  gridPartition_ = QSize(static_cast<int>(partitionColumns_), static_cast<int>(partitionRows_));
  gridStyle_ = profile.getGridStyle();
  gridState_ = profile.isGridOn();
  snapControlsToGrid_ = profile.isSnapToGridOn();
}

void GridSettings::saveSettingsToProfile() const {
  GridProfile& profile = designerProfile();
  profile.setGridPixelSize(gridSizeInPixels_);
  profile.setGridPartitionColumns(partitionColumns_);
  profile.setGridPartitionRows(partitionRows_);
  profile.setGridStyle(gridStyle_);
  profile.setGridSizing(gridSizing_);
  profile.setSnapToGridOn(snapControlsToGrid_);
  profile.setGridOn(gridState_);
}

QSize GridSettings::getPixelSizeFromPartitionSize(QSize area) const {
  // The quotient with its fraction dropped; a partition of 0 counts as 1.
  const int columns = std::max(1, gridPartition_.width());
  const int rows = std::max(1, gridPartition_.height());
  // A width of 325 in 10 columns gives 32, which leaves 5 pixels over at the far edge. A width of
  // 5 in 10 columns would give 0 and is raised to 1.
  return {std::max(1, area.width() / columns), std::max(1, area.height() / rows)};
}

QSize GridSettings::cellSizeFor(const QRect& rect) const {
  const QSize cell = gridSizing_ == kSizingPartition ? getPixelSizeFromPartitionSize(rect.size()) : gridSizeInPixels_;
  // At least 1 each way, so a step to the neighbouring grid point really moves; the loops in
  // keptInside depend on that to end.
  return {std::max(1, cell.width()), std::max(1, cell.height())};
}

// With a cell of 10, 15 stays at 10 and 16 goes to 20. For -14 the division gives -10, corrected
// to -20; the distance of 6 is more than half a cell, so the result is -10.
long roundToGrid(long value, long cell) {
  if (cell <= 0) return value;
  long lower = value / cell * cell;
  if (lower > value) lower -= cell;  // towards minus infinity for negative values
  return value - lower > cell / 2 ? lower + cell : lower;
}

QPoint GridSettings::findClosest(const QPoint& point, const QRect& rect) const {
  const QSize cell = cellSizeFor(rect);
  return {static_cast<int>(roundToGrid(point.x(), cell.width())),
          static_cast<int>(roundToGrid(point.y(), cell.height()))};
}

// Above means a larger y and Below a smaller one, so in Qt's coordinates Above lies further down
// the window. The step is taken before rounding: with a cell of 10, y 17 becomes 27 and then 30.
QPoint GridSettings::findClosestAboveThisOne(const QPoint& point, const QRect& rect) const {
  return findClosest(point + QPoint(0, cellSizeFor(rect).height()), rect);
}

QPoint GridSettings::findClosestBelowThisOne(const QPoint& point, const QRect& rect) const {
  return findClosest(point - QPoint(0, cellSizeFor(rect).height()), rect);
}

QPoint GridSettings::findClosestRightOfThisOne(const QPoint& point, const QRect& rect) const {
  return findClosest(point + QPoint(cellSizeFor(rect).width(), 0), rect);
}

QPoint GridSettings::findClosestLeftOfThisOne(const QPoint& point, const QRect& rect) const {
  return findClosest(point - QPoint(cellSizeFor(rect).width(), 0), rect);
}

QPoint keptInside(const DPointFinder& finder, QPoint point, QSize size, const QRect& bounds, QPoint lead) {
  // The part of the rectangle from the point onwards. With a cell of 10, bounds 100 wide, size 35
  // and lead 10, the reach is 25: a point at 90 steps to 80 (105 is still too far) and then to 70,
  // where 95 fits. The rectangle then starts at 60.
  const QSize reach = size - QSize(lead.x(), lead.y());
  while (bounds.width() < point.x() + reach.width()) point = finder.findClosestLeftOfThisOne(point, bounds);
  while (bounds.height() < point.y() + reach.height()) point = finder.findClosestBelowThisOne(point, bounds);
  while (point.x() < lead.x()) point = finder.findClosestRightOfThisOne(point, bounds);
  while (point.y() < lead.y()) point = finder.findClosestAboveThisOne(point, bounds);
  return point;
}

GridOrigin gridOrigin(const QRect& area, QSize cell) {
  // Keeps the remainders below from dividing by zero. With a cell of 10, a left edge of 25 gives
  // 20 and one of -25 gives -20.
  if (cell.width() <= 0 || cell.height() <= 0) return {area.left(), area.top()};
  // Remainders with the sign of the dividend: the multiple nearer to zero.
  return {area.left() - area.left() % cell.width(), area.top() - area.top() % cell.height()};
}

void paintGrid(QPainter& painter, QSize windowSize, const GridSettings& settings, const QRect& area) {
  GridSettings local(GridSettings::GRID_SCOPE_LOCAL);
  local = settings;
  // The partition divides the whole window, not the area being painted, so a partial repaint meets
  // the grid already there. Any other sizing, 2 and 99 included, uses the pixel size. The on state
  // is not looked at here; that is up to the caller.
  const QSize cell = local.getGridSizing() == GridSettings::kSizingPartition
                         ? local.getPixelSizeFromPartitionSize(windowSize)
                         : local.getGridSizeInPixels();
  // A pixel size that was not set is 0 by 0, and the loops below would not advance with a step of
  // 0.
  if (cell.width() <= 0 || cell.height() <= 0) return;
  const QColor grey(85, 85, 85);
  const GridOrigin origin = gridOrigin(area, cell);
  const int minX = area.left();
  const int minY = area.top();
  const int maxX = area.right();
  const int maxY = area.bottom();
  painter.save();
  painter.setPen(QPen(grey, 0));
  if (local.getGridStyle() == GridSettings::kStyleDots) {
    for (long x = origin.x0; x <= maxX; x += cell.width())
      for (long y = origin.y0; y <= maxY; y += cell.height())
        painter.drawPoint(static_cast<int>(x), static_cast<int>(y));
  } else if (local.getGridStyle() == GridSettings::kStyleLines) {
    for (long x = origin.x0; x < maxX; x += cell.width())
      painter.drawLine(static_cast<int>(x), minY, static_cast<int>(x), maxY + 1);
    for (long y = origin.y0; y <= maxY + 1; y += cell.height())
      painter.drawLine(minX, static_cast<int>(y), maxX, static_cast<int>(y));
  }
  painter.restore();
}
