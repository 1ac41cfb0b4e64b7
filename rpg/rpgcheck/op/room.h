// The checks of single operations: the operation-code table, operand slots
// and type classes, and the checks by operation group.
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
// Internal to the room: searchargs.h.
#pragma once

#include "rpg/rpgcheck/op/moveaindicators.h"
#include "rpg/rpgcheck/op/opcodetable.h"
#include "rpg/rpgcheck/op/opchecks.h"
#include "rpg/rpgcheck/op/opclasses.h"
#include "rpg/rpgcheck/op/opslots.h"
