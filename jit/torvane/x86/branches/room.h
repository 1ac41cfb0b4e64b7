// The branch generators that need no other family: the table and lookup
// switches with a switch transformation's constant table, subroutine jumps
// and returns, and the class hierarchy's patch sites.
//
// The other rooms of the emitter may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/x86/branches/gen_branches.h"
