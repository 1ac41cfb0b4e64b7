// The register manager following operand-stack entries that disappear
// (pops emit nothing: the emitter has consumed the value), the x87 stack
// reshaped around calls and returns, and the small queries asked before an
// instruction form is chosen.
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/state/reg_operands.h"

namespace torvane {

namespace {

int slotOf(int position) { return position % NUMBER_OF_FP_WORK_REG; }

void trace(instgenattribute* st, const char* what, const oprnd& op) {
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: %s, op=[%c%c %2d]\n", what, shown(op.op_otype), shown(op.op_dtype),
                         int(op.op_offset));
}

void intDump(instgenattribute* st) {
  if (reg_dump_on()) dump_int_registers(st, st->minfo->channels[CH_CODE]);
}
void fpDump(instgenattribute* st) {
  if (reg_dump_on()) dump_fp_registers(st, st->minfo->channels[CH_CODE]);
}

void dropInUse(reg_status& status, int reg) { status.in_use &= ~(1u << reg); }

// The x87 model loses its top register.
void dropFpTop(instgenattribute* st) {
  JIT_CHECK(st->hw_fp_stack_top > st->hw_fp_stack_bottom);
  --st->hw_fp_stack_top;
  dropInUse(st->curr_fp_reg_status, slotOf(st->hw_fp_stack_top));
  check_fp_stack(st);
}


// An x87 slot made vacant: only its used mark stays.
void vacateFp(instgenattribute* st, int slot) {
  st->curr_fp_reg[slot] = vacant_oprnd();
  set_curr_fp_reg_flags(st, slot, get_curr_fp_reg_flags(st, slot) & RF_USED);
}

}  // namespace

void pop_int_oprnd(instgenattribute* st, const oprnd& op) {
  JIT_CHECK(is_op_int_kind(op));
  trace(st, "pop_int_oprnd", op);
  if (op.op_otype == OP_STACK) {
    const int r = search_int_reg_of_oprnd(st, op, 0);
    if (r >= 0) dropInUse(st->curr_int_reg_status, r);
    if (st->int_stack_top > 0) --st->int_stack_top;
  }
  intDump(st);
}

void pop_fp_oprnd(instgenattribute* st, const oprnd& op) {
  JIT_CHECK(is_op_fp_kind(op));
  trace(st, "pop_fp_oprnd", op);
  if (op.op_otype == OP_STACK) {
    const int s = search_fp_reg_of_oprnd(st, op, 0);
    if (s >= 0) dropInUse(st->curr_fp_reg_status, s);
    if (st->fp_stack_top > 0) --st->fp_stack_top;
    if (s >= 0) dropFpTop(st);
  }
  fpDump(st);
}

void pop_stack(instgenattribute* st, int icount, int fcount) {
  JIT_CHECK(icount >= 0 && fcount >= 0);
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: pop_stack, INT_STACK_TOP=%d, FP_STACK_TOP=%d, icount=%d, fcount=%d\n",
                         int(st->int_stack_top), int(st->fp_stack_top), icount, fcount);
  for (int i = 0; i < icount; ++i) {
    const int r = search_int_reg_of_kind(st, OP_STACK, st->int_stack_top - 1, 1);
    if (r >= 0) {
      JIT_CHECK(get_curr_int_reg_flags(st, r) & RF_DIRTY);
      dropInUse(st->curr_int_reg_status, r);
    }
    if (st->int_stack_top > 0) --st->int_stack_top;
  }
  for (int i = 0; i < fcount; ++i) {
    const int s = search_fp_reg_of_kind(st, OP_STACK, st->fp_stack_top - 1, 1);
    if (s >= 0) {
      JIT_CHECK(get_curr_fp_reg_flags(st, s) & RF_DIRTY);
      dropInUse(st->curr_fp_reg_status, s);
      dropFpTop(st);
    }
    if (st->fp_stack_top > 0) --st->fp_stack_top;
  }
  if (icount > 0) intDump(st);
  if (fcount > 0) fpDump(st);
}

void reverse_fp_stack_oprnds(instgenattribute* st, const oprnd& op_1, const oprnd& op_2) {
  JIT_CHECK(op_1.op_otype == OP_STACK && op_2.op_otype == OP_STACK);
  JIT_CHECK(is_op_fp_kind(op_1) && is_op_fp_kind(op_2));
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: reverse_fp_stack_oprnds, op1=[%c%c %2d], op2=[%c%c %2d]\n", op_1.op_otype,
                         op_1.op_dtype, int(op_1.op_offset), op_2.op_otype, op_2.op_dtype, int(op_2.op_offset));
  _get_rd_fp_oprnd(st, op_2, 0, -1);
  _get_rd_fp_oprnd(st, op_1, 0, -1);
  const int s1 = search_fp_reg_of_oprnd(st, op_1, 0);
  const int s2 = search_fp_reg_of_oprnd(st, op_2, 0);
  JIT_CHECK(s1 >= 0 && s2 >= 0);
  JIT_CHECK(op_1.op_slot < op_2.op_slot);
  fpDump(st);
  const bool present = is_freg_present(st, s1) || is_freg_present(st, s2);
  // The two values change places; each entry goes with its value.
  set_curr_fp_reg_flags(st, s1, get_curr_fp_reg_flags(st, s1) | RF_DIRTY);
  set_curr_fp_reg_flags(st, s2, get_curr_fp_reg_flags(st, s2) | RF_DIRTY);
  const int p1 = _freg_num(st, s1);
  const int p2 = _freg_num(st, s2);
  swap_freg_entries(st, s1, s2, 0);
  if (present) exchange_fp_positions(st, p1, p2);
  // Each entry is given its value again, no longer reserved.
  _assoc_fp_oprnd(st, op_2, p1, 0, 0);
  _assoc_fp_oprnd(st, op_1, p2, 0, 0);
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: reverse_fp_stack_oprnds end, op1=[%c%c %2d], op2=[%c%c %2d]\n", op_1.op_otype,
                         op_1.op_dtype, int(op_1.op_offset), op_2.op_otype, op_2.op_dtype, int(op_2.op_offset));
}

void restore_spilled_fp_regs(instgenattribute* st, int offset, int has_retval) {
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: restore_spilled_fp_regs, offset=%d, has_retval=%d\n", offset, has_retval);
  fpDump(st);
  JIT_CHECK(st->hw_fp_stack_top == st->hw_fp_stack_bottom);
  JIT_CHECK(offset == 0);
  if (st->n_fp_cache_reg <= 0) return;
  st->hw_fp_stack_bottom = st->hw_fp_stack_top = 0;
  for (int i = 0; i < st->n_fp_cache_reg; ++i) {
    JIT_CHECK(!is_freg_in_use(st, i));
    const oprnd op = st->init_fp_reg[i];
    JIT_CHECK(op.op_otype == OP_LOCAL || op.op_otype == OP_RAWIMMEDIATE);
    set_curr_fp_reg_flags(st, i, get_curr_fp_reg_flags(st, i) | RF_USED | RF_IN_USE);
    ++st->hw_fp_stack_top;
    _load_fp_oprnd(st, i, op);
    // The value the call returned lies above the reloaded registers,
    // outside the model: it stays in ST(0).
    if (has_retval) _gen_fxch_fr_fr(st, FPR0, FPR1);
    _invalidate_fregs(st, i, op);
    st->curr_fp_reg[i] = op;
    set_curr_fp_reg_flags(st, i, (get_init_fp_reg_flags(st, i) & ~RF_DIRTY) | RF_USED | RF_IN_USE);
  }
  fpDump(st);
}

void pop_fp_cache_regs(instgenattribute* st, int is_freturn) {
  if (reg_trace_on()) {
    jit_pass_code_printf(st, "REG: pop_fp_cache_regs, is_freturn=%d\n", is_freturn);
    jit_pass_code_printf(st, "     HW_FP_STACK_TOP=%d, HW_FP_STACK_BOTTOM=%d, FP_STACK_TOP=%d\n",
                         int(st->hw_fp_stack_top), int(st->hw_fp_stack_bottom), int(st->fp_stack_top));
  }
  if (is_freturn) {
    // Surplus entries below the value are dropped: the value (the top)
    // changes places with the lowest entry and the registers above that
    // place are popped; the value then stands for the lowest entry.
    if (st->fp_stack_top > 1) {
      const int top = st->hw_fp_stack_top - 1;
      const int lowest = top - (st->fp_stack_top - 1);
      JIT_CHECK(lowest >= st->hw_fp_stack_bottom);
      gen_fxch_regs(st, top, lowest);
      swap_freg_entries(st, slotOf(top), slotOf(lowest), 0);
      const int32_t name = st->curr_fp_reg[slotOf(top)].op_offset;
      for (int p = top; p > lowest; --p) {
        vacateFp(st, slotOf(p));
        gen_fp_pop(st);
      }
      st->curr_fp_reg[slotOf(lowest)].op_offset = name;
      st->fp_stack_top = 1;
    }
    JIT_CHECK(st->fp_stack_top == 1);
    const int top = st->hw_fp_stack_top - 1;
    const int bottom = st->hw_fp_stack_bottom;
    if (bottom < top) {
      const oprnd value = st->curr_fp_reg[slotOf(top)];
      const reg_flags flags = get_curr_fp_reg_flags(st, slotOf(top));
      gen_fxch_regs(st, top, bottom);
      for (int p = top; p > bottom; --p) {
        vacateFp(st, slotOf(p));
        gen_fp_pop(st);
      }
      st->curr_fp_reg[slotOf(bottom)] = value;
      set_curr_fp_reg_flags(st, slotOf(bottom), flags);
    }
    return;
  }
  // An entry spilled to its frame slot has no register to pop.
  for (; st->fp_stack_top > 0; --st->fp_stack_top) {
    if (st->hw_fp_stack_top == st->hw_fp_stack_bottom) continue;
    vacateFp(st, slotOf(st->hw_fp_stack_top - 1));
    gen_fp_pop(st);
  }
  JIT_CHECK(st->fp_stack_top == 0);
  for (int p = st->hw_fp_stack_top - 1; p >= st->hw_fp_stack_bottom; --p) {
    const oprnd& e = st->curr_fp_reg[slotOf(p)];
    JIT_CHECK(e.op_otype == OP_LOCAL || e.op_otype == OP_RAWIMMEDIATE);
    vacateFp(st, slotOf(p));
    gen_fp_pop(st);
  }
}

int is_int_oprnd_in_reg(const instgenattribute* st, const oprnd& op) { return search_int_reg_of_oprnd(st, op, 0) >= 0; }
int is_fp_oprnd_in_reg(const instgenattribute* st, const oprnd& op) { return search_fp_reg_of_oprnd(st, op, 0) >= 0; }
int find_int_reg_of_oprnd(const instgenattribute* st, const oprnd& op) { return search_int_reg_of_oprnd(st, op, 1); }
int find_fp_reg_of_oprnd(const instgenattribute* st, const oprnd& op) {
  const int s = search_fp_reg_of_oprnd(st, op, 1);
  return s < 0 ? -1 : _freg_num(st, s);
}
int is_int_oprnd_in_hot_reg(const instgenattribute* st, const oprnd& op, int reg) {
  return reg_idx_ok(reg) && is_ireg_in_reg_bit(st->curr_int_reg_status.hot, reg) && find_int_reg_of_oprnd(st, op) == reg;
}
int is_fp_oprnd_in_hot_reg(const instgenattribute* st, const oprnd& op, int reg) {
  return reg >= st->hw_fp_stack_bottom && reg < st->hw_fp_stack_top &&
         is_ireg_in_reg_bit(st->curr_fp_reg_status.hot, slotOf(reg)) && find_fp_reg_of_oprnd(st, op) == reg;
}

void store_int_local_reg(instgenattribute* st, const oprnd& op, int reg) {
  JIT_CHECK(op.op_otype == OP_LOCAL);
  JIT_CHECK(op.op_dtype != '1' && op.op_dtype != '2');
  gen_move_local_ireg(st, op.op_offset, reg, 0, 0);
}

}  // namespace torvane
