// Two marking passes at the end of the quadruple phase for x86 emission:
// the last call of every block, where the stack pointer goes back to the
// block's depth, and int additions of a literal whose only use is the
// index of an array access a little later in the same block, which the
// emitter folds into the access's address.
#pragma once

#include "jit/torvane/quadruples/bb_access.h"

#include <cstdint>

namespace torvane {

struct methodinformation;
struct dfa_attr;

// Marks of quadruple::flags2.
constexpr uint16_t QFLAG2_FIX_SP = 0x20;
constexpr uint16_t QFLAG2_DELAYED_INDEX = 0x200;

// A marked add the emitter leaves out (its step goes into the address of
// the access that uses it), and its step: one literal word added to or
// subtracted from the local in place, so that the local still holds the
// index's base when the access reads it.
inline bool delayed_index_skipped(const codeattribute* add) {
  const quadruple& q = add->q;
  const uint16_t literal = unitClass(q.second);
  return Get_OPC(add->op) == OPC_IOP2 && (q.flags2 & QFLAG2_DELAYED_INDEX) &&
         (literal == MC_POS_LITERAL || literal == MC_NEG_LITERAL) && unitClass(q.first) == MC_LOCAL &&
         unitClass(q.destination) == MC_LOCAL && q.first.data == q.destination.data;
}
inline int32_t delayed_index_step(const codeattribute* add) {
  const unit& literal = add->q.second;
  const int32_t v = unitClass(literal) == MC_NEG_LITERAL ? -int32_t(literal.data) : int32_t(literal.data);
  return add->operand == SUBOP_SUB ? -v : v;
}

// Always 0.
int mark_fix_sp_calls(methodinformation* minfo);
// Needs valid def-use chains; nothing with the option NQDELAYEDINDEX.
void DelayedIndex_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);

}  // namespace torvane
