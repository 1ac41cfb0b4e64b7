// The method emission driver: two passes over a method's quadruples, the
// first measuring and the second writing into a code buffer of exactly the
// measured size, then the checks, patching, shrinking and hand-over of the
// code to compile control.
#pragma once

#include "jit/torvane/x86/state/gen_state.h"

namespace torvane {

// One emission pass over a method: answers the bytes counted (pass 1) or
// written (pass 2), or a negative value when the pass failed. In pass 2 it
// stores where the method's aligned code starts and, in pass 1, the length
// of the pre-entry stub.
using emission_pass_fn = int (*)(instgenattribute* st, methodinformation* minfo, int pass, uint8_t** alignedStart,
                                 int* preEntrySize);

// The pass over the method's blocks. Until the block and quadruple
// generators exist it answers -1: the attempt fails and the method runs
// interpreted.
int JITGenNativeCode_core(instgenattribute* st, methodinformation* minfo, int pass, uint8_t** alignedStart,
                          int* preEntrySize);

// What a run of the driver leaves for its caller: the code range, its
// aligned start and entry point, pass 1's size, and the reason of a
// failure (null on success).
struct emission_result {
  uint8_t* code_start;
  uint8_t* code_end;
  uint8_t* aligned_start;
  uint8_t* entry_point;
  uint32_t measured_size;
  const char* failure;
};

// The driver with the pass it runs twice (JITGenNativeCode_state runs
// JITGenNativeCode_core). 0: the code was generated and handed over; 1: the
// attempt failed. The result, when asked for, tells the details.
int gen_native_code_by(methodinformation* minfo, emission_pass_fn pass, emission_result* result = nullptr);

// The checks every compile runs before its code is installed: the code
// stayed inside what pass 1 measured and no placeholder is left at a place
// pass 2 recorded. Answers null, or what failed.
const char* check_emitted_code(instgenattribute* st, const uint8_t* start, const uint8_t* end, uint32_t size);

// Packs the stack-pointer changes pass 2 recorded into the compact map
// the frame walker reads (in the method's code memory); null when ESP
// never moved.
uint8_t* create_sp(instgenattribute* st, uint32_t codeSize);

}  // namespace torvane
