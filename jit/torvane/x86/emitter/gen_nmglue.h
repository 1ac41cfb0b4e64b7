// The glue that calls a native method's JNI function from compiled code.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

namespace torvane {

// The glue's estimated size in bytes.
uint32_t native_glue_size(const methodblock* mb);
// JITGenNativeCode_glue links the function when needed and
// emits the glue in one pass: 0 with the compile context's code and entry
// set, 1 when the method gets no glue.

}  // namespace torvane
