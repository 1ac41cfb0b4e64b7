// The integer generators: two- and one-source operations, moves, compares,
// and the binding of register-passed arguments to their locals.
#include "jit/torvane/x86/generators/gen_int_ops.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/throwers.h"
#include "jit/torvane/x86/blocks/gen_blocks.h"
#include "jit/torvane/x86/datatable/gen_datatable.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/registers/reg_web_propa.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/stubs/gen_exception_stubs.h"

namespace torvane {

namespace {

constexpr int OPB_ADD = 1, OPB_SUB = 2, OPB_MUL = 3, OPB_AND = 4, OPB_OR = 5, OPB_XOR = 6, OPB_MAX = 7, OPB_MIN = 8;
constexpr int OPB_DIV = 12, OPB_REM = 13, OPB_SHL = 14, OPB_SHR = 15, OPB_USHR = 16;
constexpr int OPB_NEG = 19, OPB_I2B = 20, OPB_I2C = 21, OPB_I2S = 22, OPB_ABS = 23, OPB_NOT = 24, OPB_I2Z = 40,
              OPB_BOOLNOT = 42;
constexpr int kAluOf[7] = {-1, ARITH_ADD, ARITH_SUB, -1, ARITH_AND, ARITH_OR, ARITH_XOR};
constexpr uint32_t kNonNegative = 0x200000;

int enc(int reg) { return ireg_to_encoder(reg); }
bool commutative(int op) {
  return op == OPB_ADD || op == OPB_MUL || op == OPB_AND || op == OPB_OR || op == OPB_XOR || op == OPB_MAX ||
         op == OPB_MIN;
}
bool atLastUse(const oprnd& op) { return op.op_dunit && Get_lastuse_tag(op.op_dunit->tag); }
bool fitsInt(const oprnd& op) { return is_op_rawimmediate(op) || is_op_address(op); }

// The frame-slot displacement of a local the instruction may read from
// memory: one no register caches, that the placement leaves there.
bool localInMemory(instgenattribute* st, const oprnd& op, codeattribute** quad, int32_t* disp) {
  if (!is_op_local(op) || !is_op_int(op) || get_memoprnd_def(st, quad, op) || int_oprnd_wants_reg(st, op, quad))
    return false;
  memop_regs m;
  get_memop_regs(st, &m, op, quad);
  if (m.opm_type != OPM_MEMORY) return false;
  fix_memop_local_offset(st, &m, 1);
  *disp = m.offset;
  return true;
}


bool pentiumPro() { return gStart.processorType == PROCESSOR_PENTIUM_PRO; }

// The condition under which a maximum (or minimum) takes the second value.
int takesSecond(int op) { return op == OPB_MAX ? JMP_LT : JMP_GT; }

// r1 = max/min(r1, r2): a conditional move where the processor has one,
// else a jump over the move.
void gen_max_min_gr_gr(instgenattribute* st, int op, int r1, int r2) {
  if (r1 == r2) return;
  _gen_cmp_gr_gr(st, enc(r1), enc(r2));
  if (IS_CMOV_SUPPORTED()) {
    _gen_cmov_gr_gr(st, takesSecond(op), enc(r1), enc(r2));
    return;
  }
  close_cs_scope(st);
  uint8_t* over = gen_short_jump_forward(st, op == OPB_MAX ? JMP_GT : JMP_LT);
  _gen_move_gr_gr(st, enc(r1), enc(r2));
  land_short_jump(st, over);
  open_cs_scope(st);
}

// r = max/min(r, value): the value in a free register moved in
// conditionally, else a jump over the load of the value.
void gen_max_min_gr_i4(instgenattribute* st, int op, int r, int32_t value) {
  const uint32_t others = ALL_INT_REGS & ~(1u << r);
  if (IS_CMOV_SUPPORTED() && count_free_int_regs(st, others) > 0) {
    const int t = _alloc_int_reg(st, others, 0);
    _gen_move_gr_i4(st, enc(t), value);
    _gen_cmp_gr_i4(st, enc(r), value);
    _gen_cmov_gr_gr(st, takesSecond(op), enc(r), enc(t));
    _free_int_reg(st, t, 0, 0, 1);
    return;
  }
  _gen_cmp_gr_i4(st, enc(r), value);
  close_cs_scope(st);
  uint8_t* over = gen_short_jump_forward(st, op == OPB_MAX ? JMP_GT : JMP_LT);
  _gen_move_gr_i4(st, enc(r), value);
  land_short_jump(st, over);
  open_cs_scope(st);
}

// The positions of the set bits of value above bit 0, lowest first.
int bit_positions(int* pos, uint32_t value) {
  int n = 0;
  for (int count = 1; value > 1; ++count) {
    value >>= 1;
    if (value & 1) pos[n++] = count;
  }
  return n;
}

// r *= value by shifts and adds where the magnitude is 1 + 2^p (+ 2^q) or
// 2^p + 2^q; answers 0, having emitted nothing, for any other value or
// when no register is free for the shifted copies.
int gen_mul_strength_reduction(instgenattribute* st, int r, int32_t value) {
  if (count_free_int_regs(st, ALL_INT_REGS) == 0 || value == INT32_MIN) return 0;
  const uint32_t a = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
  const uint32_t others = ALL_INT_REGS & ~(1u << r);
  int pos[32] = {};
  int temps[2] = {-1, -1};
  if (a & 1) {
    const int n = bit_positions(pos, a - 1);
    jit_pass_gen_printf(st, "  strength reduction val=%d, count=%d, pos[0]=%d\n", value, n, pos[0]);
    if (n == 2) {
      temps[0] = _alloc_int_reg(st, others, 0);
      temps[1] = _alloc_int_reg(st, others & ~(1u << temps[0]), 0);
      _gen_move_gr_gr(st, enc(temps[0]), enc(r));
      _gen_move_gr_gr(st, enc(temps[1]), enc(r));
      _gen_SHIFT_gr_i4(st, SHIFT_SAL, enc(r), pos[0]);
      _gen_SHIFT_gr_i4(st, SHIFT_SAL, enc(temps[0]), pos[1]);
      _gen_ARITHMETIC_gr_gr(st, ARITH_ADD, enc(r), enc(temps[1]), SZ_DWORD);
      _gen_ARITHMETIC_gr_gr(st, ARITH_ADD, enc(r), enc(temps[0]), SZ_DWORD);
    } else if (n == 1) {
      temps[0] = _alloc_int_reg(st, others, 0);
      _gen_move_gr_gr(st, enc(temps[0]), enc(r));
      _gen_SHIFT_gr_i4(st, SHIFT_SAL, enc(r), pos[0]);
      _gen_ARITHMETIC_gr_gr(st, ARITH_ADD, enc(r), enc(temps[0]), SZ_DWORD);
    } else {
      return 0;
    }
  } else {
    const int n = bit_positions(pos, a);
    jit_pass_gen_printf(st, "  strength reduction val=%d, count=%d\n", value, n);
    if (n != 2) return 0;
    temps[0] = _alloc_int_reg(st, others, 0);
    _gen_move_gr_gr(st, enc(temps[0]), enc(r));
    _gen_SHIFT_gr_i4(st, SHIFT_SAL, enc(r), pos[0]);
    _gen_SHIFT_gr_i4(st, SHIFT_SAL, enc(temps[0]), pos[1]);
    _gen_ARITHMETIC_gr_gr(st, ARITH_ADD, enc(r), enc(temps[0]), SZ_DWORD);
  }
  if (value < 0) _gen_neg_gr(st, enc(r));
  for (int t : temps)
    if (t >= 0) _free_int_reg(st, t, 0, 0, 1);
  return 1;
}

// EDX = the sign of EAX ahead of an idiv: zero for a dividend known not to
// be negative, else cdq (a move and a shift on the processors before the
// Pentium Pro).
void gen_sign_extend_eax(instgenattribute* st, bool nonNegative) {
  if (nonNegative)
    _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, EDX, EDX, SZ_DWORD);
  else
    gen_cdq(st);
}

int log2_of_pow2(int32_t value) {
  if (value <= 0 || (value & (value - 1))) return -1;
  int k = 0;
  while ((1 << k) != value) ++k;
  if (k > 30) return -1;
  jit_debug_printf("%d is 2**%d\n", value, k);
  return k;
}

}  // namespace

// ---------------------------------------------------------------- building blocks

void gen_op_gr_i4(instgenattribute* st, int op, int r, int32_t value) {
  switch (op) {
    case OPB_ADD: case OPB_SUB: case OPB_AND: case OPB_OR: case OPB_XOR:
      if ((op == OPB_ADD || op == OPB_SUB || op == OPB_OR || op == OPB_XOR) && value == 0) return;
      if (op == OPB_AND && value == -1) return;
      if (op == OPB_AND && value == 0) {
        _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, enc(r), enc(r), SZ_DWORD);
        return;
      }
      _gen_ARITHMETIC_gr_i4(st, kAluOf[op], enc(r), value, SZ_DWORD);
      return;
    case OPB_MUL: {
      if (value == 0) {
        _gen_move_gr_i4(st, enc(r), 0);
        return;
      }
      if (value == 1) return;
      if (value == -1) {
        _gen_neg_gr(st, enc(r));
        return;
      }
      const int k = log2_of_pow2(value);
      if (k >= 1) {
        _gen_SHIFT_gr_i4(st, SHIFT_SAL, enc(r), k);
        return;
      }
      if (value == 3 || value == 5 || value == 9) {
        _gen_lea_gr_mm(st, enc(r), enc(r), enc(r), value - 1, 0);
        return;
      }
      if (!pentiumPro() && gen_mul_strength_reduction(st, r, value)) return;
      _gen_imul_gr_i4(st, enc(r), value);
      return;
    }
    case OPB_MAX: case OPB_MIN: gen_max_min_gr_i4(st, op, r, value); return;
    default: jit_unsupported_operation("gen_op_gr_i4", op);
  }
}

void gen_op_gr_gr(instgenattribute* st, int op, int r1, int r2) {
  switch (op) {
    case OPB_ADD: case OPB_SUB: case OPB_AND: case OPB_OR: case OPB_XOR:
      _gen_ARITHMETIC_gr_gr(st, kAluOf[op], enc(r1), enc(r2), SZ_DWORD);
      return;
    case OPB_MUL: _gen_imul_gr_gr(st, enc(r1), enc(r2)); return;
    case OPB_MAX: case OPB_MIN: gen_max_min_gr_gr(st, op, r1, r2); return;
    default: jit_unsupported_operation("gen_op_gr_gr", op);
  }
}

// ---------------------------------------------------------------- two sources

namespace {

// r op= s: an immediate, a local read from its frame slot (the
// operations with a memory-source form), or a register.
void gen_op_gr_src(instgenattribute* st, int op, int r, const oprnd& s, codeattribute** quad) {
  if (fitsInt(s)) {
    gen_op_gr_i4(st, op, r, s.op_offset);
    return;
  }
  int32_t disp;
  if (get_memoprnd_def(st, quad, s)) {
    // The load folded in: the field or static read by the operation itself.
    memop_regs m;
    get_memop_regs(st, &m, s, quad);
    gen_arithmetic_gr_mm(st, kAluOf[op], enc(r), m.breg, m.ireg, m.scale, m.offset, m.mem_class);
    release_memop_regs(st, &m);
    return;
  }
  if (op >= OPB_ADD && op <= OPB_XOR && kAluOf[op] >= 0 && localInMemory(st, s, quad, &disp)) {
    _gen_ARITHMETIC_gr_mm(st, kAluOf[op], enc(r), ESP, 0, 0, disp);
    return;
  }
  const int r2 = _get_rd_int_oprnd(st, s, 0, -1);
  gen_op_gr_gr(st, op, r, r2);
  if (r2 != r) _free_int_reg(st, r2, 0, 0, 1);
}

// target op= source, the target one of the operation's sources. A target
// local the placement leaves in its frame slot is changed there (add, sub,
// and, or, xor with an immediate or a register).
void gen_op2_II(instgenattribute* st, int op, oprnd* t, oprnd* s, codeattribute** quad) {
  jit_pass_gen_printf(st, "gen_op2_II\n");
  int32_t disp;
  if (op >= OPB_ADD && op <= OPB_XOR && kAluOf[op] >= 0 && !same_oprnd(*t, *s) && !get_memoprnd_def(st, quad, *s) &&
      localInMemory(st, *t, quad, &disp)) {
    const uint32_t slot = frame_write_class(st, MEMCLASS_LOCAL | MEMCLASS_FRAME);
    if (fitsInt(*s)) {
      gen_arithmetic_mm_i4_4(st, kAluOf[op], ESP, 0, 0, disp, s->op_offset, slot);
    } else {
      const int r2 = _get_rd_int_oprnd(st, *s, 0, -1);
      // The displacement once the register is loaded.
      if (localInMemory(st, *t, quad, &disp)) {
        gen_arithmetic_mm_gr4(st, kAluOf[op], ESP, 0, 0, disp, enc(r2), slot);
        _free_int_reg(st, r2, 0, 0, 1);
        invalidate_lastuse_reg(st, *s);
        return;
      }
      const int r = _get_rd_int_oprnd(st, *t, 0, -1);
      gen_op_gr_gr(st, op, r, r2);
      if (r2 != r) _free_int_reg(st, r2, 0, 0, 1);
      _assoc_int_oprnd(st, *t, r, 0, 0);
      _free_int_reg(st, r, 0, 0, 1);
    }
    invalidate_lastuse_reg(st, *s);
    return;
  }
  const int r = _get_rd_int_oprnd(st, *t, 0, -1);
  gen_op_gr_src(st, op, r, *s, quad);
  _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
  if (!same_oprnd(*s, *t)) invalidate_lastuse_reg(st, *s);
}

// Division or remainder by a constant; answers false for a divisor whose
// zero test or fault needs the exception stubs.
bool divremConst(instgenattribute* st, int op, oprnd* t, oprnd* s1, int32_t v, codeattribute** quad) {
  if (v == 1 || v == -1) {
    // x / -1 is the negation, which keeps the minimum value as the
    // language defines it (an idiv would fault); x % ±1 is 0.
    int r;
    if (op == OPB_REM) {
      r = _get_rd_int_oprnd(st, *t, 1, -1);
      _gen_move_gr_i4(st, enc(r), 0);
    } else if (same_oprnd(*t, *s1) || (is_op_local(*s1) && atLastUse(*s1))) {
      r = _get_rd_int_oprnd(st, *s1, 0, -1);
      if (v == -1) _gen_neg_gr(st, enc(r));
    } else {
      r = get_wt_int_oprnd(st, *s1, 0, 1);
      if (v == -1) _gen_neg_gr(st, enc(r));
    }
    _assoc_int_oprnd(st, *t, r, 0, 0);
    _free_int_reg(st, r, 0, 0, 1);
    if (!same_oprnd(*s1, *t)) invalidate_lastuse_reg(st, *s1);
    return true;
  }
  const bool nonNegative = ((*quad)->op & kNonNegative) != 0;
  if (const int k = log2_of_pow2(v); k >= 1) {
    // A power of two 2^k: shifts and masks instead of idiv. A negative x
    // is biased by 2^k - 1 first (t = x >> 31 >>> 32 - k, for 2 the sign
    // bit x >>> 31 alone), so that the quotient rounds toward zero and the
    // remainder keeps x's sign: x / 2^k = (x + t) >> k,
    // x % 2^k = ((x + t) & (2^k - 1)) - t.
    const int r = get_wt_int_oprnd(st, *s1, 0, 1);
    if (nonNegative) {
      if (op == OPB_REM) _gen_ARITHMETIC_gr_i4(st, ARITH_AND, enc(r), v - 1, SZ_DWORD);
      else _gen_SHIFT_gr_i4(st, SHIFT_SAR, enc(r), k);
    } else {
      const int bias = _alloc_int_reg(st, ALL_INT_REGS & ~(1u << r), 0);
      _gen_move_gr_gr(st, enc(bias), enc(r));
      if (k > 1) _gen_SHIFT_gr_i4(st, SHIFT_SAR, enc(bias), 31);
      _gen_SHIFT_gr_i4(st, SHIFT_SHR, enc(bias), 32 - k);
      _gen_ARITHMETIC_gr_gr(st, ARITH_ADD, enc(r), enc(bias), SZ_DWORD);
      if (op == OPB_REM) {
        _gen_ARITHMETIC_gr_i4(st, ARITH_AND, enc(r), v - 1, SZ_DWORD);
        _gen_ARITHMETIC_gr_gr(st, ARITH_SUB, enc(r), enc(bias), SZ_DWORD);
      } else {
        _gen_SHIFT_gr_i4(st, SHIFT_SAR, enc(r), k);
      }
      _free_int_reg(st, bias, 0, 0, 1);
    }
    _assoc_int_oprnd(st, *t, r, 0, 0);
    _free_int_reg(st, r, 0, 0, 1);
    if (!same_oprnd(*s1, *t)) invalidate_lastuse_reg(st, *s1);
    return true;
  }
  const int eax = atLastUse(*s1) || same_oprnd(*t, *s1) ? _set_rd_int_oprnd(st, *s1, 1u << IREG_EAX, 0, 0)
                                                        : set_wt_int_oprnd(st, *s1, 1u << IREG_EAX, 0, 0, 1);
  JIT_CHECK(eax == IREG_EAX);
  const int edx = _alloc_int_reg(st, 1u << IREG_EDX, 0);
  JIT_CHECK(edx == IREG_EDX);
  const int d = _alloc_int_reg(st, ALL_INT_REGS & ~((1u << IREG_EAX) | (1u << IREG_EDX)), 0);
  gen_sign_extend_eax(st, nonNegative);
  _gen_move_gr_i4(st, enc(d), v);
  _gen_idiv_gr(st, enc(d));
  _free_int_reg(st, d, 0, 0, 1);
  // The dividend's cached copy is gone with the idiv.
  const int result = op == OPB_DIV ? IREG_EAX : IREG_EDX;
  const int other = op == OPB_DIV ? IREG_EDX : IREG_EAX;
  _free_int_reg(st, other, 1, ALL_INT_REGS, 0);
  _assoc_int_oprnd(st, *t, result, 0, 0);
  _free_int_reg(st, result, 0, 0, 1);
  return true;
}

bool gen_divrem_const(instgenattribute* st, int op, oprnd* t, oprnd* s1, int32_t v, codeattribute** quad) {
  if (v == 0) return false;
  // The instructions are emitted as they stand: whatever still waits in the
  // scheduling window goes into the code first.
  close_cs_scope(st);
  const bool done = divremConst(st, op, t, s1, v, quad);
  open_cs_scope(st);
  return done;
}

// Division or remainder by a value known only at run time. A zero divisor
// throws the arithmetic exception; a divisor of -1 takes the negation (the
// minimum value divided by -1 is itself, remainder 0) where an idiv would
// fault.
void gen_divrem_var(instgenattribute* st, int op, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quad) {
  const bool nonNegative = ((*quad)->op & kNonNegative) != 0;
  const uint32_t notEaxEdx = ALL_INT_REGS & ~((1u << IREG_EAX) | (1u << IREG_EDX));
  const int d = _set_rd_int_oprnd(st, *s2, notEaxEdx, 0, 0);
  int eax;
  if (same_oprnd(*s1, *s2)) {
    // One value as dividend and divisor: a copy of it in EAX.
    eax = _alloc_int_reg(st, 1u << IREG_EAX, 1u << d);
    _gen_move_gr_gr(st, EAX, enc(d));
  } else {
    eax = atLastUse(*s1) || same_oprnd(*t, *s1) ? _set_rd_int_oprnd(st, *s1, 1u << IREG_EAX, 1u << d, 0)
                                                : set_wt_int_oprnd(st, *s1, 1u << IREG_EAX, 1u << d, 0, 1);
  }
  JIT_CHECK(eax == IREG_EAX);
  const int edx = _alloc_int_reg(st, 1u << IREG_EDX, (1u << d) | (1u << IREG_EAX));
  JIT_CHECK(edx == IREG_EDX);
  close_cs_scope(st);
  gen_test_and_throw_exception(st, JMP_EQ, TEST_GR_GR, enc(d), 0, 0, SZ_DWORD, EXCEPTION_DIV0, 0, 0);
  _gen_cmp_gr_i4(st, enc(d), -1);
  uint8_t* notMinusOne = gen_short_jump_forward(st, JMP_NE);
  if (op == OPB_DIV)
    _gen_neg_gr(st, EAX);
  else
    _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, EDX, EDX, SZ_DWORD);
  uint8_t* done = gen_short_jump_forward(st, JMP_UNCOND);
  land_short_jump(st, notMinusOne);
  gen_sign_extend_eax(st, nonNegative);
  _gen_idiv_gr(st, enc(d));
  land_short_jump(st, done);
  open_cs_scope(st);
  _free_int_reg(st, d, 0, 0, 1);
  const int result = op == OPB_DIV ? IREG_EAX : IREG_EDX;
  const int other = op == OPB_DIV ? IREG_EDX : IREG_EAX;
  _free_int_reg(st, other, 1, ALL_INT_REGS, 0);
  if (is_op_vacant(*t)) {
    _free_int_reg(st, result, 1, ALL_INT_REGS, 0);
  } else {
    _assoc_int_oprnd(st, *t, result, 0, 0);
    _free_int_reg(st, result, 0, 0, 1);
  }
  if (!same_oprnd(*s2, *t)) invalidate_lastuse_reg(st, *s2);
}

void gen_shift_op(instgenattribute* st, int op, oprnd* t, oprnd* s1, oprnd* s2) {
  JIT_CHECK(!is_op_vacant(*t));
  const int kind = op == OPB_SHL ? SHIFT_SAL : op == OPB_SHR ? SHIFT_SAR : SHIFT_SHR;
  if (fitsInt(*s2)) {
    const int r = (is_op_local(*s1) && atLastUse(*s1)) || same_oprnd(*t, *s1) ? _get_rd_int_oprnd(st, *s1, 0, -1)
                                                                             : get_wt_int_oprnd(st, *s1, 0, 1);
    // The processor uses the low five bits of the count, as the language does.
    if ((s2->op_offset & 31) != 0) _gen_SHIFT_gr_i4(st, kind, enc(r), s2->op_offset & 31);
    _assoc_int_oprnd(st, *t, r, 0, 0);
    _free_int_reg(st, r, 0, 0, 1);
    if (!same_oprnd(*s1, *t)) invalidate_lastuse_reg(st, *s1);
    return;
  }
  const uint32_t notEcx = ALL_INT_REGS & ~(1u << IREG_ECX);
  const int r = (is_op_local(*s1) && atLastUse(*s1)) || same_oprnd(*t, *s1)
                    ? _set_rd_int_oprnd(st, *s1, notEcx, 0, 0)
                    : set_wt_int_oprnd(st, *s1, notEcx, 0, 0, 1);
  int c;
  if (same_oprnd(*s1, *s2)) {
    // One value as operand and count: a copy of it in ECX.
    c = _alloc_int_reg(st, 1u << IREG_ECX, 1u << r);
    _gen_move_gr_gr(st, ECX, enc(r));
  } else {
    c = _set_rd_int_oprnd(st, *s2, 1u << IREG_ECX, 1u << r, 0);
  }
  JIT_CHECK(c == IREG_ECX);
  _gen_SHIFT_gr_cl(st, kind, enc(r));
  _free_int_reg(st, c, 0, 0, 1);
  _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
  if (!same_oprnd(*s2, *t)) invalidate_lastuse_reg(st, *s2);
  if (!same_oprnd(*s1, *t)) invalidate_lastuse_reg(st, *s1);
}

}  // namespace

int gen_iop2_checked(instgenattribute* st, int op, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quad) {
  if (op == OPB_SHL || op == OPB_SHR || op == OPB_USHR) {
    gen_shift_op(st, op, t, s1, s2);
    return QUAD_GENERATED;
  }
  if (op == OPB_DIV || op == OPB_REM) {
    if (!is_op_rawimmediate(*s2)) {
      gen_divrem_var(st, op, t, s1, s2, quad);
      return QUAD_GENERATED;
    }
    if (s2->op_offset == 0) {
      // A constant zero divisor: the quadruple always throws. A dividend on
      // the operand stack is taken off it first.
      if (is_op_stack(*s1)) _free_int_reg(st, _get_rd_int_oprnd(st, *s1, 0, -1), 0, 0, 1);
      gen_test_and_throw_exception(st, JMP_UNCOND, CMP_NONE, 0, 0, 0, SZ_DWORD, EXCEPTION_DIV0, 0, 0);
      return QUAD_GENERATED;
    }
    if (is_op_vacant(*t)) return QUAD_NOT_BUILT;
    return gen_divrem_const(st, op, t, s1, s2->op_offset, quad) ? QUAD_GENERATED : QUAD_NOT_BUILT;
  }
  if (op < OPB_ADD || op > OPB_MIN) return QUAD_NOT_BUILT;
  JIT_CHECK(!is_op_vacant(*t));
  // A second source folded from a load stays the second source.
  const bool folded = get_memoprnd_def(st, quad, *s2) != nullptr;
  if (same_oprnd(*t, *s1)) {
    gen_op2_II(st, op, t, s2, quad);
    return QUAD_GENERATED;
  }
  if (commutative(op)) {
    if (same_oprnd(*t, *s2)) {
      gen_op2_II(st, op, t, s1, quad);
      return QUAD_GENERATED;
    }
    if (!is_op_address(*s1) && !is_op_address(*s2) && !folded) reorder_commutative_int_oprnds(st, &s1, &s2);
  }
  if (fitsInt(*s1)) {
    // Both immediate, or an immediate first source of a non-commutative
    // operation: the first source is loaded as a work value.
    const int r = get_wt_int_oprnd(st, *s1, 0, 1);
    gen_op_gr_src(st, op, r, *s2, quad);
    _assoc_int_oprnd(st, *t, r, 0, 0);
    _free_int_reg(st, r, 0, 0, 1);
    invalidate_lastuse_reg(st, *s2);
    return QUAD_GENERATED;
  }
  // Three-address add through lea.
  if (!folded && (op == OPB_ADD || (op == OPB_SUB && fitsInt(*s2)))) {
    const int base = _get_rd_int_oprnd(st, *s1, 0, -1);
    int index = -1;
    int32_t disp = 0;
    if (fitsInt(*s2))
      disp = op == OPB_SUB ? -s2->op_offset : s2->op_offset;
    else
      index = _get_rd_int_oprnd(st, *s2, 0, -1);
    const int r = _get_rd_int_oprnd(st, *t, 1, -1);
    _gen_lea_gr_mm(st, enc(r), enc(base), index >= 0 ? enc(index) : 0, index >= 0 ? 1 : 0, disp);
    _assoc_int_oprnd(st, *t, r, 0, 0);
    _free_int_reg(st, r, 0, 0, 1);
    if (base != r) _free_int_reg(st, base, 0, 0, 1);
    if (index >= 0 && index != r && index != base) _free_int_reg(st, index, 0, 0, 1);
    if (!same_oprnd(*s1, *t)) invalidate_lastuse_reg(st, *s1);
    if (!same_oprnd(*s2, *t) && !same_oprnd(*s2, *s1)) invalidate_lastuse_reg(st, *s2);
    return QUAD_GENERATED;
  }
  const int r = is_op_local(*s1) && atLastUse(*s1) ? _get_rd_int_oprnd(st, *s1, 0, -1) : get_wt_int_oprnd(st, *s1, 0, 1);
  gen_op_gr_src(st, op, r, *s2, quad);
  _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
  if (!same_oprnd(*s2, *t)) invalidate_lastuse_reg(st, *s2);
  return QUAD_GENERATED;
}

void gen_iop2(instgenattribute* st, int op, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quadruple) {
  JIT_CHECK(gen_iop2_checked(st, op, t, s1, s2, quadruple) == QUAD_GENERATED);
}

// ---------------------------------------------------------------- one source

namespace {

// Whether an i2c's result t goes, unchanged and for the last time, into a
// char array by the store after it (past the array's length load and
// checks), whose 16-bit store drops the high half itself.
bool charStoreOf(instgenattribute* st, codeattribute** quad, const oprnd& t) {
  const unit* d = t.op_dunit;
  if (!quad || !d || unitClass(*d) != MC_LOCAL) return false;
  auto isT = [&](const unit& u) { return unitClass(u) == MC_LOCAL && unitType(u) == TP_INT && u.data == d->data; };
  const bbattribute* bb = st->BB_tbl[st->curr_bbidx];
  for (codeattribute** c = quad + 1; c < bb->code + bb->n_code; ++c) {
    if (removed(*c)) continue;
    const uint8_t opc = quad_opcode(*c);
    if (opc == OPC_ARRAYLENGTH || opc == OPC_SIZECHECK || opc == OPC_NULLCHECK) {
      if (isT((*c)->q.destination) || isT((*c)->q.first) || isT((*c)->q.second)) return false;
      continue;
    }
    if ((opc != OPC_IASTORE && opc != OPC_EASTORE) || quad_subopcode(*c) != IALOAD_OP_C) return false;
    const unit* value = (*c)->q.list && (*c)->q.list->next ? (*c)->q.list->next->next : nullptr;
    return value && isT(*value) && Get_lastuse_tag(value->tag);
  }
  return false;
}

// r = (byte), (short) or (char) r in place: movsx from the low part on the
// Pentium Pro (the byte form only for a register that has one), a pair of
// shifts on the processors before it, and for char a mask.
void gen_narrow_gr(instgenattribute* st, int op, int r) {
  if (op == OPB_I2C) {
    _gen_ARITHMETIC_gr_i4(st, ARITH_AND, enc(r), 0xFFFF, SZ_DWORD);
    return;
  }
  const int size = op == OPB_I2B ? SZ_BYTE : SZ_WORD;
  if (pentiumPro() && (op == OPB_I2S || r <= IREG_EBX)) {
    _gen_movsx_gr_gr(st, enc(r), enc(r), size);
    return;
  }
  const int bits = op == OPB_I2B ? 24 : 16;
  _gen_SHIFT_gr_i4(st, SHIFT_SAL, enc(r), bits);
  _gen_SHIFT_gr_i4(st, SHIFT_SAR, enc(r), bits);
}

// not, i2z and boolnot on a value in a register: 0 or 1 from the value's
// zero test (cmp r, 1 sets the carry for 0 alone, neg for any other value).
void gen_op_bool_gr(instgenattribute* st, int op, int r) {
  switch (op) {
    case OPB_NOT:
      _gen_cmp_gr_i4(st, enc(r), 1);
      _gen_ARITHMETIC_gr_gr(st, ARITH_SBB, enc(r), enc(r), SZ_DWORD);
      _gen_neg_gr(st, enc(r));
      return;
    case OPB_I2Z:
      _gen_neg_gr(st, enc(r));
      _gen_ARITHMETIC_gr_gr(st, ARITH_SBB, enc(r), enc(r), SZ_DWORD);
      _gen_neg_gr(st, enc(r));
      return;
    case OPB_BOOLNOT: _gen_ARITHMETIC_gr_i4(st, ARITH_XOR, enc(r), 1, SZ_DWORD); return;
    default: jit_unsupported_operation("gen_op_bool_gr", op);
  }
}

// boolnot of a local in its frame slot, the slot changed where it lies.
void gen_op_bool_lm(instgenattribute* st, const oprnd& local, int32_t disp) {
  JIT_CHECK(local.op_offset >= 0 && local.op_offset < st->minfo->nlocals);
  jit_pass_gen_printf(st, "gen_op_bool_lm vindex=%d, c_ofst=%d\n", 4 * local.op_offset, disp);
  gen_arithmetic_mm_i4_4(st, ARITH_XOR, ESP, 0, 0, disp, 1, frame_write_class(st, MEMCLASS_LOCAL | MEMCLASS_FRAME));
}

}  // namespace

int gen_iop1_checked(instgenattribute* st, int op, oprnd* t, oprnd* s1, codeattribute** quad) {
  switch (op) {
    case OPB_NEG: case OPB_I2B: case OPB_I2C: case OPB_I2S: case OPB_ABS: case OPB_NOT: case OPB_I2Z:
    case OPB_BOOLNOT:
      break;
    default: return QUAD_NOT_BUILT;
  }
  const bool narrowing = op == OPB_I2B || op == OPB_I2C || op == OPB_I2S;
  const bool folded = quad && get_memoprnd_def(st, quad, *s1);
  if (op == OPB_I2C && !folded && charStoreOf(st, quad, *t)) {
    // The char store writes the low half only: the value goes as it is.
    gen_imove(st, t, s1, 1);
    return QUAD_GENERATED;
  }
  int32_t disp;
  if (op == OPB_BOOLNOT && same_oprnd(*t, *s1) && localInMemory(st, *s1, quad, &disp)) {
    gen_op_bool_lm(st, *s1, disp);
    return QUAD_GENERATED;
  }
  int r;
  if (folded) {
    // The folded load brought into the register the operation changes (a
    // byte register for the byte form), a dying address register first.
    memop_regs m;
    get_memop_regs(st, &m, *s1, quad);
    r = load_memop_int_into(st, &m, op == OPB_I2B ? 0xFu : ALL_INT_REGS);
    if (op == OPB_I2C)
      _gen_ARITHMETIC_gr_i4(st, ARITH_AND, enc(r), 0xFFFF, SZ_DWORD);
    else if (narrowing)
      _gen_movsx_gr_gr(st, enc(r), enc(r), op == OPB_I2B ? SZ_BYTE : SZ_WORD);
  } else if (narrowing && is_op_local(*s1) && is_op_int(*s1) && !is_int_oprnd_in_reg(st, *s1)) {
    // A local in its frame slot: the load itself narrows it.
    memop_regs m;
    get_memop_regs(st, &m, *s1, quad);
    fix_memop_local_offset(st, &m, 1);
    r = _get_rd_int_oprnd(st, *t, 1, -1);
    _gen_moveXx_gr_mm(st, enc(r), ESP, 0, 0, m.offset, op == OPB_I2B ? SZ_BYTE : SZ_WORD, op != OPB_I2C);
  } else if (narrowing && pentiumPro()) {
    // Copied and narrowed at once (the byte form from a byte register).
    const int s = _get_rd_int_oprnd(st, *s1, 0, -1);
    r = op == OPB_I2B ? _alloc_int_reg(st, 0xF, 1u << s) : _alloc_int_reg(st, ALL_INT_REGS, 1u << s);
    if (op == OPB_I2B && s > IREG_EBX) {
      _gen_move_gr_gr(st, enc(r), enc(s));
      _gen_movsx_gr_gr(st, enc(r), enc(r), SZ_BYTE);
    } else if (op == OPB_I2C) {
      _gen_move_gr_gr(st, enc(r), enc(s));
      gen_narrow_gr(st, op, r);
    } else {
      _gen_movsx_gr_gr(st, enc(r), enc(s), op == OPB_I2B ? SZ_BYTE : SZ_WORD);
    }
    _free_int_reg(st, s, 0, 0, 1);
  } else {
    r = (is_op_local(*s1) && atLastUse(*s1)) || same_oprnd(*t, *s1) ? _get_rd_int_oprnd(st, *s1, 0, -1)
                                                                     : get_wt_int_oprnd(st, *s1, 0, 1);
    if (narrowing) gen_narrow_gr(st, op, r);
  }
  if (!narrowing) {
    switch (op) {
      case OPB_NEG: _gen_neg_gr(st, enc(r)); break;
      case OPB_ABS: {
        const int w = _alloc_int_reg(st, ALL_INT_REGS, 1u << r);
        _gen_move_gr_gr(st, enc(w), enc(r));
        _gen_SHIFT_gr_i4(st, SHIFT_SAR, enc(w), 31);
        _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, enc(r), enc(w), SZ_DWORD);
        _gen_ARITHMETIC_gr_gr(st, ARITH_SUB, enc(r), enc(w), SZ_DWORD);
        _free_int_reg(st, w, 0, 0, 1);
        break;
      }
      default: gen_op_bool_gr(st, op, r); break;
    }
  }
  _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
  if (!same_oprnd(*s1, *t)) invalidate_lastuse_reg(st, *s1);
  return QUAD_GENERATED;
}

void gen_iop1(instgenattribute* st, int op, codeattribute** quadruple, codeattribute**, oprnd* t, oprnd* s1) {
  JIT_CHECK(gen_iop1_checked(st, op, t, s1, quadruple) == QUAD_GENERATED);
}

// ---------------------------------------------------------------- moves and compares

void gen_imove(instgenattribute* st, oprnd* t, oprnd* s1, int release) {
  if (is_op_vacant(*t) || same_oprnd(*t, *s1)) return;
  if (is_op_immediate(*s1) || is_op_address(*s1)) {
    const int r = _get_rd_int_oprnd(st, *t, 1, -1);
    // Zero by xor: no condition flags live across quadruples.
    if (is_op_rawimmediate(*s1) && s1->op_offset == 0)
      gen_set_gr_i4(st, enc(r), 0);
    else
      _gen_move_gr_i4(st, enc(r), s1->op_offset);
    _assoc_int_oprnd(st, *t, r, 0, 0);
    _free_int_reg(st, r, 0, 0, 1);
    return;
  }
  JIT_CHECK(is_op_local(*s1) || is_op_stack(*s1));
  const int s = _get_rd_int_oprnd(st, *s1, 0, -1);
  int r = s;
  if (!atLastUse(*s1)) {
    r = _get_rd_int_oprnd(st, *t, 1, -1);
    _gen_move_gr_gr(st, enc(r), enc(s));
    // The source keeps its register and its state.
    _free_int_reg(st, s, 0, 0, 1);
  }
  _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
  if (release && !same_oprnd(*s1, *t)) invalidate_lastuse_reg(st, *s1);
}

// The reference pinned in the target local's frame slot, where the
// collector sees it: a store that leaves no register holding the target.
void gen_pindown(instgenattribute* st, oprnd* t, oprnd* s1) {
  JIT_CHECK(!is_op_vacant(*t));
  JIT_CHECK(is_op_local(*s1));
  const int s = _get_rd_int_oprnd(st, *s1, 0, -1);
  _invalidate_iregs(st, s, *t);
  gen_move_local_ireg(st, t->op_offset, s, 0, 0);
  _free_int_reg(st, s, 0, 0, 1);
  if (!same_oprnd(*s1, *t)) invalidate_lastuse_reg(st, *s1);
}

namespace {

// cmp reg, value; test reg, reg for 0 (the same flags, shorter).
void cmpWithImmediate(instgenattribute* st, int reg, int32_t value) {
  if (value == 0)
    _gen_test_gr_gr(st, reg, reg, SZ_DWORD);
  else
    _gen_cmp_gr_i4(st, reg, value);
}

// A folded load compared where it lies is read as one word: the folding
// pairs compares only with word loads (of a long the low word, at the same
// address); a narrow load compared so would read past its value.
void checkComparedWidth(const memop_regs& m) {
  JIT_CHECK_TEXT(m.size == SZ_DWORD || m.size == SZ_QWORD, "memop->size <= SZ_DWORD || memop->size == SZ_QWORD");
}

}  // namespace

void gen_icmp(instgenattribute* st, oprnd* s1, oprnd* s2, codeattribute** quad, int release) {
  int32_t disp;
  int r1 = -1, r2 = -1;
  if (get_memoprnd_def(st, quad, *s1)) {
    // The load folded in as the first operand (a compare with a constant
    // first had its operands swapped, or a compare with zero).
    memop_regs m;
    get_memop_regs(st, &m, *s1, quad);
    checkComparedWidth(m);
    if (fitsInt(*s2)) {
      gen_cmp_mm_i4(st, m.breg, m.ireg, m.scale, m.offset, s2->op_offset, SZ_DWORD, m.mem_class);
    } else {
      r2 = _get_rd_int_oprnd(st, *s2, 0, -1);
      gen_cmp_xmm_gr(st, m.breg, m.ireg, m.scale, m.offset, enc(r2), SZ_DWORD, m.mem_class);
      _free_int_reg(st, r2, 0, 0, 1);
    }
    release_memop_regs(st, &m);
    if (release) invalidate_lastuse_reg(st, *s2);
    return;
  }
  if (is_op_local(*s1) && !(int_oprnd_modes(st, *s1, *s2, quad) & MODE_OP1_REG)) {
    // The first source compared where it lies, against an immediate or a
    // register; its displacement is taken once the register is loaded.
    if (!fitsInt(*s2)) r2 = _get_rd_int_oprnd(st, *s2, 0, -1);
    if (localInMemory(st, *s1, quad, &disp)) {
      if (r2 < 0)
        _gen_cmp_mm_i4(st, ESP, disp, s2->op_offset);
      else
        _gen_cmp_mm_gr(st, ESP, disp, enc(r2));
    } else {
      r1 = _get_rd_int_oprnd(st, *s1, 0, -1);
      if (r2 < 0)
        cmpWithImmediate(st, enc(r1), s2->op_offset);
      else
        _gen_cmp_gr_gr(st, enc(r1), enc(r2));
    }
  } else {
    r1 = _get_rd_int_oprnd(st, *s1, 0, -1);
    if (fitsInt(*s2)) {
      cmpWithImmediate(st, enc(r1), s2->op_offset);
    } else if (get_memoprnd_def(st, quad, *s2)) {
      memop_regs m;
      get_memop_regs(st, &m, *s2, quad);
      checkComparedWidth(m);
      gen_cmp_gr_mm(st, enc(r1), m.breg, m.ireg, m.scale, m.offset, SZ_DWORD, m.mem_class);
      release_memop_regs(st, &m);
    } else if (!(int_oprnd_modes(st, *s1, *s2, quad) & MODE_OP2_REG) && localInMemory(st, *s2, quad, &disp)) {
      _gen_cmp_gr_mm(st, enc(r1), ESP, disp);
    } else {
      r2 = _get_rd_int_oprnd(st, *s2, 0, -1);
      _gen_cmp_gr_gr(st, enc(r1), enc(r2));
    }
  }
  if (r2 >= 0 && r2 != r1) _free_int_reg(st, r2, 0, 0, 1);
  if (r1 >= 0) _free_int_reg(st, r1, 0, 0, 1);
  if (release) {
    invalidate_lastuse_reg(st, *s1);
    invalidate_lastuse_reg(st, *s2);
  }
}

// ---------------------------------------------------------------- selects

namespace {

bool valueImmediate(const oprnd& v) { return is_op_immediate(v) || is_op_address(v); }

// register = operand: an immediate, or a local or stack slot in its register.
void loadValue(instgenattribute* st, int r, const oprnd& v, int vreg) {
  if (valueImmediate(v))
    _gen_move_gr_i4(st, enc(r), v.op_offset);
  else if (vreg != r)
    _gen_move_gr_gr(st, enc(r), enc(vreg));
}

// register = operand when the condition holds; the flags stay as they are.
void condLoad(instgenattribute* st, int cond, int r, const oprnd& v, int vreg) {
  if (!valueImmediate(v) && IS_CMOV_SUPPORTED()) {
    if (vreg != r) _gen_cmov_gr_gr(st, cond, enc(r), enc(vreg));
    return;
  }
  if (is_op_rawimmediate(v) && IS_CMOV_SUPPORTED()) {
    gen_cmov_datatable_const(st, cond, enc(r), uint32_t(v.op_offset));
    return;
  }
  uint8_t* over = gen_short_jump_forward(st, negate_jmp_cond(cond));
  loadValue(st, r, v, vreg);
  land_short_jump(st, over);
}

}  // namespace

// target = (s1 cond s2) ? v1 : v2, where a vacant value or the target itself
// keeps the target's value. Every register is fetched before the compare,
// so nothing between the compare and its use touches the flags.
void gen_icmove(instgenattribute* st, oprnd* t, oprnd* list, codeattribute** quadruple) {
  int cond = (*quadruple)->operand;
  JIT_CHECK(cond != JMP_UNCOND && !is_op_vacant(*t));
  oprnd& s1 = list[0];
  oprnd& s2 = list[1];
  oprnd* v1 = &list[2];
  oprnd* v2 = &list[3];
  auto keeps = [&](const oprnd& v) { return is_op_vacant(v) || same_oprnd(v, *t); };
  const bool scoped = is_CS_scope(st);
  if (scoped) close_cs_scope(st);
  const bool compared = same_oprnd(*t, s1) || same_oprnd(*t, s2);
  if (keeps(*v1) || keeps(*v2)) {
    // One arm: the target changes only when its value's condition holds.
    if (keeps(*v1)) {
      cond = negate_jmp_cond(cond);
      std::swap(v1, v2);
    }
    const int r = _get_rd_int_oprnd(st, *t, 0, -1);
    const int vreg = valueImmediate(*v1) ? -1 : _get_rd_int_oprnd(st, *v1, 0, -1);
    gen_icmp(st, &s1, &s2, quadruple, 0);
    condLoad(st, cond, r, *v1, vreg);
    if (vreg >= 0 && vreg != r) _free_int_reg(st, vreg, 0, 0, 1);
    _assoc_int_oprnd(st, *t, r, 0, 0);
    _free_int_reg(st, r, 0, 0, 1);
  } else if (is_op_rawimmediate(*v1) && is_op_rawimmediate(*v2)) {
    // Both values immediate: a set on the condition and arithmetic, no jump.
    // A target that is compared keeps its value for the compare: the
    // result goes to a byte register of its own.
    const int32_t p = v1->op_offset, q = v2->op_offset;
    const int r = compared ? _alloc_int_reg(st, 15u, 0) : _set_rd_int_oprnd(st, *t, 15u, 0, 1);
    _gen_move_gr_i4(st, enc(r), 0);
    // No move follows the compare that reads its operands again.
    gen_icmp(st, &s1, &s2, quadruple, 1);
    if (p == 1 && q == 0) {
      _gen_setcc_gr(st, enc(r), cond, SZ_BYTE);
    } else if (p == 0 && q == 1) {
      _gen_setcc_gr(st, enc(r), negate_jmp_cond(cond), SZ_BYTE);
    } else {
      _gen_setcc_gr(st, enc(r), negate_jmp_cond(cond), SZ_BYTE);
      gen_arithmetic_gr_i4(st, ARITH_ADD, enc(r), -1);
      gen_arithmetic_gr_i4(st, ARITH_AND, enc(r), int32_t(uint32_t(p) - uint32_t(q)));
      gen_arithmetic_gr_i4(st, ARITH_ADD, enc(r), q);
    }
    _assoc_int_oprnd(st, *t, r, 0, 0);
    _free_int_reg(st, r, 0, 0, 1);
  } else {
    // Two arms: the second value first, the first over it when the
    // condition holds (a conditional move, or a jump around a load).
    const int r1 = valueImmediate(*v1) ? -1 : _get_rd_int_oprnd(st, *v1, 0, -1);
    const int r2 = valueImmediate(*v2) ? -1 : _get_rd_int_oprnd(st, *v2, 0, -1);
    gen_icmp(st, &s1, &s2, quadruple, 0);
    const int r = _get_rd_int_oprnd(st, *t, 1, -1);
    if (IS_CMOV_SUPPORTED() && valueImmediate(*v1) && !valueImmediate(*v2)) {
      loadValue(st, r, *v1, r1);
      condLoad(st, negate_jmp_cond(cond), r, *v2, r2);
    } else if (IS_CMOV_SUPPORTED() && !valueImmediate(*v1)) {
      loadValue(st, r, *v2, r2);
      condLoad(st, cond, r, *v1, r1);
    } else {
      uint8_t* second = gen_short_jump_forward(st, negate_jmp_cond(cond));
      loadValue(st, r, *v1, r1);
      uint8_t* done = gen_short_jump_forward(st, JMP_UNCOND);
      land_short_jump(st, second);
      loadValue(st, r, *v2, r2);
      land_short_jump(st, done);
    }
    for (int v : {r1, r2})
      if (v >= 0 && v != r) _free_int_reg(st, v, 0, 0, 1);
    _assoc_int_oprnd(st, *t, r, 0, 0);
    _free_int_reg(st, r, 0, 0, 1);
  }
  if (scoped) open_cs_scope(st);
  for (oprnd* o : {&s1, &s2, &list[2], &list[3]})
    if (!is_op_vacant(*o) && !valueImmediate(*o) && !same_oprnd(*o, *t)) invalidate_lastuse_reg(st, *o);
}

void gen_localcopy(instgenattribute* st, oprnd* t, oprnd* s1) {
  JIT_CHECK(is_op_argument(*s1));
  if (is_op_vacant(*t)) return;
  JIT_CHECK(is_op_local(*t));
  const int index = s1->op_offset;
  if (index > 2) return;
  const int r = _set_rd_int_oprnd(st, *t, 1u << index, 0, 1);
  // The local's later definitions that meet this one prefer the argument register.
  if (t->op_dunit) propagate_reg_web(st, r, t->op_dunit, st->curr_bbidx);
  _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
}

}  // namespace torvane
