// Integer ALU encoders (add, sub, and, or, xor, adc, sbb, cmp, test) in
// their register, immediate and memory forms, and lea.
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/encoder/gen_encoder_impl.h"

#include <climits>
#include <cstdio>

namespace torvane {

namespace {

struct alu_operation {
  const char* text;
  uint8_t regFromRm;  // register <- r/m (byte form)
  uint8_t rmFromReg;  // r/m <- register (byte form)
  int digit;          // immediate form's /digit
  uint8_t accumulator;
};
constexpr alu_operation kAlu[11] = {
    {"add", 0x02, 0x00, 0, 0x04},  {"sub", 0x2A, 0x28, 5, 0x2C}, {"and", 0x22, 0x20, 4, 0x24},
    {"or", 0x0A, 0x08, 1, 0x0C},   {"xor", 0x32, 0x30, 6, 0x34}, {"add", 0x02, 0x00, 0, 0x04},
    {"adc", 0x12, 0x10, 2, 0x14},  {"sub", 0x2A, 0x28, 5, 0x2C}, {"sbb", 0x1A, 0x18, 3, 0x1C},
    {"cmp", 0x3A, 0x38, 7, 0x3C},  {"test", 0x84, 0x00, 0, 0xA8},
};

constexpr bool fitsByte(int32_t v) { return v >= -128 && v <= 127; }
constexpr int wBit(int size) { return size == SZ_BYTE || size == SZ_BYTEH ? 0 : 1; }

// The destination register as the listing names it at an operand size
// (high-byte operands are given as their slot).
void listRegister(Insn& in, int reg, int size, const char* after) {
  switch (size) {
    case SZ_BYTE:
      in.text("%cl%s", reg_name32(reg)[1], after);
      break;
    case SZ_BYTEH:
      in.text("%ch%s", reg_name32(high_byte_owner(reg))[1], after);
      break;
    case SZ_WORD:
      in.text("%s%s", reg_name16(reg), after);
      break;
    default:
      in.text("%s%s", reg_name32(reg), after);
  }
}

// The opcode of the immediate ModR/M form: F6/F7 for test, else 80/81, or
// 83 for a word or doubleword immediate that fits a sign-extended byte.
uint8_t immediateOpcode(int op, int32_t imm, int size) {
  const uint8_t base = op == ARITH_TEST ? 0xF6 : 0x80;
  if (op == ARITH_TEST || !fitsByte(imm)) return uint8_t(base + wBit(size));
  return size == SZ_DWORD || size == SZ_WORD ? uint8_t(base + 3) : base;
}

bool memorySizeOk(int size) {
  if (size == SZ_BYTE || size == SZ_WORD || size == SZ_DWORD) return true;
  fprintf(stderr, "_gen_ARITHMETIC_xmm_i4: wrong operand size=%d\n", size);
  JIT_CHECK(!"operand size");
  return false;
}

}  // namespace

// Writes and lists the immediate of an ALU instruction; accumulator form or
// ModR/M form (where a fitting immediate of any op but test takes a byte).
void emit_arith_immediate(Insn& in, int op, int32_t imm, int size, bool modrmForm) {
  JIT_CHECK(size <= 4);
  int bytes;
  if (modrmForm && op != ARITH_TEST && fitsByte(imm))
    bytes = 1;
  else
    bytes = size == SZ_WORD ? 2 : size == SZ_DWORD ? 4 : 1;
  const uint32_t v = uint32_t(imm);
  if (bytes == 1) {
    in.byte(uint8_t(v));
    in.text("%02xh", v);
  } else if (bytes == 2) {
    in.imm16(v);
    in.text("%04xh", v);
  } else {
    in.imm32(v);
    in.text("%08xh", v);
  }
}

int _gen_lea_gr_mm(instgenattribute* st, int dest, int base, int index, int scale, int32_t disp) {
  Insn in(st);
  in.byte(0x8D);
  in.mem(dest, base, index, scale, disp);
  in.text("  lea %s, %s", reg_name32(dest), in.operand());
  return in.finish();
}

int _gen_ARITHMETIC_gr_gr(instgenattribute* st, int op, int dest, int src, int size) {
  JIT_CHECK(op >= ARITH_ADD && op <= ARITH_TEST);
  Insn in(st);
  in.byte(uint8_t(kAlu[op].regFromRm + wBit(size)));
  if (size == SZ_BYTEH) {
    // High-byte slots are recorded as their owners.
    in.regs(dest | REG_PSEUDO, src | REG_PSEUDO);
    in.use(high_byte_owner(dest));
    in.use(high_byte_owner(src));
  } else {
    in.regs(dest, src);
  }
  in.text("  %s ", kAlu[op].text);
  listRegister(in, dest, size, ", ");
  listRegister(in, src, size, "");
  return in.finish();
}

int _gen_ARITHMETIC_gr_i4(instgenattribute* st, int op, int reg, int32_t imm, int size) {
  JIT_CHECK(op >= ARITH_ADD && op <= ARITH_TEST);
  Insn in(st);
  if (size == SZ_WORD) in.byte(0x66);
  if ((op == ARITH_ADD || op == ARITH_SUB) && (imm == 1 || imm == -1) && size != SZ_BYTEH) {
    const bool increment = (op == ARITH_ADD) == (imm == 1);
    if (size == SZ_BYTE) {
      in.byte(0xFE);
      in.regs(digit_reg(increment ? 0 : 1), reg);
      in.text("  %s %cl", increment ? "inc" : "dec", reg_name32(reg)[1]);
    } else {
      in.byte(uint8_t((increment ? 0x40 : 0x48) + reg_encoding(reg)));
      in.use(reg);
      in.text("  %s %s", increment ? "inc" : "dec", reg_name32(reg));
    }
    return in.finish();
  }
  const int r = size == SZ_BYTEH ? high_byte_slot(reg) : reg;
  JIT_CHECK(op != ARITH_AND || (imm != 0 && imm != -1));
  in.text("  %s ", kAlu[op].text);
  listRegister(in, r, size, ", ");
  if (reg == EAX && size != SZ_BYTEH && (size == SZ_BYTE || !fitsByte(imm))) {
    in.byte(uint8_t(kAlu[op].accumulator + wBit(size)));
    in.use(reg);
    emit_arith_immediate(in, op, imm, size, false);
  } else {
    in.byte(immediateOpcode(op, imm, size));
    in.regs(digit_reg(kAlu[op].digit), size == SZ_BYTEH ? r | REG_PSEUDO : r);
    if (size == SZ_BYTEH) in.use(reg);
    emit_arith_immediate(in, op, imm, size, true);
  }
  const int n = in.finish();
  // Byte operands name AH..BH by 5..8, so only word and doubleword ESP moves.
  if (reg == ESP && wBit(size)) {
    if (op == ARITH_ADD || op == ARITH_ADD_CF || op == ARITH_SUB || op == ARITH_SUB_CF) {
      JIT_CHECK(SHRT_MIN <= imm && imm <= SHRT_MAX);
      track_sp(st, imm, op == ARITH_SUB || op == ARITH_SUB_CF);
    }
  }
  return n;
}

int _gen_ARITHMETIC_xmm_i4(instgenattribute* st, int op, int base, int index, int scale, int32_t disp, int32_t imm,
                           int size) {
  JIT_CHECK(op >= ARITH_ADD && op <= ARITH_TEST);
  if (!memorySizeOk(size)) return 0;
  Insn in(st);
  in.dataPrefix(base);
  if (size == SZ_WORD) in.byte(0x66);
  if ((op == ARITH_ADD || op == ARITH_SUB) && (imm == 1 || imm == -1)) {
    const bool increment = (op == ARITH_ADD) == (imm == 1);
    in.byte(uint8_t(0xFE + wBit(size)));
    in.mem(digit_reg(increment ? 0 : 1), base, index, scale, disp);
    in.text("  %s %s%s", increment ? "inc" : "dec", size_ptr_text(size), in.operand());
    return in.finish();
  }
  in.byte(immediateOpcode(op, imm, size));
  in.text("  %s %s", kAlu[op].text, size_ptr_text(size));
  in.mem(digit_reg(kAlu[op].digit), base, index, scale, disp);
  in.text("%s, ", in.operand());
  emit_arith_immediate(in, op, imm, size, true);
  return in.finish();
}

int _gen_ARITHMETIC_xmm_gr(instgenattribute* st, int op, int base, int index, int scale, int32_t disp, int src,
                           int size) {
  JIT_CHECK(op >= ARITH_ADD && op <= ARITH_CMP);
  if (!memorySizeOk(size)) return 0;
  Insn in(st);
  in.dataPrefix(base);
  if (size == SZ_WORD) in.byte(0x66);
  in.byte(uint8_t(kAlu[op].rmFromReg + wBit(size)));
  in.mem(src, base, index, scale, disp);
  in.text("  %s %s%s, %s", kAlu[op].text, size_ptr_text(size), in.operand(), reg_name32(src));
  return in.finish();
}

int _gen_ARITHMETIC_gr_xmm(instgenattribute* st, int op, int dest, int base, int index, int scale, int32_t disp,
                           int size) {
  JIT_CHECK(op >= ARITH_ADD && op <= ARITH_CMP);
  Insn in(st);
  in.dataPrefix(base);
  if (size == SZ_WORD) in.byte(0x66);
  in.byte(uint8_t(kAlu[op].regFromRm + wBit(size)));
  in.mem(size == SZ_BYTEH ? dest | REG_PSEUDO : dest, base, index, scale, disp);
  if (size == SZ_BYTEH) in.use(high_byte_owner(dest));
  in.text("  %s ", kAlu[op].text);
  listRegister(in, dest, size, ", ");
  in.text("%s", in.operand());
  return in.finish();
}

int _gen_ARITHMETIC_mm_i4(instgenattribute* st, int op, int base, int index, int scale, int32_t disp, int32_t imm) {
  return _gen_ARITHMETIC_xmm_i4(st, op, base, index, scale, disp, imm, SZ_DWORD);
}
int _gen_ARITHMETIC_mm_gr(instgenattribute* st, int op, int base, int index, int scale, int32_t disp, int src) {
  return _gen_ARITHMETIC_xmm_gr(st, op, base, index, scale, disp, src, SZ_DWORD);
}
int _gen_ARITHMETIC_gr_mm(instgenattribute* st, int op, int dest, int base, int index, int scale, int32_t disp) {
  return _gen_ARITHMETIC_gr_xmm(st, op, dest, base, index, scale, disp, SZ_DWORD);
}
int _gen_test_gr_gr(instgenattribute* st, int a, int b, int size) {
  return _gen_ARITHMETIC_gr_gr(st, ARITH_TEST, a, b, size);
}
int _gen_test_gr_i4(instgenattribute* st, int reg, int32_t imm, int size) {
  return _gen_ARITHMETIC_gr_i4(st, ARITH_TEST, reg, imm, size);
}
int _gen_test_mm_i4(instgenattribute* st, int base, int32_t disp, int32_t imm) {
  return _gen_ARITHMETIC_xmm_i4(st, ARITH_TEST, base, 0, 0, disp, imm, SZ_DWORD);
}
int _gen_cmp_gr_gr(instgenattribute* st, int a, int b) { return _gen_ARITHMETIC_gr_gr(st, ARITH_CMP, a, b, SZ_DWORD); }
int _gen_cmp_gr_i4(instgenattribute* st, int reg, int32_t imm) {
  return _gen_ARITHMETIC_gr_i4(st, ARITH_CMP, reg, imm, SZ_DWORD);
}
int _gen_cmp_gr_mm(instgenattribute* st, int reg, int base, int32_t disp) {
  return _gen_ARITHMETIC_gr_xmm(st, ARITH_CMP, reg, base, 0, 0, disp, SZ_DWORD);
}
int _gen_cmp_xmm_gr(instgenattribute* st, int base, int index, int scale, int32_t disp, int reg, int size) {
  return _gen_ARITHMETIC_xmm_gr(st, ARITH_CMP, base, index, scale, disp, reg, size);
}
int _gen_cmp_mm_gr(instgenattribute* st, int base, int32_t disp, int reg) {
  return _gen_ARITHMETIC_xmm_gr(st, ARITH_CMP, base, 0, 0, disp, reg, SZ_DWORD);
}
int _gen_cmp_xmm_i4(instgenattribute* st, int base, int index, int scale, int32_t disp, int32_t imm, int size) {
  return _gen_ARITHMETIC_xmm_i4(st, ARITH_CMP, base, index, scale, disp, imm, size);
}
int _gen_cmp_mm_i4(instgenattribute* st, int base, int32_t disp, int32_t imm) {
  return _gen_ARITHMETIC_xmm_i4(st, ARITH_CMP, base, 0, 0, disp, imm, SZ_DWORD);
}

}  // namespace torvane
