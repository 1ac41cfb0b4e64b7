// Code at block edges: jumps between blocks with their patch records, the
// linkage code a block's successor may need, the out-of-line jump
// sections, the frame base offset and the try-region store.
//
// The other rooms of the emitter may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/x86/blocks/gen_blocks.h"
