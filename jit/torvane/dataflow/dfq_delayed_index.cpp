// The fix-sp and delayed-index marks (see dfq_delayed_index.h).
#include "jit/torvane/dataflow/dfq_delayed_index.h"

#include "jit/torvane/dataflow/dfq_livevar.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_options.h"

namespace torvane {
namespace {

// How far an addition may stand before its access: when its source dies
// at the addition, and when the source stays live.
constexpr int kReachLastUse = 200;
constexpr int kReachLive = 40;
constexpr uint32_t kReservedRef = 0xFFFB0000u;

bool isLiteral(const unit& u) {
  const uint16_t c = unitClass(u);
  return c >= MC_POS_LITERAL && c <= MC_GENCONST;
}

bool writes(const quadruple& q, int x) {
  const unit& d = q.destination;
  if (unitClass(d) != MC_LOCAL) return false;
  if (unitType(d) == TP_INT) return d.data == x;
  if (unitType(d) == TP_LONG) return d.data == x || d.data + 1 == x;
  return false;
}

bool lastUseOf(const unit& u, int x) {
  if (unitClass(u) != MC_LOCAL) return false;
  if (unitType(u) == TP_INT) return u.data == x && (u.tag & UNIT_LAST_USE);
  if (unitType(u) == TP_LONG)
    return (u.data == x && (u.tag & UNIT_LAST_USE)) || (u.data + 1 == x && (u.tag & UNIT_LAST_USE_HIGH));
  return false;
}

bool endsLife(const quadruple& q, int x) {
  bool found = false;
  forEachChainedSource(q, [&](const unit& u) { found = found || lastUseOf(u, x); });
  return found;
}

// The index operand of an array access, or none.
const unit* arrayIndex(const codeattribute* c) {
  switch (Get_OPC(c->op)) {
    case OPC_IALOAD: case OPC_LALOAD: case OPC_FALOAD: case OPC_DALOAD: case OPC_AALOAD:
      return (c->q.flags & 3) == OPERANDS_TWO ? &c->q.second : nullptr;
    case OPC_IASTORE: case OPC_LASTORE: case OPC_FASTORE: case OPC_DASTORE: case OPC_AASTORE:
      if ((c->q.flags & 3) != OPERANDS_LIST || !c->q.list) return nullptr;
      return c->q.list->next;
    default: return nullptr;
  }
}

}  // namespace

int mark_fix_sp_calls(methodinformation* minfo) {
  for (int b = minfo->n_bb - 2; b >= 1; --b) {
    bbattribute* bb = minfo->bb_table[b];
    if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
    for (int j = bb->n_code - 1; j >= 0; --j) {
      codeattribute* c = bb->code[j];
      if ((c->q.flags & QUAD_REMOVED) || !opcHas(c->op, QATTR_CALL) || Get_OPC(c->op) == OPC_CLSINITIALIZE) continue;
      c->q.flags2 |= QFLAG2_FIX_SP;
      break;
    }
  }
  return 0;
}

void DelayedIndex_Q_Optimize(methodinformation* minfo, dfa_attr*) {
  if ((compileOptWord(3) & OPT3_NQDELAYEDINDEX) || (minfo->method_attrib & MATTR_STALE_UD_CHAINS)) return;
  for (int b = minfo->n_bb - 2; b >= 1; --b) {
    bbattribute* bb = minfo->bb_table[b];
    if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
    for (int d = bb->n_code - 1; d >= 0; --d) {
      codeattribute* cand = bb->code[d];
      const quadruple& q = cand->q;
      if ((q.flags & QUAD_REMOVED) || Get_OPC(cand->op) != OPC_IOP2) continue;
      if (cand->operand != SUBOP_ADD && cand->operand != SUBOP_SUB) continue;
      if ((q.flags & 3) != OPERANDS_TWO || !isLiteral(q.second)) continue;
      if (unitClass(q.destination) != MC_LOCAL || !is_single_chain_dunit(q.destination)) continue;
      const uint32_t ref = q.destination.chain.ref;
      if (ref == 0 || ref == kReservedRef || REF_BBIDX(ref) != b) continue;
      const int t = REF_CODEIDX(ref);
      if (t <= d || t >= bb->n_code) continue;
      codeattribute* target = bb->code[t];
      const unit* index = arrayIndex(target);
      if (!index || unitClass(*index) != MC_LOCAL || index->data != q.destination.data) continue;
      if (unitClass(q.first) != MC_LOCAL) continue;
      const int x = q.first.data;
      const bool dies = (q.first.tag & UNIT_LAST_USE) != 0;
      bool ok = t == d + 1;
      if (!ok && t - d <= (dies ? kReachLastUse : kReachLive)) {
        ok = true;
        for (int k = d; k < t && ok; ++k) {
          const quadruple& between = bb->code[k]->q;
          if (between.flags & QUAD_REMOVED) continue;
          if (writes(between, x) || (!dies && endsLife(between, x))) ok = false;
        }
      }
      if (!ok) continue;
      cand->q.flags2 |= QFLAG2_DELAYED_INDEX;
      target->q.flags2 |= QFLAG2_DELAYED_INDEX;
    }
  }
}

}  // namespace torvane
