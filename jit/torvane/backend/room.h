// Register mapping and scheduling: the operand stack mapped onto registers,
// the register allocator's tables, register webs, the register manager and
// the instruction scheduling buffer.
//
// The other rooms of the compiler may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/backend/gencode_scheduling.h"
#include "jit/torvane/backend/reg_manager.h"
#include "jit/torvane/backend/reg_operands.h"
#include "jit/torvane/backend/reg_state.h"
#include "jit/torvane/backend/reg_web_propa.h"
#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/backend/tile_regalloc.h"
