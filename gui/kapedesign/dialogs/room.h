// The main window's dialogs and bars: preferences and host names, product
// information, the speed bar and its dialog, the information area, the
// start-up progress, the tab order and the referenced fields. What the
// main window and the other rooms may use.
#pragma once

#include "gui/kapedesign/dialogs/infoarea.h"
#include "gui/kapedesign/dialogs/preferences.h"
#include "gui/kapedesign/dialogs/productinfo.h"
#include "gui/kapedesign/dialogs/reffieldlist.h"
#include "gui/kapedesign/dialogs/speedbar.h"
#include "gui/kapedesign/dialogs/speedbardialog.h"
#include "gui/kapedesign/dialogs/startprogress.h"
#include "gui/kapedesign/dialogs/taborder.h"
