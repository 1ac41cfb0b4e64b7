// The end of a run: the checks once every statement is read, the sections
// after the last statement (compile-time data), and the end-of-run notes.
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
// Internal to the room: undefnames.h.
#pragma once

#include "rpg/rpgcheck/end/endchecks.h"
#include "rpg/rpgcheck/end/ctdata.h"
