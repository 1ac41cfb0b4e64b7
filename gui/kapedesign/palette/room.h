// The parts palette and the parts catalog with their entries and dialogs. What the
// main window and the other rooms may use.
#pragma once

#include "gui/kapedesign/palette/addtocatalog.h"
#include "gui/kapedesign/palette/catalog.h"
#include "gui/kapedesign/palette/palette.h"
#include "gui/kapedesign/palette/paletteentry.h"
#include "gui/kapedesign/palette/partsframe.h"
