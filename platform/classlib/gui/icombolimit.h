// Where the rest of the tree includes it from: the header stands in the
// class library's room `controls`.
#pragma once

#include "platform/classlib/gui/controls/icombolimit.h"
