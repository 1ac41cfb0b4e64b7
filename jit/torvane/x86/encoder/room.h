// The instruction encoders: one instruction (or a fixed short sequence) at
// the code pointer with its listing line, and the instruction being
// written, which the generators of hand-made sequences share.
//
// The other rooms of the emitter may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/encoder/gen_encoder_impl.h"
