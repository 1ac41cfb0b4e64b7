// Memory operand records (see gen_memop.h): a local's frame slot, a
// floating-point constant or an x87 register, and the x87 operations that
// read their second operand from such a record.
#include "jit/torvane/gen_memop.h"

#include "jit/torvane/bb_access.h"
#include "jit/torvane/frame_offsets.h"
#include "jit/torvane/gates.h"
#include "jit/torvane/gen_cs_forms.h"
#include "jit/torvane/gen_datatable.h"
#include "jit/torvane/gen_encoder.h"
#include "jit/torvane/gen_float_ops.h"
#include "jit/torvane/gen_generators.h"
#include "jit/torvane/gen_operands.h"
#include "jit/torvane/gencode_driver.h"
#include "jit/torvane/jit_debug.h"
#include "jit/torvane/reg_manager.h"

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
  return is_op_fp_kind(op) ? search_fp_reg_of_oprnd(st, op, 0) >= 0 : search_int_reg_of_oprnd(st, op, 0) >= 0;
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
  if (search_fp_reg_of_oprnd(st, imm, 0) >= 0) return;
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
bool removed(const codeattribute* c) { return (c->q.flags & QUAD_REMOVED) != 0; }

// A load whose result may become a memory operand: a resolved int or
// reference field of an object local, a resolved int or reference static,
// or an int element at a local or constant index.
bool foldableDef(const codeattribute* d) {
  if (removed(d) || (d->op & 0xC0000000u) || unitClass(d->q.destination) != MC_LOCAL) return false;
  const uint16_t type = unitType(d->q.destination);
  switch (quad_opcode(d)) {
    case OPC_IGETSTATIC: return type == TP_INT;
    case OPC_AGETSTATIC: return type == TP_OBJECT;
    case OPC_IGETFIELD: return type == TP_INT && unitClass(d->q.first) == MC_LOCAL;
    case OPC_AGETFIELD: return type == TP_OBJECT && unitClass(d->q.first) == MC_LOCAL;
    case OPC_IALOAD:
      return type == TP_INT && quad_subopcode(d) == IALOAD_OP_I && unitClass(d->q.first) == MC_LOCAL &&
             (unitClass(d->q.second) == MC_LOCAL || unitClass(d->q.second) == MC_POS_LITERAL);
    default: return false;
  }
}

uint16_t form(const codeattribute* u) { return u->q.flags & 3; }

// The source a use reads the folded value as: the second of an add, sub,
// and, or, xor or compare, the value of a compare with zero or null, of an
// int return or of a conversion to float or double.
const unit* foldedSource(codeattribute* u) {
  const uint8_t opc = quad_opcode(u);
  if (form(u) == OPERANDS_TWO &&
      (opc == OPC_ICMP2 || opc == OPC_ACMP2 || (opc == OPC_IOP2 && isSimpleAlu(u->operand))))
    return &u->q.second;
  if (form(u) == OPERANDS_ONE && (opc == OPC_IRETURN || opc == OPC_I2F || opc == OPC_I2D || opc == OPC_ICMP1 ||
                                  opc == OPC_ACMP1 || opc == OPC_IARGCOPY || opc == OPC_AARGCOPY))
    return &u->q.first;
  return nullptr;
}

// The quadruple right after the load reads its value, of the same type,
// for the last time, and nothing else of it.
bool foldableUse(codeattribute* u, const codeattribute* d) {
  const unit* source = foldedSource(u);
  if (removed(u) || !source) return false;
  const uint8_t opc = quad_opcode(u);
  const unit& value = d->q.destination;
  if (unitClass(*source) != MC_LOCAL || unitType(*source) != unitType(value) || source->data != value.data ||
      !Get_lastuse_tag(source->tag))
    return false;
  const bool objectUse = opc == OPC_ACMP1 || opc == OPC_ACMP2 || opc == OPC_AARGCOPY;
  if (objectUse != (unitType(value) == TP_OBJECT)) return false;
  auto same = [&](const unit& x, const unit& y) { return unitClass(x) == MC_LOCAL && x.data == y.data; };
  if (form(u) == OPERANDS_ONE) return !same(u->q.destination, d->q.first);
  if (same(u->q.first, value) || (opc == OPC_IOP2 && same(u->q.destination, value))) return false;
  // The object, array and index stay what the load read until the use.
  const uint8_t def = quad_opcode(d);
  if (def == OPC_IGETSTATIC || def == OPC_AGETSTATIC) return true;
  return !same(u->q.destination, d->q.first) && (def != OPC_IALOAD || !same(u->q.destination, d->q.second));
}

// The nearest earlier quadruple of the block whose destination carries the
// mark.
codeattribute** markedDefBefore(instgenattribute* st, codeattribute** quad) {
  const bbattribute* bb = st->BB_tbl[st->curr_bbidx];
  if (!bb->code || quad <= bb->code || quad >= bb->code + bb->n_code) return nullptr;
  for (codeattribute** c = quad - 1; c >= bb->code; --c)
    if ((*c)->q.destination.tag & UNIT_MEMOP_MARK) return c;
  return nullptr;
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
      if (!foldableDef(d)) continue;
      int j = i + 1;
      while (j < bb->n_code && removed(bb->code[j])) ++j;
      if (j == bb->n_code || !foldableUse(bb->code[j], d)) continue;
      d->q.destination.tag |= UNIT_MEMOP_MARK;
      const_cast<unit*>(foldedSource(bb->code[j]))->tag |= UNIT_MEMOP_MARK;
      i = j - 1;
    }
  }
}

codeattribute** get_memoprnd_def(instgenattribute* st, codeattribute** quad, const oprnd& op) {
  if (!st || !quad || !is_op_local(op) || !op.op_dunit || !(op.op_dunit->tag & UNIT_MEMOP_MARK)) return nullptr;
  codeattribute** def = markedDefBefore(st, quad);
  JIT_CHECK(def != nullptr);
  JIT_CHECK(int32_t((*def)->q.destination.data) == op.op_offset);
  for (codeattribute** c = def + 1; c < quad; ++c) JIT_CHECK(removed(*c));
  return def;
}

bool is_memoprnd_def(instgenattribute*, const oprnd& t, codeattribute** quad) {
  return quad && is_op_local(t) && ((*quad)->q.destination.tag & UNIT_MEMOP_MARK);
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

// Frees a folded definition's address registers outside keep (manager
// bits), each once.
void freeAddressRegs(instgenattribute* st, uint32_t keep, const memop_regs* m) {
  const int base = encoder_to_ireg(m->breg), index = m->scale ? encoder_to_ireg(m->ireg) : -1;
  if (index >= 0 && index != base && !((keep >> index) & 1)) _free_int_reg(st, index, 0, 0, 1);
  if (base >= 0 && !((keep >> base) & 1)) _free_int_reg(st, base, 0, 0, 1);
}

}  // namespace

void release_memop_regs(instgenattribute* st, memop_regs* m) {
  if (!m->def_cattr) return;
  freeAddressRegs(st, 0, m);
  invalidate_memop_srcs(st, nullptr, nullptr, m);
}

void free_memop_regs(instgenattribute* st, int r1, int r2, memop_regs* m) {
  free_memop_regs_except(st, r1, r2, 0, 0, m);
}

void free_memop_regs_except(instgenattribute* st, int r1, int r2, int r3, int r4, memop_regs* m) {
  if (m->opm_type != OPM_MEMORY || !m->def_cattr) return;
  freeAddressRegs(st, keepMask({r1, r2, r3, r4}), m);
}

namespace {

// The load of a record's word into a register: the destination of t1, or
// one of allowed; the address registers are given up before the target is
// taken (the load may write the register it reads its address from).
int loadMemopInto(instgenattribute* st, memop_regs* m, const oprnd* t1, uint32_t allowed) {
  JIT_CHECK(m->opm_type == OPM_MEMORY);
  JIT_CHECK(!t1 || is_op_int_kind(*t1));
  const bool folded = m->def_cattr != nullptr;
  const uint32_t used = memop_used_regs(*m);
  if (folded) freeAddressRegs(st, 0, m);
  const int target = t1 ? _get_rd_int_oprnd(st, *t1, 1, -1) : _alloc_int_reg(st, allowed, used & ~allowed);
  if (m->breg == OPM_LOCAL_BASE) fix_memop_local_offset(st, m, 1);
  gen_move_gr_mm(st, ireg_to_encoder(target), m->breg, m->ireg, m->scale, m->offset, SZ_DWORD, m->mem_class);
  if (folded) invalidate_memop_srcs(st, t1, nullptr, m);
  m->opm_type = OPM_REGISTER;
  m->breg = ireg_to_encoder(target);
  m->ireg = 0;
  m->scale = 0;
  return target;
}

}  // namespace

int load_memop_int(instgenattribute* st, memop_regs* m, const oprnd* t1, const oprnd* t2) {
  // Only int and reference values: a long's two words stay with the
  // generators that read them as a pair.
  JIT_CHECK(!t2);
  return loadMemopInto(st, m, t1, ALL_INT_REGS);
}

int load_memop_int_into(instgenattribute* st, memop_regs* m, uint32_t allowed) {
  return loadMemopInto(st, m, nullptr, allowed);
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
  if (codeattribute** def = get_memoprnd_def(st, quad, src)) {
    m->def_cattr = def;
    const uint8_t opc = quad_opcode(*def);
    const int result = opc == OPC_IGETFIELD || opc == OPC_AGETFIELD ? getregs_field(st, m, def)
                       : opc == OPC_IALOAD ? getregs_element(st, m, def)
                                           : getregs_static(st, m, def);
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

void gen_op_fr_memop(instgenattribute* st, int op, int treg, memop_regs* m) {
  JIT_CHECK(m->opm_type == OPM_MEMORY);
  if (m->breg == OPM_LOCAL_BASE) {
    fix_memop_local_offset(st, m, 1);
    gen_op_fr_mm(st, op, treg, ESP, 0, 0, m->offset, m->size, m->mem_class);
    return;
  }
  if (!isLiteral(*m)) {
    gen_op_fr_mm(st, op, treg, 0, 0, 0, m->breg, m->size, m->mem_class);
    return;
  }
  // The constant's address is patched in when the data table is placed:
  // the instruction is written outside the scheduling window so that the
  // placeholder's place is final.
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  gen_op_fr_mm(st, op, treg, 0, 0, 0, int32_t(TARGET_PLACEHOLDER), m->size, m->mem_class);
  if (st->pass != 1) record_placeholder(st, st->cp - 4, 4);
  const bool isDouble = m->size == SZ_QWORD;
  add_datatable_entry(st, nullptr, st->cp - 4, isDouble ? DATATABLE_CONST8 : DATATABLE_CONST4, m->literal_low,
                      m->literal_high, m->size);
  enter_cs_scope_after_barrier(st, reopen);
}

int encoder_to_ireg(int reg) {
  static constexpr int kManager[9] = {-1, 0, 1, 2, 3, -1, 4, 5, 6};
  return reg >= 1 && reg <= 8 ? kManager[reg] : -1;
}

}  // namespace torvane
