// The database reference library, bound by name (the module code followed
// by "DBRF"; its stand-in lives in standins/dbreference): whether the parts
// of a database reference are to be made, their attributes set from the
// referenced fields, and the chooser of a part's field reference.
#pragma once

#include <vector>

#include "gui/partmodel/ormel.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IWindow;
class PWindow;

// The names of the entries.
inline constexpr const char* kInfoForSelectedParts = "infoForSelectedParts";
inline constexpr const char* kSetControlAttributes = "setControlAttributesC";
inline constexpr const char* kDBRefField = "DBRefField";

extern "C" {
// Non-zero when the parts of the loaded database reference are to be made.
using InfoForSelectedParts = int (*)(void* dbReference);
// Sets the parts' attributes from the fields the two item texts name.
using SetControlAttributesC = void (*)(const IString& first, const IString& second, std::vector<PWindow*>& fields,
                                       ormel::Environment* ev);
// Builds the chooser of the part's database field reference over `parent`,
// shows it modally and destroys it: the user's choice sets the part's
// reference and the attributes the field brings; a cancel leaves the part.
using ChooseDBRefField = void (*)(IWindow* parent, PWindow* part, ormel::Environment* ev);
}
