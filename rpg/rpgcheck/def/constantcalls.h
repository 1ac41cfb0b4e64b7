// What a named constant's built-in call asks of the built-in calls: the
// folding of a call whose arguments are constants, and the edit check. The
// built-in calls above define them; the definitions declare them here so
// that they include nothing above themselves. Internal to rpgcheck.
#pragma once

#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"

namespace rpgcheck {

// The literal of a call's value when each argument is one literal or named
// constant ("%LEN('abc')" is 3); none otherwise. The arguments (at their
// places) are checked first; a refused one is reported and gives none.
dict_entry* folded_call_value(dict_entry* call, const std::vector<dict_entry*>& arguments,
                              const std::vector<source_position>& places, const source_position& at);
// A named constant's %EDITC or %EDITFLT call of a numeric literal under
// DECEDIT(*JOBRUN): RNF0379 at the call (the first token of each argument).
void check_constant_edit_call(dict_entry* call, const std::vector<dict_entry*>& arguments, const source_position& at);

}  // namespace rpgcheck
