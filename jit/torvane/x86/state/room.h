// The emitter's state and what every room of the emitter reads of it: the
// state of one method's emission with the encoder numbering, the register
// records and operands, the frame offsets of locals and spill slots, and
// the records the emitted code leaves (the position map, stack depths and
// placeholder sites).
//
// The other rooms of the emitter may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/x86/state/frame_offsets.h"
#include "jit/torvane/x86/state/gen_positions.h"
#include "jit/torvane/x86/state/gen_state.h"
#include "jit/torvane/x86/state/reg_operands.h"
#include "jit/torvane/x86/state/reg_state.h"
