// The instruction forms the generators write through: each integer and x87
// instruction described to the scheduling buffer (its registers, memory
// operand, latency and pipes) inside the scheduling scope, and written
// straight outside it.
//
// The other rooms of the emitter may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/x86/forms/gen_cs_forms.h"
