// The integer instruction forms: moves, loads, stores, pushes, compares,
// arithmetic, multiply, divide, shifts, conditional moves and jumps, each
// described to the scheduler inside the scheduling scope.
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"

namespace torvane {
namespace {

bool pentiumPro() { return gStart.processorType == PROCESSOR_PENTIUM_PRO; }
uint32_t R(int reg) { return cs_reg_bit(reg); }
// ESP read when the access may trap, or when it is a frame slot that is
// not a local (the stack pointer addresses it).
uint32_t T(uint32_t memClass) { return (memClass & Mem_Trap_OP) ? ESP_REG : 0; }
uint32_t S(uint32_t memClass) { return (memClass & 0x42) == MEMCLASS_FRAME ? ESP_REG : 0; }
bool absolute(int base) { return base == 0 || uint32_t(base) > uint32_t(EDI); }
int32_t recorded_disp(int base, int32_t disp) { return absolute(base) ? 0 : disp; }
bool with_carry(int op) { return op == ARITH_ADC || op == ARITH_SBB; }

struct int_attr {
  uint32_t rd_dreg;
  uint32_t rd_areg;
  uint32_t wt_reg;
  uint32_t op_attrib;
  int32_t disp;
  int latency;
  int latency_pro;
  uint32_t pipe;
};

// The scheduled skeleton: the encoder writes into the input record, which
// set_cs_inst_attr (cs_set_input) fills with the 7-byte rule applied.
template <class Encode>
int scheduled(instgenattribute* st, const int_attr& a, Encode encode) {
  if (!is_CS_scope(st)) return encode();
  const int len = encode_into_record(st, encode);
  cs_set_input(st, len, a.rd_dreg, a.rd_areg, a.wt_reg, a.op_attrib, a.disp,
               pentiumPro() ? a.latency_pro : a.latency, a.pipe);
  cs_insert_inst(st);
  return len;
}

int_attr reg_attr(uint32_t rd, uint32_t wt, int latency, int latencyPro, uint32_t pipe) {
  return {rd, 0, wt, Mem_None_OP, 0, latency, latencyPro, pipe};
}

int_attr mem_attr(uint32_t rd, int base, int index, int scale, int32_t disp, uint32_t wt, uint32_t memClass,
                  int latency, int latencyPro, uint32_t pipe) {
  return {rd, cs_address_regs(base, index, scale), wt, memClass, recorded_disp(base, disp), latency, latencyPro, pipe};
}

// The compares with memory and the lea fit one decoder slot: at most
// 7 bytes.
int within_7_bytes(int len) {
  JIT_CHECK(len <= 7);
  return len;
}

bool no_free_register(instgenattribute* st) { return count_free_int_regs(st, ALL_INT_REGS) == 0; }

// The sizing pass leaves room for a compare or operation with memory to be
// divided in the writing pass.
void sizing_slack(instgenattribute* st, uint32_t memClass) {
  if (st->pass != 1 || (memClass & Mem_NoDivide)) return;
  st->code_size += 3;
  if (st->curr_bbidx != 0 && st->est_code_size) st->est_code_size[st->curr_bbidx] += 3;
}

}  // namespace

// ---------------------------------------------------------------- moves

int gen_move_gr_i4(instgenattribute* st, int dst, int32_t imm) {
  return scheduled(st, reg_attr(0, R(dst), 1, 1, 0x10001), [&] { return _gen_move_gr_i4(st, dst, imm); });
}

int gen_set_gr_i4(instgenattribute* st, int dst, int32_t imm) {
  if (imm != 0 || Is_keep_condition_flags_iattr(st)) return gen_move_gr_i4(st, dst, imm);
  return gen_arithmetic_gr_gr(st, ARITH_XOR, dst, dst);
}

int gen_move_gr_gr(instgenattribute* st, int dst, int src) {
  if (dst == src) return 0;
  return scheduled(st, reg_attr(R(src), R(dst), 1, 1, 0x10001), [&] { return _gen_move_gr_gr(st, dst, src); });
}

int gen_move_gr_mm(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp, int size,
                   uint32_t memClass) {
  if (size == 0) {
    JIT_CHECK(scale == 0);
    size = SZ_DWORD;
  }
  if (size == SZ_QWORD) size = SZ_DWORD;
  return scheduled(st, mem_attr(S(memClass) | T(memClass), base, index, scale, disp, R(dst), memClass, 1, 1, 0x10001),
                   [&] { return _gen_move_gr_mem(st, dst, base, index, scale, disp, size, SEG_NONE); });
}

int gen_move_mm_gr(instgenattribute* st, int base, int index, int scale, int32_t disp, int src, int size,
                   uint32_t memClass) {
  JIT_CHECK(memClass & Mem_Write_OP);
  if (size == SZ_QWORD) size = SZ_DWORD;
  return scheduled(st, mem_attr(R(src) | S(memClass) | T(memClass), base, index, scale, disp, 0, memClass, 1, 1, 1),
                   [&] { return _gen_move_mm_gr(st, base, index, scale, disp, src, size); });
}

bool move_mm_i4_divides(instgenattribute* st, int base, int index, int scale, int32_t disp, int size) {
  if (size == SZ_QWORD) size = SZ_DWORD;
  if (pentiumPro() && size == SZ_WORD) return true;
  if (disp >= -128 && disp <= 127 && !absolute(base) && (index == 0 || scale <= 1)) return false;
  return !no_free_register(st);
}

int gen_move_mm_i4_undivided(instgenattribute* st, int base, int index, int scale, int32_t disp, int32_t imm, int size,
                             uint32_t memClass) {
  if (size == SZ_QWORD) size = SZ_DWORD;
  JIT_CHECK(memClass & Mem_Write_OP);
  return scheduled(st, mem_attr(T(memClass), base, index, scale, disp, 0, memClass, 1, 2, disp == 0 ? 1u : 0u),
                   [&] { return _gen_move_mm_i4(st, base, index, scale, disp, imm, size); });
}

int gen_movsx_gr_gr(instgenattribute* st, int dst, int src, int size) {
  return scheduled(st, reg_attr(R(src), R(dst), 3, 1, 0x10000), [&] { return _gen_movsx_gr_gr(st, dst, src, size); });
}

int gen_movsx_gr_mm(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp, int size,
                    uint32_t memClass) {
  return scheduled(st, mem_attr(T(memClass), base, index, scale, disp, R(dst), memClass, 3, 1, 0x10000),
                   [&] { return _gen_movsx_gr_mm(st, dst, base, index, scale, disp, size); });
}

int gen_movzx_gr_mm(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp, int size,
                    uint32_t memClass) {
  return scheduled(st, mem_attr(T(memClass), base, index, scale, disp, R(dst), memClass, 3, 1, 0x10000),
                   [&] { return _gen_movzx_gr_mm(st, dst, base, index, scale, disp, size); });
}

int gen_move_gr_mm_extend(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp, int size,
                          int is_signed, uint32_t memClass) {
  JIT_CHECK(size == SZ_BYTE || size == SZ_WORD);
  if (is_signed) return gen_movsx_gr_mm(st, dst, base, index, scale, disp, size, memClass);
  return gen_movzx_gr_mm(st, dst, base, index, scale, disp, size, memClass);
}

int gen_lea_gr_mm(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp) {
  return scheduled(st, {0, cs_address_regs(base, index, scale), R(dst), Mem_None_OP, 0, 1, 1, 0x10001},
                   [&] { return within_7_bytes(_gen_lea_gr_mm(st, dst, base, index, scale, disp)); });
}

int gen_push_gr(instgenattribute* st, int src, int32_t slotOffset, uint32_t memClass) {
  return scheduled(st, {R(src), ESP_REG, ESP_REG, memClass, slotOffset, 1, 1, 1}, [&] { return _gen_push_gr(st, src); });
}

int gen_push_i4(instgenattribute* st, int32_t imm, int32_t slotOffset, uint32_t memClass) {
  return scheduled(st, {0, ESP_REG, ESP_REG, memClass, slotOffset, 1, 1, 1}, [&] { return _gen_push_i4(st, imm); });
}

int gen_pop_gr(instgenattribute* st, int dst, int32_t slotOffset, uint32_t memClass) {
  return scheduled(st, {0, ESP_REG, R(dst) | ESP_REG, memClass, slotOffset, 1, 1, 1},
                   [&] { return _gen_pop_gr(st, dst); });
}

int gen_xchg_gr_gr(instgenattribute* st, int r1, int r2) {
  const int latency = (r1 == EAX || r2 == EAX) ? 2 : 3;
  return scheduled(st, reg_attr(R(r1) | R(r2), R(r1) | R(r2), latency, latency, 0),
                   [&] { return _gen_xchg_gr_gr(st, r1, r2); });
}

// ---------------------------------------------------------------- compares and tests

int gen_cmp_gr_gr(instgenattribute* st, int r1, int r2) {
  return scheduled(st, reg_attr(R(r1) | R(r2), FLAGS_REG, 0, 1, 0x10001), [&] { return _gen_cmp_gr_gr(st, r1, r2); });
}

int gen_cmp_gr_i4(instgenattribute* st, int reg, int32_t imm) {
  if (imm == 0) return gen_test_gr_gr(st, reg, reg, SZ_DWORD);
  return scheduled(st, reg_attr(R(reg), FLAGS_REG, 0, 1, 0x10001), [&] { return _gen_cmp_gr_i4(st, reg, imm); });
}

int gen_cmp_gr_mm(instgenattribute* st, int reg, int base, int index, int scale, int32_t disp, int size,
                  uint32_t memClass) {
  if (no_free_register(st)) memClass |= Mem_NoDivide;
  if (absolute(base) && base != 0) {
    base += disp;
    disp = 0;
  }
  const int n = scheduled(st, mem_attr(R(reg) | T(memClass), base, index, scale, disp, FLAGS_REG, memClass, 1, 1, 1),
                          [&] {
                            return within_7_bytes(
                                _gen_ARITHMETIC_gr_xmm(st, ARITH_CMP, reg, base, index, scale, disp, size));
                          });
  sizing_slack(st, memClass);
  return n;
}

int gen_cmp_xmm_gr(instgenattribute* st, int base, int index, int scale, int32_t disp, int reg, int size,
                   uint32_t memClass) {
  if (no_free_register(st)) memClass |= Mem_NoDivide;
  if (absolute(base) && base != 0) {
    base += disp;
    disp = 0;
  }
  const int n = scheduled(st, mem_attr(R(reg) | T(memClass), base, index, scale, disp, FLAGS_REG, memClass, 2, 2, 1),
                          [&] { return within_7_bytes(_gen_cmp_xmm_gr(st, base, index, scale, disp, reg, size)); });
  sizing_slack(st, memClass);
  return n;
}

bool cmp_mm_i4_divides(instgenattribute* st, int base, int scale, int32_t disp, int size) {
  // An absolute address takes its displacement into the base: no long
  // displacement is left to divide.
  if (absolute(base) && base != 0) return false;
  return (disp < -128 || disp > 127) && !no_free_register(st) && size == SZ_DWORD && base == ESP && scale == 0;
}

int gen_cmp_mm_i4_undivided(instgenattribute* st, int base, int index, int scale, int32_t disp, int32_t imm, int size,
                            uint32_t memClass) {
  if (absolute(base) && base != 0) {
    base += disp;
    disp = 0;
  }
  if (no_free_register(st)) memClass |= Mem_NoDivide;
  const int n = scheduled(st, mem_attr(T(memClass), base, index, scale, disp, FLAGS_REG, memClass, 2, 2, 1),
                          [&] { return _gen_cmp_xmm_i4(st, base, index, scale, disp, imm, size); });
  sizing_slack(st, memClass);
  return n;
}

int gen_test_gr_gr(instgenattribute* st, int r1, int r2, int size) {
  return scheduled(st, reg_attr(R(r1) | R(r2), FLAGS_REG, 0, 0, 0x10001),
                   [&] { return _gen_test_gr_gr(st, r1, r2, size); });
}

int gen_test_gr_i4(instgenattribute* st, int reg, int32_t imm, int size) {
  return scheduled(st, reg_attr(R(reg), FLAGS_REG, 0, 0, reg == EAX ? 0x10001u : 0x10000u),
                   [&] { return _gen_test_gr_i4(st, reg, imm, size); });
}

// ---------------------------------------------------------------- arithmetic

int gen_arithmetic_gr_gr(instgenattribute* st, int op, int dst, int src) {
  const uint32_t carry = with_carry(op) ? FLAGS_REG : 0;
  return scheduled(st, reg_attr(R(dst) | R(src) | carry, R(dst) | FLAGS_REG, 1, 1, carry ? 2u : 0x10001u),
                   [&] { return _gen_ARITHMETIC_gr_gr(st, op, dst, src, SZ_DWORD); });
}

int gen_arithmetic_gr_i4(instgenattribute* st, int op, int reg, int32_t imm) {
  const bool identity = (imm == 0 && (op == ARITH_ADD || op == ARITH_SUB || op == ARITH_OR || op == ARITH_XOR)) ||
                        (imm == -1 && op == ARITH_AND);
  if (identity) return 0;
  if (op == ARITH_AND && imm == 0) return gen_arithmetic_gr_gr(st, ARITH_XOR, reg, reg);
  const uint32_t carry = with_carry(op) ? FLAGS_REG : 0;
  return scheduled(st, reg_attr(R(reg) | carry, R(reg) | FLAGS_REG, 1, 1, carry ? 2u : 0x10001u),
                   [&] { return _gen_ARITHMETIC_gr_i4(st, op, reg, imm, SZ_DWORD); });
}

int gen_addsub_gr_i4(instgenattribute* st, int op, int reg, int32_t imm) {
  JIT_CHECK((op == ARITH_ADD) || (op == ARITH_SUB));
  JIT_CHECK(imm != 0);
  return scheduled(st, reg_attr(R(reg), R(reg) | FLAGS_REG, 0, 1, 0x10001),
                   [&] { return _gen_ARITHMETIC_gr_i4(st, op, reg, imm, SZ_DWORD); });
}

int gen_arithmetic_gr_mm(instgenattribute* st, int op, int dst, int base, int index, int scale, int32_t disp,
                         uint32_t memClass) {
  if (no_free_register(st)) memClass |= Mem_NoDivide;
  const uint32_t carry = with_carry(op) ? FLAGS_REG : 0;
  const int n = scheduled(
      st, mem_attr(R(dst) | T(memClass) | carry, base, index, scale, disp, R(dst) | FLAGS_REG, memClass, 2, 2,
                   carry ? 2u : 1u),
      [&] { return _gen_ARITHMETIC_gr_xmm(st, op, dst, base, index, scale, disp, SZ_DWORD); });
  sizing_slack(st, memClass);
  return n;
}

int gen_arithmetic_mm_gr(instgenattribute* st, int op, int base, int index, int scale, int32_t disp, int src,
                         int size, uint32_t memClass) {
  if (no_free_register(st)) memClass |= Mem_NoDivide;
  const uint32_t carry = with_carry(op) ? FLAGS_REG : 0;
  return scheduled(st,
                   mem_attr(R(src) | T(memClass) | carry, base, index, scale, disp, FLAGS_REG, memClass, 3, 3,
                            carry ? 2u : 1u),
                   [&] { return _gen_ARITHMETIC_xmm_gr(st, op, base, index, scale, disp, src, size); });
}

int gen_arithmetic_mm_i4(instgenattribute* st, int op, int base, int index, int scale, int32_t disp, int32_t imm,
                         int size, uint32_t memClass) {
  const bool identity = (imm == 0 && (op == ARITH_ADD || op == ARITH_SUB || op == ARITH_OR || op == ARITH_XOR)) ||
                        (imm == -1 && op == ARITH_AND);
  if (identity) return 1;
  JIT_CHECK(memClass & Mem_Write_OP);
  const uint32_t carry = with_carry(op) ? FLAGS_REG : 0;
  scheduled(st,
            mem_attr(T(memClass) | carry, base, index, scale, disp, FLAGS_REG, memClass | Mem_NoDivide, 3, 3,
                     carry ? 2u : 1u),
            [&] { return _gen_ARITHMETIC_xmm_i4(st, op, base, index, scale, disp, imm, size); });
  return 1;
}

int gen_arithmetic_mm_gr4(instgenattribute* st, int op, int base, int index, int scale, int32_t disp, int src,
                          uint32_t memClass) {
  return gen_arithmetic_mm_gr(st, op, base, index, scale, disp, src, SZ_DWORD, memClass);
}

int gen_arithmetic_mm_i4_4(instgenattribute* st, int op, int base, int index, int scale, int32_t disp, int32_t imm,
                           uint32_t memClass) {
  return gen_arithmetic_mm_i4(st, op, base, index, scale, disp, imm, SZ_DWORD, memClass);
}

void fold_element_index(char indexKind, int* index, int* scale, int32_t* disp) {
  if (indexKind != 'C') return;
  *disp += *index * *scale;
  *index = 0;
  *scale = 0;
}

int gen_move_elem_gr(instgenattribute* st, int base, int index, int scale, int32_t disp, int src, int size,
                     uint32_t memClass, char indexKind) {
  fold_element_index(indexKind, &index, &scale, &disp);
  return gen_move_mm_gr(st, base, index, scale, disp, src, size, memClass);
}

int gen_lea_gr_elem(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp, char indexKind) {
  fold_element_index(indexKind, &index, &scale, &disp);
  return gen_lea_gr_mm(st, dst, base, index, scale, disp);
}

int gen_neg_gr(instgenattribute* st, int reg) {
  return scheduled(st, reg_attr(R(reg), R(reg) | FLAGS_REG, 1, 1, 0x10001), [&] { return _gen_neg_gr(st, reg); });
}

int gen_imul_gr_i4(instgenattribute* st, int reg, int32_t imm) {
  return scheduled(st, reg_attr(R(reg), R(reg) | FLAGS_REG, 11, 4, 0), [&] { return _gen_imul_gr_i4(st, reg, imm); });
}

int gen_imul_gr_gr(instgenattribute* st, int dst, int src) {
  return scheduled(st, reg_attr(R(dst) | R(src), R(dst) | FLAGS_REG, 11, 4, 0x10000),
                   [&] { return _gen_imul_gr_gr(st, dst, src); });
}

int gen_imul_eax_gr(instgenattribute* st, int reg) {
  return scheduled(st, reg_attr(R(reg) | R(EAX), R(EAX) | R(EDX) | FLAGS_REG, 11, 4, 0x10000),
                   [&] { return _gen_imul_eax_gr(st, reg); });
}

int gen_mul_eax_gr(instgenattribute* st, int reg) {
  return scheduled(st, reg_attr(R(reg) | R(EAX), R(EAX) | R(EDX) | FLAGS_REG, 11, 4, 0x10000),
                   [&] { return _gen_mul_eax_gr(st, reg); });
}

int gen_idiv_eax_gr(instgenattribute* st, int reg) {
  // A divide may fault (the arithmetic exception): ordered like a trap.
  return scheduled(st, {R(reg) | R(EAX) | ESP_REG, 0, R(EAX) | R(EDX) | FLAGS_REG, 0x10000100, 0, 41, 17, 0},
                   [&] { return _gen_idiv_gr(st, reg); });
}

int gen_shift_gr_i4(instgenattribute* st, int kind, int reg, int32_t count) {
  if (count == 0) return 0;
  return scheduled(st, reg_attr(R(reg), R(reg) | FLAGS_REG, 1, 1, 0x10002),
                   [&] { return _gen_SHIFT_gr_i4(st, kind, reg, count); });
}

int gen_shift_gr_cl(instgenattribute* st, int kind, int reg) {
  return scheduled(st, reg_attr(R(reg) | R(ECX), R(reg) | FLAGS_REG, 4, 1, 0x10000),
                   [&] { return _gen_SHIFT_gr_cl(st, kind, reg); });
}

int gen_shiftd_gr_gr_i4(instgenattribute* st, int kind, int dst, int src, int32_t count) {
  return scheduled(st, reg_attr(R(dst) | R(src), R(dst) | R(src) | FLAGS_REG, 4, 4, 0),
                   [&] { return _gen_SHIFTD_gr_gr_i4(st, kind, dst, src, count); });
}

int gen_shiftd_gr_gr_cl(instgenattribute* st, int kind, int dst, int src, int countReg) {
  return scheduled(st, reg_attr(R(dst) | R(src) | R(ECX), R(dst) | FLAGS_REG, 4, 4, 0),
                   [&] { return _gen_SHIFTD_gr_gr_cl(st, kind, dst, src, countReg); });
}

// ---------------------------------------------------------------- conditional code

int gen_cmov_gr_gr(instgenattribute* st, int cond, int dst, int src) {
  JIT_CHECK(IS_CMOV_SUPPORTED());
  if (dst == src) return 0;
  return scheduled(st, reg_attr(R(src) | FLAGS_REG, R(dst), 1, 1, 0),
                   [&] { return _gen_cmov_gr_gr(st, cond, dst, src); });
}

int gen_cmov_gr_mm(instgenattribute* st, int cond, int dst, int base, int index, int scale, int32_t disp, int size,
                   uint32_t memClass) {
  JIT_CHECK(IS_CMOV_SUPPORTED());
  if (size == 0) JIT_CHECK(scale == 0);
  const int n = scheduled(
      st, mem_attr(FLAGS_REG | S(memClass) | T(memClass), base, index, scale, disp, R(dst), memClass, 1, 1, 0), [&] {
        const int len = _gen_cmov_gr_mm(st, cond, dst, base, index, scale, disp, size);
        // Its displacement is a data-table site the scheduler relocates.
        if (is_CS_scope(st)) st->cs_ctrl->input_buf->patch_at = len - 4;
        return len;
      });
  return n;
}

int gen_setcc_gr(instgenattribute* st, int reg, int cond, int size) {
  return scheduled(st, reg_attr(FLAGS_REG, R(reg), 1, 1, 0x10000), [&] { return _gen_setcc_gr(st, reg, cond, size); });
}

int gen_jcc_cs(instgenattribute* st, int cond, uint32_t target, int form) { return gen_jcc_reading(st, cond, target, form, 0); }

int gen_jcc_check(instgenattribute* st, int cond, int form, uint32_t stub_reads) {
  return gen_jcc_reading(st, cond, TARGET_PLACEHOLDER, form, FPU_REG | stub_reads);
}

int gen_jcc_reading(instgenattribute* st, int cond, uint32_t target, int form, uint32_t reads) {
  return scheduled(st, {FLAGS_REG | ESP_REG | reads, 0, 0, 0x10000100, 0, 1, 1, 0x10003}, [&] {
    const int len = _gen_jmp(st, cond, target, form);
    if (is_CS_scope(st)) st->cs_ctrl->input_buf->patch_at = form == JMP_SHORT ? len - 1 : len - 4;
    return len;
  });
}

int gen_cdq(instgenattribute* st) {
  if (pentiumPro())
    return scheduled(st, reg_attr(R(EAX), R(EDX), 2, 2, 0x10000), [&] { return _gen_cdq(st); });
  return gen_move_gr_gr(st, EDX, EAX) + gen_shift_gr_i4(st, SHIFT_SAR, EDX, 31);
}

namespace {

// compare; jcc short over the move; the move: one record. The jump's
// displacement is the move's length.
template <class Compare, class Move>
int cond_move(instgenattribute* st, uint32_t rd, uint32_t wt, int cond, Compare compare, Move move) {
  auto encode = [&] {
    int len = compare();
    len += _gen_jmp(st, cond, TARGET_PLACEHOLDER, JMP_SHORT);
    uint8_t* const disp = st->cp - 1;
    const int moveLen = move();
    if (st->pass != 1) *disp = uint8_t(moveLen);
    // The jump is settled here: no patch record refers to it.
    if (is_CS_scope(st)) st->cs_ctrl->input_buf->patch_at = kCsNone;
    return is_CS_scope(st) ? len + moveLen : moveLen;
  };
  return scheduled(st, reg_attr(rd, wt | FLAGS_REG, 1, 1, 0), encode);
}

}  // namespace

int gen_cond_move_gr_gr(instgenattribute* st, int r1, int r2, int cond, int dst, int src) {
  return cond_move(
      st, R(r1) | R(r2) | R(dst) | R(src), R(dst), cond, [&] { return _gen_cmp_gr_gr(st, r1, r2); },
      [&] { return _gen_move_gr_gr(st, dst, src); });
}

int gen_cond_move_gr_i4(instgenattribute* st, int reg, int32_t imm, int cond, int dst, int32_t val) {
  return cond_move(
      st, R(reg) | R(dst), R(dst), cond,
      [&] { return imm == 0 ? _gen_test_gr_gr(st, reg, reg, SZ_DWORD) : _gen_cmp_gr_i4(st, reg, imm); },
      [&] { return val == 0 ? _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, dst, dst, SZ_DWORD) : _gen_move_gr_i4(st, dst, val); });
}

// ---------------------------------------------------------------- barriers

int gen_call_helper(instgenattribute* st, int slot) {
  return emit_as_barrier(st, [&] { return _gen_call_helper(st, slot); });
}
int gen_jcc_short(instgenattribute* st, int cond, uint32_t target) {
  return emit_as_barrier(st, [&] { return _gen_jmp(st, cond, target, JMP_SHORT); });
}
int gen_jcc_near(instgenattribute* st, int cond, uint32_t target) {
  return emit_as_barrier(st, [&] { return _gen_jmp(st, cond, target, JMP_NEAR); });
}
int gen_test_mm_i4(instgenattribute* st, int base, int32_t disp, int32_t imm) {
  return emit_as_barrier(st, [&] { return _gen_test_mm_i4(st, base, disp, imm); });
}
int gen_push_mm(instgenattribute* st, int base, int32_t disp) {
  return emit_as_barrier(st, [&] { return _gen_push_mm(st, base, disp); });
}
int gen_jmp_gr(instgenattribute* st, int reg) {
  return emit_as_barrier(st, [&] { return _gen_jmp_gr(st, reg); });
}
int gen_store_fs0_eax(instgenattribute* st) {
  return emit_as_barrier(st, [&] { return _gen_move_fs0_eax(st); });
}
int gen_call_addr(instgenattribute* st, uint32_t target) {
  return emit_as_barrier(st, [&] { return _gen_call_abs(st, target); });
}
int gen_call_mm(instgenattribute* st, int base, int32_t disp) {
  return emit_as_barrier(st, [&] { return disp ? _gen_call_gr_disp(st, base, disp) : _gen_call_mm(st, base); });
}

}  // namespace torvane
