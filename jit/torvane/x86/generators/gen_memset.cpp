// The fill of a run of array elements with one constant (elements start
// to end-1; the run holds at least one element and lies within the array,
// which the phase that made the quadruple checked). Single stores align
// the destination to 4 bytes, rep stosd fills the bulk, and the last 1 to
// 3 bytes are stored one by one; short runs of 1- and 2-byte elements are
// stored an element at a time. Every path stores its first element before
// it tests the end.
//
// The register manager brings the operands (locals, immediates or values
// the manager holds) into fixed registers: the array in EBX, a start in
// EDX, the end in ECX; rep stosd takes EDI, ECX and EAX, the tail's count
// EDX. Only those five registers are written back and given up; what the
// others cache stays. The expansion itself runs outside the scheduler.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/vmapi/jvmrecords.h"

#include <vector>

namespace torvane {
namespace {

constexpr int32_t ARRAY_HEADER_SIZE = 8;

// The element's size and what is stored per element, per 2 elements and
// per dword; L is the elements per 8 bytes less 1, H the short-run limit.
struct fill_kind {
  int size;
  int32_t element, pair, pattern;
  int L, H;
};

fill_kind kindOf(int type, int32_t v) {
  switch (type) {
    case jvm::T_BYTE: {
      const int32_t b = v & 0xFF, pair = b | b << 8;
      return {1, b, pair, pair | pair << 16, 7, 11};
    }
    case jvm::T_CHAR:
    case jvm::T_SHORT: {
      const int32_t w = v & 0xFFFF;
      return {2, w, 0, w | w << 16, 3, 5};
    }
    case jvm::T_CLASS: case jvm::T_FLOAT: case jvm::T_INT: return {4, v, 0, v, 1, 1};
    case jvm::T_DOUBLE: case jvm::T_LONG: return {8, v, 0, v, 0, 1};
    default: JIT_CHECK(!"element type of a fill"); return {4, v, 0, v, 1, 1};
  }
}

constexpr int A = EBX;  // the array
constexpr int S = EDX;  // a start in a register
constexpr int E = ECX;  // the end

// The jumps to the end of the expansion.
struct exits {
  std::vector<uint8_t*> jumps;
  void add(uint8_t* j) { jumps.push_back(j); }
  void land(instgenattribute* st) {
    for (uint8_t* j : jumps) land_short_jump(st, j);
  }
};

// The element at index register S.
void storeAt(instgenattribute* st, int32_t element, const fill_kind& k) {
  _gen_move_mm_i4(st, A, S, k.size, ARRAY_HEADER_SIZE, element, k.size);
}

// width bytes of value at element s of size bytes.
void storeConstant(instgenattribute* st, int32_t s, int32_t value, int size, int width) {
  _gen_move_mm_i4(st, A, 0, 0, ARRAY_HEADER_SIZE + s * size, value, width);
}

void loopBack(instgenattribute* st, int cond, uint8_t* loop) {
  _gen_jmp(st, cond, uint32_t(uintptr_t(loop)), JMP_SHORT);
}

// The head of a constant start s: the short run, or the single stores up
// to the next dword. Answers the start the bulk begins at.
int32_t constantHead(instgenattribute* st, int32_t s, const fill_kind& k, exits* done) {
  if (k.size == 4) {
    if (s & 1) storeConstant(st, s++, k.element, 4, 4);
    return s;
  }
  if (k.size == 8) return s;
  const int32_t t = (s + k.L) / (k.L + 1) * (k.L + 1);
  if (t == s) return s;
  _gen_cmp_gr_i4(st, E, t);
  uint8_t* longRun = gen_short_jump_forward(st, JMP_GE);
  // The run ends before t: element by element, through a pointer that
  // walks from the array up to the run's end.
  _gen_lea_gr_mm(st, E, A, E, k.size, -s * k.size);
  uint8_t* loop = code_position(st);
  _gen_move_mm_i4(st, A, 0, 0, ARRAY_HEADER_SIZE + s * k.size, k.element, k.size);
  _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, A, k.size, SZ_DWORD);
  // (Addresses compare unsigned.)
  _gen_cmp_gr_gr(st, A, E);
  loopBack(st, JMP_BL, loop);
  done->add(gen_short_jump_forward(st, JMP_UNCOND));
  land_short_jump(st, longRun);
  if (s & 1) storeConstant(st, s++, k.element, k.size, k.size);
  if (k.size == 1 && (s & 2)) {
    storeConstant(st, s, k.pair, 1, SZ_WORD);
    s += 2;
  }
  return s;
}

// The head of a start in S: S moves on to the first aligned element.
void registerHead(instgenattribute* st, const fill_kind& k, exits* done) {
  if (k.size == 8) return;
  if (k.size == 4) {
    _gen_test_gr_i4(st, S, 1, SZ_BYTE);
    uint8_t* even = gen_short_jump_forward(st, JMP_EQ);
    storeAt(st, k.element, k);
    _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, S, 1, SZ_DWORD);
    land_short_jump(st, even);
    return;
  }
  _gen_ARITHMETIC_gr_gr(st, ARITH_SUB, E, S, SZ_DWORD);
  _gen_cmp_gr_i4(st, E, k.H);
  uint8_t* block = gen_short_jump_forward(st, JMP_GE);
  // Fewer than H elements: one at a time.
  _gen_ARITHMETIC_gr_gr(st, ARITH_ADD, E, S, SZ_DWORD);
  uint8_t* loop = code_position(st);
  storeAt(st, k.element, k);
  _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, S, 1, SZ_DWORD);
  _gen_cmp_gr_gr(st, S, E);
  loopBack(st, JMP_LT, loop);
  done->add(gen_short_jump_forward(st, JMP_UNCOND));
  land_short_jump(st, block);
  _gen_ARITHMETIC_gr_gr(st, ARITH_ADD, E, S, SZ_DWORD);
  _gen_test_gr_i4(st, S, k.L, SZ_BYTE);
  uint8_t* aligned = gen_short_jump_forward(st, JMP_EQ);
  uint8_t* align = code_position(st);
  storeAt(st, k.element, k);
  _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, S, 1, SZ_DWORD);
  _gen_test_gr_i4(st, S, k.L, SZ_BYTE);
  loopBack(st, JMP_NE, align);
  land_short_jump(st, aligned);
}

constexpr uint32_t kFillRegs = 1u << IREG_EAX | 1u << IREG_EBX | 1u << IREG_ECX | 1u << IREG_EDX | 1u << IREG_EDI;

// The operand in reg (an encoder register), through the register manager
// unless it is an immediate (loaded once the scope is left); the register
// is handed back at once, still holding the value.
void placeOperand(instgenattribute* st, const oprnd& op, int reg, uint32_t* placed) {
  const int ireg = encoder_to_ireg(reg);
  if (!is_op_rawimmediate(op)) {
    const int got = _set_rd_int_oprnd(st, op, 1u << ireg, *placed, 0);
    JIT_CHECK(got == ireg);
  }
  *placed |= 1u << ireg;
}

void loadImmediate(instgenattribute* st, const oprnd& op, int reg) {
  if (is_op_rawimmediate(op)) _gen_move_gr_i4(st, reg, op.op_offset);
}

}  // namespace

// list: the array, the start, the end.
void gen_memset(instgenattribute* st, oprnd* list, codeattribute** quad) {
  const oprnd& array = list[0];
  const oprnd& start = list[1];
  const oprnd& end = list[2];
  const bool constantStart = is_op_rawimmediate(start);
  if (constantStart)
    JIT_CHECK(start.op_offset >= 0);
  else
    JIT_CHECK(is_op_local(start));
  const fill_kind k = kindOf(int(quad_subopcode(*quad)), int32_t((*quad)->word[1]));
  // The operands in their registers, then those registers and the two
  // others the expansion writes stored back where they cache a dirty value
  // and given up; the registers keep the operands' values.
  uint32_t placed = 0;
  placeOperand(st, array, A, &placed);
  placeOperand(st, end, E, &placed);
  if (!constantStart) placeOperand(st, start, S, &placed);
  for (int reg : {A, E, S})
    if (placed & 1u << encoder_to_ireg(reg)) _free_int_reg(st, encoder_to_ireg(reg), 0, 0, 1);
  _flush_int_regs(st, kFillRegs, 0, 1, 0, 0, st->curr_bbidx);
  close_cs_scope(st);
  loadImmediate(st, array, A);
  loadImmediate(st, end, E);
  exits done;
  const int32_t s = constantStart ? constantHead(st, start.op_offset, k, &done) : (registerHead(st, k, &done), 0);
  // The bulk: ECX the elements left, EDI the first of them, EAX the pattern.
  if (constantStart) {
    if (s) _gen_ARITHMETIC_gr_i4(st, ARITH_SUB, E, s, SZ_DWORD);
    _gen_lea_gr_mm(st, EDI, A, 0, 0, ARRAY_HEADER_SIZE + s * k.size);
  } else {
    _gen_ARITHMETIC_gr_gr(st, ARITH_SUB, E, S, SZ_DWORD);
    _gen_lea_gr_mm(st, EDI, A, S, k.size, ARRAY_HEADER_SIZE);
  }
  if (k.pattern)
    _gen_move_gr_i4(st, EAX, k.pattern);
  else
    _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, EAX, EAX, SZ_DWORD);
  // The elements' count for the tail stays in EDX.
  const int R = EDX;
  if (k.size < 4) {
    _gen_move_gr_gr(st, R, E);
    _gen_SHIFT_gr_i4(st, SHIFT_SAR, E, 2 - (k.size == 2 ? 1 : 0));
  } else if (k.size == 8) {
    _gen_SHIFT_gr_i4(st, SHIFT_SAL, E, 1);
  }
  _gen_rep_stos(st, 4);
  if (k.size == 1) {
    _gen_ARITHMETIC_gr_i4(st, ARITH_AND, R, 3, SZ_DWORD);
    done.add(gen_short_jump_forward(st, JMP_EQ));
    uint8_t* loop = code_position(st);
    _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, R, -1, SZ_DWORD);
    _gen_move_mm_gr(st, EDI, R, 1, 0, EAX, SZ_BYTE);
    loopBack(st, JMP_NE, loop);
  } else if (k.size == 2) {
    _gen_test_gr_i4(st, R, 1, SZ_BYTE);
    done.add(gen_short_jump_forward(st, JMP_EQ));
    _gen_move_mm_gr(st, EDI, 0, 0, 0, EAX, SZ_WORD);
  }
  done.land(st);
  // The five registers hold nothing the register manager knows of.
  _invalidate_int_cache_regs(st, ALL_INT_REGS & ~kFillRegs);
  open_cs_scope(st);
  for (int i = 0; i < 3; ++i) invalidate_lastuse_reg(st, list[i]);
}

}  // namespace torvane
