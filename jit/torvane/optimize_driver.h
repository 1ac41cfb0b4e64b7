// The depth-first order of a method's blocks, regenerated after every change
// of the block graph, with the subroutines' own lists and the removal of
// blocks that became unreachable.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct loopinformation;
struct loopattribute;

// 1 when the lists are current, 0 when they cannot be made (no memory, or
// the interpreter transfer point lies in a subroutine).
int generate_bb_cfg(methodinformation* minfo);
int rebuild_bb_cfg(methodinformation* minfo);

// Loop-table upkeep while blocks are removed.
void remove_bb_from_loop(loopinformation* loop, int32_t block);
void remove_bb_from_level(loopattribute* level, int32_t block);
void remove_loop_from_table(methodinformation* minfo, loopinformation* loop);
void remove_loop_exit(loopinformation* loop, int32_t block);

}  // namespace torvane
