// The checks of single operations: the checks by operation group, of file
// operands, of string and storage operations, and of MOVEA's indicators.
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
// Internal to the room: searchargs.h.
#pragma once

#include "rpg/rpgcheck/op/moveaindicators.h"
#include "rpg/rpgcheck/op/opchecks.h"
