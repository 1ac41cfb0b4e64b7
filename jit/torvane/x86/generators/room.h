// The quadruple generators of the operations, which call one another: the
// operands and folded memory operands, the integer, long, floating-point
// and conversion generators, the calls and arguments, allocation and type
// checks, arrays and resolved fields.
//
// The other rooms of the emitter may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_int_ops.h"
#include "jit/torvane/x86/generators/gen_long_ops.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/generators/gen_operands.h"
