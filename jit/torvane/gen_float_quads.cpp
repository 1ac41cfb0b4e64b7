// The floating-point quadruples on locals and constants: moves, the binary
// and unary operations and the conversions to int and long. Each quadruple
// starts from an empty x87 stack (cached values are written back first)
// and leaves it empty: operands are loaded, the result is stored to its
// home slot, which rounds it to float or double. A quadruple with an
// operand on the operand stack is not generated here yet.
#include "jit/torvane/gen_cs_forms.h"
#include "jit/torvane/gen_encoder.h"
#include "jit/torvane/gen_float_ops.h"
#include "jit/torvane/gen_generators.h"
#include "jit/torvane/gen_long_ops.h"
#include "jit/torvane/jit_debug.h"
#include "jit/torvane/opb_codes.h"
#include "jit/torvane/reg_manager.h"

#include <functional>

namespace torvane {
namespace {

bool present(const oprnd* op) { return op && !is_op_vacant(*op); }

void empty_fp_stack(instgenattribute* st) {
  if (st->hw_fp_stack_top != st->hw_fp_stack_bottom) _flush_fp_regs(st, ~0u, 0, 0, 0, 0, st->curr_bbidx);
}

// A new x87 top holding the operand's value.
int push_value(instgenattribute* st, const oprnd& op) {
  const int p = _alloc_fp_reg(st, ~0u, 0);
  const bool isDouble = is_op_double(op);
  if (is_op_local(op)) {
    gen_move_freg_local(st, p, op.op_offset, isDouble);
  } else if (is_op_rawimmediate(op)) {
    // 0.0, 1.0 and (float) 2.0.
    JIT_CHECK(op.op_offset >= 0 && op.op_offset <= 2);
    gen_fld_fr_const(st, p, op.op_offset == 0 ? 0 : 1);
    if (op.op_offset == 2) gen_fadd_fr_fr(st, p, p, NO_POP);
  } else {
    JIT_CHECK(is_op_memimmediate(op));
    if (isDouble)
      gen_fld_fr_mm8(st, p, op.op_offset, 0, 0, 0, MEMCLASS_FIXED);
    else
      gen_fld_fr_mm4(st, p, op.op_offset, 0, 0, 0, MEMCLASS_FIXED);
  }
  return p;
}

// The top stored to a local's home slot (rounded to its type) and popped.
void store_pop(instgenattribute* st, const oprnd& t, int p) {
  JIT_CHECK(is_op_local(t));
  gen_move_local_freg(st, t.op_offset, p, is_op_double(t), 1);
  _free_fp_reg(st, p, 0, 0, 1);
}

bool on_locals(std::initializer_list<const oprnd*> ops) {
  for (const oprnd* op : ops)
    if (present(op) && !is_op_local(*op) && !is_op_immediate(*op)) return false;
  return true;
}

}  // namespace

int gen_fmove(instgenattribute* st, oprnd* t, oprnd* s1, codeattribute**) {
  empty_fp_stack(st);
  store_pop(st, *t, push_value(st, *s1));
  return 0;
}

void gen_fop2(instgenattribute* st, int op, oprnd* t, oprnd* s1, oprnd* s2, codeattribute**) {
  empty_fp_stack(st);
  const int a = push_value(st, *s1);
  const int b = push_value(st, *s2);
  // a op b into a's position; the second operand is popped.
  gen_op_fr_fr(st, op, a, b, WITH_POP);
  _free_fp_reg(st, b, 0, 0, 1);
  store_pop(st, *t, a);
}

void gen_fop1(instgenattribute* st, int op, oprnd* t, oprnd* s1, codeattribute**) {
  empty_fp_stack(st);
  const int a = push_value(st, *s1);
  gen_op_fr(st, op, a);
  store_pop(st, *t, a);
}

void gen_fp_to_int(instgenattribute* st, oprnd* t, oprnd* s1, codeattribute**) {
  empty_fp_stack(st);
  const int a = push_value(st, *s1);
  const int r = _get_rd_int_oprnd(st, *t, 1, -1);
  gen_fr_to_int(st, a, r);
  _gen_fstp_st0(st);
  _free_fp_reg(st, a, 0, 0, 1);
  _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
}

void gen_fp_to_long(instgenattribute* st, oprnd* tl, oprnd* th, oprnd* s1, codeattribute**) {
  empty_fp_stack(st);
  const int a = push_value(st, *s1);
  const int lo = _alloc_int_reg(st, ALL_INT_REGS, 0);
  const int hi = _alloc_int_reg(st, ALL_INT_REGS, 0);
  gen_fr_to_long(st, a, lo, hi);
  _gen_fstp_st0(st);
  _free_fp_reg(st, a, 0, 0, 1);
  if (present(tl)) _assoc_int_oprnd(st, *tl, lo, 0, 0);
  _free_int_reg(st, lo, 0, 0, 1);
  if (present(th)) _assoc_int_oprnd(st, *th, hi, 0, 0);
  _free_int_reg(st, hi, 0, 0, 1);
}

// An int or long value pushed as its words, loaded exactly by fild and
// stored rounded to the target's type.
void gen_int_to_fp(instgenattribute* st, oprnd* t, oprnd* s1, codeattribute**) {
  empty_fp_stack(st);
  if (is_op_rawimmediate(*s1) && (s1->op_offset == 0 || s1->op_offset == 1 || (s1->op_offset == 2 && is_op_float(*t)))) {
    oprnd constant{OP_RAWIMMEDIATE, t->op_dtype, 0, s1->op_offset, nullptr};
    store_pop(st, *t, push_value(st, constant));
    return;
  }
  push_long_word(st, s1, *s1);
  const int p = _alloc_fp_reg(st, ~0u, 0);
  gen_fild_fr_mm(st, p, ESP, 0, 0, 0, SZ_DWORD, MEMCLASS_FRAME);
  gen_addsub_gr_i4(st, ARITH_ADD, ESP, 4);
  store_pop(st, *t, p);
}

void gen_long_to_fp(instgenattribute* st, oprnd* t, oprnd* s1_low, oprnd* s1_high, codeattribute** quad) {
  if (!present(s1_high)) return gen_int_to_fp(st, t, s1_low, quad);
  empty_fp_stack(st);
  push_long_word(st, s1_high, *s1_low);
  push_long_word(st, s1_low, *s1_low);
  const int p = _alloc_fp_reg(st, ~0u, 0);
  gen_fild_fr_mm(st, p, ESP, 0, 0, 0, SZ_QWORD, MEMCLASS_FRAME);
  gen_addsub_gr_i4(st, ARITH_ADD, ESP, 8);
  store_pop(st, *t, p);
}

namespace {

// The Java compare of s1 with s2 into the integer register r (manager
// index): -1, 0 or 1, and nanResult for an unordered pair. The values are
// pushed (s1 on top), compared and popped; outside the scheduling buffer.
void compare_into(instgenattribute* st, int nanResult, int r, const oprnd& s1, const oprnd& s2) {
  const int b = push_value(st, s2);
  const int a = push_value(st, s1);
  const int eax = gStart.hasCmov || r == IREG_EAX ? -1 : _alloc_int_reg(st, 1u << IREG_EAX, 1u << r);
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  if (gStart.hasCmov) {
    _gen_fcomi_fr(st, FPR1, FPR0, 0);
  } else {
    _gen_fcom_fr(st, FPR1, FPR0, 0);
    _gen_fnstsw_ax(st);
    _gen_sahf(st);
  }
  // fstp leaves the processor's flags alone.
  _gen_fstp_st0(st);
  _free_fp_reg(st, a, 0, 0, 1);
  _gen_fstp_st0(st);
  _free_fp_reg(st, b, 0, 0, 1);
  const int re = ireg_to_encoder(r);
  auto jump = [st](int cond) {
    _gen_jmp(st, cond, TARGET_PLACEHOLDER, JMP_SHORT);
    return st->pass == 1 ? nullptr : st->cp - 1;
  };
  auto land = [st](uint8_t* place) {
    if (place) *place = uint8_t(st->cp - (place + 1));
  };
  // Greater: CF and ZF clear; equal: ZF alone; less: CF alone; unordered:
  // both.
  uint8_t* const greater = jump(JMP_AB);
  uint8_t* const equal = jump(JMP_AE);
  uint8_t* const less = jump(JMP_NE);
  _gen_move_gr_i4(st, re, nanResult);
  uint8_t* const end1 = jump(JMP_UNCOND);
  land(greater);
  _gen_move_gr_i4(st, re, 1);
  uint8_t* const end2 = jump(JMP_UNCOND);
  land(equal);
  _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, re, re, SZ_DWORD);
  uint8_t* const end3 = jump(JMP_UNCOND);
  land(less);
  _gen_move_gr_i4(st, re, -1);
  land(end1);
  land(end2);
  land(end3);
  enter_cs_scope_after_barrier(st, reopen);
  if (eax >= 0) _free_int_reg(st, eax, 0, 0, 1);
}

}  // namespace

void gen_fcmp2(instgenattribute* st, int nanResult, oprnd* t, oprnd* s1, oprnd* s2, codeattribute**) {
  empty_fp_stack(st);
  const int r = _get_rd_int_oprnd(st, *t, 1, -1);
  compare_into(st, nanResult, r, *s1, *s2);
  _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
}

void gen_fcmp2_branch(instgenattribute* st, int nanResult, int cond, const oprnd& s1, const oprnd& s2,
                      const std::function<void(int)>& jumpToTarget) {
  empty_fp_stack(st);
  const int r = _alloc_int_reg(st, ALL_INT_REGS, 0);
  compare_into(st, nanResult, r, s1, s2);
  // The compare's answer against 0 decides, NaN included: one jump.
  gen_test_gr_gr(st, ireg_to_encoder(r), ireg_to_encoder(r), SZ_DWORD);
  _free_int_reg(st, r, 0, 0, 1);
  jumpToTarget(cond);
}

// Whether the quadruple's floating-point operands are all locals or
// constants (the only ones these generators take).
bool fp_operands_on_locals(const oprnd* t, const oprnd* s1, const oprnd* s2) { return on_locals({t, s1, s2}); }

}  // namespace torvane
