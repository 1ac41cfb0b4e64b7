// The notebook's tab style: every tab kept visible, the tabs never
// scrolling behind arrows or shortening their texts, so that the notebook
// is never narrower than all of them. Off (the default): tabs that do not
// fit scroll.
#pragma once

#include "platform/classlib/gui/controls/icontrols.h"
#include "platform/win/exports.h"

PLAT_EXPORT void setAllTabsVisible(INotebook& notebook, bool on = true);
PLAT_EXPORT bool areAllTabsVisible(const INotebook& notebook);
