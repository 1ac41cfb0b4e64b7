// Calls that compiled code does not make: a call of one of the numeric
// methods of java/lang/Math (of the boot class path) becomes the one
// arithmetic code attribute that computes it in line, where that gives
// Java's result exactly (int and long abs, max, min; double sqrt, ceil,
// floor, rint).
#pragma once

#include "jit/torvane/jit_interface.h"

namespace torvane {

struct codeattribute;

// 1 when the call in slot (its code attribute, being translated) became
// the arithmetic operation; 0 when it stays a call (slot unchanged).
int try_replace_native_call(codeattribute* slot, const methodblock* target);

}  // namespace torvane
