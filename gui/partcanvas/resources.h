// The texts of the designer's resource module (module code + "RC") that the
// design editor shows, by their numbers (named in resourceids.h).
#pragma once

#include <string>

#include "gui/partcanvas/resourceids.h"
#include "platform/win/exports.h"

// The text of `id` from the resource module; "text ID" when the module or
// the text is missing.
PLAT_EXPORT std::string resourceText(unsigned long id);
// The name of one of the designer's libraries: the module code (without
// its padding blanks) followed by `suffix` ("RC" the resource module,
// "DBRF" the database reference library).
PLAT_EXPORT std::string moduleLibraryName(const char* suffix);
inline std::string resourceModuleName() { return moduleLibraryName("RC"); }
