// Consistency checks of method information.
#include "jit/torvane/quadruples/minfo_check.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/vm/jit_debug.h"

namespace torvane {
namespace {

bool reachable(const bbattribute* bb) { return !(bb->attr & BBATTR_UNREACHABLE_CODE); }

const char* className(methodinformation* minfo) {
  return minfo->mb_back_chain ? minfo->mb_back_chain->fb.clazz->name : "?";
}
const char* methodName(methodinformation* minfo) { return minfo->mb_back_chain ? minfo->mb_back_chain->fb.name : "?"; }

void checkEntryBlock(methodinformation* minfo) {
  const int n = minfo->n_bb;
  const bbattribute* entry = minfo->bb_table[0];
  JIT_DEBUG_CHECK(entry != nullptr);
  JIT_DEBUG_CHECK((entry->attr & ~BBATTR_SET_TRY_REGION_NO) == 0);
  JIT_DEBUG_CHECK(entry->bb_id == 0);
  JIT_DEBUG_CHECK(entry->n_bwd_entry == 0);
  JIT_DEBUG_CHECK(entry->n_fwd_entry >= 1);
  JIT_DEBUG_CHECK(minfo->n_jsr_entry >= 0);
  const int handlers = minfo->mb_back_chain ? minfo->mb_back_chain->exception_table_length : 0;
  JIT_DEBUG_CHECK(entry->n_fwd_entry == 1 + handlers + minfo->n_jsr_entry);
  JIT_DEBUG_CHECK(entry->fwd_entry != nullptr);
  for (int i = 1; i <= handlers; ++i) JIT_DEBUG_CHECK(entry->fwd_entry[i] > 0 && entry->fwd_entry[i] < n - 1);
  for (int i = 1 + handlers; i < entry->n_fwd_entry; ++i)
    JIT_DEBUG_CHECK(-entry->fwd_entry[i] > 0 && -entry->fwd_entry[i] < n - 1);
  JIT_DEBUG_CHECK(entry->n_code == 0);
}

// A real block may end without successors after a jsr to a subroutine
// that does not return.
bool endsInEndlessJsr(methodinformation* minfo, const bbattribute* bb) {
  if (bb->n_code <= 0 || !bb->code) return false;
  const codeattribute* last = bb->code[bb->n_code - 1];
  if (!last || Get_OPC(last->op) != OPC_JSR) return false;
  JIT_DEBUG_CHECK(last->jsr_index >= 0 && last->jsr_index < minfo->n_jsr_entry);
  return minfo->jsr_entry[last->jsr_index].attr & JSR_NOT_RETURNING;
}

void checkExitBlock(methodinformation* minfo) {
  const int n = minfo->n_bb;
  JIT_DEBUG_CHECK(n >= 3);
  const bbattribute* exit = minfo->bb_table[n - 1];
  JIT_DEBUG_CHECK(exit != nullptr);
  JIT_DEBUG_CHECK((exit->attr & ~BBATTR_SET_TRY_REGION_NO) == 0);
  JIT_DEBUG_CHECK(exit->bb_id == n - 1);
  JIT_DEBUG_CHECK(exit->n_fwd_entry == 0);
  JIT_DEBUG_CHECK(exit->n_bwd_entry >= 0);
  int toExit = 0;
  for (int i = 1; i < n - 1; ++i) {
    const bbattribute* bb = minfo->bb_table[i];
    JIT_DEBUG_CHECK(bb != nullptr);
    const bool hasSuccessors = bb->n_fwd_entry > 0 && bb->fwd_entry;
    JIT_DEBUG_CHECK(hasSuccessors || !reachable(bb) || endsInEndlessJsr(minfo, bb));
    if (!hasSuccessors) continue;
    for (int e = 0; e < bb->n_fwd_entry; ++e) {
      JIT_DEBUG_CHECK(bb->fwd_entry[e] > 0 && bb->fwd_entry[e] < n);
      if (reachable(bb) && bb->fwd_entry[e] == n - 1) ++toExit;
    }
  }
  JIT_DEBUG_CHECK(toExit == exit->n_bwd_entry);
  if (toExit > 0) {
    JIT_DEBUG_CHECK(exit->fwd_entry != nullptr);
    for (int e = 0; e < exit->n_bwd_entry; ++e) {
      const int p = exit->fwd_entry[e];
      JIT_DEBUG_CHECK(p > 0 && p < n - 1);
      const bbattribute* pred = minfo->bb_table[p];
      bool leadsToExit = false;
      for (int s = 0; pred->fwd_entry && s < pred->n_fwd_entry; ++s) leadsToExit |= pred->fwd_entry[s] == n - 1;
      JIT_DEBUG_CHECK(leadsToExit);
    }
  }
  JIT_DEBUG_CHECK(exit->n_code == 0);
}

void checkLoopMembership(methodinformation* minfo, const bbattribute* bb) {
  JIT_DEBUG_CHECK(minfo->n_loops > 0 && minfo->n_loops <= minfo->loop_table_size);
  JIT_DEBUG_CHECK(bb->loop_id >= 0 && bb->loop_id < minfo->n_loops);
  JIT_DEBUG_CHECK(minfo->loop_table != nullptr);
  const loopinformation* loop = minfo->loop_table[bb->loop_id];
  JIT_DEBUG_CHECK(loop != nullptr);
  if (!(bb->attr & BBATTR_WITHIN_INVALID_LOOP))
    JIT_DEBUG_CHECK(bb->nest_level >= 0 && bb->nest_level < loop->nest_level);
  const loopattribute* outer = loop->outer;
  JIT_DEBUG_CHECK(outer != nullptr);
  JIT_DEBUG_CHECK(outer->bb_table_size > 0 && outer->n_bb > 0 && outer->bb != nullptr);
  int seen = 0;
  for (int i = 0; i < outer->n_bb; ++i) {
    JIT_DEBUG_CHECK(outer->bb[i] != nullptr);
    if (outer->bb[i] == bb) ++seen;
  }
  JIT_DEBUG_CHECK(seen <= 1);
}

}  // namespace

void check_minfo(methodinformation* minfo) {
  JIT_DEBUG_CHECK(minfo != nullptr);
  JIT_DEBUG_CHECK(minfo->wsid != INVALID_WSID);
  JIT_DEBUG_CHECK(minfo->n_code > 0);
  jit_debug_minfo_hook(minfo);
  const int n = minfo->n_bb;
  JIT_DEBUG_CHECK(n >= 3);
  JIT_DEBUG_CHECK(minfo->bb_table != nullptr);
  checkEntryBlock(minfo);
  for (int i = 0; i < minfo->n_dfs_list; ++i) {
    const int b = minfo->dfs_list[i];
    if (b == 0 || b == n - 1) continue;
    JIT_DEBUG_CHECK(b > 0 && b < n);
    const bbattribute* bb = minfo->bb_table[b];
    JIT_DEBUG_CHECK(bb != nullptr);
    if (!reachable(bb)) continue;
    if (bb->attr & BBATTR_WITHIN_LOOP) checkLoopMembership(minfo, bb);
  }
  checkExitBlock(minfo);
}

void check_minfo_ncode(methodinformation* minfo) {
  int sum = 0;
  for (int i = 1; i < minfo->n_bb - 1; ++i)
    if (reachable(minfo->bb_table[i])) sum += minfo->bb_table[i]->n_code;
  if (sum != minfo->n_code) {
    fprintf(stderr, "%s/%s: ncode=%d, ncode_minfo(minfo)=%d\n", className(minfo), methodName(minfo), sum,
            minfo->n_code);
    fflush(stderr);
  }
  JIT_DEBUG_CHECK(sum == minfo->n_code);
}

void check_loop_table(methodinformation* minfo, FILE* stream) {
  const int n = minfo->n_bb;
  for (int i = n - 2; i >= 1; --i) {
    const bbattribute* bb = minfo->bb_table[i];
    if (!reachable(bb) || !bb->fwd_entry) continue;
    const int own = (bb->attr & BBATTR_WITHIN_LOOP) ? bb->loop_id : -1;
    for (int e = bb->n_fwd_entry - 1; e >= 0; --e) {
      const int s = bb->fwd_entry[e];
      if (s <= 0 || s >= n) continue;
      const bbattribute* succ = minfo->bb_table[s];
      if (!(succ->attr & BBATTR_WITHIN_LOOP) || succ->loop_id == own) continue;
      loopinformation* loop = minfo->loop_table[succ->loop_id];
      if (loop->attr & LOOPINFO_FLAT) continue;
      JIT_DEBUG_CHECK(succ->nest_level >= 0 && succ->nest_level < loop->nest_level);
      const loopattribute* a = loop_attribute_of_level(loop, succ->nest_level);
      JIT_DEBUG_CHECK(a != nullptr);
      bool listed = false;
      for (int p = 0; p < a->n_pre; ++p) listed |= a->pre[p] == bb;
      if (!listed) {
        dump_loop_table(minfo->loop_table, minfo->n_loops, minfo, stream);
        if (stream)
          jit_fprintf(stream, "Error!! loopid %d : not found in pre_entry (BB%d -> BB%d edge)\n", succ->loop_id,
                      bb->bb_id, succ->bb_id);
        fprintf(stderr, "Error in %s %s : loopid %d\n", className(minfo), methodName(minfo), succ->loop_id);
        fflush(stderr);
      }
      JIT_DEBUG_CHECK(listed);
    }
  }
}

void check_local_indexes(methodinformation* minfo) {
  const int locals = minfo->nlocals;
  constexpr uint32_t kSubroutineReturn = 2;
  for (int i = 1; i < minfo->n_bb - 1; ++i) {
    const bbattribute* bb = minfo->bb_table[i];
    if (!reachable(bb)) continue;
    for (int c = 0; c < bb->n_code; ++c) {
      const codeattribute* code = bb->code[c];
      const uint32_t kind = opcodeKind(code->op);
      switch (Get_OPC(code->op)) {
        case OPC_ILOAD: case OPC_FLOAD: case OPC_ALOAD: case OPC_ISTORE: case OPC_FSTORE: case OPC_ASTORE:
        case OPC_IINC: case OPC_EALOAD: case OPC_EASTORE:
          JIT_DEBUG_CHECK(code->local < locals);
          break;
        case OPC_ESTORE: JIT_DEBUG_CHECK(code->operand2 < locals); break;
        case OPC_LLOAD: case OPC_DLOAD: case OPC_LSTORE: case OPC_DSTORE:
          JIT_DEBUG_CHECK(code->local + 1 < locals);
          break;
        case OPC_STLD:
          if (kind == 7 || kind == 11) JIT_DEBUG_CHECK(code->local + 1 < locals);
          else JIT_DEBUG_CHECK(code->local < locals);
          break;
        case OPC_OTHERS:
          if (kind == kSubroutineReturn) JIT_DEBUG_CHECK(code->local < locals);
          break;
        default: break;
      }
    }
  }
}

}  // namespace torvane

namespace torvane {
namespace {

// A local operand of a quadruple lies below the local count, both slots of
// a long or double.
void checkQuadLocal(const unit& u, int locals) {
  if (unitClass(u) != MC_LOCAL) return;
  const uint16_t type = unitType(u);
  JIT_DEBUG_CHECK(u.data < locals);
  if (type == TP_LONG || type == TP_DOUBLE) JIT_DEBUG_CHECK(u.data + 1 < locals);
}

}  // namespace

void check_quad_operands(methodinformation* minfo) {
  if (!Is_quadruple_minfo(minfo)) return;
  const int locals = minfo->nlocals;
  for (int i = 1; i < minfo->n_bb - 1; ++i) {
    const bbattribute* bb = minfo->bb_table[i];
    if (!reachable(bb)) continue;
    for (int c = 0; c < bb->n_code; ++c) {
      const quadruple& q = bb->code[c]->q;
      if (q.flags & QUAD_REMOVED) continue;
      checkQuadLocal(q.destination, locals);
      if (unitClass(q.destination) == MC_ARGUMENT) JIT_DEBUG_CHECK((q.destination.data >> 8) < minfo->max_nargments);
      if ((q.flags & 3) == OPERANDS_LIST) {
        for (const unit* u = q.list; u; u = u->next) checkQuadLocal(*u, locals);
      } else {
        checkQuadLocal(q.first, locals);
        checkQuadLocal(q.second, locals);
      }
    }
  }
  check_minfo_ncode(minfo);
}

}  // namespace torvane
