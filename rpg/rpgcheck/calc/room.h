// Calculations: the operation-code table, the operand slots and type
// classes, the statement front end (operation codes, extenders, nesting),
// operands, the analysis after the last statement, expression type rules and
// the free-form converter. The checks of single operations stand above
// (op); what the front end calls of them is declared in operationchecks.h.
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
// Internal to the room: calcfront.h.
#pragma once

#include "rpg/rpgcheck/calc/opcodetable.h"
#include "rpg/rpgcheck/calc/opclasses.h"
#include "rpg/rpgcheck/calc/opslots.h"
#include "rpg/rpgcheck/calc/operationchecks.h"
#include "rpg/rpgcheck/calc/calcpass.h"
#include "rpg/rpgcheck/calc/calcoperands.h"
#include "rpg/rpgcheck/calc/calcanalysis.h"
#include "rpg/rpgcheck/calc/exprcheck.h"
#include "rpg/rpgcheck/calc/converter.h"
