// Whether a name a statement uses is undefined: no definition of the source,
// the files' descriptions or the SQL communication area gives it.
#pragma once

#include "rpg/rpgcheck/core/dictionary.h"

namespace rpgcheck {

// Whether the entry is used and nothing defines it (what the end of the run
// reports as not defined, whether or not it was reported yet).
bool is_undefined_name(dict_entry* entry);
// A file whose description was not delivered leaves its formats and fields
// unknown: no name can then be said to be undefined.
bool description_missing();

}  // namespace rpgcheck
