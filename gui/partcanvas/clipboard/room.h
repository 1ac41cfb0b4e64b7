// The part clipboard: copy, cut and paste of parts and their commands. What the
// editor and the other rooms may use.
#pragma once

#include "gui/partcanvas/clipboard/clipboard.h"
