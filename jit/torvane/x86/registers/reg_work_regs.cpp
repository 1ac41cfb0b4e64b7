// x87 work registers of one instruction: a register reserved for the
// generator (kind 'R', hot until freed) is always a push (the operand
// access frees it).
#include "jit/torvane/x86/registers/reg_manager.h"

#include "jit/torvane/vm/jit_debug.h"

namespace torvane {
namespace {

constexpr reg_flags kWorkSet = RF_USED | RF_IN_USE | RF_HOT | RF_VALID;
constexpr reg_flags kWorkCleared = RF_LAZY | RF_DIRTY | RF_REMAT | RF_WRITE_FIRST | RF_SPARE_A | RF_SPARE_S;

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

}  // namespace torvane
