// Trivial methods: whole bodies of one of a few fixed shapes of at most six
// bytes (empty, a constant or argument returned, one field read or written,
// the arguments forwarded to one other method). Every method of a loaded
// class gets its kind in bits 4-7 of its compile_status, which the inliner's
// trait analysis reads.
#pragma once

#include "jit/torvane/jit_interface.h"

#include <cstdint>

namespace torvane {

// The kinds of every method of a class being loaded (0 for native and
// abstract ones).
void triv_classify_class(ClassClass* cb);
// The stored kind value of one method: the kind times 16, 0 when it is not
// trivial.
uint32_t triv_classify_method(const ClassClass* cb, const methodblock* mb);

}  // namespace torvane
