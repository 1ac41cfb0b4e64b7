// Register webs for x86 emission: when the emitter has chosen an integer
// register for a local that a quadruple defines or reads, the other
// definitions of that local that meet it at a common use, and that come
// later in depth-first order, get that register as their preference
// (UNIT_REGISTER_REQUIRED with the mask in the destination's first byte).
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct instgenattribute;
struct unit;

// Each block's position in the depth-first list; 0, or 1 without memory.
int make_bb_to_dfs_map(methodinformation* minfo);
// Register r chosen for the local of `operand` (a unit of a quadruple)
// while block currentBlock is generated; answers r. Nothing with stale
// chains.
int propagate_reg_web(instgenattribute* state, int r, const unit* operand, int currentBlock);

}  // namespace torvane
