// The keyword tables by hash: each table's names in an open-addressed index
// made the first time the table is searched, so that a look-up costs a hash
// of the name and one comparison instead of a search over every letter.
#pragma once

#include "dds/ddsverify/scanstate.h"

namespace ddskeywords {

// What the ordered search over the `count` entries of `table` finds for
// `name`: the entry of that name, or null when the table has none. The
// index of a table is made once, under a lock, and then read by any thread.
const keyword_table* findInTable(const char* name, const keyword_table* table, int count);

}  // namespace ddskeywords
