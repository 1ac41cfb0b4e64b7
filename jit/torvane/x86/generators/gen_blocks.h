// Code at block edges: the walk that generates a list of blocks, jumps
// between blocks with their patch records, the linkage code a block's
// successor may need, the frame base offset and the try-region store.
#pragma once

#include "jit/torvane/x86/state/gen_state.h"

#include <cstdint>

namespace torvane {

// ---------------------------------------------------------------- block lists
// Generates the blocks of list[0..n) in order within the current pass. 0
// when the list was generated; 1 when a generator gave up or a quadruple
// has no generator yet (the rest of the list is not generated).
int gen_bb_list(instgenattribute* st, const int32_t* list, int n);
// The jump condition for swapped compare operands.
int swap_jmp_cond(int cond);

// ---------------------------------------------------------------- jumps
// A transfer from bbidx to target: hands the register state to the target,
// gives it its initial stack-pointer offset and emits the jump (none for an
// unconditional transfer at the block's end into next_dfs). A conditional
// branch to next_dfs is reversed to branch to the other successor.
void gen_bb_jump(instgenattribute* st, int cond, int target, int bbidx, int next_dfs, int end_of_bb);
// Negates cond and exchanges the block's two successors; answers the new
// condition.
int reverse_jump(instgenattribute* st, int cond, int bbidx, int next_dfs);

// ---------------------------------------------------------------- linkages
void gen_bb_linkage(instgenattribute* st, int source_bb, int target_bb, int check);
void gen_switch_entry_linkage(instgenattribute* st, int link_bb, int target_bb);
void gen_bb_linkage_section(instgenattribute* st, int all);
// The out-of-line sections that other generators fill; empty until they
// record something. The exception jumps are the stubs of the checks made
// since the last section.
void gen_exception_jumps(instgenattribute* st, int from, int to);
void gen_intf_invocation_jumps(instgenattribute* st);

// ---------------------------------------------------------------- frame
// Bytes of the frame's fixed part below the return address.
int32_t frame_fixed_part_size(instgenattribute* st);
// The stack-pointer offset at the frame base of a handler entry or a
// transfer block.
int16_t frame_base_sp_offset(instgenattribute* st);
// Moves the stack-pointer offset, recording the change in pass 2.
void reset_sp_offset(instgenattribute* st, int16_t offset);
void gen_init_try_region(instgenattribute* st, int region);
void init_search_reg(instgenattribute* st);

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
