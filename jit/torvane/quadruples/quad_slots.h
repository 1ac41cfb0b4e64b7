// Helpers of the passes on quadruples: empty slots inserted around a
// quadruple of a block and the scans past removed slots.
#pragma once

#include "jit/torvane/quadruples/bb_access.h"

#include <cstdint>

namespace torvane {

struct methodinformation;

// A removed no-operation.
void make_nop_cattr(codeattribute* c);
// Sets a unit's type, class and data; its flags stay.
void set_quad_unit(unit& u, uint16_t type, uint16_t mc, uint16_t data);
// Puts `before_nop` removed no-operations in front of quadruple idx of the block
// and `after_nop` behind it; the quadruple is then at idx + *offset. 1 on
// success (also when both counts are 0), 0 without memory.
int insert_nop_slots(methodinformation* minfo, int block, int idx, int before_nop, int after_nop, int* offset);
// The first (last) slot from `from` up to (down to) `to`, both included,
// whose quadruple is not removed; none when there is none.
codeattribute** first_unremoved_cattr(codeattribute** from, codeattribute** to);
codeattribute** last_unremoved_cattr(codeattribute** from, codeattribute** to);
// The method an invocation names: the one it holds (always for a super
// call), or the resolved entry of its constant-pool index in its method
// context's class; none otherwise.
const methodblock* invoked_method(const methodinformation* minfo, const codeattribute* c);
// The units of a monitor region's enter or exit, by its kind: the enter
// writes the lock record (a long pair of locals from `record`) and reads the
// object's local (kind 1) or a class constant whose word imm addresses
// (kind 2); the exit reads the record and, for a class, the constant. False
// for another kind.
bool set_sync_units(codeattribute* c, uint16_t record, uint16_t object);

}  // namespace torvane
