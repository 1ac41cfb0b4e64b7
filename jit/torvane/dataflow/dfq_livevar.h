// Live variables on quadruples: the slots live at each block's entry and
// exit, the last-use marks of every operand (UNIT_LAST_USE on a unit's
// first slot, UNIT_LAST_USE_HIGH on the second slot of a two-slot unit;
// on a destination: the value is never read), each block's greatest
// number of slots live at once, and the method's call statistics.
//
// The problem's bits are the locals 0 .. nlocals-1 and, above them, the
// three integer argument registers. A set is ceil(bits / 64) words, bit i
// in word i / 64 at 0x8000000000000000 >> (i % 64).
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct dfa_attr;

constexpr uint16_t UNIT_LAST_USE_HIGH = 0x200;
constexpr int N_PASSED_INT_REG = 3;
// compile_status: some quadruple of the method may raise an exception.
constexpr uint32_t COMPILE_STATUS_MAY_THROW = 0x1000000;

// 0 when done (or given up because the handlers' and subroutines' sets
// could not be had), 1 when the sets would take too much memory; either
// failure leaves MATTR_NO_LIVEVAR set. With DFA_LIVEVAR_ONLY only the
// blocks' sets are refreshed.
int LiveVar_Q_DataFlow(methodinformation* minfo, dfa_attr* dfa);
// The number of bits of the problem.
int livevar_bits(const methodinformation* minfo);

}  // namespace torvane
