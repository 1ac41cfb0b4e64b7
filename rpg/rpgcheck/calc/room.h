// Calculations: the statement front end (operation codes, extenders,
// nesting), operands, the analysis after the last statement, expression type
// rules and the free-form converter.
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
// Internal to the room: calcfront.h.
#pragma once

#include "rpg/rpgcheck/calc/calcpass.h"
#include "rpg/rpgcheck/calc/calcoperands.h"
#include "rpg/rpgcheck/calc/calcanalysis.h"
#include "rpg/rpgcheck/calc/exprcheck.h"
#include "rpg/rpgcheck/calc/converter.h"
