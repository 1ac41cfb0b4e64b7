// Where the rest of the tree includes it from: the header stands in the
// class library's room `drawing`.
#pragma once

#include "platform/classlib/gui/drawing/ilistboxdraw.h"
