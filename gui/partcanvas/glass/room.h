// The glasses over a design window's parts: the glass and its pane, the
// drops onto it and their rules, the selection, the selection and sizing
// frames, and the glass's monitor of its part. What the
// editor and the other rooms may use.
#pragma once

#include "gui/partcanvas/glass/dropsupport.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/glass/glassdrops.h"
#include "gui/partcanvas/glass/glassmaker.h"
#include "gui/partcanvas/glass/glassmonitor.h"
#include "gui/partcanvas/glass/glasspane.h"
#include "gui/partcanvas/glass/selection.h"
#include "gui/partcanvas/glass/selectionframe.h"
#include "gui/partcanvas/glass/sizingframe.h"
