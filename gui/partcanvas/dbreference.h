// The database reference library, bound by name (the module code followed
// by "DBRF"; its stand-in lives in standins/dbreference): whether the parts
// of a database reference are to be made, and their attributes set from
// the referenced fields.
#pragma once

#include <vector>

#include "gui/partmodel/ormel.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class PWindow;

// The names of the entries.
inline constexpr const char* kInfoForSelectedParts = "infoForSelectedParts";
inline constexpr const char* kSetControlAttributes = "setControlAttributesC";

extern "C" {
// Non-zero when the parts of the loaded database reference are to be made.
using InfoForSelectedParts = int (*)(void* dbReference);
// Sets the parts' attributes from the fields the two item texts name.
using SetControlAttributesC = void (*)(const IString& first, const IString& second, std::vector<PWindow*>& fields,
                                       ormel::Environment* ev);
}
