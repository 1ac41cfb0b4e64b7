// Arrangement, moves and sizes of parts: the arrange commands, the move and
// size commands with their tracking loop, bulk selection, the placement of
// new windows and the sizing of the design window's frame. What the
// editor and the other rooms may use: the bulk selection its keys, clicks
// and band go through, the frame sizing, the tracking arithmetic by which a
// drag of the selection steps as the Move command does, and the placement
// of new windows and of points taken into a window.
#pragma once

#include "gui/partcanvas/arrange/bulkselect.h"
#include "gui/partcanvas/arrange/framesizing.h"
#include "gui/partcanvas/arrange/placement.h"
#include "gui/partcanvas/arrange/trackstep.h"
