// Block-level rewrites of the quadruple phase: a conditional branch around a
// block holding one int store becomes a conditional move (if-conversion),
// and conditional branches whose target is the next block in depth-first
// order are reversed so that it becomes their fall-through.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct bbattribute;
struct codeattribute;

// goto_elimination_driver (quadruple_passes.h) runs both rewrites and
// answers the result of goto_elimination.
// 1 when a branch was converted (also when the straightening or the
// rebuilding after it failed), else 0.
int goto_elimination(methodinformation* minfo);
// Always 0.
int make_fall_through_along_dfs(methodinformation* minfo);
// Makes `branch`, the last quadruple of `source`, a conditional move of the
// store block's value; the store block becomes unreachable. Always 0.
int convert_icmp_to_cmov(methodinformation* minfo, bbattribute* source, bbattribute* store, bbattribute* join,
                         codeattribute* branch);
// 1 when the block holds exactly one code attribute, a no-operation.
int is_nop_only_block(const bbattribute* bb);
// Swaps a two-way block's successors so that its branch target becomes the
// fall-through: the comparison is negated (a patch site's selector flips),
// the jump goes to the old fall-through and the search-order hints follow.
void swap_branch_successors(methodinformation* minfo, bbattribute* bb, codeattribute* branch);
// The opposite comparison code; any code without one is an internal error.
uint16_t negate_condition(uint16_t code);

// If-conversion and fall-through reversal (bb_goto_elimination.h); non-zero
// when the control flow changed.
int goto_elimination_driver(methodinformation* minfo);

}  // namespace torvane
