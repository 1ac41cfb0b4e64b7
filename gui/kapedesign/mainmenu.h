// The main window's menu bar as the resource module gives it.
#pragma once

#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/resourcetemplates.h"

namespace kapedesign {

// The designer's resource module (module code + "RC"), opened once per name.
const IResourceLibrary& resourceModule();

// The menu bar's template; empty when the resource module has none.
plat::MenuTemplate mainMenuTemplate();

}  // namespace kapedesign
