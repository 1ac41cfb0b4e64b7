// The page sets of the properties notebook, one per kind of node and keyword
// id, which make the node pages and the keyword pages, and the entries bound
// by name that open the properties window over them.
//
// The keyword pages may use the headers included here and nothing else of
// this folder.
#pragma once

#include "forms/sheetpages/sets/pagesets.h"
