// Operands from quadruple units (see gen_operands.h).
#include "jit/torvane/x86/generators/gen_operands.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/x86/generators/gen_generators.h"

#include <cstdio>
#include <cstring>

namespace torvane {

namespace {

// The literal classes as the quadruple phase writes them: class 5 and 6
// both keep an int or object value in the literal word itself, and the
// address of the value for long and floating-point literals.
constexpr uint16_t MC_LITERAL_WORD = MC_IdxLITERAL;
constexpr uint16_t MC_LITERAL_REF = MC_GENCONST;
constexpr uint16_t MC_LOCAL_ALIAS = 8;

oprnd make(char kind, char type, int32_t offset, const unit* u, uint16_t slot = 0) {
  return oprnd{kind, type, slot, offset, const_cast<unit*>(u)};
}
oprnd vacantOf(char type) { return oprnd{OP_VACANT, type, 0, -1, nullptr}; }

bool intType(uint16_t t, bool longToo, bool notype) {
  switch (t) {
    case TP_INT: case TP_OBJECT: case TP_EADDRESS: case TP_SADDRESS: return true;
    case TP_LONG: return longToo;
    case TP_NOTYPE: return notype;
    default: return false;
  }
}

uint32_t literalWord(codeattribute** quad) { return (*quad)->q.imm; }

// A long constant of the constant pool: the pair holds its high word first.
void poolLong(uint32_t address, int32_t* low, int32_t* high) {
  const auto* pair = reinterpret_cast<const int32_t*>(uintptr_t(address));
  *high = pair[0];
  *low = pair[1];
}

// A float or double -0.0 in the constant-pool layout (a double's high
// word first): the float is the first word, the double both.
constexpr uint32_t kNegativeZero[2] = {0x80000000u, 0};

}  // namespace

void set_int_oprnd(instgenattribute*, codeattribute** quad, oprnd* out, const unit& u) {
  const uint16_t mc = unitClass(u);
  const uint16_t type = unitType(u);
  switch (mc) {
    case MC_NOT_USE: *out = make(OP_VACANT, DATA_INT, -1, nullptr); return;
    case MC_LOCAL:
      JIT_CHECK(type == TP_INT || type == TP_LONG || type == TP_OBJECT || type == TP_EADDRESS || type == TP_SADDRESS);
      [[fallthrough]];
    case MC_LOCAL_ALIAS:
      // The low half of a long local is its second slot.
      *out = make(OP_LOCAL, DATA_INT, int32_t(u.data) + (type == TP_LONG ? 1 : 0), &u);
      return;
    case MC_ARGUMENT:
      JIT_CHECK(type == TP_INT || type == TP_OBJECT || type == TP_LONG);
      *out = make(OP_STACK, DATA_INT, int32_t(u.data & 0xFF), &u, uint16_t(u.data >> 8));
      return;
    case MC_POS_LITERAL:
      JIT_CHECK(intType(type, false, true));
      *out = make(OP_RAWIMMEDIATE, DATA_INT, int32_t(u.data), nullptr);
      return;
    case MC_NEG_LITERAL:
      JIT_CHECK(intType(type, false, true));
      *out = make(OP_RAWIMMEDIATE, DATA_INT, -int32_t(u.data), nullptr);
      return;
    case MC_LITERAL_WORD:
    case MC_LITERAL_REF:
      JIT_CHECK(intType(type, false, false));
      if (mc == MC_LITERAL_WORD && type == TP_OBJECT)
        *out = make(OP_ADDRESS, DATA_INT, int32_t(literalWord(quad)), nullptr);
      else
        *out = make(OP_RAWIMMEDIATE, DATA_INT, int32_t(literalWord(quad)), nullptr);
      return;
    default: JIT_CHECK(!"integer operand of an unknown memory class");
  }
}

void set_int_oprnds(instgenattribute* st, codeattribute** quad, oprnd* t, oprnd* s1, oprnd* s2) {
  const quadruple& q = (*quad)->q;
  if (t) set_int_oprnd(st, quad, t, q.destination);
  if (s1) set_int_oprnd(st, quad, s1, q.first);
  if (s2) set_int_oprnd(st, quad, s2, q.second);
}

void set_long_oprnd(instgenattribute* st, codeattribute** quad, oprnd* low, oprnd* high, const unit& u) {
  const uint16_t mc = unitClass(u);
  const uint16_t type = unitType(u);
  auto imm = [&](int32_t lo, int32_t hi) {
    *low = make(OP_RAWIMMEDIATE, DATA_INT, lo, nullptr);
    *high = make(OP_RAWIMMEDIATE, DATA_INT, hi, nullptr);
  };
  switch (mc) {
    case MC_NOT_USE:
      *low = vacantOf(0);
      *high = vacantOf(0);
      return;
    case MC_LOCAL:
    case MC_LOCAL_ALIAS:
      if (type == TP_INT) {
        JIT_CHECK(quad_opcode(*quad) != OPC_LARGCOPY);
        *low = make(OP_LOCAL, DATA_INT, u.data, &u);
        *high = vacantOf(0);
        return;
      }
      JIT_CHECK(type == TP_LONG || mc == MC_LOCAL_ALIAS);
      {
        // Each half gets a unit of its own: the low half (the second slot)
        // carries the second preference byte and last-use bit.
        auto* copies = static_cast<unit*>(wmem_alloc(st->minfo->wsid, 2 * sizeof(unit)));
        if (!copies) {
          fprintf(stderr, "this should not occur\n");
          *low = make(OP_LOCAL, DATA_INT, u.data + 1, nullptr);
          *high = make(OP_LOCAL, DATA_INT, u.data, nullptr);
          return;
        }
        copies[0] = u;
        copies[0].byte1 = u.byte2;
        copies[0].tag = uint16_t((u.tag & ~UNIT_LAST_USE) | ((u.tag & 0x200) ? UNIT_LAST_USE : 0));
        copies[1] = u;
        *low = make(OP_LOCAL, DATA_INT, u.data + 1, &copies[0]);
        *high = make(OP_LOCAL, DATA_INT, u.data, &copies[1]);
      }
      return;
    case MC_ARGUMENT:
      JIT_CHECK(type == TP_LONG);
      *low = make(OP_STACK, DATA_INT, int32_t(u.data & 0xFF) + 1, &u, uint16_t((u.data >> 8) + 1));
      *high = make(OP_STACK, DATA_INT, int32_t(u.data & 0xFF), &u, uint16_t(u.data >> 8));
      return;
    case MC_POS_LITERAL:
      JIT_CHECK(type == TP_INT || type == TP_LONG || type == TP_NOTYPE);
      imm(int32_t(u.data), 0);
      return;
    case MC_NEG_LITERAL:
      JIT_CHECK(type == TP_INT || type == TP_LONG || type == TP_NOTYPE);
      imm(-int32_t(u.data), -1);
      return;
    case MC_LITERAL_WORD:
    case MC_LITERAL_REF: {
      const int32_t word = int32_t(literalWord(quad));
      if (type == TP_INT) {
        imm(word, word < 0 ? -1 : 0);
        return;
      }
      JIT_CHECK(type == TP_LONG);
      int32_t lo, hi;
      poolLong(uint32_t(word), &lo, &hi);
      imm(lo, hi);
      return;
    }
    default: JIT_CHECK(!"long operand of an unknown memory class");
  }
}

void set_long_oprnds(instgenattribute* st, codeattribute** quad, oprnd* t_low, oprnd* t_high, oprnd* s1_low,
                     oprnd* s1_high, oprnd* s2_low, oprnd* s2_high) {
  const quadruple& q = (*quad)->q;
  if (t_low && t_high) set_long_oprnd(st, quad, t_low, t_high, q.destination);
  auto source = [&](oprnd* lo, oprnd* hi, const unit& u) {
    if (!lo || !hi) return;
    set_long_oprnd(st, quad, lo, hi, u);
    codeattribute** def = get_memoprnd_def(st, quad, *lo);
    if (def && quad_opcode(*def) == OPC_LCONST) set_long_oprnd(st, def, lo, hi, (*def)->q.first);
  };
  source(s1_low, s1_high, q.first);
  source(s2_low, s2_high, q.second);
}

void set_fp_oprnd(instgenattribute* st, codeattribute** quad, oprnd* out, const unit& u, int depth) {
  const uint16_t mc = unitClass(u);
  const uint16_t type = unitType(u);
  JIT_CHECK(type == TP_FLOAT || type == TP_DOUBLE || type == TP_NOTYPE);
  const char dtype = type == TP_FLOAT ? DATA_FLOAT : DATA_DOUBLE;
  switch (mc) {
    case MC_NOT_USE: *out = vacantOf(0); return;
    case MC_LOCAL:
    case MC_LOCAL_ALIAS: *out = make(OP_LOCAL, dtype, u.data, &u); return;
    case MC_ARGUMENT: *out = make(OP_STACK, dtype, int32_t(u.data & 0xFF), nullptr, uint16_t(u.data >> 8)); return;
    case MC_POS_LITERAL:
    case MC_NEG_LITERAL: {
      // -0.0 is not the shared 0.0: it is read from a constant of its own.
      if (mc == MC_NEG_LITERAL && u.data == 0) {
        *out = make(OP_MEMIMMEDIATE_Y, dtype, int32_t(uintptr_t(kNegativeZero)), nullptr);
        return;
      }
      // The shared constants 0.0, 1.0 and 2.0 (a double has no 2.0).
      const int32_t v = mc == MC_POS_LITERAL ? int32_t(u.data) : -int32_t(u.data);
      JIT_CHECK(v >= 0 && v <= (dtype == DATA_FLOAT ? 2 : 1));
      *out = make(OP_RAWIMMEDIATE, dtype, v, nullptr);
      return;
    }
    case MC_LITERAL_WORD:
    case MC_LITERAL_REF: {
      // A literal double is typed as one: an untyped unit is no double.
      JIT_CHECK(dtype == DATA_FLOAT || type == TP_DOUBLE);
      const uint32_t address = literalWord(quad);
      *out = make(mc == MC_LITERAL_WORD ? OP_MEMIMMEDIATE_X : OP_MEMIMMEDIATE_Y, dtype, int32_t(address), nullptr);
      if (!address) return;
      if (dtype == DATA_FLOAT) {
        uint32_t bits;
        memcpy(&bits, reinterpret_cast<const void*>(uintptr_t(address)), 4);
        note_edge_float(st, bits);
      } else {
        int32_t lo, hi;
        poolLong(address, &lo, &hi);
        note_edge_double(st, uint32_t(lo), uint32_t(hi));
      }
      return;
    }
    case MC_STACKTOP:
      *out = make(OP_STACK, dtype, depth, nullptr);
      if (!((*quad)->q.flags2 & 0x2)) st->md->fp_stacktop_dest = 0;
      return;
    default: JIT_CHECK(!"floating-point operand of an unknown memory class");
  }
}

int fp_stacktop_depth(instgenattribute* st, codeattribute** quad) {
  const uint8_t opc = quad_opcode(*quad);
  if (opc == OPC_FINVOKE || opc == OPC_DINVOKE) return 0;
  return st->fp_stack_top - (st->md->fp_stacktop_dest ? 1 : 0);
}

void set_fp_oprnds(instgenattribute* st, codeattribute** quad, oprnd* t, oprnd* s1, oprnd* s2) {
  const quadruple& q = (*quad)->q;
  const int depth = fp_stacktop_depth(st, quad);
  auto source = [&](oprnd* op, const unit& u) {
    if (!op) return;
    set_fp_oprnd(st, quad, op, u, depth);
    codeattribute** def = get_memoprnd_def(st, quad, *op);
    if (!def) return;
    const uint8_t opc = quad_opcode(*def);
    if (opc != OPC_FCONST && opc != OPC_DCONST && opc != OPC_F2D) return;
    const oprnd first = *op;
    set_fp_oprnd(st, def, op, (*def)->q.first, depth);
    // One level only.
    if (get_memoprnd_def(st, def, *op)) *op = first;
  };
  source(s1, q.first);
  source(s2, q.second);
  if (t) {
    set_fp_oprnd(st, quad, t, q.destination, depth);
    if (unitClass(q.destination) == MC_STACKTOP) st->md->fp_stacktop_dest = 1;
  }
}

void set_oprnd_list(instgenattribute* st, codeattribute** quad, oprnd* list, int length) {
  int i = 0;
  const unit* u = (*quad)->q.list;
  for (; u && i < length; u = u->next) {
    switch (unitType(*u)) {
      case TP_INT: case TP_OBJECT: case TP_EADDRESS: case TP_SADDRESS: set_int_oprnd(st, quad, &list[i++], *u); break;
      case TP_LONG:
        if (!u->next && i < length - 1) {
          set_long_oprnd(st, quad, &list[i], &list[i + 1], *u);
          i += 2;
        } else {
          set_int_oprnd(st, quad, &list[i++], *u);
        }
        break;
      case TP_DOUBLE:
      case TP_FLOAT: set_fp_oprnd(st, quad, &list[i++], *u, fp_stacktop_depth(st, quad)); break;
      default: JIT_CHECK(!"source-list operand of an unknown type");
    }
  }
  for (; i < length; ++i) list[i] = vacantOf(0);
}

void note_edge_float(instgenattribute* st, uint32_t bits) {
  if (bits == 0x7F7FFFFFu || bits == 0x7F800000u || bits == 0x00000001u || bits == 0xFF800000u)
    st->flags |= IATTR_FLOAT_EDGE_LITERAL;
}

void note_edge_double(instgenattribute* st, uint32_t l, uint32_t h) {
  if ((l == 0xFFFFFFFFu && (h & ~0x00300000u) == 0x7FCFFFFFu) || (l == 0 && h == 0x7FF00000u) ||
      ((l & 0x11111100u) == 0 && h == 0) || (l == 0 && h == 0xFFF00000u))
    st->flags |= IATTR_DOUBLE_EDGE_LITERAL;
}

}  // namespace torvane
