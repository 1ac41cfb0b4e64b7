// The x87 precision mode, rounding through memory, the spill area, and the
// register-level floating-point operations.
#include "jit/torvane/x86/fpu/gen_float_ops.h"

#include "jit/torvane/quadruples/opb_codes.h"
#include "jit/torvane/vm/fpswitch.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/state/frame_offsets.h"

#include <cstdio>
#include <cstring>

namespace torvane {

// ---------------------------------------------------------------- precision

bool is_fp_single_mode(const instgenattribute* st) {
  return (st->flags & (IATTR_FP_SINGLE | IATTR_FP_DOUBLE)) == IATTR_FP_SINGLE;
}

int select_fp_precision_mode(instgenattribute* st) {
  st->flags &= ~(IATTR_FP_SINGLE | IATTR_FP_DOUBLE | IATTR_FP_MARK | IATTR_FP_AREA4 | IATTR_FP_AREA8);
  const methodinformation* m = st->minfo;
  const uint32_t stats = m->fp_stat_flags;
  const int32_t blocks = m->n_bb > 0 ? m->n_bb : 1;
  const bool single = !(stats & (FPSTAT_DOUBLE_ON_STACK | FPSTAT_MAY_CALL)) &&
                      ((stats & FPSTAT_FLOAT_IN_LOOP) || int32_t(m->n_single_fop) / blocks >= 5) &&
                      m->n_invoke == 0 && st->mb->exception_table_length == 0;
  const int mode = single ? IATTR_FP_SINGLE : IATTR_FP_DOUBLE;
  if (m->n_single_fop != 0 && mode == IATTR_FP_DOUBLE) st->flags |= IATTR_FP_AREA4;
  if (m->n_invoke != 0) st->flags |= IATTR_FP_SPILL_USED;
  const bool used = st->flags & IATTR_FP_SPILL_USED;
  if (st->pass == 1 || (used && (st->flags & IATTR_FP_USED8))) st->flags |= IATTR_FP_AREA8;
  if (used && (st->flags & IATTR_FP_USED4)) st->flags |= IATTR_FP_AREA4;
  return mode;
}

int switch_fp_precision_mode(instgenattribute* st, int request) {
  const uint32_t before = st->flags & (IATTR_FP_SINGLE | IATTR_FP_DOUBLE);
  const bool single = is_fp_single_mode(st);
  switch (request) {
    case IATTR_FP_SINGLE:
    case IATTR_FP_DOUBLE:
      if ((request == IATTR_FP_SINGLE) != single)
        gen_fldcw_mm(st, request == IATTR_FP_SINGLE ? FPCW_SINGLE_NEAREST : FPCW_DOUBLE_NEAREST, MEMCLASS_FIXED);
      st->flags = (st->flags & ~(IATTR_FP_SINGLE | IATTR_FP_DOUBLE)) | uint32_t(request);
      break;
    case IATTR_FP_MARK:
      if (single) st->flags |= IATTR_FP_MARK;
      break;
    case 0:
      // A return point: the caller runs at 53 bits; the recorded mode stays.
      if (!(st->flags & IATTR_FP_MARK) && single) gen_fldcw_mm(st, FPCW_DOUBLE_NEAREST, MEMCLASS_FIXED);
      break;
    default:
      JIT_CHECK(0);
  }
  return int(before);
}

void set_fpu_chop(instgenattribute* st) {
  gen_fldcw_mm(st, is_fp_single_mode(st) ? FPCW_SINGLE_CHOP : FPCW_DOUBLE_CHOP, MEMCLASS_FIXED);
}

void restore_fpu_rounding(instgenattribute* st) {
  gen_fldcw_mm(st, is_fp_single_mode(st) ? FPCW_SINGLE_NEAREST : FPCW_DOUBLE_NEAREST, MEMCLASS_FIXED);
}

// ---------------------------------------------------------------- spill area

bool enough_fp_spill_area(const instgenattribute* st, int size) {
  if (st->flags & IATTR_FP_AREA8) return true;
  if (st->flags & IATTR_FP_AREA4) return size == SZ_DWORD;
  return false;
}

int32_t fp_spill_area_offset(const instgenattribute* st) {
  // The lowest of the fixed slots below the saved registers.
  const int saved = st->md ? st->md->n_callee_saved : 0;
  return 4 * saved - getFrameSizeWithoutLocals(st);
}

int32_t alloc_fp_spill_area(instgenattribute* st, int size) {
  JIT_CHECK(size == SZ_DWORD || size == SZ_QWORD);
  st->flags |= (size == SZ_DWORD ? IATTR_FP_USED4 : IATTR_FP_USED8) | IATTR_FP_SPILL_USED;
  JIT_CHECK(enough_fp_spill_area(st, size));
  return fp_spill_area_offset(st);
}

int32_t frame_disp(const instgenattribute* st, int32_t offset) {
  return offset - (st->md ? st->md->current_sp_offset : 0);
}

namespace {

// Frame-slot memory classes: the spill area is a scratch slot, not a local.
constexpr uint32_t kSpillRead = MEMCLASS_FRAME;
constexpr uint32_t kSpillWrite = MEMCLASS_FRAME | Mem_Write_OP;

void store_top(instgenattribute* st, int reg, int size, int32_t disp, uint32_t memClass, int pop) {
  if (size == SZ_DWORD)
    gen_fst_mm4_fr(st, ESP, 0, 0, disp, reg, memClass, pop);
  else
    gen_fst_mm8_fr(st, ESP, 0, 0, disp, reg, memClass, pop);
}

void load_top(instgenattribute* st, int reg, int size, int32_t disp, uint32_t memClass) {
  if (size == SZ_DWORD)
    gen_fld_fr_mm4(st, reg, ESP, 0, 0, disp, memClass);
  else
    gen_fld_fr_mm8(st, reg, ESP, 0, 0, disp, memClass);
}

}  // namespace

void truncate_freg(instgenattribute* st, int reg, const oprnd* op, int size) {
  JIT_CHECK(st_f86(st, reg) == FPR0);
  JIT_CHECK(op || size);
  if (!size) size = is_op_float(*op) ? SZ_DWORD : SZ_QWORD;
  if (op && is_op_local(*op) && (is_op_float(*op) || size == SZ_QWORD)) {
    // The local's own slot rounds the value and writes it back at once.
    const int isDouble = is_op_double(*op);
    gen_move_local_freg(st, op->op_offset, reg, isDouble, 1);
    gen_move_freg_local(st, reg, op->op_offset, isDouble);
    const int slot = reg % NUMBER_OF_FP_WORK_REG;
    if (same_oprnd(st->curr_fp_reg[slot], *op))
      set_curr_fp_reg_flags(st, slot, get_curr_fp_reg_flags(st, slot) & ~RF_DIRTY);
    return;
  }
  // A frame without a spill area rounds through 8 bytes below ESP.
  bool pushed;
  const int32_t disp = frame_disp(st, take_store_slot(st, size, &pushed));
  store_top(st, reg, size, disp, kSpillWrite, 1);
  load_top(st, reg, size, disp, kSpillRead);
  release_store_slot(st, pushed);
}

void truncate_freg_by_size(instgenattribute* st, int reg, int size) {
  st->flags |= (size == SZ_DWORD ? IATTR_FP_USED4 : IATTR_FP_USED8) | IATTR_FP_SPILL_USED;
  truncate_freg(st, reg, nullptr, size);
}

int32_t store_freg_to_fp_spill(instgenattribute* st, int reg, int size, int pop) {
  JIT_CHECK(enough_fp_spill_area(st, size));
  JIT_CHECK(st_f86(st, reg) == FPR0);
  const int32_t offset = alloc_fp_spill_area(st, size);
  store_top(st, reg, size, frame_disp(st, offset), kSpillWrite, pop);
  if (pop) _free_fp_reg(st, reg, 0, 0, 1);
  return offset;
}

// ---------------------------------------------------------------- sequences with their own jumps

namespace {

// A jump inside a sequence to a place not yet emitted.
struct forward_jump {
  uint8_t* place = nullptr;
  int width = 0;
};

forward_jump jump_forward(instgenattribute* st, int cond, int form) {
  _gen_jmp(st, cond, TARGET_PLACEHOLDER, form);
  forward_jump j;
  j.width = form == JMP_SHORT ? 1 : 4;
  if (st->pass != 1) j.place = st->cp - j.width;
  return j;
}

void land(instgenattribute* st, const forward_jump& j) {
  if (!j.place) return;
  const int32_t disp = int32_t(code_position(st) - (j.place + j.width));
  if (j.width == 1) {
    JIT_CHECK(disp >= 0 && disp <= 127);
    *j.place = uint8_t(disp);
  } else {
    memcpy(j.place, &disp, 4);
  }
}

// The maximum (isMax) or minimum of ST(0) (s) and ST(i) (t), i >= 1, into
// t's position, s popped. Ordered and unequal operands are decided by one
// compare; equal or unordered ones (zeros of either sign, NaN) by the run
// time, after the two are brought to ST(0) and ST(1).
void max_min_below_top(instgenattribute* st, int isMax, int i) {
  int eax = -1;
  if (IS_CMOV_SUPPORTED()) {
    _gen_fcomi_fr(st, i, FPR0, 0);
  } else {
    eax = _alloc_int_reg(st, 1u << IREG_EAX, 0);
    _gen_fcom_fr(st, i, FPR0, 0);
    gen_fnstsw_ax(st);
    _gen_sahf(st);
  }
  const forward_jump decided = jump_forward(st, JMP_NE, JMP_SHORT);
  if (i > 1) {
    _gen_fxch_fr_fr(st, 1, 0);
    _gen_fxch_fr_fr(st, i, 0);
    _gen_fxch_fr_fr(st, 1, 0);
  }
  _gen_call_helper(st, isMax ? 34 : 35);
  // The result is on top, the other value below it.
  _gen_fmove_fr_fr(st, 1, 0, 1);
  if (i > 1) _gen_fxch_fr_fr(st, i - 1, 0);
  const forward_jump helperDone = jump_forward(st, JMP_UNCOND, JMP_SHORT);
  land(st, decided);
  // CF: s < t. The maximum keeps t when s < t, the minimum when s > t.
  const forward_jump keepT = jump_forward(st, isMax ? JMP_BL : JMP_AB, JMP_SHORT);
  _gen_fmove_fr_fr(st, i, 0, 1);
  const forward_jump stored = jump_forward(st, JMP_UNCOND, JMP_SHORT);
  land(st, keepT);
  _gen_fstp_st0(st);
  land(st, helperDone);
  land(st, stored);
  if (eax >= 0) _free_int_reg(st, eax, 0, 0, 1);
}

void max_min(instgenattribute* st, int isMax, int treg, int sreg) {
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  if (st_f86(st, sreg) == FPR0) {
    const int i = st_f86(st, treg);
    JIT_CHECK(i >= 1);
    max_min_below_top(st, isMax, i);
  } else {
    // t on top, s below: a copy of s goes on top and is dropped by the
    // sequence; s keeps its place.
    JIT_CHECK(st_f86(st, treg) == FPR0);
    const int copy = _alloc_fp_reg(st, ~0u, 0);
    gen_move_fr_fr(st, copy, sreg, NO_POP);
    max_min_below_top(st, isMax, st_f86(st, treg));
    // The model pops the copy (the sequence did).
    _free_fp_reg(st, copy, 0, 0, 1);
  }
  enter_cs_scope_after_barrier(st, reopen);
}

}  // namespace

void gen_fmax_fr_fr(instgenattribute* st, int treg, int sreg) { max_min(st, 1, treg, sreg); }
void gen_fmin_fr_fr(instgenattribute* st, int treg, int sreg) { max_min(st, 0, treg, sreg); }

void gen_frem_fr_fr(instgenattribute* st, int op, int treg, int sreg, int pop) {
  JIT_CHECK(pop == WITH_POP);
  JIT_CHECK(st_f86(st, treg) == FPR1);
  JIT_CHECK(st_f86(st, sreg) == FPR0);
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  // One free x87 register for the copy of the dividend (a full stack gives
  // up its bottom register).
  _free_fp_reg(st, _alloc_fp_reg(st, ~0u, 0), 0, 0, 1);
  const int copy = _alloc_fp_reg(st, ~0u, 0);
  gen_move_fr_fr(st, copy, treg, NO_POP);
  // Each step reduces the exponent difference by at most 63; C2 says the
  // reduction is incomplete, so the steps repeat until it is done. EAX is
  // taken for the status word before the loop: whatever move frees it runs
  // once, not again after the status word has overwritten AX.
  const int eax = _alloc_int_reg(st, 1u << IREG_EAX, 0);
  uint8_t* again = st->cp;
  if (op == OPB_REM)
    gen_fprem_fr_fr(st, sreg, copy);
  else
    gen_fprem1_fr(st, copy);
  gen_fnstsw_ax(st);
  _gen_test_gr_i4(st, EAX, 0x400, SZ_DWORD);
  _free_int_reg(st, eax, 0, 0, 1);
  _gen_jmp(st, JMP_NE, uint32_t(uintptr_t(again)), JMP_SHORT);
  // The remainder replaces the dividend; the divisor is dropped (its
  // position stays counted for the caller to free).
  gen_move_fr_fr(st, treg, copy, WITH_POP);
  _free_fp_reg(st, copy, 0, 0, 1);
  _gen_fstp_st0(st);
  enter_cs_scope_after_barrier(st, reopen);
}

// ---------------------------------------------------------------- the operation dispatchers

int gen_op_fr_fr(instgenattribute* st, int op, int treg, int sreg, int pop) {
  switch (op) {
    case OPB_ADD:
      return gen_fadd_fr_fr(st, treg, sreg, pop);
    case OPB_SUB:
      return gen_fsub_fr_fr(st, treg, sreg, pop);
    case OPB_MUL:
      return gen_fmul_fr_fr(st, treg, sreg, pop);
    case OPB_DIV:
      return gen_fdiv_fr_fr(st, treg, sreg, pop);
    case OPB_RSUB:
      return gen_fsubr_fr_fr(st, treg, sreg, pop);
    case OPB_RDIV:
      return gen_fdivr_fr_fr(st, treg, sreg, pop);
    case OPB_MAX:
      JIT_CHECK(pop == WITH_POP);
      gen_fmax_fr_fr(st, treg, sreg);
      return 0;
    case OPB_MIN:
      JIT_CHECK(pop == WITH_POP);
      gen_fmin_fr_fr(st, treg, sreg);
      return 0;
    case OPB_IEEEREM:
    case OPB_REM:
      gen_frem_fr_fr(st, op, treg, sreg, pop);
      return 0;
    case OPB_POW: {
      JIT_CHECK(pop == WITH_POP);
      JIT_CHECK(st_f86(st, treg) == FPR1);
      JIT_CHECK(st_f86(st, sreg) == FPR0);
      // The helper keeps every integer register but EAX.
      bool reopen = false;
      leave_cs_scope_for_barrier(st, &reopen);
      const int eax = _alloc_int_reg(st, 1u << IREG_EAX, 0);
      const int n = _gen_call_helper(st, 31);
      _free_int_reg(st, eax, 0, 0, 1);
      enter_cs_scope_after_barrier(st, reopen);
      return n;
    }
    default:
      jit_unsupported_operation("gen_op_fr_fr", op);
  }
}

int gen_op_fr_mm(instgenattribute* st, int op, int treg, int base, int index, int scale, int32_t disp, int size,
                 uint32_t) {
  JIT_CHECK(st_f86(st, treg) == FPR0);
  JIT_CHECK(size == SZ_DWORD || size == SZ_QWORD);
  switch (op) {
    case OPB_ADD:
      return gen_fadd_fr_mm(st, FPR0, base, index, scale, disp, size);
    case OPB_SUB:
      return gen_fsub_fr_mm(st, FPR0, base, index, scale, disp, size);
    case OPB_MUL:
      return gen_fmul_fr_mm(st, FPR0, base, index, scale, disp, size);
    case OPB_DIV:
      return gen_fdiv_fr_mm(st, FPR0, base, index, scale, disp, size);
    case OPB_RSUB:
      return gen_fsubr_fr_mm(st, FPR0, base, index, scale, disp, size);
    case OPB_RDIV:
      return gen_fdivr_fr_mm(st, FPR0, base, index, scale, disp, size);
    default:
      jit_unsupported_operation("gen_op_fr_mm", op);
  }
}

int gen_op_fr(instgenattribute* st, int op, int treg) {
  JIT_CHECK(st_f86(st, treg) == FPR0);
  auto helper = [st](int slot, bool needsRoom) {
    // The helper works in one x87 register above its operand: a full stack
    // gives up its bottom register, an operand-stack value, to its slot
    // (the operand stays on top at its position).
    auto nFree = [st] { return NUMBER_OF_FP_WORK_REG - (st->hw_fp_stack_top - st->hw_fp_stack_bottom); };
    if (needsRoom && nFree() == 0 && st->curr_fp_reg[st->hw_fp_stack_bottom % NUMBER_OF_FP_WORK_REG].op_otype == OP_STACK)
      spillout_hw_fp_stack_bottom(st, 1);
    if (needsRoom) JIT_CHECK(nFree() >= 1);
    bool reopen = false;
    leave_cs_scope_for_barrier(st, &reopen);
    const int eax = _alloc_int_reg(st, 1u << IREG_EAX, 0);
    const int n = _gen_call_helper(st, slot);
    _free_int_reg(st, eax, 0, 0, 1);
    enter_cs_scope_after_barrier(st, reopen);
    return n;
  };
  switch (op) {
    case OPB_NEG:
      return gen_fchs_fr(st, treg);
    case OPB_ABS:
      return gen_fabs_fr(st, treg);
    case OPB_SIN:
      return gen_fsin_fr(st, treg);
    case OPB_COS:
      return gen_fcos_fr(st, treg);
    case OPB_TAN:
      // fptan pushes 1.0 above the tangent.
      return gen_fptan_fr(st, treg) + gen_fpop(st);
    case OPB_SQRT:
      return gen_fsqrt_fr(st, treg);
    case OPB_RINT:
      return gen_frndint_fr(st, treg);
    case OPB_EXP:
      return helper(33, true);
    case OPB_LOG:
      return helper(32, true);
    case OPB_CEIL:
      return helper(37, false);
    case OPB_FLOOR:
      return helper(36, false);
    default:
      jit_unsupported_operation("gen_op_fr", op);
  }
}

bool is_scaled_double_op(int op) { return op == OPB_MUL || op == OPB_DIV || op == OPB_RDIV; }

void scale_freg(instgenattribute* st, int reg, fp_scale factor) {
  static constexpr int offsets[] = {JIT_FP_SCALE_DOWN_OFFSET, JIT_FP_SCALE_UP_OFFSET, JIT_FP_SCALE_SQUARE_OFFSET};
  const int f = _alloc_fp_reg(st, ~0u, 0);
  gen_fld_fr_real10_const(st, f, offsets[factor]);
  gen_fmul_fr_fr(st, reg, f, WITH_POP);
  _free_fp_reg(st, f, 0, 0, 1);
}

}  // namespace torvane
