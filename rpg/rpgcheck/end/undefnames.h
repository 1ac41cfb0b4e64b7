// Names that statements use and no statement defines: each is reported once,
// at its first use, when the whole source has been read. Internal to rpgcheck.
#pragma once

#include "rpg/rpgcheck/core/dictionary.h"

namespace rpgcheck {

// RNF7030 for one entry that is used and not defined (a field, a subroutine,
// a label, a parameter or key list, an exception name, a prototype, a file);
// true when it reported.
bool report_undefined_entry(dict_entry* entry);
// The same for every entry of the run.
void report_undefined_names();

}  // namespace rpgcheck
