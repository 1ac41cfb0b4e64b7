// Arrangement, moves and sizes of parts: the arrange commands, the move and
// size commands with their tracking loop, bulk selection, the placement of
// new windows and the sizing of the design window's frame. What the
// editor and the other rooms may use.
#pragma once

#include "gui/partcanvas/arrange/framesizing.h"
