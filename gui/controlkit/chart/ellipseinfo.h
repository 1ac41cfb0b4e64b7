// Geometry of a point against an ellipse and its pie slices: the angle of a
// point about the centre, the distance to the boundary in that direction, and
// whether a point lies on the slice between two angles. The chart's pie hit
// test uses it. Angles are degrees counter-clockwise from the positive x axis
// with y pointing up; the radius computation takes radians.
#pragma once

#include "platform/classlib/gui/igraphics.h"
#include "platform/win/exports.h"

class PLAT_EXPORT EllipseInfo {
public:
  static const double Pi;

  // The shift (dx, dy) that moves the centre of r to the origin; true when r
  // is taller than wide.
  static int TransformToOrigin(const IRectangle& r, double& dx, double& dy);
  // Angle of (x, y) about the origin, 0 to below 360; 0 at the origin.
  static double Theta(double x, double y);
  // Angle of (x, y) about the centre of r. Leaves the point shifted to the
  // centre and the half-axes in a and b, point and axes exchanged when r is
  // taller than wide.
  static double Theta(IRectangle r, double& x, double& y, double& a, double& b);
  // Distance from the centre to the boundary point at theta (radians) of the
  // ellipse with half-axes a and b.
  static double Radius(double theta, double a, double b);
  // True when p lies within the ellipse of r at an angle from low to high.
  static int Hits(IRectangle r, IPoint p, double low, double high);
  // The same for a point already relative to the centre, its angle given.
  static int Hits(double x, double y, double a, double b, double theta, double low,
                  double high);
};
