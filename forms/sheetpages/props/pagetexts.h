// Texts of the node pages by resource id.
#pragma once

#include "forms/sheetpages/kit/widgets.h"

// The text of a resource id of the designer's resource library; the id's
// number when the library has none, so a missing text shows.
inline IString pageText(unsigned long id) { return kwResourceText(id, std::to_string(id).c_str()); }
