// Read-modify-write on memory: an add, sub, and, or or xor of a field, a
// static or an array element with a value, as one instruction with a
// memory destination (two for a long: the high word takes the carry or
// borrow of the low one). An array element is written at its width; a
// narrow field lives in a word of its own that always holds the value
// widened, so it is loaded, changed, widened again and stored.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/opb_codes.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_long_ops.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/objects/gen_objects.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/vmapi/jvmrecords.h"

namespace torvane {
namespace {

constexpr uint32_t BYTE_REGS = 0xF;  // EAX, EDX, ECX, EBX: the registers with a byte form
// The type codes of the folded quadruples.
constexpr uint32_t TYPE_CHAR = 5, TYPE_BYTE = 8, TYPE_SHORT = 9, TYPE_INT = 10, TYPE_LONG = 11;

int enc(int reg) { return ireg_to_encoder(reg); }
bool present(const oprnd* op) { return op && !is_op_vacant(*op); }

int aluOf(int op) {
  switch (op) {
    case OPB_ADD: return ARITH_ADD;
    case OPB_SUB: return ARITH_SUB;
    case OPB_AND: return ARITH_AND;
    case OPB_OR: return ARITH_OR;
    case OPB_XOR: return ARITH_XOR;
    default: return -1;
  }
}

int sizeOf(uint32_t type) {
  switch (type) {
    case TYPE_BYTE: return SZ_BYTE;
    case TYPE_CHAR: case TYPE_SHORT: return SZ_WORD;
    case TYPE_INT: return SZ_DWORD;
    case TYPE_LONG: return SZ_QWORD;
    default: JIT_CHECK(!"a read-modify-write of an unknown type"); return SZ_DWORD;
  }
}

// The record of the place the quadruple changes; its address registers are
// held until release().
void get_memop_for_dest(instgenattribute* st, memop_regs* m, codeattribute** quad, int size) {
  *m = memop_regs{};
  m->def_cattr = quad;
  switch (quad_opcode(*quad)) {
    case OPC_XOP2_FIELD: {
      oprnd object;
      set_int_oprnd(st, quad, &object, (*quad)->q.first);
      field_memop(st, m, object, quad_fieldblock(quad), size, quad, true);
      break;
    }
    case OPC_XOP2_STATIC: static_memop(st, m, quad_fieldblock(quad), size, true); break;
    case OPC_XOP2_ARRAY: {
      oprnd list[4];
      set_oprnd_list(st, quad, list, 4);
      element_memop(st, m, list[0], list[1], size, quad, true);
      break;
    }
    default: JIT_CHECK(!"no read-modify-write quadruple");
  }
}

// The address registers given up; the object, array and index at their
// last use no longer occupy registers.
void release(instgenattribute* st, memop_regs* m) {
  const int base = encoder_to_ireg(m->breg);
  const int index = m->scale ? encoder_to_ireg(m->ireg) : -1;
  if (index >= 0 && index != base) _free_int_reg(st, index, 0, 0, 1);
  if (base >= 0) _free_int_reg(st, base, 0, 0, 1);
  if (is_op_local(m->src1)) invalidate_lastuse_reg(st, m->src1);
  if (is_op_local(m->src2)) invalidate_lastuse_reg(st, m->src2);
}

uint32_t addressRegs(const memop_regs& m) { return memop_used_regs(m); }

// A value's register outside the address registers (a byte form when the
// width asks for one); *own when it was taken for this instruction only.
int valueReg(instgenattribute* st, const oprnd& value, const memop_regs& m, int size) {
  const uint32_t keep = addressRegs(m);
  if (size == SZ_BYTE) return _set_rd_int_oprnd(st, value, BYTE_REGS, keep, 0);
  return _get_rd_int_oprnd(st, value, 0, -1);
}
void freeValueReg(instgenattribute* st, int r, const memop_regs& m) {
  if (!(addressRegs(m) & (1u << r))) _free_int_reg(st, r, 0, 0, 1);
}

// A narrow field: load the word, change it, widen it to the field's type
// and store it.
void narrowField(instgenattribute* st, int alu, const oprnd& value, memop_regs* m, uint32_t type) {
  const uint32_t keep = addressRegs(*m);
  const int w = _alloc_int_reg(st, BYTE_REGS & ~keep, keep);
  const uint32_t readClass = m->mem_class & ~Mem_Write_OP;
  gen_move_gr_mm(st, enc(w), m->breg, m->ireg, m->scale, m->offset, SZ_DWORD, readClass);
  if (is_op_immediate(value)) {
    gen_arithmetic_gr_i4(st, alu, enc(w), value.op_offset);
  } else {
    const int v = _get_rd_int_oprnd(st, value, 0, -1);
    gen_arithmetic_gr_gr(st, alu, enc(w), enc(v));
    if (v != w && !(keep & (1u << v))) _free_int_reg(st, v, 0, 0, 1);
  }
  if (type == TYPE_CHAR)
    gen_arithmetic_gr_i4(st, ARITH_AND, enc(w), 0xFFFF);
  else
    gen_movsx_gr_gr(st, enc(w), enc(w), type == TYPE_BYTE ? SZ_BYTE : SZ_WORD);
  gen_move_mm_gr(st, m->breg, m->ireg, m->scale, m->offset, enc(w), SZ_DWORD, m->mem_class);
  _free_int_reg(st, w, 0, 0, 1);
}

}  // namespace

void gen_op_to_memop(instgenattribute* st, int op, oprnd* value, oprnd* value_high, codeattribute** quad) {
  JIT_CHECK(op >= OPB_ADD && op <= OPB_XOR && op != OPB_MUL);
  JIT_CHECK(value && (is_op_local(*value) || is_op_immediate(*value)) && is_op_int_kind(*value));
  const int alu = aluOf(op);
  const uint32_t type = quad_subopcode(*quad);
  const int size = sizeOf(type);
  memop_regs m;
  get_memop_for_dest(st, &m, quad, size);
  if (size != SZ_QWORD) {
    JIT_CHECK(!present(value_high));
    const bool narrowInWord = quad_opcode(*quad) != OPC_XOP2_ARRAY && size != SZ_DWORD;
    if (narrowInWord) {
      narrowField(st, alu, *value, &m, type);
    } else if (is_op_immediate(*value)) {
      gen_arithmetic_mm_i4(st, alu, m.breg, m.ireg, m.scale, m.offset, value->op_offset, size, m.mem_class);
    } else {
      const int r = valueReg(st, *value, m, size);
      gen_arithmetic_mm_gr(st, alu, m.breg, m.ireg, m.scale, m.offset, enc(r), size, m.mem_class);
      freeValueReg(st, r, m);
    }
  } else if (is_op_immediate(*value)) {
    const int32_t low = value->op_offset;
    const int32_t high = present(value_high) ? value_high->op_offset : (low < 0 ? -1 : 0);
    gen_op_mm8_i8(st, op, &m, low, high);
  } else {
    const int lo = valueReg(st, *value, m, SZ_DWORD);
    int hi;
    bool ownHigh = false;
    if (present(value_high)) {
      hi = _get_rd_int_oprnd(st, *value_high, 0, -1);
    } else {
      // An int widened: the high word is the sign of the low one.
      const uint32_t keep = addressRegs(m) | (1u << lo);
      hi = _alloc_int_reg(st, ALL_INT_REGS & ~keep, keep);
      gen_move_gr_gr(st, enc(hi), enc(lo));
      gen_shift_gr_i4(st, SHIFT_SAR, enc(hi), 31);
      ownHigh = true;
    }
    gen_op_mm8_gr8(st, op, &m, enc(lo), enc(hi));
    if (ownHigh || !(addressRegs(m) & (1u << hi))) {
      if (hi != lo) _free_int_reg(st, hi, 0, 0, 1);
    }
    freeValueReg(st, lo, m);
  }
  if (is_op_local(*value)) invalidate_lastuse_reg(st, *value);
  if (present(value_high) && is_op_local(*value_high)) invalidate_lastuse_reg(st, *value_high);
  release(st, &m);
}

}  // namespace torvane
