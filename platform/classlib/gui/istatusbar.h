// Where the rest of the tree includes it from: the header stands in the
// class library's room `frames`.
#pragma once

#include "platform/classlib/gui/frames/istatusbar.h"
