// Angles, radii and slice hits of the pie geometry.
#include "gui/controlkit/chart/ellipseinfo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(EllipseInfo, ThetaIsTheCounterClockwiseAngleInEveryQuadrant) {
  struct Case {
    double x, y, degrees;
  };
  const Case cases[] = {
      {1, 1, 45},   {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}, {0, -5, 270}, {0, 5, 90},
      {-3, 0, 180}, {3, 0, 0},    {0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_NEAR(EllipseInfo::Theta(c.x, c.y), c.degrees, 1e-9);
  }
  // Points all round the circle, steep and flat, so that every base function
  // (atan, asin, acos) meets every quadrant correction.
  for (int step = 1; step < 720; ++step) {
    if (step % 180 == 0) continue;
    const double angle = step * 0.5;
    const double rad = angle * EllipseInfo::Pi / 180;
    SCOPED_TRACE(angle);
    EXPECT_NEAR(EllipseInfo::Theta(7 * std::cos(rad), 7 * std::sin(rad)), angle, 1e-9);
  }
}

TEST(EllipseInfo, TransformMovesTheCentreToTheOriginAndTellsATallRectangle) {
  double dx = 0, dy = 0;
  EXPECT_TRUE(EllipseInfo::TransformToOrigin(IRectangle(10, 20, 30, 60), dx, dy));
  EXPECT_EQ(dx, -20);
  EXPECT_EQ(dy, -40);
  EXPECT_FALSE(EllipseInfo::TransformToOrigin(IRectangle(0, 0, 50, 50), dx, dy));
  EXPECT_EQ(dx, -25);
  EXPECT_EQ(dy, -25);
}

TEST(EllipseInfo, RadiusIsTheDistanceToTheBoundary) {
  EXPECT_NEAR(EllipseInfo::Radius(0, 40, 10), 40, 1e-12);
  EXPECT_NEAR(EllipseInfo::Radius(EllipseInfo::Pi / 2, 40, 10), 10, 1e-12);
  EXPECT_NEAR(EllipseInfo::Radius(EllipseInfo::Pi / 4, 40, 10), std::sqrt(850.0), 1e-9);
}

TEST(EllipseInfo, HitsPointsWithinTheSliceAndTheEllipse) {
  const IRectangle square(0, 0, 100, 100);
  const IRectangle wide(0, 0, 200, 100);
  const IRectangle tall(0, 0, 40, 100);
  struct Case {
    const char* what;
    IRectangle r;
    IPoint p;
    double low, high;
    bool hits;
  };
  const Case cases[] = {
      {"centre, slice from 0", square, {50, 50}, 0, 90, true},
      {"centre, slice ending at 0", square, {50, 50}, -10, 0, true},
      {"centre, slice after 0", square, {50, 50}, 10, 90, false},
      {"on the boundary at 0 degrees", square, {100, 50}, 0, 10, true},
      {"just outside at 0 degrees", square, {101, 50}, 0, 10, false},
      {"lower bound counts", square, {80, 50}, 0, 0, true},
      {"upper bound counts", square, {50, 80}, 10, 90, true},
      {"angle outside the slice", square, {50, 80}, 91, 180, false},
      {"wide: inside along the long axis", wide, {190, 50}, 0, 1, true},
      {"wide: beyond the short half-axis", wide, {100, 110}, 0, 360, false},
      {"wide: on the short half-axis", wide, {100, 100}, 0, 360, true},
      {"tall: straight along y measures 0", tall, {20, 90}, 0, 0, true},
      {"tall: not at 90", tall, {20, 90}, 80, 100, false},
      {"tall: beyond the long half-axis", tall, {20, 101}, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(static_cast<bool>(EllipseInfo::Hits(c.r, c.p, c.low, c.high)), c.hits);
  }
}

TEST(EllipseInfo, ThetaOfARectangleLeavesThePointAndAxesForTheHitTest) {
  double x = 20, y = 90, a = 0, b = 0;
  EXPECT_EQ(EllipseInfo::Theta(IRectangle(0, 0, 40, 100), x, y, a, b), 0);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(a, 50);
  EXPECT_EQ(b, 20);
  EXPECT_TRUE(EllipseInfo::Hits(x, y, a, b, 0, 0, 0));
  EXPECT_FALSE(EllipseInfo::Hits(x, y, a, b, 0, 1, 10));
}

}  // namespace
