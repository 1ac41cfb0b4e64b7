// Call dominance on quadruples: for every local slot, the places from which
// a call comes on every path before the slot is referenced again. Blocks
// keep their entry and exit sets (calldom_in, calldom_out: one bit per
// local, slot v in word v / 64 at bit 63 - v % 64); a local operand after
// which a call comes first, and which is not its slot's last use, carries
// UNIT_CALL_FIRST. Methods with exception handlers get no results.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct dfa_attr;

constexpr uint16_t UNIT_CALL_FIRST = 0x400;

// 0 when done or not needed.
int CallDom_Q_DataFlow(methodinformation* minfo, dfa_attr* dfa);

}  // namespace torvane
