// Counted-loop shape (see counted_loop.h).
#include "jit/torvane/dataflow/counted_loop.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/vm/gencode_driver.h"

namespace torvane {

// Tests whether a loop level steps a local by one and leaves through a compare of that local. The
// test first settles the graph shape around the level, then reads the back-edge block's code and
// the definitions that reach its step. The edge lookup comes last, since it needs the entering
// block found on the way.
int entry_edge_position(const bbattribute* before, int entry) {
  for (int32_t k = 0; k < before->n_fwd_entry; ++k)
    if (before->fwd_entry[k] == entry) return k;
  return -1;
}

int is_counted_loop(methodinformation* minfo, int loop, int level) {
  // The reaching definitions walked further down come from these chains, so a stale set could hide
  // another assignment of the counter.
  if (minfo->method_attrib & MATTR_STALE_UD_CHAINS) return 0;
  loopinformation* linfo = minfo->loop_table[loop];
  if (linfo->attr & LOOPINFO_INVALID) return 0;
  const loopattribute* lattr = loop_attribute_of_level(linfo, level);
  if (!lattr || lattr->n_loop_exit_bb != 1 || !lattr->bwd) return 0;
  auto inside = [&](int32_t b) { return b >= lattr->top && b <= lattr->bot; };
  const bbattribute* before = nullptr;
  const bbattribute* backedge = nullptr;
  int outside = 0;
  for (int32_t k = 0; k < lattr->n_pre; ++k) {
    const bbattribute* p = lattr->pre[k];
    if (inside(p->bb_id)) {
      backedge = p;
    } else {
      before = p;
      ++outside;
    }
  }
  if (outside != 1 || !backedge) return 0;
  const bbattribute* bottom = minfo->bb_table[lattr->bot];
  bool leaves = false;
  for (int32_t k = 0; k < bottom->n_fwd_entry; ++k) {
    // A successor may be stored negated, so its magnitude is compared: with top 4 and bottom 7,
    // both 9 and -9 leave the level.
    const int32_t s = bottom->fwd_entry[k];
    if (!inside(s < 0 ? -s : s)) leaves = true;
  }
  // The step and the final compare are two quadruples, so a shorter block can't hold both.
  if (!leaves || backedge->n_code < 2) return 0;

  const codeattribute* step = nullptr;
  for (int32_t k = 0; k < backedge->n_code && !step; ++k)
    if (Get_OPC(backedge->code[k]->op) == OPC_IOP2) step = backedge->code[k];
  if (!step) return 0;
  const quadruple& q = step->q;
  const uint16_t literal = unitClass(q.second);
  if (unitClass(q.destination) != MC_LOCAL || unitClass(q.first) != MC_LOCAL || q.first.data != q.destination.data ||
      (literal != MC_POS_LITERAL && literal != MC_NEG_LITERAL) || q.second.data != 1)
    return 0;
  const uint16_t counter = q.destination.data;
  // The counter is set only by the step or before the level.
  if (is_single_chain_dunit(q.first)) return 0;
  // The step's own block is exempt, since the step's result comes round to its own operand.
  bool definedInside = false;
  forEachRef(q.first, [&](uint32_t ref) {
    const int b = REF_BBIDX(ref);
    if (b != backedge->bb_id && b >= lattr->bwd->bb_id && b <= lattr->bot) definedInside = true;
  });
  if (definedInside) return 0;

  const codeattribute* test = backedge->code[backedge->n_code - 1];
  const uint32_t opc = Get_OPC(test->op);
  if (opc != OPC_ICMP1 && !(opc == OPC_ICMP2 && (test->operand == JMP_LT || test->operand == JMP_GT))) return 0;
  if (unitClass(test->q.first) != MC_LOCAL || test->q.first.data != counter) return 0;
  return entry_edge_position(before, lattr->ent) >= 0 ? 1 : 0;
}

}  // namespace torvane
