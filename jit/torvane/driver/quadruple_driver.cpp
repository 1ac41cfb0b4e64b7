// The quadruple phase (see quadruple_driver.h).
#include "jit/torvane/driver/quadruple_driver.h"

#include "jit/torvane/backend/tile_regalloc.h"
#include "jit/torvane/dataflow/const_table.h"
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_calldom.h"
#include "jit/torvane/dataflow/dfq_constraint_propa.h"
#include "jit/torvane/dataflow/dfq_delayed_index.h"
#include "jit/torvane/dataflow/dfq_livevar.h"
#include "jit/torvane/dataflow/dfq_meantime.h"
#include "jit/torvane/dataflow/dfq_nullcheck.h"
#include "jit/torvane/dataflow/dfq_syncopt.h"
#include "jit/torvane/frontend/bb_goto_elimination.h"
#include "jit/torvane/frontend/bb_straighten.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/loops/lopt2.h"
#include "jit/torvane/optimiser/dfq_reachdef.h"
#include "jit/torvane/optimiser/quadruple_passes.h"
#include "jit/torvane/optimiser/shrink_local_var.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/gencode_quadruple.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/minfo_check.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <cstring>

namespace torvane {
namespace {

constexpr uint32_t kBigRoom = 256 * 1024;

// Without block local tables (level 0, or a method with no locals or no
// operand stack) no register allocation reads the loops', tiles' or inner
// blocks' tables: they are emptied, so that none is used stale.
void clear_register_allocation_tables(methodinformation* minfo) {
  for (int i = 0; i < minfo->n_loops; ++i) {
    loopinformation* loop = minfo->loop_table[i];
    if (!loop) continue;
    loop->n_int_var = loop->n_fp_var = 0;
    loop->int_var_tbl = loop->fp_var_tbl = nullptr;
  }
  auto* tiles = static_cast<tileinformation*>(minfo->tile_table);
  for (int i = 0; tiles && i < minfo->n_tiles; ++i) {
    tiles[i].int_var_tbl = tiles[i].fp_var_tbl = nullptr;
    tiles[i].n_int_var = tiles[i].n_fp_var = 0;
  }
  for (int b = 1; b <= minfo->n_bb - 2; ++b) {
    minfo->bb_table[b]->BB_locals_tbl = nullptr;
    minfo->bb_table[b]->compact_locals = nullptr;
  }
}

class QuadruplePhase {
 public:
  QuadruplePhase(methodinformation* minfo, int* failure) : minfo_(minfo), failure_(failure) {}
  int run();

 private:
  int fail(int code) {
    *failure_ = code;
    minfo_->method_attrib &= ~MATTR_QUADRUPLE;
    return 1;
  }
  void emptyDfsCache() {
    dfa_.dfs_length = 0;
    dfa_.dfs_list = nullptr;
  }
  void rebuildAfterChange() {
    dfa_.flags &= ~DFA_CFG_CHANGED;
    emptyDfsCache();
    rebuild_bb_cfg(minfo_);
  }
  bool optimised() const { return !(minfo_->method_attrib & MATTR_NBCOPT); }
  int optimisingSteps();

  methodinformation* minfo_;
  int* failure_;
  dfa_attr dfa_{};
};

int QuadruplePhase::optimisingSteps() {
  const uint32_t word1 = compileOptWord(1);
  dfa_.flags = DFA_OPTIMISED;
  if (CopyPropa_Q_Optimize(minfo_, &dfa_, 1)) return fail(QFAIL_COPYPROPA_FIRST);
  if (DeadStore_Q_Optimize(minfo_, &dfa_)) return fail(QFAIL_DEADSTORE_FIRST);
  remove_nop_code_attributes(minfo_);
  if (ExplicitNullCheck_Q_Optimize(minfo_, &dfa_)) return fail(QFAIL_EXPLICIT_NULLCHECK);
  bool copyPropagated = false;
  const int iterations = minfo_->n_loops > 0 ? 4 : 3;
  for (int k = 0; k < iterations; ++k) {
    if (dfa_.flags & DFA_CFG_CHANGED) rebuildAfterChange();
    if (NullCheck_Q_Optimize(minfo_, &dfa_)) return fail(QFAIL_NULLCHECK);
    if (ArrayCheck_Q_Optimize(minfo_, &dfa_)) return fail(QFAIL_ARRAYCHECK);
    if (Commoning_Q_Optimize(minfo_, &dfa_)) return fail(QFAIL_COMMONING);
    if (!(dfa_.flags & DFA_ATTR_NEW_CACHE_LVAR)) break;
    copyPropagated = true;
    if (CopyPropa_Q_Optimize(minfo_, &dfa_, 0)) return fail(QFAIL_COPYPROPA_ITERATION);
    if ((dfa_.flags & DFA_DEADSTORE_AGAIN) && DeadStore_Q_Optimize(minfo_, &dfa_)) return fail(QFAIL_EXPLICIT_NULLCHECK);
  }
  if (copyPropagated && CopyPropa_Q_Optimize(minfo_, &dfa_, 0)) return fail(QFAIL_COPYPROPA_LAST);
  dfa_.move_copy = 0;
  if (MoveCopy_Q_Optimize(minfo_, &dfa_)) return fail(QFAIL_MOVE_COPY);
  if (BwdCopyPropa_Q_Optimize(minfo_, &dfa_)) return fail(QFAIL_BWD_COPYPROPA);
  if (!(word1 & OPT1_NLOOPVERSIONING) && !(compileOptWord(2) & OPT2_NLOPT2)) {
    if (Lopt2_Q_Optimize(minfo_, &dfa_, minfo_->channels[CH_IL]) == 0) return fail(QFAIL_LOOP_OPTIMISER);
    check_loop_table(minfo_, minfo_->channels[CH_IL]);
  }
  dfa_.flags |= DFA_BEFORE_SHRINKING;
  if (do_shrinking_and_alias_quadruple(minfo_, &dfa_)) return fail(QFAIL_SHRINKING);
  if (minfo_->mb_back_chain->exception_table_length > 0 || minfo_->n_jsr_entry > 0) dfa_.flags |= DFA_DEADSTORE_AGAIN;
  if ((dfa_.flags & DFA_DEADSTORE_AGAIN) && DeadStore_Q_Optimize(minfo_, &dfa_))
    return fail(QFAIL_DEADSTORE_AFTER_SHRINKING);
  remove_nop_code_attributes(minfo_);
  if (minfo_->channels[CH_DEBUG]) jit_method_debug_printf(minfo_, "===== Result of removing nops =====\n");
  dump_codeattr_except_removed(minfo_, minfo_->channels[CH_DEBUG]);
  // A pass since the last rebuild may have taken blocks out of the graph
  // (a folded branch or null test): the block order is made afresh before
  // the fall-through layout and the later phases read it.
  if (dfa_.flags & DFA_CFG_CHANGED) rebuildAfterChange();
  if (goto_elimination_driver(minfo_)) emptyDfsCache();
  if (!(word1 & OPT1_NDATAFLOW)) {
    ReachDef_Q_DataFlow(minfo_, &dfa_);
    UD_DU_Q_Optimize(minfo_, &dfa_);
    DeadCode_Q_Optimize(minfo_, &dfa_);
    SyncOpt_Q_Optimize(minfo_, &dfa_);
    if (dfa_.flags & DFA_CFG_CHANGED) {
      rebuildAfterChange();
      minfo_->method_attrib |= MATTR_STALE_UD_CHAINS;
    }
  } else {
    minfo_->method_attrib |= MATTR_STALE_UD_CHAINS;
  }
  return 0;
}

int QuadruplePhase::run() {
  const uint32_t word1 = compileOptWord(1);
  const_table_init(minfo_);
  if (generate_quadruple(minfo_) != 0) return fail(QFAIL_GENERATE);
  check_quad_operands(minfo_);
  check_loop_table(minfo_, minfo_->channels[CH_IL]);
  minfo_->method_attrib |= MATTR_STALE_UD_CHAINS;
  int changed = 0;
  if (straighten_basic_blocks(minfo_, 1, &changed)) return fail(QFAIL_STRAIGHTEN);
  if (changed) {
    if (!rebuild_bb_cfg(minfo_)) return fail(QFAIL_REBUILD_CFG);
    if (minfo_->n_loops > 0 && !build_loop_bb_tables(minfo_)) return fail(QFAIL_LOOP_TABLES);
  }
  minfo_->after_bb_straightening = 1;
  dump_method_info(minfo_, minfo_->channels[CH_DEBUG]);
  dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
  dfa_.room_size = minfo_->n_bb > 150 ? 2 * kBigRoom : kBigRoom;
  dfa_.rooms[0] = wmem_alloc(minfo_->wsid, dfa_.room_size);
  dfa_.rooms[1] = wmem_alloc(minfo_->wsid, dfa_.room_size);
  dfa_.flags = optimised() ? DFA_OPTIMISED : 0;
  if (optimised() && optimisingSteps() != 0) return 1;

  if (ArchTransform_Q_Optimize(minfo_, &dfa_)) return fail(QFAIL_ARCH_TRANSFORM);
  NullExceptionPropa_Q_Optimize(minfo_, &dfa_);
  if (minfo_->method_attrib & MATTR_STALE_UD_CHAINS) {
    DeadStore_Q_Optimize(minfo_, &dfa_);
    remove_nop_code_attributes(minfo_);
    ReachDef_Q_DataFlow(minfo_, &dfa_);
  }
  if (generate_Q_lvar_tbl(minfo_)) return fail(QFAIL_LVAR_TABLE);
  minfo_->method_attrib &= ~MATTR_NO_LIVEVAR;
  LiveVar_Q_DataFlow(minfo_, &dfa_);
  if (set_Q_register_constraints(minfo_)) return fail(QFAIL_FIXED_REGISTERS);
  if (athrow_path_analysis(minfo_, &dfa_)) return fail(QFAIL_ATHROW);
  if (!(minfo_->method_attrib & MATTR_NO_BB_LOCAL_TBL)) {
    minfo_->method_attrib |= MATTR_LOCAL_TABLES_COMPACT;
    if (compact_bb_locals(minfo_, minfo_->bb_table[0])) return fail(QFAIL_LOCAL_TABLE_BLOCK0);
    for (int b = 1; b <= minfo_->n_bb - 2; ++b)
      if (compact_bb_locals(minfo_, minfo_->bb_table[b])) return fail(QFAIL_LOCAL_TABLE_BLOCK);
  } else {
    clear_register_allocation_tables(minfo_);
    minfo_->method_attrib |= MATTR_NO_BB_LOCAL_TBL;
  }
  if (!(word1 & OPT1_NDATAFLOW) && optimised()) {
    minfo_->method_attrib &= ~MATTR_NO_MEANTIME;
    if (Meantime_Q_DataFlow(minfo_, &dfa_)) return fail(QFAIL_MEANTIME);
  } else {
    minfo_->method_attrib |= MATTR_NO_MEANTIME;
  }
  if (mark_fix_sp_calls(minfo_)) return fail(QFAIL_LAST_CALL);
  if (optimised()) CallDom_Q_DataFlow(minfo_, &dfa_);
  DelayedIndex_Q_Optimize(minfo_, &dfa_);
  for (int b = 1; b <= minfo_->n_bb - 2; ++b) minfo_->bb_table[b]->entry_color_locals = nullptr;
  if (ConstraintPropa_Q_Optimize(minfo_, &dfa_)) return fail(QFAIL_COPYPROPA_LAST);
  jit_wpool_release(minfo_->wsid_local);
  dump_method_info(minfo_, minfo_->channels[CH_GEN]);
  dump_codeattr(minfo_, minfo_->channels[CH_GEN]);
  jit_debug_hook();
  return 0;
}

}  // namespace

int quadruple_phase_driver(methodinformation* minfo, int* failure) { return QuadruplePhase(minfo, failure).run(); }

}  // namespace torvane
