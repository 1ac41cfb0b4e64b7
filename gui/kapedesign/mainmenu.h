// The main window's menu bar as the resource module gives it.
#pragma once

#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/resourcetemplates.h"

class IFrameWindow;

namespace kapedesign {

// The designer's resource module (module code + "RC"), opened once per name.
const IResourceLibrary& resourceModule();

// The menu bar's template; empty when the resource module has none.
plat::MenuTemplate mainMenuTemplate();

// A dialog at the place and size the profile keeps under the key, centred
// on the desktop when none is kept; and its place kept there.
void placeDialog(IFrameWindow& dialog, const char* key);
void keepDialogPlace(const IFrameWindow& dialog, const char* key);

}  // namespace kapedesign
