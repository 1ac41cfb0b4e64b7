// Multiply, divide, shift, exchange, negate and compare-exchange encoders,
// and the x87 encoders.
#include "jit/torvane/vm/fpswitch.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/encoder/gen_encoder_impl.h"

namespace torvane {

const void* get_rt_constant_area() { return jit_fp_control_words(); }

namespace {

constexpr bool fitsByte(int32_t v) { return v >= -128 && v <= 127; }

// A one-register instruction F7 /digit.
int groupF7(instgenattribute* st, int digit, int reg, const char* format, const char* first) {
  Insn in(st);
  in.byte(0xF7);
  in.regs(digit_reg(digit), reg);
  if (first)
    in.text(format, first, reg_name32(reg));
  else
    in.text(format, reg_name32(reg));
  return in.finish();
}

// A two-byte instruction without operands.
int fixed2(instgenattribute* st, uint8_t a, uint8_t b, const char* text) {
  Insn in(st);
  in.byte(a);
  in.byte(b);
  in.text("%s", text);
  return in.finish();
}

constexpr const char* kShiftText[5] = {"sal", "sar", "shr", "shld", "shrd"};
constexpr int kShiftDigit[3] = {4, 7, 5};

}  // namespace

// ---------------------------------------------------------------- integer

int _gen_cmpxchg_mm_gr(instgenattribute* st, int base, int index, int scale, int32_t disp, int reg, int size) {
  JIT_CHECK(size == SZ_DWORD);
  Insn in(st);
  in.byte(0x0F);
  in.byte(0xB1);
  in.mem(reg, base, index, scale, disp);
  in.text("  cmpxchg %s, %s", in.operand(), reg_name32(reg));
  return in.finish();
}

int _gen_imul_gr_i4(instgenattribute* st, int reg, int32_t value) {
  Insn in(st);
  in.text("  imul %s, %d", reg_name32(reg), value);
  in.byte(fitsByte(value) ? 0x6B : 0x69);
  in.regs(reg, reg);
  if (fitsByte(value))
    in.byte(uint8_t(value));
  else
    in.imm32(uint32_t(value));
  return in.finish();
}

int _gen_imul_gr_gr(instgenattribute* st, int dest, int src) {
  Insn in(st);
  in.text("  imul %s, %s", reg_name32(dest), reg_name32(src));
  in.byte(0x0F);
  in.byte(0xAF);
  in.regs(dest, src);
  return in.finish();
}

int _gen_imul_eax_gr(instgenattribute* st, int reg) { return groupF7(st, 5, reg, "  imul EAX, %s", nullptr); }
int _gen_mul_eax_gr(instgenattribute* st, int reg) { return groupF7(st, 4, reg, "  mul EAX, %s", nullptr); }
int _gen_idiv_gr(instgenattribute* st, int reg) { return groupF7(st, 7, reg, "  idiv %s, %s", "eax"); }
int _gen_div_gr(instgenattribute* st, int reg) { return groupF7(st, 6, reg, "  div %s, %s", "eax"); }
int _gen_neg_gr(instgenattribute* st, int reg) { return groupF7(st, 3, reg, "  neg %s", nullptr); }

int _gen_cdq(instgenattribute* st) {
  Insn in(st);
  in.text("  cdq");
  in.byte(0x99);
  return in.finish();
}

int _gen_SHIFT_gr_i4(instgenattribute* st, int kind, int reg, int32_t count) {
  JIT_CHECK(kind >= SHIFT_SAL && kind <= SHIFT_SHR);
  Insn in(st);
  in.text("  %s %s, %d", kShiftText[kind], reg_name32(reg), count);
  in.byte(count == 1 ? 0xD1 : 0xC1);
  in.regs(digit_reg(kShiftDigit[kind]), reg);
  if (count != 1) in.byte(uint8_t(count));
  return in.finish();
}

int _gen_SHIFT_gr_cl(instgenattribute* st, int kind, int reg) {
  JIT_CHECK(kind >= SHIFT_SAL && kind <= SHIFT_SHR);
  Insn in(st);
  in.text("  %s %s, cl", kShiftText[kind], reg_name32(reg));
  in.byte(0xD3);
  in.regs(digit_reg(kShiftDigit[kind]), reg);
  return in.finish();
}

int _gen_SHIFTD_gr_gr_i4(instgenattribute* st, int kind, int dest, int src, int32_t count) {
  JIT_CHECK(kind == SHIFT_SHLD || kind == SHIFT_SHRD);
  if (count == 0) return 0;
  Insn in(st);
  in.text("  %s %s, %s, %d", kShiftText[kind], reg_name32(dest), reg_name32(src), count);
  in.byte(0x0F);
  in.byte(kind == SHIFT_SHLD ? 0xA4 : 0xAC);
  in.regs(src, dest);
  in.byte(uint8_t(count));
  return in.finish();
}

int _gen_SHIFTD_gr_gr_cl(instgenattribute* st, int kind, int dest, int src, int countReg) {
  JIT_CHECK(kind == SHIFT_SHLD || kind == SHIFT_SHRD);
  JIT_CHECK_TEXT(countReg == ECX, "reg3 == ECX");
  Insn in(st);
  in.text("  %s %s, %s, cl", kShiftText[kind], reg_name32(dest), reg_name32(src));
  in.byte(0x0F);
  in.byte(kind == SHIFT_SHLD ? 0xA5 : 0xAD);
  in.regs(src, dest);
  in.use(ECX);
  return in.finish();
}

int _gen_xchg_gr_gr(instgenattribute* st, int a, int b) {
  JIT_CHECK_TEXT(a != b, "reg_d != reg_s");
  Insn in(st);
  in.text("  xchg %s, %s", reg_name32(a), reg_name32(b));
  if (a == EAX || b == EAX) {
    in.byte(uint8_t(0x90 + reg_encoding(a == EAX ? b : a)));
    in.use(a);
    in.use(b);
  } else {
    in.byte(0x87);
    in.regs(a, b);
  }
  return in.finish();
}

int _gen_xchg_gr_mm(instgenattribute* st, int reg, int base, int32_t disp) {
  Insn in(st);
  in.byte(0x87);
  in.mem(reg, base, 0, 0, disp);
  in.text("  xchg %s, %s", reg_name32(reg), in.operand());
  return in.finish();
}

// ---------------------------------------------------------------- x87 memory forms

int _gen_fld_mm(instgenattribute* st, int base, int index, int scale, int32_t disp, int real4) {
  Insn in(st);
  in.dataPrefix(base);
  in.byte(real4 ? 0xD9 : 0xDD);
  in.mem(digit_reg(0), base, index, scale, disp);
  in.text("  fld real%d ptr %s", real4 ? 4 : 8, in.operand());
  return in.finish();
}

int _gen_fst_mm(instgenattribute* st, int base, int index, int scale, int32_t disp, int pop, int real4) {
  Insn in(st);
  in.dataPrefix(base);
  in.byte(real4 ? 0xD9 : 0xDD);
  in.mem(digit_reg(pop != NO_POP ? 3 : 2), base, index, scale, disp);
  in.text("  fst%s real%d ptr %s", pop != NO_POP ? "p" : "", real4 ? 4 : 8, in.operand());
  return in.finish();
}

int _gen_fild_mm(instgenattribute* st, int base, int index, int scale, int32_t disp, int size) {
  Insn in(st);
  in.dataPrefix(base);
  in.byte(size == 4 ? 0xDB : 0xDF);
  in.mem(digit_reg(size == 4 ? 0 : 5), base, index, scale, disp);
  in.text("  fild %cword ptr %s", size == 4 ? 'd' : 'q', in.operand());
  return in.finish();
}

int _gen_fist_mm(instgenattribute* st, int base, int32_t disp, int pop, int real4) {
  JIT_CHECK(pop || real4);
  Insn in(st);
  in.dataPrefix(base);
  in.byte(real4 ? 0xDB : 0xDF);
  in.mem(digit_reg(real4 ? (pop ? 3 : 2) : 7), base, 0, 0, disp);
  in.text("  fist%s %cword ptr %s", pop ? "p" : "", real4 ? 'd' : 'q', in.operand());
  return in.finish();
}

int _gen_FARITH_mm(instgenattribute* st, int kind, int base, int index, int scale, int32_t disp, int size) {
  static const char* const text[8] = {"fadd", "fsub", "fmul", "fdiv", "fsubr", "fdivr", "fcom", "fcomp"};
  static const int digit[8] = {0, 4, 1, 6, 5, 7, 2, 3};
  JIT_CHECK(kind >= FARITH_ADD && kind <= FARITH_COMP);
  JIT_CHECK(size == SZ_DWORD || size == SZ_QWORD);
  Insn in(st);
  in.dataPrefix(base);
  in.byte(size == SZ_DWORD ? 0xD8 : 0xDC);
  in.mem(digit_reg(digit[kind]), base, index, scale, disp);
  in.text("  %s real%d ptr %s", text[kind], size, in.operand());
  return in.finish();
}

namespace {

// An x87 instruction opcode /5 on the constant area's entry at offset.
int onConstantArea(instgenattribute* st, uint8_t opcode, int offset, const char* mnemonic) {
  Insn in(st);
  in.byte(opcode);
  const int32_t address = int32_t(uintptr_t(get_rt_constant_area())) + offset;
  in.mem(digit_reg(5), 0, 0, 0, address);
  in.text("  %s ptr %s", mnemonic, in.operand());
  return in.finish();
}

}  // namespace

int _gen_fldcw(instgenattribute* st, int offset) { return onConstantArea(st, 0xD9, offset, "fldcw word"); }
int _gen_fld_real10_const(instgenattribute* st, int offset) { return onConstantArea(st, 0xDB, offset, "fld tbyte"); }

int _gen_fld_real4_mm(instgenattribute* st, int base, int index, int scale, int32_t disp) {
  return _gen_fld_mm(st, base, index, scale, disp, 1);
}
int _gen_fld_real8_mm(instgenattribute* st, int base, int index, int scale, int32_t disp) {
  return _gen_fld_mm(st, base, index, scale, disp, 0);
}
int _gen_fst_real4_mm(instgenattribute* st, int base, int index, int scale, int32_t disp, int pop) {
  return _gen_fst_mm(st, base, index, scale, disp, pop, 1);
}
int _gen_fst_real8_mm(instgenattribute* st, int base, int index, int scale, int32_t disp, int pop) {
  return _gen_fst_mm(st, base, index, scale, disp, pop, 0);
}
int _gen_fild_dword_mm(instgenattribute* st, int base, int32_t disp) { return _gen_fild_mm(st, base, 0, 0, disp, 4); }
int _gen_fild_qword_mm(instgenattribute* st, int base, int32_t disp) { return _gen_fild_mm(st, base, 0, 0, disp, 8); }
int _gen_fist_dword_mm(instgenattribute* st, int base, int32_t disp) { return _gen_fist_mm(st, base, disp, 0, 1); }
int _gen_fistp_qword_mm(instgenattribute* st, int base, int32_t disp) { return _gen_fist_mm(st, base, disp, 1, 0); }

// ---------------------------------------------------------------- x87 register forms

int _gen_fmove_fr_fr(instgenattribute* st, int target, int source, int pop) {
  JIT_CHECK_TEXT((target == FPR0) || (source == FPR0), "(reg_t == FPR0) || (reg_s == FPR0)");
  Insn in(st);
  if (source < target) {
    JIT_CHECK_TEXT(source == FPR0, "reg_s == FPR0");
    in.byte(0xDD);
    in.byte(uint8_t((pop != NO_POP ? 0xD8 : 0xD0) + target));
    in.text("  fst%s ST(%d)", pop != NO_POP ? "p" : "", target);
  } else {
    JIT_CHECK_TEXT(target == FPR0, "reg_t == FPR0");
    in.byte(0xD9);
    in.byte(uint8_t(0xC0 + source));
    in.text("  fld ST(%d)", source);
  }
  return in.finish();
}

int _gen_fxch_fr_fr(instgenattribute* st, int a, int b) {
  auto one = [st](int i) {
    Insn in(st);
    in.byte(0xD9);
    in.byte(uint8_t(0xC8 + i));
    in.text("  fxch ST(%d)", i);
    return in.finish();
  };
  if (a == 0) return one(b);
  if (b == 0) return one(a);
  const int first = one(a);
  const int second = one(b);
  return first + second + one(a);
}

int _gen_fstp_st0(instgenattribute* st) { return fixed2(st, 0xDD, 0xD8, "  fstp ST(0)"); }
int _gen_fdecstp(instgenattribute* st) { return fixed2(st, 0xD9, 0xF6, "  fdecstp"); }
int _gen_fdecstp_entry(instgenattribute* st) { return _gen_fdecstp(st); }
int _gen_fincstp(instgenattribute* st) { return fixed2(st, 0xD9, 0xF7, "  fincstp"); }
int _gen_fnstsw_ax(instgenattribute* st) { return fixed2(st, 0xDF, 0xE0, "  fnstsw ax"); }

int _gen_sahf(instgenattribute* st) {
  Insn in(st);
  in.byte(0x9E);
  in.text("  sahf");
  return in.finish();
}

int _gen_fcom_fr(instgenattribute* st, int reg1, int reg2, int pop) {
  JIT_CHECK((reg2 == FPR0));
  JIT_CHECK_TEXT((pop >= 0) && (pop <= 2), "(pop_cnt >= 0) && (pop_cnt <= 2)");
  JIT_CHECK_TEXT((pop != 2) || (reg1 == FPR1), "(pop_cnt != 2) || (reg1 == FPR1)");
  Insn in(st);
  if (pop == 2) {
    in.byte(0xDE);
    in.byte(0xD9);
  } else {
    in.byte(0xD8);
    in.byte(uint8_t((pop == 0 ? 0xD0 : 0xD8) + reg1));
  }
  in.text("  fcom%s ST(%d)", pop == 0 ? "" : pop == 1 ? "p" : "pp", reg1);
  return in.finish();
}

int _gen_fcomi_fr(instgenattribute* st, int reg1, int reg2, int pop) {
  JIT_CHECK(reg2 == FPR0);
  JIT_CHECK_TEXT((pop >= 0) && (pop <= 2), "(pop_cnt >= 0) && (pop_cnt <= 2)");
  JIT_CHECK_TEXT((pop != 2) || (reg1 == FPR1), "(pop_cnt != 2) || (reg1 == FPR1)");
  Insn in(st);
  in.byte(pop == 0 ? 0xDB : 0xDF);
  in.byte(uint8_t(0xF0 + reg1));
  in.text("  fcomi%s ST, ST(%d)", pop == 0 ? "" : "p", reg1);
  const int n = in.finish();
  return pop == 2 ? n + _gen_fstp_st0(st) : n;
}

int _gen_fprem(instgenattribute* st, int reg1, int reg2) {
  JIT_CHECK_TEXT((reg1 == FPR1) && (reg2 == FPR0), "(reg_1 == FPR1) && (reg_2 == FPR0)");
  return fixed2(st, 0xD9, 0xF8, "  fprem");
}

namespace {

struct farith_rr {
  const char* text;
  uint8_t toSti;  // second byte base, result in ST(i) (after DC/DE)
  uint8_t toSt0;  // second byte base, result in ST(0) (after D8)
};
constexpr farith_rr kFaddRR{"fadd", 0xC0, 0xC0};
constexpr farith_rr kFsubRR{"fsub", 0xE8, 0xE0};
constexpr farith_rr kFsubrRR{"fsubr", 0xE0, 0xE8};
constexpr farith_rr kFmulRR{"fmul", 0xC8, 0xC8};
constexpr farith_rr kFdivRR{"fdiv", 0xF8, 0xF0};
constexpr farith_rr kFdivrRR{"fdivr", 0xF0, 0xF8};

int farithRegisters(instgenattribute* st, const farith_rr& op, int reg1, int reg2, int pop) {
  JIT_CHECK_TEXT((reg1 == FPR0) || (reg2 == FPR0), "(reg_1 == FPR0) || (reg_2 == FPR0)");
  Insn in(st);
  if (reg1 != FPR0) {
    JIT_CHECK_TEXT(reg2 == FPR0, "reg_2 == FPR0");
    in.byte(pop != NO_POP ? 0xDE : 0xDC);
    in.byte(uint8_t(op.toSti + reg1));
    in.text("  %s%s ST(%d), ST", op.text, pop != NO_POP ? "p" : "", reg1);
  } else {
    JIT_CHECK(pop == NO_POP);
    in.byte(0xD8);
    in.byte(uint8_t(op.toSt0 + reg2));
    in.text("  %s ST, ST(%d)", op.text, reg2);
  }
  return in.finish();
}

}  // namespace

int _gen_fadd_fr_fr(instgenattribute* st, int r1, int r2, int pop) { return farithRegisters(st, kFaddRR, r1, r2, pop); }
int _gen_fsub_fr_fr(instgenattribute* st, int r1, int r2, int pop) { return farithRegisters(st, kFsubRR, r1, r2, pop); }
int _gen_fsubr_fr_fr(instgenattribute* st, int r1, int r2, int pop) {
  return farithRegisters(st, kFsubrRR, r1, r2, pop);
}
int _gen_fmul_fr_fr(instgenattribute* st, int r1, int r2, int pop) { return farithRegisters(st, kFmulRR, r1, r2, pop); }
int _gen_fdiv_fr_fr(instgenattribute* st, int r1, int r2, int pop) { return farithRegisters(st, kFdivRR, r1, r2, pop); }
int _gen_fdivr_fr_fr(instgenattribute* st, int r1, int r2, int pop) {
  return farithRegisters(st, kFdivrRR, r1, r2, pop);
}

int _gen_fld_const(instgenattribute* st, int kind) {
  JIT_CHECK(kind == 0 || kind == 1);
  return kind == 0 ? fixed2(st, 0xD9, 0xEE, "  fldz") : fixed2(st, 0xD9, 0xE8, "  fld1");
}
int _gen_fchs(instgenattribute* st) { return fixed2(st, 0xD9, 0xE0, "  fchs"); }
int _gen_fabs(instgenattribute* st) { return fixed2(st, 0xD9, 0xE1, "  fabs"); }
int _gen_fsin(instgenattribute* st) { return fixed2(st, 0xD9, 0xFE, "  fsin"); }
int _gen_fcos(instgenattribute* st) { return fixed2(st, 0xD9, 0xFF, "  fcos"); }
int _gen_fptan(instgenattribute* st) { return fixed2(st, 0xD9, 0xF2, "  fptan"); }
int _gen_fsqrt(instgenattribute* st) { return fixed2(st, 0xD9, 0xFA, "  fsqrt"); }
int _gen_frndint(instgenattribute* st) { return fixed2(st, 0xD9, 0xFC, "  frndint"); }
int _gen_fprem1(instgenattribute* st) { return fixed2(st, 0xD9, 0xF5, "  fprem1"); }
int _gen_fninit(instgenattribute* st) { return fixed2(st, 0xDB, 0xE3, "  fninit"); }
int _gen_fxam(instgenattribute* st) { return fixed2(st, 0xD9, 0xE5, "  fxam"); }

}  // namespace torvane
