// The dispatch from a quadruple to its generator: the row sets of every
// generator family and the lookup of an opcode's row.
//
// The other rooms of the emitter may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/x86/rows/gen_rows.h"
