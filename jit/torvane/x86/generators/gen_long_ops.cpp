// Long moves, negation, absolute value, and the add, subtract, logic,
// maximum and minimum of longs on register pairs.
#include "jit/torvane/x86/generators/gen_long_ops.h"

#include "jit/torvane/quadruples/opb_codes.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/x86/blocks/gen_blocks.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/registers/reg_web_propa.h"
#include "jit/torvane/x86/state/frame_offsets.h"
#include "jit/torvane/x86/stubs/gen_exception_stubs.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

namespace torvane {
namespace {

// The word operations of add, sub, (mul), and, or, xor: the low word
// opens the carry chain the high word closes.
constexpr int kLowOp[7] = {-1, ARITH_ADD_CF, ARITH_SUB_CF, -1, ARITH_AND, ARITH_OR, ARITH_XOR};
constexpr int kHighOp[7] = {-1, ARITH_ADC, ARITH_SBB, -1, ARITH_AND, ARITH_OR, ARITH_XOR};

bool is_pair_op(int op) { return op == OPB_ADD || op == OPB_SUB || (op >= OPB_AND && op <= OPB_XOR); }

// A scratch register outside the given encoder registers (manager index).
int scratch_without(instgenattribute* st, int a, int b) {
  uint32_t mask = ALL_INT_REGS;
  for (int r = 0; r < NUMBER_OF_INT_REG; ++r)
    if (ireg_to_encoder(r) == a || ireg_to_encoder(r) == b) mask &= ~(1u << r);
  return _alloc_int_reg(st, mask, 0);
}

// The signed compare of two pairs, high words first (signed), then low
// words (unsigned); the first pair takes the second unless it already
// wins. Outside the scheduling buffer: the sequence has its own jumps.
template <class CompareHigh, class CompareLow, class Take>
void max_min_pair(instgenattribute* st, int isMax, CompareHigh compareHigh, CompareLow compareLow, Take take) {
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  auto jumpShort = [st](int cond) {
    _gen_jmp(st, cond, TARGET_PLACEHOLDER, JMP_SHORT);
    return st->pass == 1 ? nullptr : st->cp - 1;
  };
  auto land = [st](uint8_t* place) {
    if (!place) return;
    const int32_t disp = int32_t(code_position(st) - (place + 1));
    JIT_CHECK(disp >= 0 && disp <= 127);
    *place = uint8_t(disp);
  };
  compareHigh();
  uint8_t* const keep1 = jumpShort(isMax ? JMP_GT : JMP_LT);
  uint8_t* const takeIt = jumpShort(isMax ? JMP_LT : JMP_GT);
  compareLow();
  uint8_t* const keep2 = jumpShort(isMax ? JMP_AB : JMP_BL);
  land(takeIt);
  take();
  land(keep1);
  land(keep2);
  enter_cs_scope_after_barrier(st, reopen);
}

}  // namespace

// ---------------------------------------------------------------- immediates

int32_t deref_immval(instgenattribute*, int32_t address) {
  JIT_CHECK((address != -1) && (address != 0));
  int32_t v;
  memcpy(&v, reinterpret_cast<const void*>(uintptr_t(uint32_t(address))), 4);
  return v;
}

int32_t long_op_immval(instgenattribute* st, const oprnd& op) {
  JIT_CHECK(is_op_immediate(op) && is_op_int_kind(op));
  return is_op_rawimmediate(op) ? op.op_offset : deref_immval(st, op.op_offset);
}

void gen_op_imm8(instgenattribute* st, int op, int32_t* low, int32_t* high) {
  if (op == OPB_NEG || (op == OPB_ABS && *high < 0)) {
    const uint32_t lo = uint32_t(*low), hi = uint32_t(*high);
    *high = int32_t(0u - hi - (lo != 0 ? 1u : 0u));
    *low = int32_t(0u - lo);
  }
  jit_pass_gen_printf(st, "gen_op_imm8 done imm1 = 0x%8x, imm2 = 0x%8x\n", unsigned(*low), unsigned(*high));
}

// ---------------------------------------------------------------- register pairs

void gen_op_gr8(instgenattribute* st, int op, int low, int high) {
  switch (op) {
    case OPB_NEG:
      gen_neg_gr(st, low);
      gen_arithmetic_gr_i4(st, ARITH_ADC, high, 0);
      gen_neg_gr(st, high);
      return;
    case OPB_ABS: {
      const int t = scratch_without(st, low, high);
      const int te = ireg_to_encoder(t);
      gen_move_gr_gr(st, te, high);
      gen_shift_gr_i4(st, SHIFT_SAR, te, 31);
      gen_arithmetic_gr_gr(st, ARITH_XOR, high, te);
      gen_arithmetic_gr_gr(st, ARITH_XOR, low, te);
      gen_arithmetic_gr_gr(st, ARITH_SUB_CF, low, te);
      gen_arithmetic_gr_gr(st, ARITH_SBB, high, te);
      _free_int_reg(st, t, 0, 0, 1);
      return;
    }
    default:
      jit_unsupported_operation("gen_op_gr8", op);
  }
}

void gen_op_gr4(instgenattribute* st, int op, int low, int high) {
  switch (op) {
    case OPB_NEG:
      gen_neg_gr(st, low);
      return;
    case OPB_ABS: {
      const int t = scratch_without(st, low, high);
      const int te = ireg_to_encoder(t);
      gen_move_gr_gr(st, te, high);
      gen_shift_gr_i4(st, SHIFT_SAR, te, 31);
      gen_arithmetic_gr_gr(st, ARITH_XOR, low, te);
      gen_arithmetic_gr_gr(st, ARITH_SUB_CF, low, te);
      _free_int_reg(st, t, 0, 0, 1);
      return;
    }
    default:
      jit_unsupported_operation("gen_op_gr4", op);
  }
}

namespace {

void max_min_gr8_gr8(instgenattribute* st, int isMax, int low1, int high1, int low2, int high2) {
  max_min_pair(
      st, isMax, [&] { _gen_cmp_gr_gr(st, high1, high2); }, [&] { _gen_cmp_gr_gr(st, low1, low2); },
      [&] {
        _gen_move_gr_gr(st, high1, high2);
        _gen_move_gr_gr(st, low1, low2);
      });
}

// The immediate is taken with mov reg, imm32, also for 0.
void max_min_gr8_i8(instgenattribute* st, int isMax, int low, int high, int32_t imm_low, int32_t imm_high) {
  max_min_pair(
      st, isMax, [&] { _gen_cmp_gr_i4(st, high, imm_high); }, [&] { _gen_cmp_gr_i4(st, low, imm_low); },
      [&] {
        _gen_move_gr_i4(st, high, imm_high);
        _gen_move_gr_i4(st, low, imm_low);
      });
}

}  // namespace

void gen_max_gr8_gr8(instgenattribute* st, int low1, int high1, int low2, int high2) {
  max_min_gr8_gr8(st, 1, low1, high1, low2, high2);
}
void gen_min_gr8_gr8(instgenattribute* st, int low1, int high1, int low2, int high2) {
  max_min_gr8_gr8(st, 0, low1, high1, low2, high2);
}
void gen_max_gr8_i8(instgenattribute* st, int low, int high, int32_t imm_low, int32_t imm_high) {
  max_min_gr8_i8(st, 1, low, high, imm_low, imm_high);
}
void gen_min_gr8_i8(instgenattribute* st, int low, int high, int32_t imm_low, int32_t imm_high) {
  max_min_gr8_i8(st, 0, low, high, imm_low, imm_high);
}

void gen_op_gr8_gr8(instgenattribute* st, int op, int low1, int high1, int low2, int high2) {
  if (op == OPB_MAX) return gen_max_gr8_gr8(st, low1, high1, low2, high2);
  if (op == OPB_MIN) return gen_min_gr8_gr8(st, low1, high1, low2, high2);
  if (!is_pair_op(op)) jit_unsupported_operation("gen_op_gr8_gr8", op);
  gen_arithmetic_gr_gr(st, kLowOp[op], low1, low2);
  gen_arithmetic_gr_gr(st, kHighOp[op], high1, high2);
}

void gen_op_gr8_i8(instgenattribute* st, int op, int low, int high, int32_t imm_low, int32_t imm_high) {
  if (op == OPB_MAX) return gen_max_gr8_i8(st, low, high, imm_low, imm_high);
  if (op == OPB_MIN) return gen_min_gr8_i8(st, low, high, imm_low, imm_high);
  if (!is_pair_op(op)) jit_unsupported_operation("gen_op_gr8_i8", op);
  // The carry-opening add and sub are never dropped; the word operations
  // fold their identities.
  gen_arithmetic_gr_i4(st, kLowOp[op], low, imm_low);
  gen_arithmetic_gr_i4(st, kHighOp[op], high, imm_high);
}

namespace {

// A 64-bit memory operand changed in place: the low word's operation (an
// add or sub opening the carry chain, never dropped) and then the high
// word's, both writing memory; the words are immediates or registers.
void changeMemoryPair(instgenattribute* st, int op, const memop_regs* m, bool immediate, int32_t low, int32_t high) {
  JIT_CHECK(is_pair_op(op) && m->size == SZ_QWORD);
  int hb;
  int32_t hd;
  memop_high_word(*m, &hb, &hd);
  // Both words write memory and stay whole (the carry chain spans them).
  const uint32_t mc = m->mem_class | Mem_Write_OP | Mem_NoDivide;
  const struct {
    int alu, base;
    int32_t disp, value;
  } words[] = {{kLowOp[op], m->breg, m->offset, low}, {kHighOp[op], hb, hd, high}};
  for (const auto& w : words) {
    if (immediate)
      gen_arithmetic_mm_i4_4(st, w.alu, w.base, m->ireg, m->scale, w.disp, w.value, mc);
    else
      gen_arithmetic_mm_gr4(st, w.alu, w.base, m->ireg, m->scale, w.disp, w.value, mc);
  }
}

}  // namespace

void gen_op_mm8_i8(instgenattribute* st, int op, const memop_regs* m, int32_t imm_low, int32_t imm_high) {
  changeMemoryPair(st, op, m, true, imm_low, imm_high);
}

void gen_op_mm8_gr8(instgenattribute* st, int op, const memop_regs* m, int low, int high) {
  changeMemoryPair(st, op, m, false, low, high);
}

// A register pair changed by a 64-bit memory operand. When the low
// register is one of the operand's address registers, writing it first
// would spoil the high word's address: for and, or and xor the high word
// goes first (its register not an address register); otherwise both
// words are read into registers of their own first, as a smaller (int)
// operand always is, its sign becoming the high word.
void gen_op_gr8_mm8(instgenattribute* st, int op, int low, int high, const memop_regs* m) {
  JIT_CHECK((op >= OPB_ADD) && (op <= OPB_XOR) && op != OPB_MUL);
  JIT_CHECK((low != 0) && (low != high));
  const bool whole = m->size == SZ_QWORD;
  int hb = m->breg;
  int32_t hd = m->offset;
  if (whole) memop_high_word(*m, &hb, &hd);
  const auto isAddress = [m](int r) { return r == m->breg || (m->scale && r == m->ireg); };
  const bool carries = op == OPB_ADD || op == OPB_SUB;
  // The adc or sbb of the high word stays one instruction after the low
  // word's add or sub.
  const uint32_t highClass = m->mem_class | (carries ? Mem_NoDivide : 0);
  if (whole && !isAddress(low)) {
    gen_arithmetic_gr_mm(st, kLowOp[op], low, m->breg, m->ireg, m->scale, m->offset, m->mem_class);
    gen_arithmetic_gr_mm(st, kHighOp[op], high, hb, m->ireg, m->scale, hd, highClass);
  } else if (whole && !carries && !isAddress(high)) {
    gen_arithmetic_gr_mm(st, kHighOp[op], high, hb, m->ireg, m->scale, hd, m->mem_class);
    gen_arithmetic_gr_mm(st, kLowOp[op], low, m->breg, m->ireg, m->scale, m->offset, m->mem_class);
  } else {
    // Both words in registers of their own; a 4-byte int's high word is
    // its sign.
    uint32_t keep = memop_used_regs(*m);
    for (int r = 0; r < NUMBER_OF_INT_REG; ++r)
      if (ireg_to_encoder(r) == low || ireg_to_encoder(r) == high) keep |= 1u << r;
    const int w1 = _alloc_int_reg(st, ALL_INT_REGS & ~keep, keep);
    const int w2 = _alloc_int_reg(st, ALL_INT_REGS & ~(keep | 1u << w1), keep | 1u << w1);
    gen_move_gr_mm(st, ireg_to_encoder(w1), m->breg, m->ireg, m->scale, m->offset, SZ_DWORD, m->mem_class);
    if (whole) {
      gen_move_gr_mm(st, ireg_to_encoder(w2), hb, m->ireg, m->scale, hd, SZ_DWORD, m->mem_class);
    } else {
      gen_move_gr_gr(st, ireg_to_encoder(w2), ireg_to_encoder(w1));
      gen_shift_gr_i4(st, SHIFT_SAR, ireg_to_encoder(w2), 31);
    }
    gen_op_gr8_gr8(st, op, low, high, ireg_to_encoder(w1), ireg_to_encoder(w2));
    _free_int_reg(st, w2, 0, 0, 1);
    _free_int_reg(st, w1, 0, 0, 1);
  }
}

// ---------------------------------------------------------------- the quadruple generators

namespace {

bool present(const oprnd* op) { return op && !is_op_vacant(*op); }
int enc(int managed) { return ireg_to_encoder(managed); }
bool atLastUse(const oprnd& op) { return op.op_dunit && Get_lastuse_tag(op.op_dunit->tag); }
// A value in a local or on the operand stack (no immediate, no address).
bool plainValue(const oprnd& op) { return is_op_local(op) || is_op_stack(op); }

// The register a first-source half is worked on in: its own when it is
// the target half itself (the two-address form), else a work copy.
int workOn(instgenattribute* st, const oprnd& half, const oprnd* target) {
  if (present(target) && is_op_local(half) && same_oprnd(half, *target)) return _get_rd_int_oprnd(st, half, 0, -1);
  return get_wt_int_oprnd(st, half, 0, 1);
}

// The register the source half is worked on in (see workOn), or for a
// vacant high half one holding the sign of the low register.
int work_copy(instgenattribute* st, const oprnd* half, int lowEnc, const oprnd* target = nullptr) {
  if (present(half)) return workOn(st, *half, target);
  const int r = _alloc_int_reg(st, ALL_INT_REGS, 0);
  gen_move_gr_gr(st, enc(r), lowEnc);
  gen_shift_gr_i4(st, SHIFT_SAR, enc(r), 31);
  return r;
}

// The result halves in work registers become the targets' (an unwanted
// half's register is given back).
void deliver(instgenattribute* st, const oprnd* tl, const oprnd* th, int wl, int wh) {
  if (present(tl)) _assoc_int_oprnd(st, *tl, wl, 0, 0);
  _free_int_reg(st, wl, 0, 0, 1);
  if (wh < 0) return;
  if (present(th)) _assoc_int_oprnd(st, *th, wh, 0, 0);
  _free_int_reg(st, wh, 0, 0, 1);
}

// A constant word into the target half's own register (the one its
// register web chose); 0 by xor unless the condition flags are kept.
void load_constant(instgenattribute* st, const oprnd* t, int32_t word) {
  if (!present(t)) return;
  const int r = destinationReg(st, *t);
  gen_set_gr_i4(st, enc(r), word);
  _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
}

void release_sources(instgenattribute* st, const oprnd* tl, const oprnd* th, std::initializer_list<const oprnd*> srcs) {
  for (const oprnd* s : srcs) {
    if (!present(s)) continue;
    if ((present(tl) && same_oprnd(*s, *tl)) || (present(th) && same_oprnd(*s, *th))) continue;
    invalidate_lastuse_reg(st, *s);
  }
}

}  // namespace

void gen_long_move(instgenattribute* st, oprnd* tl, oprnd* th, oprnd* sl, oprnd* sh, codeattribute**) {
  if (!present(tl) && !present(th)) return;
  // Only a low word from a low word: the 32-bit move.
  if (present(tl) && !present(th) && !present(sh) && !is_op_immediate(*sl)) {
    gen_imove(st, tl, sl, 1);
    return;
  }
  if (is_op_immediate(*sl)) {
    const int32_t low = long_op_immval(st, *sl);
    const int32_t high = present(sh) ? long_op_immval(st, *sh) : sign_word(low);
    load_constant(st, tl, low);
    load_constant(st, th, high);
    return;
  }
  // Every source word is read before a target is written, so halves that
  // overlap crosswise (the target's low half is the source's high half)
  // move correctly.
  const int rl = _get_rd_int_oprnd(st, *sl, 0, -1);
  const int rh = present(sh) ? _get_rd_int_oprnd(st, *sh, 0, -1) : -1;
  // A source half that dies here gives its register to its target half,
  // unless the halves cross.
  const bool crossing = (present(tl) && present(sh) && same_oprnd(*tl, *sh)) || (present(th) && same_oprnd(*th, *sl));
  const bool giveLow = present(tl) && !crossing && is_op_local(*sl) && atLastUse(*sl);
  const bool giveHigh = present(th) && rh >= 0 && rh != rl && !crossing && is_op_local(*sh) && atLastUse(*sh);
  int wl = -1, wh = -1;
  if (present(tl)) {
    wl = giveLow ? rl : _alloc_int_reg(st, ALL_INT_REGS, 0);
    if (!giveLow) gen_move_gr_gr(st, enc(wl), enc(rl));
  }
  if (present(th)) {
    wh = giveHigh ? rh : _alloc_int_reg(st, ALL_INT_REGS, 0);
    if (!giveHigh) gen_move_gr_gr(st, enc(wh), enc(rh >= 0 ? rh : rl));
    if (rh < 0) gen_shift_gr_i4(st, SHIFT_SAR, enc(wh), 31);
  }
  if (!giveLow) _free_int_reg(st, rl, 0, 0, 1);
  if (rh >= 0 && !giveHigh) _free_int_reg(st, rh, 0, 0, 1);
  if (wl >= 0) {
    _assoc_int_oprnd(st, *tl, wl, 0, 0);
    _free_int_reg(st, wl, 0, 0, 1);
  }
  if (wh >= 0) {
    _assoc_int_oprnd(st, *th, wh, 0, 0);
    _free_int_reg(st, wh, 0, 0, 1);
  }
  release_sources(st, tl, th, {sl, sh});
}

void gen_l2i(instgenattribute* st, oprnd* t, oprnd* sl, oprnd*) {
  oprnd noHigh = vacant_oprnd();
  gen_long_move(st, t, &noHigh, sl, nullptr, nullptr);
}

void gen_long_unary(instgenattribute* st, int op, oprnd* tl, oprnd* th, oprnd* sl, oprnd* sh, codeattribute**) {
  JIT_CHECK(present(tl) || present(th));
  if (op != OPB_NEG && op != OPB_ABS) jit_unsupported_operation("gen_long_unary", op);
  if (is_op_immediate(*sl)) {
    int32_t low = long_op_immval(st, *sl);
    int32_t high = present(sh) ? long_op_immval(st, *sh) : sign_word(low);
    gen_op_imm8(st, op, &low, &high);
    load_constant(st, tl, low);
    load_constant(st, th, high);
    return;
  }
  const int wl = workOn(st, *sl, tl);
  const int wh = work_copy(st, sh, enc(wl), th);
  if (present(th))
    gen_op_gr8(st, op, enc(wl), enc(wh));
  else
    gen_op_gr4(st, op, enc(wl), enc(wh));
  deliver(st, tl, th, wl, wh);
  release_sources(st, tl, th, {sl, sh});
}

namespace {

// Both words of a long local are read where they lie when the placement
// of an int operand would leave each of them there.
bool longLocalInMemory(instgenattribute* st, const oprnd* low, const oprnd* high, codeattribute** quad) {
  if (!quad || !present(high) || !is_op_local(*low) || !is_op_local(*high)) return false;
  if (int_oprnd_wants_reg(st, *low, quad) || int_oprnd_wants_reg(st, *high, quad)) return false;
  memop_regs m;
  get_memop_regs(st, &m, *low, quad);
  return m.opm_type == OPM_MEMORY && m.hi_type == OPM_MEMORY && m.size == SZ_QWORD;
}

// Whether a two-address add, sub, and, or or xor works on the target where
// it lies: both halves are adjacent frame words no register caches, the
// placement leaves the first operand in memory, and the second is no
// folded load.
bool inFrame(instgenattribute* st, int op, const oprnd* tl, const oprnd* th, const oprnd* s1l, const oprnd* s1h,
             const oprnd* s2l, const oprnd* s2h, codeattribute** quad) {
  if (!is_pair_op(op) || !present(tl) || !present(th) || !is_op_local(*tl) || !is_op_local(*th)) return false;
  if (!present(s1h) || !same_oprnd(*s1l, *tl) || !same_oprnd(*s1h, *th)) return false;
  if (search_int_reg_of_oprnd(st, *tl, 0) >= 0 || search_int_reg_of_oprnd(st, *th, 0) >= 0) return false;
  if (vindex_to_c_ofst(st, th->op_offset, 0) != vindex_to_c_ofst(st, tl->op_offset, 0) + 4) return false;
  if (quad && is_op_local(*s2l) && get_memoprnd_def(st, quad, *s2l)) return false;
  const oprnd none = vacant_oprnd();
  const int modes = int_oprnd_modes(st, *tl, *s2l, quad) | int_oprnd_modes(st, *th, present(s2h) ? *s2h : none, quad);
  return !(modes & MODE_OP1_REG);
}

}  // namespace

void gen_long_binary(instgenattribute* st, int op, oprnd* tl, oprnd* th, oprnd* s1l, oprnd* s1h, oprnd* s2l,
                     oprnd* s2h, codeattribute** quad) {
  JIT_CHECK(present(tl) || present(th));
  if (!is_pair_op(op) && op != OPB_MAX && op != OPB_MIN) jit_unsupported_operation("gen_long_binary", op);
  if (inFrame(st, op, tl, th, s1l, s1h, s2l, s2h, quad)) {
    // The target stays in its frame slots, changed there.
    memop_regs m{};
    m.opm_type = OPM_MEMORY;
    m.size = SZ_QWORD;
    m.breg = ESP;
    m.offset = vindex_to_c_ofst(st, tl->op_offset, 0) - st->md->current_sp_offset;
    m.mem_class = frame_write_class(st, MEMCLASS_LOCAL | MEMCLASS_FRAME);
    if (is_op_immediate(*s2l)) {
      const int32_t low = long_op_immval(st, *s2l);
      gen_op_mm8_i8(st, op, &m, low, present(s2h) ? long_op_immval(st, *s2h) : sign_word(low));
    } else {
      const int r2l = _get_rd_int_oprnd(st, *s2l, 0, -1);
      const int r2h = present(s2h) ? _get_rd_int_oprnd(st, *s2h, 0, -1) : work_copy(st, nullptr, enc(r2l));
      gen_op_mm8_gr8(st, op, &m, enc(r2l), enc(r2h));
      _free_int_reg(st, r2h, 0, 0, 1);
      _free_int_reg(st, r2l, 0, 0, 1);
    }
    release_sources(st, tl, th, {s2l, s2h});
    return;
  }
  // Only the low word wanted of an operation whose low word needs no high
  // word, from values in locals: the 32-bit operation.
  if (is_pair_op(op) && present(tl) && !present(th) && plainValue(*s1l) && plainValue(*s2l) &&
      !(quad && (get_memoprnd_def(st, quad, *s1l) || get_memoprnd_def(st, quad, *s2l)))) {
    gen_iop2(st, op, tl, s1l, s2l, quad);
    return;
  }
  // Both operands in registers: the first as work copies that become the
  // result, the second read (or an immediate), or read where a folded
  // field, static or element lies.
  const int w1l = workOn(st, *s1l, tl);
  const int w1h = work_copy(st, s1h, enc(w1l), th);
  if (quad && is_op_local(*s2l) && get_memoprnd_def(st, quad, *s2l)) {
    JIT_CHECK(is_pair_op(op));
    memop_regs m;
    get_memop_regs(st, &m, *s2l, quad);
    JIT_CHECK(m.opm_type == OPM_MEMORY);
    gen_op_gr8_mm8(st, op, enc(w1l), enc(w1h), &m);
    release_memop_regs(st, &m);
  } else if (is_pair_op(op) && longLocalInMemory(st, s2l, s2h, quad)) {
    // A long local that no register caches and that the placement leaves
    // in its slots: both words read from the frame.
    memop_regs m;
    get_memop_regs(st, &m, *s2l, quad);
    fix_memop_local_offset(st, &m, 3);
    gen_arithmetic_gr_mm(st, kLowOp[op], enc(w1l), ESP, 0, 0, m.offset, m.mem_class);
    gen_arithmetic_gr_mm(st, kHighOp[op], enc(w1h), ESP, 0, 0, m.offset_hi,
                         m.mem_class | (op == OPB_ADD || op == OPB_SUB ? Mem_NoDivide : 0));
  } else if (is_op_immediate(*s2l)) {
    const int32_t low = long_op_immval(st, *s2l);
    const int32_t high = present(s2h) ? long_op_immval(st, *s2h) : sign_word(low);
    gen_op_gr8_i8(st, op, enc(w1l), enc(w1h), low, high);
  } else {
    const int r2l = _get_rd_int_oprnd(st, *s2l, 0, -1);
    const int r2h = present(s2h) ? _get_rd_int_oprnd(st, *s2h, 0, -1) : work_copy(st, nullptr, enc(r2l));
    gen_op_gr8_gr8(st, op, enc(w1l), enc(w1h), enc(r2l), enc(r2h));
    _free_int_reg(st, r2l, 0, 0, 1);
    _free_int_reg(st, r2h, 0, 0, 1);
  }
  deliver(st, tl, th, w1l, w1h);
  release_sources(st, tl, th, {s1l, s1h, s2l, s2h});
}

// ---------------------------------------------------------------- multiply, divide, remainder, shifts

namespace {

// Forward short jumps of a closed window, patched when their place comes.
struct short_jumps {
  instgenattribute* st;
  uint8_t* jump(int cond) {
    _gen_jmp(st, cond, TARGET_PLACEHOLDER, JMP_SHORT);
    return st->pass == 1 ? nullptr : st->cp - 1;
  }
  void land(uint8_t* place) {
    if (!place) return;
    const int32_t disp = int32_t(code_position(st) - (place + 1));
    JIT_CHECK(disp >= 0 && disp <= 127);
    *place = uint8_t(disp);
  }
};


constexpr int kLongMulHelper = 26;
constexpr int kLongDivHelper = 27;
constexpr int kLongRemHelper = 28;
constexpr int kIntDivHelper = 29;
constexpr int kIntRemHelper = 30;

}  // namespace

void push_long_word(instgenattribute* st, const oprnd* half, const oprnd& low) {
  const int32_t slot = (st->md ? st->md->current_sp_offset : 0) - 4;
  constexpr uint32_t kPushed = MEMCLASS_FRAME | Mem_Write_OP;
  if (present(half) && is_op_immediate(*half)) {
    gen_push_i4(st, long_op_immval(st, *half), slot, kPushed);
    return;
  }
  if (!present(half) && is_op_immediate(low)) {
    gen_push_i4(st, sign_word(long_op_immval(st, low)), slot, kPushed);
    return;
  }
  if (present(half)) {
    const int r = _get_rd_int_oprnd(st, *half, 0, -1);
    gen_push_gr(st, enc(r), slot, kPushed);
    _free_int_reg(st, r, 0, 0, 1);
    return;
  }
  const int r = _get_rd_int_oprnd(st, low, 0, -1);
  const int w = work_copy(st, nullptr, enc(r));
  gen_push_gr(st, enc(w), slot, kPushed);
  _free_int_reg(st, w, 0, 0, 1);
  _free_int_reg(st, r, 0, 0, 1);
}

namespace {

// A work register holding an immediate half (or the sign of the low one).
int work_of(instgenattribute* st, const oprnd* half, const oprnd& low, int lowWork, const oprnd* target = nullptr) {
  if (present(half) && is_op_immediate(*half)) {
    const int r = _alloc_int_reg(st, ALL_INT_REGS, 0);
    gen_set_gr_i4(st, enc(r), long_op_immval(st, *half));
    return r;
  }
  if (!present(half) && is_op_immediate(low)) {
    const int r = _alloc_int_reg(st, ALL_INT_REGS, 0);
    gen_set_gr_i4(st, enc(r), sign_word(long_op_immval(st, low)));
    return r;
  }
  return work_copy(st, half, enc(lowWork), target);
}

void shift_pair_by(instgenattribute* st, int op, int lo, int hi, int n) {
  if (n < 32) {
    if (n == 0) return;
    if (op == OPB_SHL) {
      gen_shiftd_gr_gr_i4(st, SHIFT_SHLD, hi, lo, n);
      gen_shift_gr_i4(st, SHIFT_SAL, lo, n);
    } else {
      gen_shiftd_gr_gr_i4(st, SHIFT_SHRD, lo, hi, n);
      gen_shift_gr_i4(st, op == OPB_SHR ? SHIFT_SAR : SHIFT_SHR, hi, n);
    }
    return;
  }
  if (op == OPB_SHL) {
    gen_move_gr_gr(st, hi, lo);
    gen_set_gr_i4(st, lo, 0);
    gen_shift_gr_i4(st, SHIFT_SAL, hi, n - 32);
  } else if (op == OPB_SHR) {
    gen_move_gr_gr(st, lo, hi);
    gen_shift_gr_i4(st, SHIFT_SAR, hi, 31);
    gen_shift_gr_i4(st, SHIFT_SAR, lo, n - 32);
  } else {
    gen_move_gr_gr(st, lo, hi);
    gen_set_gr_i4(st, hi, 0);
    gen_shift_gr_i4(st, SHIFT_SHR, lo, n - 32);
  }
}

}  // namespace

// By CL, masked to 0..63 as Java does; outside the scheduling buffer.
void gen_shift_gr8_cl(instgenattribute* st, int op, int lo, int hi, int count) {
  JIT_CHECK(count == ECX);
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  _gen_ARITHMETIC_gr_i4(st, ARITH_AND, ECX, 63, SZ_DWORD);
  _gen_cmp_gr_i4(st, ECX, 32);
  _gen_jmp(st, JMP_AE, TARGET_PLACEHOLDER, JMP_SHORT);
  uint8_t* const big = st->pass == 1 ? nullptr : st->cp - 1;
  if (op == OPB_SHL) {
    _gen_SHIFTD_gr_gr_cl(st, SHIFT_SHLD, hi, lo, ECX);
    _gen_SHIFT_gr_cl(st, SHIFT_SAL, lo);
  } else {
    _gen_SHIFTD_gr_gr_cl(st, SHIFT_SHRD, lo, hi, ECX);
    _gen_SHIFT_gr_cl(st, op == OPB_SHR ? SHIFT_SAR : SHIFT_SHR, hi);
  }
  _gen_jmp(st, JMP_UNCOND, TARGET_PLACEHOLDER, JMP_SHORT);
  uint8_t* const end = st->pass == 1 ? nullptr : st->cp - 1;
  if (big) *big = uint8_t(code_position(st) - (big + 1));
  // The processor takes CL modulo 32: the count less 32.
  if (op == OPB_SHL) {
    _gen_move_gr_gr(st, hi, lo);
    _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, lo, lo, SZ_DWORD);
    _gen_SHIFT_gr_cl(st, SHIFT_SAL, hi);
  } else {
    _gen_move_gr_gr(st, lo, hi);
    if (op == OPB_SHR)
      _gen_SHIFT_gr_i4(st, SHIFT_SAR, hi, 31);
    else
      _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, hi, hi, SZ_DWORD);
    _gen_SHIFT_gr_cl(st, op == OPB_SHR ? SHIFT_SAR : SHIFT_SHR, lo);
  }
  if (end) *end = uint8_t(code_position(st) - (end + 1));
  enter_cs_scope_after_barrier(st, reopen);
}

bool long_divisor_is_nonzero_constant(instgenattribute* st, const oprnd& low, const oprnd& high) {
  if (!is_op_immediate(low) || (present(&high) && !is_op_immediate(high))) return false;
  const int32_t lo = long_op_immval(st, low);
  const int32_t hi = present(&high) ? long_op_immval(st, high) : sign_word(lo);
  return lo != 0 || hi != 0;
}

namespace {

uint32_t bitOf(int managed) { return managed >= 0 ? 1u << managed : 0; }
constexpr uint32_t kEaxEdx = (1u << IREG_EAX) | (1u << IREG_EDX);

// The second operand of a multiply or divide in two registers outside EAX
// and EDX (a vacant high half: the sign of the low word); wantHigh false
// leaves the high word out.
void placeSecond(instgenattribute* st, const oprnd* low, const oprnd* high, bool wantHigh, int* lo, int* hi) {
  const uint32_t outside = ALL_INT_REGS & ~kEaxEdx;
  *lo = _set_rd_int_oprnd(st, *low, outside, 0, 0);
  *hi = -1;
  if (!wantHigh) return;
  if (present(high) && !same_oprnd(*high, *low)) {
    *hi = _set_rd_int_oprnd(st, *high, outside & ~bitOf(*lo), bitOf(*lo), 0);
    return;
  }
  *hi = _alloc_int_reg(st, outside & ~bitOf(*lo), bitOf(*lo));
  gen_move_gr_gr(st, enc(*hi), enc(*lo));
  if (!present(high)) gen_shift_gr_i4(st, SHIFT_SAR, enc(*hi), 31);
}

// One half of the first operand into EAX or EDX (mask `into`): itself when
// it dies here or is the target, else a work copy; the same operand as a
// half of the second is copied from that half's register.
int placeFirstHalf(instgenattribute* st, const oprnd& half, const oprnd* target, uint32_t into, uint32_t keep,
                   const oprnd* s2l, int lo2, const oprnd* s2h, int hi2) {
  int from = -1;
  if (present(s2l) && same_oprnd(half, *s2l)) from = lo2;
  else if (present(s2h) && hi2 >= 0 && same_oprnd(half, *s2h)) from = hi2;
  if (from >= 0) {
    const int r = _alloc_int_reg(st, into, keep);
    gen_move_gr_gr(st, enc(r), enc(from));
    return r;
  }
  if (is_op_immediate(half) || atLastUse(half) || (present(target) && same_oprnd(half, *target)))
    return _set_rd_int_oprnd(st, half, into, keep, 0);
  return set_wt_int_oprnd(st, half, into, keep, 0, 1);
}

// The first operand in EDX:EAX; wantHigh false leaves EDX allocated but
// not loaded (the low product word needs only the low words).
void placeFirst(instgenattribute* st, const oprnd* tl, const oprnd* th, const oprnd* s1l, const oprnd* s1h,
                bool wantHigh, const oprnd* s2l, int lo2, const oprnd* s2h, int hi2) {
  const uint32_t second = bitOf(lo2) | bitOf(hi2);
  const int eax = placeFirstHalf(st, *s1l, tl, 1u << IREG_EAX, second, s2l, lo2, s2h, hi2);
  JIT_CHECK(eax == IREG_EAX);
  int edx;
  if (wantHigh && present(s1h) && !same_oprnd(*s1h, *s1l)) {
    edx = placeFirstHalf(st, *s1h, th, 1u << IREG_EDX, second | (1u << IREG_EAX), s2l, lo2, s2h, hi2);
  } else {
    edx = _alloc_int_reg(st, 1u << IREG_EDX, second | (1u << IREG_EAX));
    if (wantHigh) {
      gen_move_gr_gr(st, EDX, EAX);
      if (!present(s1h)) gen_shift_gr_i4(st, SHIFT_SAR, EDX, 31);
    }
  }
  JIT_CHECK(edx == IREG_EDX);
}

// The result in EDX:EAX becomes the targets'; a register whose target half
// is vacant is given up without writing it anywhere.
void deliverEaxEdx(instgenattribute* st, const oprnd* tl, const oprnd* th) {
  for (const auto& [t, r] : {std::pair{tl, int(IREG_EAX)}, std::pair{th, int(IREG_EDX)}}) {
    if (present(t)) {
      _assoc_int_oprnd(st, *t, r, 0, 0);
      _free_int_reg(st, r, 0, 0, 1);
    } else {
      _free_int_reg(st, r, 1, ALL_INT_REGS, 0);
    }
  }
}

// push edx; push eax; call the helper; add esp, 16 (the second operand's
// two words pushed before).
void callHelperOnEdxEax(instgenattribute* st, int slot) {
  _gen_push_gr(st, EDX);
  _gen_push_gr(st, EAX);
  _gen_call_helper(st, slot);
  _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, ESP, 16, SZ_DWORD);
}

// push hi2; push lo2; push edx; push eax; call the helper; add esp, 16.
void callPairHelper(instgenattribute* st, int slot, int lo2, int hi2) {
  _gen_push_gr(st, enc(hi2));
  _gen_push_gr(st, enc(lo2));
  callHelperOnEdxEax(st, slot);
}

}  // namespace

namespace {

// Whether the second operand is a signed 32-bit value: an int widened (a
// vacant high half) or a constant whose high word is the sign of its low.
bool intValued(instgenattribute* st, const oprnd* low, const oprnd* high) {
  if (!present(high)) return true;
  if (!is_op_immediate(*low) || !is_op_immediate(*high)) return false;
  return long_op_immval(st, *high) == sign_word(long_op_immval(st, *low));
}

}  // namespace

void gen_long_mul(instgenattribute* st, oprnd* tl, oprnd* th, oprnd* s1l, oprnd* s1h, oprnd* s2l, oprnd* s2h) {
  const bool wantHigh = present(th);
  // A signed 32-bit multiplier, unless it is a negative constant by which
  // a whole long is multiplied (that takes the helper).
  if (intValued(st, s2l, s2h) &&
      (!present(s1h) || !wantHigh || !is_op_immediate(*s2l) || long_op_immval(st, *s2l) >= 0))
    return gen_long_mul_i4(st, tl, th, s1l, s1h, s2l);
  if (wantHigh && present(s1h) && is_op_immediate(*s2l) && (!present(s2h) || is_op_immediate(*s2h))) {
    // A 64-bit constant: three 32 x 32 multiplies, no test and no helper.
    const int32_t ilo = long_op_immval(st, *s2l);
    const int32_t ihi = present(s2h) ? long_op_immval(st, *s2h) : sign_word(ilo);
    const uint32_t outside = ALL_INT_REGS & ~kEaxEdx;
    const int lo1 = _set_rd_int_oprnd(st, *s1l, outside, 0, 0);
    const int hi1 = same_oprnd(*s1h, *s1l) ? lo1 : _set_rd_int_oprnd(st, *s1h, outside & ~bitOf(lo1), bitOf(lo1), 0);
    const uint32_t first = bitOf(lo1) | bitOf(hi1);
    const int eax = _alloc_int_reg(st, 1u << IREG_EAX, first);
    const int edx = _alloc_int_reg(st, 1u << IREG_EDX, first | (1u << IREG_EAX));
    JIT_CHECK(eax == IREG_EAX && edx == IREG_EDX);
    // The high word dies here: its register takes the cross products once
    // the first multiply has read it.
    const bool reuseHigh = hi1 != lo1 && atLastUse(*s1h) && !(present(tl) && same_oprnd(*s1h, *tl)) &&
                           !same_oprnd(*s1h, *th);
    const int w = reuseHigh ? hi1 : _alloc_int_reg(st, outside & ~first, first | kEaxEdx);
    gen_set_gr_i4(st, EAX, ilo);
    gen_mul_eax_gr(st, enc(hi1));
    gen_move_gr_gr(st, enc(w), EAX);
    gen_set_gr_i4(st, EAX, ihi);
    gen_mul_eax_gr(st, enc(lo1));
    gen_arithmetic_gr_gr(st, ARITH_ADD, enc(w), EAX);
    gen_set_gr_i4(st, EAX, ilo);
    gen_mul_eax_gr(st, enc(lo1));
    gen_arithmetic_gr_gr(st, ARITH_ADD, EDX, enc(w));
    if (w != hi1) _free_int_reg(st, w, 0, 0, 1);
    if (hi1 != lo1) _free_int_reg(st, hi1, 0, 0, 1);
    _free_int_reg(st, lo1, 0, 0, 1);
    deliverEaxEdx(st, tl, th);
    release_sources(st, tl, th, {s1l, s1h, s2l, s2h});
    return;
  }
  int lo2, hi2;
  placeSecond(st, s2l, s2h, wantHigh, &lo2, &hi2);
  placeFirst(st, tl, th, s1l, s1h, wantHigh, s2l, lo2, s2h, hi2);
  if (!wantHigh) {
    // The low word of the product depends on the low words alone.
    gen_mul_eax_gr(st, enc(lo2));
  } else {
    // Both high words 0: one unsigned 32 x 32 multiply is the product.
    bool reopen = false;
    leave_cs_scope_for_barrier(st, &reopen);
    short_jumps j{st};
    _gen_test_gr_gr(st, enc(hi2), enc(hi2), SZ_DWORD);
    uint8_t* const helper1 = j.jump(JMP_NE);
    _gen_test_gr_gr(st, EDX, EDX, SZ_DWORD);
    uint8_t* const helper2 = j.jump(JMP_NE);
    _gen_mul_eax_gr(st, enc(lo2));
    uint8_t* const end = j.jump(JMP_UNCOND);
    j.land(helper1);
    j.land(helper2);
    callPairHelper(st, kLongMulHelper, lo2, hi2);
    j.land(end);
    enter_cs_scope_after_barrier(st, reopen);
  }
  if (hi2 >= 0) _free_int_reg(st, hi2, 0, 0, 1);
  _free_int_reg(st, lo2, 0, 0, 1);
  deliverEaxEdx(st, tl, th);
  release_sources(st, tl, th, {s1l, s1h, s2l, s2h});
}

void gen_long_mul_i4(instgenattribute* st, oprnd* tl, oprnd* th, oprnd* s1l, oprnd* s1h, oprnd* s2l) {
  int m, unused;
  placeSecond(st, s2l, nullptr, false, &m, &unused);
  if (!present(s1h) || !present(th)) {
    // The multiplicand a signed 32-bit value too, or only the product's
    // low word wanted: imul m gives EDX:EAX.
    placeFirst(st, tl, th, s1l, s1h, false, s2l, m, nullptr, -1);
    gen_imul_eax_gr(st, enc(m));
  } else {
    // A whole long by m >= 0: the low word's product plus the high word's
    // low product in the high word (one mul when the high word is 0); a
    // negative m (high word -1) goes to the helper.
    placeFirst(st, tl, th, s1l, s1h, true, s2l, m, nullptr, -1);
    const uint32_t busy = kEaxEdx | bitOf(m);
    const int w = _alloc_int_reg(st, ALL_INT_REGS & ~busy, busy);
    bool reopen = false;
    leave_cs_scope_for_barrier(st, &reopen);
    short_jumps j{st};
    uint8_t* negative = nullptr;
    if (!is_op_immediate(*s2l)) {
      _gen_test_gr_gr(st, enc(m), enc(m), SZ_DWORD);
      negative = j.jump(JMP_SIGN);
    }
    _gen_test_gr_gr(st, EDX, EDX, SZ_DWORD);
    uint8_t* const small = j.jump(JMP_EQ);
    _gen_move_gr_gr(st, enc(w), EAX);
    _gen_move_gr_gr(st, EAX, EDX);
    _gen_mul_eax_gr(st, enc(m));
    _gen_xchg_gr_gr(st, EAX, enc(w));
    _gen_mul_eax_gr(st, enc(m));
    _gen_ARITHMETIC_gr_gr(st, ARITH_ADD, EDX, enc(w), SZ_DWORD);
    uint8_t* const end1 = j.jump(JMP_UNCOND);
    j.land(small);
    _gen_mul_eax_gr(st, enc(m));
    uint8_t* end2 = nullptr;
    if (negative) {
      end2 = j.jump(JMP_UNCOND);
      j.land(negative);
      _gen_push_i4(st, -1);
      _gen_push_gr(st, enc(m));
      _gen_push_gr(st, EDX);
      _gen_push_gr(st, EAX);
      _gen_call_helper(st, kLongMulHelper);
      _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, ESP, 16, SZ_DWORD);
    }
    j.land(end1);
    j.land(end2);
    enter_cs_scope_after_barrier(st, reopen);
    _free_int_reg(st, w, 0, 0, 1);
  }
  _free_int_reg(st, m, 0, 0, 1);
  deliverEaxEdx(st, tl, th);
  release_sources(st, tl, th, {s1l, s1h, s2l});
}

void gen_long_divrem(instgenattribute* st, int op, oprnd* tl, oprnd* th, oprnd* s1l, oprnd* s1h, oprnd* s2l,
                     oprnd* s2h) {
  JIT_CHECK(op == OPB_DIV || op == OPB_REM);
  if (is_op_immediate(*s2l) && (!present(s2h) || is_op_immediate(*s2h)) &&
      !long_divisor_is_nonzero_constant(st, *s2l, *s2h)) {
    // A constant zero divisor: the division always throws.
    gen_test_and_throw_exception(st, JMP_UNCOND, CMP_NONE, 0, 0, 0, SZ_DWORD, EXCEPTION_DIV0, 0, 0);
    return;
  }
  if (intValued(st, s2l, s2h)) return gen_long_divrem_i4(st, op, tl, th, s1l, s1h, s2l);
  const int slot = op == OPB_DIV ? kLongDivHelper : kLongRemHelper;
  if (is_op_immediate(*s2l) && (!present(s2h) || is_op_immediate(*s2h))) {
    // A constant beyond 32 bits: none of the divide's tests can pass, so
    // the helper is called at once with the constant pushed.
    placeFirst(st, tl, th, s1l, s1h, true, nullptr, -1, nullptr, -1);
    const int32_t ilo = long_op_immval(st, *s2l);
    bool reopen = false;
    leave_cs_scope_for_barrier(st, &reopen);
    _gen_push_i4(st, present(s2h) ? long_op_immval(st, *s2h) : sign_word(ilo));
    _gen_push_i4(st, ilo);
    callHelperOnEdxEax(st, slot);
    enter_cs_scope_after_barrier(st, reopen);
    deliverEaxEdx(st, tl, th);
    release_sources(st, tl, th, {s1l, s1h, s2l, s2h});
    return;
  }
  int lo2, hi2;
  placeSecond(st, s2l, s2h, true, &lo2, &hi2);
  placeFirst(st, tl, th, s1l, s1h, true, s2l, lo2, s2h, hi2);
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  // Both high words 0: both values lie in 0 .. 2^32 - 1, and one unsigned
  // 64 / 32 divide gives the quotient and the remainder. A divisor whose
  // high word is not 0 is not zero; with a zero high word its low word is
  // tested before the divide.
  short_jumps j{st};
  _gen_test_gr_gr(st, enc(hi2), enc(hi2), SZ_DWORD);
  uint8_t* const helper1 = j.jump(JMP_NE);
  _gen_test_and_throw_exception(st, JMP_EQ, TEST_GR_GR, enc(lo2), 0, 0, SZ_DWORD, EXCEPTION_DIV0, 0, 0);
  _gen_test_gr_gr(st, EDX, EDX, SZ_DWORD);
  uint8_t* const helper2 = j.jump(JMP_NE);
  _gen_div_gr(st, enc(lo2));
  if (op == OPB_REM) _gen_move_gr_gr(st, EAX, EDX);
  if (present(th)) _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, EDX, EDX, SZ_DWORD);
  uint8_t* const end = j.jump(JMP_UNCOND);
  j.land(helper1);
  j.land(helper2);
  callPairHelper(st, slot, lo2, hi2);
  j.land(end);
  enter_cs_scope_after_barrier(st, reopen);
  _free_int_reg(st, hi2, 0, 0, 1);
  _free_int_reg(st, lo2, 0, 0, 1);
  deliverEaxEdx(st, tl, th);
  release_sources(st, tl, th, {s1l, s1h, s2l, s2h});
}

void gen_long_divrem_i4(instgenattribute* st, int op, oprnd* tl, oprnd* th, oprnd* s1l, oprnd* s1h, oprnd* s2l) {
  JIT_CHECK(op == OPB_DIV || op == OPB_REM);
  int d, unused;
  placeSecond(st, s2l, nullptr, false, &d, &unused);
  placeFirst(st, tl, th, s1l, s1h, true, s2l, d, nullptr, -1);
  // idiv runs only when the dividend's high word, taken unsigned, is below
  // half the divisor's magnitude: the dividend is then not negative and
  // the quotient fits in 31 bits. The magnitude is taken unsigned, so
  // that the minimum int is 2^31. Everything else goes to the helper.
  const bool constant = is_op_immediate(*s2l);
  const int32_t v = constant ? long_op_immval(st, *s2l) : 0;
  const int t = constant ? -1 : _alloc_int_reg(st, ALL_INT_REGS & ~(kEaxEdx | bitOf(d)), kEaxEdx | bitOf(d));
  if (t >= 0) gen_move_gr_gr(st, enc(t), enc(d));
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  short_jumps j{st};
  if (constant) {
    const uint32_t magnitude = v < 0 ? 0u - uint32_t(v) : uint32_t(v);
    _gen_cmp_gr_i4(st, EDX, int32_t(magnitude / 2));
  } else {
    _gen_test_gr_gr(st, enc(t), enc(t), SZ_DWORD);
    uint8_t* const positive = j.jump(JMP_GE);
    _gen_neg_gr(st, enc(t));
    j.land(positive);
    _gen_SHIFT_gr_i4(st, SHIFT_SHR, enc(t), 1);
    _gen_cmp_gr_gr(st, EDX, enc(t));
  }
  uint8_t* const helper = j.jump(JMP_AE);
  _gen_idiv_gr(st, enc(d));
  if (op == OPB_REM) _gen_move_gr_gr(st, EAX, EDX);
  if (present(th)) {
    _gen_move_gr_gr(st, EDX, EAX);
    _gen_SHIFT_gr_i4(st, SHIFT_SAR, EDX, 31);
  }
  uint8_t* const end = j.jump(JMP_UNCOND);
  j.land(helper);
  if (!constant) _gen_test_and_throw_exception(st, JMP_EQ, TEST_GR_GR, enc(d), 0, 0, SZ_DWORD, EXCEPTION_DIV0, 0, 0);
  _gen_push_gr(st, enc(d));
  _gen_push_gr(st, EDX);
  _gen_push_gr(st, EAX);
  _gen_call_helper(st, op == OPB_DIV ? kIntDivHelper : kIntRemHelper);
  _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, ESP, 12, SZ_DWORD);
  j.land(end);
  enter_cs_scope_after_barrier(st, reopen);
  if (t >= 0) _free_int_reg(st, t, 0, 0, 1);
  _free_int_reg(st, d, 0, 0, 1);
  deliverEaxEdx(st, tl, th);
  release_sources(st, tl, th, {s1l, s1h, s2l});
}

void gen_long_muldivrem(instgenattribute* st, int op, oprnd* tl, oprnd* th, oprnd* s1l, oprnd* s1h, oprnd* s2l,
                        oprnd* s2h) {
  JIT_CHECK(present(tl) || present(th));
  if (op == OPB_MUL) return gen_long_mul(st, tl, th, s1l, s1h, s2l, s2h);
  if (op == OPB_DIV || op == OPB_REM) return gen_long_divrem(st, op, tl, th, s1l, s1h, s2l, s2h);
  jit_unsupported_operation("gen_long_muldivrem", op);
}

void gen_long_shift(instgenattribute* st, int op, oprnd* tl, oprnd* th, oprnd* s1l, oprnd* s1h, oprnd* count,
                    codeattribute**) {
  JIT_CHECK(present(tl) || present(th));
  if (op != OPB_SHL && op != OPB_SHR && op != OPB_USHR) jit_unsupported_operation("gen_long_shift", op);
  // A count in a register is taken into ECX first, so that the value's
  // work registers never need ECX.
  int cl = -1;
  if (!is_op_immediate(*count)) cl = set_wt_int_oprnd(st, *count, 1u << IREG_ECX, 0, 0, 1);
  int lo;
  if (is_op_immediate(*s1l)) {
    lo = _alloc_int_reg(st, ALL_INT_REGS & ~(1u << IREG_ECX), 0);
    gen_set_gr_i4(st, enc(lo), long_op_immval(st, *s1l));
  } else {
    lo = workOn(st, *s1l, tl);
  }
  const int hi = work_of(st, s1h, *s1l, lo, th);
  if (cl < 0)
    shift_pair_by(st, op, enc(lo), enc(hi), long_op_immval(st, *count) & 63);
  else
    gen_shift_gr8_cl(st, op, enc(lo), enc(hi), ECX);
  if (cl >= 0) _free_int_reg(st, cl, 0, 0, 1);
  deliver(st, tl, th, lo, hi);
  release_sources(st, tl, th, {s1l, s1h, count});
}

// ---------------------------------------------------------------- compares

namespace {

template <class CompareHigh, class CompareLow>
void three_way(instgenattribute* st, int r, int greaterHigh, int lessHigh, int greaterLow, int lessLow,
               CompareHigh compareHigh, CompareLow compareLow) {
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  short_jumps j{st};
  compareHigh();
  uint8_t* const one1 = j.jump(greaterHigh);
  uint8_t* const minus1 = j.jump(lessHigh);
  compareLow();
  uint8_t* const minus2 = j.jump(lessLow);
  uint8_t* const one2 = j.jump(greaterLow);
  _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, r, r, SZ_DWORD);
  uint8_t* const end1 = j.jump(JMP_UNCOND);
  j.land(one1);
  j.land(one2);
  _gen_move_gr_i4(st, r, 1);
  uint8_t* const end2 = j.jump(JMP_UNCOND);
  j.land(minus1);
  j.land(minus2);
  _gen_move_gr_i4(st, r, -1);
  j.land(end1);
  j.land(end2);
  enter_cs_scope_after_barrier(st, reopen);
}

}  // namespace

void gen_lcmp_gr8_gr8(instgenattribute* st, int r, int low1, int high1, int low2, int high2) {
  // cmp second, first: "less" there means the first is greater.
  three_way(
      st, r, JMP_LT, JMP_GT, JMP_BL, JMP_AB, [&] { _gen_cmp_gr_gr(st, high2, high1); },
      [&] { _gen_cmp_gr_gr(st, low2, low1); });
}

void gen_lcmp_gr8_i8(instgenattribute* st, int r, int low, int high, int32_t imm_low, int32_t imm_high) {
  three_way(
      st, r, JMP_GT, JMP_LT, JMP_AB, JMP_BL, [&] { _gen_cmp_gr_i4(st, high, imm_high); },
      [&] { _gen_cmp_gr_i4(st, low, imm_low); });
}

namespace {

// The jump plan of a long compare and branch: the word compared first, the
// jump to the target after it, the short jump over the second compare and
// the final jump to the target (0: none).
struct long_jump_plan {
  bool lowFirst;
  int first, over, final;
};

long_jump_plan longJumpPlan(int cond) {
  switch (cond) {
    case JMP_EQ: return {true, 0, JMP_NE, JMP_EQ};
    case JMP_NE: return {true, JMP_NE, 0, JMP_NE};
    case JMP_LT: return {false, JMP_LT, JMP_GT, JMP_BL};
    case JMP_LE: return {false, JMP_LT, JMP_GT, JMP_BE};
    case JMP_GT: return {false, JMP_GT, JMP_LT, JMP_AB};
    case JMP_GE: return {false, JMP_GT, JMP_LT, JMP_AE};
    default: break;
  }
  JIT_CHECK(cond >= JMP_EQ && cond <= JMP_GE);
  return {};
}

// The compare and branch by the jump plan, compare(low) comparing one word
// of the two operands.
void long_cmp_jmp(instgenattribute* st, int cond, const std::function<void(bool)>& compare,
                  const std::function<void(int)>& jumpToTarget, const std::function<void(int)>& jumpAgain) {
  const long_jump_plan plan = longJumpPlan(cond);
  compare(plan.lowFirst);
  if (plan.first) jumpToTarget(plan.first);
  short_jumps j{st};
  uint8_t* over = nullptr;
  if (plan.over) {
    // Nothing may be stored on the way to the target once the short jump
    // has passed it.
    load_lazy_registers(st, nullptr, nullptr);
    // The short jump's place is known only outside the scheduling window.
    bool reopen = false;
    leave_cs_scope_for_barrier(st, &reopen);
    over = j.jump(plan.over);
    enter_cs_scope_after_barrier(st, reopen);
  }
  compare(!plan.lowFirst);
  if (plan.first)
    jumpAgain(plan.final);
  else
    jumpToTarget(plan.final);
  if (plan.over) j.land(over);
}

}  // namespace

void gen_lcmp_jmp_gr8(instgenattribute* st, int cond, int low1, int high1, int low2, int high2, int32_t imm_low,
                      int32_t imm_high, const std::function<void(int)>& jumpToTarget,
                      const std::function<void(int)>& jumpAgain) {
  long_cmp_jmp(
      st, cond,
      [&](bool low) {
        if (low2 == REG_NONE)
          gen_cmp_gr_i4(st, low ? low1 : high1, low ? imm_low : imm_high);
        else
          gen_cmp_gr_gr(st, low ? low1 : high1, low ? low2 : high2);
      },
      jumpToTarget, jumpAgain);
}

namespace {

// The address of one word of a long in memory: the high word's by the
// record's high-word base and displacement.
void wordAddress(const memop_regs* m, bool high, int* base, int32_t* disp) {
  if (high) {
    memop_high_word(*m, base, disp);
  } else {
    *base = m->breg;
    *disp = m->offset;
  }
}

}  // namespace

void gen_cmp_half_mm_i4(instgenattribute* st, const memop_regs* m, bool high, int32_t imm) {
  int base;
  int32_t disp;
  wordAddress(m, high, &base, &disp);
  gen_cmp_mm_i4_undivided(st, base, m->ireg, m->scale, disp, imm, SZ_DWORD, m->mem_class);
}

void gen_cmp_half_mm_gr(instgenattribute* st, const memop_regs* m, bool high, int reg) {
  int base;
  int32_t disp;
  wordAddress(m, high, &base, &disp);
  gen_cmp_xmm_gr(st, base, m->ireg, m->scale, disp, reg, SZ_DWORD, m->mem_class);
}

void gen_cmp_half_gr_mm(instgenattribute* st, int reg, const memop_regs* m, bool high) {
  int base;
  int32_t disp;
  wordAddress(m, high, &base, &disp);
  gen_cmp_gr_mm(st, reg, base, m->ireg, m->scale, disp, SZ_DWORD, m->mem_class);
}

void gen_long_cmp(instgenattribute* st, oprnd* t, oprnd* s1l, oprnd* s1h, oprnd* s2l, oprnd* s2h,
                  codeattribute**) {
  const int lo1 = is_op_immediate(*s1l) ? work_of(st, s1l, *s1l, -1) : _get_rd_int_oprnd(st, *s1l, 0, -1);
  const int hi1 = present(s1h) && !is_op_immediate(*s1h) ? _get_rd_int_oprnd(st, *s1h, 0, -1) : work_of(st, s1h, *s1l, lo1);
  // The result is written only after every compare and jump, so it may
  // share a register with a source.
  int r;
  if (is_op_immediate(*s2l)) {
    r = _alloc_int_reg(st, ALL_INT_REGS, 0);
    const int32_t low = long_op_immval(st, *s2l);
    const int32_t high = present(s2h) ? long_op_immval(st, *s2h) : sign_word(low);
    gen_lcmp_gr8_i8(st, enc(r), enc(lo1), enc(hi1), low, high);
  } else {
    const int lo2 = _get_rd_int_oprnd(st, *s2l, 0, -1);
    const int hi2 =
        present(s2h) && !is_op_immediate(*s2h) ? _get_rd_int_oprnd(st, *s2h, 0, -1) : work_of(st, s2h, *s2l, lo2);
    r = _get_rd_int_oprnd(st, *t, 1, -1);
    if (t->op_dunit) propagate_reg_web(st, r, t->op_dunit, st->curr_bbidx);
    gen_lcmp_gr8_gr8(st, enc(r), enc(lo1), enc(hi1), enc(lo2), enc(hi2));
    if (hi2 != r && hi2 != hi1) _free_int_reg(st, hi2, 0, 0, 1);
    if (lo2 != r && lo2 != lo1) _free_int_reg(st, lo2, 0, 0, 1);
  }
  if (hi1 != r && hi1 != lo1) _free_int_reg(st, hi1, 0, 0, 1);
  if (lo1 != r) _free_int_reg(st, lo1, 0, 0, 1);
  _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
  release_sources(st, t, nullptr, {s1l, s1h, s2l, s2h});
}

void gen_long_cmp_jmp(instgenattribute* st, int condition, oprnd* s1l, oprnd* s1h, oprnd* s2l, oprnd* s2h, int skip,
                      int bbidx, int next_dfs, codeattribute** quad) {
  int target = st->BB_tbl[bbidx]->fwd_entry[1];
  int cond = condition;
  if (target == next_dfs) {
    cond = reverse_jump(st, cond, bbidx, next_dfs);
    target = st->BB_tbl[bbidx]->fwd_entry[1];
  }
  JIT_CHECK(target != next_dfs);
  if (!present(s1h) && !present(s2h) && !(quad && get_memoprnd_def(st, quad, *s2l)) &&
      !(is_op_immediate(*s1l) && is_op_immediate(*s2l))) {
    // Two sign-extended ints: one 32-bit compare and one jump.
    oprnd a = *s1l, b = *s2l;
    if (is_op_immediate(a)) {
      std::swap(a, b);
      cond = swap_jmp_cond(cond);
    }
    gen_icmp(st, &a, &b, quad, 1);
    gen_bb_jump(st, cond, target, bbidx, next_dfs, 0);
    return;
  }
  // A folded long field, static or element is compared where it lies: the
  // second operand's, or the first one's when the second is not folded
  // too (then the first is loaded into a pair of its own).
  auto folds = [&](const oprnd* low) { return quad && is_op_local(*low) && get_memoprnd_def(st, quad, *low); };
  const bool secondFolds = folds(s2l);
  memop_regs m1{}, m2{};
  bool mem1 = false, mem2 = false;
  int lo1 = -1, hi1 = -1;
  if (folds(s1l)) {
    get_memop_regs(st, &m1, *s1l, quad);
    mem1 = !secondFolds && present(s1h) && m1.opm_type == OPM_MEMORY && m1.size == SZ_QWORD;
    if (!mem1) {
      lo1 = load_memop_regs(st, &m1, ALL_INT_REGS, 0, ALL_INT_REGS, 0, 0);
      hi1 = encoder_to_ireg(m1.ireg);
    }
  } else {
    lo1 = is_op_immediate(*s1l) ? work_of(st, s1l, *s1l, -1) : _get_rd_int_oprnd(st, *s1l, 0, -1);
    hi1 = present(s1h) && !is_op_immediate(*s1h) ? _get_rd_int_oprnd(st, *s1h, 0, -1) : work_of(st, s1h, *s1l, lo1);
  }
  int lo2 = -1, hi2 = -1;
  int32_t ilo = 0, ihi = 0;
  if (secondFolds) {
    get_memop_regs(st, &m2, *s2l, quad);
    mem2 = present(s2h) && m2.opm_type == OPM_MEMORY && m2.size == SZ_QWORD;
    if (!mem2) {
      lo2 = load_memop_regs(st, &m2, ALL_INT_REGS, 0, ALL_INT_REGS, 0, 0);
      hi2 = encoder_to_ireg(m2.ireg);
    }
  } else if (is_op_immediate(*s2l)) {
    ilo = long_op_immval(st, *s2l);
    ihi = present(s2h) ? long_op_immval(st, *s2h) : sign_word(ilo);
  } else {
    lo2 = _get_rd_int_oprnd(st, *s2l, 0, -1);
    hi2 = present(s2h) && !is_op_immediate(*s2h) ? _get_rd_int_oprnd(st, *s2h, 0, -1) : work_of(st, s2h, *s2l, lo2);
  }
  (void)skip;
  const uint32_t keep = st->flags & IATTR_KEEP_CONDITION_FLAGS;
  st->flags |= IATTR_KEEP_CONDITION_FLAGS;
  const bool immediate = !secondFolds && lo2 < 0;
  // Nothing is stored here; the trace shows where the caches would be.
  _flush_cache(st, 1, 0, 0);
  long_cmp_jmp(
      st, cond,
      [&](bool low) {
        const int r1 = mem1 ? 0 : enc(low ? lo1 : hi1);
        const int r2 = mem2 || immediate ? 0 : enc(low ? lo2 : hi2);
        const int32_t imm = low ? ilo : ihi;
        if (mem1 && immediate)
          gen_cmp_half_mm_i4(st, &m1, !low, imm);
        else if (mem1)
          gen_cmp_half_mm_gr(st, &m1, !low, r2);
        else if (mem2)
          gen_cmp_half_gr_mm(st, r1, &m2, !low);
        else if (immediate)
          gen_cmp_gr_i4(st, r1, imm);
        else
          gen_cmp_gr_gr(st, r1, r2);
      },
      [&](int c) {
        // The operand and address registers keep their values for the
        // second compare; they are released before the target gets the
        // register state.
        for (int r : {hi2, lo2, hi1, lo1})
          if (r >= 0) _free_int_reg(st, r, 0, 0, 1);
        if (mem1) release_memop_regs(st, &m1);
        if (mem2) release_memop_regs(st, &m2);
        release_sources(st, nullptr, nullptr, {s1l, s1h, s2l, s2h});
        gen_bb_jump(st, c, target, bbidx, next_dfs, 0);
      },
      [&](int c) { gen_bb_jump_again(st, c, bbidx, "LCMP2"); });
  st->flags = (st->flags & ~IATTR_KEEP_CONDITION_FLAGS) | keep;
}

}  // namespace torvane
