/*
 * Turns a point and the rectangle around an ellipse into an angle and a distance, and from these
 * decides whether the point lies on a slice. The rectangle form of Hits lets the rectangle form of
 * Theta shift the point to the centre and fill in the half-axes, then passes the results to the
 * other Hits. No state is kept between calls; results travel through the reference parameters.
 */
#include "gui/controlkit/chart/ellipseinfo.h"

#include <cmath>
#include <utility>

const double EllipseInfo::Pi = std::acos(-1.0);

int EllipseInfo::TransformToOrigin(const IRectangle& r, double& dx, double& dy) {
  const long w = r.maxX() - r.minX();
  const long h = r.maxY() - r.minY();
  // Half the width plus the left edge, negated: a rectangle from 10 to 30 has its centre at 20 and
  // gives dx = -10 - 10 = -20.
  dx = -(static_cast<double>(w) * 0.5) - static_cast<double>(r.minX());
  dy = -(static_cast<double>(h) * 0.5) - static_cast<double>(r.minY());
  return w < h;
}

double EllipseInfo::Theta(double x, double y) {
  const double r = std::sqrt(x * x + y * y);
  if (r == 0) return 0;
  // Points on an axis are settled here, so the division by x below cannot meet zero.
  if (x == 0) return y > 0 ? 90 : 270;
  if (y == 0) return x > 0 ? 0 : 180;
  const double t = y / x;
  const double s = y / r;
  const double k = x / r;
  // Each base function is taken where it is best conditioned; the quadrant
  // corrections below turn its principal value into the full angle.
  double a;
  if (t > 0.5 && t < 1.5)
    a = std::atan(t);
  else if (s > k)
    a = std::asin(s);
  else
    a = std::acos(k);
  if (x > 0 && y > 0) {
  } else if (x < 0 && y > 0) {
    if (a < 0)
      a = Pi + a;
    else if (a < Pi / 2)
      a = Pi - a;
  } else if (x < 0 && y < 0) {
    if (a < 0)
      a = Pi - a;
    else if (a < Pi / 2)
      a = Pi + a;
    else if (a < Pi)
      a = 2 * Pi - a;
  } else {
    if (a > Pi / 2)
      a = Pi + a;
    else if (a > 0)
      a = 2 * Pi - a;
    else if (a < 0)
      a = 2 * Pi + a;
  }
  return a * 180 / Pi;
}

double EllipseInfo::Theta(IRectangle r, double& x, double& y, double& a, double& b) {
  a = static_cast<double>(r.maxX() - r.minX()) * 0.5;
  b = static_cast<double>(r.maxY() - r.minY()) * 0.5;
  double dx = 0, dy = 0;
  const bool tall = TransformToOrigin(r, dx, dy);
  x += dx;
  y += dy;
  if (tall) {
    std::swap(a, b);
    std::swap(x, y);
  }
  return Theta(x, y);
}

double EllipseInfo::Radius(double theta, double a, double b) {
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  return std::sqrt(a * a * c * c + b * b * s * s);
}

int EllipseInfo::Hits(IRectangle r, IPoint p, double low, double high) {
  double x = static_cast<double>(p.x());
  double y = static_cast<double>(p.y());
  double a = 0, b = 0;
  const double t = Theta(r, x, y, a, b);
  return Hits(x, y, a, b, t, low, high);
}

int EllipseInfo::Hits(double x, double y, double a, double b, double theta, double low,
                      double high) {
  // Both ends count, and the range does not wrap at 0 degrees: low 350 with high 10 matches no
  // angle.
  if (theta < low || theta > high) return false;
  return std::sqrt(x * x + y * y) <= Radius(theta * Pi / 180, a, b);
}
