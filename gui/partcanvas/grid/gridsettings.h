// GridSettings: the alignment grid of the design editor (on or off, snap,
// the cell size in pixels or as a partition of the window, the drawing
// style) with the point finders that round a position to the grid, and the
// grid painting of a design window.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <string>

#include "platform/win/exports.h"

class QPainter;

// Where the grid keys are kept: the designer's profile. Read and written
// key by key; a key never written answers its default.
class PLAT_EXPORT GridProfile {
public:
  virtual ~GridProfile();
  virtual unsigned long getGridSizing() const = 0;
  virtual unsigned long getGridPartitionColumns() const = 0;
  virtual unsigned long getGridPartitionRows() const = 0;
  virtual QSize getGridPixelSize() const = 0;
  virtual unsigned long getGridStyle() const = 0;
  virtual int isGridOn() const = 0;
  virtual int isSnapToGridOn() const = 0;
  virtual void setGridPixelSize(QSize size) = 0;
  virtual void setGridPartitionColumns(unsigned long columns) = 0;
  virtual void setGridPartitionRows(unsigned long rows) = 0;
  virtual void setGridStyle(unsigned long style) = 0;
  virtual void setGridSizing(unsigned long sizing) = 0;
  virtual void setSnapToGridOn(int on) = 0;
  virtual void setGridOn(int on) = 0;
};

// A profile held in memory: the grid keys with their defaults (a grid of
// 10 pixels, drawn as dots, off, no snapping).
class PLAT_EXPORT GridProfileValues : public GridProfile {
public:
  unsigned long getGridSizing() const override { return sizing; }
  unsigned long getGridPartitionColumns() const override { return columns; }
  unsigned long getGridPartitionRows() const override { return rows; }
  QSize getGridPixelSize() const override { return pixels; }
  unsigned long getGridStyle() const override { return style; }
  int isGridOn() const override { return gridOn; }
  int isSnapToGridOn() const override { return snap; }
  void setGridPixelSize(QSize size) override { pixels = size; }
  void setGridPartitionColumns(unsigned long v) override { columns = v; }
  void setGridPartitionRows(unsigned long v) override { rows = v; }
  void setGridStyle(unsigned long v) override { style = v; }
  void setGridSizing(unsigned long v) override { sizing = v; }
  void setSnapToGridOn(int on) override { snap = on; }
  void setGridOn(int on) override { gridOn = on; }

  unsigned long sizing = 0;
  unsigned long columns = 10;
  unsigned long rows = 10;
  QSize pixels{10, 10};
  unsigned long style = 0;
  int gridOn = 0;
  int snap = 0;
};

// The process's profile of the designer (the grid keys of its section).
PLAT_EXPORT GridProfile& designerProfile();
// Tests and programs replace it; null puts the designer's own back.
PLAT_EXPORT void setDesignerProfile(GridProfile* profile);

// Rounds positions to the grid.
class PLAT_EXPORT DPointFinder {
public:
  virtual QPoint findClosest(const QPoint& point, const QRect& rect) const = 0;
  virtual QPoint findClosestAboveThisOne(const QPoint& point, const QRect& rect) const = 0;
  virtual QPoint findClosestBelowThisOne(const QPoint& point, const QRect& rect) const = 0;
  virtual QPoint findClosestRightOfThisOne(const QPoint& point, const QRect& rect) const = 0;
  virtual QPoint findClosestLeftOfThisOne(const QPoint& point, const QRect& rect) const = 0;

protected:
  ~DPointFinder() = default;
};

// `point` walked back one grid point at a time until a rectangle of `size`
// there lies inside `bounds` (its origin at 0, 0): first off the far right
// and far edges, then off the negative ones, so that a rectangle larger
// than the bounds keeps its first corner inside. With a `lead` the
// rectangle's first corner stands that far before the point (a group whose
// anchor is the point).
PLAT_EXPORT QPoint keptInside(const DPointFinder& finder, QPoint point, QSize size, const QRect& bounds,
                              QPoint lead = QPoint(0, 0));

class GridDialogBoxWindow;

class PLAT_EXPORT GridSettings : public DPointFinder {
public:
  enum GRID_SCOPE : unsigned char { GRID_SCOPE_GLOBAL = 0, GRID_SCOPE_LOCAL = 1 };
  static constexpr unsigned long kNoValue = 99;
  static constexpr unsigned long kStyleDots = 0;
  static constexpr unsigned long kStyleLines = 1;
  static constexpr unsigned long kSizingPartition = 1;

  explicit GridSettings(GRID_SCOPE scope);
  GridSettings(GRID_SCOPE scope, const unsigned long& sizing, const QSize& sizeInPixels, const QSize& partition,
               const unsigned long& style, const int& gridOn, const int& snap);
  GridSettings(const GridSettings&) = default;
  GridSettings& operator=(const GridSettings&) = default;
  ~GridSettings();

  unsigned long getGridSizing() const { return gridSizing_; }
  unsigned long getGridStyle() const { return gridStyle_; }
  QSize getGridSizeInPixels() const { return gridSizeInPixels_; }
  QSize getGridPartition() const { return gridPartition_; }
  unsigned long partitionRows() const { return partitionRows_; }
  unsigned long partitionColumns() const { return partitionColumns_; }
  int getGridState() const { return gridState_; }
  int getSnapControlsToGrid() const { return snapControlsToGrid_; }
  GRID_SCOPE scope() const { return scope_; }
  GridDialogBoxWindow* pGridDialogBoxWindow() const { return gridDialog_; }
  int isGridCustomized() const;

  void setGridSizing(unsigned long sizing) { gridSizing_ = sizing; }
  void setGridStyle(unsigned long style) { gridStyle_ = style; }
  void setGridState(int on) { gridState_ = on; }
  void setSnapControlsToGrid(int on) { snapControlsToGrid_ = on; }
  // Both ignore a size with a zero width or height.
  void setGridSizeInPixels(const QSize& size);
  void setGridPartition(const QSize& partition);
  // The grid dialog's slot while it is shown.
  void setGridDialog(GridDialogBoxWindow* dialog) { gridDialog_ = dialog; }

  void getSettingsFromProfile();
  void saveSettingsToProfile() const;
  // The cell size of an area divided by the partition; at least 1 each way.
  QSize getPixelSizeFromPartitionSize(QSize area) const;
  // The cell size for a rectangle: from the partition or the pixel size.
  QSize cellSizeFor(const QRect& rect) const;

  QPoint findClosest(const QPoint& point, const QRect& rect) const override;
  QPoint findClosestAboveThisOne(const QPoint& point, const QRect& rect) const override;
  QPoint findClosestBelowThisOne(const QPoint& point, const QRect& rect) const override;
  QPoint findClosestRightOfThisOne(const QPoint& point, const QRect& rect) const override;
  QPoint findClosestLeftOfThisOne(const QPoint& point, const QRect& rect) const override;

private:
  unsigned long gridSizing_ = 0;
  unsigned long gridStyle_ = 0;
  QSize gridSizeInPixels_{0, 0};
  QSize gridPartition_{0, 0};
  unsigned long partitionRows_ = 0;
  unsigned long partitionColumns_ = 0;
  int gridState_ = 0;
  int snapControlsToGrid_ = 0;
  GRID_SCOPE scope_;
  GridDialogBoxWindow* gridDialog_ = nullptr;
};

// The nearest multiple of `cell` (counted from 0); a value halfway goes to
// the lower one.
PLAT_EXPORT long roundToGrid(long value, long cell);

// Where the grid of an area is drawn: the first column and row (the
// multiple of the cell nearer to zero at or before the area's corner).
struct GridOrigin {
  long x0 = 0;
  long y0 = 0;
};
PLAT_EXPORT GridOrigin gridOrigin(const QRect& area, QSize cell);

// Draws the grid into `area` of a window of `windowSize`: dots (style 0) or
// lines (style 1) in grey 85; nothing for another style or an empty cell.
PLAT_EXPORT void paintGrid(QPainter& painter, QSize windowSize, const GridSettings& settings, const QRect& area);
