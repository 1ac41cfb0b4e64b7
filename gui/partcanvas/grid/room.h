// The grid: its settings, its painter and its dialog. What the
// editor and the other rooms may use.
#pragma once

#include "gui/partcanvas/grid/gridpainter.h"
#include "gui/partcanvas/grid/gridsettings.h"
