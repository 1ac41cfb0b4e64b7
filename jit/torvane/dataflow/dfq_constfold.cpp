// Constant evaluation of quadruples whose sources copy propagation found
// constant (see dfq_copypropa.h): integer and long arithmetic in two's
// complement, conversions and float/double operations as the language
// defines them, bound checks that cannot fail and branches whose outcome
// is known.
#include "jit/torvane/dataflow/dfq_copypropa.h"

#include "jit/torvane/dataflow/const_table.h"
#include "jit/torvane/optimiser/df_constfold.h"
#include "jit/torvane/optimiser/df_ud_du.h"
#include "jit/torvane/optimiser/quadruple_passes.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

#include <cmath>
#include <cstring>

namespace torvane {
namespace {

constexpr int kItemFloat = 4, kItemLong = 5, kItemDouble = 6;


void clearUnit(unit& u) {
  u.tag = 0;
  u.data = 0xFFFF;
}

bool usesImmediate(const unit& u) { return unitClass(u) == MC_IdxLITERAL || unitClass(u) == MC_GENCONST; }
bool isAddrKind(uint32_t k) { return k == tag_constant_addr || k == tag_constant_addr_new; }

float bitsToFloat(uint32_t w) {
  float f;
  memcpy(&f, &w, 4);
  return f;
}
uint32_t floatToBits(float f) {
  uint32_t w;
  memcpy(&w, &f, 4);
  return w;
}
double bitsToDouble(uint64_t w) {
  double d;
  memcpy(&d, &w, 8);
  return d;
}
uint64_t doubleToBits(double d) {
  uint64_t w;
  memcpy(&w, &d, 8);
  return w;
}

// Finite and normal, or zero (either sign).
bool usableFloat(float f) {
  const uint32_t e = (floatToBits(f) >> 23) & 0xFF;
  return e != 0xFF && (e != 0 || (floatToBits(f) & 0x7FFFFFFF) == 0);
}
bool usableDouble(double d) {
  const uint64_t e = (doubleToBits(d) >> 52) & 0x7FF;
  return e != 0x7FF && (e != 0 || (doubleToBits(d) & 0x7FFFFFFFFFFFFFFFull) == 0);
}

// A fact as a float or double value.
bool factFloat(operand_fact f, float* v) {
  if (f.kind == tag_constant) {
    *v = float(int32_t(f.value));
    return true;
  }
  if (!isAddrKind(f.kind)) return false;
  uint32_t w;
  memcpy(&w, reinterpret_cast<const void*>(uintptr_t(f.value)), 4);
  *v = bitsToFloat(w);
  return true;
}
bool factDouble(operand_fact f, double* v) {
  if (f.kind == tag_constant) {
    *v = double(int32_t(f.value));
    return true;
  }
  if (!isAddrKind(f.kind)) return false;
  *v = bitsToDouble(item_words64(f.value));
  return true;
}
bool factLong(operand_fact f, int64_t* v) {
  if (f.kind == tag_constant) {
    *v = int32_t(f.value);
    return true;
  }
  if (!isAddrKind(f.kind)) return false;
  *v = int64_t(item_words64(f.value));
  return true;
}

// The language's max and min: -0.0 below +0.0 (NaN is never folded here).
template <typename T>
T javaMax(T a, T b) {
  if (a == b && a == T(0)) return std::signbit(a) ? b : a;
  return a > b ? a : b;
}
template <typename T>
T javaMin(T a, T b) {
  if (a == b && a == T(0)) return std::signbit(a) ? a : b;
  return a < b ? a : b;
}

template <typename T>
bool binary(uint16_t op, T a, T b, T* r) {
  switch (op) {
    case SUBOP_ADD: *r = a + b; return true;
    case SUBOP_SUB: *r = a - b; return true;
    case SUBOP_MUL: *r = a * b; return true;
    case 7: *r = javaMax(a, b); return true;
    case 8: *r = javaMin(a, b); return true;
    case SUBOP_DIV: *r = a / b; return true;
    default: return false;
  }
}

// The single-source form every folded quadruple takes.
void singleSource(codeattribute* c) {
  c->q.flags = uint16_t((c->q.flags & ~(3u | QUAD_REMOVED)) | OPERANDS_ONE | QUAD_ALL_EXCEPTION_FREE);
  clearUnit(c->q.second);
}

// The quadruple becomes a constant assignment to its destination.
void rewriteConst(codeattribute* c, uint32_t opc, uint16_t type, uint16_t mc, uint16_t data, uint32_t imm) {
  JIT_CHECK_TEXT(opc == OPC_ICONST || opc == OPC_LCONST || opc == OPC_FCONST || opc == OPC_DCONST ||
                     opc == OPC_ACONST || opc == OPC_SCONST,
                 "(op) == OPC_ICONST || (op) == OPC_LCONST || (op) == OPC_FCONST || (op) == OPC_DCONST || "
                 "(op) == OPC_ACONST || (op) == OPC_SCONST");
  c->op = opc;
  c->operand = 0;
  c->operand2 = 0;
  c->q.imm = imm;
  // An int result always holds its value in the immediate.
  c->q.flags2 = (opc == OPC_ICONST || mc == MC_IdxLITERAL || mc == MC_GENCONST) ? QUAD_CONSTANT : 0;
  copypropa_set_unit(c->q.first, type, mc, data);
  c->q.first.tag &= 0x00FF;
  singleSource(c);
}

// The quadruple becomes a move of `keep` (its first or second source).
void rewriteMove(codeattribute* c, int keep) {
  const uint16_t type = unitType(c->q.destination);
  if (keep == 2) c->q.first = c->q.second;
  c->op = opc_table_type[type & 7].xmove;
  c->operand = 0;
  singleSource(c);
}

void resultInt(codeattribute* c, int32_t r) {
  if (r >= 0 && r <= 65535)
    rewriteConst(c, OPC_ICONST, TP_INT, MC_POS_LITERAL, uint16_t(r), uint32_t(r));
  else if (r >= -65535 && r <= -1)
    rewriteConst(c, OPC_ICONST, TP_INT, MC_NEG_LITERAL, uint16_t(-r), uint32_t(r));
  else
    rewriteConst(c, OPC_ICONST, TP_INT, MC_IdxLITERAL, 0xFFFF, uint32_t(r));
}
void resultItem(methodinformation* minfo, codeattribute* c, uint32_t opc, uint16_t type, int tag, uint64_t value) {
  int generated = 0;
  const uint32_t address = constant_item(minfo, tag, value, &generated);
  rewriteConst(c, opc, type, generated ? MC_GENCONST : MC_IdxLITERAL, 0xFFFF, address);
}
void resultLong(methodinformation* minfo, codeattribute* c, int64_t r) {
  // Small values as the literal forms quadruple generation gives a long.
  if (r >= 0 && r <= 65535)
    rewriteConst(c, OPC_LCONST, TP_LONG, MC_POS_LITERAL, uint16_t(r), 0);
  else if (r >= -65535 && r <= -1)
    rewriteConst(c, OPC_LCONST, TP_LONG, MC_NEG_LITERAL, uint16_t(-r), 0);
  else
    resultItem(minfo, c, OPC_LCONST, TP_LONG, kItemLong, uint64_t(r));
}
void resultFloat(methodinformation* minfo, codeattribute* c, uint32_t bits) {
  // +0.0, 1.0 and 2.0 are the emitter's own constants; -0.0 is not +0.0.
  if (bits == 0 || bits == 0x3F800000u || bits == 0x40000000u) {
    const uint16_t v = bits == 0 ? 0 : bits == 0x3F800000u ? 1 : 2;
    rewriteConst(c, OPC_FCONST, TP_FLOAT, MC_POS_LITERAL, v, v);
    return;
  }
  resultItem(minfo, c, OPC_FCONST, TP_FLOAT, kItemFloat, bits);
}
void resultDouble(methodinformation* minfo, codeattribute* c, double r) {
  const uint64_t bits = doubleToBits(r);
  if (bits == 0 || bits == doubleToBits(1.0)) {
    const uint16_t v = bits == 0 ? 0 : 1;
    rewriteConst(c, OPC_DCONST, TP_DOUBLE, MC_POS_LITERAL, v, v);
    return;
  }
  resultItem(minfo, c, OPC_DCONST, TP_DOUBLE, kItemDouble, bits);
}

bool isConversion(uint32_t opc) { return opc >= OPC_I2L && opc <= OPC_D2F; }

// float or double to int as the language converts: NaN is never folded.
int32_t toIntSaturated(double v) {
  if (v >= 2147483647.0) return 0x7FFFFFFF;
  if (v <= -2147483648.0) return int32_t(0x80000000u);
  return int32_t(v);
}

void foldedBranch(dfa_attr* dfa) {
  if (!dfa) return;
  dfa->flags |= DFA_CFG_CHANGED;
  dfa->dfs_length = 0;
  dfa->dfs_list = nullptr;
}

}  // namespace

uint64_t item_words64(uint32_t address) {
  const auto* w = reinterpret_cast<const uint32_t*>(uintptr_t(address));
  return uint64_t(w[0]) << 32 | w[1];
}

uint32_t constant_item(methodinformation* minfo, int tag, uint64_t value, int* generated) {
  uint32_t words[2];
  if (tag == kItemFloat) {
    words[0] = uint32_t(value);
    words[1] = 0;
  } else {
    words[0] = uint32_t(value >> 32);
    words[1] = uint32_t(value);
  }
  if (!minfo->lit_const_table) const_table_init(minfo);
  if (const uint32_t* found = const_table_lookup(minfo, minfo->cp_const_table, tag, words)) {
    *generated = 0;
    return uint32_t(uintptr_t(found));
  }
  const uint32_t* item = const_table_enter(minfo, minfo->lit_const_table, tag, words);
  JIT_CHECK_TEXT(item != nullptr, "item != NULL");
  *generated = 1;
  return uint32_t(uintptr_t(item));
}

int fold_iop2_identity(methodinformation* minfo, uint16_t op, int* identity, const int32_t* first, const int32_t* second,
                       int32_t* result) {
  *identity = 0;
  if (first && second) return fold_iop2_const(minfo, op, *first, *second, result);
  const int32_t c = first ? *first : *second;
  const bool asSecond = second != nullptr;
  switch (op) {
    case SUBOP_ADD: *identity = c == 0; return 0;
    case SUBOP_SUB: *identity = asSecond && c == 0; return 0;
    case SUBOP_MUL:
      if (c == 0) {
        *result = 0;
        return 1;
      }
      *identity = c == 1;
      return 0;
    case 4:
      if (c == 0) {
        *result = 0;
        return 1;
      }
      *identity = c == -1;
      return 0;
    case 5:
      if (c == -1) {
        *result = -1;
        return 1;
      }
      *identity = c == 0;
      return 0;
    case SUBOP_DIV: *identity = asSecond && c == 1; return 0;
    case SUBOP_REM:
      if (asSecond && c == 1) {
        *result = 0;
        return 1;
      }
      return 0;
    case SUBOP_SHL:
    case SUBOP_SHR:
    case SUBOP_USHR: *identity = asSecond && (c & 31) == 0; return 0;
    default: return 0;
  }
}

int fold_const_branch(methodinformation* minfo, int block, int index, const int32_t* b, const int32_t* c) {
  const int32_t x = *b, y = c ? *c : 0;
  const uint32_t ux = uint32_t(x), uy = uint32_t(y);
  bool taken;
  codeattribute* cattr = minfo->bb_table[block]->code[index];
  switch (cattr->operand) {
    case 2: taken = x == y; break;
    case 3: taken = x != y; break;
    case 4: taken = x < y; break;
    case 5: taken = x <= y; break;
    case 6: taken = x > y; break;
    case 7: taken = x >= y; break;
    case 8: case 20: taken = ux > uy; break;
    case 9: case 21: taken = ux >= uy; break;
    case 10: case 18: taken = ux < uy; break;
    case 11: case 19: taken = ux <= uy; break;
    default: return 0;
  }
  bbattribute* bb = minfo->bb_table[block];
  // A compare that does not end a two-way block is left as it is.
  if (bb->n_fwd_entry != 2 || index != bb->n_code - 1) return 0;
  const int32_t target = int32_t(cattr->word[1]);
  if (bb->fwd_entry[0] != target && bb->fwd_entry[1] != target) return 0;
  const int32_t bcOffset = cattr->bc_offset;
  make_quadruple_nop(minfo, block, index);
  int32_t kept, dropped;
  if (taken) {
    kept = target;
    dropped = bb->fwd_entry[0] == target ? bb->fwd_entry[1] : bb->fwd_entry[0];
    codeattribute* g = bb->code[index];
    g->q.flags = QUAD_FLAGS_FRESH;
    g->op = OPC_GOTO;
    g->word[1] = uint32_t(target);
    g->bc_offset = bcOffset;
    bb->attr2 |= BBATTR2_ENDS_IN_GOTO;
  } else {
    dropped = target;
    kept = bb->fwd_entry[0] == target ? bb->fwd_entry[1] : bb->fwd_entry[0];
  }
  bb->fwd_entry[0] = kept;
  bb->n_fwd_entry = 1;
  if (copypropa_trace_on(minfo)) {
    FILE* s = minfo->channels[CH_DEBUG];
    if (c)
      jit_fprintf(s, taken ? "bbidx:%2d codeidx:%2d CONST %d, CONST %d, cmp2 %d -> goto %d\n"
                           : "bbidx:%2d codeidx:%2d CONST %d, CONST %d, cmp2 %d -> NOP\n",
                  block, index, x, y, target, target);
    else
      jit_fprintf(s, taken ? "bbidx:%2d codeidx:%2d CONST %d, cmp1 %d -> goto %d\n"
                           : "bbidx:%2d codeidx:%2d CONST %d, cmp1 %d -> NOP\n",
                  block, index, x, target, target);
    fflush(s);
  }
  // The way on is no longer rare unless the block itself is.
  if (!(bb->attr2 & BBATTR2_RARE)) clear_rare_path(minfo, kept);
  // The successor loses this edge: one left without any other goes from
  // the graph with the edges that leave it, and a loop it entered is
  // brought up to date.
  DecrementBackword(minfo, block, dropped);
  if (gDebug.level > 20 && (gDebug.status & DEBUG_STATUS_DFAO)) dump_method_info(minfo, minfo->channels[CH_DEBUG]);
  return 1;
}

int fop2_div_to_mul(methodinformation* minfo, codeattribute* c, operand_fact a, operand_fact b, uint32_t* result) {
  if (unitType(c->q.first) != TP_FLOAT || unitType(c->q.second) != TP_FLOAT) return 0;
  float vb;
  if (!factFloat(b, &vb) || !usableFloat(vb)) return 0;
  if (a.kind == tag_local) {
    const uint16_t cls = unitClass(c->q.second);
    const uint32_t mantissa = floatToBits(vb) & 0x7FFFFF;
    if (c->operand == SUBOP_DIV && mantissa == 0 && vb != 0.0f &&
        can_take_imm32(c, 0x789ABCDE, 2) &&
        (cls == MC_IdxLITERAL || cls == MC_GENCONST || !usesImmediate(c->q.first))) {
      const float r = 1.0f / vb;
      if (usableFloat(r)) {
        if (copypropa_trace_on(minfo)) {
          jit_fprintf(minfo->channels[CH_DEBUG], "fop2-div L%d / %f -> L%d * %f\n", int(a.value), double(vb),
                      int(a.value), double(r));
          fflush(minfo->channels[CH_DEBUG]);
        }
        c->operand = SUBOP_MUL;
        const uint32_t bits = floatToBits(r);
        if (bits == 0x3F800000u || bits == 0x40000000u) {
          copypropa_set_unit(c->q.second, TP_FLOAT, MC_POS_LITERAL, bits == 0x3F800000u ? 1 : 2);
        } else {
          int generated = 0;
          c->q.imm = constant_item(minfo, kItemFloat, bits, &generated);
          c->q.flags2 |= QUAD_CONSTANT;
          copypropa_set_unit(c->q.second, TP_FLOAT, generated ? MC_GENCONST : MC_IdxLITERAL, 0xFFFF);
        }
        vb = r;
      }
    }
    if (c->operand == SUBOP_MUL && (vb == 1.0f || vb == -1.0f)) {
      if (vb == 1.0f) {
        c->op = OPC_FMOVE;
      } else {
        c->op = OPC_FOP1;
        c->operand = SUBOP_NEG;
      }
      c->q.flags = uint16_t((c->q.flags & ~3u) | OPERANDS_ONE);
      clearUnit(c->q.second);
    }
    return 0;
  }
  float va, r;
  if (!factFloat(a, &va) || !usableFloat(va) || !binary<float>(c->operand, va, vb, &r) || !usableFloat(r)) return 0;
  *result = floatToBits(r);
  return 1;
}

int dop2_div_to_mul(methodinformation* minfo, codeattribute* c, operand_fact a, operand_fact b, double* result) {
  if (unitType(c->q.first) != TP_DOUBLE || unitType(c->q.second) != TP_DOUBLE) return 0;
  double vb;
  if (!factDouble(b, &vb) || !usableDouble(vb)) return 0;
  if (a.kind == tag_local) {
    const uint16_t cls = unitClass(c->q.second);
    const uint64_t mantissa = doubleToBits(vb) & 0xFFFFFFFFFFFFFull;
    if (c->operand == SUBOP_DIV && mantissa == 0 && vb != 0.0 && can_take_imm32(c, 0x789ABCDE, 2) &&
        (cls == MC_IdxLITERAL || cls == MC_GENCONST || !usesImmediate(c->q.first))) {
      const double r = 1.0 / vb;
      if (usableDouble(r)) {
        if (copypropa_trace_on(minfo)) {
          jit_fprintf(minfo->channels[CH_DEBUG], "dop2-div L%d / %f -> L%d * %f\n", int(a.value), vb, int(a.value), r);
          fflush(minfo->channels[CH_DEBUG]);
        }
        c->operand = SUBOP_MUL;
        if (r == 1.0) {
          copypropa_set_unit(c->q.second, TP_DOUBLE, MC_POS_LITERAL, 1);
        } else {
          int generated = 0;
          c->q.imm = constant_item(minfo, kItemDouble, doubleToBits(r), &generated);
          c->q.flags2 |= QUAD_CONSTANT;
          copypropa_set_unit(c->q.second, TP_DOUBLE, generated ? MC_GENCONST : MC_IdxLITERAL, 0xFFFF);
        }
        vb = r;
      }
    }
    if (c->operand == SUBOP_MUL && (vb == 1.0 || vb == -1.0)) {
      if (vb == 1.0) {
        c->op = OPC_DMOVE;
      } else {
        c->op = OPC_DOP1;
        c->operand = SUBOP_NEG;
      }
      c->q.flags = uint16_t((c->q.flags & ~3u) | OPERANDS_ONE);
      clearUnit(c->q.second);
    }
    return 0;
  }
  double va, r;
  if (!factDouble(a, &va) || !usableDouble(va) || !binary<double>(c->operand, va, vb, &r) || !usableDouble(r))
    return 0;
  *result = r;
  return 1;
}

int fold_fop1_const(const codeattribute* c, operand_fact a, uint32_t* result) {
  float v, r;
  if (!factFloat(a, &v) || !usableFloat(v)) return 0;
  switch (c->operand) {
    case SUBOP_NEG: r = -v; break;
    case SUBOP_ABS: r = v == 0.0f ? 0.0f : v > 0.0f ? v : -v; break;
    default: return 0;
  }
  if (!usableFloat(r)) return 0;
  *result = floatToBits(r);
  return 1;
}

int fold_dop1_const(const codeattribute* c, operand_fact a, double* result) {
  double v, r;
  if (!factDouble(a, &v) || !usableDouble(v)) return 0;
  switch (c->operand) {
    case SUBOP_NEG: r = -v; break;
    case SUBOP_ABS: r = v == 0.0 ? 0.0 : v > 0.0 ? v : -v; break;
    case 25: r = std::sin(v); break;
    case 26: r = std::cos(v); break;
    case 27: r = std::tan(v); break;
    case 28: r = std::asin(v); break;
    case 29: r = std::acos(v); break;
    case 30: r = std::atan(v); break;
    case SUBOP_EXP: r = std::exp(v); break;
    case SUBOP_LOG: r = std::log(v); break;
    case 33: r = std::sqrt(v); break;
    case 34: r = std::ceil(v); break;
    case 35: r = std::floor(v); break;
    default: return 0;
  }
  if (!usableDouble(r)) return 0;
  *result = r;
  return 1;
}

void fold_cmove_const(methodinformation* minfo, int block, int index) {
  if (copypropa_settings_get().disable_calc_const) return;
  codeattribute* c = minfo->bb_table[block]->code[index];
  const uint32_t opc = Get_OPC(c->op);
  if (opc != OPC_ACMOVE_I && opc != OPC_ICMOVE_I && opc != OPC_LCMOVE_I && opc != OPC_FCMOVE_I) return;
  unit* u[4];
  unit* p = c->q.list;
  JIT_CHECK_TEXT(p != nullptr, "op_list != NULL");
  for (int i = 0; i < 4; ++i, p = p->next) {
    JIT_CHECK_TEXT(p != nullptr, "dunit[i] != NULL");
    u[i] = p;
  }
  auto value = [&](const unit& x, int32_t* v) {
    switch (unitClass(x)) {
      case MC_POS_LITERAL: *v = x.data; return true;
      case MC_NEG_LITERAL: *v = -int32_t(x.data); return true;
      case MC_IdxLITERAL: *v = int32_t(c->q.imm); return unitType(x) == TP_INT;
      default: return false;
    }
  };
  int32_t a, b;
  int chosen = -1;
  if (value(*u[0], &a) && value(*u[1], &b)) {
    const uint32_t ua = uint32_t(a), ub = uint32_t(b);
    switch (c->operand) {
      case 2: chosen = a == b; break;
      case 3: chosen = a != b; break;
      case 4: chosen = a < b; break;
      case 5: chosen = a <= b; break;
      case 6: chosen = a > b; break;
      case 7: chosen = a >= b; break;
      case 8: chosen = ua > ub; break;
      case 10: chosen = ua < ub; break;
      default: break;
    }
    if (chosen >= 0) chosen = chosen ? 2 : 3;
  }
  if (chosen < 0 && u[2]->tag == u[3]->tag && u[2]->data == u[3]->data &&
      (unitClass(*u[2]) == MC_LOCAL || unitClass(*u[2]) == MC_POS_LITERAL || unitClass(*u[2]) == MC_NEG_LITERAL))
    chosen = 2;
  if (chosen < 0) return;
  JIT_CHECK_TEXT(chosen == 2 || chosen == 3, "i == 2 || i == 3");
  const unit pick = *u[chosen];
  c->q.first = pick;
  c->q.first.next = nullptr;
  c->q.list = nullptr;
  rewriteMove(c, 1);
  (void)minfo;
}

void calc_const(methodinformation* minfo, dfa_attr* dfa, int block, int index, operand_fact f1, operand_fact f2) {
  codeattribute* c = minfo->bb_table[block]->code[index];
  if ((c->q.flags & 3) == OPERANDS_NONE || copypropa_settings_get().disable_calc_const) return;
  const uint32_t op = Get_OPC(c->op);
  const uint16_t dtype = unitType(c->q.destination);
  const int32_t v1 = int32_t(f1.value), v2 = int32_t(f2.value);
  bool known = false;
  int identity = 0;  // 1 or 2: the source the quadruple reduces to
  int32_t ri = 0;
  int64_t rl = 0;
  uint32_t rf = 0;
  double rd = 0;
  enum { R_INT, R_LONG, R_FLOAT, R_DOUBLE } rkind = R_INT;
  auto branch = [&](const int32_t* b, const int32_t* cc) {
    if (fold_const_branch(minfo, block, index, b, cc)) foldedBranch(dfa);
  };

  if (f1.kind == tag_constant && f2.kind == tag_constant) {
    switch (op) {
      case OPC_IOP2: known = fold_iop2_const(minfo, c->operand, v1, v2, &ri) != 0; break;
      case OPC_ICMP2:
      case OPC_ACMP2:
      case OPC_LCMP2_JMP: branch(&v1, &v2); return;
      case OPC_LCMP2: ri = v1 < v2 ? -1 : v1 == v2 ? 0 : 1; known = true; break;
      case OPC_SIZECHECK:
        if (v1 >= 0 && v1 < v2) make_quadruple_nop(minfo, block, index);
        return;
      case OPC_SIZECHECK_RANGE: {
        // Every element of the window is in bounds: the check always passes.
        const int64_t lo = check_range_lo(c), hi = check_range_hi(c);
        if (int64_t(v1) + lo >= 0 && int64_t(v1) + hi < int64_t(v2)) make_quadruple_nop(minfo, block, index);
        return;
      }
      default: break;
    }
  } else if (f1.kind == tag_constant) {
    switch (op) {
      case OPC_IOP2:
        known = fold_iop2_identity(minfo, c->operand, &identity, &v1, nullptr, &ri) != 0;
        if (identity) identity = 2;
        break;
      case OPC_IOP1: known = fold_iop1_const(minfo, c->operand, v1, &ri) != 0; break;
      case OPC_ICMP1:
      case OPC_ACMP1: branch(&v1, nullptr); return;
      case OPC_I2L: case OPC_F2L: case OPC_D2L: rl = v1; rkind = R_LONG; known = true; break;
      case OPC_I2F: case OPC_L2F: case OPC_D2F: rf = floatToBits(float(v1)); rkind = R_FLOAT; known = true; break;
      case OPC_I2D: case OPC_L2D: case OPC_F2D: rd = double(v1); rkind = R_DOUBLE; known = true; break;
      case OPC_L2I: case OPC_F2I: case OPC_D2I: ri = v1; known = true; break;
      default: break;
    }
  } else if (f2.kind == tag_constant && op == OPC_IOP2) {
    known = fold_iop2_identity(minfo, c->operand, &identity, nullptr, &v2, &ri) != 0;
    if (identity) identity = 1;
  }
  if (!known && !identity && f1.kind != tag_none && f1.kind == f2.kind && f1.value == f2.value) {
    switch (op) {
      case OPC_ICMP2:
      case OPC_ACMP2:
      case OPC_LCMP2_JMP: branch(&v1, &v2); return;
      case OPC_LCMP2: ri = 0; known = true; break;
      default: break;
    }
  }
  if (!known && !identity && !(f1.kind == tag_local && f2.kind == tag_local)) {
    switch (op) {
      case OPC_IOP1:
        if (isAddrKind(f1.kind) && unitType(c->q.first) == TP_INT) {
          int32_t w;
          memcpy(&w, reinterpret_cast<const void*>(uintptr_t(f1.value)), 4);
          known = fold_iop1_const(minfo, c->operand, w, &ri) != 0;
        }
        break;
      case OPC_LOP2: {
        int64_t a, b;
        if (factLong(f1, &a) && factLong(f2, &b)) {
          const uint64_t ua = uint64_t(a), ub = uint64_t(b);
          known = true;
          switch (c->operand) {
            case SUBOP_ADD: rl = int64_t(ua + ub); break;
            case SUBOP_SUB: rl = int64_t(ua - ub); break;
            case SUBOP_MUL: rl = int64_t(ua * ub); break;
            case 4: rl = a & b; break;
            case 5: rl = a | b; break;
            case 6: rl = a ^ b; break;
            case 7: rl = a > b ? a : b; break;
            case 8: rl = a < b ? a : b; break;
            case SUBOP_DIV: known = b != 0; if (known) rl = (a == INT64_MIN && b == -1) ? INT64_MIN : a / b; break;
            case SUBOP_REM: known = b != 0; if (known) rl = b == -1 ? 0 : a % b; break;
            default: known = false; break;
          }
          rkind = R_LONG;
        }
        break;
      }
      case OPC_LOP15: {
        int64_t a;
        if (factLong(f1, &a) && f2.kind == tag_constant) {
          const unsigned n = unsigned(v2) & 63;
          known = true;
          rkind = R_LONG;
          switch (c->operand) {
            case SUBOP_SHL: rl = int64_t(uint64_t(a) << n); break;
            case SUBOP_SHR: rl = a >> n; break;
            case SUBOP_USHR: rl = int64_t(uint64_t(a) >> n); break;
            default: known = false; break;
          }
        }
        break;
      }
      case OPC_LOP1: {
        int64_t a;
        if (factLong(f1, &a)) {
          known = true;
          rkind = R_LONG;
          switch (c->operand) {
            case SUBOP_NEG: rl = int64_t(0 - uint64_t(a)); break;
            case SUBOP_ABS: rl = a < 0 ? int64_t(0 - uint64_t(a)) : a; break;
            default: known = false; break;
          }
        }
        break;
      }
      case OPC_FOP2: known = fop2_div_to_mul(minfo, c, f1, f2, &rf) != 0; rkind = R_FLOAT; break;
      case OPC_DOP2: known = dop2_div_to_mul(minfo, c, f1, f2, &rd) != 0; rkind = R_DOUBLE; break;
      case OPC_FOP1: known = fold_fop1_const(c, f1, &rf) != 0; rkind = R_FLOAT; break;
      case OPC_DOP1: known = fold_dop1_const(c, f1, &rd) != 0; rkind = R_DOUBLE; break;
      default:
        if (isConversion(op) && isAddrKind(f1.kind)) {
          switch (unitType(c->q.first)) {
            case TP_LONG: {
              const int64_t v = int64_t(item_words64(f1.value));
              if (op == OPC_L2I) { ri = int32_t(v); known = true; }
              else if (op == OPC_L2D) { rd = double(v); rkind = R_DOUBLE; known = true; }
              else if (op == OPC_L2F) { rf = floatToBits(float(v)); rkind = R_FLOAT; known = true; }
              break;
            }
            case TP_DOUBLE: {
              const double v = bitsToDouble(item_words64(f1.value));
              if (!usableDouble(v)) break;
              if (op == OPC_D2I) { ri = toIntSaturated(v); known = true; }
              else if (op == OPC_D2F) { rf = floatToBits(float(v)); rkind = R_FLOAT; known = true; }
              break;
            }
            case TP_FLOAT: {
              float v;
              factFloat(f1, &v);
              if (!usableFloat(v)) break;
              if (op == OPC_F2I && c->operand == 38) { ri = toIntSaturated(double(v)); known = true; }
              else if (op == OPC_F2D) { rd = double(v); rkind = R_DOUBLE; known = true; }
              break;
            }
            default: break;
          }
        }
        break;
    }
  }
  if (op == OPC_IOP2 && f2.kind == tag_constant && v2 != 0) c->q.flags |= QUAD_ALL_EXCEPTION_FREE;
  // A rewrite may have turned the quadruple into a move or negation.
  if (Get_OPC(c->op) != op && !known) return;

  if (known) {
    switch (rkind) {
      case R_INT:
        if (dtype == TP_INT) resultInt(c, ri);
        else if (dtype == TP_LONG) resultLong(minfo, c, ri);
        break;
      case R_LONG:
        if (dtype == TP_LONG) resultLong(minfo, c, rl);
        else if (dtype == TP_INT) resultInt(c, int32_t(rl));
        break;
      case R_FLOAT:
        if (dtype == TP_FLOAT) resultFloat(minfo, c, rf);
        break;
      case R_DOUBLE:
        if (dtype == TP_DOUBLE) resultDouble(minfo, c, rd);
        break;
    }
    return;
  }
  if (identity) {
    rewriteMove(c, identity);
    return;
  }
  // A commutative operation keeps a constant second and, of two locals,
  // the lower one first.
  if ((op == OPC_IOP2 || op == OPC_LOP2 || op == OPC_FOP2 || op == OPC_DOP2) && subopCommutative(c->operand) &&
      unitClass(c->q.second) == MC_LOCAL &&
      (unitClass(c->q.first) != MC_LOCAL || c->q.first.data > c->q.second.data)) {
    JIT_CHECK_TEXT((c->q.flags & 3) == OPERANDS_TWO, "Get_UD_DOUBLEOPRND(cattr)");
    std::swap(c->q.first, c->q.second);
    std::swap(c->ud[0], c->ud[1]);
  }
}

}  // namespace torvane
