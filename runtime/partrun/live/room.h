// The live parts' common ground: part helpers, styles, drag and drop, window
// printing, the frame services, area attributes and the live parts every
// window has (frame window, push button, entry field, static text). What the
// part library's other rooms and entries may use.
#pragma once

#include "runtime/partrun/live/areaattributes.h"
#include "runtime/partrun/live/dragdrop.h"
#include "runtime/partrun/live/framehelp.h"
#include "runtime/partrun/live/liveparts.h"
#include "runtime/partrun/live/parthelpers.h"
#include "runtime/partrun/live/partstyle.h"
#include "runtime/partrun/live/windowprint.h"
