// The texts of the designer's resource module (module code + "RC") that the
// design editor shows, by number.
#pragma once

#include <string>

#include "platform/win/exports.h"

namespace resid {
inline constexpr unsigned long kNothingToUndo = 4100;
inline constexpr unsigned long kNothingToRedo = 4101;
inline constexpr unsigned long kMessageTitle = 4200;
inline constexpr unsigned long kMakePartFailed = 4217;
inline constexpr unsigned long kCreationCheckFailed = 4212;
inline constexpr unsigned long kCannotCreateHere = 4290;
inline constexpr unsigned long kTooManyParts = 4291;
}  // namespace resid

// The text of `id` from the resource module; "text ID" when the module or
// the text is missing.
PLAT_EXPORT std::string resourceText(unsigned long id);
// The resource module's name: the module code followed by "RC".
PLAT_EXPORT std::string resourceModuleName();
