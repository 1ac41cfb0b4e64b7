// x87 operands for the generators: an operand read onto the x87 stack (a
// local or an immediate becomes a new operand-stack entry, a spilled entry
// is loaded back next to the stack), a copy on a new top, and what a
// generator tells the manager afterwards.
#include "jit/torvane/x86/registers/reg_manager.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

namespace torvane {

namespace {

constexpr reg_flags kPatternMask = RF_IN_USE | RF_HOT | RF_VALID | RF_LAZY | RF_DIRTY | RF_REMAT | RF_WRITE_FIRST |
                                   RF_SPARE_A | RF_SPARE_S;
constexpr reg_flags kStackEntry = RF_USED | RF_IN_USE | RF_HOT | RF_VALID | RF_DIRTY;

int slotOf(int position) { return position % NUMBER_OF_FP_WORK_REG; }
int nFree(const instgenattribute* st) { return NUMBER_OF_FP_WORK_REG - (st->hw_fp_stack_top - st->hw_fp_stack_bottom); }

void setPattern(instgenattribute* st, int slot, reg_flags pattern) {
  set_curr_fp_reg_flags(st, slot, (get_curr_fp_reg_flags(st, slot) & ~kPatternMask) | pattern);
}

// A new operand-stack entry at position p.
void newStackEntry(instgenattribute* st, int p, const oprnd& op) {
  const int slot = slotOf(p);
  st->curr_fp_reg[slot] = oprnd{OP_STACK, op.op_dtype, op.op_slot, st->fp_stack_top, nullptr};
  ++st->fp_stack_top;
  setPattern(st, slot, kStackEntry);
}

void raiseStackTop(instgenattribute* st, const oprnd& op) {
  if (is_op_stack(op) && st->fp_stack_top < op.op_offset + 1) st->fp_stack_top = op.op_offset + 1;
}

int lock(instgenattribute* st, int p, const char* name) {
  const int slot = slotOf(p);
  set_curr_fp_reg_flags(st, slot, get_curr_fp_reg_flags(st, slot) | RF_IN_USE | RF_HOT | RF_USED);
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: %s, returns freg[%2d]\n", name, p);
  if (reg_dump_on()) dump_fp_registers(st, st->minfo->channels[CH_CODE]);
  return p;
}

// A stack entry no register holds, loaded back next to the x87 stack:
// onto a new top when it belongs directly above the top, or moved under
// the bottom when it belongs directly below it (without cache registers).
int reloadStackEntry(instgenattribute* st, const oprnd& op) {
  const int p0 = op.op_offset + st->n_fp_cache_reg;
  if (st->hw_fp_stack_top == st->hw_fp_stack_bottom && st->n_fp_cache_reg < 1)
    st->hw_fp_stack_bottom = st->hw_fp_stack_top = op.op_offset;
  const bool above = p0 == st->hw_fp_stack_top;
  if (st->n_fp_cache_reg < 1)
    JIT_CHECK_TEXT(above || p0 == st->hw_fp_stack_bottom - 1,
                   "((op_offset(op) + N_FP_CACHE_REG) == HW_FP_STACK_TOP) || "
                   "((op_offset(op) + N_FP_CACHE_REG) == (HW_FP_STACK_BOTTOM - 1))");
  else
    JIT_CHECK_TEXT(above, "(op_offset(op) + N_FP_CACHE_REG) == HW_FP_STACK_TOP");
  if (nFree(st) == 0) {
    if (above)
      spillout_hw_fp_stack_bottom(st, 1);
    else
      _spillout_freg(st, st->hw_fp_stack_top - 1, 0);
  }
  JIT_CHECK_TEXT(nFree(st) > 0, "N_FREE_HW_FP_STACK > 0");
  JIT_CHECK(op.op_offset < st->fp_stack_top);
  const int slot = slotOf(p0);
  JIT_CHECK(!((get_curr_fp_reg_flags(st, slot) & RF_IN_USE) && (get_curr_fp_reg_flags(st, slot) & RF_VALID)));
  gen_spillin_freg_stack(st, p0, op.op_slot, op.op_dtype == DATA_DOUBLE);
  _invalidate_fregs(st, slot, op);
  st->curr_fp_reg[slot] = op;
  st->curr_fp_reg[slot].op_dunit = nullptr;
  setPattern(st, slot, kStackEntry);
  return p0;
}

}  // namespace

int _get_rd_fp_oprnd(instgenattribute* st, const oprnd& op, int is_dest, int) {
  JIT_CHECK(is_op_fp_kind(op));
  JIT_CHECK(!is_dest);
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: _get_rd_fp_oprnd, op=[%c%c %2d], pref_regs=ffffffff, is_dest=%d\n",
                         shown(op.op_otype), shown(op.op_dtype), int(op.op_offset), is_dest);
  if (reg_dump_on()) dump_fp_registers(st, st->minfo->channels[CH_CODE]);
  JIT_CHECK(is_op_local(op) || is_op_immediate(op) || is_op_stack(op));
  // An empty stack while cache registers are counted: the refill is tried
  // once, then the operand is placed on the empty stack as it stands (the
  // walk never loops on a refill that brings nothing).
  check_fp_stack(st);
  const int s = _find_fp_oprnd_reg(st, op, is_dest);
  if (s >= 0) {
    raiseStackTop(st, op);
    return lock(st, _freg_num(st, s), "_get_rd_fp_oprnd");
  }
  if (is_op_stack(op)) return lock(st, reloadStackEntry(st, op), "_get_rd_fp_oprnd");
  const int p = _alloc_free_freg(st, 0xFF, 0, &op, 0);
  _load_fp_oprnd(st, slotOf(p), op);
  _invalidate_fregs(st, slotOf(p), op);
  newStackEntry(st, p, op);
  return lock(st, p, "_get_rd_fp_oprnd");
}

int get_wt_fp_oprnd(instgenattribute* st, const oprnd& op, int is_dest) {
  JIT_CHECK(is_op_fp_kind(op));
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: get_wt_fp_oprnd, op=[%c%c %2d], is_dest=%d\n", shown(op.op_otype),
                         shown(op.op_dtype), int(op.op_offset), is_dest);
  check_fp_stack(st);
  const int s = _find_fp_oprnd_reg(st, op, is_dest);
  if (s >= 0) {
    const int p0 = _freg_num(st, s);
    if (is_op_stack(op)) {
      raiseStackTop(st, op);
      return lock(st, p0, "get_wt_fp_oprnd");
    }
    const reg_flags f = get_curr_fp_reg_flags(st, s);
    const int p = _alloc_free_freg(st, 0xFF, 0, &op, 0);
    newStackEntry(st, p, op);
    if (!(f & (RF_LAZY | RF_WRITE_FIRST)) && (f & RF_VALID)) gen_fst_freg(st, p, _freg_num(st, s));
    return lock(st, p, "get_wt_fp_oprnd");
  }
  if (is_op_stack(op)) return lock(st, reloadStackEntry(st, op), "get_wt_fp_oprnd");
  const int p = _alloc_free_freg(st, 0xFF, 0, &op, 0);
  newStackEntry(st, p, op);
  _load_fp_oprnd(st, slotOf(p), op);
  return lock(st, p, "get_wt_fp_oprnd");
}

namespace {


// The slot holds op: in use, valid, no longer reserved; unless with_self
// the value is newer than memory.
void holdFp(instgenattribute* st, int slot, const oprnd& op, int with_self) {
  const reg_flags old = get_curr_fp_reg_flags(st, slot);
  st->curr_fp_reg[slot] = held_entry(op);
  reg_flags f = (old & ~kPatternMask) | RF_USED | RF_IN_USE | RF_VALID;
  f |= with_self ? old & (RF_DIRTY | RF_REMAT) : RF_DIRTY;
  set_curr_fp_reg_flags(st, slot, f);
}

// A local written through (the caller stores it) is no longer dirty.
void writeThroughFp(instgenattribute* st, int slot, const oprnd& op, int write_thru) {
  const reg_flags f = get_curr_fp_reg_flags(st, slot);
  if (write_thru || ((f & RF_DIRTY) && writes_local_through(st, op.op_offset)))
    set_curr_fp_reg_flags(st, slot, f & ~RF_DIRTY);
}

void lowerFpStackTop(instgenattribute* st) {
  if (st->fp_stack_top > 0) --st->fp_stack_top;
}

}  // namespace

void _assoc_fp_oprnd(instgenattribute* st, const oprnd& op, int position, int write_thru, int with_self) {
  const int slot = slotOf(position);
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: _assoc_fp_oprnd, op=[%c%c %2d], freg[%2d], write_thru=%d, with_self=%d\n",
                         shown(op.op_otype), shown(op.op_dtype), int(op.op_offset), position, write_thru, with_self);
  JIT_CHECK(is_op_fp_kind(op));
  JIT_CHECK(is_op_stack(op) || is_op_local(op) || (is_op_immediate(op) && with_self));
  JIT_CHECK(get_curr_fp_reg_flags(st, slot) & RF_HOT);
  JIT_CHECK(!with_self || same_oprnd(st->curr_fp_reg[slot], op));
  if (is_op_stack(op)) {
    check_hidden_stack_assoc(st, true);
    JIT_CHECK(op.op_offset >= 0);
    raiseStackTop(st, op);
    _invalidate_fregs(st, slot, op);
    holdFp(st, slot, op, with_self);
  } else if (const int held = search_fp_reg_of_oprnd(st, op, 0); held >= 0 && held != slot) {
    // The value is already on the stack: the other register takes it over
    // and this one (the top) leaves the model.
    JIT_CHECK(!is_op_immediate(op));
    set_curr_fp_reg_flags(st, held, get_curr_fp_reg_flags(st, held) | RF_DIRTY);
    JIT_CHECK(!is_op_local(st->curr_fp_reg[slot]));
    lowerFpStackTop(st);
    JIT_CHECK(position == st->hw_fp_stack_top - 1);
    st->curr_fp_reg[slot] = vacant_oprnd();
    set_curr_fp_reg_flags(st, slot, get_curr_fp_reg_flags(st, slot) & RF_USED);
    --st->hw_fp_stack_top;
    check_fp_stack(st);
  } else if (held == slot && is_op_immediate(op)) {
    const reg_flags f = get_curr_fp_reg_flags(st, slot);
    set_curr_fp_reg_flags(st, slot, (f & ~(RF_HOT | RF_LAZY | RF_WRITE_FIRST | RF_SPARE_A | RF_SPARE_S)) | RF_USED |
                                        RF_IN_USE | RF_VALID);
  } else if (held == slot) {
    if (is_op_stack(st->curr_fp_reg[slot])) lowerFpStackTop(st);
    holdFp(st, slot, op, with_self);
    if (!with_self) writeThroughFp(st, slot, op, write_thru);
  } else {
    JIT_CHECK(!with_self);
    const oprnd& was = st->curr_fp_reg[slot];
    JIT_CHECK(!(get_curr_fp_reg_flags(st, slot) & RF_VALID) || is_op_stack(was) || is_op_register(was));
    if (is_op_stack(was)) lowerFpStackTop(st);
    holdFp(st, slot, op, 0);
    JIT_CHECK(st->fp_stack_top <= 1);
    writeThroughFp(st, slot, op, write_thru);
    // The one stack entry left goes back on top; the local sinks below it.
    const int below = position - 1;
    if (st->fp_stack_top == 1 && st->hw_fp_stack_top - st->hw_fp_stack_bottom > 1 &&
        position == st->hw_fp_stack_top - 1 && is_op_stack(st->curr_fp_reg[slotOf(below)])) {
      const bool present = is_freg_present(st, slot) || is_freg_present(st, slotOf(below));
      swap_freg_entries(st, slot, slotOf(below), 0);
      if (present) gen_fxch_regs(st, position, below);
    }
  }
  if (reg_dump_on()) dump_fp_registers(st, st->minfo->channels[CH_CODE]);
}

void _free_fp_reg(instgenattribute* st, int position, int invalidate, int invalid_regs, int spill) {
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: _free_fp_reg, freg[%2d], invalidate=%d, invalid_regs=%x, spill=%d\n", position,
                         invalidate, unsigned(invalid_regs), spill);
  JIT_CHECK(invalidate == 0);
  // Only the top leaves the x87 stack; the caller has emitted its pop.
  JIT_CHECK(position == st->hw_fp_stack_top - 1);
  const int slot = slotOf(position);
  JIT_CHECK(is_freg_in_use(st, slot));
  st->curr_fp_reg[slot] = vacant_oprnd();
  set_curr_fp_reg_flags(st, slot, get_curr_fp_reg_flags(st, slot) & RF_USED);
  --st->hw_fp_stack_top;
  check_fp_stack(st);
}

void alloc_and_assoc_fp_stack_top_oprnd(instgenattribute* st, const oprnd& op) {
  JIT_CHECK(is_op_stack(op) && is_op_fp_kind(op));
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: alloc_and_assoc_fp_stack_top_oprnd, op=[%c%c %2d], HW_FP_STACK_TOP=%d\n",
                         shown(op.op_otype), shown(op.op_dtype), int(op.op_offset), int(st->hw_fp_stack_top));
  const int slot = _push_free_freg(st, 0xFF);
  JIT_CHECK(slot >= 0);
  const int p = st->hw_fp_stack_top - 1;
  st->curr_fp_reg[slot] = oprnd{OP_REGISTER, DATA_FLOAT, 0, slot, nullptr};
  set_curr_fp_reg_flags(st, slot, RF_USED | RF_IN_USE | RF_HOT | RF_VALID);
  _assoc_fp_oprnd(st, op, p, 0, 0);
}

int _spillout_fp_oprnd(instgenattribute* st, const oprnd& op, int invalidate_local) {
  JIT_CHECK(is_op_fp_kind(op));
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: _spillout_fp_oprnd, op=[%c%c %2d], invalidate_local=%d\n", shown(op.op_otype),
                         shown(op.op_dtype), int(op.op_offset), invalidate_local);
  const int slot = operand_frame_slot(op);
  const int s = search_fp_reg_of_oprnd(st, op, 0);
  if (s < 0) return slot;
  // Only the top can leave: stored (when it must be) and popped, its slot
  // vacant whatever the kind.
  _spillout_freg(st, s, 0);
  return slot;
}

}  // namespace torvane
