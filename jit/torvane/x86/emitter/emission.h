// What the driver calls of the emission: a method's x86 code, and the glue
// of a native or abstract method.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

namespace torvane {

struct methodinformation;

// Emits the method's x86 code into permanent code memory and fills the
// compile context's code start, code end, compiled-code entry and invoker;
// 1 on failure, 0 on success.
int JITGenNativeCode_state(methodinformation* minfo);
// Makes the glue code of a native or abstract method and fills the compile
// context as emission does; 0 on success.
int JITGenNativeCode_glue(methodblock* mb, methodinformation** pminfo);

}  // namespace torvane
