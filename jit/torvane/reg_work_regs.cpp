// x87 work registers of one instruction: a register reserved for the
// generator (kind 'R', hot until freed) is always a push; freeing an x87
// stack entry or work register pops the model (the caller emitted the
// popping instruction).
#include "jit/torvane/reg_manager.h"

#include "jit/torvane/jit_debug.h"

namespace torvane {
namespace {

constexpr reg_flags kWorkSet = RF_USED | RF_IN_USE | RF_HOT | RF_VALID;
constexpr reg_flags kWorkCleared = RF_LAZY | RF_DIRTY | RF_REMAT | RF_WRITE_FIRST | RF_SPARE_A | RF_SPARE_S;
// What a vacant register keeps: only whether it was used.
constexpr reg_flags kVacantKept = RF_USED;

void make_vacant(oprnd& e, reg_flags& f) {
  e = vacant_oprnd();
  f &= kVacantKept;
}

bool keeps_value(const oprnd& e) { return is_op_local(e) || is_op_immediate(e); }

}  // namespace

int _alloc_fp_reg(instgenattribute* st, uint32_t reg_bit, uint32_t non_escape_regs) {
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: _alloc_fp_reg, reg_bit=0x%x, non_escape_regs=0x%x\n", reg_bit, non_escape_regs);
  const int p = _alloc_free_freg(st, reg_bit, non_escape_regs, nullptr, 0);
  JIT_CHECK(p == st->hw_fp_stack_top - 1);
  const int slot = p % NUMBER_OF_FP_WORK_REG;
  st->curr_fp_reg[slot] = {OP_REGISTER, DATA_FLOAT, 0, slot, nullptr};
  set_curr_fp_reg_flags(st, slot, (get_curr_fp_reg_flags(st, slot) | kWorkSet) & ~kWorkCleared);
  return p;
}

void _free_fp_reg(instgenattribute* st, int reg, int invalidate, uint32_t invalid_regs, int spill) {
  JIT_CHECK(reg == st->hw_fp_stack_top - 1);
  JIT_CHECK(invalidate == 0);
  const int slot = reg % NUMBER_OF_FP_WORK_REG;
  reg_flags f = get_curr_fp_reg_flags(st, slot);
  JIT_CHECK((f & RF_IN_USE) && (f & RF_HOT));
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: _free_fp_reg, freg[%2d], invalidate=%d, invalid_regs=%x, spill=%d\n", reg,
                         invalidate, invalid_regs, spill);
  oprnd& e = st->curr_fp_reg[slot];
  JIT_CHECK(is_op_fp_kind(e));
  if (is_op_stack(e)) {
    JIT_CHECK(f & RF_DIRTY);
    if (st->fp_stack_top > 0) --st->fp_stack_top;
  }
  if (is_op_stack(e) || is_op_register(e)) {
    make_vacant(e, f);
    --st->hw_fp_stack_top;
  }
  if (!keeps_value(e)) f &= ~RF_IN_USE;
  f &= ~(RF_HOT | RF_SPARE_A);
  set_curr_fp_reg_flags(st, slot, f);
}

}  // namespace torvane
