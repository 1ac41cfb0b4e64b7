// Frames and returns: the method's entry (prologue, gate, interpreter
// entry), the saved registers, the handler entry and athrow, the returns,
// and the transfer from the interpreter into compiled code.
//
// The other rooms of the emitter may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/x86/frames/gen_frame.h"
#include "jit/torvane/x86/frames/gen_mmi_transfer.h"
