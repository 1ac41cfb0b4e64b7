// Array lengths, index checks, explicit null checks and element loads and
// stores. An array reference points at its length word; the elements
// follow the 8-byte header, packed at their size (an 8-byte element low
// word first). A null array makes the length or element access fault,
// which the run time raises as NullPointerException. An index check
// compares unsigned (a negative index fails like one too large) and jumps
// to a stub that calls the out-of-bounds thrower with the index in EDX and
// the length in ECX; an explicit null check's stub calls the null-pointer
// thrower. The throwers never return.
#include "jit/torvane/dataflow/dfq_delayed_index.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/vm/jit_debug.h"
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
#include "jit/vmapi/jvmrecords.h"

#include <cstdio>
#include <cstdlib>
#include "jit/torvane/x86/stubs/gen_exception_stubs.h"

namespace torvane {
namespace {

constexpr int32_t ARRAY_HEADER_SIZE = 8;
constexpr uint32_t MC_ELEMENT_READ = 0x10;
constexpr uint32_t MC_LENGTH_READ = 0x20;
constexpr uint16_t NO_NULL_CHECK = 15;
constexpr uint32_t BYTE_REGS = 0xF;  // EAX, EDX, ECX, EBX: the registers with a byte form

int enc(int reg) { return ireg_to_encoder(reg); }
bool present(const oprnd* op) { return op && !is_op_vacant(*op); }

// The element-address forms: their base is an element's address (no
// header, no null check rests on them).
bool addressForm(codeattribute** quad) {
  return quad_opcode(*quad) == OPC_EALOAD || quad_opcode(*quad) == OPC_EASTORE;
}

// A write in a try region's block carries the block's mark too.
uint32_t elementClass(const instgenattribute* st, codeattribute** quad, bool write) {
  uint32_t c = write ? frame_write_class(st, MC_ELEMENT_READ) : MC_ELEMENT_READ;
  if (((*quad)->q.flags >> 12) != NO_NULL_CHECK && !addressForm(quad)) c |= Mem_Trap_OP;
  return c;
}

// Size and widening of an element.
struct element_kind {
  int size;
  bool is_signed;
};

element_kind kindOf(codeattribute** quad) {
  switch (quad_opcode(*quad)) {
    case OPC_IALOAD:
    case OPC_IASTORE:
      switch (quad_subopcode(*quad)) {
        case IALOAD_OP_B: return {SZ_BYTE, true};
        case IALOAD_OP_S: return {SZ_WORD, true};
        case IALOAD_OP_C: return {SZ_WORD, false};
        default: return {SZ_DWORD, true};
      }
    case OPC_LALOAD: case OPC_LASTORE: case OPC_DALOAD: case OPC_DASTORE: return {SZ_QWORD, true};
    case OPC_EALOAD:
    case OPC_EASTORE:
      // The machine's array type codes.
      switch (quad_subopcode(*quad)) {
        case jvm::T_CLASS: return {SZ_DWORD, false};
        case jvm::T_CHAR: return {SZ_WORD, false};
        case jvm::T_BYTE: return {SZ_BYTE, true};
        case jvm::T_SHORT: return {SZ_WORD, true};
        case jvm::T_INT: case jvm::T_FLOAT: return {SZ_DWORD, true};
        case jvm::T_LONG: case jvm::T_DOUBLE: return {SZ_QWORD, true};
        default: JIT_CHECK(!"element type of an element-address access"); return {SZ_DWORD, true};
      }
    default: return {SZ_DWORD, true};
  }
}

// Where an element lies: the array's register, the index register (none
// for a constant index) and the displacement.
struct element_place {
  int array = -1, index = -1;
  int32_t disp = 0;
  int scale = 0;
  int size = 0;                 // the element's
  bool constant = false;        // a constant index, folded into disp
  int32_t constantIndex = 0;
  uint32_t keep() const { return (array >= 0 ? 1u << array : 0) | (index >= 0 ? 1u << index : 0); }
  int base() const { return enc(array); }
  int indexReg() const { return index >= 0 ? enc(index) : 0; }
};

// The index of an access: a load's second source, a store's second list
// entry.
const unit* indexUnit(const codeattribute* access) {
  const bool store = (access->q.flags & 3) == OPERANDS_LIST;
  return store ? (access->q.list ? access->q.list->next : nullptr) : &access->q.second;
}

uint32_t refOf(int bbidx, int codeidx) { return uint32_t(bbidx) | uint32_t(codeidx) << 16; }

// The index's definition folded into the address ("gen: detect define"):
// the access's index is defined by one add or subtract of a constant, the
// add's source becomes the index and the constant goes into the
// displacement. Answers the constant; index is replaced.
int32_t detect_index_define(instgenattribute* st, codeattribute** quad, oprnd* index) {
  const codeattribute* access = *quad;
  if (!(access->q.flags2 & QFLAG2_DELAYED_INDEX)) return 0;
  const unit* u = indexUnit(access);
  if (!u || !is_single_chain_dunit(*u) || REF_BBIDX(u->chain.ref) != st->curr_bbidx) return 0;
  const int d = REF_CODEIDX(u->chain.ref);
  // The access's own place (a folded load is emitted at its user).
  const bbattribute* bb = st->BB_tbl[st->curr_bbidx];
  if (quad < bb->code || quad >= bb->code + bb->n_code) return 0;
  if (!index_define_folds(st, d, int(quad - bb->code))) return 0;
  jit_pass_code_printf(st, "gen: detect define %d %d\n", REF_BBIDX(u->chain.ref), d);
  codeattribute** add = &st->BB_tbl[st->curr_bbidx]->code[d];
  oprnd c;
  set_int_oprnd(st, add, &c, (*add)->q.second);
  set_int_oprnd(st, add, index, (*add)->q.first);
  return (*add)->operand == SUBOP_SUB ? -c.op_offset : c.op_offset;
}

// index may be replaced by the source of its folded definition.
element_place placeOf(instgenattribute* st, const oprnd& array, oprnd& index, int size, codeattribute** quad) {
  element_place e;
  e.disp = (addressForm(quad) ? 0 : ARRAY_HEADER_SIZE) + detect_index_define(st, quad, &index) * size;
  // An index already in a register keeps it when the array has none yet.
  if (!addressForm(quad) && !is_op_rawimmediate(index) && search_int_reg_of_oprnd(st, index, 0) >= 0 &&
      search_int_reg_of_oprnd(st, array, 0) < 0) {
    e.index = _get_rd_int_oprnd(st, index, 0, -1);
    e.scale = size;
  }
  e.array = _get_rd_int_oprnd(st, array, 0, -1);
  e.size = size;
  if (is_op_rawimmediate(index)) {
    e.constant = true;
    e.constantIndex = index.op_offset;
    e.disp += index.op_offset * size;
  } else if (e.index < 0) {
    e.index = _get_rd_int_oprnd(st, index, 0, -1);
    e.scale = size;
  }
  return e;
}

// The arguments of the element forms for the word `extra` bytes into the
// element: a constant index goes as a constant, which they fold into the
// displacement.
struct element_args {
  int index, scale;
  int32_t disp;
  char kind;
};
element_args argsOf(const element_place& e, int32_t extra) {
  if (e.constant) return {e.constantIndex, e.size, e.disp + extra - e.constantIndex * e.size, 'C'};
  return {e.indexReg(), e.scale, e.disp + extra, 'R'};
}

void releasePlace(instgenattribute* st, const element_place& e, const oprnd& array, const oprnd& index) {
  if (e.index >= 0 && e.index != e.array) _free_int_reg(st, e.index, 0, 0, 1);
  _free_int_reg(st, e.array, 0, 0, 1);
  invalidate_lastuse_reg(st, array);
  if (!is_op_rawimmediate(index)) invalidate_lastuse_reg(st, index);
}

// The register a load writes: the destination's own (with its register
// web), or any free one for a vacant destination or one that names the
// array or the index (their registers are read by the load).
int loadTarget(instgenattribute* st, const oprnd* t, const oprnd& array, const oprnd* index, uint32_t keep) {
  if (present(t) && !same_oprnd(*t, array) && !(index && same_oprnd(*t, *index))) return destinationReg(st, *t);
  return _alloc_int_reg(st, ALL_INT_REGS & ~keep, keep);
}

void loadElementWord(instgenattribute* st, int r, const element_place& e, int32_t extra, element_kind k, uint32_t mc) {
  if (k.size == SZ_BYTE || k.size == SZ_WORD)
    gen_move_gr_mm_extend(st, enc(r), e.base(), e.indexReg(), e.scale, e.disp + extra, k.size, k.is_signed, mc);
  else
    gen_move_gr_mm(st, enc(r), e.base(), e.indexReg(), e.scale, e.disp + extra, SZ_DWORD, mc);
}

// A load nothing uses on which no null check rests is left out; its
// sources' last uses are settled.
bool unusedLoad(instgenattribute* st, const oprnd* t, codeattribute** quad, const oprnd& array, const oprnd* index) {
  if (present(t) || ((*quad)->q.flags >> 12) != NO_NULL_CHECK) return false;
  invalidate_lastuse_reg(st, array);
  if (index && !is_op_rawimmediate(*index)) invalidate_lastuse_reg(st, *index);
  return true;
}

void assocOrFree(instgenattribute* st, const oprnd* t, int r) {
  if (present(t)) _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
}

// One word of a store: a narrow value from a register with a byte form.
void storeElementWord(instgenattribute* st, const element_place& e, int32_t extra, const oprnd& value, int size,
                      uint32_t mc, bool zeroFromRegister = true) {
  const element_args a = argsOf(e, extra);
  // A constant other than 0, and any constant byte, is stored as it is; a
  // 0 into a wider element from a cleared register (the shorter form). An
  // address constant is the reference itself, as every other use takes it.
  if ((is_op_immediate(value) && (value.op_offset != 0 || size == SZ_BYTE || !zeroFromRegister)) ||
      is_op_address(value)) {
    gen_move_elem_i4(st, e.base(), a.index, a.scale, a.disp, value.op_offset, size, mc, a.kind);
    return;
  }
  int r;
  if (is_op_immediate(value)) {
    r = _alloc_int_reg(st, ALL_INT_REGS & ~e.keep(), e.keep());
    gen_set_gr_i4(st, enc(r), 0);
  } else if (size == SZ_BYTE) {
    r = _set_rd_int_oprnd(st, value, BYTE_REGS & ~e.keep(), e.keep(), 0);
  } else {
    r = _get_rd_int_oprnd(st, value, 0, -1);
  }
  gen_move_elem_gr(st, e.base(), a.index, a.scale, a.disp, enc(r), size, mc, a.kind);
  if (r != e.array && r != e.index) _free_int_reg(st, r, 0, 0, 1);
  if (!is_op_immediate(value)) invalidate_lastuse_reg(st, value);
}

}  // namespace

bool index_define_folds(instgenattribute* st, int d, int t) {
  const bbattribute* bb = st->BB_tbl[st->curr_bbidx];
  if (d < 0 || t <= d || t >= bb->n_code) return false;
  codeattribute* const* slot = &bb->code[d];
  const codeattribute* add = *slot;
  const codeattribute* access = bb->code[t];
  const quadruple& q = add->q;
  if ((q.flags & QUAD_REMOVED) || (access->q.flags & QUAD_REMOVED) || !(q.flags2 & QFLAG2_DELAYED_INDEX) ||
      !(access->q.flags2 & QFLAG2_DELAYED_INDEX))
    return false;
  if (Get_OPC(add->op) != OPC_IOP2 || (add->operand != SUBOP_ADD && add->operand != SUBOP_SUB)) return false;
  if ((q.flags & 3) != OPERANDS_TWO || unitClass(q.first) != MC_LOCAL || unitClass(q.destination) != MC_LOCAL)
    return false;
  const uint16_t literal = unitClass(q.second);
  if (literal < MC_POS_LITERAL || literal > MC_GENCONST) return false;
  // The sum's one use is the access's index, and that index's one
  // definition the add.
  if (!is_single_chain_dunit(q.destination) || q.destination.chain.ref != refOf(st->curr_bbidx, t)) return false;
  const unit* index = indexUnit(access);
  if (!index || unitClass(*index) != MC_LOCAL || index->data != q.destination.data || !is_single_chain_dunit(*index) ||
      index->chain.ref != refOf(st->curr_bbidx, d))
    return false;
  // A load read by a later quadruple as its memory operand is emitted
  // there, past quadruples that may write the add's source: it reads the
  // computed index.
  if (access->q.destination.tag & UNIT_MEMOP_MARK) return false;
  // A source whose life ends at the add folds only into the quadruple
  // right after it: from the add on its register and its slot may serve
  // another local.
  return t == d + 1 || !Get_lastuse_tag(q.first.tag);
}

bool index_define_skipped(instgenattribute* st, int d) {
  const codeattribute* add = st->BB_tbl[st->curr_bbidx]->code[d];
  if (!(add->q.flags2 & QFLAG2_DELAYED_INDEX) || !is_single_chain_dunit(add->q.destination)) return false;
  const uint32_t ref = add->q.destination.chain.ref;
  return REF_BBIDX(ref) == st->curr_bbidx && index_define_folds(st, d, REF_CODEIDX(ref));
}

void gen_arraylength(instgenattribute* st, oprnd* t, oprnd* array, codeattribute** quad) {
  if (quad && unusedLoad(st, t, quad, *array, nullptr)) return;
  const int a = _get_rd_int_oprnd(st, *array, 0, -1);
  const int r = loadTarget(st, t, *array, nullptr, 1u << a);
  gen_move_gr_mm(st, enc(r), enc(a), 0, 0, 0, SZ_DWORD, MC_LENGTH_READ | Mem_Trap_OP);
  _free_int_reg(st, a, 0, 0, 1);
  invalidate_lastuse_reg(st, *array);
  assocOrFree(st, t, r);
}

namespace {

// What a window check compares with: the length's register, or the length
// where it lies in the array (a folded length read), with the stub's
// parameter naming either.
struct window_length {
  int kind;  // CMP_GR_GR or CMP_GR_MM
  int base;  // the register, or the array's register
  int32_t disp;
  int32_t param;

  void compare(instgenattribute* st, int t) const {
    if (kind == CMP_GR_GR)
      _gen_cmp_gr_gr(st, enc(t), base);
    else
      _gen_cmp_gr_mm(st, enc(t), base, disp);
  }
  void test(instgenattribute* st, int cond, int testKind, int t) const {
    gen_test_and_throw_exception(st, cond, testKind, enc(t), testKind == CMP_NONE ? 0 : base, disp, SZ_DWORD,
                                 EXCEPTION_ARRAY_OUTOFBOUNDS, enc(t), param);
  }
  // A constant index: the length compared with it where it lies, jbe to
  // the thrower (unsigned: the length is never negative).
  void testConstant(instgenattribute* st, int cond, int32_t index) const {
    if (kind == CMP_GR_GR)
      gen_test_and_throw_exception(st, cond, CMP_GR_I4, base, 0, index, SZ_DWORD, EXCEPTION_ARRAY_OUTOFBOUNDS, index,
                                   param);
    else
      gen_test_and_throw_exception(st, cond, CMP_MM_I4, index, base, disp, SZ_DWORD, EXCEPTION_ARRAY_OUTOFBOUNDS,
                                   index, param);
  }
};

// A length compared where it lies: a 4-byte word at base + displacement.
void check_length_record(const memop_regs& m) {
  JIT_CHECK_TEXT(m.size == SZ_DWORD && m.opm_type == OPM_MEMORY,
                 "memop.size == SZ_DWORD && memop.opm_type == OPM_MEMORY");
  JIT_CHECK_TEXT(m.scale == 0 && m.ireg == 0, "memop.scale == 0 && memop.ireg == 0");
}

}  // namespace

void gen_sizecheck(instgenattribute* st, oprnd* index, oprnd* length, codeattribute** quad) {
  if (quad && get_memoprnd_def(st, quad, *length)) {
    // The index compared with the length where it lies; the stub reads the
    // length again for its message.
    memop_regs m;
    get_memop_regs(st, &m, *length, quad);
    check_length_record(m);
    const window_length len{CMP_GR_MM, m.breg, m.offset, INDEX_LENGTH_IN_MEMORY | m.breg};
    if (is_op_rawimmediate(*index)) {
      len.testConstant(st, JMP_BE, index->op_offset);
      release_memop_regs(st, &m);
      return;
    }
    JIT_CHECK(is_op_local(*index));
    const int x = _get_rd_int_oprnd(st, *index, 0, -1);
    len.test(st, JMP_AE, CMP_GR_MM, x);
    _free_int_reg(st, x, 0, 0, 1);
    release_memop_regs(st, &m);
    invalidate_lastuse_reg(st, *index);
    return;
  }
  const int l = _get_rd_int_oprnd(st, *length, 0, -1);
  const int x = is_op_rawimmediate(*index) ? -1 : _get_rd_int_oprnd(st, *index, 0, -1);
  if (x < 0) {
    window_length{CMP_GR_GR, enc(l), 0, enc(l)}.testConstant(st, JMP_BE, index->op_offset);
  } else {
    gen_test_and_throw_exception(st, JMP_AE, CMP_GR_GR, enc(x), enc(l), 0, SZ_DWORD, EXCEPTION_ARRAY_OUTOFBOUNDS,
                                 enc(x), enc(l));
  }
  if (x >= 0 && x != l) _free_int_reg(st, x, 0, 0, 1);
  _free_int_reg(st, l, 0, 0, 1);
  invalidate_lastuse_reg(st, *length);
  if (x >= 0) invalidate_lastuse_reg(st, *index);
}

// A window check: index + k in bounds for every k from the low to the high
// offset (the quadruple's second word, low byte and next byte). The index
// is moved in a scratch register so that the local keeps its value; the
// thrower gets the element that is out of bounds.
namespace {

// The accesses a window check stands for, in the order they run, as far as
// the failure path has room to test them one by one; then the window's two
// ends, so that the path always finds the failing element.
constexpr int kOrderedTests = 6;

// How many tests the path makes (0: the window's plain tests serve).
int windowOrder(instgenattribute* st, const codeattribute* q, int lofs, int uofs, int8_t* order) {
  if (lofs == uofs) return 0;
  int8_t all[CHECK_ORDER_MAX];
  const int n = check_order(q, all);
  int m = 0;
  for (int k = 0; k < n && m < kOrderedTests; ++k)
    if (all[k] >= lofs && all[k] <= uofs) order[m++] = all[k];
  if (m == 0) return 0;
  order[m++] = int8_t(uofs);
  order[m++] = int8_t(lofs);
  // Every test of the path may need a stub record of its own.
  const test_and_throw_records* records = st->md->tat_records;
  if (!records || records->limit - records->append < m) return 0;
  return m;
}

// The window's two tests jump to a path that tests the accesses in order
// and throws for the first out of bounds; x and the length are untouched
// there.
void gen_window_check_in_order(instgenattribute* st, int x, const window_length& l, int t, int lofs, int uofs,
                               const int8_t* order, int tests) {
  _gen_move_gr_gr(st, enc(t), enc(x));
  if (uofs != 0) gen_addsub_gr_i4(st, ARITH_ADD, enc(t), uofs);
  l.compare(st, t);
  uint8_t* high = gen_short_jump_forward(st, JMP_AE);
  // The flags of the add: a negative element is out of bounds.
  gen_addsub_gr_i4(st, ARITH_ADD, enc(t), lofs - uofs);
  uint8_t* inBounds = gen_short_jump_forward(st, JMP_NSIGN);
  land_short_jump(st, high);
  for (int k = 0; k < tests; ++k) {
    _gen_move_gr_gr(st, enc(t), enc(x));
    if (order[k] != 0) gen_addsub_gr_i4(st, ARITH_ADD, enc(t), order[k]);
    l.test(st, k == tests - 1 ? JMP_UNCOND : JMP_AE, l.kind, t);
  }
  land_short_jump(st, inBounds);
}

// A window over a constant index: the accesses in the order they run where
// the window knows it, so that the thrower gets the first element out of
// bounds; else the upper end, then the lower one. A length is never
// negative: an element below 0 always calls the thrower.
void gen_constant_window_check(instgenattribute* st, const window_length& l, const codeattribute* q, int32_t i,
                               int32_t lofs, int32_t uofs) {
  int8_t order[CHECK_ORDER_MAX + 2];
  int tests = windowOrder(st, q, lofs, uofs, order);
  if (tests == 0) {
    order[tests++] = int8_t(uofs);
    order[tests++] = int8_t(lofs);
  }
  int32_t passed = -1;  // the highest element known below the length
  for (int k = 0; k < tests; ++k) {
    const int32_t element = i + order[k];
    if (element < 0) {
      l.testConstant(st, JMP_UNCOND, element);
      return;
    }
    if (element <= passed) continue;
    l.testConstant(st, JMP_BE, element);
    passed = element;
  }
}

}  // namespace

void gen_sizecheck_range(instgenattribute* st, oprnd* index, oprnd* length, codeattribute** quad) {
  const int32_t lofs = check_range_lo(*quad), uofs = check_range_hi(*quad);
  JIT_CHECK_TEXT(lofs <= uofs, "lofs <= uofs");
  // A folded length is compared where it lies, through the array's
  // register, which stays held until the last test.
  memop_regs m;
  const bool folded = quad && get_memoprnd_def(st, quad, *length);
  int l = -1;
  window_length len;
  if (folded) {
    get_memop_regs(st, &m, *length, quad);
    JIT_CHECK(is_op_local(*index) || is_op_rawimmediate(*index));
    check_length_record(m);
    len = {CMP_GR_MM, m.breg, m.offset, INDEX_LENGTH_IN_MEMORY | m.breg};
  } else {
    l = _get_rd_int_oprnd(st, *length, 0, -1);
    len = {CMP_GR_GR, enc(l), 0, enc(l)};
  }
  const bool immediate = is_op_rawimmediate(*index);
  const int x = immediate ? -1 : _get_rd_int_oprnd(st, *index, 0, -1);
  const uint32_t keep = (l >= 0 ? 1u << l : 0) | (x >= 0 ? 1u << x : 0) | (folded ? memop_used_regs(m) : 0);
  const int t = immediate ? -1 : _alloc_int_reg(st, ALL_INT_REGS & ~keep, keep);
  close_cs_scope(st);
  if (immediate) {
    gen_constant_window_check(st, len, *quad, index->op_offset, lofs, uofs);
  } else if (int8_t order[CHECK_ORDER_MAX + 2]; const int tests = windowOrder(st, *quad, lofs, uofs, order)) {
    gen_window_check_in_order(st, x, len, t, lofs, uofs, order, tests);
  } else {
    _gen_move_gr_gr(st, enc(t), enc(x));
    if (uofs != 0) gen_addsub_gr_i4(st, ARITH_ADD, enc(t), uofs);
    len.test(st, JMP_AE, len.kind, t);
    if (lofs != uofs) {
      // The flags of the add: a negative element is out of bounds.
      gen_addsub_gr_i4(st, ARITH_ADD, enc(t), lofs - uofs);
      len.test(st, JMP_SIGN, CMP_NONE, t);
    }
  }
  open_cs_scope(st);
  if (t >= 0) _free_int_reg(st, t, 0, 0, 1);
  if (x >= 0 && x != l) _free_int_reg(st, x, 0, 0, 1);
  if (folded) {
    release_memop_regs(st, &m);
  } else {
    _free_int_reg(st, l, 0, 0, 1);
    invalidate_lastuse_reg(st, *length);
  }
  if (x >= 0) invalidate_lastuse_reg(st, *index);
}

// The probe reads the object's first word: it may trap, stays in order
// with the other trapping accesses and is never divided.
constexpr uint32_t MC_PROBE = 0x08 | Mem_NoDivide | Mem_Trap_OP;

void gen_nullcheck_probe(instgenattribute* st, int reg) {
  gen_cmp_gr_mm(st, enc(reg), enc(reg), 0, 0, 0, SZ_DWORD, MC_PROBE);
}

void gen_nullcheck_explicit(instgenattribute* st, oprnd* object) {
  if (fp_stack_entries_live(st) || !(is_op_local(*object) || is_op_stack(*object))) {
    gen_nulltest(st, object);
  } else {
    const int o = _get_rd_int_oprnd(st, *object, 0, -1);
    gen_nullcheck_probe(st, o);
    _free_int_reg(st, o, 0, 0, 1);
  }
  invalidate_lastuse_reg(st, *object);
}

bool null_check_rests_on(const codeattribute* quad) { return (quad->q.flags >> 12) != NO_NULL_CHECK; }

// The test alone: the object stays for the access that follows.
void gen_nulltest(instgenattribute* st, oprnd* object) {
  const int o = _get_rd_int_oprnd(st, *object, 0, -1);
  gen_test_and_throw_exception(st, JMP_EQ, TEST_GR_GR, enc(o), 0, 0, SZ_DWORD, EXCEPTION_NULL_POINTER, 0, 0);
  _free_int_reg(st, o, 0, 0, 1);
}

void element_memop(instgenattribute* st, memop_regs* m, const oprnd& array, const oprnd& index, int size,
                   codeattribute** quad, bool write) {
  m->src1 = array;
  m->src2 = index;
  const element_place e = placeOf(st, array, m->src2, size, quad);
  m->breg = e.base();
  m->ireg = e.indexReg();
  m->scale = e.scale;
  m->offset = e.disp;
  m->size = size;
  // A narrow element (through an address) widens as its type says.
  m->is_signed = size < SZ_DWORD && kindOf(quad).is_signed;
  m->mem_class = elementClass(st, quad, write);
  m->opm_type = OPM_MEMORY;
}

int get_arrayelem_memop_regs(instgenattribute* st, memop_regs* m, codeattribute** def) {
  JIT_CHECK_TEXT(m != nullptr, "memop_regs");
  oprnd array, index;
  set_int_oprnds(st, def, nullptr, &array, &index);
  // An element through an address is as wide as its type code says.
  const int size = addressForm(def) ? kindOf(def).size : memop_size_of(quad_opcode(*def));
  element_memop(st, m, array, index, size, def, false);
  return 1;
}

int get_arraylength_memop_regs(instgenattribute* st, memop_regs* m, codeattribute** def) {
  JIT_CHECK_TEXT(m != nullptr, "memop_regs");
  oprnd array, dummy;
  set_int_oprnds(st, def, nullptr, &array, &dummy);
  JIT_CHECK_TEXT(is_op_vacant(dummy), "dummy == NULL || is_op_vacant(dummy)");
  m->src1 = array;
  m->breg = enc(_get_rd_int_oprnd(st, array, 0, -1));
  m->offset = 0;
  m->size = SZ_DWORD;
  m->mem_class = MC_LENGTH_READ | Mem_Trap_OP;
  m->opm_type = OPM_MEMORY;
  return 1;
}

void gen_iaload(instgenattribute* st, oprnd* t, oprnd* array, oprnd* index, codeattribute** quad) {
  if (unusedLoad(st, t, quad, *array, index)) return;
  const element_kind k = kindOf(quad);
  const element_place e = placeOf(st, *array, *index, k.size, quad);
  const int r = loadTarget(st, t, *array, index, e.keep());
  loadElementWord(st, r, e, 0, k, elementClass(st, quad, false));
  releasePlace(st, e, *array, *index);
  assocOrFree(st, t, r);
}

void gen_laload(instgenattribute* st, oprnd* t_low, oprnd* t_high, oprnd* array, oprnd* index,
                codeattribute** quad) {
  if (!present(t_low)) JIT_CHECK(!present(t_high));
  if (unusedLoad(st, t_low, quad, *array, index)) return;
  const element_place e = placeOf(st, *array, *index, SZ_QWORD, quad);
  const uint32_t mc = elementClass(st, quad, false);
  const int lo = loadTarget(st, t_low, *array, index, e.keep());
  loadElementWord(st, lo, e, 0, {SZ_DWORD, true}, mc);
  const int hi = present(t_high) ? loadTarget(st, t_high, *array, index, e.keep() | 1u << lo) : -1;
  if (hi >= 0) loadElementWord(st, hi, e, 4, {SZ_DWORD, true}, mc);
  releasePlace(st, e, *array, *index);
  assocOrFree(st, t_low, lo);
  if (hi >= 0) assocOrFree(st, t_high, hi);
}

void gen_faload(instgenattribute* st, oprnd* t, oprnd* array, oprnd* index, codeattribute** quad) {
  if (unusedLoad(st, t, quad, *array, index)) return;
  const bool isDouble = kindOf(quad).size == SZ_QWORD;
  const element_place e = placeOf(st, *array, *index, isDouble ? SZ_QWORD : SZ_DWORD, quad);
  const int p = fp_new_top(st);
  if (isDouble)
    gen_fld_fr_mm8(st, p, e.base(), e.indexReg(), e.scale, e.disp, elementClass(st, quad, false));
  else
    gen_fld_fr_mm4(st, p, e.base(), e.indexReg(), e.scale, e.disp, elementClass(st, quad, false));
  releasePlace(st, e, *array, *index);
  fp_result_from_top(st, *t, p, quad);
}

// list: array, index, value (a long value as its two halves).
void gen_iastore(instgenattribute* st, int, oprnd* list, codeattribute** quad) {
  const element_kind k = kindOf(quad);
  const element_place e = placeOf(st, list[0], list[1], k.size, quad);
  storeElementWord(st, e, 0, list[2], k.size, elementClass(st, quad, true));
  releasePlace(st, e, list[0], list[1]);
}

void gen_lastore(instgenattribute* st, int, oprnd* list, codeattribute** quad) {
  const element_place e = placeOf(st, list[0], list[1], SZ_QWORD, quad);
  const uint32_t mc = elementClass(st, quad, true);
  if (is_op_vacant(list[3]) && !is_op_immediate(list[2])) {
    // An int widened to a long: the high word is the low word's sign.
    const int l = _get_rd_int_oprnd(st, list[2], 0, -1);
    gen_move_mm_gr(st, e.base(), e.indexReg(), e.scale, e.disp, enc(l), SZ_DWORD, mc);
    const int h = long_sign_register(st, list[2], l, e.keep());
    gen_move_mm_gr(st, e.base(), e.indexReg(), e.scale, e.disp + 4, enc(h), SZ_DWORD, mc);
    if (h != e.array && h != e.index) _free_int_reg(st, h, 0, 0, 1);
    invalidate_lastuse_reg(st, list[2]);
    releasePlace(st, e, list[0], list[1]);
    return;
  }
  // A long constant's words are stored as they are.
  storeElementWord(st, e, 0, list[2], SZ_DWORD, mc, false);
  if (!is_op_vacant(list[3])) {
    storeElementWord(st, e, 4, list[3], SZ_DWORD, mc, false);
  } else if (is_op_immediate(list[2])) {
    const oprnd sign{OP_RAWIMMEDIATE, DATA_INT, 0, list[2].op_offset < 0 ? -1 : 0, nullptr};
    storeElementWord(st, e, 4, sign, SZ_DWORD, mc, false);
  }
  releasePlace(st, e, list[0], list[1]);
}

void gen_fastore(instgenattribute* st, int, oprnd* list, codeattribute** quad) {
  const bool isDouble = kindOf(quad).size == SZ_QWORD;
  const element_place e = placeOf(st, list[0], list[1], isDouble ? SZ_QWORD : SZ_DWORD, quad);
  const int p = fp_source_on_top(st, list[2]);
  const element_args a = argsOf(e, 0);
  const int pop = fp_store_pop(list[2], quad);
  if (isDouble)
    gen_fst_elem8_fr(st, e.base(), a.index, a.scale, a.disp, p, elementClass(st, quad, true), pop, a.kind);
  else
    gen_fst_elem4_fr(st, e.base(), a.index, a.scale, a.disp, p, elementClass(st, quad, true), pop, a.kind);
  fp_store_done(st, list[2], p, quad);
  releasePlace(st, e, list[0], list[1]);
}

// The address of an element, once, for the element-address accesses.
void gen_eaddr(instgenattribute* st, int type, oprnd* t, oprnd* array, oprnd* index, codeattribute**) {
  if (!present(t)) return;
  int size;
  switch (type) {
    case jvm::T_CLASS: case jvm::T_FLOAT: case jvm::T_INT: size = 4; break;
    case jvm::T_CHAR: case jvm::T_SHORT: size = 2; break;
    case jvm::T_DOUBLE: case jvm::T_LONG: size = 8; break;
    case jvm::T_BYTE: size = 1; break;
    default:
      fprintf(stderr, "Unknown TYPE found in gen_eaddr (type=%d)\n", type);
      fflush(stderr);
      jit_pass_debug_printf(st, "Unknown TYPE found in gen_eaddr (type=%d)\n", type);
      exit(-1);
  }
  const int a = _get_rd_int_oprnd(st, *array, 0, -1);
  const bool constant = is_op_rawimmediate(*index);
  const int x = constant ? -1 : _get_rd_int_oprnd(st, *index, 0, -1);
  const int r = destinationReg(st, *t);
  gen_lea_gr_elem(st, enc(r), enc(a), constant ? index->op_offset : enc(x), size, ARRAY_HEADER_SIZE,
                  constant ? 'C' : 'R');
  if (x >= 0 && x != r) _free_int_reg(st, x, 0, 0, 1);
  if (a != r) _free_int_reg(st, a, 0, 0, 1);
  if (!same_oprnd(*array, *t)) invalidate_lastuse_reg(st, *array);
  if (!constant && !same_oprnd(*index, *t)) invalidate_lastuse_reg(st, *index);
  assocOrFree(st, t, r);
}

// An int widened to a long: the low half is the value, the high half its
// sign.
void gen_i2l(instgenattribute* st, oprnd* t_low, oprnd* t_high, oprnd* s1) {
  if (is_op_immediate(*s1)) {
    oprnd low{OP_RAWIMMEDIATE, DATA_INT, 0, s1->op_offset, nullptr};
    oprnd high{OP_RAWIMMEDIATE, DATA_INT, 0, s1->op_offset < 0 ? -1 : 0, nullptr};
    if (present(t_low)) gen_imove(st, t_low, &low, 1);
    if (present(t_high)) gen_imove(st, t_high, &high, 1);
    return;
  }
  const int v = _get_rd_int_oprnd(st, *s1, 0, -1);
  const int lo = _alloc_int_reg(st, ALL_INT_REGS & ~(1u << v), 1u << v);
  gen_move_gr_gr(st, enc(lo), enc(v));
  const uint32_t keep = (1u << v) | (1u << lo);
  const int hi = _alloc_int_reg(st, ALL_INT_REGS & ~keep, keep);
  gen_move_gr_gr(st, enc(hi), enc(v));
  gen_shift_gr_i4(st, SHIFT_SAR, enc(hi), 31);
  _free_int_reg(st, v, 0, 0, 1);
  invalidate_lastuse_reg(st, *s1);
  assocOrFree(st, t_low, lo);
  assocOrFree(st, t_high, hi);
}

}  // namespace torvane
