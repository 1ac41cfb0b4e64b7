// The floating-point quadruples: moves, the binary and unary operations,
// the compares and the conversions. Between quadruples the x87 stack holds
// exactly the floating-point values of the operand stack, the deepest at
// the bottom; locals are not cached (a result for a local is stored to its
// home slot, which rounds it to float or double). A source on the operand
// stack is one of the topmost entries (the second source topmost); a local
// or constant source is pushed above them. A result that stays on the
// operand stack is rounded to its type through memory before it becomes
// an entry, so every value a later quadruple reads has Java's precision.
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opb_codes.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/datatable/gen_datatable.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_long_ops.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/registers/reg_manager.h"

#include <algorithm>
#include <functional>

namespace torvane {
namespace {

constexpr reg_flags kStackEntryFlags = RF_USED | RF_IN_USE | RF_VALID | RF_DIRTY;

bool present(const oprnd* op) { return op && !is_op_vacant(*op); }
int slotOf(int position) { return position % NUMBER_OF_FP_WORK_REG; }
int topOf(const instgenattribute* st) { return st->hw_fp_stack_top - 1; }

bool isStackEntry(const instgenattribute* st, int position) {
  return st->curr_fp_reg[slotOf(position)].op_otype == OP_STACK &&
         (get_curr_fp_reg_flags(st, slotOf(position)) & RF_IN_USE);
}

// Registers above the operand-stack entries (a value some other code left
// cached) are written back and given up.
void settle(instgenattribute* st) {
  while (st->hw_fp_stack_top > st->hw_fp_stack_bottom && !isStackEntry(st, topOf(st)))
    _spillout_freg(st, slotOf(topOf(st)), 0);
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
    // The value from the constant pool (a double's high word first) into
    // a copy after the method body.
    JIT_CHECK(is_op_memimmediate(op));
    const auto* words = reinterpret_cast<const uint32_t*>(uintptr_t(op.op_offset));
    if (isDouble)
      gen_fld_datatable_const(st, true, words[1], words[0]);
    else
      gen_fld_datatable_const(st, false, words[0], 0);
  }
  return p;
}

// The entry on top leaves the operand stack: its register is the
// quadruple's working register from now on.
int take_top_entry(instgenattribute* st) {
  const int p = topOf(st);
  JIT_CHECK(isStackEntry(st, p));
  st->curr_fp_reg[slotOf(p)] = vacant_oprnd();
  set_curr_fp_reg_flags(st, slotOf(p), RF_USED | RF_IN_USE);
  --st->fp_stack_top;
  return p;
}

// Whether a quadruple reads its operand-stack source op without taking it
// off the stack: it reuses the stack top, a later quadruple reading the
// same value from there.
bool keepsTop(const oprnd& op, codeattribute** quad) {
  return is_op_stack(op) && quad && ((*quad)->q.flags2 & QUAD_REUSE_STACKTOP);
}

// The register p, still holding the value of the source op, is the
// operand-stack entry on top again.
void back_on_stack(instgenattribute* st, const oprnd& op, int p) {
  JIT_CHECK(p == topOf(st));
  st->curr_fp_reg[slotOf(p)] = oprnd{OP_STACK, op.op_dtype, 0, st->fp_stack_top, nullptr};
  set_curr_fp_reg_flags(st, slotOf(p), kStackEntryFlags);
  ++st->fp_stack_top;
}

void drop(instgenattribute* st, int p);

// The consumer's register p of the source op popped, or kept as the entry
// when the quadruple reuses the stack top.
void drop_unless_kept(instgenattribute* st, const oprnd& op, int p, codeattribute** quad) {
  if (keepsTop(op, quad))
    back_on_stack(st, op, p);
  else
    drop(st, p);
}

// A copy of the top entry pushed as the entry that the quadruple takes, so
// that the entry itself stays below it.
void copy_top_entry(instgenattribute* st, const oprnd& op) {
  const int entry = topOf(st);
  JIT_CHECK(isStackEntry(st, entry));
  const int copy = _alloc_fp_reg(st, ~0u, 0);
  gen_move_fr_fr(st, copy, entry, NO_POP);
  back_on_stack(st, op, copy);
}

// A new x87 top holding a source that is not on the operand stack: the
// value pushed, or the folded field, static or element the quadruple
// reads it from.
int value_reg(instgenattribute* st, const oprnd& op, codeattribute** quad) {
  if (quad && get_memoprnd_def(st, quad, op)) {
    memop_regs m;
    get_memop_regs(st, &m, op, quad);
    return load_memop_regs(st, &m, 0, 0, 0, 0, 0);
  }
  return push_value(st, op);
}

// The register of a single source: the top entry or value_reg's.
int source_reg(instgenattribute* st, const oprnd& op, codeattribute** quad = nullptr) {
  return is_op_stack(op) ? take_top_entry(st) : value_reg(st, op, quad);
}

// The registers of two sources, the first below the second on top.
void source_pair(instgenattribute* st, const oprnd& s1, const oprnd& s2, int* a, int* b, codeattribute** quad) {
  if (is_op_stack(s1) && is_op_stack(s2)) {
    *b = take_top_entry(st);
    // The first source's entry is below the second's.
    const int below = topOf(st) - 1;
    JIT_CHECK(isStackEntry(st, below));
    st->curr_fp_reg[slotOf(below)] = vacant_oprnd();
    set_curr_fp_reg_flags(st, slotOf(below), RF_USED | RF_IN_USE);
    --st->fp_stack_top;
    *a = below;
    return;
  }
  if (is_op_stack(s1)) {
    *a = take_top_entry(st);
    *b = value_reg(st, s2, quad);
    return;
  }
  if (is_op_stack(s2)) {
    const int second = take_top_entry(st);
    const int first = value_reg(st, s1, quad);
    // Into the order of the operands: the first below the second.
    swap_freg_entries(st, slotOf(first), slotOf(second), 0);
    gen_fxch_regs(st, first, second);
    *a = second;
    *b = first;
    return;
  }
  *a = value_reg(st, s1, quad);
  *b = value_reg(st, s2, quad);
}

// The top rounded to float or double through memory.
void round_top(instgenattribute* st, int p, bool isDouble) {
  JIT_CHECK(p == topOf(st));
  const int size = isDouble ? SZ_QWORD : SZ_DWORD;
  bool pushed;
  const int32_t disp = frame_disp(st, take_store_slot(st, size, &pushed));
  if (isDouble) {
    gen_fst_mm8_fr(st, ESP, 0, 0, disp, p, MEMCLASS_FRAME | Mem_Write_OP, WITH_POP);
    gen_fld_fr_mm8(st, p, ESP, 0, 0, disp, MEMCLASS_FRAME);
  } else {
    gen_fst_mm4_fr(st, ESP, 0, 0, disp, p, MEMCLASS_FRAME | Mem_Write_OP, WITH_POP);
    gen_fld_fr_mm4(st, p, ESP, 0, 0, disp, MEMCLASS_FRAME);
  }
  release_store_slot(st, pushed);
}

// Whether a unit of a compare is the operand-stack entry t.
bool isEntry(const unit& u, const oprnd& t) {
  return unitClass(u) == MC_STACKTOP || (unitClass(u) == MC_ARGUMENT && int(u.data & 0xFF) == t.op_offset);
}

// Whether a compare unit is a double constant of the constant pool whose
// magnitude lies between 2^-1021 and the largest finite double. A double
// result at 53 bits compares with such a constant as its rounded value
// does: rounding changes only a value beyond the double exponent range,
// and moves it to an infinity of its sign or to a zero or subnormal, none
// of which passes to the other side of, or onto, such a constant.
bool isNormalDoubleConstant(const unit& u, const codeattribute* c) {
  if ((unitClass(u) != MC_IdxLITERAL && unitClass(u) != MC_GENCONST) || !c->q.imm) return false;
  const auto* pair = reinterpret_cast<const uint32_t*>(uintptr_t(c->q.imm));
  const uint32_t exponent = (pair[0] >> 20) & 0x7FF;
  return exponent >= 2 && exponent < 0x7FF;
}

// Whether the quadruple after `quad` makes rounding the operand-stack
// entry t through memory needless: it stores the entry to a local, a
// field, a static or an array element of t's type and pops it (the store
// rounds the value), or, for a double at 53 bits, compares it with a
// constant that rounding cannot change the outcome against, or converts
// it to float or long. A value at 53 bits differs from its double only
// beyond the double exponent range, where the double is an infinity, a
// zero or a subnormal: the float of either is the same infinity or zero,
// and the long of either the same saturated value or 0.
bool nextStoresEntry(const instgenattribute* st, const oprnd& t, codeattribute** quad) {
  if (!quad || !is_op_stack(t)) return false;
  const bbattribute* bb = st->BB_tbl[st->curr_bbidx];
  const int i = st->codeattr_idx;
  if (i < 0 || i + 1 >= bb->n_code || &bb->code[i] != quad) return false;
  // An array store's checks (the array's length, the index against it, a
  // null test) may stand between the value and the store: none of them
  // reads the x87 stack, and one that throws drops the value.
  int n = i + 1;
  while (n < bb->n_code) {
    const uint8_t opc = quad_opcode(bb->code[n]);
    if (!(bb->code[n]->q.flags & QUAD_REMOVED) && opc != OPC_ARRAYLENGTH && opc != OPC_SIZECHECK &&
        opc != OPC_SIZECHECK_RANGE && opc != OPC_NULLCHECK)
      break;
    ++n;
  }
  if (n >= bb->n_code) return false;
  const codeattribute* next = bb->code[n > i + 1 ? n : i + 1];
  if (n > i + 1 && quad_opcode(next) != OPC_FASTORE && quad_opcode(next) != OPC_DASTORE) return false;
  if ((next->q.flags & QUAD_REMOVED) || (next->q.flags2 & QUAD_REUSE_STACKTOP)) return false;
  const bool isDouble = is_op_double(t);
  const uint16_t type = isDouble ? TP_DOUBLE : TP_FLOAT;
  const unit* from = nullptr;
  switch (quad_opcode(next)) {
    case OPC_FMOVE: case OPC_DMOVE:
      if (unitType(next->q.destination) != type || unitClass(next->q.destination) != MC_LOCAL) return false;
      from = &next->q.first;
      break;
    case OPC_FPUTFIELD: case OPC_DPUTFIELD:
      if ((quad_opcode(next) == OPC_DPUTFIELD) != isDouble || (next->q.flags & 3) != OPERANDS_TWO) return false;
      from = &next->q.second;
      break;
    case OPC_FPUTSTATIC: case OPC_DPUTSTATIC:
      if ((quad_opcode(next) == OPC_DPUTSTATIC) != isDouble) return false;
      from = &next->q.first;
      break;
    case OPC_FASTORE: case OPC_DASTORE: {
      // The array, the index, then the stored value.
      if ((quad_opcode(next) == OPC_DASTORE) != isDouble || (next->q.flags & 3) != OPERANDS_LIST) return false;
      from = next->q.list;
      for (int k = 0; k < 2 && from; ++k) from = from->next;
      if (!from) return false;
      break;
    }
    case OPC_D2F: case OPC_D2L:
      if (!isDouble || is_fp_single_mode(st) || (next->q.flags & 3) != OPERANDS_ONE) return false;
      from = &next->q.first;
      break;
    case OPC_DCMP2: case OPC_DCMP2_JMP: {
      if (!isDouble || is_fp_single_mode(st) || (next->q.flags & 3) != OPERANDS_TWO) return false;
      const unit& a = next->q.first;
      const unit& b = next->q.second;
      return (isEntry(a, t) && isNormalDoubleConstant(b, next)) || (isEntry(b, t) && isNormalDoubleConstant(a, next));
    }
    case OPC_DCONST: {
      // Such a constant pushed above the entry, then the compare of the
      // two entries.
      if (!isDouble || is_fp_single_mode(st) || i + 2 >= bb->n_code || !isNormalDoubleConstant(next->q.first, next))
        return false;
      const codeattribute* compare = bb->code[i + 2];
      const uint8_t opc = quad_opcode(compare);
      if ((opc != OPC_DCMP2 && opc != OPC_DCMP2_JMP) || (compare->q.flags & QUAD_REMOVED) ||
          (compare->q.flags2 & QUAD_REUSE_STACKTOP) || (compare->q.flags & 3) != OPERANDS_TWO)
        return false;
      auto stackUnit = [](const unit& u) { return unitClass(u) == MC_STACKTOP || unitClass(u) == MC_ARGUMENT; };
      return stackUnit(next->q.destination) && stackUnit(compare->q.first) && stackUnit(compare->q.second);
    }
    default: return false;
  }
  return unitType(*from) == type && isEntry(*from, t);
}

// The top register p holds the quadruple's result: it becomes an
// operand-stack entry (rounded first when it may carry more precision than
// its type, unless the next quadruple stores it to a local at once), or is
// stored to the local, popped unless the next quadruple reads it from the
// stack top.
void finish(instgenattribute* st, const oprnd& t, int p, bool mayBeWide, codeattribute** quad) {
  JIT_CHECK(p == topOf(st));
  const bool reuse = quad && ((*quad)->q.flags2 & QUAD_REUSE_STACKTOP);
  if (is_op_stack(t) || reuse) {
    if (mayBeWide && !(is_op_stack(t) && !reuse && nextStoresEntry(st, t, quad))) round_top(st, p, is_op_double(t));
    if (is_op_local(t)) gen_move_local_freg(st, t.op_offset, p, is_op_double(t), 0);
    back_on_stack(st, t, p);
    return;
  }
  JIT_CHECK(is_op_local(t));
  gen_move_local_freg(st, t.op_offset, p, is_op_double(t), 1);
  _free_fp_reg(st, p, 0, 0, 1);
}

// Whether a source is the constant 2.0: the float literal, or a value of
// the constant pool (a double's high word first).
bool isTwo(const oprnd& op) {
  if (is_op_rawimmediate(op)) return op.op_offset == 2;
  if (!is_op_memimmediate(op) || !op.op_offset) return false;
  const auto* words = reinterpret_cast<const uint32_t*>(uintptr_t(op.op_offset));
  return words[0] == 0x40000000u && (!is_op_double(op) || words[1] == 0);
}

// The register p popped (it held a value no longer needed).
void drop(instgenattribute* st, int p) {
  JIT_CHECK(p == topOf(st));
  _gen_fstp_st0(st);
  _free_fp_reg(st, p, 0, 0, 1);
}

}  // namespace

namespace {

// The moves of the same constant to further locals right after this one
// (any plain copy of it, of the same type): each stores the top without
// popping it (the constant is loaded once), and *t becomes the last
// destination. Answers how many were taken.
int merge_constant_stores(instgenattribute* st, oprnd* t, const oprnd& s1, int p, codeattribute** quad) {
  if (!quad || !is_op_immediate(s1) || !is_op_local(*t) || ((*quad)->q.flags2 & QUAD_REUSE_STACKTOP)) return 0;
  const bbattribute* bb = st->BB_tbl[st->curr_bbidx];
  const int i = st->codeattr_idx;
  if (i < 0 || i >= bb->n_code || &bb->code[i] != quad) return 0;
  int merged = 0;
  for (int n = i + 1; n < bb->n_code; ++n) {
    codeattribute** next = &bb->code[n];
    const codeattribute* c = *next;
    if ((c->q.flags & QUAD_REMOVED) || !opcHas(c->op, QATTR_SIMPLE_COPY | QATTR_COPY_OR_CONST) ||
        (c->q.flags & 3) != OPERANDS_ONE ||
        unitClass(c->q.destination) != MC_LOCAL || (c->q.destination.tag & UNIT_MEMOP_MARK) ||
        (unitType(c->q.destination) != TP_FLOAT && unitType(c->q.destination) != TP_DOUBLE) ||
        (c->q.flags2 & QUAD_REUSE_STACKTOP))
      break;
    oprnd t2, s2;
    set_fp_oprnds(st, next, &t2, &s2, nullptr);
    if (!same_oprnd(s2, s1) || t2.op_dtype != t->op_dtype) break;
    gen_move_local_freg(st, t->op_offset, p, is_op_double(*t), 0);
    *t = t2;
    ++merged;
    if (jit_pass_channel(st, CH_CODE)) {
      jit_pass_code_printf(st, "GEN_Q: %cSTORE[la] (idx: %d) ", is_op_double(t2) ? 'D' : 'F', n);
      jit_pass_code_printf(st, "%s", unit_string(st->minfo, nullptr, next, &c->q.destination));
      jit_pass_code_printf(st, " = %s\n", unit_string(st->minfo, nullptr, next, &c->q.first));
    }
  }
  return merged;
}

}  // namespace

namespace {

// A constant 2.0 pushed, or moved into a temporary, for the product right
// after it alone: the product's other source (a local, or the
// operand-stack entry below the constant, which is the top while the
// constant is not pushed) is added to itself in place of both
// quadruples, and the constant is never loaded. Answers whether the
// product was taken.
bool doubled_product(instgenattribute* st, const oprnd& t, const oprnd& s1, codeattribute** quad) {
  if (!quad || !isTwo(s1) || ((*quad)->q.flags2 & QUAD_REUSE_STACKTOP)) return false;
  const unit& made = (*quad)->q.destination;
  if (unitClass(made) != MC_STACKTOP && (unitClass(made) != MC_LOCAL || !is_op_local(t))) return false;
  const bbattribute* bb = st->BB_tbl[st->curr_bbidx];
  const int i = st->codeattr_idx;
  if (i < 0 || i + 1 >= bb->n_code || &bb->code[i] != quad) return false;
  codeattribute** next = &bb->code[i + 1];
  const codeattribute* c = *next;
  const uint8_t opc = quad_opcode(c);
  if ((c->q.flags & QUAD_REMOVED) || (opc != OPC_FOP2 && opc != OPC_DOP2) || c->operand != OPB_MUL ||
      (c->q.flags & 3) != OPERANDS_TWO || (c->q.flags2 & QUAD_REUSE_STACKTOP) ||
      (opc == OPC_DOP2) != is_op_double(t))
    return false;
  // The product reads the constant as the stack top, or from the
  // temporary (none of the method's own locals) at its last use.
  auto isConstant = [st, &made](const unit& u) {
    if (unitClass(made) == MC_STACKTOP) return unitClass(u) == MC_STACKTOP;
    return unitClass(u) == MC_LOCAL && u.data == made.data && u.data >= st->mb->nlocals &&
           Get_lastuse_tag(u.tag) && !(u.tag & UNIT_MEMOP_MARK);
  };
  const bool constantFirst = isConstant(c->q.first);
  if (constantFirst == isConstant(c->q.second)) return false;
  const unit& other = constantFirst ? c->q.second : c->q.first;
  if ((unitClass(other) == MC_STACKTOP || unitClass(other) == MC_ARGUMENT) &&
      (st->hw_fp_stack_top == st->hw_fp_stack_bottom || !isStackEntry(st, topOf(st))))
    return false;
  oprnd product, first, second;
  set_fp_oprnds(st, next, &product, &first, &second);
  st->codeattr_idx = i + 1;
  if (jit_pass_channel(st, CH_CODE))
    jit_pass_code_printf(st, "GEN_Q: %cOP2(*) (idx: %d) by 2.0 as the other source added to itself\n",
                         opc == OPC_DOP2 ? 'D' : 'F', i + 1);
  const int a = source_reg(st, constantFirst ? second : first, next);
  gen_op_fr_fr(st, OPB_ADD, a, a, NO_POP);
  finish(st, product, a, true, next);
  return true;
}

}  // namespace

int gen_fmove(instgenattribute* st, oprnd* t, oprnd* s1, codeattribute** quad) {
  // A constant or a widened load that a later quadruple reads as its
  // memory operand: that use reads it where it lies.
  const uint8_t opc = quad ? quad_opcode(*quad) : uint8_t(OPC_OTHERS);
  if ((opc == OPC_FCONST || opc == OPC_DCONST || opc == OPC_F2D) && is_memoprnd_def(st, *t, quad)) return 0;
  settle(st);
  if (doubled_product(st, *t, *s1, quad)) return 1;
  const int p = source_reg(st, *s1, quad);
  oprnd last = *t;
  const int merged = merge_constant_stores(st, &last, *s1, p, quad);
  // Only a narrowing from double can leave more precision than the type.
  finish(st, last, p, is_op_float(last) && is_op_double(*s1), quad);
  return merged;
}

namespace {

// The reversed form of an operation whose memory operand is its first
// source.
int reversed(int op) { return op == OPB_SUB ? OPB_RSUB : op == OPB_DIV ? OPB_RDIV : op; }

// One source read from where it lies (a local's slot or a constant) by the
// operation itself, the other on the x87 top: fld of a float or double is
// exact, so the result is the one the loaded form gives.
bool fop2_with_memop(instgenattribute* st, int op, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quad) {
  if (op != OPB_ADD && op != OPB_SUB && op != OPB_MUL && op != OPB_DIV) return false;
  // A folded load is the memory operand, whichever source it is.
  const bool firstFolded = is_op_local(*s1) && get_memoprnd_def(st, quad, *s1);
  const bool secondInMemory = !firstFolded && !is_op_stack(*s2);
  const oprnd& inMemory = secondInMemory ? *s2 : *s1;
  if (is_op_stack(inMemory)) return false;
  memop_regs m;
  get_memop_regs(st, &m, inMemory, quad);
  if (m.opm_type != OPM_MEMORY) return false;
  const int a = source_reg(st, secondInMemory ? *s1 : *s2);
  const int applied = secondInMemory ? op : reversed(op);
  const bool scaled = is_op_double(*t) && is_scaled_double_op(applied);
  // The register operand is a factor or the dividend, or (reversed) the
  // divisor.
  if (scaled) scale_freg(st, a, applied == OPB_RDIV ? FP_SCALE_UP : FP_SCALE_DOWN);
  gen_op_fr_memop(st, applied, a, &m);
  if (scaled) scale_freg(st, a, FP_SCALE_UP);
  finish(st, *t, a, true, quad);
  return true;
}

// Whether the operand-stack top was pushed by the quadruple just before
// this one from the local op: a plain move of the local, so the top holds
// the local's value exactly.
bool topIsLoadOf(const instgenattribute* st, codeattribute** quad, const oprnd& op) {
  if (!quad || !is_op_local(op)) return false;
  const bbattribute* bb = st->BB_tbl[st->curr_bbidx];
  const int i = st->codeattr_idx;
  if (i < 1 || i >= bb->n_code || &bb->code[i] != quad) return false;
  int j = i - 1;
  while (j >= 0 && (bb->code[j]->q.flags & QUAD_REMOVED)) --j;
  if (j < 0) return false;
  const codeattribute* move = bb->code[j];
  const uint16_t type = is_op_double(op) ? TP_DOUBLE : TP_FLOAT;
  const uint8_t opc = quad_opcode(move);
  if (opc != (type == TP_DOUBLE ? OPC_DMOVE : OPC_FMOVE)) return false;
  const unit& from = move->q.first;
  return unitClass(move->q.destination) == MC_STACKTOP && unitType(move->q.destination) == type &&
         unitClass(from) == MC_LOCAL && unitType(from) == type &&
         int32_t(from.data) == op.op_offset;
}

// An operation of a value with itself (x * x, x + x): the value loaded
// once, or taken from the top where the quadruple before pushed the same
// local, and the operation on the top with itself.
bool fop2_same_local(instgenattribute* st, int op, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quad) {
  if (op != OPB_ADD && op != OPB_SUB && op != OPB_MUL && op != OPB_DIV) return false;
  if (is_op_stack(*s2) || get_memoprnd_def(st, quad, *s2)) return false;
  int a;
  if (is_op_stack(*s1)) {
    if (!topIsLoadOf(st, quad, *s2)) return false;
    a = take_top_entry(st);
  } else {
    if (!same_oprnd(*s1, *s2) || get_memoprnd_def(st, quad, *s1)) return false;
    a = push_value(st, *s1);
  }
  // A double square scaled by 2^-7680 before is scaled down by 2^-15360;
  // x / x is 1 or NaN, exact.
  const bool scaled = op == OPB_MUL && is_op_double(*t);
  if (scaled) scale_freg(st, a, FP_SCALE_SQUARE);
  gen_op_fr_fr(st, op, a, a, NO_POP);
  if (scaled) scale_freg(st, a, FP_SCALE_UP);
  finish(st, *t, a, true, quad);
  return true;
}

// A product with the constant 2.0 as the other source added to itself on
// the top: doubling is exact, so the sum rounds as the product does, and
// the constant is never loaded.
bool fop2_by_two(instgenattribute* st, int op, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quad) {
  if (op != OPB_MUL) return false;
  const oprnd* other = isTwo(*s2) ? s1 : isTwo(*s1) ? s2 : nullptr;
  if (!other) return false;
  const int a = source_reg(st, *other, quad);
  gen_op_fr_fr(st, OPB_ADD, a, a, NO_POP);
  finish(st, *t, a, true, quad);
  return true;
}

}  // namespace

void gen_fop2(instgenattribute* st, int op, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quad) {
  settle(st);
  if (op == OPB_ADD || op == OPB_MUL) reorder_commutative_oprnds(st, &s1, &s2);
  if (fop2_by_two(st, op, t, s1, s2, quad)) return;
  if (fop2_same_local(st, op, t, s1, s2, quad)) return;
  if (fop2_with_memop(st, op, t, s1, s2, quad)) return;
  int a, b;
  source_pair(st, *s1, *s2, &a, &b, quad);
  // a op b into a's position; the second operand is popped. a is a
  // factor, the dividend or (reversed) the divisor.
  const bool scaled = is_op_double(*t) && is_scaled_double_op(op);
  if (scaled) scale_freg(st, a, op == OPB_RDIV ? FP_SCALE_UP : FP_SCALE_DOWN);
  gen_op_fr_fr(st, op, a, b, WITH_POP);
  _free_fp_reg(st, b, 0, 0, 1);
  if (scaled) scale_freg(st, a, FP_SCALE_UP);
  // The larger or smaller of two values of the type is one of them.
  finish(st, *t, a, op != OPB_MAX && op != OPB_MIN, quad);
}

void gen_fop1(instgenattribute* st, int op, oprnd* t, oprnd* s1, codeattribute** quad) {
  settle(st);
  const int a = source_reg(st, *s1);
  gen_op_fr(st, op, a);
  finish(st, *t, a, op == OPB_SQRT, quad);
}

void gen_fp_to_int(instgenattribute* st, oprnd* t, oprnd* s1, codeattribute** quad) {
  settle(st);
  const int a = source_reg(st, *s1, quad);
  const int r = destinationReg(st, *t);
  gen_fr_to_int(st, a, r);
  drop_unless_kept(st, *s1, a, quad);
  _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
}

void gen_fp_to_long(instgenattribute* st, oprnd* tl, oprnd* th, oprnd* s1, codeattribute** quad) {
  settle(st);
  const int a = source_reg(st, *s1, quad);
  // Each half's own register (with its register web), or any free one.
  const int lo = present(tl) ? destinationReg(st, *tl) : _alloc_int_reg(st, ALL_INT_REGS, 0);
  const int hi = present(th) ? destinationReg(st, *th) : _alloc_int_reg(st, ALL_INT_REGS, 0);
  gen_fr_to_long(st, a, lo, hi);
  drop_unless_kept(st, *s1, a, quad);
  if (present(tl)) _assoc_int_oprnd(st, *tl, lo, 0, 0);
  _free_int_reg(st, lo, 0, 0, 1);
  if (present(th)) _assoc_int_oprnd(st, *th, hi, 0, 0);
  _free_int_reg(st, hi, 0, 0, 1);
}

// An int or long value pushed as its words, loaded exactly by fild and
// rounded to the target's type.
void gen_int_to_fp(instgenattribute* st, oprnd* t, oprnd* s1, codeattribute** quad) {
  settle(st);
  if (is_op_rawimmediate(*s1) && (s1->op_offset == 0 || s1->op_offset == 1 || (s1->op_offset == 2 && is_op_float(*t)))) {
    oprnd constant{OP_RAWIMMEDIATE, t->op_dtype, 0, s1->op_offset, nullptr};
    finish(st, *t, push_value(st, constant), false, quad);
    return;
  }
  if (is_op_immediate(*s1)) {
    // Any other constant: fild from where it lies, or from a copy in the
    // data table.
    const int p = _alloc_fp_reg(st, ~0u, 0);
    if (is_op_memimmediate(*s1))
      gen_fild_fr_mm(st, p, s1->op_offset, 0, 0, 0, SZ_DWORD, MEMCLASS_FIXED);
    else
      gen_fild_datatable_const(st, false, uint32_t(s1->op_offset), 0);
    finish(st, *t, p, is_op_float(*t), quad);
    return;
  }
  // A folded load or a local no register caches is loaded by fild from
  // where it lies.
  const bool folded = get_memoprnd_def(st, quad, *s1) != nullptr;
  if (folded || (is_op_local(*s1) && is_op_int(*s1) && search_int_reg_of_oprnd(st, *s1, 0) < 0)) {
    memop_regs m;
    get_memop_regs(st, &m, *s1, quad);
    if (m.opm_type == OPM_MEMORY) {
      const int p = _alloc_fp_reg(st, ~0u, 0);
      fix_memop_local_offset(st, &m, 1);
      const int base = m.breg == OPM_LOCAL_BASE ? ESP : m.breg;
      gen_fild_fr_mm(st, p, base, m.ireg, m.scale, m.offset, SZ_DWORD, m.mem_class);
      release_memop_regs(st, &m);
      finish(st, *t, p, is_op_float(*t), quad);
      return;
    }
  }
  // Every int is a double; a float may round.
  if (!folded && is_op_local(*s1) && is_op_int(*s1)) {
    // A local a register caches: the register written back to the local's
    // slot (when dirty), which fild reads.
    _spillout_int_oprnd(st, *s1, 0, 0);
    const int p = _alloc_fp_reg(st, ~0u, 0);
    gen_move_fregi_local(st, p, s1->op_offset, 0);
    finish(st, *t, p, is_op_float(*t), quad);
    return;
  }
  if (!folded && !is_op_immediate(*s1) && enough_fp_spill_area(st, SZ_DWORD)) {
    // Another int in a register goes through the frame's spill slot.
    const int r = _get_rd_int_oprnd(st, *s1, 0, -1);
    const int32_t disp = frame_disp(st, alloc_fp_spill_area(st, SZ_DWORD));
    gen_move_mm_gr(st, ESP, 0, 0, disp, ireg_to_encoder(r), SZ_DWORD, MEMCLASS_FRAME | Mem_Write_OP);
    _free_int_reg(st, r, 0, 0, 1);
    const int p = _alloc_fp_reg(st, ~0u, 0);
    gen_fild_fr_mm(st, p, ESP, 0, 0, disp, SZ_DWORD, MEMCLASS_FRAME);
    finish(st, *t, p, is_op_float(*t), quad);
    return;
  }
  push_long_word(st, s1, *s1);
  const int p = _alloc_fp_reg(st, ~0u, 0);
  gen_fild_fr_mm(st, p, ESP, 0, 0, 0, SZ_DWORD, MEMCLASS_FRAME);
  gen_addsub_gr_i4(st, ARITH_ADD, ESP, 4);
  finish(st, *t, p, is_op_float(*t), quad);
}

void gen_long_to_fp(instgenattribute* st, oprnd* t, oprnd* s1_low, oprnd* s1_high, codeattribute** quad) {
  if (get_memoprnd_def(st, quad, *s1_low)) {
    // A folded long field, static or element loaded by fild from where it
    // lies.
    settle(st);
    memop_regs m;
    get_memop_regs(st, &m, *s1_low, quad);
    finish(st, *t, gen_load_fp_memop(st, &m, true), true, quad);
    return;
  }
  if (!present(s1_high)) return gen_int_to_fp(st, t, s1_low, quad);
  settle(st);
  if (is_op_immediate(*s1_low) && is_op_immediate(*s1_high)) {
    // A constant: 0, 1 (and a float's 2) are the x87's own, any other is
    // read by fild from a data-table copy.
    const int32_t low = long_op_immval(st, *s1_low), high = long_op_immval(st, *s1_high);
    if (high == 0 && (low == 0 || low == 1 || (low == 2 && is_op_float(*t)))) {
      const oprnd constant{OP_RAWIMMEDIATE, t->op_dtype, 0, low, nullptr};
      finish(st, *t, push_value(st, constant), false, quad);
      return;
    }
    const int p = _alloc_fp_reg(st, ~0u, 0);
    gen_fild_datatable_const(st, true, uint32_t(low), uint32_t(high));
    finish(st, *t, p, true, quad);
    return;
  }
  if (is_op_local(*s1_low) && is_op_local(*s1_high)) {
    // A long local: both halves written back to their slots (high first),
    // the low one at the lower address, which fild reads as one qword.
    const int high = _spillout_int_oprnd(st, *s1_high, 0, 0);
    const int low = _spillout_int_oprnd(st, *s1_low, 0, 0);
    JIT_CHECK_TEXT(high + 1 == low || high - 1 == low, "(offs1+1 == offs2) || (offs1-1 == offs2)");
    if (high + 1 == low) {
      const int p = _alloc_fp_reg(st, ~0u, 0);
      gen_move_fregi_local(st, p, high, 1);
      finish(st, *t, p, true, quad);
      return;
    }
  }
  push_long_word(st, s1_high, *s1_low);
  push_long_word(st, s1_low, *s1_low);
  const int p = _alloc_fp_reg(st, ~0u, 0);
  gen_fild_fr_mm(st, p, ESP, 0, 0, 0, SZ_QWORD, MEMCLASS_FRAME);
  gen_addsub_gr_i4(st, ARITH_ADD, ESP, 8);
  finish(st, *t, p, true, quad);
}

namespace {

// The two sources of a compare brought onto the x87 stack with s1 on top
// (s2 on top when s2OnTop), the other value directly below it: *top and
// *below are their registers. Sources that neither lie on the operand
// stack nor are read by a folded load are pushed in that order, so that no
// exchange is needed.
void compare_pair(instgenattribute* st, const oprnd& s1, const oprnd& s2, bool s2OnTop, codeattribute** quad,
                  int* top, int* below) {
  const bool pushedInOrder = !is_op_stack(s1) && !is_op_stack(s2) && !(quad && get_memoprnd_def(st, quad, s1)) &&
                             !(quad && get_memoprnd_def(st, quad, s2));
  if (pushedInOrder) {
    *below = push_value(st, s2OnTop ? s1 : s2);
    *top = push_value(st, s2OnTop ? s2 : s1);
    return;
  }
  // A stack source the quadruple reads without taking: the compare pops a
  // copy of it.
  if (is_op_stack(s1) != is_op_stack(s2)) {
    const oprnd& entry = is_op_stack(s1) ? s1 : s2;
    if (keepsTop(entry, quad)) copy_top_entry(st, entry);
  }
  int a, b;
  bool inOrder;
  if (is_op_stack(s2) && !is_op_stack(s1)) {
    // s1 is pushed above s2's entry: on top already unless s2 is wanted
    // there.
    b = take_top_entry(st);
    a = value_reg(st, s1, quad);
    inOrder = !s2OnTop;
  } else {
    source_pair(st, s1, s2, &a, &b, quad);
    inOrder = s2OnTop;
  }
  // The register positions stay; their values move with the exchange.
  *top = std::max(a, b);
  *below = std::min(a, b);
  if (!inOrder) {
    swap_freg_entries(st, slotOf(*below), slotOf(*top), 0);
    gen_fxch_regs(st, *top, *below);
  }
}

// Whether a compare's two sources are one local: its value is pushed once
// and compared with itself.
bool same_local(const oprnd& s1, const oprnd& s2) {
  return is_op_local(s1) && is_op_local(s2) && s1.op_offset == s2.op_offset;
}

// The x87 registers a compare reads: the two sources, or one register
// holding the value both name.
struct compared {
  int top;
  int below;
  bool self() const { return top == below; }
  // The register compared with the top, and how many the compare pops.
  int other() const { return self() ? FPR0 : FPR1; }
  int pops() const { return self() ? 1 : 2; }
};

// Compares ST(0) with ST(1), or with itself, into the processor's flags and
// pops what it compared (CF: the top below the other, ZF: equal, both when
// unordered): fcomip, or fcomp/fcompp and the status word through AH (EAX
// is the caller's).
void compare_top_and_pop(instgenattribute* st, const compared& c) {
  if (IS_CMOV_SUPPORTED()) {
    _gen_fcomi_fr(st, c.other(), FPR0, c.pops());
  } else {
    _gen_fcom_fr(st, c.other(), FPR0, c.pops());
    gen_fnstsw_ax(st);
    _gen_sahf(st);
  }
}

// After fnstsw ax, the test of the status word's C0 (and C3) in AH that
// answers fcomi's unsigned condition x86 (ja, jae, jb or jbe; an unordered
// pair sets both bits, as below and equal): the jump, je or jne.
int status_jump(instgenattribute* st, int x86) {
  const bool withEqual = x86 == JMP_AB || x86 == JMP_BE;
  _gen_ARITHMETIC_gr_i4(st, ARITH_TEST, EAX, withEqual ? 0x41 : 0x01, SZ_BYTEH);
  return x86 == JMP_AB || x86 == JMP_AE ? JMP_EQ : JMP_NE;
}

// The unsigned condition of fcomi's flags that answers the Java condition
// cond of s1 against s2: s1 on top, or s2 on top when mirrored (NaN is
// then greater, the condition mirrored).
int ordering_jump(int cond, bool mirrored) {
  switch (cond) {
    case JMP_GT: return mirrored ? JMP_BL : JMP_AB;
    case JMP_GE: return mirrored ? JMP_BE : JMP_AE;
    case JMP_LT: return mirrored ? JMP_AB : JMP_BL;
    default: return mirrored ? JMP_AE : JMP_BE;
  }
}

void free_compared(instgenattribute* st, const compared& c) {
  _free_fp_reg(st, c.top, 0, 0, 1);
  if (!c.self()) _free_fp_reg(st, c.below, 0, 0, 1);
}

// The registers of a compare's sources: one pushed value for the same
// local on both sides, else compare_pair's.
compared compared_sources(instgenattribute* st, const oprnd& s1, const oprnd& s2, bool s2OnTop, codeattribute** quad) {
  compared c{};
  if (same_local(s1, s2)) {
    c.top = c.below = value_reg(st, s1, quad);
    return c;
  }
  compare_pair(st, s1, s2, s2OnTop, quad, &c.top, &c.below);
  return c;
}

// Compares the two sources and pops them: s1 with s2, or s2 with s1 when
// s2OnTop. Answers the jump for fcomi's condition x86: x86 itself, or
// without conditional moves the jump on the status word's bits in AH.
int compare_flags(instgenattribute* st, const oprnd& s1, const oprnd& s2, bool s2OnTop, int x86,
                  codeattribute** quad) {
  const compared c = compared_sources(st, s1, s2, s2OnTop, quad);
  const int eax = IS_CMOV_SUPPORTED() ? -1 : _alloc_int_reg(st, 1u << IREG_EAX, 0);
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  int jump = x86;
  if (IS_CMOV_SUPPORTED()) {
    _gen_fcomi_fr(st, c.other(), FPR0, c.pops());
  } else {
    _gen_fcom_fr(st, c.other(), FPR0, c.pops());
    gen_fnstsw_ax(st);
    jump = status_jump(st, x86);
  }
  free_compared(st, c);
  enter_cs_scope_after_barrier(st, reopen);
  if (eax >= 0) _free_int_reg(st, eax, 0, 0, 1);
  return jump;
}

// Sets ZF when s1 equals s2 and both are ordered (a NaN equals nothing)
// and pops both: of the status word's C3, C2 and C0, equal is C3 alone.
void compare_equality(instgenattribute* st, const oprnd& s1, const oprnd& s2, codeattribute** quad) {
  // Either order answers equality.
  const compared c = compared_sources(st, s1, s2, true, quad);
  const int eax = _alloc_int_reg(st, 1u << IREG_EAX, 0);
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  _gen_fcom_fr(st, c.other(), FPR0, c.pops());
  gen_fnstsw_ax(st);
  _gen_ARITHMETIC_gr_i4(st, ARITH_AND, EAX, 0x4500, SZ_DWORD);
  _gen_cmp_gr_i4(st, EAX, 0x4000);
  free_compared(st, c);
  enter_cs_scope_after_barrier(st, reopen);
  _free_int_reg(st, eax, 0, 0, 1);
}

// A fused compare of s1, brought to the top, with s2 read where it lies
// (a local's slot or a literal): fcomp real4/real8 ptr, the status word
// through AH. For equality and for the orderings of a compare that counts
// NaN as less (C0 set: below or unordered, C3: equal); answers the jump,
// or -1 when s2 has no memory form.
int compare_with_memory(instgenattribute* st, int nanResult, int cond, const oprnd& s1, const oprnd& s2,
                        codeattribute** quad) {
  const bool equality = cond == JMP_EQ || cond == JMP_NE;
  if (!equality && nanResult > 0) return -1;
  if (is_op_stack(s2) || same_local(s1, s2) || !(is_op_local(s2) || is_op_memimmediate(s2))) return -1;
  if (quad && get_memoprnd_def(st, quad, s1) && get_memoprnd_def(st, quad, s2)) return -1;
  memop_regs m;
  get_memop_regs(st, &m, s2, quad);
  if (m.opm_type != OPM_MEMORY) return -1;
  if (keepsTop(s1, quad)) copy_top_entry(st, s1);
  const int a = source_reg(st, s1, quad);
  const int eax = _alloc_int_reg(st, 1u << IREG_EAX, 0);
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  gen_fcmp_fr_memop(st, a, &m, 1);
  _free_fp_reg(st, a, 0, 0, 1);
  gen_fnstsw_ax(st);
  int jump = cond;
  if (equality) {
    _gen_ARITHMETIC_gr_i4(st, ARITH_AND, EAX, 0x4500, SZ_DWORD);
    _gen_cmp_gr_i4(st, EAX, 0x4000);
  } else {
    jump = status_jump(st, ordering_jump(cond, false));
  }
  enter_cs_scope_after_barrier(st, reopen);
  _free_int_reg(st, eax, 0, 0, 1);
  return jump;
}

// The Java compare of s1 with s2 into the integer register r (manager
// index): -1, 0 or 1, and nanResult for an unordered pair. The values are
// brought onto the top, compared and popped, outside the scheduling
// buffer. An unordered pair reads as "the top below the other": s1 goes on
// top when NaN counts as less, s2 when it counts as greater, so that one
// test answers both cases.
void compare_into(instgenattribute* st, int nanResult, int r, const oprnd& s1, const oprnd& s2,
                  codeattribute** quad) {
  const bool s2OnTop = nanResult > 0;
  compared c{};
  compare_pair(st, s1, s2, s2OnTop, quad, &c.top, &c.below);
  // The results of the top below, and above, the other.
  const int below = s2OnTop ? 1 : -1;
  const int above = -below;
  const int eax = IS_CMOV_SUPPORTED() || r == IREG_EAX ? -1 : _alloc_int_reg(st, 1u << IREG_EAX, 1u << r);
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  const int re = ireg_to_encoder(r);
  if (IS_CMOV_SUPPORTED()) {
    // Without a branch: 0, then fcomi's flags pick the result. The pops
    // leave the processor's flags alone.
    _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, re, re, SZ_DWORD);
    compare_top_and_pop(st, c);
    free_compared(st, c);
    gen_cmov_datatable_const(st, JMP_BL, re, uint32_t(below));
    gen_cmov_datatable_const(st, JMP_AB, re, uint32_t(above));
    enter_cs_scope_after_barrier(st, reopen);
    return;
  }
  compare_top_and_pop(st, c);
  free_compared(st, c);
  auto jump = [st](int cond) {
    _gen_jmp(st, cond, TARGET_PLACEHOLDER, JMP_SHORT);
    return st->pass == 1 ? nullptr : st->cp - 1;
  };
  auto land = [st](uint8_t* place) {
    if (place) *place = uint8_t(code_position(st) - (place + 1));
  };
  // Below or unordered: CF; equal: ZF alone; above: neither.
  uint8_t* const lower = jump(JMP_CARRY);
  uint8_t* const equal = jump(JMP_EQ);
  _gen_move_gr_i4(st, re, above);
  uint8_t* const end1 = jump(JMP_UNCOND);
  land(lower);
  _gen_move_gr_i4(st, re, below);
  uint8_t* const end2 = jump(JMP_UNCOND);
  land(equal);
  _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, re, re, SZ_DWORD);
  land(end1);
  land(end2);
  enter_cs_scope_after_barrier(st, reopen);
  if (eax >= 0) _free_int_reg(st, eax, 0, 0, 1);
}

// The code trace's letters of a compare's operand: an operand-stack entry
// "SR" when the quadruple leaves it on the stack top, a local "LM" (locals
// stay in memory: none is cached in an x87 register), else none.
const char* fcmpLetters(const oprnd& o, codeattribute** quad) {
  if (is_op_stack(o)) return keepsTop(o, quad) ? "SR" : "";
  return is_op_local(o) ? "LM" : "";
}

// One line of the code trace for a fused compare: both operands, whether
// they are the same local, the compare's kind (JMP_LT for fcmpl, JMP_GT for
// fcmpg) and the jump.
void trace_fcmp_operands(instgenattribute* st, int kind, int jmpOp, const oprnd& s1, const oprnd& s2,
                         codeattribute** quad) {
  const bool same = same_local(s1, s2);
  jit_pass_code_printf(st, "(%s%c, %s%c%c, op == %d, jmp_op == %d)\n", fcmpLetters(s1, quad),
                       is_op_double(s1) ? 'D' : 'F', fcmpLetters(s2, quad), is_op_double(s2) ? 'D' : 'F',
                       same ? '*' : ' ', kind, jmpOp);
}

// The jump of a compare whose operands are exchanged.
int mirroredJump(int cond) {
  switch (cond) {
    case JMP_LT: return JMP_GT;
    case JMP_GT: return JMP_LT;
    case JMP_LE: return JMP_GE;
    case JMP_GE: return JMP_LE;
    default: return cond;
  }
}

}  // namespace

void gen_fcmp2(instgenattribute* st, int nanResult, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quad) {
  settle(st);
  const int r = _get_rd_int_oprnd(st, *t, 1, -1);
  compare_into(st, nanResult, r, *s1, *s2, quad);
  _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
}

void gen_fcmp2_branch(instgenattribute* st, int nanResult, int cond, const oprnd& s1, const oprnd& s2,
                      const std::function<void(int)>& jumpToTarget, codeattribute** quad) {
  settle(st);
  trace_fcmp_operands(st, nanResult > 0 ? JMP_GT : JMP_LT, cond, s1, s2, quad);
  // Equality with 0.0 or 1.0: the constant is pushed and the other source
  // read where it lies.
  const bool constantSecond = (cond == JMP_EQ || cond == JMP_NE) && is_op_rawimmediate(s2) && !is_op_stack(s1);
  const int withMemory = constantSecond ? compare_with_memory(st, nanResult, cond, s2, s1, quad)
                                        : compare_with_memory(st, nanResult, cond, s1, s2, quad);
  if (withMemory >= 0) {
    jumpToTarget(withMemory);
    return;
  }
  if (cond == JMP_LT || cond == JMP_LE || cond == JMP_GT || cond == JMP_GE) {
    // The compare's flags decide the jump itself. An unordered compare
    // sets CF and ZF, as "below and equal": with s1 on top, ja/jae skip a
    // NaN and jb/jbe take it, which is what dcmpl (NaN as -1) asks of >,
    // >=, < and <=; dcmpg (NaN as 1) compares s2 with s1 instead, the
    // condition mirrored (s1 > s2 as s2 below s1).
    const bool mirrored = nanResult > 0;
    if (mirrored) trace_fcmp_operands(st, JMP_LT, mirroredJump(cond), s2, s1, quad);
    jumpToTarget(compare_flags(st, s1, s2, mirrored, ordering_jump(cond, mirrored), quad));
    return;
  }
  // Equal or not: the same for either kind, NaN unequal to everything.
  JIT_CHECK(cond == JMP_EQ || cond == JMP_NE);
  compare_equality(st, s1, s2, quad);
  jumpToTarget(cond);
}

// Whether the x87 stack can take the quadruple: the stack sources are its
// topmost entries, nothing else is on it and there is room for the
// operands and a working copy.
bool fp_stack_fits(const instgenattribute* st, std::initializer_list<const oprnd*> sources) {
  // Values cached above the operand-stack entries (locals the block's
  // entry loaded) are written back and given up by the generator first;
  // one below an entry cannot be.
  int top = st->hw_fp_stack_top;
  while (top > st->hw_fp_stack_bottom && !isStackEntry(st, top - 1)) --top;
  int entries = 0;
  for (int p = st->hw_fp_stack_bottom; p < top; ++p) {
    if (!isStackEntry(st, p)) return false;
    ++entries;
  }
  int wanted = 0;
  for (const oprnd* op : sources)
    if (present(op) && is_op_stack(*op)) ++wanted;
  return wanted <= entries && entries + 3 <= NUMBER_OF_FP_WORK_REG;
}

// Whether operand-stack values are on the x87 stack.
bool fp_stack_entries_live(const instgenattribute* st) {
  for (int p = st->hw_fp_stack_bottom; p < st->hw_fp_stack_top; ++p)
    if (isStackEntry(st, p)) return true;
  return false;
}

int fp_source_on_top(instgenattribute* st, const oprnd& op) {
  settle(st);
  return source_reg(st, op);
}

int fp_store_pop(const oprnd& op, codeattribute** quad) { return keepsTop(op, quad) ? NO_POP : WITH_POP; }

void fp_store_done(instgenattribute* st, const oprnd& op, int p, codeattribute** quad) {
  if (keepsTop(op, quad))
    back_on_stack(st, op, p);
  else
    _free_fp_reg(st, p, 0, 0, 1);
}

int fp_new_top(instgenattribute* st) {
  settle(st);
  return _alloc_fp_reg(st, ~0u, 0);
}

void fp_result_from_top(instgenattribute* st, const oprnd& t, int p, codeattribute** quad) {
  if (is_op_vacant(t)) {
    drop(st, p);
    return;
  }
  finish(st, t, p, false, quad);
}

void fp_drop_top(instgenattribute* st, int p) { drop(st, p); }

void fp_drop_all_entries(instgenattribute* st) {
  for (int p = st->hw_fp_stack_bottom; p < st->hw_fp_stack_top; ++p) _gen_fstp_st0(st);
}

// The value returned in ST(0), the only register on the x87 stack.
int fp_return_value(instgenattribute* st, const oprnd& s1, codeattribute** quad) {
  settle(st);
  const int p = source_reg(st, s1, quad);
  JIT_CHECK(st->hw_fp_stack_top - st->hw_fp_stack_bottom == 1);
  return p;
}

}  // namespace torvane
