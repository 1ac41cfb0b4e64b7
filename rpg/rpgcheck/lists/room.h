// The listings drawn from the records the passes leave: the cross-reference
// (with the procedures CALLB names) and the sections that describe the
// externally described files.
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
#pragma once

#include "rpg/rpgcheck/lists/xreflist.h"
#include "rpg/rpgcheck/lists/desclist.h"
