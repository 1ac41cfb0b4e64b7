// Code at block edges: jumps between blocks with their patch records, the linkage code a block's
// successor may need, the frame base offset and the try-region store.
#pragma once

#include "jit/torvane/x86/state/gen_state.h"

#include <cstdint>

namespace torvane {

// ---------------------------------------------------------------- jumps
// A transfer from bbidx to target: hands the register state to the target,
// gives it its initial stack-pointer offset and emits the jump (none for an
// unconditional transfer at the block's end into next_dfs). A conditional
// branch to next_dfs is reversed to branch to the other successor.
void gen_bb_jump(instgenattribute* st, int cond, int target, int bbidx, int next_dfs, int end_of_bb);
// A second conditional jump of the block to the target its last
// gen_bb_jump linked, through the same linkage: the machine state must be
// the one of that jump. `what` names the jump on the code trace.
void gen_bb_jump_again(instgenattribute* st, int cond, int bbidx, const char* what);
// Whether a switch in bbidx jumps straight to target: a block whose every
// entry is an edge of the switch and that has no register state yet.
bool is_switch_entry_target(instgenattribute* st, int bbidx, int target);
// A switch's jump straight to such a target: the block's link keeps the
// register state at the switch (the first such jump saves it) and the
// stack-pointer offset, and the target's entry linkage starts from them.
void gen_switch_jmp(instgenattribute* st, int cond, int target, int bbidx, int next_dfs, int end_of_bb);
// The same bookkeeping for a target a switch's jump table reaches: the link
// and the target's initial stack-pointer offset.
void link_switch_table_target(instgenattribute* st, int bbidx, int target);
// A switch's jump to the linkage sequence of a target it does not enter
// straight: the block's link keeps the stack-pointer offset.
void link_switch_linkage_offset(instgenattribute* st, int bbidx, int target);
// Negates cond and exchanges the block's two successors; answers the new
// condition.
int reverse_jump(instgenattribute* st, int cond, int bbidx, int next_dfs);

// ---------------------------------------------------------------- linkages
void gen_bb_linkage(instgenattribute* st, int source_bb, int target_bb, int check);
void gen_switch_entry_linkage(instgenattribute* st, int link_bb, int target_bb);
void gen_pending_bb_links(instgenattribute* st, int all);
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
// The jump over a class hierarchy patch site to target_bb.
void gen_cha_jump(instgenattribute* st, int target_bb, int bbidx, int next_dfs, int end_of_block);

}  // namespace torvane
