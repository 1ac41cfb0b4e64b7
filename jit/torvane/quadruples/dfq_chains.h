// Use-definition and definition-use chains of a method in quadruple form:
// the references they hold, and their upkeep while passes delete quadruples
// or move operands between them. The reaching-definitions pass builds them
// (dfq_reachdef.h); while method_attrib has MATTR_STALE_UD_CHAINS no chain
// is valid and the upkeep leaves them alone.
#pragma once

#include "jit/torvane/quadruples/bb_access.h"

#include <cstdint>

namespace torvane {

struct methodinformation;

// A reference names one quadruple: its block in the low half, its index in
// the block's code array in the high half. References into block 0, which
// holds no code, are markers.
inline uint32_t makeRef(int block, int index) { return uint32_t(index) << 16 | uint32_t(block & 0xFFFF); }
inline int REF_BBIDX(uint32_t ref) { return int(ref & 0xFFFF); }
inline int REF_CODEIDX(uint32_t ref) { return int(ref >> 16); }
constexpr uint32_t REF_IS_NOUSE = 0;
constexpr uint32_t REF_IS_PARM = 0xFFFF0000u;      // defined on entry to the method
constexpr uint32_t REF_HANDLER = 0xFFFD0000u;      // at a handler's entry, defined anywhere
constexpr uint32_t REF_AFTER_JSR = 0xFFFC0000u;    // after a subroutine call

inline bool is_single_chain_dunit(const unit& u) { return (u.tag & UNIT_SINGLE_CHAIN) != 0; }

// Calls f(unit&) for each source that has a use-def chain: by operand form
// the first, the first and second (a backward walk takes the second
// first), or every unit of the source list.
template <typename Q, typename F>
void forEachChainedSource(Q& q, F f, bool secondFirst = false) {
  switch (q.flags & 3) {
    case OPERANDS_ONE: f(q.first); break;
    case OPERANDS_TWO:
      if (secondFirst) {
        f(q.second);
        f(q.first);
      } else {
        f(q.first);
        f(q.second);
      }
      break;
    case OPERANDS_LIST:
      for (unit* u = q.list; u; u = u->next) f(*u);
      break;
    default: break;
  }
}
// Calls f(ref) for every reference of a unit's chain.
template <typename F>
void forEachRef(const unit& u, F f) {
  if (is_single_chain_dunit(u)) {
    if (u.chain.ref != 0) f(u.chain.ref);
    return;
  }
  for (const df_ref* n = u.chain.list; n; n = n->next) f(n->value);
}

// Deletes the quadruple at (block, index): it leaves the chains of its
// partners and becomes a removed no-operation. An index outside the block
// changes nothing.
void make_quadruple_nop(methodinformation* minfo, int block, int index);
// Before a dereference at (block, index) is deleted: a null check right in
// front of it on the same object, which left the fault to it, is made to
// raise the exception itself.
void keep_null_check_before(methodinformation* minfo, int block, int index);
// Removes *deleteEntry from the use-def chains of every source of the
// quadruple *target.
void delete_ud_chain_entry(methodinformation* minfo, const uint32_t* target, const uint32_t* deleteEntry);
// Removes *deleteEntry from the def-use chain of the quadruple *target.
void delete_du_chain_entry(methodinformation* minfo, const uint32_t* target, const uint32_t* deleteEntry);
// A use moved from (fromBb, fromIdx) to (toBb, toIdx): renamed in the def-use
// chains of the definitions its use-def chain names.
void replace_du_chain_ref(methodinformation* minfo, const unit* chain, int fromBb, int fromIdx, int toBb, int toIdx);
// A definition moved: renamed in the use-def chains of the uses its def-use
// chain names.
void replace_ud_chain_ref(methodinformation* minfo, const unit* chain, int fromBb, int fromIdx, int toBb, int toIdx);

}  // namespace torvane
