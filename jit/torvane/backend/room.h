// Register mapping: the operand stack mapped onto an integer and a
// floating-point stack, the split of locals after it, and the register
// allocator's local-variable, constant, loop and tile tables.
//
// The other rooms of the compiler may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/backend/tile_regalloc.h"
