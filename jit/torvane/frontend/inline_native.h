// Calls that compiled code does not make: a call of one of the numeric
// methods of java/lang/Math (of the boot class path) becomes the one
// arithmetic code attribute that computes it in line, where that gives
// Java's result exactly (int and long abs, max, min; double sqrt, ceil,
// floor, rint).
#pragma once

#include "jit/torvane/vm/jit_interface.h"

namespace torvane {

struct codeattribute;

// 1 when the call in slot (its code attribute, being translated) became
// the arithmetic operation; 0 when it stays a call (slot unchanged).
int try_replace_native_call(codeattribute* slot, const methodblock* target);
// The same for a call whose reference is not resolved, by the names the
// reference gives.
int replace_math_call_by_name(codeattribute* slot, const char* className, const char* name, const char* signature);

// forName and newInstance of java/lang/Class (of the boot class path), and
// the natives the translation calls in their place with the caller's class
// and class loader: forName0 (name, initialise, loader) and newInstance1
// (receiver, caller class, loader), found in the class of the method they
// replace. Each method is the first of the class's methods of that name.
int is_class_forName(const methodblock* mb);
int is_class_newInstance(const methodblock* mb);
methodblock* class_forName0_mb(const methodblock* forName);
methodblock* class_newInstance1_mb(const methodblock* newInstance);

}  // namespace torvane
