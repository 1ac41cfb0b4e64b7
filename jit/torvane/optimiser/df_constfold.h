// Folding of 32-bit integer operations on constants with the virtual
// machine's semantics: an operation that must still raise its exception at
// run time, or that is not folded here, is refused.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;

// 1 with *result the value of a op b; 0 (result untouched) when refused.
int fold_iop2_const(methodinformation* minfo, uint16_t op, int32_t a, int32_t b, int32_t* result);
// 1 with *result the value of op v; 0 when refused.
int fold_iop1_const(methodinformation* minfo, uint16_t op, int32_t v, int32_t* result);

}  // namespace torvane
