// Control, definition and procedure statements: control keywords, the
// definition pass with its columns and keywords, data-structure layout,
// prototypes, arrays and initial values, and the lengths of entries and
// literals.
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
// Internal to the room: defcolumns.h, defkeywords.h.
#pragma once

#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/def/procspec.h"
#include "rpg/rpgcheck/def/deflists.h"
#include "rpg/rpgcheck/def/lengthutils.h"
#include "rpg/rpgcheck/def/entryqueries.h"
#include "rpg/rpgcheck/def/filerecords.h"
#include "rpg/rpgcheck/def/constantcalls.h"
