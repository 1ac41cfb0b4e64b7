// Block straightening: the index order of a method's blocks becomes its
// depth-first order, so that every loop body is one contiguous index range
// for the loop structure, and conditional branches whose target is the next
// block of the walk are turned so that the target is the fall-through. On
// quadruples, chains of blocks joined by single edges are merged.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct bbattribute;

// 0 on success; 1 when the scratch block table cannot be had (the branches
// are turned, the blocks keep their numbers).
int straighten_bb_along_dfs(methodinformation* minfo);
// Turns the branches whose target is the next block of the depth-first
// list. Always 1.
int reverse_cond(methodinformation* minfo);
// Rewrites every block number the method holds to the new bb_id of the old
// table's block of that number; newCount blocks are numbered.
void renumber_bb_references(bbattribute** oldTable, int32_t newCount, methodinformation* minfo);

// Block merging on quadruples (straighten_basic_blocks, quadruple_passes.h):
// a chain is the blocks that follow each other in the depth-first list and
// are joined by single edges, in that order.
struct bb_chain_node {
  int32_t idx;
  bb_chain_node* next;
};
// Moves the codes of a chain's blocks into its head block, which takes the
// last block's successors; the other blocks become unreachable. 1 when done
// or nothing was to be done, 0 when the chain stays apart (no code array).
int merge_bb_chain(methodinformation* minfo, bb_chain_node* head);

// Merges straight-line chains of blocks; *changed when it merged some.
int straighten_basic_blocks(methodinformation* minfo, int flag, int* changed);

}  // namespace torvane
