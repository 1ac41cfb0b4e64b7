// The chart control: the pie geometry, the layout arithmetic and the graph
// that builds and draws its retained graphics. What the part control
// library's other files may use.
#pragma once

#include "gui/controlkit/chart/chartgeometry.h"
#include "gui/controlkit/chart/ellipseinfo.h"
#include "gui/controlkit/chart/graph.h"
#include "gui/controlkit/chart/chartwindow.h"
