// Room on the x87 stack and queries on floating operands for the float
// generators.
#pragma once

#include "jit/torvane/x86/state/gen_state.h"
#include "jit/torvane/x86/state/reg_operands.h"

namespace torvane {

// With all eight x87 registers taken, gives one up and answers its
// position, or -1 when nothing had to (or, in mode 1, would) be given up.
// Mode 0 evicts and puts the operand-stack values and the reserved register
// back on top; mode 1 only answers; mode 2 evicts without reordering. op is
// the operand about to be loaded, or null.
int make_fp_stack_room(instgenattribute* st, const oprnd* op, int mode);
// A free x87 register from reg_bit, room made first.
int alloc_fp_reg_room(instgenattribute* st, uint32_t reg_bit);
int get_rd_fp_oprnd_room(instgenattribute* st, const oprnd& op);
int get_wt_fp_oprnd_room(instgenattribute* st, const oprnd& op);
// The operand was held by an x87 register in use at the block's entry
// (its associated value).
int has_fp_assoc_value(instgenattribute* st, const oprnd& op);
// A floating operand with a unit, not held as an associated value, at its
// last use (any: whatever its use).
int check_fp_lastuse_oprnd(instgenattribute* st, const oprnd& op, int any);
int is_fp_lastuse_oprnd(instgenattribute* st, const oprnd& op);
// The position of the register caching the operand, or -1.
int fp_local_stack_pos(instgenattribute* st, const oprnd& op);
int is_fp_oprnd_on_top(instgenattribute* st, const oprnd& op);
// The register no longer stands for a local: a temporary of its position.
void set_freg_temporary(instgenattribute* st, int position);
// Pops up to n entries, never below the stack bottom.
void pop_fp_stack_entries(instgenattribute* st, int n);

}  // namespace torvane
