// Register state at block boundaries: locals dead at a block's entry
// dropped from a block's record.
#include "jit/torvane/reg_manager.h"

#include "jit/torvane/gencode_driver.h"
#include "jit/torvane/jit_debug.h"

namespace torvane {
namespace {

void traceDead(instgenattribute* st, int bbidx, int local, const char* file, int reg) {
  if (!reg_trace_on()) return;
  const jvm::methodblock* mb = st->mb;
  jit_pass_code_printf(st, "    %s.%s%s BB[%d]=>BB[%d]: invalidate dead local[%2d] on %s[%2d]\n",
                       mb ? mb->fb.clazz->name : "?", mb ? mb->fb.name : "?", mb ? mb->fb.signature : "",
                       int(st->curr_bbidx), bbidx, local, file, reg);
}

}  // namespace

void reg_info_entry_invalidate_dead_cache_regs(instgenattribute* st, register_info* r, int bbidx, int allow_pop) {
  if (bbidx == st->curr_bbidx) allow_pop = 0;
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: reg_info_entry_invalidate_dead_cache_regs, bbidx=%d, allow_pop=%d\n", bbidx,
                         allow_pop);
  const uint64_t* live = st->BB_tbl[bbidx]->entry_live_locals;
  if (Is_no_livevar_minfo(st->minfo) || !live) return;
  auto dead = [live](const oprnd& e) { return e.op_otype == OP_LOCAL && !is_local_in_live_set(live, e.op_offset); };
  for (int i = 0; i < NUMBER_OF_INT_REG; ++i) {
    if (!dead(r->curr_int_reg[i])) continue;
    traceDead(st, bbidx, r->curr_int_reg[i].op_offset, "ireg", i);
    r->curr_int_reg[i] = vacant_oprnd();
    set_curr_int_reg_flags(r, i, get_curr_int_reg_flags(r, i) & RF_USED);
  }
  // Dead locals on top leave the stack while allow_pop holds; below the
  // first live entry they keep their place, with no value.
  for (int lv = r->hw_fp_stack_top - 1; lv >= r->hw_fp_stack_bottom; --lv) {
    const int s = lv % NUMBER_OF_FP_WORK_REG;
    if (!dead(r->curr_fp_reg[s])) {
      allow_pop = 0;
      continue;
    }
    traceDead(st, bbidx, r->curr_fp_reg[s].op_offset, "freg", s);
    if (allow_pop) {
      r->curr_fp_reg[s] = vacant_oprnd();
      set_curr_fp_reg_flags(r, s, get_curr_fp_reg_flags(r, s) & RF_USED);
      --r->hw_fp_stack_top;
    } else {
      set_curr_fp_reg_flags(r, s, get_curr_fp_reg_flags(r, s) & (RF_USED | RF_IN_USE));
    }
  }
  JIT_CHECK(r->hw_fp_stack_top >= r->hw_fp_stack_bottom);
}

}  // namespace torvane
