// Built-in functions: their table, arguments, results and the values known
// while verifying.
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
#pragma once

#include "rpg/rpgcheck/builtin/builtins.h"
#include "rpg/rpgcheck/builtin/builtinresult.h"
