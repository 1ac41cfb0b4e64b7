// Object fields, static fields, string constants and class-initialisation
// checks whose references the compile resolved. An instance field lies at
// the object reference + its offset + 8 (the object header); a null
// reference makes the access fault and the run time raises
// NullPointerException, so the access carries the trap class and stays in
// order. A static of up to 4 bytes lives in its field block's value word, a
// long or double static behind the pointer held there. Fields are moved
// with plain loads and stores: a long as two words (the low one first in
// memory), a float or double through the x87 top.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/vmapi/jvmrecords.h"

#include <cstring>

namespace torvane {
namespace {

constexpr int32_t OBJECT_HEADER_SIZE = 8;
constexpr uint32_t MC_FIELD_READ = 8;
// Bits 12-15 of a quadruple's first flags: 15 when no null check rests on
// the access.
constexpr uint16_t NO_NULL_CHECK = 15;

int enc(int reg) { return ireg_to_encoder(reg); }
bool present(const oprnd* op) { return op && !is_op_vacant(*op); }
uint16_t checkMarker(codeattribute** quad) { return uint16_t((*quad)->q.flags >> 12); }

// The quadruple's type field (bits 16-19: a narrow field's element type).
constexpr uint32_t MC_TYPED_ACCESS = 0x100000;

// A write in a try region's block carries the block's mark too.
uint32_t staticClass(const instgenattribute* st, bool write) {
  return write ? frame_write_class(st, MC_FIELD_READ) : MC_FIELD_READ;
}
uint32_t fieldClass(const instgenattribute* st, codeattribute** quad, bool write) {
  uint32_t c = staticClass(st, write);
  if (checkMarker(quad) != NO_NULL_CHECK) c |= Mem_Trap_OP;
  if (((*quad)->op >> 16) & 0xF) c |= MC_TYPED_ACCESS;
  return c;
}
// Set in the quadruple's second flags: the store initialises a field of a
// new object apart from the allocation.
constexpr uint16_t SEPARATE_INITIALIZE = 0x100;

// A float or double static whose current value is an edge value sets the
// same flags as such a literal.
void noteStaticEdge(instgenattribute* st, const jvm::fieldblock* fb, uint32_t opcode) {
  if (opcode == OPC_FGETSTATIC) {
    note_edge_float(st, uint32_t(fb->u.static_value));
  } else if (opcode == OPC_DGETSTATIC) {
    uint32_t w[2];
    memcpy(w, fb->u.static_address, sizeof w);
    note_edge_double(st, w[0], w[1]);
  }
}

int32_t fieldDisp(const jvm::fieldblock* fb) { return int32_t(fb->u.offset) + OBJECT_HEADER_SIZE; }
// The static's absolute address: its value word, or the storage it points
// to for 8 bytes.
int staticBase(const jvm::fieldblock* fb, bool wide) {
  return wide ? int(uintptr_t(fb->u.static_address)) : int(uintptr_t(&fb->u.static_value));
}

// An absolute address (a base outside the registers) takes the
// displacement into the address itself.
bool absoluteBase(int base) { return base < 1 || base > 8; }
void normalise(int* base, int32_t* disp) {
  if (!absoluteBase(*base)) return;
  *base += *disp;
  *disp = 0;
}

// A register outside the object's, for a loaded value.
int scratchBesides(instgenattribute* st, int keep) {
  const uint32_t keepBit = keep >= 0 ? 1u << keep : 0;
  return _alloc_int_reg(st, ALL_INT_REGS & ~keepBit, keepBit);
}

void assocOrFree(instgenattribute* st, const oprnd* t, int r) {
  if (present(t)) _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
}

// An int or long word from memory into a register of its own.
int loadWord(instgenattribute* st, int base, int32_t disp, int keep, uint32_t memClass) {
  normalise(&base, &disp);
  const int r = scratchBesides(st, keep);
  gen_move_gr_mm(st, enc(r), base, 0, 0, disp, SZ_DWORD, memClass);
  return r;
}

// The object's register given up and its last use processed before the
// destination takes the loaded value (the destination may be the same
// local).
void releaseObject(instgenattribute* st, int o, const oprnd& object) {
  _free_int_reg(st, o, 0, 0, 1);
  invalidate_lastuse_reg(st, object);
}

// The value's register for a store (an immediate goes straight to memory).
void storeWord(instgenattribute* st, const oprnd& value, int base, int32_t disp, uint32_t memClass) {
  normalise(&base, &disp);
  if (is_op_immediate(value)) {
    gen_move_mm_i4(st, base, 0, 0, disp, value.op_offset, SZ_DWORD, memClass);
    return;
  }
  const int r = _get_rd_int_oprnd(st, value, 0, -1);
  gen_move_mm_gr(st, base, 0, 0, disp, enc(r), SZ_DWORD, memClass);
  _free_int_reg(st, r, 0, 0, 1);
}

// The two words of a long store: the high word of a vacant second half is
// the sign of the first.
void storeLong(instgenattribute* st, const oprnd& low, const oprnd& high, int base, int32_t disp, uint32_t memClass) {
  // An immediate's high half is an immediate too, or its sign.
  if (is_op_immediate(low)) JIT_CHECK_TEXT(is_op_immediate(high) || is_op_vacant(high), "is_op_vacant(soperand3)");
  storeWord(st, low, base, disp, memClass);
  if (!is_op_vacant(high)) {
    storeWord(st, high, base, disp + 4, memClass);
    return;
  }
  int highBase = base;
  int32_t highDisp = disp + 4;
  normalise(&highBase, &highDisp);
  if (is_op_immediate(low)) {
    gen_move_mm_i4(st, highBase, 0, 0, highDisp, low.op_offset < 0 ? -1 : 0, SZ_DWORD, memClass);
    return;
  }
  const int l = _get_rd_int_oprnd(st, low, 0, -1);
  const uint32_t baseBit = absoluteBase(base) ? 0 : 1u << encoder_to_ireg(base);
  const int r = long_sign_register(st, low, l, baseBit);
  gen_move_mm_gr(st, highBase, 0, 0, highDisp, enc(r), SZ_DWORD, memClass);
  _free_int_reg(st, r, 0, 0, 1);
}

void floatStore(instgenattribute* st, const oprnd& value, bool isDouble, int base, int32_t disp, uint32_t memClass,
                codeattribute** quad) {
  normalise(&base, &disp);
  const int p = fp_source_on_top(st, value);
  const int pop = fp_store_pop(value, quad);
  if (isDouble)
    gen_fst_mm8_fr(st, base, 0, 0, disp, p, memClass, pop);
  else
    gen_fst_mm4_fr(st, base, 0, 0, disp, p, memClass, pop);
  fp_store_done(st, value, p, quad);
}

void floatLoad(instgenattribute* st, const oprnd& t, bool isDouble, int base, int32_t disp, uint32_t memClass,
               codeattribute** quad) {
  normalise(&base, &disp);
  const int p = fp_new_top(st);
  if (isDouble)
    gen_fld_fr_mm8(st, p, base, 0, 0, disp, memClass);
  else
    gen_fld_fr_mm4(st, p, base, 0, 0, disp, memClass);
  fp_result_from_top(st, t, p, quad);
}

}  // namespace

// The high word of a long made from an int in register l (stored already):
// l itself shifted when the int dies here and no address uses l, else a
// copy. l's reservation ends here; the answer is reserved.
int long_sign_register(instgenattribute* st, const oprnd& low, int l, uint32_t keep) {
  int r;
  if (low.op_dunit && Get_lastuse_tag(low.op_dunit->tag) && !(keep & 1u << l)) {
    _free_int_reg(st, l, 0, 0, 1);
    invalidate_lastuse_reg(st, low);
    r = _alloc_int_reg(st, 1u << l, keep);
  } else {
    const uint32_t hold = keep | 1u << l;
    r = _alloc_int_reg(st, ALL_INT_REGS & ~hold, hold);
    gen_move_gr_gr(st, enc(r), enc(l));
    if (!(keep & 1u << l)) _free_int_reg(st, l, 0, 0, 1);
  }
  gen_shift_gr_i4(st, SHIFT_SAR, enc(r), 31);
  return r;
}

const jvm::fieldblock* quad_fieldblock(codeattribute** quad) {
  return reinterpret_cast<const jvm::fieldblock*>(uintptr_t((*quad)->word[5]));
}

void field_memop(instgenattribute* st, memop_regs* m, const oprnd& object, const jvm::fieldblock* field, int size,
                 codeattribute** quad, bool write) {
  m->src1 = object;
  const int o = _get_rd_int_oprnd(st, object, 0, -1);
  m->breg = enc(o);
  m->offset = fieldDisp(field);
  m->size = size;
  m->mem_class = fieldClass(st, quad, write);
  m->opm_type = OPM_MEMORY;
}

void static_memop(instgenattribute* st, memop_regs* m, const jvm::fieldblock* field, int size, bool write) {
  int base = staticBase(field, size == SZ_QWORD);
  int32_t disp = 0;
  normalise(&base, &disp);
  m->breg = base;
  m->offset = disp;
  m->size = size;
  m->mem_class = staticClass(st, write);
  m->opm_type = OPM_MEMORY;
}

int get_field_memop_regs(instgenattribute* st, memop_regs* m, codeattribute** def) {
  JIT_CHECK_TEXT(m != nullptr, "memop_regs");
  JIT_CHECK_TEXT(!quad_unresolved(*def), "!Is_UnResolve(cattr)");
  oprnd object;
  set_int_oprnd(st, def, &object, (*def)->q.first);
  field_memop(st, m, object, quad_fieldblock(def), memop_size_of(quad_opcode(*def)), def, false);
  return 1;
}

int get_static_memop_regs(instgenattribute* st, memop_regs* m, codeattribute** def) {
  JIT_CHECK_TEXT(m != nullptr, "memop_regs");
  JIT_CHECK_TEXT(!quad_unresolved(*def), "!Is_UnResolve(cattr)");
  noteStaticEdge(st, quad_fieldblock(def), quad_opcode(*def));
  static_memop(st, m, quad_fieldblock(def), memop_size_of(quad_opcode(*def)), false);
  return 1;
}

int get_sconst_memop_regs(instgenattribute*, memop_regs* m, codeattribute** def) {
  JIT_CHECK_TEXT(m != nullptr, "memop_regs");
  JIT_CHECK_TEXT(!quad_unresolved(*def), "!Is_UnResolve(cattr)");
  JIT_CHECK_TEXT(quad_opcode(*def) == OPC_SCONST, "Get_OPC(cattr) == OPC_SCONST");
  m->breg = int32_t((*def)->word[2]);
  m->size = SZ_DWORD;
  m->mem_class = OPM_CLASS_ABSOLUTE;
  m->is_signed = 1;
  m->opm_type = OPM_MEMORY;
  return 1;
}

void gen_igetfield(instgenattribute* st, oprnd* t, oprnd* object, codeattribute** quad) {
  if (!present(t) && checkMarker(quad) == NO_NULL_CHECK) return;
  const int o = _get_rd_int_oprnd(st, *object, 0, -1);
  const int r = loadWord(st, enc(o), fieldDisp(quad_fieldblock(quad)), o, fieldClass(st, quad, false));
  releaseObject(st, o, *object);
  assocOrFree(st, t, r);
}

void gen_lgetfield(instgenattribute* st, oprnd* t_low, oprnd* t_high, oprnd* object, codeattribute** quad) {
  // A long's halves are needed both or the low one alone.
  if (!present(t_low)) JIT_CHECK_TEXT(!present(t_high), "is_op_vacant(toperand2)");
  if (!present(t_low) && checkMarker(quad) == NO_NULL_CHECK) return;
  const int o = _get_rd_int_oprnd(st, *object, 0, -1);
  const int32_t disp = fieldDisp(quad_fieldblock(quad));
  const int lo = loadWord(st, enc(o), disp, o, fieldClass(st, quad, false));
  const int hi = present(t_high) ? loadWord(st, enc(o), disp + 4, o, fieldClass(st, quad, false)) : -1;
  releaseObject(st, o, *object);
  assocOrFree(st, t_low, lo);
  if (hi >= 0) assocOrFree(st, t_high, hi);
}

void gen_fgetfield(instgenattribute* st, oprnd* t, oprnd* object, codeattribute** quad) {
  if (!present(t) && checkMarker(quad) == NO_NULL_CHECK) return;
  const int o = _get_rd_int_oprnd(st, *object, 0, -1);
  const bool isDouble = quad_opcode(*quad) == OPC_DGETFIELD;
  floatLoad(st, *t, isDouble, enc(o), fieldDisp(quad_fieldblock(quad)), fieldClass(st, quad, false), quad);
  releaseObject(st, o, *object);
}

void gen_iputfield(instgenattribute* st, jvm::fieldblock* field, oprnd* object, oprnd* value, codeattribute** quad) {
  const int o = _get_rd_int_oprnd(st, *object, 0, -1);
  const uint32_t memClass = fieldClass(st, quad, true);
  // An immediate goes through a free register where the store would need
  // both a 32-bit displacement and the immediate, or initialises apart.
  const int32_t offset = int32_t(field->u.offset);
  const bool wideStore = offset < -128 || offset > 127 || ((*quad)->q.flags2 & SEPARATE_INITIALIZE);
  if (is_op_immediate(*value) && wideStore && count_free_int_regs(st, ALL_INT_REGS) > 0) {
    const int r = _alloc_int_reg(st, ALL_INT_REGS & ~(1u << o), 1u << o);
    gen_move_gr_i4(st, enc(r), value->op_offset);
    gen_move_mm_gr(st, enc(o), 0, 0, fieldDisp(field), enc(r), SZ_DWORD, memClass);
    _free_int_reg(st, r, 0, 0, 1);
  } else {
    storeWord(st, *value, enc(o), fieldDisp(field), memClass);
  }
  _free_int_reg(st, o, 0, 0, 1);
  invalidate_lastuse_reg(st, *value);
  invalidate_lastuse_reg(st, *object);
}

void gen_lputfield(instgenattribute* st, jvm::fieldblock* field, oprnd* object, oprnd* low, oprnd* high,
                   codeattribute** quad) {
  JIT_CHECK_TEXT(!is_op_vacant(*low), "!is_op_vacant(soperand2)");
  const int o = _get_rd_int_oprnd(st, *object, 0, -1);
  storeLong(st, *low, *high, enc(o), fieldDisp(field), fieldClass(st, quad, true));
  _free_int_reg(st, o, 0, 0, 1);
  invalidate_lastuse_reg(st, *low);
  if (!is_op_vacant(*high)) invalidate_lastuse_reg(st, *high);
  invalidate_lastuse_reg(st, *object);
}

void gen_fputfield(instgenattribute* st, jvm::fieldblock* field, oprnd* object, oprnd* value, codeattribute** quad) {
  // The float 0.0 (not -0.0) is the integer 0.
  if (quad_opcode(*quad) == OPC_FPUTFIELD && is_op_rawimmediate(*value) && value->op_offset == 0 &&
      unitClass((*quad)->q.second) == MC_POS_LITERAL) {
    JIT_CHECK_TEXT(unitType((*quad)->q.second) == TP_FLOAT, "Get_type_dunit(src2_cattr(cattr)) == TP_FLOAT");
    jit_pass_gen_printf(st, "  fputfield converted to iputfield is_Get_SEPARATE_INITIALIZE? %d\n",
                        (*quad)->q.flags2 & SEPARATE_INITIALIZE);
    oprnd zero = {OP_RAWIMMEDIATE, DATA_INT, 0, 0, nullptr};
    gen_iputfield(st, field, object, &zero, quad);
    return;
  }
  const int o = _get_rd_int_oprnd(st, *object, 0, -1);
  floatStore(st, *value, quad_opcode(*quad) == OPC_DPUTFIELD, enc(o), fieldDisp(field), fieldClass(st, quad, true),
             quad);
  _free_int_reg(st, o, 0, 0, 1);
  invalidate_lastuse_reg(st, *object);
}

// A static read into its destination's own register (with the preference
// of the destination's register web).
void gen_igetstatic(instgenattribute* st, oprnd* t, codeattribute** quad) {
  if (!present(t)) return;
  memop_regs m{};
  get_static_memop_regs(st, &m, quad);
  const int r = destinationReg(st, *t);
  gen_move_gr_mm(st, enc(r), m.breg, 0, 0, m.offset, SZ_DWORD, m.mem_class);
  assocOrFree(st, t, r);
}

void gen_lgetstatic(instgenattribute* st, oprnd* low, oprnd* high, codeattribute** quad) {
  if (!present(low)) {
    JIT_CHECK_TEXT(!present(high), "is_op_vacant(toperand2)");
    return;
  }
  memop_regs m{};
  get_static_memop_regs(st, &m, quad);
  JIT_CHECK_TEXT(m.ireg == 0 && m.scale == 0 && m.offset == 0,
                 "memop.ireg == 0 && memop.scale == 0 && memop.offset == 0");
  const int lo = destinationReg(st, *low);
  const int hi = present(high) ? destinationReg(st, *high) : -1;
  gen_move_gr_mm(st, enc(lo), m.breg, 0, 0, 0, SZ_DWORD, m.mem_class);
  if (hi >= 0) gen_move_gr_mm(st, enc(hi), m.breg + 4, 0, 0, 0, SZ_DWORD, m.mem_class);
  assocOrFree(st, low, lo);
  if (hi >= 0) assocOrFree(st, high, hi);
}

void gen_fgetstatic(instgenattribute* st, oprnd* t, codeattribute** quad) {
  if (!present(t)) return;
  const bool isDouble = quad_opcode(*quad) == OPC_DGETSTATIC;
  noteStaticEdge(st, quad_fieldblock(quad), quad_opcode(*quad));
  floatLoad(st, *t, isDouble, staticBase(quad_fieldblock(quad), isDouble), 0, staticClass(st, false), quad);
}

void gen_iputstatic(instgenattribute* st, jvm::fieldblock* field, oprnd* value) {
  storeWord(st, *value, staticBase(field, false), 0, staticClass(st, true));
  invalidate_lastuse_reg(st, *value);
}

void gen_lputstatic(instgenattribute* st, jvm::fieldblock* field, oprnd* low, oprnd* high) {
  storeLong(st, *low, *high, staticBase(field, true), 0, staticClass(st, true));
  invalidate_lastuse_reg(st, *low);
  if (!is_op_vacant(*high)) invalidate_lastuse_reg(st, *high);
}

void gen_fputstatic(instgenattribute* st, jvm::fieldblock* field, oprnd* value, codeattribute** quad) {
  const bool isDouble = quad_opcode(*quad) == OPC_DPUTSTATIC;
  floatStore(st, *value, isDouble, staticBase(field, isDouble), 0, staticClass(st, true), quad);
}

// The string is read from its constant-pool slot, whose address the
// quadruple phase keeps in word 2.
constexpr uint32_t MC_SLOT_READ = 4;

void gen_sconst(instgenattribute* st, oprnd* t, codeattribute** quad) {
  if (!present(t)) return;
  const int r = destinationReg(st, *t);
  gen_move_gr_mm(st, enc(r), int32_t((*quad)->word[2]), 0, 0, 0, SZ_DWORD, MC_SLOT_READ);
  assocOrFree(st, t, r);
}

// A word of a class at an absolute address: the class's address plus the
// field's offset, both constants.
void gen_classfieldload(instgenattribute* st, oprnd* t, oprnd* s1, oprnd* s2) {
  JIT_CHECK_TEXT(is_op_immediate(*s1), "is_op_immediate(soperand1)");
  JIT_CHECK_TEXT(is_op_immediate(*s2), "is_op_immediate(soperand2)");
  if (!present(t)) return;
  const int r = destinationReg(st, *t);
  gen_move_gr_mm(st, enc(r), int32_t(uint32_t(s1->op_offset) + uint32_t(s2->op_offset)), 0, 0, 0, SZ_DWORD,
                 MC_FIELD_READ);
  assocOrFree(st, t, r);
}

}  // namespace torvane
