// Block straightening: the index order of a method's blocks becomes its
// depth-first order, so that every loop body is one contiguous index range
// for the loop structure, and conditional branches whose target is the next
// block of the walk are turned so that the target is the fall-through.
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

}  // namespace torvane
