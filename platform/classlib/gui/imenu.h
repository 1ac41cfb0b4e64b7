// Where the rest of the tree includes it from: the header stands in the
// class library's room `menus`.
#pragma once

#include "platform/classlib/gui/menus/imenu.h"
