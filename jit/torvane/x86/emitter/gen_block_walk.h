// The walk that generates a list of blocks: each quadruple through its
// dispatch row, with the code trace's quadruple lines.
#pragma once

#include "jit/torvane/x86/state/gen_state.h"

#include <cstdint>

namespace torvane {

// Generates the blocks of list[0..n) in order within the current pass. 0
// when the list was generated; 1 when a generator gave up or a quadruple
// has no generator yet (the rest of the list is not generated).
int gen_bb_list(instgenattribute* st, const int32_t* list, int n);

// The line of a quadruple in the code trace after its "GEN_Q: " head.
void print_quadruple_trace(instgenattribute* st, codeattribute** quad);
// Ends a "GEN_Q:" line of the code trace: `count` marks "-" (each followed
// by a space when there are several), "  SFP" for a strictfp float or
// double operation, then the line's end.
void print_quadruple_marks(pass_trace_state* st, const codeattribute* quad, int count);
// Called once per method at its first argument-copy quadruple; the listing
// writes nothing there yet.
void argcopy_listing_hook(pass_trace_state* st, const codeattribute* quad);

}  // namespace torvane
