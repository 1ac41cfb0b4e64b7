// Quadruple generation (see gencode_quadruple.h).
#include "jit/torvane/quadruples/gencode_quadruple.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/minfo_check.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "jit/torvane/quadruples/triv_invoke.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace torvane {
namespace {

constexpr uint16_t MC_RETVAL = 9;
constexpr uint16_t kMotionAll = QUAD_ALL_EXCEPTION_FREE;
constexpr uint16_t kRegisterRequired = UNIT_REGISTER_REQUIRED;
constexpr uint32_t MATTR_ARGUMENT_IN_MEMORY = 0x1000;
constexpr uint16_t CFLAG_FROM_POP = CFLAG_CHECK_OF_THROW;
constexpr uint16_t CFLAG_LENGTH_KNOWN = CFLAG_INLINE_ZEROS;
constexpr uint32_t kMemsetRangeKnown = 3u << 21;
// Element-type codes of the element and table operations.
enum : uint32_t {
  kElementRef = 2, kElementChar = 5, kElementFloat = 6, kElementDouble = 7, kElementByte = 8, kElementShort = 9,
  kElementInt = 10, kElementLong = 11, kElementUnsigned = 12
};

void clearUnit(unit& u) { set_quad_unit(u, TP_NOTYPE, MC_NOT_USE, 0xFFFF); }

// A 32-bit value as a literal unit or the immediate.
void literal(unit& u, uint16_t type, int32_t v) {
  if (v >= 0 && v <= 65535)
    set_quad_unit(u, type, MC_POS_LITERAL, uint16_t(v));
  else if (v >= -65535 && v <= -1)
    set_quad_unit(u, type, MC_NEG_LITERAL, uint16_t(-v));
  else
    set_quad_unit(u, type, MC_GENCONST, 0xFFFF);
}

// The type and local of an element operation's value by its element type:
// an int-stack value at intTop (a long names the slot below), an fp-stack
// value at fpTop.
std::pair<uint16_t, uint16_t> elementValue(uint32_t kind, uint16_t intTop, uint16_t fpTop) {
  switch (kind) {
    case kElementRef: return {TP_OBJECT, intTop};
    case kElementChar: case kElementByte: case kElementShort: case kElementInt: case kElementUnsigned:
      return {TP_INT, intTop};
    case kElementFloat: return {TP_FLOAT, fpTop};
    case kElementDouble: return {TP_DOUBLE, fpTop};
    case kElementLong: return {TP_LONG, uint16_t(intTop - 1)};
    default: JIT_CHECK(!"element type of an element operation"); return {TP_INT, intTop};
  }
}

unit* newNode(methodinformation* minfo, codeattribute** slot) {
  auto* node = static_cast<unit*>(wmem_alloc(minfo->wsid, sizeof(unit)));
  if (!node) {
    fprintf(stderr, "not enough memory for making quadruple\n");
    return nullptr;
  }
  memset(node, 0, sizeof *node);
  unit** tail = &(*slot)->q.list;
  while (*tail) tail = &(*tail)->next;
  *tail = node;
  return node;
}

class Generation {
 public:
  explicit Generation(methodinformation* minfo) : minfo_(minfo) {}
  int run();

 private:
  int convert(bbattribute* bb, int* i);
  uint16_t L(int x) const {
    if (minfo_->n_expand_locals_by_arg != 0 && x < int(minfo_->n_expand_locals_by_arg) - 1)
      return uint16_t(x + newNlocals_);
    return uint16_t(x);
  }
  uint16_t W(int i) {
    if (i < 0 || !widen_) return uint16_t(i);
    return uint16_t(widen_fp_index(minfo_, minfo_->double_vector, i));
  }
  uint16_t fpLocal(int index, const char* trace) {
    const uint16_t w = W(index);
    if (w != index && index >= 0) jit_method_debug_printf(minfo_, trace, index, int(w));
    return uint16_t(nlocals_ + maxInt_ + w);
  }
  void form(quadruple& q, uint16_t f, uint16_t motion) { q.flags = uint16_t((q.flags & ~0xF003u) | f | motion); }
  void remove(codeattribute* c) {
    c->op = OPC_OTHERS | OTHERS_OP_NOP << 16;
    memset(c->word, 0, sizeof c->word);
    c->word[4] = uint32_t(-1);
    c->operand = c->operand2 = 0;
    c->local = 0;
    c->q.flags |= QUAD_REMOVED;
  }
  int argumentList(codeattribute** slot, bool virtualCall);
  int triv_invoke_translate(bbattribute* bb, int* index);
  bool dropPlaceholders(bbattribute* bb, int i);
  static bool isTrivialCall(const codeattribute* c) {
    const uint32_t opc = Get_OPC(c->op);
    return opc >= OPC_IINVOKE && opc <= OPC_VINVOKE && (c->op & CATTR_TRIVIAL_INVOKE);
  }

  methodinformation* minfo_;
  bool widen_ = false;
  int nlocals_ = 0, maxInt_ = 0, newNlocals_ = 0;
  // Positions of the record being converted.
  uint16_t t_ = 0, r_ = 0, f_ = 0, f2_ = 0, g_ = 0;
};

int Generation::argumentList(codeattribute** slot, bool virtualCall) {
  codeattribute* c = *slot;
  const int n = c->operand2 & 0xFF;
  quadruple& q = c->q;
  const uint16_t prepared = q.first.data;
  q.list = nullptr;
  if (virtualCall) {
    JIT_CHECK(n != 0);
    if (add_source_unit(uint16_t(TP_SADDRESS << 4 | MC_LOCAL), uint16_t(prepared + nlocals_), slot, minfo_)) return 1;
  } else if (n == 0) {
    form(q, OPERANDS_NONE, 0x3000);
    return 0;
  }
  const stackmap* map = c->map;
  JIT_CHECK(map && map->count >= n);
  int ic = 0, fc = 0;
  for (int p = 0; p < n; ++p) {
    const stackmap_entry& e = map->entries[map->count - n + p];
    int fail = 0;
    switch (e.attrib) {
      case LREG_INT_TYPE: fail = add_argument_unit(TP_INT << 4, p, ic++, 0, 0, slot, minfo_); break;
      case LREG_REF_TYPE: case LREG_REF_TYPE | LREG_OBJ_TYPE: case LREG_REF_TYPE | LREG_ARRAY_TYPE:
        fail = add_argument_unit(TP_OBJECT << 4, p, ic++, 0, 0, slot, minfo_);
        break;
      case LREG_LONG1_TYPE:
        JIT_CHECK(p + 1 < n && map->entries[map->count - n + p + 1].attrib == LREG_LONG2_TYPE);
        fail = add_argument_unit(TP_LONG << 4, p, ic++, 0, 0, slot, minfo_);
        break;
      case LREG_LONG2_TYPE: ++ic; break;
      case LREG_FLOAT_TYPE: fail = add_argument_unit(TP_FLOAT << 4, p, fc++, 0, 0, slot, minfo_); break;
      case LREG_DOUBLE1_TYPE:
        JIT_CHECK(p + 1 < n && map->entries[map->count - n + p + 1].attrib == LREG_DOUBLE2_TYPE);
        fail = add_argument_unit(TP_DOUBLE << 4, p, fc++, 0, 0, slot, minfo_);
        break;
      case LREG_DOUBLE2_TYPE: break;
      default: JIT_CHECK(!"argument type");
    }
    if (fail) return 1;
  }
  if (virtualCall) {
    JIT_CHECK(ic != 0);
    q.list->byte1 = ic == 1 ? 0x7E : ic == 2 ? 0x7C : 0x78;
  }
  form(q, OPERANDS_LIST, 0x3000);
  return 0;
}

int Generation::convert(bbattribute* bb, int* index) {
  const int i = *index;
  codeattribute** slot = &bb->code[i];
  codeattribute* c = *slot;
  quadruple& q = c->q;
  const uint32_t opc = Get_OPC(c->op);
  const bool unresolved = (c->op & CATTR_UNRESOLVED) != 0;
  const uint16_t motionOrNone = unresolved ? 0 : kMotionAll;
  const uint16_t motion3OrNone = unresolved ? 0 : 0x3000;
  t_ = uint16_t(nlocals_ + c->int_in);
  r_ = uint16_t(nlocals_ + c->int_out);
  f_ = fpLocal(c->fp_in, "FP_IN: use double index %d -> %d\n");
  f2_ = fpLocal(c->fp_in - 1, "FP_IN: use double index %d -> %d\n");
  g_ = fpLocal(c->fp_out, "FP_OUT: use double index %d -> %d\n");
  // Prepared data of the transformation's records.
  const uint16_t pd = q.destination.data, p1 = q.first.data, p2 = q.second.data;
  const uint16_t n = uint16_t(nlocals_);
  auto fpPrepared = [&](uint16_t v) { return uint16_t(nlocals_ + maxInt_ + W(int16_t(v))); };
  clearUnit(q.work);
  auto one = [&](uint16_t dt, uint16_t dm, uint16_t dd, uint16_t st, uint16_t sm, uint16_t sd, uint16_t motion) {
    if (dt == TP_NOTYPE && dm == MC_NOT_USE) clearUnit(q.destination); else set_quad_unit(q.destination, dt, dm, dd);
    set_quad_unit(q.first, st, sm, sd);
    clearUnit(q.second);
    form(q, OPERANDS_ONE, motion);
  };
  auto two = [&](uint16_t dt, uint16_t dm, uint16_t dd, uint16_t at, uint16_t ad, uint16_t bt, uint16_t bd,
                 uint16_t motion) {
    if (dt == TP_NOTYPE && dm == MC_NOT_USE) clearUnit(q.destination); else set_quad_unit(q.destination, dt, dm, dd);
    set_quad_unit(q.first, at, MC_LOCAL, ad);
    set_quad_unit(q.second, bt, MC_LOCAL, bd);
    form(q, OPERANDS_TWO, motion);
  };
  auto none = [&](uint16_t motion) {
    clearUnit(q.destination);
    clearUnit(q.first);
    clearUnit(q.second);
    form(q, OPERANDS_NONE, motion);
  };
  auto list = [&](uint16_t dt, uint16_t dd, std::initializer_list<std::pair<uint16_t, uint16_t>> sources,
                  uint16_t motion) {
    if (dt == TP_NOTYPE) clearUnit(q.destination); else set_quad_unit(q.destination, dt, MC_LOCAL, dd);
    q.list = nullptr;
    for (const auto& s : sources)
      if (add_source_unit(uint16_t(s.first << 4 | MC_LOCAL), s.second, slot, minfo_)) return 1;
    clearUnit(q.second);
    form(q, OPERANDS_LIST, motion);
    return 0;
  };
  auto storeAfterMove = [&](uint32_t moveOpc) {
    if (i == 0) return;
    codeattribute* prev = bb->code[i - 1];
    if (Get_OPC(prev->op) != moveOpc || (prev->q.flags & QUAD_REMOVED)) return;
    if (unitClass(prev->q.first) != MC_LOCAL || unitClass(q.first) != MC_LOCAL) return;
    if (q.first.data != prev->q.destination.data) return;
    q.first.data = prev->q.first.data;
    remove(prev);
  };
  const int32_t imm = int32_t(q.imm);
  switch (opc) {
    case OPC_ILOAD: one(TP_INT, MC_LOCAL, r_, TP_INT, MC_LOCAL, L(c->local), kMotionAll); break;
    case OPC_LLOAD: one(TP_LONG, MC_LOCAL, uint16_t(r_ - 1), TP_LONG, MC_LOCAL, L(c->local), kMotionAll); break;
    case OPC_ALOAD: one(TP_OBJECT, MC_LOCAL, r_, TP_OBJECT, MC_LOCAL, L(c->local), kMotionAll); break;
    case OPC_FLOAD: one(TP_FLOAT, MC_LOCAL, g_, TP_FLOAT, MC_LOCAL, uint16_t(c->local), kMotionAll); break;
    case OPC_DLOAD: one(TP_DOUBLE, MC_LOCAL, g_, TP_DOUBLE, MC_LOCAL, uint16_t(c->local), kMotionAll); break;
    case OPC_ISTORE: one(TP_INT, MC_LOCAL, L(c->local), TP_INT, MC_LOCAL, t_, kMotionAll); storeAfterMove(OPC_IMOVE); break;
    case OPC_LSTORE:
      one(TP_LONG, MC_LOCAL, L(c->local), TP_LONG, MC_LOCAL, uint16_t(t_ - 1), kMotionAll);
      storeAfterMove(OPC_LMOVE);
      break;
    case OPC_ASTORE: one(TP_OBJECT, MC_LOCAL, L(c->local), TP_OBJECT, MC_LOCAL, t_, kMotionAll); storeAfterMove(OPC_AMOVE); break;
    case OPC_FSTORE: one(TP_FLOAT, MC_LOCAL, uint16_t(c->local), TP_FLOAT, MC_LOCAL, f_, kMotionAll); storeAfterMove(OPC_FMOVE); break;
    case OPC_DSTORE: one(TP_DOUBLE, MC_LOCAL, uint16_t(c->local), TP_DOUBLE, MC_LOCAL, f_, kMotionAll); storeAfterMove(OPC_DMOVE); break;
    case OPC_ICONST:
      set_quad_unit(q.destination, TP_INT, MC_LOCAL, r_);
      literal(q.first, TP_INT, imm);
      clearUnit(q.second);
      form(q, OPERANDS_ONE, kMotionAll);
      break;
    case OPC_LCONST: {
      set_quad_unit(q.destination, TP_LONG, MC_LOCAL, uint16_t(r_ - 1));
      int32_t low = 0, high = 0;
      if (imm == -1 || imm == 0) {
        low = -imm;
      } else {
        // The constant-pool pair: its high word first.
        const auto* pair = reinterpret_cast<const int32_t*>(uintptr_t(q.imm));
        high = pair[0];
        low = pair[1];
      }
      if (high == 0 && low >= 0 && low <= 65535)
        set_quad_unit(q.first, TP_LONG, MC_POS_LITERAL, uint16_t(low));
      else if (high == -1 && low >= -65535 && low <= -1)
        set_quad_unit(q.first, TP_LONG, MC_NEG_LITERAL, uint16_t(-low));
      else
        set_quad_unit(q.first, TP_LONG, MC_GENCONST, 0xFFFF);
      clearUnit(q.second);
      form(q, OPERANDS_ONE, kMotionAll);
      break;
    }
    case OPC_FCONST:
    case OPC_DCONST: {
      const uint16_t type = opc == OPC_FCONST ? TP_FLOAT : TP_DOUBLE;
      set_quad_unit(q.destination, type, MC_LOCAL, g_);
      const int limit = opc == OPC_FCONST ? -2 : -1;
      if (imm <= 0 && imm >= limit)
        set_quad_unit(q.first, type, MC_POS_LITERAL, uint16_t(-imm));
      else
        set_quad_unit(q.first, type, MC_GENCONST, 0xFFFF);
      clearUnit(q.second);
      form(q, OPERANDS_ONE, kMotionAll);
      break;
    }
    case OPC_ACONST:
      set_quad_unit(q.destination, TP_OBJECT, MC_LOCAL, r_);
      if (c->operand == 0 && imm == 0)
        set_quad_unit(q.first, TP_OBJECT, MC_POS_LITERAL, 0);
      else
        set_quad_unit(q.first, TP_SADDRESS, MC_GENCONST, uint16_t(q.imm & 0xFFFF));
      if (c->operand != 0) {
        set_quad_unit(q.second, TP_INT, MC_POS_LITERAL, c->cfield_offset);
        form(q, OPERANDS_TWO, kMotionAll);
        c->op = (c->op & ~0xFFu) | OPC_CLASSFIELDLOAD;
      } else {
        clearUnit(q.second);
        form(q, OPERANDS_ONE, kMotionAll);
      }
      break;
    case OPC_SCONST:
      // The string itself is the constant once quadruples exist; word 2
      // keeps its constant-pool slot, which a use may read it from.
      if (!unresolved) {
        c->word[2] = q.imm;
        q.imm = c->word[5];
      }
      one(TP_OBJECT, MC_LOCAL, r_, TP_OBJECT, MC_GENCONST, 0xFFFF, kMotionAll);
      break;
    case OPC_IINC:
      set_quad_unit(q.destination, TP_INT, MC_LOCAL, L(c->local));
      set_quad_unit(q.first, TP_INT, MC_LOCAL, L(c->local));
      literal(q.second, TP_INT, int16_t(c->operand2));
      form(q, OPERANDS_TWO, kMotionAll);
      c->op = (c->op & ~0xFFu) | OPC_IOP2;
      c->operand = SUBOP_ADD;
      break;
    case OPC_IOP2: {
      const uint16_t m = (c->operand == SUBOP_DIV || c->operand == SUBOP_REM) ? 0x3000 : kMotionAll;
      two(TP_INT, MC_LOCAL, r_, TP_INT, uint16_t(t_ - 1), TP_INT, t_, m);
      break;
    }
    case OPC_IOP1: {
      one(TP_INT, MC_LOCAL, r_, TP_INT, MC_LOCAL, t_, kMotionAll);
      if (i > 0 && i < bb->n_code - 1 && Get_OPC(bb->code[i - 1]->op) == OPC_ILOAD &&
          Get_OPC(bb->code[i + 1]->op) == OPC_ISTORE) {
        JIT_CHECK_TEXT(minfo_->local_var_tbl != nullptr, "local_var_tbl != NULL");
        const int a = bb->code[i - 1]->local, b = bb->code[i + 1]->local;
        const lvar_entry* table = minfo_->local_var_tbl;
        const bool aBool = !(table[a].attrib & LREG_NONBOOL);
        if (c->operand == SUBOP_I2Z && a == b && aBool) {
          remove(bb->code[i - 1]);
          remove(c);
          remove(bb->code[i + 1]);
        } else if (c->operand == SUBOP_NOT && aBool && (a == b || !(table[b].attrib & LREG_NONBOOL))) {
          c->operand = SUBOP_BOOLNOT;
        }
      }
      break;
    }
    case OPC_LOP2: {
      const uint16_t m = (c->operand == SUBOP_DIV || c->operand == SUBOP_REM) ? 0x3000 : kMotionAll;
      two(TP_LONG, MC_LOCAL, uint16_t(r_ - 1), TP_LONG, uint16_t(t_ - 3), TP_LONG, uint16_t(t_ - 1), m);
      break;
    }
    case OPC_LOP15: two(TP_LONG, MC_LOCAL, uint16_t(r_ - 1), TP_LONG, uint16_t(t_ - 2), TP_INT, t_, kMotionAll); break;
    case OPC_LOP1: one(TP_LONG, MC_LOCAL, uint16_t(r_ - 1), TP_LONG, MC_LOCAL, uint16_t(t_ - 1), kMotionAll); break;
    case OPC_FOP2: two(TP_FLOAT, MC_LOCAL, g_, TP_FLOAT, f2_, TP_FLOAT, f_, kMotionAll); break;
    case OPC_FOP1: one(TP_FLOAT, MC_LOCAL, g_, TP_FLOAT, MC_LOCAL, f_, kMotionAll); break;
    case OPC_DOP2: two(TP_DOUBLE, MC_LOCAL, g_, TP_DOUBLE, f2_, TP_DOUBLE, f_, kMotionAll); break;
    case OPC_DOP1: one(TP_DOUBLE, MC_LOCAL, g_, TP_DOUBLE, MC_LOCAL, f_, kMotionAll); break;
    case OPC_I2L: one(TP_LONG, MC_LOCAL, uint16_t(r_ - 1), TP_INT, MC_LOCAL, t_, kMotionAll); break;
    case OPC_I2F: one(TP_FLOAT, MC_LOCAL, g_, TP_INT, MC_LOCAL, t_, kMotionAll); break;
    case OPC_I2D: one(TP_DOUBLE, MC_LOCAL, g_, TP_INT, MC_LOCAL, t_, kMotionAll); break;
    case OPC_L2I: one(TP_INT, MC_LOCAL, r_, TP_LONG, MC_LOCAL, uint16_t(t_ - 1), kMotionAll); break;
    case OPC_L2F: one(TP_FLOAT, MC_LOCAL, g_, TP_LONG, MC_LOCAL, uint16_t(t_ - 1), kMotionAll); break;
    case OPC_L2D: one(TP_DOUBLE, MC_LOCAL, g_, TP_LONG, MC_LOCAL, uint16_t(t_ - 1), kMotionAll); break;
    case OPC_F2I: one(TP_INT, MC_LOCAL, r_, TP_FLOAT, MC_LOCAL, f_, kMotionAll); break;
    case OPC_F2L: one(TP_LONG, MC_LOCAL, uint16_t(r_ - 1), TP_FLOAT, MC_LOCAL, f_, kMotionAll); break;
    case OPC_F2D: one(TP_DOUBLE, MC_LOCAL, g_, TP_FLOAT, MC_LOCAL, f_, kMotionAll); break;
    case OPC_D2I: one(TP_INT, MC_LOCAL, r_, TP_DOUBLE, MC_LOCAL, f_, kMotionAll); break;
    case OPC_D2L: one(TP_LONG, MC_LOCAL, uint16_t(r_ - 1), TP_DOUBLE, MC_LOCAL, f_, kMotionAll); break;
    case OPC_D2F: one(TP_FLOAT, MC_LOCAL, g_, TP_DOUBLE, MC_LOCAL, f_, kMotionAll); break;
    case OPC_ICMP1: one(TP_NOTYPE, MC_NOT_USE, 0, TP_INT, MC_LOCAL, t_, kMotionAll); break;
    case OPC_ICMP2: two(TP_NOTYPE, MC_NOT_USE, 0, TP_INT, uint16_t(t_ - 1), TP_INT, t_, kMotionAll); break;
    case OPC_ACMP1: one(TP_NOTYPE, MC_NOT_USE, 0, TP_OBJECT, MC_LOCAL, t_, kMotionAll); break;
    case OPC_ACMP2: two(TP_NOTYPE, MC_NOT_USE, 0, TP_OBJECT, uint16_t(t_ - 1), TP_OBJECT, t_, kMotionAll); break;
    case OPC_LCMP2: case OPC_FCMP2: case OPC_DCMP2: {
      if (opc == OPC_LCMP2)
        two(TP_INT, MC_LOCAL, r_, TP_LONG, uint16_t(t_ - 3), TP_LONG, uint16_t(t_ - 1), kMotionAll);
      else
        two(TP_INT, MC_LOCAL, r_, opc == OPC_FCMP2 ? TP_FLOAT : TP_DOUBLE, f2_, opc == OPC_FCMP2 ? TP_FLOAT : TP_DOUBLE,
            f_, kMotionAll);
      if (i + 1 < bb->n_code && Get_OPC(bb->code[i + 1]->op) == OPC_ICMP1) {
        codeattribute* branch = bb->code[i + 1];
        if (opc != OPC_LCMP2) c->operand2 = c->operand;
        c->operand = branch->operand;
        c->word[1] = branch->word[1];
        c->op = (c->op & ~0xFFu) | (opc == OPC_LCMP2 ? OPC_LCMP2_JMP : opc == OPC_FCMP2 ? OPC_FCMP2_JMP : OPC_DCMP2_JMP);
        clearUnit(q.destination);
        remove(branch);
        clearUnit(branch->q.destination);
        clearUnit(branch->q.first);
        clearUnit(branch->q.second);
        clearUnit(branch->q.work);
        form(branch->q, OPERANDS_NONE, kMotionAll);
        ++*index;
      }
      break;
    }
    case OPC_SWITCH: one(TP_NOTYPE, MC_NOT_USE, 0, TP_INT, MC_LOCAL, t_, kMotionAll); break;
    case OPC_GOTO: {
      const uint32_t kind = opcodeKind(c->op);
      JIT_CHECK(kind <= 6);
      // The stack base served the stack mapping; the later passes may merge
      // its block away.
      c->operand = 0;
      if (kind <= 1) {
        none(kMotionAll);
        break;
      }
      static const uint32_t kMove[] = {0, 0, OPC_IMOVE, OPC_LMOVE, OPC_FMOVE, OPC_DMOVE, OPC_AMOVE};
      static const uint16_t kType[] = {0, 0, TP_INT, TP_LONG, TP_FLOAT, TP_DOUBLE, TP_OBJECT};
      const bool fp = kind == 4 || kind == 5;
      const uint16_t from = fp ? f_ : kind == 3 ? uint16_t(t_ - 1) : t_;
      const uint16_t to = fp ? g_ : kind == 3 ? uint16_t(r_ - 1) : r_;
      if (from == to) {
        none(kMotionAll);
        break;
      }
      one(kType[kind], MC_LOCAL, to, kType[kind], MC_LOCAL, from, kMotionAll);
      c->op = (c->op & ~0xFFu) | kMove[kind];
      break;
    }
    case OPC_JSR:
      set_quad_unit(q.destination, TP_OBJECT, MC_LOCAL, uint16_t(t_ + 1));
      clearUnit(q.first);
      clearUnit(q.second);
      form(q, OPERANDS_NONE, kMotionAll);
      break;
    case OPC_IRETURN: case OPC_ARETURN: {
      const uint16_t type = opc == OPC_IRETURN ? TP_INT : TP_OBJECT;
      one(type, MC_RETVAL, 0, type, MC_LOCAL, t_, kMotionAll);
      q.first.byte1 = 1;
      q.first.tag |= kRegisterRequired;
      break;
    }
    case OPC_LRETURN: one(TP_LONG, MC_RETVAL, 0, TP_LONG, MC_LOCAL, uint16_t(t_ - 1), kMotionAll); break;
    case OPC_FRETURN: one(TP_FLOAT, MC_RETVAL, 0, TP_FLOAT, MC_LOCAL, f_, kMotionAll); break;
    case OPC_DRETURN: one(TP_DOUBLE, MC_RETVAL, 0, TP_DOUBLE, MC_LOCAL, f_, kMotionAll); break;
    case OPC_ATHROW: one(TP_NOTYPE, MC_NOT_USE, 0, TP_OBJECT, MC_LOCAL, t_, 0x3000); break;
    case OPC_OTHERS:
      switch (opcodeKind(c->op)) {
        case OTHERS_OP_RETURN: case OTHERS_OP_BREAKPOINT: none(kMotionAll); break;
        case OTHERS_OP_RET: one(TP_NOTYPE, MC_NOT_USE, 0, TP_OBJECT, MC_LOCAL, L(c->local), kMotionAll); break;
        case 3: {
          // The class to initialise, in the two operand halves.
          none(0);
          q.imm = uint32_t(c->operand | uint32_t(c->operand2) << 16);
          c->op = (c->op & ~0xF00FFu) | OPC_CLSINITIALIZE;
          break;
        }
        case OTHERS_OP_NOP:
          none(kMotionAll);
          q.flags |= QUAD_REMOVED;
          break;
        default:
          jit_method_debug_printf(minfo_, "Bad SUBOPCODE for OPC_OTHERS no=%d\n", int(opcodeKind(c->op)));
          JIT_CHECK(!"OTHERS operation");
      }
      break;
    case OPC_NEW: {
      const auto* cb = reinterpret_cast<const ClassClass*>(uintptr_t(c->word[5]));
      clearUnit(q.first);
      clearUnit(q.second);
      set_quad_unit(q.destination, TP_OBJECT, MC_LOCAL, r_);
      form(q, OPERANDS_NONE, !unresolved && classInitialised(cb) ? kMotionAll : 0);
      break;
    }
    case OPC_CHECKCAST:
      one(TP_NOTYPE, MC_NOT_USE, 0, TP_OBJECT, MC_LOCAL, t_, (c->op & CATTR_NO_NULLCHECK) ? 0x3000 : 0x1000);
      break;
    case OPC_INSTANCEOF: one(TP_INT, MC_LOCAL, r_, TP_OBJECT, MC_LOCAL, t_, motionOrNone); break;
    case OPC_MONITOR: one(TP_NOTYPE, MC_NOT_USE, 0, TP_OBJECT, MC_LOCAL, t_, 0x3000); break;
    case OPC_IGETFIELD: one(TP_INT, MC_LOCAL, r_, TP_OBJECT, MC_LOCAL, t_, motionOrNone); break;
    case OPC_AGETFIELD: one(TP_OBJECT, MC_LOCAL, r_, TP_OBJECT, MC_LOCAL, t_, motionOrNone); break;
    case OPC_LGETFIELD: one(TP_LONG, MC_LOCAL, uint16_t(r_ - 1), TP_OBJECT, MC_LOCAL, t_, motionOrNone); break;
    case OPC_FGETFIELD: one(TP_FLOAT, MC_LOCAL, g_, TP_OBJECT, MC_LOCAL, t_, motionOrNone); break;
    case OPC_DGETFIELD: one(TP_DOUBLE, MC_LOCAL, g_, TP_OBJECT, MC_LOCAL, t_, motionOrNone); break;
    case OPC_IPUTFIELD: case OPC_LPUTFIELD: case OPC_FPUTFIELD: case OPC_DPUTFIELD: case OPC_APUTFIELD: {
      static const uint16_t kType[] = {TP_INT, TP_LONG, TP_FLOAT, TP_DOUBLE, TP_OBJECT};
      const uint16_t type = kType[opc - OPC_IPUTFIELD];
      if (q.flags2 & CFLAG_PREPARED) {
        clearUnit(q.destination);
        set_quad_unit(q.first, TP_OBJECT, MC_LOCAL, uint16_t(p1 + n));
        set_quad_unit(q.second, type, MC_POS_LITERAL, p2);
        form(q, OPERANDS_TWO, motionOrNone);
        break;
      }
      switch (opc) {
        case OPC_IPUTFIELD: two(TP_NOTYPE, MC_NOT_USE, 0, TP_OBJECT, uint16_t(t_ - 1), TP_INT, t_, motionOrNone); break;
        case OPC_APUTFIELD: two(TP_NOTYPE, MC_NOT_USE, 0, TP_OBJECT, uint16_t(t_ - 1), TP_OBJECT, t_, motionOrNone); break;
        case OPC_LPUTFIELD:
          two(TP_NOTYPE, MC_NOT_USE, 0, TP_OBJECT, uint16_t(t_ - 2), TP_LONG, uint16_t(t_ - 1), motionOrNone);
          break;
        default: two(TP_NOTYPE, MC_NOT_USE, 0, TP_OBJECT, t_, type, f_, motionOrNone); break;
      }
      break;
    }
    case OPC_IGETSTATIC: case OPC_LGETSTATIC: case OPC_FGETSTATIC: case OPC_DGETSTATIC: case OPC_AGETSTATIC: {
      static const uint16_t kType[] = {TP_INT, TP_LONG, TP_FLOAT, TP_DOUBLE, TP_OBJECT};
      const int family = int(opc - OPC_IGETSTATIC);
      const uint16_t dest = family == 1 ? uint16_t(r_ - 1) : (family == 2 || family == 3) ? g_ : r_;
      clearUnit(q.first);
      clearUnit(q.second);
      set_quad_unit(q.destination, kType[family], MC_LOCAL, dest);
      form(q, OPERANDS_NONE, motionOrNone);
      break;
    }
    case OPC_IPUTSTATIC: case OPC_LPUTSTATIC: case OPC_FPUTSTATIC: case OPC_DPUTSTATIC: case OPC_APUTSTATIC: {
      static const uint16_t kType[] = {TP_INT, TP_LONG, TP_FLOAT, TP_DOUBLE, TP_OBJECT};
      const int family = int(opc - OPC_IPUTSTATIC);
      const uint16_t from = family == 1 ? uint16_t(t_ - 1) : (family == 2 || family == 3) ? f_ : t_;
      one(TP_NOTYPE, MC_NOT_USE, 0, kType[family], MC_LOCAL, from, motionOrNone);
      break;
    }
    case OPC_IALOAD: two(TP_INT, MC_LOCAL, r_, TP_OBJECT, uint16_t(t_ - 1), TP_INT, t_, kMotionAll); break;
    case OPC_AALOAD: two(TP_OBJECT, MC_LOCAL, r_, TP_OBJECT, uint16_t(t_ - 1), TP_INT, t_, kMotionAll); break;
    case OPC_LALOAD: two(TP_LONG, MC_LOCAL, uint16_t(r_ - 1), TP_OBJECT, uint16_t(t_ - 1), TP_INT, t_, kMotionAll); break;
    case OPC_FALOAD: two(TP_FLOAT, MC_LOCAL, g_, TP_OBJECT, uint16_t(t_ - 1), TP_INT, t_, kMotionAll); break;
    case OPC_DALOAD: two(TP_DOUBLE, MC_LOCAL, g_, TP_OBJECT, uint16_t(t_ - 1), TP_INT, t_, kMotionAll); break;
    case OPC_IASTORE: case OPC_LASTORE: case OPC_FASTORE: case OPC_DASTORE: case OPC_AASTORE: {
      if (opc != OPC_AASTORE && (q.flags2 & CFLAG_PREPARED)) {
        clearUnit(q.destination);
        q.list->data = uint16_t(q.list->data + n);
        form(q, OPERANDS_LIST, kMotionAll);
        break;
      }
      int fail = 0;
      switch (opc) {
        case OPC_IASTORE: fail = list(TP_NOTYPE, 0, {{TP_OBJECT, uint16_t(t_ - 2)}, {TP_INT, uint16_t(t_ - 1)}, {TP_INT, t_}}, kMotionAll); break;
        case OPC_AASTORE: fail = list(TP_NOTYPE, 0, {{TP_OBJECT, uint16_t(t_ - 2)}, {TP_INT, uint16_t(t_ - 1)}, {TP_OBJECT, t_}}, kMotionAll); break;
        case OPC_LASTORE: fail = list(TP_NOTYPE, 0, {{TP_OBJECT, uint16_t(t_ - 3)}, {TP_INT, uint16_t(t_ - 2)}, {TP_LONG, uint16_t(t_ - 1)}}, kMotionAll); break;
        case OPC_FASTORE: fail = list(TP_NOTYPE, 0, {{TP_OBJECT, uint16_t(t_ - 1)}, {TP_INT, t_}, {TP_FLOAT, f_}}, kMotionAll); break;
        default: fail = list(TP_NOTYPE, 0, {{TP_OBJECT, uint16_t(t_ - 1)}, {TP_INT, t_}, {TP_DOUBLE, f_}}, kMotionAll); break;
      }
      if (fail) return 1;
      break;
    }
    case OPC_ARRAYLENGTH: one(TP_INT, MC_LOCAL, r_, TP_OBJECT, MC_LOCAL, t_, kMotionAll); break;
    case OPC_NEWARRAY:
      if ((q.flags2 & CFLAG_LENGTH_KNOWN) && i > 0)
        one(TP_OBJECT, MC_LOCAL, r_, TP_INT, MC_POS_LITERAL, uint16_t(bb->code[i - 1]->q.imm & 0xFFFF), 0x3000);
      else
        one(TP_OBJECT, MC_LOCAL, r_, TP_INT, MC_LOCAL, t_, 0x3000);
      break;
    case OPC_ANEWARRAY: one(TP_OBJECT, MC_LOCAL, r_, TP_INT, MC_LOCAL, t_, motion3OrNone); break;
    case OPC_MULTIANEWARRAY: {
      const int dims = c->operand2;
      if (dims == 0) {
        none(motion3OrNone);
        set_quad_unit(q.destination, TP_OBJECT, MC_LOCAL, r_);
      } else if (dims == 1) {
        one(TP_OBJECT, MC_LOCAL, r_, TP_INT, MC_LOCAL, t_, motion3OrNone);
      } else if (dims == 2) {
        two(TP_OBJECT, MC_LOCAL, r_, TP_INT, uint16_t(t_ - 1), TP_INT, t_, motion3OrNone);
      } else {
        set_quad_unit(q.destination, TP_OBJECT, MC_LOCAL, r_);
        q.list = nullptr;
        for (int d = dims - 1; d >= 0; --d)
          if (add_source_unit(uint16_t(TP_INT << 4 | MC_LOCAL), uint16_t(t_ - d), slot, minfo_)) return 1;
        clearUnit(q.second);
        form(q, OPERANDS_LIST, motion3OrNone);
      }
      break;
    }
    case OPC_IINVOKE: case OPC_LINVOKE: case OPC_FINVOKE: case OPC_DINVOKE: case OPC_AINVOKE: case OPC_VINVOKE: {
      const uint32_t kind = opcodeKind(c->op);
      static const uint16_t kType[] = {TP_INT, TP_LONG, TP_FLOAT, TP_DOUBLE, TP_OBJECT};
      if (opc == OPC_VINVOKE) {
        clearUnit(q.destination);
      } else {
        const int family = int(opc - OPC_IINVOKE);
        const uint16_t dest = family == 1 ? uint16_t(r_ - 1) : (family == 2 || family == 3) ? g_ : r_;
        set_quad_unit(q.destination, kType[family], MC_LOCAL, dest);
      }
      clearUnit(q.second);
      if (argumentList(slot, kind >= INVOKE_OP_VIRTUAL && kind <= INVOKE_OP_VIRTUAL_OBJECT_QUICK)) return 1;
      break;
    }
    case OPC_IARGCOPY: case OPC_AARGCOPY: case OPC_LARGCOPY: case OPC_FARGCOPY: case OPC_DARGCOPY: {
      const uint16_t type = opc == OPC_IARGCOPY ? TP_INT : opc == OPC_AARGCOPY ? TP_OBJECT : opc == OPC_LARGCOPY ? TP_LONG
                            : opc == OPC_FARGCOPY ? TP_FLOAT : TP_DOUBLE;
      const bool fp = type == TP_FLOAT || type == TP_DOUBLE;
      one(type, MC_ARGUMENT, pd, type, MC_LOCAL, fp ? fpPrepared(p1) : uint16_t(p1 + n), kMotionAll);
      const int reg = pd & 0xFF;
      if ((opc == OPC_IARGCOPY || opc == OPC_AARGCOPY) && reg <= 2) {
        q.first.byte1 = uint8_t(1 << reg);
        q.first.tag |= kRegisterRequired;
      }
      if (fp || reg > 2) minfo_->method_attrib |= MATTR_ARGUMENT_IN_MEMORY;
      break;
    }
    case OPC_ILOCALCOPY: case OPC_ALOCALCOPY: case OPC_LLOCALCOPY: {
      const uint16_t type = opc == OPC_ILOCALCOPY ? TP_INT : opc == OPC_ALOCALCOPY ? TP_OBJECT : TP_LONG;
      const int bound = opc == OPC_LLOCALCOPY ? 1 : 2;
      uint16_t d = pd;
      if (minfo_->n_expand_locals_by_arg != 0 && (d & 0xFF) <= bound) d = uint16_t(d + newNlocals_);
      set_quad_unit(q.destination, type, MC_LOCAL, d);
      clearUnit(q.second);
      form(q, OPERANDS_ONE, 0);
      break;
    }
    case OPC_FLOCALCOPY: case OPC_DLOCALCOPY:
      set_quad_unit(q.destination, opc == OPC_FLOCALCOPY ? TP_FLOAT : TP_DOUBLE, MC_LOCAL, pd);
      clearUnit(q.second);
      form(q, OPERANDS_ONE, kMotionAll);
      break;
    case OPC_IMOVE: case OPC_LMOVE: case OPC_AMOVE: {
      const uint16_t type = opc == OPC_IMOVE ? TP_INT : opc == OPC_LMOVE ? TP_LONG : TP_OBJECT;
      one(type, MC_LOCAL, uint16_t(pd + n), type, MC_LOCAL, uint16_t(p1 + n), kMotionAll);
      break;
    }
    case OPC_FMOVE: case OPC_DMOVE: {
      const uint16_t type = opc == OPC_FMOVE ? TP_FLOAT : TP_DOUBLE;
      one(type, MC_LOCAL, fpPrepared(pd), type, MC_LOCAL, fpPrepared(p1), kMotionAll);
      break;
    }
    case OPC_POP: case OPC_POP2:
      none(kMotionAll);
      q.flags |= QUAD_REMOVED;
      break;
    case OPC_POPN:
      JIT_CHECK(r_ < t_);
      if (c->op & CATTR_NO_NULLCHECK) {
        none(kMotionAll);
        remove(c);
        break;
      }
      one(TP_NOTYPE, MC_NOT_USE, 0, TP_OBJECT, MC_LOCAL, t_, 0x1000);
      c->op = (c->op & ~0xFFu) | OPC_NULLCHECK;
      q.flags2 |= CFLAG_FROM_POP;
      break;
    case OPC_NULLCHECK: one(TP_NOTYPE, MC_NOT_USE, 0, TP_OBJECT, MC_LOCAL, uint16_t(p1 + n), 0x1000); break;
    case OPC_SIZELOAD:
      one(TP_INT, MC_LOCAL, uint16_t(pd + n), TP_OBJECT, MC_LOCAL, uint16_t(p1 + n), kMotionAll);
      c->op = (c->op & ~0xFFu) | OPC_ARRAYLENGTH;
      break;
    case OPC_SIZECHECK: case OPC_SIZECHECK_RANGE:
      two(TP_NOTYPE, MC_NOT_USE, 0, TP_INT, uint16_t(p1 + n), TP_INT, uint16_t(p2 + n), 0x2000);
      set_quad_unit(q.destination, TP_OBJECT, MC_NOT_USE, 0xFFFF);
      break;
    case OPC_TARGETTYPELOAD:
      two(TP_INT, MC_LOCAL, uint16_t(pd + n), TP_EADDRESS, uint16_t(p1 + n), TP_INT, uint16_t(p2 + n), kMotionAll);
      break;
    case OPC_OBJECTLINK:
      clearUnit(q.first);
      clearUnit(q.second);
      set_quad_unit(q.destination, TP_OBJECT, MC_LOCAL, t_);
      form(q, OPERANDS_NONE, 0);
      break;
    case OPC_CLASSTYPECHECK:
      two(TP_NOTYPE, MC_NOT_USE, 0, TP_INT, uint16_t(p1 + n), TP_OBJECT, uint16_t(p2 + n), 0x3000);
      break;
    case OPC_CHA_PATCH: none(kMotionAll); break;
    case OPC_SYNCENTER: case OPC_SYNCEXIT:
      // An inlined synchronized callee's monitor: the enter reads the lock
      // object from its local (a class lock is the word that holds the
      // class) and writes the region's lock record; the exit reads the
      // record. Another kind is a defect of the inliner: the compile stops.
      if (opcodeKind(c->op) == SYNCENTER_OP_CLASS)
        q.imm = uint32_t(uintptr_t(&reinterpret_cast<const methodblock*>(uintptr_t(c->word[1]))->fb.clazz));
      if (!set_sync_units(c, L(c->operand2), L(int32_t(c->word[1])))) {
        jit_method_debug_printf(minfo_, "Bad SUBOPCODE for OPC_SYNC no=%d\n", int(opcodeKind(c->op)));
        return 1;
      }
      break;
    case OPC_BASELOAD: one(TP_EADDRESS, MC_LOCAL, uint16_t(pd + n), TP_OBJECT, MC_LOCAL, uint16_t(p1 + n), kMotionAll); break;
    case OPC_METHODBLOCKLOAD:
      set_quad_unit(q.destination, TP_SADDRESS, MC_LOCAL, uint16_t(pd + n));
      set_quad_unit(q.first, TP_SADDRESS, MC_LOCAL, uint16_t(p1 + n));
      set_quad_unit(q.second, TP_SADDRESS, MC_POS_LITERAL, p2);
      form(q, OPERANDS_TWO, kMotionAll);
      break;
    case OPC_METHODTABLELOAD:
      one(TP_SADDRESS, MC_LOCAL, uint16_t(pd + n), TP_OBJECT, MC_LOCAL, uint16_t(p1 + n), kMotionAll);
      break;
    case OPC_METHODBLOCKCHECK: case OPC_MTADDRESSCHECK:
      one(TP_NOTYPE, MC_NOT_USE, 0, TP_SADDRESS, MC_LOCAL, uint16_t(p1 + n), kMotionAll);
      break;
    case OPC_CLSRESOLVE:
      none(0);
      set_quad_unit(q.destination, TP_SADDRESS, MC_LOCAL, uint16_t(pd + n));
      break;
    case OPC_MEMCOPY: {
      // Source array, source position, destination array, destination
      // position, length; three of them in fixed registers.
      clearUnit(q.destination);
      q.list = nullptr;
      const struct {
        uint16_t type;
        uint16_t depth;
        uint8_t mask;
      } operands[] = {{TP_OBJECT, 4, 1}, {TP_INT, 3, 2}, {TP_OBJECT, 2, 0}, {TP_INT, 1, 0}, {TP_INT, 0, 4}};
      for (const auto& o : operands)
        if (add_source_unit_fixed(uint16_t(o.type << 4 | MC_LOCAL), uint16_t(t_ - o.depth), o.mask, o.mask != 0,
                                  slot, minfo_))
          return 1;
      clearUnit(q.second);
      form(q, OPERANDS_LIST, 0);
      break;
    }
    case OPC_CLSINITIALIZE: {
      none(0);
      const auto* cb = reinterpret_cast<const ClassClass*>(uintptr_t(q.imm));
      if (cb && classInitialised(cb) && strcmp(cb->name, "java/lang/Integer") == 0) q.flags2 |= CFLAG_INTEGER_CLASS;
      break;
    }
    case OPC_LDCTABLE:
      // The entry of the constant table (word 1) for the key on the stack,
      // a value of the table's element type.
      switch (opcodeKind(c->op)) {
        case kElementFloat: one(TP_FLOAT, MC_LOCAL, g_, TP_INT, MC_LOCAL, t_, kMotionAll); break;
        case kElementDouble: one(TP_DOUBLE, MC_LOCAL, g_, TP_INT, MC_LOCAL, t_, kMotionAll); break;
        case kElementInt: one(TP_INT, MC_LOCAL, r_, TP_INT, MC_LOCAL, t_, kMotionAll); break;
        case kElementLong: one(TP_LONG, MC_LOCAL, uint16_t(r_ - 1), TP_INT, MC_LOCAL, t_, kMotionAll); break;
        default: JIT_CHECK(!"LDCTABLE element type");
      }
      break;
    case OPC_ICMOVE_I: case OPC_ACMOVE_I: {
      const uint16_t v = opc == OPC_ICMOVE_I ? TP_INT : TP_OBJECT;
      const uint16_t k = opcodeKind(c->op) == CMOVE_OP_REFERENCES ? TP_OBJECT : TP_INT;
      if (list(v, r_, {{k, uint16_t(t_ - 3)}, {k, uint16_t(t_ - 2)}, {v, uint16_t(t_ - 1)}, {v, t_}}, kMotionAll))
        return 1;
      break;
    }
    case OPC_LCMOVE_I:
      if (list(TP_LONG, uint16_t(r_ - 1),
               {{TP_INT, uint16_t(t_ - 5)}, {TP_INT, uint16_t(t_ - 4)}, {TP_LONG, uint16_t(t_ - 3)}, {TP_LONG, uint16_t(t_ - 1)}},
               kMotionAll))
        return 1;
      break;
    case OPC_FCMOVE_I: case OPC_DCMOVE_I: {
      const uint16_t v = opc == OPC_FCMOVE_I ? TP_FLOAT : TP_DOUBLE;
      if (list(v, g_, {{TP_INT, uint16_t(t_ - 1)}, {TP_INT, t_}, {v, f2_}, {v, f_}}, kMotionAll)) return 1;
      break;
    }
    case OPC_EADDR: two(TP_EADDRESS, MC_LOCAL, r_, TP_OBJECT, uint16_t(t_ - 1), TP_INT, t_, kMotionAll); break;
    // The local of an address load or store is its second operand.
    case OPC_ELOAD: one(TP_EADDRESS, MC_LOCAL, r_, TP_EADDRESS, MC_LOCAL, c->operand2, kMotionAll); break;
    case OPC_ESTORE: one(TP_EADDRESS, MC_LOCAL, c->operand2, TP_EADDRESS, MC_LOCAL, t_, kMotionAll); break;
    case OPC_EALOAD: {
      // The element at the address in a local plus a displacement.
      const auto [type, to] = elementValue(opcodeKind(c->op), r_, g_);
      set_quad_unit(q.destination, type, MC_LOCAL, to);
      set_quad_unit(q.first, TP_EADDRESS, MC_LOCAL, uint16_t(c->local));
      literal(q.second, TP_INT, int16_t(c->operand2));
      form(q, OPERANDS_TWO, kMotionAll);
      break;
    }
    case OPC_EASTORE: {
      const auto [type, from] = elementValue(opcodeKind(c->op), t_, f_);
      clearUnit(q.destination);
      q.list = nullptr;
      unit displacement{};
      literal(displacement, TP_INT, int16_t(c->operand2));
      if (add_source_unit(uint16_t(TP_EADDRESS << 4 | MC_LOCAL), uint16_t(c->local), slot, minfo_) ||
          add_source_unit(displacement.tag, displacement.data, slot, minfo_) ||
          add_source_unit(uint16_t(type << 4 | MC_LOCAL), from, slot, minfo_))
        return 1;
      clearUnit(q.second);
      form(q, OPERANDS_LIST, kMotionAll);
      break;
    }
    case OPC_STLD: {
      // A store of the stack top to a local, converted as the store of its
      // type; with bit 0 of its flags the reference is pinned there instead.
      const uint32_t kind = opcodeKind(c->op);
      if (c->operand2 & 1) {
        JIT_CHECK(kind == kElementRef);
        set_quad_unit(q.destination, TP_OBJECT, MC_LOCAL, L(c->local));
        set_quad_unit(q.first, TP_OBJECT, MC_LOCAL, t_);
        clearUnit(q.second);
        q.flags = uint16_t((q.flags & ~0x3u) | OPERANDS_ONE);
        c->op = (c->op & ~0xFFu) | OPC_PINDOWN;
        break;
      }
      switch (kind) {
        case kElementRef: one(TP_OBJECT, MC_LOCAL, L(c->local), TP_OBJECT, MC_LOCAL, t_, kMotionAll); break;
        case kElementChar: case kElementByte: case kElementShort: case kElementInt:
          one(TP_INT, MC_LOCAL, L(c->local), TP_INT, MC_LOCAL, t_, kMotionAll);
          break;
        case kElementFloat: one(TP_FLOAT, MC_LOCAL, uint16_t(c->local), TP_FLOAT, MC_LOCAL, f_, kMotionAll); break;
        case kElementDouble: one(TP_DOUBLE, MC_LOCAL, uint16_t(c->local), TP_DOUBLE, MC_LOCAL, f_, kMotionAll); break;
        case kElementLong:
          one(TP_LONG, MC_LOCAL, L(c->local), TP_LONG, MC_LOCAL, uint16_t(t_ - 1), kMotionAll);
          break;
        default: JIT_CHECK(!"STLD element type");
      }
      break;
    }
    case OPC_MEMSET: {
      // Fill of an array range: the motion bits follow what is known of
      // the range (bits 21 and 22) and of the array (no null check).
      const bool known = (c->op & kMemsetRangeKnown) == kMemsetRangeKnown;
      const uint16_t motion = (c->op & CATTR_NO_NULLCHECK) ? (known ? kMotionAll : 0x2000) : (known ? 0x1000 : 0);
      if (list(TP_NOTYPE, 0, {{TP_OBJECT, uint16_t(t_ - 2)}, {TP_INT, uint16_t(t_ - 1)}, {TP_INT, t_}}, motion)) return 1;
      break;
    }
    case OPC_SPSET:
      set_quad_unit(q.destination, TP_OBJECT, MC_ARGUMENT, pd);
      clearUnit(q.second);
      q.flags = uint16_t(q.flags & ~0xF003u);
      break;
    case OPC_ASOC_NVREGS: case OPC_GRAB_NVREGS: {
      const uint16_t base = uint16_t(newNlocals_ + minfo_->n_expand_locals_by_arg);
      if (list(TP_NOTYPE, 0,
               {{TP_INT, base}, {TP_INT, uint16_t(base + 1)}, {TP_INT, uint16_t(base + 2)}, {TP_INT, uint16_t(base + 3)}}, 0))
        return 1;
      break;
    }
    default:
      // The stack-shuffling and later-phase forms, which must not reach it.
      jit_method_debug_printf(minfo_, "Opcode %d does not reach quadruple generation\n", int(opc));
      JIT_CHECK(!"an opcode quadruple generation does not take");
  }
  return 0;
}

// A call of a trivial method, its quadruple made, becomes the method's
// body: the constant, the argument, or the field read or written from the
// stack slots the call takes its arguments from, or a constant of the body
// written; the quadruples that pass the arguments become no-operations. A
// call whose body takes another form stays a call.
int Generation::triv_invoke_translate(bbattribute* bb, int* index) {
  const int i = *index;
  codeattribute* call = bb->code[i];
  call->op &= ~CATTR_TRIVIAL_INVOKE;
  const uint32_t invoke = opcodeKind(call->op);
  if (invoke != INVOKE_OP_STATIC && invoke != INVOKE_OP_STATIC_QUICK && invoke != INVOKE_OP_NONVIRTUAL &&
      invoke != INVOKE_OP_NONVIRTUAL_QUICK && invoke != INVOKE_OP_SUPER_QUICK)
    return 0;
  const methodblock* callee = invoked_method(minfo_, call);
  if (!callee) return 0;
  // The argument copies in front of the call, argument 0 nearest.
  int params = (callee->fb.access & jvm::ACC_STATIC) ? 0 : 1;
  for (const char* p = callee->fb.signature + 1; *p && *p != ')'; ++p) {
    while (*p == '[') ++p;
    if (*p == 'L') p = strchr(p, ';');
    ++params;
  }
  if (params > 2 || i < params) return 0;
  codeattribute* args[2] = {};
  for (int k = 0; k < params; ++k) {
    codeattribute* a = bb->code[i - 1 - k];
    const uint32_t aopc = Get_OPC(a->op);
    if (aopc != OPC_IARGCOPY && aopc != OPC_AARGCOPY && aopc != OPC_LARGCOPY && aopc != OPC_FARGCOPY &&
        aopc != OPC_DARGCOPY)
      return 0;
    args[k] = a;
  }
  // A synchronized callee locks its receiver (the local argument 0 is
  // copied from) or its class.
  const bool locked = (callee->fb.access & jvm::ACC_SYNCHRONIZED) != 0;
  const bool staticCallee = (callee->fb.access & jvm::ACC_STATIC) != 0;
  if (locked && !staticCallee && (params == 0 || unitClass(args[0]->q.first) != MC_LOCAL)) return 0;
  const int receiver = locked && !staticCallee ? int(args[0]->q.first.data) : -1;
  const uint8_t* code = callee->code;
  quadruple& q = call->q;
  const unit result = q.destination;
  auto frontEnd = [&](uint32_t opc, uint32_t imm) {
    call->op = opc;
    q.imm = imm;
    q.flags2 = (opc == OPC_ICONST || opc == OPC_ACONST || opc == OPC_FCONST || opc == OPC_SCONST) ? QUAD_CONSTANT : 0;
    q.list = nullptr;
    call->map = nullptr;
    call->flush = nullptr;
  };
  jit_method_debug_printf(minfo_, "%s", triv_translate_header(Get_Triv_Method_Type_mb(callee), locked));
  jit_method_debug_printf(minfo_, "### %s.%s, %s ###\n", callee->fb.clazz->name, callee->fb.name, callee->fb.signature);
  switch (Get_Triv_Method_Type_mb(callee)) {
    case TRIV_NULL_METHOD: remove(call); break;
    case TRIV_RETURN2BYTE:
      if (code[0] == 0x2A || code[0] == 0x2B) {
        const int k = code[0] - 0x2A;
        if (k >= params || unitType(args[k]->q.first) != TP_OBJECT) return 0;
        const uint16_t from = args[k]->q.first.data;
        frontEnd(OPC_AMOVE, 0);
        q.destination = result;
        set_quad_unit(q.first, TP_OBJECT, MC_LOCAL, from);
        clearUnit(q.second);
        clearUnit(q.work);
        form(q, OPERANDS_ONE, kMotionAll);
        break;
      }
      frontEnd(code[0] == 0x01 ? OPC_ACONST : OPC_ICONST, code[0] == 0x01 ? 0 : uint32_t(code[0] - 0x03));
      call->operand = 0;
      if (convert(bb, index) != 0) return 1;
      break;
    case TRIV_RETURN3BYTE: {
      jvm::cp_item_type* cp = callee->fb.clazz->constantpool;
      const int entry = code[1];
      const uint8_t tag = jvm::cp_tag(cp, entry);
      if (tag == jvm::CONSTANT_Integer) {
        frontEnd(OPC_ICONST, cp[entry].u);
      } else if (tag == jvm::CONSTANT_Float) {
        frontEnd(OPC_FCONST, uint32_t(uintptr_t(&cp[entry])));
      } else if (tag == jvm::CONSTANT_String && jvm::cp_resolved(cp, entry)) {
        frontEnd(OPC_SCONST, uint32_t(uintptr_t(&cp[entry])));
        call->word[1] = uint32_t(entry);
        call->word[5] = uint32_t(uintptr_t(cp[entry].p));
      } else {
        return 0;
      }
      if (convert(bb, index) != 0) return 1;
      break;
    }
    case TRIV_GET_STATIC: case TRIV_PUT_STATIC: case TRIV_GET_FIELD: case TRIV_PUT_FIELD: {
      const jvm::fieldblock* f = triv_method_field(callee);
      if (!f) return 0;
      const int kind = Get_Triv_Method_Type_mb(callee);
      const bool isStatic = kind == TRIV_GET_STATIC || kind == TRIV_PUT_STATIC;
      const bool isPut = kind == TRIV_PUT_STATIC || kind == TRIV_PUT_FIELD;
      // A written value is the argument itself (the load forms of the
      // shapes) or a constant of the body: iconst_0, iconst_1 or
      // aconst_null, written as a literal operand.
      const uint8_t value = kind == TRIV_PUT_STATIC ? code[0] : code[1];
      const bool constant = isPut && (value == 0x01 || value == 0x03 || value == 0x04);
      if (constant && kind == TRIV_PUT_FIELD && (params != 1 || unitType(args[0]->q.first) != TP_OBJECT)) return 0;
      const uint32_t family = type_family(f->signature[0]);
      const uint32_t base = isStatic ? (isPut ? OPC_IPUTSTATIC : OPC_IGETSTATIC) : (isPut ? OPC_IPUTFIELD : OPC_IGETFIELD);
      // A final int static of an initialised class is read as its value.
      if (base + family == OPC_IGETSTATIC && (f->access & jvm::ACC_FINAL) && (f->clazz->flags & jvm::CCF_Initialized)) {
        jit_method_debug_printf(minfo_, "##### Change FINAL IGETSTATIC -> IMOVE %d,%d\n", int(result.data),
                                int(int32_t(f->u.static_value)));
        frontEnd(OPC_ICONST, f->u.static_value);
        call->operand = 0;
        if (convert(bb, index) != 0) return 1;
        break;
      }
      frontEnd(base + family, 0);
      call->operand = 0;
      call->word[1] = 0;
      call->word[5] = uint32_t(uintptr_t(f));
      if (convert(bb, index) != 0) return 1;
      // The access is the callee's code: its method is the context, as of
      // an inlined body's.
      auto* context = static_cast<method_context*>(wmem_alloc(minfo_->wsid, sizeof(method_context)));
      if (!context) return 1;
      context->method = const_cast<methodblock*>(callee);
      call->mcontext = context;
      if (constant) {
        // The stack holds no value: the receiver is the call's only
        // argument, the value a literal (0 for null).
        const uint16_t literal = value == 0x04 ? 1 : 0;
        const uint16_t type = value == 0x01 ? TP_OBJECT : TP_INT;
        clearUnit(q.destination);
        if (kind == TRIV_PUT_FIELD) {
          set_quad_unit(q.first, TP_OBJECT, unitClass(args[0]->q.first), args[0]->q.first.data);
          set_quad_unit(q.second, type, MC_POS_LITERAL, literal);
        } else {
          set_quad_unit(q.first, type, MC_POS_LITERAL, literal);
          clearUnit(q.second);
        }
        q.imm = literal;
        q.flags2 |= QUAD_CONSTANT;
      }
      break;
    }
    default: return 0;
  }
  // The monitor's record: a long pair behind the method's locals.
  const uint16_t record = uint16_t(newNlocals_ + minfo_->n_expand_locals_by_arg);
  if (locked && minfo_->n_triv_sync_locals < 2) minfo_->n_triv_sync_locals = 2;
  if (triv_invoke_surround(minfo_, bb, index, callee, receiver, record) != 0) return 1;
  for (codeattribute* a : args)
    if (a) remove(a);
  return 0;
}

// The placeholders the bytecode transformation left behind the trivial call
// at i: the translation makes the records it needs in slots of its own, so
// they leave the block (in a new code array: slots recorded into the old
// one still name their records). False without memory.
bool Generation::dropPlaceholders(bbattribute* bb, int i) {
  const int n = triv_invoke_reserve(minfo_, bb->code[i]);
  if (n == 0) return true;
  JIT_CHECK(i + n < bb->n_code);
  for (int k = i + 1; k <= i + n; ++k)
    JIT_CHECK(bb->code[k]->op == (OPC_OTHERS | OTHERS_OP_NOP << 16) && bb->code[k]->word[4] == uint32_t(-1));
  auto* array = static_cast<codeattribute**>(wmem_alloc(minfo_->wsid, uint32_t(bb->n_code - n) * sizeof(codeattribute*)));
  if (!array) return false;
  memcpy(array, bb->code, uint32_t(i + 1) * sizeof(codeattribute*));
  memcpy(array + i + 1, bb->code + i + 1 + n, uint32_t(bb->n_code - i - 1 - n) * sizeof(codeattribute*));
  bb->code = array;
  bb->n_code -= n;
  minfo_->n_code -= n;
  return true;
}

int Generation::run() {
  JIT_CHECK_TEXT(minfo_->n_expand_locals_by_arg <= 4,
                 "minfo->n_expand_locals_by_arg <= N_PASSED_INT_REG+N_PASSED_FP_REG+1");
  if (minfo_->double_vector) {
    int doubles = 0;
    for (int k = 0; k < minfo_->double_vector_index; ++k)
      if (minfo_->double_vector[k]) ++doubles;
    minfo_->max_fp_stack_orig = minfo_->max_fp_stack;
    if (doubles) {
      minfo_->max_fp_stack = uint16_t(minfo_->max_fp_stack + doubles);
      widen_ = true;
    }
  }
  jit_method_debug_printf(minfo_, "Entering Generate Quadruple\n");
  dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
  nlocals_ = minfo_->nlocals;
  maxInt_ = minfo_->max_int_stack;
  const int expand = minfo_->max_int_stack + minfo_->max_fp_stack;
  newNlocals_ = nlocals_ + expand;
  if (newNlocals_ >= 65536) {
    jit_method_gen_printf(minfo_, "new_nlocals=%d, USHRT_MAX=%d\n", newNlocals_, 65535);
    return 1;
  }
  minfo_->n_triv_sync_locals = minfo_->n_triv_conv_locals = 0;
  for (int b = 1; b < minfo_->n_bb - 1; ++b) {
    bbattribute* bb = minfo_->bb_table[b];
    if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    if (widen_) {
      const int old = bb->max_fp;
      const int wide = widen_fp_index(nullptr, minfo_->double_vector, old);
      bb->max_fp = int16_t(wide);
      if (minfo_->maxstack < wide) minfo_->maxstack = uint16_t(minfo_->maxstack + (wide - old));
      JIT_CHECK_TEXT(minfo_->maxstack >= bb->max_fp, "maxstack_result(minfo) >= BB->max_fp_stack_index");
    }
    // A trivial call's translation may add quadruples around it.
    for (int i = 0; i < bb->n_code; ++i) {
      if (isTrivialCall(bb->code[i]) && !dropPlaceholders(bb, i)) return 1;
      if (convert(bb, &i) != 0) return 1;
      if (isTrivialCall(bb->code[i]) && !(compileOptWord(2) & OPT2_NTRIVINLINING) && triv_invoke_translate(bb, &i) != 0)
        return 1;
    }
  }
  jit_method_gen_printf(minfo_, "+++++ n_expand_locals=%d, n_expand_locals_by_args=%d\n", expand,
                        int(minfo_->n_expand_locals_by_arg));
  jit_method_debug_printf(minfo_, "+++++ %d\n", minfo_->nlocals);
  minfo_->nlocals_before_quad = uint16_t(minfo_->nlocals);
  minfo_->nlocals = uint16_t(minfo_->nlocals + expand + minfo_->n_expand_locals_by_arg + minfo_->n_triv_sync_locals +
                             minfo_->n_triv_conv_locals);
  jit_method_debug_printf(minfo_, "+++++ %d\n", minfo_->nlocals);
  minfo_->method_attrib |= MATTR_QUADRUPLE;
  dump_method_info(minfo_, minfo_->channels[CH_DEBUG]);
  dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
  jit_method_debug_printf(minfo_, "Leaving Generate Quadruple\n");
  return 0;
}

}  // namespace

int add_source_unit_fixed(uint16_t tag, uint16_t data, uint8_t mask, int fixed, codeattribute** slot,
                          methodinformation* minfo) {
  unit* node = newNode(minfo, slot);
  if (!node) return 1;
  node->tag = uint16_t(tag | (fixed ? kRegisterRequired : 0));
  node->data = data;
  node->byte1 = mask;
  return 0;
}

int add_source_unit(uint16_t tag, uint16_t data, codeattribute** slot, methodinformation* minfo) {
  return add_source_unit_fixed(tag, data, 0, 0, slot, minfo);
}

int add_argument_unit(uint16_t type, int position, int classNumber, uint8_t mask, int fixed, codeattribute** slot,
                      methodinformation* minfo) {
  return add_source_unit_fixed(uint16_t(type | MC_ARGUMENT), uint16_t((classNumber & 0xFF) | (position & 0xFF) << 8),
                               mask, fixed, slot, minfo);
}

int widen_fp_index(methodinformation* minfo, const uint8_t* doubleVector, int index) {
  if (minfo) {
    JIT_CHECK_TEXT(index < minfo->max_fp_stack_orig, "index < max_fp_stack_orig_minfo(minfo)");
    JIT_CHECK_TEXT(minfo->maxstack >= minfo->max_fp_stack_orig,
                   "maxstack_result(minfo) >= max_fp_stack_orig_minfo(minfo)");
  }
  int w = index;
  for (int k = 0; k < index; ++k)
    if (doubleVector[k]) ++w;
  return w;
}

int generate_quadruple(methodinformation* minfo) { return Generation(minfo).run(); }

}  // namespace torvane
