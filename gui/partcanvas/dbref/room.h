// Database references: the parts a reference becomes under a target, their
// layout, and their creation in a design window. What the
// editor and the other rooms may use.
#pragma once

#include "gui/partcanvas/dbref/dbrefcreate.h"
#include "gui/partcanvas/dbref/dbreflayout.h"
