// The loop optimiser's driver and its per-loop state (see lopt2.h).
#include "jit/torvane/loops/lopt2.h"

#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_livevar.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/optimiser/quadruple_passes.h"
#include "jit/torvane/quadruples/bb_renumber.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <cstdarg>
#include <cstring>

namespace torvane {

// ------------------------------------------------------------ state

lopt* lopt_new(loopinformation* linfo, methodinformation* minfo) {
  auto* lo = static_cast<lopt*>(wmem_alloc(minfo->wsid_local, sizeof(lopt)));
  if (!lo) return nullptr;
  memset(lo, 0, sizeof *lo);
  lo->linfo = linfo;
  lo->minfo = minfo;
  return lo;
}

lopt2_result* lopt2_result_new(methodinformation* minfo) {
  auto* r = static_cast<lopt2_result*>(wmem_alloc(minfo->wsid_local, sizeof(lopt2_result)));
  if (r) memset(r, 0, sizeof *r);
  return r;
}

int lvar_slots_of_kind(int kind) {
  JIT_CHECK(kind >= 0 && kind <= LKIND_9);
  return (kind == LKIND_L || kind == LKIND_D) ? 2 : 1;
}

int lopt_new_local(int kind, lopt* lo) {
  const int slots = lvar_slots_of_kind(kind);
  const int local = lo->minfo->nlocals + lo->result->n_new_slots + lo->n_new_slots;
  lo->n_new_slots += slots;
  return local;
}

// ------------------------------------------------------------ driver
namespace {

constexpr uint32_t kInvocationAttribute = QATTR_CALL;  // the invocations and OPC_CLSINITIALIZE
constexpr uint32_t MATTR_LOOPS_VERSIONED = 0x20000;

// Trace writes: only with a trace file; give-up messages also need the
// debug level and the BASE status.
class Lopt2Trace {
 public:
  explicit Lopt2Trace(FILE* trace) : trace_(trace) {}
  void print(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (!trace_) return;
    va_list ap;
    va_start(ap, format);
    write(format, ap);
    va_end(ap);
  }
  void giveUp(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (!trace_ || gDebug.level < 0 || !(gDebug.status & DEBUG_STATUS_BASE)) return;
    va_list ap;
    va_start(ap, format);
    write(format, ap);
    va_end(ap);
  }
  void repeated(const char* word, int times, const char* tail) {
    if (!trace_) return;
    std::string text;
    for (int i = 0; i < times; ++i) text += word;
    print("%s%s", text.c_str(), tail);
  }
  // A title framed by a word repeated on both sides.
  void banner(const char* frame, int times, const char* title) {
    if (!trace_) return;
    std::string side;
    for (int i = 0; i < times; ++i) side += frame;
    print("%s %s %s\n", side.c_str(), title, side.c_str());
  }
  FILE* file() const { return trace_; }

 private:
  void write(const char* format, va_list ap) {
    char text[1024];
    vsnprintf(text, sizeof text, format, ap);
    jit_fprintf(trace_, "%s", text);
  }
  FILE* trace_;
};

const char* methodName(methodinformation* minfo) { return minfo->mb_back_chain->fb.name; }
const char* methodClass(methodinformation* minfo) { return minfo->mb_back_chain->fb.clazz->name; }

// The reason a loop is not a candidate, or none; the message is written.
bool givenUpByDriver(methodinformation* minfo, loopinformation* linfo, Lopt2Trace& out) {
  const int id = linfo->id;
  if (linfo->attr & LOOPINFO_INVALID) {
    out.giveUp("linfo %d is invalid. I give up...\n", id);
    return true;
  }
  if (linfo->attr & LOOPINFO_WITH_INVOKE) {
    out.giveUp("linfo %d contains method invocation. I give up...\n", id);
    return true;
  }
  if (linfo->attr & LOOPINFO_IN_RARE_PATH) {
    out.giveUp("linfo %d is within rare path. I give up...\n", id);
    return true;
  }
  if (!linfo->outer || linfo->outer->n_loop_exit_bb == 0) {
    out.giveUp("linfo %d may be infinite loop. I give up...\n", id);
    return true;
  }
  if (linfo->attr & LOOPINFO_NOT_OPTIMIZABLE) {
    out.giveUp("linfo %d is not optimizable. I give up...\n", id);
    return true;
  }
  const loopattribute* region = linfo->outer;
  int total = 0, largest = 0;
  for (int k = 0; k < region->n_bb; ++k) {
    const bbattribute* bb = region->bb[k];
    if (!bb || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    total += bb->n_code;
    if (bb->n_code > largest) largest = bb->n_code;
  }
  if (total > kLopt2MaxLoopCattrs) {
    // Always reported, on the standard error: the program's own output
    // stays its own.
    fprintf(stderr, "linfo %d contains more than %d (%d) cattrs. I give up...\n", id, kLopt2MaxLoopCattrs, total);
    out.giveUp("linfo %d contains more than %d (%d) cattrs. I give up...\n", id, kLopt2MaxLoopCattrs, total);
    return true;
  }
  if (largest > kLopt2MaxBlockCattrs) {
    out.giveUp("a bb in linfo %d contains more than %d (%d) cattrs. I give up...\n", id, kLopt2MaxBlockCattrs,
               largest);
    return true;
  }
  for (int k = 0; k < region->n_bb; ++k) {
    const bbattribute* bb = region->bb[k];
    if (!bb || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    for (int c = 0; c < bb->n_code; ++c) {
      const codeattribute* ca = bb->code[c];
      if (ca->q.flags & QUAD_REMOVED) continue;
      if (opcHas(ca->op, kInvocationAttribute)) {
        out.giveUp("linfo %d contains invocation cattrs. I give up...\n", id);
        return true;
      }
    }
  }
  return false;
}

// The clean-up after at least one loop was versioned: the method's control
// flow, loop tables and layout rebuilt, then the clean-up passes once more.
// 1, or 0 when one of them failed.
int rebuildAfterVersioning(methodinformation* minfo, lopt2_result* result, dfa_attr* dfa, FILE* trace) {
  minfo->nlocals = uint16_t(minfo->nlocals + result->n_new_slots);
  if (!rebuild_bb_cfg(minfo)) return 0;
  dfa->dfs_length = 0;
  dfa->dfs_list = nullptr;
  if (minfo->cins_list) {
    dump_method_info(minfo, trace);
    if (!build_loop_bb_tables(minfo)) return 0;
    if (!renumber_basic_blocks(minfo, 0, 0, 0)) return 0;
    dump_codeattr(minfo, trace);
  }
  if (!rebuild_bb_cfg(minfo)) return 0;
  minfo->method_attrib |= MATTR_LOOPS_VERSIONED | MATTR_STALE_UD_CHAINS;
  dfa->flags |= DFA_DEADSTORE_AGAIN;
  // A versioned loop's entry code now reads the interpreter's locals where
  // the interpreter enters at a transfer point: from here on a transfer
  // point forgets what was known of every local, not only of the
  // compiler's own (a constant stored before the loop no longer reaches it).
  dfa->flags |= DFA_BEFORE_SHRINKING;
  if (CopyPropa_Q_Optimize(minfo, dfa, 0) == 1) return 0;
  if (Commoning_Q_Optimize(minfo, dfa) == 1) return 0;
  if (CopyPropa_Q_Optimize(minfo, dfa, 0) == 1) return 0;
  if (NullCheck_Q_Optimize(minfo, dfa) == 1) return 0;
  if (DeadStore_Q_Optimize(minfo, dfa) == 1) return 0;
  return 1;
}

}  // namespace

int lopt2_optimize_loop(loopinformation* linfo, methodinformation* minfo, lopt2_result* result, dfa_attr* dfa,
                        FILE* trace) {
  Lopt2Trace out(trace);
  out.repeated("lopt2", 22, "\n");
  lopt* lo = lopt_new(linfo, minfo);
  if (!lo) return 0;
  lo->result = result;
  transfer_point* tp = minfo->transfer_point_info;
  if ((minfo->method_attrib & MATTR_MMI_TRANSFER) && tp && tp->bb2 && (tp->bb2->attr & BBATTR_WITHIN_LOOP) &&
      tp->bb2->loop_id == linfo->id) {
    if (!linfo->outer || tp->bb2->bb_id != linfo->outer->ent) {
      out.giveUp("MMI transfer point of loop info %d is not entry. So I give up ...\n", linfo->id);
      return 1;
    }
    lo->attr |= LOPT_TRANSFER_POINT;
    lo->tpentry_lopt = tp;
  }
  const uint32_t buckets = uint32_t(minfo->n_code > 0 ? minfo->n_code : 1);
  lo->write_tbl_lopt.size = buckets;
  lo->write_tbl_lopt.buckets = static_cast<node_cell**>(wmem_alloc(minfo->wsid_local, buckets * sizeof(node_cell*)));
  if (!lo->write_tbl_lopt.buckets) return 0;
  memset(lo->write_tbl_lopt.buckets, 0, buckets * sizeof(node_cell*));
  if (!gen_pdg(lo)) return 0;
  if (lo->attr & LOPT_GIVE_UP) return 1;
  if (lo->attr & LOPT_JSR) {
    out.giveUp("Loop info %d contains jsr instruction. So I give up ...\n", linfo->id);
    return 1;
  }
  if (lo->attr & LOPT_INVOCATION) {
    out.giveUp("Loop info %d contains method invocation. So I give up ...\n", linfo->id);
    return 1;
  }
  if (lo->attr & LOPT_MEMCOPY) {
    out.giveUp("Loop info %d contains memcopy. So I give up ...\n", linfo->id);
    return 1;
  }
  out.banner("ox", 20, "Lopt2 PDG Generation");
  dump_vinfo(lo->orig_vinfo, minfo, linfo, trace);
  if (!detect_loop_variables(lo->orig_vinfo, minfo, lo)) return 0;
  if (!detect_array_accesses(lo->orig_vinfo, minfo, lo)) return 0;
  vinfo* analysed = nullptr;
  if (!generate_new_version(lo->orig_vinfo, &analysed, minfo, lo) || !analysed) return 0;
  if (!make_root_vtest(analysed, lo->orig_vinfo, lo)) return 0;
  for (vinfo* v = lo->versions_lopt; v; v = v->next) {
    if (v->attr & VINFO_ORIGINAL) continue;
    compute_array_access_costs(v, minfo);
    if (!simplify_loop(v, minfo, lo, &result->flags)) return 0;
    if (!unused_inductive_code_motion(v, minfo, lo)) return 0;
    if (!size_check_elimination(v, minfo, lo)) return 0;
    if (!strength_reduction(v, minfo, &dfa->flags)) return 0;
    if (!value_commoning(v, minfo, lo)) return 0;
  }
  // A loop whose blocks the method's other records name, or whose tests
  // take a form the code generation has no code for, keeps its code.
  if (const char* why = loop_code_obstacle(lo)) {
    out.print("Loop info %d is not optimised: %s\n", linfo->id, why);
    return 1;
  }
  for (vinfo* v = lo->versions_lopt; v; v = v->next) {
    if (!(v->attr & VINFO_ORIGINAL) && !reorder_dag_nodes(v, minfo, lo)) return 0;
    out.banner("ox", 20, "Lopt2 Versioned Code Generation");
    dump_vinfo(v, minfo, linfo, trace);
    const bool tested = lo->cur_vtest && (lo->cur_vtest->vt_kind & 7) != VT_TRUE;
    if ((!(v->attr & VINFO_ORIGINAL) || tested) && !gen_version_blocks(v, linfo, minfo, lo, trace)) return 0;
  }
  out.banner("v", 45, "Lopt2 Versioning Test");
  for (const vtest* t = lo->vtests; t; t = t->next) dump_vtest(t, trace);
  if (!gen_loop_code(lo, trace)) return 0;
  result->flags |= LOPT2_RESULT_VERSIONED;
  result->n_new_slots += lo->n_new_slots;
  return 1;
}

int Lopt2_Q_Optimize(methodinformation* minfo, dfa_attr* dfa, FILE* trace) {
  if ((compileOptWord(1) & OPT1_NLOOPVERSIONING) || (compileOptWord(2) & OPT2_NLOPT2)) return 1;
  Lopt2Trace out(trace);
  if ((minfo->method_attrib & 0xFF) == uint32_t(SKIP_NLOPT2)) {
    printf("Stopped LOPT2 for [%s][%s]\n", methodClass(minfo), methodName(minfo));
    fflush(stdout);
    out.repeated("LOPT2", 11, " (SUCCESSED) ");
    out.repeated("LOPT2", 10, "\n");
    return 1;
  }
  minfo->method_attrib &= ~MATTR_NO_LIVEVAR;
  dfa->flags |= DFA_LIVEVAR_ONLY;
  LiveVar_Q_DataFlow(minfo, dfa);
  dfa->flags &= ~DFA_LIVEVAR_ONLY;
  out.repeated("LOPT2", 22, "\n");
  auto finish = [&out](int ok) {
    out.repeated("LOPT2", 11, ok ? " (SUCCESSED) " : " (FAILED!!) ");
    out.repeated("LOPT2", 10, "\n");
    return ok;
  };
  lopt2_result* result = lopt2_result_new(minfo);
  if (!result) return finish(0);
  if (minfo->method_attrib & MATTR_NO_LIVEVAR) {
    out.giveUp("Livevar information of method %s.%s%s is not available. So I give up...\n", methodClass(minfo),
               methodName(minfo), minfo->mb_back_chain->fb.signature);
    return finish(1);
  }
  // The loops the method had: the loops a versioned loop adds are its own
  // versions, not candidates.
  const int candidates = minfo->n_loops;
  for (int i = 0; i < candidates; ++i) {
    loopinformation* linfo = minfo->loop_table[i];
    if (!linfo || givenUpByDriver(minfo, linfo, out)) continue;
    if (!lopt2_optimize_loop(linfo, minfo, result, dfa, trace)) return finish(0);
  }
  minfo->method_attrib |= MATTR_NO_LIVEVAR;
  if ((result->flags & LOPT2_RESULT_VERSIONED) && !rebuildAfterVersioning(minfo, result, dfa, trace))
    return finish(0);
  return finish(1);
}

}  // namespace torvane
