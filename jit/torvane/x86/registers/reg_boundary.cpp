// Register state at block boundaries: a block's record lined up with the
// live integer registers (and with the registers its locals' colours
// allow), and locals dead at a block's entry or exit dropped from a record
// or from the live state.
#include "jit/torvane/x86/registers/reg_manager.h"

#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

#include <utility>

namespace torvane {
namespace {

// A dead local's register emptied, with its trace (toBb -1: the current
// block's exit).
void traceDead(instgenattribute* st, int toBb, int local, const char* file, int reg) {
  if (!reg_trace_on()) return;
  const jvm::methodblock* mb = st->mb;
  const char* cls = mb ? mb->fb.clazz->name : "?";
  const char* name = mb ? mb->fb.name : "?";
  const char* sig = mb ? mb->fb.signature : "";
  if (toBb < 0)
    jit_pass_code_printf(st, "    %s.%s%s BB[%d]: invalidate dead local[%2d] on %s[%2d]\n", cls, name, sig,
                         int(st->curr_bbidx), local, file, reg);
  else
    jit_pass_code_printf(st, "    %s.%s%s BB[%d]=>BB[%d]: invalidate dead local[%2d] on %s[%2d]\n", cls, name, sig,
                         int(st->curr_bbidx), toBb, local, file, reg);
}

void regTraceLine(instgenattribute* st, const char* line) {
  if (reg_trace_on()) jit_pass_code_printf(st, "%s", line);
}

bool deadIn(const uint64_t* live, const oprnd& e) {
  return e.op_otype == OP_LOCAL && !is_local_in_live_set(live, e.op_offset);
}

void dropDeadIntLocals(instgenattribute* st, register_state* s, const uint64_t* live, int toBb) {
  for (int i = 0; i < NUMBER_OF_INT_REG; ++i) {
    if (!deadIn(live, s->curr_int_reg[i])) continue;
    traceDead(st, toBb, s->curr_int_reg[i].op_offset, "ireg", i);
    s->curr_int_reg[i] = vacant_oprnd();
    set_curr_int_reg_flags(s, i, get_curr_int_reg_flags(s, i) & RF_USED);
  }
}

// An x87 slot of the live state holding a dead local keeps its place
// without a value.
void dropDeadFpSlot(instgenattribute* st, int s, const uint64_t* live, int toBb) {
  if (!deadIn(live, st->curr_fp_reg[s])) return;
  traceDead(st, toBb, st->curr_fp_reg[s].op_offset, "freg", s);
  set_curr_fp_reg_flags(st, s, get_curr_fp_reg_flags(st, s) & (RF_USED | RF_IN_USE));
}

// On the live state: dead integer locals leave their registers, dead x87
// locals on the stack keep their place without a value.
void dropDeadLiveLocals(instgenattribute* st, const uint64_t* live, int toBb) {
  dropDeadIntLocals(st, st, live, toBb);
  for (int lv = st->hw_fp_stack_top - 1; lv >= st->hw_fp_stack_bottom; --lv)
    dropDeadFpSlot(st, lv % NUMBER_OF_FP_WORK_REG, live, toBb);
}

constexpr uint32_t kUsedArgumentBits = 0x1ef;
constexpr int kFixedKey = 100;


// The live register i's operand added to the record, which does not hold
// it; an argument the method never uses leaves both instead.
void addCurrent(instgenattribute* st, register_info* r, int i, int for_arg) {
  const int slot = !is_ireg_in_use(r, i) ? i : _reg_info_search_free_ireg(st, r, nullptr, ALL_INT_REGS);
  if (slot < 0) return;
  if (is_ireg_in_reg_bit(r->init_int_reg_status.in_use, slot)) {
    const int k = _reg_info_search_init_free_ireg(st, r, nullptr, ALL_INT_REGS & ~(1u << slot));
    if (k >= 0) {
      r->init_int_reg[k] = r->init_int_reg[slot];
      set_reg_info_init_int_reg_flags(r, k, get_reg_info_init_int_reg_flags(r, slot));
    }
  }
  r->curr_int_reg[slot] = st->curr_int_reg[i];
  set_reg_info_int_reg_flags(r, slot, get_curr_int_reg_flags(st, i));
  r->init_int_reg[slot] = st->init_int_reg[i];
  set_reg_info_init_int_reg_flags(r, slot, get_init_int_reg_flags(st, i));
  if (!for_arg) return;
  const oprnd op = st->curr_int_reg[i];
  JIT_CHECK(op.op_otype == OP_LOCAL);
  const lvar_entry* table = st->minfo->local_var_tbl;
  if (table && (table[op.op_offset].attrib & kUsedArgumentBits)) {
    r->init_int_reg[slot] = op;
    set_reg_info_init_int_reg_flags(r, slot, (get_reg_info_int_reg_flags(r, slot) & ~RF_LAZY) | RF_DIRTY);
    set_reg_info_int_reg_flags(r, slot, (get_reg_info_int_reg_flags(r, slot) & ~RF_LAZY) | RF_DIRTY);
    return;
  }
  if (reg_trace_on())
    jit_pass_code_printf(st, "    invalidate unused arg=[%c%c %2d]\n", shown(op.op_otype), shown(op.op_dtype),
                         int(op.op_offset));
  st->curr_int_reg[i] = vacant_oprnd();
  set_curr_int_reg_flags(st, i, get_curr_int_reg_flags(st, i) & RF_USED);
  r->curr_int_reg[slot] = vacant_oprnd();
  set_reg_info_int_reg_flags(r, slot, get_reg_info_int_reg_flags(r, slot) & RF_USED);
  r->init_int_reg[slot] = vacant_oprnd();
  set_reg_info_init_int_reg_flags(r, slot, get_reg_info_init_int_reg_flags(r, slot) & RF_USED);
}

// The record's integer registers permuted so that each local sits in a
// register its entry colour allows; registers that agree with the live
// state stay.
void followColours(instgenattribute* st, register_info* r, const uint8_t* colours) {
  uint32_t want[NUMBER_OF_INT_REG];
  uint32_t fixed = 0;
  for (int g = 0; g < NUMBER_OF_INT_REG; ++g) {
    want[g] = ALL_INT_REGS;
    if (!is_ireg_in_use(r, g)) continue;
    if (same_oprnd(r->curr_int_reg[g], st->curr_int_reg[g]))
      fixed |= 1u << g;
    else if (r->curr_int_reg[g].op_otype == OP_LOCAL)
      want[g] = colours[r->curr_int_reg[g].op_offset] & ALL_INT_REGS;
  }
  int keys[NUMBER_OF_INT_REG], order[NUMBER_OF_INT_REG];
  for (int g = 0; g < NUMBER_OF_INT_REG; ++g) {
    order[g] = g;
    if (is_ireg_in_reg_bit(fixed, g)) {
      keys[g] = kFixedKey;
      continue;
    }
    want[g] &= ~fixed;
    if (!want[g]) want[g] = ~fixed & ALL_INT_REGS;
    keys[g] = count_int_reg_bits(want[g]);
  }
  sort_reg_keys(keys, order, 0, NUMBER_OF_INT_REG - 1);
  const int nFree = NUMBER_OF_INT_REG - count_int_reg_bits(fixed);
  JIT_CHECK(nFree >= 0);
  for (int k = 0; k < nFree; ++k) {
    const int g = order[k];
    const uint32_t w = want[g] & ~fixed;
    if (is_ireg_in_reg_bit(w, g) || w == 0) {
      fixed |= 1u << g;
      for (int m = k + 1; m < NUMBER_OF_INT_REG; ++m) want[order[m]] &= ~(1u << g);
      continue;
    }
    int s = 0;
    count_int_reg_bits(w, &s);
    fixed |= 1u << s;
    swap_reg_info_ireg_entries(r, g, s, 1);
    want[g] = want[s] & ~(1u << s);
    bool found = false;
    for (int m = k + 1; m < NUMBER_OF_INT_REG; ++m) {
      if (order[m] == s) {
        order[m] = g;
        found = true;
      } else {
        want[order[m]] &= ~(1u << s);
      }
    }
    JIT_CHECK(found || k == NUMBER_OF_INT_REG - 1);
  }
}

}  // namespace

void sort_reg_keys(int* keys, int* regs, int lo, int hi) {
  if (lo >= hi) return;
  const int pivot = keys[hi];
  int i = lo - 1;
  int j = hi;
  for (;;) {
    while (keys[++i] < pivot) {
    }
    while (j > lo && keys[--j] > pivot) {
    }
    if (i >= j) break;
    std::swap(keys[i], keys[j]);
    std::swap(regs[i], regs[j]);
  }
  std::swap(keys[i], keys[hi]);
  std::swap(regs[i], regs[hi]);
  sort_reg_keys(keys, regs, lo, i - 1);
  sort_reg_keys(keys, regs, i + 1, hi);
}

void adjust_register_info(instgenattribute* st, register_info* r, int bbidx, int add_current, int for_arg) {
  JIT_CHECK(!for_arg || add_current);
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: adjust_register_info, bbidx=%d, add_current=%d, for_arg=%d\n", bbidx, add_current,
                         for_arg);
  FILE* trace = st->minfo->channels[CH_CODE];
  dump_reg_info_int_registers(st, trace, r);
  for (int i = 0; i < NUMBER_OF_INT_REG; ++i) {
    if (!is_ireg_in_use(st, i)) continue;
    const int j = reg_info_search_int_reg_of_oprnd(r, st->curr_int_reg[i], 0);
    if (j >= 0 && j != i) swap_reg_info_ireg_entries(r, j, i, 1);
    if (j < 0 && add_current) addCurrent(st, r, i, for_arg);
  }
  if (const auto* colours = static_cast<const uint8_t*>(st->BB_tbl[bbidx]->entry_color_locals)) {
    if (reg_trace_on()) jit_pass_code_printf(st, "    before adjust color\n");
    dump_reg_info_int_registers(st, trace, r);
    dump_entry_color_locals(st, trace, bbidx);
    followColours(st, r, colours);
  }
  dump_reg_info_int_registers(st, trace, r);
}

void reg_info_entry_invalidate_dead_cache_regs(instgenattribute* st, register_info* r, int bbidx, int allow_pop) {
  if (bbidx == st->curr_bbidx) allow_pop = 0;
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: reg_info_entry_invalidate_dead_cache_regs, bbidx=%d, allow_pop=%d\n", bbidx,
                         allow_pop);
  const uint64_t* live = st->BB_tbl[bbidx]->entry_live_locals;
  if (Is_no_livevar_minfo(st->minfo) || !live) return;
  dropDeadIntLocals(st, r, live, bbidx);
  // Dead locals on top leave the stack while allow_pop holds; below the
  // first live entry they keep their place, with no value.
  for (int lv = r->hw_fp_stack_top - 1; lv >= r->hw_fp_stack_bottom; --lv) {
    const int s = lv % NUMBER_OF_FP_WORK_REG;
    if (!deadIn(live, r->curr_fp_reg[s])) {
      allow_pop = 0;
      continue;
    }
    traceDead(st, bbidx, r->curr_fp_reg[s].op_offset, "freg", s);
    if (allow_pop) {
      r->curr_fp_reg[s] = vacant_oprnd();
      set_reg_info_fp_reg_flags(r, s, get_reg_info_fp_reg_flags(r, s) & RF_USED);
      --r->hw_fp_stack_top;
    } else {
      set_reg_info_fp_reg_flags(r, s, get_reg_info_fp_reg_flags(r, s) & (RF_USED | RF_IN_USE));
    }
  }
  JIT_CHECK(r->hw_fp_stack_top >= r->hw_fp_stack_bottom);
}

void save_invalidate_dead_cache_regs(instgenattribute* st, int bbidx) {
  const uint64_t* live = st->BB_tbl[bbidx]->entry_live_locals;
  dropDeadIntLocals(st, st, live, bbidx);
  for (int s = 0; s < NUMBER_OF_FP_WORK_REG; ++s) dropDeadFpSlot(st, s, live, bbidx);
}

void entry_invalidate_dead_cache_regs(instgenattribute* st, int bbidx) {
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: entry_invalidate_dead_cache_regs, bbidx=%d\n", bbidx);
  const bbattribute* bb = st->BB_tbl[bbidx];
  JIT_CHECK(!(bb->attr & BBATTR_UNREACHABLE_CODE) && bb->n_code != 0);
  JIT_CHECK(!Is_no_livevar_minfo(st->minfo));
  if (bb->entry_live_locals) dropDeadLiveLocals(st, bb->entry_live_locals, bbidx);
}

namespace {

// Clears the dirty bit of every integer register of s holding a local (one
// the test accepts) and of every x87 level holding a local.
template <typename IntTest>
void clearDirtyLocals(register_state* s, IntTest intTest) {
  for (int i = 0; i < NUMBER_OF_INT_REG; ++i)
    if (s->curr_int_reg[i].op_otype == OP_LOCAL && intTest(s->curr_int_reg[i].op_offset))
      s->curr_int_reg_status.dirty &= ~(1u << i);
  for (int lv = s->hw_fp_stack_top - 1; lv >= s->hw_fp_stack_bottom; --lv) {
    const int slot = lv % NUMBER_OF_FP_WORK_REG;
    if (s->curr_fp_reg[slot].op_otype == OP_LOCAL) s->curr_fp_reg_status.dirty &= ~(1u << slot);
  }
}

}  // namespace

void clear_dirty_cache_for_try_region(instgenattribute* st) {
  regTraceLine(st, "REG: clear_dirty_int_cache_for_try_region\n");
  regTraceLine(st, "REG: clear_dirty_fp_cache_for_try_region\n");
  JIT_CHECK(st->hw_fp_stack_top - st->hw_fp_stack_bottom < NUMBER_OF_FP_WORK_REG);
  const methodinformation* minfo = st->minfo;
  clearDirtyLocals(st, [minfo](int local) { return is_write_thru_local(minfo, local) != 0; });
}

void clear_dirty_saved_cache_for_try_region(instgenattribute* st, register_info* r) {
  regTraceLine(st, "REG: clear_dirty_saved_int_cache_for_try_region\n");
  regTraceLine(st, "REG: clear_dirty_saved_fp_cache_for_try_region\n");
  clearDirtyLocals(r, [](int) { return true; });
}

void _exit_invalidate_dead_cache_regs(instgenattribute* st, int is_lastop) {
  JIT_CHECK(is_lastop == 0);
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: _exit_invalidate_dead_cache_regs, is_lastop=%d\n", is_lastop);
  const uint64_t* live = st->BB_tbl[st->curr_bbidx]->exit_live_locals;
  if (!Is_no_livevar_minfo(st->minfo) && live) dropDeadLiveLocals(st, live, -1);
}

}  // namespace torvane
