// The x87 floating-point code beneath the generators: the precision mode
// of a method and its switches, rounding through memory and the spill
// area, the register-level x87 operations and the conversions between
// floating-point values and integers with their recovery section.
//
// The other rooms of the emitter may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/x86/fpu/gen_float_ops.h"
