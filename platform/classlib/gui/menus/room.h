// Menus: menu bars, pop-up menus and their items.
#pragma once

#include "platform/classlib/gui/menus/imenu.h"
