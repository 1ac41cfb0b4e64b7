// What the designer's windows share: part and project names, fly-over
// texts, the icon view, entry dialogs, side files, bean archives, the class
// path, the modules loaded by name, dropped files, the recent projects, the
// resolution grid, the resource dialogs and the server definitions. What the
// main window and the other rooms may use.
#pragma once

#include "gui/kapedesign/base/beans.h"
#include "gui/kapedesign/base/classpath.h"
#include "gui/kapedesign/base/dropfiles.h"
#include "gui/kapedesign/base/entrydialog.h"
#include "gui/kapedesign/base/flyover.h"
#include "gui/kapedesign/base/iconview.h"
#include "gui/kapedesign/base/modules.h"
#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/base/recentprojects.h"
#include "gui/kapedesign/base/resolutiongrid.h"
#include "gui/kapedesign/base/resourcedialog.h"
#include "gui/kapedesign/base/serverdefinitions.h"
#include "gui/kapedesign/base/sidefiles.h"
