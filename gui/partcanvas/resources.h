// The texts of the designer's resource module (module code + "RC") that the
// design editor shows, by number.
#pragma once

#include <string>

#include "platform/win/exports.h"

namespace resid {
inline constexpr unsigned long kNothingToUndo = 4100;
inline constexpr unsigned long kNothingToRedo = 4101;
// The questions before parts are deleted: one part, several, or parts
// with the window itself or a frame extension.
inline constexpr unsigned long kDeleteOnePart = 4102;
inline constexpr unsigned long kDeleteParts = 4103;
inline constexpr unsigned long kPasteNotPossible = 4104;
inline constexpr unsigned long kDuplicateNotPossible = 4105;
inline constexpr unsigned long kDeleteWithWindow = 4227;
inline constexpr unsigned long kOneMessageSubfile = 4234;
inline constexpr unsigned long kMessageTitle = 4200;
inline constexpr unsigned long kPartTextTitle = 4000;
inline constexpr unsigned long kMakePartFailed = 4217;
inline constexpr unsigned long kCopyPartsFailed = 4213;
inline constexpr unsigned long kCreationCheckFailed = 4212;
inline constexpr unsigned long kCannotDoOnPart = 4261;
// A text typed over a part: not while its settings are open, nor for a class without it.
inline constexpr unsigned long kSettingsOpen = 4263;
inline constexpr unsigned long kNoDirectEdit = 4264;
inline constexpr unsigned long kCannotCreateHere = 4290;
inline constexpr unsigned long kTooManyParts = 4291;
}  // namespace resid

// The text of `id` from the resource module; "text ID" when the module or
// the text is missing.
PLAT_EXPORT std::string resourceText(unsigned long id);
// The name of one of the designer's libraries: the module code (without
// its padding blanks) followed by `suffix` ("RC" the resource module,
// "DBRF" the database reference library).
PLAT_EXPORT std::string moduleLibraryName(const char* suffix);
inline std::string resourceModuleName() { return moduleLibraryName("RC"); }
