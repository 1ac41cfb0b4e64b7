// Consistency checks of a method's compile state between the phases: a
// violated condition is a defect of the compiler, reported with the
// condition and its line, and it ends the process.
#pragma once

#include "jit/torvane/vm/gencode_driver.h"

#include <cstdio>

namespace torvane {

constexpr w_pool_ctrl* INVALID_WSID = nullptr;

// The method information, its block table and the loop membership of its
// blocks.
void check_minfo(methodinformation* minfo);
// The code count of the reachable blocks against the method's.
void check_minfo_ncode(methodinformation* minfo);
// Every edge that enters a loop comes from one of the loop's pre-entry
// blocks; a failure dumps the loop table to the stream first.
void check_loop_table(methodinformation* minfo, FILE* stream);
// The local-variable indexes of the code attributes lie below the local
// count (both slots of a two-slot value).
void check_local_indexes(methodinformation* minfo);
// In quadruple form: every local operand lies below the local count (both
// slots of a long or double), every argument destination below the largest
// argument count, and the code counts add up.
void check_quad_operands(methodinformation* minfo);

}  // namespace torvane
