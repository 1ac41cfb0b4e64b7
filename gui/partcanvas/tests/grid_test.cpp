// The alignment grid: positions rounded to the nearest grid point and one
// cell away, cell sizes from a partition, and where the grid is drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "gui/partcanvas/grid/gridsettings.h"

namespace {

GridSettings pixels(int w, int h) {
  return GridSettings(GridSettings::GRID_SCOPE_LOCAL, 0, QSize(w, h), QSize(1, 1), GridSettings::kStyleDots, 1, 1);
}

}  // namespace

TEST(GridRounding, ToTheNearestMultipleWithHalfwayGoingDown) {
  struct Case {
    long cell, value, expected;
  };
  const Case cases[] = {{10, 15, 10}, {10, 16, 20}, {10, 20, 20}, {10, -14, -10}, {10, -15, -20},
                        {10, 0, 0},   {5, 2, 0},    {5, 3, 5},    {10, -16, -20}, {1, 7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cell) + " " + std::to_string(c.value));
    EXPECT_EQ(roundToGrid(c.value, c.cell), c.expected);
    // Each coordinate on its own, with the cell of its direction.
    const QPoint p = pixels(static_cast<int>(c.cell), 7).findClosest(QPoint(static_cast<int>(c.value), 10), {});
    EXPECT_EQ(p.x(), c.expected);
    EXPECT_EQ(p.y(), 7);
  }
}

TEST(GridRounding, OneCellAwayInEachDirection) {
  const GridSettings g = pixels(10, 8);
  EXPECT_EQ(g.findClosestLeftOfThisOne({23, 16}, {}), QPoint(10, 16));
  EXPECT_EQ(g.findClosestRightOfThisOne({23, 16}, {}), QPoint(30, 16));
  EXPECT_EQ(g.findClosestLeftOfThisOne({20, 16}, {}), QPoint(10, 16));
  EXPECT_EQ(g.findClosestAboveThisOne({23, 16}, {}), QPoint(20, 24));
  EXPECT_EQ(g.findClosestBelowThisOne({23, 16}, {}), QPoint(20, 8));
}

TEST(GridRounding, KeptInsideWalksBackOneGridPointAtATime) {
  const GridSettings g = pixels(10, 10);
  const QRect bounds(0, 0, 100, 60);
  // Past the right and far edges: back to the last point where it fits.
  EXPECT_EQ(keptInside(g, {90, 50}, QSize(25, 15), bounds), QPoint(70, 40));
  // Off the negative edges: forward to the first point not negative.
  EXPECT_EQ(keptInside(g, {-20, -10}, QSize(10, 10), bounds), QPoint(0, 0));
  // Wider than the bounds: walked left past 0, then right to the first
  // point that is not negative; its right side stays outside.
  EXPECT_EQ(keptInside(g, {30, 10}, QSize(130, 10), bounds), QPoint(0, 10));
  // Inside already: kept.
  EXPECT_EQ(keptInside(g, {20, 20}, QSize(10, 10), bounds), QPoint(20, 20));
}

TEST(GridRounding, APartitionDividesTheRectangleItIsGiven) {
  GridSettings g(GridSettings::GRID_SCOPE_LOCAL, GridSettings::kSizingPartition, QSize(3, 3), QSize(4, 2),
                 GridSettings::kStyleDots, 1, 1);
  EXPECT_EQ(g.getPixelSizeFromPartitionSize({100, 60}), QSize(25, 30));
  EXPECT_EQ(g.getPixelSizeFromPartitionSize({2, 1}), QSize(1, 1));
  // 100 / 8 drops its fraction.
  g.setGridPartition({8, 2});
  EXPECT_EQ(g.getPixelSizeFromPartitionSize({100, 60}).width(), 12);
  EXPECT_EQ(g.findClosest({20, 14}, QRect(0, 0, 100, 60)), QPoint(24, 0));
  // Without the partition sizing, the pixel size counts and the rectangle not.
  g.setGridSizing(0);
  EXPECT_EQ(g.findClosest({20, 14}, QRect(0, 0, 100, 60)), QPoint(21, 15));
}

TEST(GridSettingsValues, ZeroSizesAreIgnoredAndALocalCopyStartsUncustomized) {
  GridSettings g = pixels(10, 10);
  g.setGridPartition({0, 7});
  EXPECT_EQ(g.getGridPartition(), QSize(1, 1));
  EXPECT_EQ(g.partitionRows(), 1u);
  g.setGridPartition({6, 7});
  EXPECT_EQ(g.partitionColumns(), 6u);
  EXPECT_EQ(g.partitionRows(), 7u);
  g.setGridSizeInPixels({8, 0});
  EXPECT_EQ(g.getGridSizeInPixels(), QSize(10, 10));

  GridSettings local(GridSettings::GRID_SCOPE_LOCAL);
  EXPECT_EQ(local.isGridCustomized(), 0);
  EXPECT_EQ(local.getGridSizing(), GridSettings::kNoValue);
  local = g;
  EXPECT_EQ(local.isGridCustomized(), 1);
}

TEST(GridSettingsValues, TheApplicationsSettingsComeFromAndGoToTheProfile) {
  GridProfileValues profile;
  profile.sizing = 1;
  profile.columns = 4;
  profile.rows = 3;
  profile.style = 1;
  profile.pixels = {6, 9};
  profile.gridOn = 1;
  setDesignerProfile(&profile);
  GridSettings g(GridSettings::GRID_SCOPE_GLOBAL);
  EXPECT_EQ(g.getGridSizing(), 1u);
  EXPECT_EQ(g.getGridPartition(), QSize(4, 3));
  EXPECT_EQ(g.getGridSizeInPixels(), QSize(6, 9));
  EXPECT_EQ(g.getGridStyle(), 1u);
  EXPECT_EQ(g.getGridState(), 1);
  EXPECT_EQ(g.getSnapControlsToGrid(), 0);
  g.setSnapControlsToGrid(1);
  g.setGridPartition({5, 2});
  g.saveSettingsToProfile();
  EXPECT_EQ(profile.snap, 1);
  EXPECT_EQ(profile.columns, 5u);
  EXPECT_EQ(profile.rows, 2u);
  setDesignerProfile(nullptr);
}

TEST(GridPainting, TheFirstColumnAndRowAreTheMultiplesNearerToZero) {
  struct Case {
    QRect area;
    QSize cell;
    long x0, y0;
  };
  const Case cases[] = {
      {QRect(0, 0, 50, 50), {10, 10}, 0, 0},   {QRect(13, 27, 50, 50), {10, 10}, 10, 20},
      {QRect(-13, -27, 50, 50), {10, 10}, -10, -20}, {QRect(7, 7, 5, 5), {4, 6}, 4, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area.x());
    const GridOrigin o = gridOrigin(c.area, c.cell);
    EXPECT_EQ(o.x0, c.x0);
    EXPECT_EQ(o.y0, c.y0);
  }
}

namespace {

QImage painted(const GridSettings& g, QSize size, const QRect& area) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  paintGrid(painter, size, g, area);
  painter.end();
  return image;
}

bool grey(const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(85, 85, 85); }

}  // namespace

TEST(GridPainting, DotsAtEveryGridPointOfTheAreaLinesAcrossIt) {
  GridSettings g = pixels(10, 10);
  const QImage dots = painted(g, {40, 40}, QRect(0, 0, 40, 40));
  EXPECT_TRUE(grey(dots, 0, 0));
  EXPECT_TRUE(grey(dots, 30, 20));
  EXPECT_FALSE(grey(dots, 5, 0));
  EXPECT_FALSE(grey(dots, 31, 20));
  // Only inside the area asked for, from its first multiple on.
  const QImage part = painted(g, {40, 40}, QRect(15, 15, 20, 20));
  EXPECT_FALSE(grey(part, 0, 0));
  EXPECT_TRUE(grey(part, 20, 20));
  EXPECT_TRUE(grey(part, 30, 30));

  g.setGridStyle(GridSettings::kStyleLines);
  const QImage lines = painted(g, {40, 40}, QRect(0, 0, 40, 40));
  EXPECT_TRUE(grey(lines, 10, 7));
  EXPECT_TRUE(grey(lines, 7, 10));
  EXPECT_FALSE(grey(lines, 7, 7));

  g.setGridStyle(7);
  EXPECT_FALSE(grey(painted(g, {40, 40}, QRect(0, 0, 40, 40)), 0, 0));
  // A partition of the window: 4 columns over 40 pixels draw every 10.
  GridSettings parts(GridSettings::GRID_SCOPE_LOCAL, GridSettings::kSizingPartition, QSize(0, 0), QSize(4, 2),
                     GridSettings::kStyleDots, 1, 1);
  const QImage partitioned = painted(parts, {40, 40}, QRect(0, 0, 40, 40));
  EXPECT_TRUE(grey(partitioned, 10, 20));
  EXPECT_FALSE(grey(partitioned, 10, 10));
}

TEST(GridPainting, AnEmptyCellDrawsNothing) {
  const GridSettings g(GridSettings::GRID_SCOPE_LOCAL, 0, QSize(0, 10), QSize(1, 1), GridSettings::kStyleDots, 1, 1);
  EXPECT_FALSE(grey(painted(g, {20, 20}, QRect(0, 0, 20, 20)), 0, 0));
}
