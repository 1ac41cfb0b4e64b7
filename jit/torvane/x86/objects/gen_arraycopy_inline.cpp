// The memory copy an arraycopy call became, as straight-line code outside
// the scheduling scope. Every register is written back and given up first;
// then EAX holds the source array, ECX the destination, EDX a variable
// source position, EBP a variable destination position and EBX a variable
// length (a literal stays in the instructions). A null array faults on the
// first length load, before any test, and the run time raises
// NullPointerException. The tests raise ArrayIndexOutOfBoundsException
// when a position or the length is negative or a range leaves its array;
// they take the signs first, so that the differences of non-negative
// values that follow cannot wrap. A copy within one array whose
// destination lies above the source and inside its range goes downward
// through the run-time helper; every other copy goes upward with rep
// movsd, 1- and 2-byte elements after single elements that align the
// destination to its word and with the last bytes copied one by one.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/memcopy_intrinsic.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/objects/gen_objects.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/stubs/gen_exception_stubs.h"

namespace torvane {
namespace {

constexpr int32_t ARRAY_HEADER_SIZE = 8;
// The downward copiers of 1, 2, 4 and 8 bytes: EBX the count, ESI and EDI
// one past the ends of the two ranges.
constexpr int kDownwardHelperSlot = 143;
constexpr uint32_t kPositiveBits[3] = {MEMCOPY_SRC_POS_POSITIVE, MEMCOPY_DST_POS_POSITIVE, MEMCOPY_LENGTH_POSITIVE};
// The operand of each position record: source position, destination
// position, length.
constexpr int kPoslenOperand[3] = {1, 3, 4};

// A position or the length: a literal, or the register it was loaded into.
struct operand_place {
  bool literal = false;
  int32_t value = 0;  // a literal's value
  int reg = 0;        // encoder number when not a literal
  bool nonNegative = false;
};

// Places a non-negative literal; loads anything else (a local from its
// frame slot, a negative literal as itself) into reg for the run-time tests.
operand_place place(instgenattribute* st, const oprnd& op, int reg, const poslen_info& info) {
  operand_place p;
  p.nonNegative = info.sign == POSLEN_NON_NEGATIVE;
  if (info.known && p.nonNegative) {
    p.literal = true;
    p.value = info.value;
    return p;
  }
  p.reg = reg;
  if (info.known)
    _gen_move_gr_i4(st, reg, info.value);
  else
    gen_move_ireg_local(st, encoder_to_ireg(reg), op.op_offset, 0, 0);
  return p;
}

// reg -= place; false when nothing was emitted (a literal 0), the flags
// then tell nothing.
bool subtract(instgenattribute* st, int reg, const operand_place& p) {
  if (p.literal) {
    if (!p.value) return false;
    _gen_ARITHMETIC_gr_i4(st, ARITH_SUB, reg, p.value, SZ_DWORD);
  } else {
    _gen_ARITHMETIC_gr_gr(st, ARITH_SUB, reg, p.reg, SZ_DWORD);
  }
  return true;
}

void throwIfNegative(instgenattribute* st) {
  gen_test_and_throw_exception(st, JMP_SIGN, CMP_NONE, EDX, 0, 0, SZ_DWORD, EXCEPTION_ARRAY_OUTOFBOUNDS, EDX, 0);
}

// dst := base + 8 + position * size (+ length * size when withLength).
void elementAddress(instgenattribute* st, int dst, int base, const operand_place& pos, int size,
                    const operand_place* length) {
  if (pos.literal)
    _gen_lea_gr_mm(st, dst, base, 0, 0, ARRAY_HEADER_SIZE + pos.value * size);
  else
    _gen_lea_gr_mm(st, dst, base, pos.reg, size, ARRAY_HEADER_SIZE);
  if (!length) return;
  if (length->literal) {
    if (length->value) _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, dst, length->value * size, SZ_DWORD);
  } else {
    _gen_lea_gr_mm(st, dst, dst, length->reg, size, 0);
  }
}

void count(instgenattribute* st, int dst, const operand_place& length) {
  if (length.literal)
    _gen_move_gr_i4(st, dst, length.value);
  else if (length.reg != dst)
    _gen_move_gr_gr(st, dst, length.reg);
}

const char* alignmentText(int align) {
  static const char* const kNames[] = {"align", "1-byte", "2-byte", "3-byte", "??????"};
  return kNames[align];
}
const char* signText(const poslen_info& p) {
  static const char* const kNames[] = {">=0", "<0", "?"};
  return kNames[p.sign];
}

void traceAnalysis(instgenattribute* st, const arraycopy_info& info) {
  const poslen_info& s = info.poslen_i[0];
  const poslen_info& d = info.poslen_i[1];
  const poslen_info& n = info.poslen_i[2];
  jit_pass_code_printf(st, "gen inlined arraycopy: sz=%d, sa=%s, da=%s, ", 1 << info.element_sz_log2,
                       alignmentText(info.src_align), alignmentText(info.dst_align));
  if (s.known)
    jit_pass_code_printf(st, "s=%d, ", s.value);
  else
    jit_pass_code_printf(st, "s=v, ");
  if (d.known)
    jit_pass_code_printf(st, "d=%d, ", d.value);
  else
    jit_pass_code_printf(st, "d=v, ");
  if (n.known)
    jit_pass_code_printf(st, "l=%d", n.value);
  else
    jit_pass_code_printf(st, "l=v");
  jit_pass_code_printf(st, ", neg(%s,%s,%s)\n", signText(s), signText(d), signText(n));
}

// Short forward jumps to one place, written when it is reached; each
// spans less than 128 bytes of the expansion.
struct pending_jumps {
  uint8_t* at[4] = {};
  int n = 0;
  void add(uint8_t* p) {
    JIT_CHECK(n < 4);
    if (n < 4) at[n++] = p;
  }
  void land(instgenattribute* st) {
    for (int k = 0; k < n; ++k) land_short_jump(st, at[k]);
    n = 0;
  }
};

// mov reg, [esi+disp] and mov [edi+disp], reg of one element or pair.
void moveUnit(instgenattribute* st, int reg, int index, int32_t disp, int size) {
  _gen_move_gr_mem(st, reg, ESI, index, index ? 1 : 0, disp, size, SEG_NONE);
  _gen_move_mm_gr(st, EDI, index, index ? 1 : 0, disp, reg, size);
}
void advance(instgenattribute* st, int bytes, int elements) {
  _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, ESI, bytes, SZ_DWORD);
  _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, EDI, bytes, SZ_DWORD);
  _gen_ARITHMETIC_gr_i4(st, ARITH_SUB, EBX, elements, SZ_DWORD);
}

// The upward copy of 1- and 2-byte elements from ESI to EDI, EBX of them:
// single elements until the destination is word-aligned (at compile time
// when its position is known), rep movsd for the words, and the one to
// three bytes left one by one. EAX, ECX and EDX are free.
void copyNarrow(instgenattribute* st, int size, int align, const operand_place& n) {
  count(st, EBX, n);
  pending_jumps toEnd, toTail, toWords;
  if (align == 4) {
    jit_pass_code_printf(st, "test_dst_info.align:\n");
    _gen_test_gr_i4(st, EDI, 3, SZ_DWORD);
    toWords.add(gen_short_jump_forward(st, JMP_EQ));
  }
  jit_pass_code_printf(st, "align_dst:\n");
  if (size == 1 && (align == 1 || align == 2 || align == 4)) {
    _gen_cmp_gr_i4(st, EBX, align == 2 ? 2 : 3);
    toTail.add(gen_short_jump_forward(st, JMP_LT));
  } else if (align != 0) {
    _gen_test_gr_gr(st, EBX, EBX, SZ_DWORD);
    toEnd.add(gen_short_jump_forward(st, JMP_EQ));
  }
  if (size == 1 && align == 1) {
    _gen_move_gr_mem(st, EAX, ESI, 0, 0, 0, SZ_BYTE, SEG_NONE);
    _gen_move_gr_mem(st, EDX, ESI, 0, 0, 1, SZ_WORD, SEG_NONE);
    _gen_move_mm_gr(st, EDI, 0, 0, 0, EAX, SZ_BYTE);
    _gen_move_mm_gr(st, EDI, 0, 0, 1, EDX, SZ_WORD);
    advance(st, 3, 3);
  } else if (size == 1 && align == 2) {
    moveUnit(st, EAX, 0, 0, SZ_WORD);
    advance(st, 2, 2);
  } else if (size == 1 && align == 3) {
    moveUnit(st, EAX, 0, 0, SZ_BYTE);
    advance(st, 1, 1);
  } else if (size == 1 && align == 4) {
    // EAX bytes up to the next word.
    _gen_move_gr_gr(st, EAX, EDI);
    _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, EDX, EDX, SZ_DWORD);
    _gen_neg_gr(st, EAX);
    _gen_ARITHMETIC_gr_i4(st, ARITH_AND, EAX, 3, SZ_DWORD);
    uint8_t* loop = code_position(st);
    moveUnit(st, ECX, EDX, 0, SZ_BYTE);
    _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, EDX, 1, SZ_DWORD);
    _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, EAX, -1, SZ_DWORD);
    _gen_jmp(st, JMP_NE, uint32_t(uintptr_t(loop)), JMP_SHORT);
    _gen_ARITHMETIC_gr_gr(st, ARITH_ADD, ESI, EDX, SZ_DWORD);
    _gen_ARITHMETIC_gr_gr(st, ARITH_ADD, EDI, EDX, SZ_DWORD);
    _gen_ARITHMETIC_gr_gr(st, ARITH_SUB, EBX, EDX, SZ_DWORD);
  } else if (size == 2 && align != 0) {
    moveUnit(st, EAX, 0, 0, SZ_WORD);
    advance(st, 2, 1);
  }
  jit_pass_code_printf(st, "DD_aligned:\n");
  toWords.land(st);
  _gen_move_gr_gr(st, ECX, EBX);
  _gen_SHIFT_gr_i4(st, SHIFT_SHR, ECX, 2 - (size == 2 ? 1 : 0));
  _gen_rep_movs(st, 4);
  jit_pass_code_printf(st, "DD_residue:\n");
  toTail.land(st);
  _gen_ARITHMETIC_gr_i4(st, ARITH_AND, EBX, 4 / size - 1, SZ_DWORD);
  toEnd.add(gen_short_jump_forward(st, JMP_EQ));
  if (size == 1) {
    _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, ECX, ECX, SZ_DWORD);
    uint8_t* loop = code_position(st);
    moveUnit(st, EAX, ECX, 0, SZ_BYTE);
    _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, ECX, 1, SZ_DWORD);
    _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, EBX, -1, SZ_DWORD);
    _gen_jmp(st, JMP_NE, uint32_t(uintptr_t(loop)), JMP_SHORT);
  } else {
    moveUnit(st, EAX, 0, 0, SZ_WORD);
  }
  toEnd.land(st);
}

// The backward copy of a copy within one array whose destination lies
// above the source and inside its range: EAX the array, ESI and EDI one
// past the ends of the two ranges, EBX the count, through the downward
// helper of the element size.
void gen_copy_r(instgenattribute* st, const arraycopy_info& info, const operand_place& s, const operand_place& d,
                const operand_place& n) {
  const int size = 1 << info.element_sz_log2;
  jit_pass_code_printf(st, "copy_r: \n");
  elementAddress(st, ESI, EAX, s, size, &n);
  elementAddress(st, EDI, EAX, d, size, &n);
  count(st, EBX, n);
  _gen_call_helper(st, kDownwardHelperSlot + info.element_sz_log2);
}

}  // namespace

int setup_arraycopy_info(instgenattribute* st, codeattribute** quad, arraycopy_info* info) {
  const codeattribute* c = *quad;
  set_oprnd_list(st, quad, info->oprnd, 5);
  JIT_CHECK(is_op_local(info->oprnd[0]) && is_op_local(info->oprnd[2]));
  info->element_sz_log2 = int(quad_subopcode(c) & 3);
  const int size = 1 << info->element_sz_log2;
  for (int k = 0; k < 3; ++k) {
    const oprnd& op = info->oprnd[kPoslenOperand[k]];
    poslen_info& p = info->poslen_i[k];
    if (is_op_rawimmediate(op)) {
      p.known = 1;
      p.sign = op.op_offset >= 0 ? POSLEN_NON_NEGATIVE : POSLEN_NEGATIVE;
      p.value = op.op_offset;
    } else {
      p.known = 0;
      p.sign = (c->op & kPositiveBits[k]) ? POSLEN_NON_NEGATIVE : POSLEN_NEG_UNKNOWN;
      p.value = 0;
    }
  }
  const poslen_info& s = info->poslen_i[0];
  const poslen_info& d = info->poslen_i[1];
  const poslen_info& n = info->poslen_i[2];
  const auto fixed = [](const poslen_info& p) { return p.known && p.sign == POSLEN_NON_NEGATIVE; };
  // No overlap test for a newly made destination, nor for known positions
  // where the destination starts below the source or past its range.
  const bool apart =
      fixed(s) && fixed(d) && (s.value >= d.value || (fixed(n) && int64_t(s.value) + n.value <= d.value));
  info->overlap = !c->operand && !apart;
  const auto align = [&](const poslen_info& p) {
    if (size >= 4) return 0;
    return fixed(p) ? (p.value * size) & 3 : 4;
  };
  info->src_align = align(s);
  info->dst_align = align(d);
  return 0;
}

void gen_inlined_arraycopy(instgenattribute* st, codeattribute** quad) {
  const codeattribute* c = *quad;
  arraycopy_info info;
  setup_arraycopy_info(st, quad, &info);
  const oprnd* list = info.oprnd;
  const int size = 1 << info.element_sz_log2;
  traceAnalysis(st, info);
  // Both positions known, words, no overlap: the short form of the tests
  // and the copy, without the operand set-up's steps.
  const bool shortForm = size >= 4 && info.poslen_i[0].known && info.poslen_i[1].known && !info.overlap;
  if (shortForm) jit_pass_code_printf(st, "very nice pattern !\n");
  // The operand set-up's steps, for the register manager's trace level.
  const bool setupTrace = !shortForm && gDebug.level > 29 && (gDebug.status & DEBUG_STATUS_REGA);
  if (setupTrace) jit_pass_code_printf(st, "Setup srch, src_pos, and dsth ...\n");
  // Every register written back and free: the expansion uses them all.
  _flush_int_regs(st, ALL_INT_REGS, 0, 1, 0, 0, st->curr_bbidx);
  close_cs_scope(st);
  if (setupTrace) jit_pass_code_printf(st, "done. Make eax, edx, and ecx is_hot ...\n");
  gen_move_ireg_local(st, IREG_EAX, list[0].op_offset, 0, 0);
  gen_move_ireg_local(st, IREG_ECX, list[2].op_offset, 0, 0);
  const operand_place s = place(st, list[1], EDX, info.poslen_i[0]);
  const operand_place d = place(st, list[3], EBP, info.poslen_i[1]);
  const operand_place n = place(st, list[4], EBX, info.poslen_i[2]);
  if (setupTrace) jit_pass_code_printf(st, "done. Invalidate lastuse ops ...\n");
  for (int k = 0; k < 5; ++k) invalidate_lastuse_reg(st, list[k]);
  if (setupTrace) jit_pass_code_printf(st, "done.\n");
  if (!shortForm) jit_pass_code_printf(st, "parameter_check:\n");
  // The two lengths first: a null array faults here, before any test.
  _gen_move_gr_mm(st, ESI, EAX, 0, 0, 0);
  _gen_move_gr_mm(st, EDI, ECX, 0, 0, 0);
  // Signs of the values not known to be non-negative.
  for (const operand_place* p : {&s, &d, &n}) {
    if (p->nonNegative) continue;
    _gen_test_gr_gr(st, p->reg, p->reg, SZ_DWORD);
    throwIfNegative(st);
  }
  // Room left in each array after the range: negative when it leaves it.
  // The values are non-negative now: no difference wraps.
  if (subtract(st, ESI, n)) throwIfNegative(st);
  if (subtract(st, ESI, s)) throwIfNegative(st);
  if (subtract(st, EDI, n)) throwIfNegative(st);
  if (subtract(st, EDI, d)) throwIfNegative(st);
  // Overlap: one array, destination above the source and within the
  // source's range. The backward copy is short: its jumps are 8-bit.
  uint8_t* forward[3] = {};
  uint8_t* done = nullptr;
  // The jump over the forward copy: 8-bit unless the copy aligns a
  // destination of unknown place in its word at run time.
  const bool nearOverForward = size < 4 && info.dst_align == 4;
  if (info.overlap) {
    jit_pass_code_printf(st, "overlap_area_check:\n");
    _gen_cmp_gr_gr(st, EAX, ECX);
    forward[0] = gen_short_jump_forward(st, JMP_NE);
    // ESI := destination position - source position.
    if (d.literal)
      _gen_move_gr_i4(st, ESI, d.value);
    else
      _gen_move_gr_gr(st, ESI, d.reg);
    if (!subtract(st, ESI, s)) _gen_test_gr_gr(st, ESI, ESI, SZ_DWORD);
    forward[1] = gen_short_jump_forward(st, JMP_LE);
    if (n.literal)
      _gen_cmp_gr_i4(st, ESI, n.value);
    else
      _gen_cmp_gr_gr(st, ESI, n.reg);
    forward[2] = gen_short_jump_forward(st, JMP_GE);
    gen_copy_r(st, info, s, d, n);
    done = nearOverForward ? gen_jump_ahead(st, JMP_UNCOND) : gen_short_jump_forward(st, JMP_UNCOND);
  }
  if (c->operand && (!s.literal || !d.literal))
    jit_pass_code_printf(st, "no overlap check only due to newed dst\n");
  for (uint8_t* f : forward) land_short_jump(st, f);
  jit_pass_code_printf(st, "register_setup:\n");
  elementAddress(st, EDI, ECX, d, size, nullptr);
  elementAddress(st, ESI, EAX, s, size, nullptr);
  if (size >= 4) {
    jit_pass_code_printf(st, "DD_aligned:\n");
    count(st, ECX, n);
    if (size == 8) _gen_ARITHMETIC_gr_gr(st, ARITH_ADD, ECX, ECX, SZ_DWORD);
    _gen_rep_movs(st, 4);
  } else {
    copyNarrow(st, size, info.dst_align, n);
  }
  if (nearOverForward)
    gen_land_jump(st, done);
  else
    land_short_jump(st, done);
  jit_pass_code_printf(st, "done:\n");
  // The registers hold nothing the register manager knows of.
  _invalidate_int_cache_regs(st, 0);
  open_cs_scope(st);
}

}  // namespace torvane
