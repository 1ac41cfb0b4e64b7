// The register manager: the integer registers and the x87 stack with their
// operands, allocation and spilling, the state handed between blocks, the
// moves between registers, the frame and constants, the room an x87
// operand needs, the dumps, and the propagation of register webs.
//
// The other rooms of the emitter may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/x86/registers/gen_fp_room.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/registers/reg_web_propa.h"
