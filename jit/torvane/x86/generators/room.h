// The quadruple generators: the operands and folded memory operands, the
// integer, long, floating-point, conversion, call, object, array, field,
// monitor, switch and subroutine generators, the jumps and linkage
// sections at block edges, frames and returns, the interpreter transfer
// and the class hierarchy patch sites.
//
// The other rooms of the emitter may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/x86/generators/gen_blocks.h"
#include "jit/torvane/x86/generators/gen_branches.h"
#include "jit/torvane/x86/generators/gen_clinit.h"
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_frame.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_int_ops.h"
#include "jit/torvane/x86/generators/gen_long_ops.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/generators/gen_mmi_transfer.h"
#include "jit/torvane/x86/generators/gen_monitor.h"
#include "jit/torvane/x86/generators/gen_objects.h"
#include "jit/torvane/x86/generators/gen_operands.h"
