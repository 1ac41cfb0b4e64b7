// Memory operand records (see gen_memop.h): a local's frame slot, a
// floating-point constant or an x87 register, and the x87 operations that
// read their second operand from such a record.
#include "jit/torvane/x86/generators/gen_memop.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/opb_codes.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gates.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/datatable/gen_datatable.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/registers/gen_fp_room.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/registers/reg_web_propa.h"
#include "jit/torvane/x86/state/frame_offsets.h"
#include "jit/vmapi/jvmrecords.h"

#include <cstring>
#include <initializer_list>

namespace torvane {
namespace {

// The unit tag's type of a local operand; an operand without a unit takes
// the type its letter names.
uint16_t localType(const memop_regs& m) {
  if (m.dtype) return (m.dtype >> 4) & 0xF;
  switch (m.local.op_dtype) {
    case DATA_DOUBLE: return TP_DOUBLE;
    case DATA_FLOAT: return TP_FLOAT;
    case DATA_OBJECT: return TP_OBJECT;
    default: return TP_INT;
  }
}

bool cachedInReg(instgenattribute* st, const oprnd& op) {
  return is_op_fp_kind(op) ? is_fp_oprnd_in_reg(st, op) : is_int_oprnd_in_reg(st, op);
}

int32_t slotDisp(instgenattribute* st, int vindex, int second) {
  return vindex_to_c_ofst(st, vindex, second) - st->md->current_sp_offset;
}

// Records of a constant kept in the method's literal data carry the
// placeholder as their address until the data table is placed.
bool isLiteral(const memop_regs& m) {
  return m.mem_class == OPM_CLASS_CONSTANT && uint32_t(m.breg) == TARGET_PLACEHOLDER;
}


// Byte offsets in the shared floating-point constants: three floats (0.0,
// 1.0, 2.0), then the doubles 0.0 and 1.0.
constexpr int32_t kFloatConstants = 0;
constexpr int32_t kDoubleConstants = 12;

}  // namespace

void set_memop_local(instgenattribute* st, memop_regs* m, const oprnd& local) {
  JIT_CHECK(is_op_local(local));
  m->breg = OPM_LOCAL_BASE;
  m->mem_class = OPM_CLASS_LOCAL;
  m->local = local;
  switch (localType(*m)) {
    case TP_LONG:
      m->size = SZ_QWORD;
      m->local_hi = local;
      m->local_hi.op_offset = local.op_offset - 1;
      m->hi_type = search_int_reg_of_oprnd(st, m->local_hi, 0) >= 0 ? OPM_REGISTER : OPM_MEMORY;
      break;
    case TP_DOUBLE: m->size = SZ_QWORD; break;
    default: m->size = SZ_DWORD; break;
  }
  m->opm_type = cachedInReg(st, local) ? OPM_REGISTER : OPM_MEMORY;
}

void set_memop_fpconst(instgenattribute* st, memop_regs* m, const oprnd& imm) {
  JIT_CHECK(is_op_immediate(imm) && is_op_fp_kind(imm));
  if (is_fp_oprnd_in_reg(st, imm)) return;
  const bool isDouble = is_op_double(imm);
  m->local = imm;
  m->size = isDouble ? SZ_QWORD : SZ_DWORD;
  m->opm_type = OPM_MEMORY;
  m->mem_class = OPM_CLASS_CONSTANT;
  if (is_op_rawimmediate(imm)) {
    // A double constant is one of the doubles, not two of the floats.
    JIT_CHECK(imm.op_offset >= 0 && imm.op_offset <= (isDouble ? 1 : 2));
    const int32_t at = isDouble ? kDoubleConstants + 8 * imm.op_offset : kFloatConstants + 4 * imm.op_offset;
    m->breg = int32_t(uintptr_t(get_fp_constants())) + at;
    return;
  }
  // Constants of either literal class are copied into the literal data in
  // memory order: the constant pool keeps a double's high word first.
  const auto* words = reinterpret_cast<const uint32_t*>(uintptr_t(imm.op_offset));
  m->breg = int32_t(TARGET_PLACEHOLDER);
  m->literal_low = isDouble ? words[1] : words[0];
  m->literal_high = isDouble ? words[0] : 0xFFFFFFFFu;
}

namespace {

bool isSimpleAlu(uint16_t op) { return op == 1 || op == 2 || op == 4 || op == 5 || op == 6; }

// A load whose result may become a memory operand: a resolved int,
// reference, long, float or double field of an object local, a resolved
// static of those types, or an int, long, float or double element at a
// local or constant index, or such an element (an int, reference, long,
// float or double) at an address local plus a constant.
bool foldableDef(const codeattribute* d) {
  if (removed(d) || (d->op & 0xC0000000u) || unitClass(d->q.destination) != MC_LOCAL) return false;
  const uint16_t type = unitType(d->q.destination);
  const bool objectLocal = unitClass(d->q.first) == MC_LOCAL;
  const bool elementAt = objectLocal && (unitClass(d->q.second) == MC_LOCAL || unitClass(d->q.second) == MC_POS_LITERAL);
  switch (quad_opcode(d)) {
    case OPC_IGETSTATIC: return type == TP_INT;
    case OPC_AGETSTATIC: return type == TP_OBJECT;
    case OPC_LGETSTATIC: return type == TP_LONG;
    case OPC_FGETSTATIC: return type == TP_FLOAT;
    case OPC_DGETSTATIC: return type == TP_DOUBLE;
    case OPC_IGETFIELD: return type == TP_INT && objectLocal;
    case OPC_AGETFIELD: return type == TP_OBJECT && objectLocal;
    case OPC_LGETFIELD: return type == TP_LONG && objectLocal;
    case OPC_FGETFIELD: return type == TP_FLOAT && objectLocal;
    case OPC_DGETFIELD: return type == TP_DOUBLE && objectLocal;
    case OPC_IALOAD: return type == TP_INT && quad_subopcode(d) == IALOAD_OP_I && elementAt;
    case OPC_AALOAD: return type == TP_OBJECT && elementAt;
    // A string constant whose constant-pool slot holds the string.
    case OPC_SCONST:
      return type == TP_OBJECT && d->word[2] && d->q.imm &&
             *reinterpret_cast<const uint32_t*>(uintptr_t(d->word[2])) == d->q.imm;
    case OPC_LALOAD: return type == TP_LONG && elementAt;
    case OPC_FALOAD: return type == TP_FLOAT && elementAt;
    case OPC_DALOAD: return type == TP_DOUBLE && elementAt;
    case OPC_EALOAD: {
      const uint16_t at = unitClass(d->q.second);
      if (!objectLocal || (at != MC_POS_LITERAL && at != MC_NEG_LITERAL)) return false;
      switch (quad_subopcode(d)) {
        case jvm::T_INT: return type == TP_INT;
        case jvm::T_CLASS: return type == TP_OBJECT;
        case jvm::T_LONG: return type == TP_LONG;
        case jvm::T_FLOAT: return type == TP_FLOAT;
        case jvm::T_DOUBLE: return type == TP_DOUBLE;
        default: return false;  // the narrow elements are widened where they are loaded
      }
    }
    case OPC_ARRAYLENGTH: return type == TP_INT && objectLocal;
    case OPC_TARGETTYPELOAD: return objectLocal && unitClass(d->q.second) == MC_LOCAL;
    case OPC_METHODTABLELOAD: return objectLocal;
    case OPC_METHODBLOCKLOAD: return objectLocal && unitClass(d->q.second) == MC_POS_LITERAL;
    default: return false;
  }
}

bool isFpMemoryOp(uint16_t op) { return op == OPB_ADD || op == OPB_SUB || op == OPB_MUL || op == OPB_DIV; }
bool isLongMemoryOp(uint16_t op) { return op == OPB_ADD || op == OPB_SUB || op == OPB_AND || op == OPB_OR || op == OPB_XOR; }
bool sameLocal(const unit& x, const unit& y) { return unitClass(x) == MC_LOCAL && unitClass(y) == MC_LOCAL && x.data == y.data; }

// The source a use reads the folded value d as: the second of an int add,
// sub, and, or, xor or compare, or of a long add, sub, and, or or xor;
// either source of a float or double add, sub, mul or div (the other one
// on the x87 stack); the value of a compare with zero or null, of a
// return, of a unary int operation, of an argument copy or of a
// conversion.
unit* foldedSource(codeattribute* u, const codeattribute* d) {
  const uint8_t opc = quad_opcode(u);
  if (form(u) == OPERANDS_TWO) {
    if (opc == OPC_ICMP2 || opc == OPC_ACMP2 || (opc == OPC_IOP2 && isSimpleAlu(u->operand)) ||
        (opc == OPC_LOP2 && isLongMemoryOp(u->operand)))
      return &u->q.second;
    if (((opc == OPC_FOP2 || opc == OPC_DOP2) && isFpMemoryOp(u->operand)) || opc == OPC_LCMP2_JMP ||
        opc == OPC_FCMP2_JMP || opc == OPC_DCMP2_JMP)
      return d && sameLocal(u->q.first, d->q.destination) ? &u->q.first : &u->q.second;
    // The length an index or an index window is checked against.
    if (opc == OPC_SIZECHECK || opc == OPC_SIZECHECK_RANGE) return &u->q.second;
    // The element class or the value of an array store check.
    if (opc == OPC_CLASSTYPECHECK) return d && sameLocal(u->q.first, d->q.destination) ? &u->q.first : &u->q.second;
    return nullptr;
  }
  if (form(u) != OPERANDS_ONE) return nullptr;
  switch (opc) {
    case OPC_IRETURN: case OPC_ARETURN: case OPC_IOP1: case OPC_I2F: case OPC_I2D: case OPC_ICMP1: case OPC_ACMP1:
    case OPC_IARGCOPY: case OPC_AARGCOPY: case OPC_FRETURN: case OPC_DRETURN: case OPC_F2I: case OPC_F2L: case OPC_F2D:
    case OPC_D2I: case OPC_D2L: case OPC_D2F: case OPC_L2F: case OPC_L2D: case OPC_MTADDRESSCHECK:
    case OPC_METHODBLOCKCHECK: case OPC_LRETURN: case OPC_FARGCOPY: case OPC_DARGCOPY:
      return &u->q.first;
    default: return nullptr;
  }
}

// The loads that fold into one kind of use only: a method table or a
// method block into the inlining guard that compares it, an array's
// element class into its store check.
int onlyUseOf(uint8_t def) {
  switch (def) {
    case OPC_METHODTABLELOAD: return OPC_MTADDRESSCHECK;
    case OPC_METHODBLOCKLOAD: return OPC_METHODBLOCKCHECK;
    case OPC_TARGETTYPELOAD: return OPC_CLASSTYPECHECK;
    default: return -1;
  }
}

// Whether the use's destination may be a local the folded load reads (its
// object, array or index): a long or double destination is taken to cover
// the slots on both sides of its number.
bool writesSource(const codeattribute* u, const unit& src) {
  const unit& t = u->q.destination;
  if (unitClass(t) != MC_LOCAL || unitClass(src) != MC_LOCAL) return false;
  const bool wide = unitType(t) == TP_LONG || unitType(t) == TP_DOUBLE;
  return t.data == src.data || (wide && (t.data + 1 == src.data || t.data == src.data + 1));
}

bool readsBeforeWriting(uint8_t opc) {
  switch (opc) {
    case OPC_FOP2: case OPC_DOP2: case OPC_FRETURN: case OPC_DRETURN: case OPC_F2I: case OPC_F2L: case OPC_F2D:
    case OPC_D2I: case OPC_D2L: case OPC_D2F: case OPC_L2F: case OPC_L2D: case OPC_I2F: case OPC_I2D:
      return true;
    default: return false;
  }
}

// The quadruple right after the load reads its value, of the same type,
// for the last time, and nothing else of it.
bool foldableUse(codeattribute* u, const codeattribute* d) {
  const unit* source = foldedSource(u, d);
  if (removed(u) || !source) return false;
  const uint8_t opc = quad_opcode(u);
  const unit& value = d->q.destination;
  if (unitClass(*source) != MC_LOCAL || unitType(*source) != unitType(value) || source->data != value.data ||
      !Get_lastuse_tag(source->tag))
    return false;
  const int only = onlyUseOf(quad_opcode(d));
  const bool guard = opc == OPC_MTADDRESSCHECK || opc == OPC_METHODBLOCKCHECK;
  if (only >= 0 || guard) return only == opc;
  // The stored value of a store check: a reference field or static.
  if (opc == OPC_CLASSTYPECHECK) return unitType(value) == TP_OBJECT && source == &u->q.second;
  // The index and window checks compare an index register or a constant
  // index with the length where it lies.
  if ((opc == OPC_SIZECHECK || opc == OPC_SIZECHECK_RANGE) &&
      (quad_opcode(d) != OPC_ARRAYLENGTH || (unitClass(u->q.first) != MC_LOCAL &&
                                             unitClass(u->q.first) != MC_POS_LITERAL &&
                                             unitClass(u->q.first) != MC_NEG_LITERAL)))
    return false;
  const bool objectUse = opc == OPC_ACMP1 || opc == OPC_ACMP2 || opc == OPC_AARGCOPY || opc == OPC_ARETURN;
  if (objectUse != (unitType(value) == TP_OBJECT)) return false;
  if (form(u) == OPERANDS_TWO) {
    // The other source is not the value as well.
    const unit& other = source == &u->q.first ? u->q.second : u->q.first;
    if (sameLocal(other, value)) return false;
    if (opc == OPC_IOP2 && sameLocal(u->q.destination, value)) return false;
  }
  // The object, array and index stay what the load read until the use.
  // The x87 uses read the memory operand before they write anything.
  if (readsBeforeWriting(opc)) return true;
  switch (quad_opcode(d)) {
    case OPC_IGETSTATIC: case OPC_AGETSTATIC: case OPC_LGETSTATIC: case OPC_FGETSTATIC: case OPC_DGETSTATIC:
      return true;
    case OPC_SCONST: return true;
    case OPC_IALOAD: case OPC_LALOAD: case OPC_FALOAD: case OPC_DALOAD: case OPC_AALOAD:
      return !writesSource(u, d->q.first) && !writesSource(u, d->q.second);
    default: return !writesSource(u, d->q.first);
  }
}

// An int, reference or long register move between the load and its use
// (the copy of the use's first operand into its destination, which the
// two-operand forms make): it writes no memory and neither reads nor
// writes the value or the load's object, array and index (a read could be
// their last use, after which the use would find no register for them).
bool passesOver(const codeattribute* c, const codeattribute* d) {
  const uint8_t opc = quad_opcode(c);
  if ((opc != OPC_IMOVE && opc != OPC_LMOVE && opc != OPC_AMOVE) || form(c) != OPERANDS_ONE) return false;
  for (const unit* u : {&d->q.destination, &d->q.first, &d->q.second})
    if (sameLocal(c->q.first, *u) || writesSource(c, *u)) return false;
  return true;
}

// Whether u reads the local value for the last time.
bool readsAtLastUse(const codeattribute* u, const unit& value) {
  if (unitClass(value) != MC_LOCAL) return false;
  for (const unit* src : {&u->q.first, &u->q.second})
    if (sameLocal(*src, value) && unitType(*src) == unitType(value) && Get_lastuse_tag(src->tag)) return true;
  return false;
}

}  // namespace

void mark_memoprnd_pairs(methodinformation* minfo) {
  for (int b = 1; b < minfo->n_bb - 1; ++b) {
    bbattribute* bb = minfo->bb_table[b];
    if (!bb || !bb->code) continue;
    // Marks of an earlier attempt go: only the pairs found now fold.
    for (int i = 0; i < bb->n_code; ++i) {
      quadruple& q = bb->code[i]->q;
      q.destination.tag &= ~UNIT_MEMOP_MARK;
      q.first.tag &= ~UNIT_MEMOP_MARK;
      q.second.tag &= ~UNIT_MEMOP_MARK;
    }
    if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
    for (int i = 0; i + 1 < bb->n_code; ++i) {
      codeattribute* d = bb->code[i];
      // Loads (and constants and the float to double conversion) read at
      // their value's last use by the next quadruple are the candidates.
      if (removed(d) || !(opc_attr_table[quad_opcode(d)] & QATTR_MEM_LOAD)) continue;
      int j = i + 1;
      while (j < bb->n_code && (removed(bb->code[j]) || passesOver(bb->code[j], d))) ++j;
      if (j == bb->n_code || !readsAtLastUse(bb->code[j], d->q.destination)) continue;
      codeattribute* u = bb->code[j];
      const uint16_t tag = d->q.destination.tag;
      if (!lookup_memoprnd_pair(minfo, tag, d, u)) continue;
      if (quad_opcode(d) == OPC_F2D) {
        // Through the conversion: its source is a load folded into it, and
        // the use reads that load by the row of the double type (the double
        // users write no local before they read it, or none at all).
        codeattribute** deeper = nullptr;
        if (j != i + 1 || !foldableUse(u, d) ||
            !scan_block_memoprnd_def(nullptr, bb, d->q.first.tag, &deeper, i) ||
            !lookup_memoprnd_pair(nullptr, tag, *deeper, u))
          continue;
      } else if (!foldableDef(d) || !foldableUse(u, d)) {
        continue;
      }
      d->q.destination.tag |= UNIT_MEMOP_MARK;
      foldedSource(u, d)->tag |= UNIT_MEMOP_MARK;
      i = j - 1;
    }
  }
}

namespace {

// The definition folded into op at quad and its table row, or none.
codeattribute** foldedDef(instgenattribute* st, codeattribute** quad, const oprnd& op, const memoprnd_row** rowOut) {
  if (!st || !quad || !is_op_local(op) || !op.op_dunit || !(op.op_dunit->tag & UNIT_MEMOP_MARK)) return nullptr;
  const bbattribute* bb = st->BB_tbl[st->curr_bbidx];
  JIT_CHECK(bb->code && quad > bb->code && quad < bb->code + bb->n_code);
  codeattribute** def = nullptr;
  const memoprnd_row* row = find_memoprnd_def(op.op_dunit->tag, &def, int(quad - bb->code), st);
  // The marking paired them by the same tables: the definition emitted
  // nothing and only this use can read it.
  JIT_CHECK(row != nullptr && row->getter != nullptr);
  if (rowOut) *rowOut = row;
  // The unit names the local (a long's halves are numbered apart from it);
  // through a conversion the use reads the conversion's value.
  codeattribute** named = def;
  if (def + 1 < quad && quad_opcode(def[1]) == OPC_F2D && (def[1]->q.destination.tag & UNIT_MEMOP_MARK)) named = def + 1;
  JIT_CHECK((*named)->q.destination.data == op.op_dunit->data);
  for (codeattribute** c = named + 1; c < quad; ++c) JIT_CHECK(removed(*c) || passesOver(*c, *def));
  return def;
}

}  // namespace

codeattribute** get_memoprnd_def(instgenattribute* st, codeattribute** quad, const oprnd& op) {
  return foldedDef(st, quad, op, nullptr);
}

bool is_memoprnd_def(instgenattribute*, const oprnd& t, codeattribute** quad) {
  // The marking paired the load with its use by the tables; the use finds
  // it by the same mark.
  return quad && is_op_local(t) && ((*quad)->q.destination.tag & UNIT_MEMOP_MARK) != 0;
}

void invalidate_memop_srcs(instgenattribute* st, const oprnd* op1, const oprnd* op2, memop_regs* m) {
  if (m->opm_type != OPM_MEMORY || !m->dtype || m->breg == OPM_LOCAL_BASE) return;
  const struct {
    const oprnd& src;
    int reg;
  } sources[] = {{m->src1, m->breg}, {m->src2, m->scale ? m->ireg : 0}};
  for (const auto& s : sources) {
    if (!is_op_local(s.src) || is_same_operand2(op1, op2, &s.src)) continue;
    const int r = encoder_to_ireg(s.reg);
    if (r >= 0 && !is_ireg_in_reg_bit(st->curr_int_reg_status.hot, r)) invalidate_lastuse_local(st, s.src);
  }
}

namespace {

// The manager bits of encoder registers given to keep (0 or less: none).
uint32_t keepMask(std::initializer_list<int> regs) {
  uint32_t mask = 0;
  for (int r : regs)
    if (r > 0 && encoder_to_ireg(r) >= 0) mask |= 1u << encoder_to_ireg(r);
  return mask;
}

}  // namespace

void release_memop_regs(instgenattribute* st, uint32_t keep, memop_regs* m) {
  // A local's slot, a constant and a loaded record hold no address register.
  if (m->opm_type != OPM_MEMORY || !m->def_cattr) return;
  // Only a register still hot is the record's to give back: one freed
  // already may be another operand's by now.
  const auto owned = [&](int r) { return r >= 0 && !((keep >> r) & 1) && is_ireg_in_reg_bit(st->curr_int_reg_status.hot, r); };
  const int base = encoder_to_ireg(m->breg), index = m->scale ? encoder_to_ireg(m->ireg) : -1;
  if (index != base && owned(index)) _free_int_reg(st, index, 0, 0, 1);
  if (owned(base)) _free_int_reg(st, base, 0, 0, 1);
}

void release_memop_regs(instgenattribute* st, memop_regs* m) {
  if (!m->def_cattr) return;
  release_memop_regs(st, 0, m);
  invalidate_memop_srcs(st, nullptr, nullptr, m);
}

void free_memop_regs(instgenattribute* st, int r1, int r2, memop_regs* m) {
  free_memop_regs_except(st, r1, r2, 0, 0, m);
}

void free_memop_regs_except(instgenattribute* st, int r1, int r2, int r3, int r4, memop_regs* m) {
  release_memop_regs(st, keepMask({r1, r2, r3, r4}), m);
}

int reuse_memop_src_reg(instgenattribute* st, memop_regs* m, uint32_t reg_bit) {
  const struct {
    const oprnd& src;
    int reg;
  } sources[] = {{m->src1, m->breg}, {m->src2, m->scale ? m->ireg : 0}};
  for (const auto& s : sources) {
    const int r = encoder_to_ireg(s.reg);
    if (r < 0 || !is_ireg_in_reg_bit(reg_bit, r) || !is_op_local(s.src) || !s.src.op_dunit ||
        !Get_lastuse_tag(s.src.op_dunit->tag) || search_int_reg_of_oprnd(st, s.src, 0) != r)
      continue;
    // The local dies here: its register becomes a work register the load
    // writes, after reading its address from it.
    _free_int_reg(st, r, 0, 0, 1);
    invalidate_lastuse_local(st, s.src);
    const int taken = _alloc_int_reg(st, 1u << r, 0);
    JIT_CHECK(taken == r);
    return r;
  }
  return -1;
}

void reuse_memop_src_regs(instgenattribute* st, memop_regs* m, uint32_t reg_bit, uint32_t reg_bit2, int* lo, int* hi) {
  *lo = reuse_memop_src_reg(st, m, reg_bit);
  // The pair's load writes both registers; one address register read by
  // both words is as far as it goes (the other word's address must stay).
  *hi = *lo < 0 ? reuse_memop_src_reg(st, m, reg_bit2) : -1;
}

int gen_move_gr_memop(instgenattribute* st, int dst, const memop_regs& m) {
  if (m.size == SZ_BYTE || m.size == SZ_WORD)
    return gen_move_gr_mm_extend(st, dst, m.breg, m.ireg, m.scale, m.offset, m.size, m.is_signed, m.mem_class);
  JIT_CHECK(m.size == SZ_DWORD || m.size == SZ_QWORD);
  return gen_move_gr_mm(st, dst, m.breg, m.ireg, m.scale, m.offset, SZ_DWORD, m.mem_class);
}

int gen_move_gr_memop_high(instgenattribute* st, int dst, const memop_regs& m) {
  JIT_CHECK(m.size == SZ_QWORD);
  int hb;
  int32_t hd;
  memop_high_word(m, &hb, &hd);
  return gen_move_gr_mm(st, dst, hb, m.ireg, m.scale, hd, SZ_DWORD, m.mem_class);
}

void gen_sign_word(instgenattribute* st, int high, int low) {
  gen_move_gr_gr(st, high, low);
  gen_shift_gr_i4(st, SHIFT_SAR, high, 31);
}

void gen_move_gr2_memop(instgenattribute* st, int low, int high, const memop_regs& m) {
  JIT_CHECK(low != 0);
  JIT_CHECK(low != high);
  if (!high) {
    gen_move_gr_memop(st, low, m);
    return;
  }
  if (m.size != SZ_QWORD) {
    gen_move_gr_memop(st, low, m);
    gen_sign_word(st, high, low);
    return;
  }
  const uint32_t used = memop_used_regs(m);
  const bool loAddr = (used >> encoder_to_ireg(low)) & 1, hiAddr = (used >> encoder_to_ireg(high)) & 1;
  if (loAddr && hiAddr) {
    // Both targets form the address: the high register takes the address,
    // the low word is read through it, the high word last, at the distance
    // between the words (an absolute base's high word is an address itself).
    int hb;
    int32_t hd;
    memop_high_word(m, &hb, &hd);
    const int32_t apart = hb >= 1 && hb <= 8 ? hd - m.offset : hb - (m.breg + m.offset);
    gen_lea_gr_mm(st, high, m.breg, m.ireg, m.scale, m.offset);
    gen_move_gr_mm(st, low, high, 0, 0, 0, SZ_DWORD, m.mem_class);
    gen_move_gr_mm(st, high, high, 0, 0, apart, SZ_DWORD, m.mem_class);
  } else if (loAddr) {
    gen_move_gr_memop_high(st, high, m);
    gen_move_gr_memop(st, low, m);
  } else {
    gen_move_gr_memop(st, low, m);
    gen_move_gr_memop_high(st, high, m);
  }
}

namespace {

void becomeRegisters(memop_regs* m, int lo, int hi) {
  m->opm_type = OPM_REGISTER;
  m->breg = ireg_to_encoder(lo);
  m->ireg = hi >= 0 ? ireg_to_encoder(hi) : 0;
  m->scale = 0;
}

// The current quadruple's local sources are recorded as read before a
// folded value's target is chosen, so that the register search sees their
// next accesses from here.
void recordUseAccess(instgenattribute* st) {
  if (Is_no_meantime_minfo(st->minfo) || !st->meantime) return;
  const bbattribute* bb = st->BB_tbl[st->curr_bbidx];
  local_access_table access{st->meantime, st->meantime_base};
  record_local_access(access, bb->code[st->codeattr_idx], int16_t(st->codeattr_idx), RECORD_SOURCES);
}

// The load of a record's word into the destination register of t1 (a
// local's slot or a folded load's place).
int loadMemopInto(instgenattribute* st, memop_regs* m, const oprnd& t1) {
  JIT_CHECK(m->opm_type == OPM_MEMORY);
  JIT_CHECK(is_op_int_kind(t1));
  const bool folded = m->def_cattr != nullptr;
  if (folded) {
    release_memop_regs(st, 0, m);
    recordUseAccess(st);
  }
  const int target = destinationReg(st, t1);
  if (m->breg == OPM_LOCAL_BASE) fix_memop_local_offset(st, m, 1);
  gen_move_gr_mm(st, ireg_to_encoder(target), m->breg, m->ireg, m->scale, m->offset, SZ_DWORD, m->mem_class);
  if (folded) invalidate_memop_srcs(st, &t1, nullptr, m);
  becomeRegisters(m, target, -1);
  return target;
}

}  // namespace

namespace {

// The quadruples whose result is a float: a double value they read is
// rounded to float precision on its load.
bool roundsToFloat(const codeattribute* c) {
  switch (quad_opcode(c)) {
    case OPC_FASTORE: case OPC_FPUTFIELD: case OPC_FPUTSTATIC: case OPC_FARGCOPY: case OPC_FRETURN: case OPC_F2I:
    case OPC_F2L: case OPC_FOP1: case OPC_FOP2: case OPC_FCMP2: case OPC_FCMP2_JMP:
      return true;
    case OPC_EASTORE: return quad_subopcode(c) == 6;
    default: return false;
  }
}

// A float or double record loaded onto the x87 stack: a local into its
// write room, a folded load into a new register; a double read by a float
// operation is rounded to float. The record becomes the x87 position.
int loadFpRecord(instgenattribute* st, memop_regs* m) {
  const bool isDouble = m->dtype ? localType(*m) == TP_DOUBLE : m->size == SZ_QWORD;
  int p;
  if (m->breg == OPM_LOCAL_BASE && !m->def_cattr) {
    p = get_wt_fp_oprnd_room(st, m->local);
    m->opm_type = OPM_REGISTER;
    m->breg = p;
    m->ireg = 0;
  } else {
    p = gen_load_fp_memop(st, m, false);
  }
  const bbattribute* bb = st->BB_tbl[st->curr_bbidx];
  if (isDouble && bb->code && roundsToFloat(bb->code[st->codeattr_idx])) truncate_freg_by_size(st, p, SZ_DWORD);
  return p;
}

bool isFpRecord(const memop_regs& m) {
  if (m.breg == OPM_LOCAL_BASE && !m.def_cattr) return localType(m) == TP_FLOAT || localType(m) == TP_DOUBLE;
  const uint16_t type = m.dtype ? uint16_t((m.dtype >> 4) & 0xF) : 0;
  return type == TP_FLOAT || type == TP_DOUBLE;
}

}  // namespace

int load_memop_regs(instgenattribute* st, memop_regs* m, uint32_t reg_bit, uint32_t non_escape_regs,
                    uint32_t reg_bit2, uint32_t non_escape_regs2, uint32_t keep) {
  // Asked for no integer register, a float or double goes onto the x87
  // stack; with one, its words are copied bit for bit.
  if (!reg_bit && isFpRecord(*m)) return loadFpRecord(st, m);
  if (m->breg == OPM_LOCAL_BASE && !m->def_cattr) {
    // A local: a work copy in reg_bit (a long's second word in reg_bit2);
    // an int with a second mask gets its sign as the high word.
    const uint16_t type = localType(*m);
    JIT_CHECK(type != TP_FLOAT && type != TP_DOUBLE);
    const int lo = set_wt_int_oprnd(st, m->local, reg_bit, non_escape_regs, 0, 1);
    int hi = -1;
    if (type == TP_LONG) {
      JIT_CHECK(reg_bit2 != 0);
      hi = set_wt_int_oprnd(st, m->local_hi, reg_bit2 & ~(1u << lo), non_escape_regs2 | 1u << lo, 0, 1);
    } else if (reg_bit2) {
      hi = _alloc_int_reg(st, reg_bit2 & ~(1u << lo), non_escape_regs2 | 1u << lo);
      gen_sign_word(st, ireg_to_encoder(hi), ireg_to_encoder(lo));
    }
    becomeRegisters(m, lo, hi);
    return lo;
  }
  JIT_CHECK(m->opm_type == OPM_MEMORY && m->def_cattr);
  const uint32_t used = memop_used_regs(*m);
  if (m->size != SZ_QWORD) {
    int target = reuse_memop_src_reg(st, m, reg_bit);
    release_memop_regs(st, keep | (target >= 0 ? 1u << target : 0), m);
    invalidate_memop_srcs(st, nullptr, nullptr, m);
    // The address registers keep their values until the load has read
    // them; one of them may be the target itself.
    if (target < 0) target = _alloc_int_reg(st, reg_bit, non_escape_regs | (used & ~reg_bit));
    gen_move_gr_memop(st, ireg_to_encoder(target), *m);
    // Asked for a second register, an int gets its sign as the high word.
    int hi = -1;
    if (reg_bit2) {
      hi = _alloc_int_reg(st, reg_bit2 & ~(1u << target), non_escape_regs2 | 1u << target);
      gen_sign_word(st, ireg_to_encoder(hi), ireg_to_encoder(target));
    }
    becomeRegisters(m, target, hi);
    return target;
  }
  JIT_CHECK(reg_bit2 != 0);
  int lo, hi;
  reuse_memop_src_regs(st, m, reg_bit, reg_bit2, &lo, &hi);
  const uint32_t reused = (lo >= 0 ? 1u << lo : 0) | (hi >= 0 ? 1u << hi : 0);
  release_memop_regs(st, keep | reused, m);
  // The other word's target is none of the address registers left: the
  // pair's load reads through at most one register it writes.
  if (lo < 0) lo = _alloc_int_reg(st, reg_bit & ~(used | reused), non_escape_regs | used | reused);
  if (hi < 0) hi = _alloc_int_reg(st, reg_bit2 & ~(used | 1u << lo), non_escape_regs2 | used | 1u << lo);
  gen_move_gr2_memop(st, ireg_to_encoder(lo), ireg_to_encoder(hi), *m);
  invalidate_memop_srcs(st, nullptr, nullptr, m);
  becomeRegisters(m, lo, hi);
  return lo;
}

int load_memop_regs_except(instgenattribute* st, memop_regs* m, uint32_t reg_bit, uint32_t non_escape_regs,
                           uint32_t reg_bit2, uint32_t non_escape_regs2, int keep1, int keep2) {
  return load_memop_regs(st, m, reg_bit, non_escape_regs, reg_bit2, non_escape_regs2, keepMask({keep1, keep2}));
}

int destinationReg(instgenattribute* st, const oprnd& t) {
  const int r = _get_rd_int_oprnd(st, t, 1, -1);
  if (t.op_dunit) propagate_reg_web(st, r, t.op_dunit, st->curr_bbidx);
  return r;
}

int load_memop_int(instgenattribute* st, memop_regs* m, const oprnd* t1, const oprnd* t2) {
  if (!t2 || is_op_vacant(*t2)) {
    if (t1 && !is_op_vacant(*t1)) return loadMemopInto(st, m, *t1);
    return load_memop_int_into(st, m, ALL_INT_REGS);
  }
  // Both words of a long: the low one into t1's register (any free one
  // without t1), the high one into t2's, which leaves the address
  // registers alone; the pair's load orders the two reads.
  JIT_CHECK(m->opm_type == OPM_MEMORY && m->size == SZ_QWORD && is_op_int_kind(*t2));
  JIT_CHECK(m->breg != OPM_LOCAL_BASE || m->hi_type == OPM_MEMORY);
  const bool folded = m->def_cattr != nullptr;
  const uint32_t used = memop_used_regs(*m);
  if (folded) {
    release_memop_regs(st, 0, m);
    recordUseAccess(st);
  }
  if (m->breg == OPM_LOCAL_BASE) fix_memop_local_offset(st, m, 3);
  const int lo = t1 && !is_op_vacant(*t1) ? destinationReg(st, *t1) : _alloc_int_reg(st, ALL_INT_REGS, used);
  const int hi = _set_rd_int_oprnd(st, *t2, ALL_INT_REGS & ~(1u << lo), used | 1u << lo, 1);
  if (m->breg == OPM_LOCAL_BASE) {
    // A long local's two frame words.
    gen_move_gr_mm(st, ireg_to_encoder(lo), ESP, 0, 0, m->offset, SZ_DWORD, m->mem_class);
    gen_move_gr_mm(st, ireg_to_encoder(hi), ESP, 0, 0, m->offset_hi, SZ_DWORD, m->mem_class);
  } else {
    gen_move_gr2_memop(st, ireg_to_encoder(lo), ireg_to_encoder(hi), *m);
  }
  if (folded) invalidate_memop_srcs(st, t1, t2, m);
  becomeRegisters(m, lo, hi);
  return lo;
}

int load_memop_int_into(instgenattribute* st, memop_regs* m, uint32_t allowed) {
  if (m->def_cattr) return load_memop_regs(st, m, allowed, 0, 0, 0, 0);
  // A local's frame slot.
  JIT_CHECK(m->opm_type == OPM_MEMORY && m->breg == OPM_LOCAL_BASE);
  const int target = _alloc_int_reg(st, allowed, 0);
  fix_memop_local_offset(st, m, 1);
  gen_move_gr_mm(st, ireg_to_encoder(target), m->breg, m->ireg, m->scale, m->offset, SZ_DWORD, m->mem_class);
  becomeRegisters(m, target, -1);
  return target;
}

int load_memop_return(instgenattribute* st, memop_regs* m) {
  JIT_CHECK(m->def_cattr && m->opm_type == OPM_MEMORY);
  const uint32_t used = memop_used_regs(*m);
  // EAX as an address register is overwritten by the load itself.
  const int reg = (used & (1u << IREG_EAX)) ? IREG_EAX : _alloc_int_reg(st, 1u << IREG_EAX, used);
  JIT_CHECK(reg == IREG_EAX);
  gen_move_gr_mm(st, EAX, m->breg, m->ireg, m->scale, m->offset, SZ_DWORD, m->mem_class);
  // The address registers go; EAX stays reserved for the return.
  if (used & (1u << IREG_EAX)) {
    if (m->scale && encoder_to_ireg(m->ireg) >= 0 && encoder_to_ireg(m->ireg) != IREG_EAX)
      _free_int_reg(st, encoder_to_ireg(m->ireg), 0, 0, 1);
    if (encoder_to_ireg(m->breg) >= 0 && encoder_to_ireg(m->breg) != IREG_EAX)
      _free_int_reg(st, encoder_to_ireg(m->breg), 0, 0, 1);
  } else {
    release_memop_regs(st, m);
  }
  m->opm_type = OPM_REGISTER;
  m->breg = reg;
  m->ireg = 0;
  return reg;
}

int get_memop_regs(instgenattribute* st, memop_regs* m, const oprnd& src, codeattribute** quad) {
  JIT_CHECK(m != nullptr);
  *m = memop_regs{};
  m->src1 = m->src2 = vacant_oprnd();
  if (is_op_local(src) && src.op_dunit) m->dtype = src.op_dunit->tag;
  const memoprnd_row* row = nullptr;
  if (codeattribute** def = foldedDef(st, quad, src, &row)) {
    m->def_cattr = def;
    const int result = row->getter(st, m, def);
    jit_pass_code_printf(st, "memoprnd - used for opc=%d(def=%d)\n", int(quad_opcode(*quad)), int(quad_opcode(*def)));
    return result;
  }
  if (is_op_local(src)) {
    set_memop_local(st, m, src);
  } else if (is_op_immediate(src)) {
    if (is_op_fp_kind(src)) set_memop_fpconst(st, m, src);
  } else if (!is_op_vacant(src) && !is_op_address(src)) {
    JIT_CHECK(is_op_stack(src) && is_op_fp_kind(src));
    const int slot = search_fp_reg_of_oprnd(st, src, 0);
    JIT_CHECK(slot >= 0);
    m->local = src;
    m->opm_type = OPM_REGISTER;
    m->breg = _freg_num(st, slot);
  }
  return 0;
}

void fix_memop_local_offset(instgenattribute* st, memop_regs* m, int which) {
  if (m->breg != OPM_LOCAL_BASE || m->mem_class != OPM_CLASS_LOCAL) return;
  switch (localType(*m)) {
    case TP_LONG:
      if ((which & 1) && m->opm_type == OPM_MEMORY) m->offset = slotDisp(st, m->local.op_offset, 0);
      if ((which & 2) && m->hi_type == OPM_MEMORY) m->offset_hi = slotDisp(st, m->local_hi.op_offset, 0);
      return;
    case TP_DOUBLE:
      JIT_CHECK(m->opm_type == OPM_MEMORY);
      // A double is addressed by its second word, the lower address.
      m->offset = slotDisp(st, m->local.op_offset, 1);
      return;
    default:
      JIT_CHECK(m->opm_type == OPM_MEMORY);
      m->offset = slotDisp(st, m->local.op_offset, 0);
      return;
  }
}

uint32_t memop_used_regs(const memop_regs& m) {
  if (m.opm_type != OPM_MEMORY || m.breg < 1 || m.breg > 8) return 0;
  uint32_t mask = encoder_to_ireg(m.breg) >= 0 ? 1u << encoder_to_ireg(m.breg) : 0;
  if (m.scale != 0 && encoder_to_ireg(m.ireg) >= 0) mask |= 1u << encoder_to_ireg(m.ireg);
  return mask;
}

bool is_same_operand2(const oprnd* a, const oprnd* b, const oprnd* c) {
  if (!c) return false;
  return (a && same_oprnd(*a, *c)) || (b && same_oprnd(*b, *c));
}

void memop_high_word(const memop_regs& m, int* base, int32_t* disp) {
  if (m.breg >= 1 && m.breg <= 8) {
    *base = m.breg;
    *disp = m.offset + 4;
  } else {
    *base = m.breg + m.offset + 4;
    *disp = 0;
  }
}

int memop_size_of(uint8_t opc) {
  switch (opc) {
    case OPC_LGETFIELD: case OPC_DGETFIELD: case OPC_LGETSTATIC: case OPC_DGETSTATIC: case OPC_LALOAD:
    case OPC_DALOAD:
      return SZ_QWORD;
    default: return SZ_DWORD;
  }
}

int gen_fld_fr_memop(instgenattribute* st, int dst, const memop_regs* memop) {
  if (memop->size == SZ_DWORD)
    return gen_fld_fr_mm4(st, dst, memop->breg, memop->ireg, memop->scale, memop->offset, memop->mem_class);
  JIT_CHECK(memop->size == SZ_QWORD);
  return gen_fld_fr_mm8(st, dst, memop->breg, memop->ireg, memop->scale, memop->offset, memop->mem_class);
}

int gen_fild_fr_memop(instgenattribute* st, int dst, const memop_regs* memop) {
  return gen_fild_fr_mm(st, dst, memop->breg, memop->ireg, memop->scale, memop->offset, memop->size, memop->mem_class);
}

int gen_load_fp_memop(instgenattribute* st, memop_regs* m, bool asInteger) {
  JIT_CHECK(m->opm_type == OPM_MEMORY && m->def_cattr);
  const int p = alloc_fp_reg_room(st, ~0u);
  if (asInteger)
    gen_fild_fr_memop(st, p, m);
  else
    gen_fld_fr_memop(st, p, m);
  release_memop_regs(st, m);
  m->opm_type = OPM_REGISTER;
  m->breg = p;
  m->ireg = 0;
  m->scale = 0;
  return p;
}

namespace {

// Emits one x87 instruction on the record's value where it lies, through
// emit(base, index, scale, disp): a folded record through its address
// registers (given up after it), a local in its frame slot, an absolute
// address, or a literal whose copy the data table places after the body.
template <typename Emit>
void emit_on_fp_memop(instgenattribute* st, memop_regs* m, Emit emit) {
  JIT_CHECK(m->opm_type == OPM_MEMORY);
  if (m->def_cattr) {
    emit(m->breg, m->ireg, m->scale, m->offset);
    release_memop_regs(st, m);
    return;
  }
  if (m->breg == OPM_LOCAL_BASE) {
    fix_memop_local_offset(st, m, 1);
    emit(ESP, 0, 0, m->offset);
    return;
  }
  if (!isLiteral(*m)) {
    emit(0, 0, 0, m->breg);
    return;
  }
  // The constant's address is patched in when the data table is placed:
  // the instruction is written outside the scheduling window so that the
  // placeholder's place is final.
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  emit(0, 0, 0, int32_t(TARGET_PLACEHOLDER));
  if (st->pass != 1) record_placeholder(st, st->cp - 4, 4);
  const bool isDouble = m->size == SZ_QWORD;
  add_datatable_entry(st, nullptr, st->cp - 4, isDouble ? DATATABLE_CONST8 : DATATABLE_CONST4, m->literal_low,
                      m->literal_high, m->size);
  enter_cs_scope_after_barrier(st, reopen);
}

}  // namespace

void gen_op_fr_memop(instgenattribute* st, int op, int treg, memop_regs* m) {
  emit_on_fp_memop(st, m, [&](int base, int index, int scale, int32_t disp) {
    gen_op_fr_mm(st, op, treg, base, index, scale, disp, m->size, m->mem_class);
  });
}

void gen_fcmp_fr_memop(instgenattribute* st, int treg, memop_regs* m, int pop) {
  JIT_CHECK(st_f86(st, treg) == FPR0);
  emit_on_fp_memop(st, m, [&](int base, int index, int scale, int32_t disp) {
    _gen_FARITH_mm(st, pop ? FARITH_COMP : FARITH_COM, base, index, scale, disp, m->size);
  });
}

int encoder_to_ireg(int reg) {
  static constexpr int kManager[9] = {-1, 0, 1, 2, 3, -1, 4, 5, 6};
  return reg >= 1 && reg <= 8 ? kManager[reg] : -1;
}

}  // namespace torvane
