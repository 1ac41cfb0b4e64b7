// The parts list, its edits and drops, and the merge of another project's
// parts with its results window. What the
// main window and the other rooms may use.
#pragma once

#include "gui/kapedesign/partslist/merge.h"
#include "gui/kapedesign/partslist/partsdrop.h"
#include "gui/kapedesign/partslist/partslist.h"
