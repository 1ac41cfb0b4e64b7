// The shape test of a counted loop level on quadruples.
#pragma once

namespace torvane {

struct bbattribute;
struct methodinformation;

// The place of entry among the successors of before, or -1. Only a plain
// entry counts: a negated one names a subroutine's entry, not an edge
// control takes into a loop.
int entry_edge_position(const bbattribute* before, int entry);

// 1 when the nest level of the loop is a counted loop: one exit; one
// entering block before the level and the back-edge block inside it; the
// bottom block leaves the level; the back-edge block's first OPC_IOP2 steps
// a local x by the literal 1 (x defined only there or outside the level)
// and its last quadruple compares x (any OPC_ICMP1, or OPC_ICMP2 for less
// or greater than); the entering block outside jumps to the level's entry.
// 0 otherwise, and while the use-definition chains are stale or the loop is
// not valid.
int is_counted_loop(methodinformation* minfo, int loop, int level);

}  // namespace torvane
