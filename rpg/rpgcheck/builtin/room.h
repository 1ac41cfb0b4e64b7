// Built-in functions: their table, arguments, results and the values known
// while verifying, and the edit codes they and the output share.
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
#pragma once

#include "rpg/rpgcheck/builtin/builtins.h"
#include "rpg/rpgcheck/builtin/builtinresult.h"
#include "rpg/rpgcheck/builtin/editcodes.h"
