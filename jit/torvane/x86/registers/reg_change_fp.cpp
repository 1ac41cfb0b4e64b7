// The x87 stack brought into the shape a successor's record expects: values
// exchanged with the top, pushed (or, for a local dead at the successor,
// only reserved) and popped (without a store when dead at the block's
// exit), with the live state kept in step with every instruction; and the
// flush that empties the whole x87 stack.
#include "jit/torvane/x86/registers/reg_manager.h"

#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"

namespace torvane {
namespace {

constexpr uint32_t BBATTR_IN_TRY_REGION = 0x20000;

int slotOf(int level) { return level % NUMBER_OF_FP_WORK_REG; }

bool holdsValue(const register_state* s, int slot) {
  const reg_flags f = get_curr_fp_reg_flags(s, slot);
  return (f & RF_VALID) && !(f & (RF_LAZY | RF_WRITE_FIRST));
}

void emptySlot(instgenattribute* st, int slot) {
  st->curr_fp_reg[slot] = vacant_oprnd();
  set_curr_fp_reg_flags(st, slot, get_curr_fp_reg_flags(st, slot) & RF_USED);
}

// Levels a and b change places; one of them is the top. Only slots with a
// value cost an instruction.
void exchangeLevels(instgenattribute* st, int a, int b) {
  if (a == b) return;
  const int top = st->hw_fp_stack_top - 1;
  JIT_CHECK(a == top || b == top);
  if (holdsValue(st, slotOf(a)) || holdsValue(st, slotOf(b))) gen_fxch_regs(st, top, a == top ? b : a);
  swap_freg_entries(st, slotOf(a), slotOf(b), 0);
}

bool deadLocalIn(instgenattribute* st, const oprnd& op, int at_boundary, const uint64_t* set) {
  return at_boundary && op.op_otype == OP_LOCAL && !Is_no_livevar_minfo(st->minfo) && set &&
         !is_local_in_live_set(set, op.op_offset);
}

struct Boundary {
  int at_boundary;
  int curr_bbidx;
  int succ_bbidx;
  // Inside a block the indices may be -1: no block is read then.
  bool deadAtExit(instgenattribute* st, const oprnd& op) const {
    return at_boundary && curr_bbidx >= 0 &&
           deadLocalIn(st, op, at_boundary, st->BB_tbl[curr_bbidx]->exit_live_locals);
  }
  bool deadAtEntry(instgenattribute* st, const oprnd& op) const {
    return at_boundary && succ_bbidx >= 0 &&
           deadLocalIn(st, op, at_boundary, st->BB_tbl[succ_bbidx]->entry_live_locals);
  }
  const bbattribute* successor(const instgenattribute* st) const {
    return at_boundary && succ_bbidx >= 0 ? st->BB_tbl[succ_bbidx] : nullptr;
  }
};

void traceDeadLoad(instgenattribute* st, const oprnd& op) {
  if (reg_trace_on())
    jit_pass_code_printf(st, "    loading dead local op=[%c%c %2d] is supressed at BB boundary\n", shown(op.op_otype),
                         shown(op.op_dtype), int(op.op_offset));
}

// The top leaves the stack: popped without a store when it is a local dead
// at the block's exit (or holds nothing), else written back as needed.
void dropTop(instgenattribute* st, const Boundary& b, int force_spill) {
  const int top = st->hw_fp_stack_top - 1;
  const int slot = slotOf(top);
  const oprnd op = st->curr_fp_reg[slot];
  const bool inUse = is_freg_in_use(st, slot);
  if (inUse && b.deadAtExit(st, op)) {
    if (reg_trace_on())
      jit_pass_code_printf(st, "    saving dead local op=[%c%c %2d] on freg[%2d] is supressed at BB boundary\n",
                           shown(op.op_otype), shown(op.op_dtype), int(op.op_offset), slot);
    gen_fp_pop(st);
  } else if (inUse) {
    _spillout_freg(st, slot, force_spill);
  } else {
    gen_fp_pop(st);
  }
  emptySlot(st, slot);
  check_fp_stack(st);
}

// Pops the tops that the record does not hold.
void popUnwanted(instgenattribute* st, const register_info* r, const Boundary& b) {
  while (st->hw_fp_stack_bottom < st->hw_fp_stack_top) {
    const oprnd& op = st->curr_fp_reg[slotOf(st->hw_fp_stack_top - 1)];
    if (reg_info_search_fp_reg_of_oprnd(r, op, 0) >= 0) break;
    dropTop(st, b, 0);
  }
}

// Pushes the record's entry of level lv onto a new top; the new slot takes
// the record's status word of level lv.
void pushWanted(instgenattribute* st, const register_info* r, int lv, const Boundary& b) {
  const oprnd want = r->curr_fp_reg[slotOf(lv)];
  const int slot = slotOf(st->hw_fp_stack_top);
  auto load = [&] {
    set_curr_fp_reg_flags(st, slot, get_curr_fp_reg_flags(st, slot) | RF_IN_USE);
    ++st->hw_fp_stack_top;
    _load_fp_oprnd(st, slot, want);
  };
  switch (want.op_otype) {
    case OP_LOCAL:
      if (b.deadAtEntry(st, want)) {
        traceDeadLoad(st, want);
        gen_fdecstp(st);
      } else {
        load();
      }
      break;
    case OP_STACK:
      JIT_CHECK(want.op_offset < st->fp_stack_top);
      JIT_CHECK(search_fp_reg_of_oprnd(st, want, 0) < 0);
      load();
      break;
    case OP_RAWIMMEDIATE:
    case OP_MEMIMMEDIATE_X:
    case OP_MEMIMMEDIATE_Y:
      load();
      break;
    default:
      JIT_CHECK(0);
  }
  check_fp_stack(st);
  JIT_CHECK(_invalidate_fregs(st, slot, want) == 0);
  st->curr_fp_reg[slot] = want;
  set_curr_fp_reg_flags(st, slot, get_reg_info_fp_reg_flags(r, slotOf(lv)));
}

// Stores level lv's value to its home without changing the stack.
void storeLevel(instgenattribute* st, int lv) {
  const oprnd op = st->curr_fp_reg[slotOf(lv)];
  const int isDouble = op.op_dtype == DATA_DOUBLE;
  JIT_CHECK(op.op_otype == OP_LOCAL || op.op_otype == OP_STACK);
  auto store = [&](int level, int pop) {
    if (op.op_otype == OP_LOCAL)
      gen_move_local_freg(st, op.op_offset, level, isDouble, pop);
    else
      gen_move_stack_freg(st, op.op_slot, level, isDouble, pop);
  };
  const int top = st->hw_fp_stack_top - 1;
  if (lv == top) {
    store(top, 0);
  } else if (count_free_fp_regs(st, 0xFF) < 1) {
    // A full stack: the value visits the top and returns; the entries
    // stay where they are.
    gen_fxch_regs(st, top, lv);
    store(top, 0);
    gen_fxch_regs(st, top, lv);
  } else {
    // A copy on a new top, stored with pop.
    const int copy = slotOf(st->hw_fp_stack_top);
    set_curr_fp_reg_flags(st, copy, get_curr_fp_reg_flags(st, copy) | RF_IN_USE);
    ++st->hw_fp_stack_top;
    gen_fst_freg(st, st->hw_fp_stack_top - 1, lv);
    store(st->hw_fp_stack_top - 1, 1);
    --st->hw_fp_stack_top;
    emptySlot(st, copy);
    check_fp_stack(st);
  }
}

// A value dirty on the live side and clean in the record: a successor that
// only this block enters, outside try regions, adopts it dirty; otherwise
// it is stored, unless it is a local dead at the block's exit.
void reconcileDirty(instgenattribute* st, register_info* r, int lv, const Boundary& b) {
  const int s = slotOf(lv);
  if (!is_ireg_in_reg_bit(st->curr_fp_reg_status.dirty, s) || is_ireg_in_reg_bit(r->curr_fp_reg_status.dirty, s))
    return;
  const bbattribute* succ = b.successor(st);
  if (succ && !(succ->attr & BBATTR_IN_TRY_REGION) && (succ->n_bwd_entry == 1 || !succ->reg_info)) {
    set_reg_info_fp_reg_flags(r, s, get_reg_info_fp_reg_flags(r, s) | RF_DIRTY);
    return;
  }
  if (!b.deadAtExit(st, st->curr_fp_reg[s])) storeLevel(st, lv);
  st->curr_fp_reg_status.dirty &= ~(1u << s);
}

// The fallback's slot comparison: 1 when every slot either side uses
// agrees.
bool sameSlots(const instgenattribute* st, const register_info* r) {
  for (int s = 0; s < NUMBER_OF_FP_WORK_REG; ++s) {
    const bool liveUsed = st->curr_fp_reg[s].op_dtype && is_ireg_in_reg_bit(st->curr_fp_reg_status.used, s);
    const bool wantUsed = r->curr_fp_reg[s].op_dtype && is_ireg_in_reg_bit(r->curr_fp_reg_status.used, s);
    if (!liveUsed && !wantUsed) continue;
    if (!same_oprnd(st->curr_fp_reg[s], r->curr_fp_reg[s])) return false;
    const reg_flags a = get_curr_fp_reg_flags(st, s);
    const reg_flags w = get_reg_info_fp_reg_flags(r, s);
    if ((a ^ w) & (RF_IN_USE | RF_VALID | RF_LAZY)) return false;
    if ((a & RF_DIRTY) && !(w & RF_DIRTY)) return false;
  }
  return true;
}

void traceLevel(instgenattribute* st, int lv, const oprnd& cur, const oprnd& want) {
  if (reg_trace_on())
    jit_pass_code_printf(st, "    freg[%2d]: curr_op=[%c%c %2d], succ_op=[%c%c %2d]\n", lv, shown(cur.op_otype),
                         shown(cur.op_dtype), int(cur.op_offset), shown(want.op_otype), shown(want.op_dtype),
                         int(want.op_offset));
}

// Level lv gets the record's entry: found above it, or pushed (a full
// stack first gives up the remembered candidate, or lv itself).
void fixLevel(instgenattribute* st, const register_info* r, int lv, const Boundary& b) {
  const oprnd want = r->curr_fp_reg[slotOf(lv)];
  int candidate = -1;
  for (int o = lv + 1; o < st->hw_fp_stack_top; ++o) {
    const oprnd& at = st->curr_fp_reg[slotOf(o)];
    if (reg_trace_on())
      jit_pass_code_printf(st, "    obj_rdx=%d, obj_op=[%c%c %2d]\n", o, shown(at.op_otype), shown(at.op_dtype),
                           int(at.op_offset));
    if (same_oprnd(at, want)) {
      exchangeLevels(st, o, st->hw_fp_stack_top - 1);
      exchangeLevels(st, lv, st->hw_fp_stack_top - 1);
      return;
    }
    if (candidate < 0 && reg_info_search_fp_reg_of_oprnd(r, at, 0) < 0 &&
        same_oprnd(r->curr_fp_reg[slotOf(o)], st->curr_fp_reg[slotOf(st->hw_fp_stack_top - 1)]))
      candidate = o;
  }
  if (st->hw_fp_stack_top - st->hw_fp_stack_bottom == NUMBER_OF_FP_WORK_REG) {
    const int spill = candidate >= 0 ? candidate : lv;
    JIT_CHECK(spill < st->hw_fp_stack_top - 1);
    exchangeLevels(st, spill, st->hw_fp_stack_top - 1);
    dropTop(st, b, 0);
  }
  pushWanted(st, r, lv, b);
  if (lv != st->hw_fp_stack_top - 1) exchangeLevels(st, lv, st->hw_fp_stack_top - 1);
}

}  // namespace

bool is_local_in_live_set(const uint64_t* set, int local) { return (set[local / 64] >> (63 - local % 64)) & 1; }

int gen_fst_freg(instgenattribute* st, int reg, int source) {
  // A new top (reg, counted already) loads the source, addressed as the
  // stack stood before the push; else the top (source) is stored into reg.
  if (st_f86(st, reg) == FPR0) return _gen_fmove_fr_fr(st, FPR0, st_f86(st, source) - 1, NO_POP);
  JIT_CHECK(st_f86(st, source) == FPR0);
  return _gen_fmove_fr_fr(st, st_f86(st, reg), FPR0, NO_POP);
}

void _flush_fp_regs(instgenattribute* st, uint32_t reg_bit, uint32_t non_escape_regs, int force_spill,
                    uint32_t no_force_spill_regs, int at_boundary, int curr_bbidx) {
  if (reg_trace_on())
    jit_pass_code_printf(st,
                         "REG: _flush_fp_regs, reg_bit=0x%x, non_escape_regs=0x%x, force_spill=%d, "
                         "no_force_spill_regs=0x%x\n",
                         reg_bit, non_escape_regs, force_spill, no_force_spill_regs);
  const Boundary b{at_boundary, curr_bbidx, curr_bbidx};
  while (st->hw_fp_stack_top > st->hw_fp_stack_bottom) {
    JIT_CHECK(is_freg_in_use(st, slotOf(st->hw_fp_stack_top - 1)));
    dropTop(st, b, force_spill);
  }
  dump_fp_registers(st, st->minfo->channels[CH_CODE]);
}

fp_call_entries flush_fp_regs_for_call(instgenattribute* st, int curr_bbidx) {
  fp_call_entries saved;
  for (int p = st->hw_fp_stack_bottom; p < st->hw_fp_stack_top; ++p) {
    const int s = slotOf(p);
    if (st->curr_fp_reg[s].op_otype != OP_STACK || !is_freg_in_use(st, s)) continue;
    saved.entry[saved.n] = st->curr_fp_reg[s];
    saved.flags[saved.n] = get_curr_fp_reg_flags(st, s);
    ++saved.n;
  }
  _flush_fp_regs(st, 0xFFFFu, 0, 0, 0, 0, curr_bbidx);
  return saved;
}

void reload_fp_entries_after_call(instgenattribute* st, const fp_call_entries& saved) {
  JIT_CHECK(st->hw_fp_stack_top == st->hw_fp_stack_bottom);
  for (int k = 0; k < saved.n; ++k) {
    const int s = slotOf(st->hw_fp_stack_top);
    set_curr_fp_reg_flags(st, s, get_curr_fp_reg_flags(st, s) | RF_IN_USE);
    ++st->hw_fp_stack_top;
    check_fp_stack(st);
    _load_fp_oprnd(st, s, saved.entry[k]);
    st->curr_fp_reg[s] = saved.entry[k];
    set_curr_fp_reg_flags(st, s, saved.flags[k]);
  }
  if (saved.n) dump_fp_registers(st, st->minfo->channels[CH_CODE]);
}

void gen_change_fp_registers(instgenattribute* st, register_info* r, int at_boundary, int curr_bbidx, int succ_bbidx,
                             int lazy_loaded) {
  (void)lazy_loaded;
  const bbattribute* succ = succ_bbidx >= 0 ? st->BB_tbl[succ_bbidx] : nullptr;
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: gen_change_fp_registers, single_entry=%d, is_generated=%x\n",
                         int(succ && succ->n_bwd_entry == 1), unsigned(succ ? succ->attr & BBATTR_GENERATED : 0));
  FILE* trace = st->minfo->channels[CH_CODE];
  dump_fp_registers(st, trace);
  dump_reg_info_fp_registers(st, trace, r);
  const Boundary b{at_boundary, curr_bbidx, succ_bbidx};

  if (st->hw_fp_stack_top == st->hw_fp_stack_bottom || r->hw_fp_stack_top == r->hw_fp_stack_bottom ||
      st->hw_fp_stack_bottom != r->hw_fp_stack_bottom) {
    if (!sameSlots(st, r)) {
      _flush_fp_regs(st, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, at_boundary, curr_bbidx);
      _load_fp_regs(st, r, at_boundary, succ_bbidx);
    }
    return;
  }

  int lv = st->hw_fp_stack_bottom;
  for (; lv < st->hw_fp_stack_top && lv < r->hw_fp_stack_top; ++lv) {
    popUnwanted(st, r, b);
    if (lv >= st->hw_fp_stack_top) break;
    const oprnd cur = st->curr_fp_reg[slotOf(lv)];
    const oprnd want = r->curr_fp_reg[slotOf(lv)];
    traceLevel(st, lv, cur, want);
    if (!same_oprnd(cur, want)) fixLevel(st, r, lv, b);
    reconcileDirty(st, r, lv, b);
  }
  popUnwanted(st, r, b);
  JIT_CHECK(st->hw_fp_stack_top <= r->hw_fp_stack_top);
  for (lv = st->hw_fp_stack_top; lv < r->hw_fp_stack_top; ++lv) {
    JIT_CHECK(is_freg_in_use(r, slotOf(lv)));
    pushWanted(st, r, lv, b);
  }
  dump_fp_registers(st, trace);
  dump_reg_info_fp_registers(st, trace, r);
  if (reg_trace_on()) jit_pass_code_printf(st, "     gen_change_fp_registers done\n");
}

}  // namespace torvane
