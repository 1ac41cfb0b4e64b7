// The commoning driver and its expression table (see dfq_commoning.h and
// dfq_commoning_records.h).
#include "jit/torvane/dataflow/dfq_commoning.h"

#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_commoning_records.h"
#include "jit/torvane/dataflow/dfq_deadstore.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/vmapi/jvmrecords.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace torvane {

constexpr int SKIP_SELECT_COMMONING = 14;

uint32_t expr_hash_key(const expr_entry& e) {
  const int32_t mix = (int32_t(e.opc) << 20) | (int32_t(e.opc2) << 4) | int32_t(e.expr_kind);
  return (uint32_t(e.attr) << 16) ^ uint32_t(e.src[0]) ^ uint32_t(e.src[1]) ^ uint32_t(mix);
}

bool same_expr(const expr_entry& a, const expr_entry& b) {
  return a.hash_key == b.hash_key && a.opc == b.opc && a.attr == b.attr && a.src[0] == b.src[0] &&
         a.src[1] == b.src[1] && a.opc2 == b.opc2 && a.expr_kind == b.expr_kind;
}

const char* expr_bit_string(int n, uint64_t set, int group) {
  static char text[64 * 2 + 1];
  char* p = text;
  for (int i = 0; i < n && i < 64; ++i) {
    if (i > 0 && group > 0 && i % group == 0) *p++ = ' ';
    *p++ = (set & exprBit(i)) ? '1' : '0';
  }
  *p = '\0';
  return text;
}

namespace {

bool dumps(methodinformation* minfo, int above = 19) {
  return gDebug.level > above && (gDebug.status & DEBUG_STATUS_DFAO) && minfo->channels[CH_DEBUG] &&
         jit_thread_filter_passes();
}

const char* maskBits(uint32_t mask) { return expr_bit_string(30, uint64_t(mask) << 34, 10); }

bool isArithmetic(int16_t opc) {
  switch (opc) {
    case OPC_IOP2: case OPC_IOP1: case OPC_LOP2: case OPC_LOP1:
    case OPC_FOP2: case OPC_FOP1: case OPC_DOP2: case OPC_DOP1:
      return true;
    default:
      return false;
  }
}

}  // namespace

void dump_expr(methodinformation* minfo, const expr_entry* e) {
  if (!minfo->channels[CH_DEBUG]) return;
  jit_method_debug_printf(minfo, "(%04x %c%-3d ", unsigned(e->attr), (e->attr & EATTR_SRC0_CONST) ? 'C' : 'L',
                          int(e->src[0]));
  if ((e->attr & EATTR_SRC1_CONST) || e->src[1] >= 0)
    jit_method_debug_printf(minfo, "%c%-3d ", (e->attr & EATTR_SRC1_CONST) ? 'C' : 'L', int(e->src[1]));
  jit_method_debug_printf(minfo, "%s %d(%s) %d)\t", jit_opcode_names[uint8_t(e->opc)], int(e->opc2),
                          isArithmetic(e->opc) ? arith_subop_string(uint32_t(e->opc2) & 0xFF) : "",
                          int(e->expr_kind));
  jit_method_debug_printf(minfo, " %4d", int(e->n_put));
  jit_method_debug_printf(minfo, " %4d %5d %08x\tmask:%s", int(e->n_use), int(e->benefit), unsigned(e->hash_key),
                          maskBits(e->mask));
  jit_method_debug_printf(minfo, "\n");
}

int get_bb_weight(methodinformation* minfo, ginfo* g, int block) {
  if (g->bb_weight[block] > 0) return g->bb_weight[block];
  const bbattribute* bb = minfo->bb_table[block];
  int64_t w = 1;
  if (bb->attr & BBATTR_WITHIN_LOOP) {
    loopinformation* linfo = minfo->loop_table[bb->loop_id];
    if (linfo->attr & LOOPINFO_INVALID) {
      w = 10;
    } else {
      int k = linfo->nest_level - bb->nest_level;
      const loopattribute* level = loop_attribute_of_level(linfo, bb->nest_level);
      if (level && level->pad == bb) --k;
      for (; k > 0 && w < INT16_MAX; --k) w *= 10;
      bool transfer = false;
      const loopattribute* outer = linfo->outer;
      for (int32_t i = 0; outer && i < outer->n_bb && !transfer; ++i)
        transfer = (outer->bb[i]->attr2 & BBATTR2_TRANSFER_POINT) != 0;
      if (transfer) w *= 10;
    }
  }
  if (bb->attr2 & BBATTR2_RARE) w /= 10;
  // Blocks nested five or more levels deep would not fit the 16-bit cache:
  // their weight stays at its largest value.
  w = std::min<int64_t>(w, INT16_MAX);
  g->bb_weight[block] = int16_t(w);
  return int(w);
}

namespace {

int typeCode(char letter) {
  static const char kLetters[] = "JIZBSCFDL[";
  const char* at = strchr(kLetters, letter);
  return at && letter ? int(at - kLetters) : EXPR_SUB_TYPE_INT;
}

bool twoSlot(const unit& u) { return unitType(u) == TP_LONG || unitType(u) == TP_DOUBLE; }
bool exceptionFree(const quadruple& q) { return (q.flags & QUAD_ALL_EXCEPTION_FREE) == QUAD_ALL_EXCEPTION_FREE; }

// An operand as an expression source: a local's number or a constant's
// value; false when the operand has no such encoding.
bool encode(const quadruple& q, const unit& u, int32_t* value, bool* constant) {
  switch (unitClass(u)) {
    case MC_LOCAL: *value = u.data; *constant = false; return true;
    case MC_POS_LITERAL: *value = u.data; *constant = true; return true;
    case MC_NEG_LITERAL: *value = -int32_t(u.data); *constant = true; return true;
    case MC_GENCONST:
      if (unitType(u) != TP_INT) return false;
      *value = int32_t(q.imm);
      *constant = true;
      return true;
    default: return false;
  }
}

// Either mark says the field reference is not to be trusted as resolved.
constexpr uint32_t kUnresolvedMarks = CATTR_UNRESOLVED | 0x40000000u;

const jvm::fieldblock* fieldOf(const codeattribute* c) {
  if (c->op & kUnresolvedMarks) return nullptr;
  const auto* fb = reinterpret_cast<const jvm::fieldblock*>(uintptr_t(c->word[5]));
  return fb && !(fb->access & jvm::ACC_VOLATILE) ? fb : nullptr;
}

int16_t fieldSubType(const jvm::fieldblock* fb) {
  const char* name = fb->name;
  const int second = name[0] ? name[1] : 0;
  return int16_t(((second - 'A') << 10) ^ ((name[0] - 'A') << 4) ^ typeCode(fb->signature[0]));
}

int16_t arraySubType(uint32_t opc, uint32_t op) {
  switch (opc) {
    case OPC_IALOAD: case OPC_IASTORE: {
      const int kind = int(opcodeKind(op));
      return int16_t(kind == 6 ? EXPR_SUB_TYPE_UB : kind);
    }
    case OPC_LALOAD: case OPC_LASTORE: return EXPR_SUB_TYPE_LONG;
    case OPC_FALOAD: case OPC_FASTORE: return EXPR_SUB_TYPE_FLOAT;
    case OPC_DALOAD: case OPC_DASTORE: return EXPR_SUB_TYPE_DOUBLE;
    default: return EXPR_SUB_TYPE_ARRAY;
  }
}

const uint16_t kFamilyType[] = {TP_INT, TP_LONG, TP_FLOAT, TP_DOUBLE, TP_OBJECT};

}  // namespace

array_class array_load_class(uint32_t op) {
  switch (Get_OPC(op)) {
    case OPC_TARGETTYPELOAD: return {OPC_TYPE_I, EXPR_SUB_TYPE_INT};
    case OPC_IALOAD: return {OPC_TYPE_I, arraySubType(OPC_IALOAD, op)};
    case OPC_LALOAD: return {OPC_TYPE_L, EXPR_SUB_TYPE_LONG};
    case OPC_FALOAD: return {OPC_TYPE_F, EXPR_SUB_TYPE_FLOAT};
    case OPC_DALOAD: return {OPC_TYPE_D, EXPR_SUB_TYPE_DOUBLE};
    default: return {OPC_TYPE_A, EXPR_SUB_TYPE_ARRAY};
  }
}

bool expr_key_of(methodinformation* minfo, int block, int index, expr_entry* e, bool* record, bool forTable) {
  enum { NONE = 0, CANDIDATE = 1 };
  // The destination rule: a computation whose result no local keeps is no
  // candidate, and goes when it cannot throw.
  auto keptInLocal = [&](int b, int k) {
    const quadruple& kq = minfo->bb_table[b]->code[k]->q;
    if (unitClass(kq.destination) == MC_LOCAL) return true;
    if (exceptionFree(kq)) make_quadruple_nop(minfo, b, k);
    return false;
  };
  const codeattribute* c = minfo->bb_table[block]->code[index];
  const quadruple& q = c->q;
  const uint32_t opc = Get_OPC(c->op);
  *e = expr_entry{};
  e->opc = int16_t(opc);
  e->expr_opc_type = int8_t(unitType(q.destination));
  *record = true;
  bool c0 = false, c1 = false;
  auto operandTypes = [&] {
    if (twoSlot(q.destination)) e->attr |= EATTR_2WORD;
    if (twoSlot(q.first)) e->attr |= EATTR_SRC0_2WORD;
    if (twoSlot(q.second)) e->attr |= EATTR_SRC1_2WORD;
  };
  auto encodings = [&] {
    if (c0) e->attr |= EATTR_SRC0_CONST;
    if (c1) e->attr |= EATTR_SRC1_CONST;
  };
  switch (opc) {
    case OPC_IOP2: case OPC_LOP2: case OPC_FOP2: case OPC_DOP2:
      if (!exceptionFree(q) || !keptInLocal(block, index)) return NONE;
      if (!encode(q, q.first, &e->src[0], &c0) || !encode(q, q.second, &e->src[1], &c1)) return NONE;
      e->expr_kind = EXPR_KIND_ARITH;
      e->opc2 = int16_t(c->operand);
      encodings();
      operandTypes();
      // A strictfp operation rounds differently: it is never the same
      // expression as the plain one.
      if ((opc == OPC_FOP2 || opc == OPC_DOP2) && (c->word[1] & 1)) e->attr |= EATTR_FP_FLAG;
      return CANDIDATE;
    case OPC_IALOAD: case OPC_LALOAD: case OPC_FALOAD: case OPC_DALOAD: case OPC_AALOAD:
    case OPC_TARGETTYPELOAD:
      // The destination rule comes before the index's encoding.
      if (unitClass(q.first) != MC_LOCAL || !keptInLocal(block, index)) return NONE;
      if (!encode(q, q.second, &e->src[1], &c1)) return NONE;
      e->src[0] = q.first.data;
      e->expr_kind = EXPR_KIND_ARRAY;
      e->opc2 = array_load_class(c->op).sub;
      encodings();
      operandTypes();
      return CANDIDATE;
    case OPC_IASTORE: case OPC_LASTORE: case OPC_FASTORE: case OPC_DASTORE: case OPC_AASTORE: {
      const unit* array = q.list;
      const unit* subscript = array ? array->next : nullptr;
      if (!subscript || unitClass(*array) != MC_LOCAL) return NONE;
      if (unitClass(*subscript) != MC_LOCAL && unitClass(*subscript) != MC_POS_LITERAL) return NONE;
      static const uint8_t kLoad[] = {OPC_IALOAD, OPC_LALOAD, OPC_FALOAD, OPC_DALOAD, OPC_AALOAD};
      static const int8_t kType[] = {OPC_TYPE_I, OPC_TYPE_L, OPC_TYPE_F, OPC_TYPE_D, OPC_TYPE_A};
      const int family = opc == OPC_IASTORE ? 0 : opc == OPC_LASTORE ? 1 : opc == OPC_FASTORE ? 2
                         : opc == OPC_DASTORE ? 3 : 4;
      e->opc = kLoad[family];
      e->expr_opc_type = kType[family];
      e->src[0] = array->data;
      e->src[1] = subscript->data;
      e->expr_kind = EXPR_KIND_ARRAY;
      e->opc2 = arraySubType(opc, c->op);
      if (unitClass(*subscript) == MC_POS_LITERAL) e->attr |= EATTR_SRC1_CONST;
      if (family == 1 || family == 3) e->attr |= EATTR_2WORD;
      *record = false;
      return CANDIDATE;
    }
    case OPC_IGETFIELD: case OPC_LGETFIELD: case OPC_FGETFIELD: case OPC_DGETFIELD: case OPC_AGETFIELD:
    case OPC_IPUTFIELD: case OPC_LPUTFIELD: case OPC_FPUTFIELD: case OPC_DPUTFIELD: case OPC_APUTFIELD: {
      const jvm::fieldblock* fb = fieldOf(c);
      if (unitClass(q.first) != MC_LOCAL || !fb) return NONE;
      const bool put = opc >= OPC_IPUTFIELD;
      const int family = int(opc - (put ? OPC_IPUTFIELD : OPC_IGETFIELD));
      if (forTable && !put && index >= 1 && unitClass(q.destination) == MC_LOCAL && q.destination.data == q.first.data) {
        const codeattribute* prev = minfo->bb_table[block]->code[index - 1];
        if (Get_OPC(prev->op) == OPC_NULLCHECK && unitClass(prev->q.first) == MC_LOCAL &&
            prev->q.first.data == q.first.data)
          return NONE;
      }
      e->opc = int16_t(OPC_IGETFIELD + family);
      e->expr_opc_type = int8_t(kFamilyType[family]);
      e->src[0] = q.first.data;
      e->src[1] = int32_t(fb->u.offset);
      e->expr_kind = EXPR_KIND_FIELD;
      e->opc2 = fieldSubType(fb);
      e->attr = EATTR_SRC1_CONST | ((family == 1 || family == 3) ? EATTR_2WORD : 0);
      *record = !put;
      return CANDIDATE;
    }
    case OPC_IGETSTATIC: case OPC_LGETSTATIC: case OPC_FGETSTATIC: case OPC_DGETSTATIC: case OPC_AGETSTATIC:
    case OPC_IPUTSTATIC: case OPC_LPUTSTATIC: case OPC_FPUTSTATIC: case OPC_DPUTSTATIC: case OPC_APUTSTATIC: {
      const jvm::fieldblock* fb = fieldOf(c);
      if (!fb) return NONE;
      const bool put = opc >= OPC_IPUTSTATIC;
      const int family = int(opc - (put ? OPC_IPUTSTATIC : OPC_IGETSTATIC));
      e->opc = int16_t(OPC_IGETSTATIC + family);
      e->expr_opc_type = int8_t(kFamilyType[family]);
      e->src[0] = 0;
      e->src[1] = int32_t(uintptr_t(fb));
      e->expr_kind = EXPR_KIND_STATIC;
      e->opc2 = fieldSubType(fb);
      e->attr = EATTR_SRC0_CONST | EATTR_SRC1_CONST | ((family == 1 || family == 3) ? EATTR_2WORD : 0);
      *record = !put;
      return CANDIDATE;
    }
    case OPC_I2L: case OPC_F2L: case OPC_D2L: case OPC_I2F: case OPC_L2F: case OPC_D2F: case OPC_I2D:
    case OPC_L2D: case OPC_F2D: case OPC_L2I: case OPC_F2I: case OPC_D2I: case OPC_BASELOAD:
    case OPC_METHODTABLELOAD:
      if (unitClass(q.first) != MC_LOCAL || unitClass(q.destination) != MC_LOCAL) return NONE;
      e->src[0] = q.first.data;
      e->src[1] = -1;
      e->expr_kind = EXPR_KIND_UNARY;
      operandTypes();
      return CANDIDATE;
    case OPC_METHODBLOCKLOAD:
      if (unitClass(q.first) != MC_LOCAL || !keptInLocal(block, index)) return NONE;
      if (!encode(q, q.second, &e->src[1], &c1)) return NONE;
      e->src[0] = q.first.data;
      e->expr_kind = EXPR_KIND_MBLOAD;
      encodings();
      operandTypes();
      return CANDIDATE;
    default:
      return NONE;
  }
}

namespace {


class ExprTable {
 public:
  ExprTable(methodinformation* minfo, ginfo* g) : minfo_(minfo), g_(g) {}
  int build();

 private:
  void addExpr(int block, expr_entry* e, const codeattribute* c, bool record);
  void walk();
  void score();
  void chains();
  bool nonnull(uint16_t v) const { return v < nlocals_ && (nonnull_[v / 64] & exprBit(v % 64)); }
  void setNonnull(uint16_t v, bool on) {
    if (v >= nlocals_) return;
    if (on)
      nonnull_[v / 64] |= exprBit(v % 64);
    else
      nonnull_[v / 64] &= ~exprBit(v % 64);
  }
  void insert(expr_link* head, expr_entry* e);

  methodinformation* minfo_;
  ginfo* g_;
  uint16_t nlocals_ = 0;
  int receiver_ = -1;  // the receiver's local when it is taken as non-null
  std::vector<uint64_t> nonnullInit_, nonnull_;
  expr_link* spare_ = nullptr;
  int spareLeft_ = 0;
};

bool isCopy(uint32_t opc) {
  switch (opc) {
    case OPC_ILOAD: case OPC_ISTORE: case OPC_LLOAD: case OPC_LSTORE: case OPC_FLOAD: case OPC_FSTORE:
    case OPC_DLOAD: case OPC_DSTORE: case OPC_ALOAD: case OPC_ASTORE: case OPC_I2L: case OPC_F2D:
    case OPC_ELOAD: case OPC_ESTORE: case OPC_STLD: case OPC_ILOCALCOPY: case OPC_FLOCALCOPY:
    case OPC_LLOCALCOPY: case OPC_DLOCALCOPY: case OPC_ALOCALCOPY: case OPC_IMOVE: case OPC_FMOVE:
    case OPC_LMOVE: case OPC_DMOVE: case OPC_AMOVE:
      return true;
    default:
      return false;
  }
}

void ExprTable::addExpr(int block, expr_entry* e, const codeattribute* c, bool record) {
  e->hash_key = expr_hash_key(*e);
  if (const expr_link* exclude = g_->dfa ? g_->dfa->exclude_table : nullptr) {
    for (const expr_link* l = &exclude[e->hash_key % kExprHashBuckets]; l && l->expr; l = l->next) {
      if (!same_expr(*l->expr, *e)) continue;
      if (dumps(minfo_, 20)) {
        jit_method_debug_printf(minfo_, "find in exclude table : ");
        dump_expr(minfo_, l->expr);
      }
      return;
    }
  }
  const int weight = get_bb_weight(minfo_, g_, block);
  const bool put = opcHas(c->op, QATTR_PUTFIELD | QATTR_PUTSTATIC);
  auto add = [](int32_t& count, int w) { count = int32_t(std::min<int64_t>(int64_t(count) + w, INT32_MAX)); };
  for (int i = 0; i < g_->n_exprtable; ++i) {
    expr_entry& x = g_->exprtable[i];
    if (!same_expr(x, *e)) continue;
    add(put ? x.n_put : x.n_use, weight);
    if (record) x.quad = *c;
    return;
  }
  if (g_->n_exprtable == g_->max_exprtable) {
    const int capacity = g_->max_exprtable ? 2 * g_->max_exprtable : 128;
    auto* grown = static_cast<expr_entry*>(wmem_alloc(minfo_->wsid, uint32_t(capacity) * sizeof(expr_entry)));
    if (g_->n_exprtable) memcpy(grown, g_->exprtable, size_t(g_->n_exprtable) * sizeof(expr_entry));
    g_->exprtable = grown;
    g_->max_exprtable = capacity;
  }
  expr_entry& x = g_->exprtable[g_->n_exprtable++];
  x = *e;
  x.cache_lvar = -1;
  x.n_put = put ? weight : 0;
  x.n_use = put ? 0 : weight;
  x.quad = *c;
}

void ExprTable::walk() {
  const size_t words = (size_t(nlocals_) + 63) / 64;
  nonnullInit_.assign(words, 0);
  // The receiver of an instance method is the local its argument copy
  // fills; it is non-null wherever nothing else writes that local.
  const methodblock* mb = minfo_->mb_back_chain;
  if (!(mb->fb.access & jvm::ACC_STATIC) && !(minfo_->method_attrib & MATTR_NO_RECEIVER_NONNULL)) {
    int receiver = -1, writes = 0;
    for (int b = 1; b < minfo_->n_bb - 1; ++b) {
      const bbattribute* bb = minfo_->bb_table[b];
      for (int k = 0; k < bb->n_code; ++k) {
        const quadruple& q = bb->code[k]->q;
        if (unitClass(q.destination) != MC_LOCAL) continue;
        if (Get_OPC(bb->code[k]->op) == OPC_ALOCALCOPY && unitClass(q.first) == MC_ARGUMENT && q.first.data == 0)
          receiver = q.destination.data;
        else if (receiver >= 0 && q.destination.data == receiver)
          ++writes;
      }
    }
    if (receiver >= 0 && receiver < nlocals_ && writes == 0) {
      receiver_ = receiver;
      nonnullInit_[size_t(receiver) / 64] |= exprBit(receiver % 64);
    }
  }
  nonnull_ = nonnullInit_;
  const bbattribute* previous = minfo_->bb_table[0];
  for (int i = 0; i < g_->ndfs; ++i) {
    const int b = g_->dfs_list[i];
    bbattribute* bb = minfo_->bb_table[b];
    if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    const bool chained = bb->n_bwd_entry == 1 && names_as_successor(previous, b);
    if (!chained) nonnull_ = nonnullInit_;
    previous = bb;
    for (int k = 0; k < bb->n_code; ++k) {
      codeattribute* c = bb->code[k];
      const quadruple& q = c->q;
      if (q.flags & QUAD_REMOVED) continue;
      const uint32_t opc = Get_OPC(c->op);
      if (unitClass(q.destination) == MC_LOCAL) {
        const bool copiesNonnull = isCopy(opc) && unitClass(q.first) == MC_LOCAL && nonnull(q.first.data);
        setNonnull(q.destination.data, copiesNonnull || int(q.destination.data) == receiver_);
      }
      if (opc == OPC_ANEWARRAY && unitClass(q.destination) == MC_LOCAL) {
        setNonnull(q.destination.data, true);
      } else if (opc == OPC_NULLCHECK && unitClass(q.first) == MC_LOCAL) {
        if (nonnull(q.first.data))
          make_quadruple_nop(minfo_, b, k);
        else
          setNonnull(q.first.data, true);
      } else {
        expr_entry e;
        bool record = false;
        if (expr_key_of(minfo_, b, k, &e, &record, true) && e.attr != EATTR_FULLBIT) addExpr(b, &e, c, record);
      }
    }
  }
}

uint32_t make_expr_mask(expr_entry* e) {
  uint32_t mask = 0;
  switch (e->expr_kind) {
    case EXPR_KIND_FIELD: mask = 1u << (e->opc2 & 0xF); break;
    case EXPR_KIND_STATIC: mask = 1u << (10 + (e->opc2 & 0xF)); break;
    case EXPR_KIND_ARRAY:
      if (e->opc == OPC_TARGETTYPELOAD) break;
      if (e->opc2 == EXPR_SUB_TYPE_BOOLEAN || e->opc2 == EXPR_SUB_TYPE_BYTE)
        mask = 3u << 22;
      else if (e->opc2 == EXPR_SUB_TYPE_OBJECT || e->opc2 == EXPR_SUB_TYPE_ARRAY)
        mask = 3u << 28;
      else if (e->opc2 == EXPR_SUB_TYPE_UB)
        mask = 1u << 23;
      else if (e->opc2 >= 0 && e->opc2 < 10)
        mask = 1u << (20 + e->opc2);
      break;
    default: break;
  }
  e->mask = mask;
  return mask;
}

void ExprTable::score() {
  for (int i = 0; i < g_->n_exprtable; ++i) {
    expr_entry& e = g_->exprtable[i];
    // In 64 bits and held to the largest benefit: large counts never wrap.
    uint64_t c = uint64_t(uint32_t(e.n_use)) + uint64_t(uint32_t(e.n_put));
    if (c >= 2) {
      if (e.expr_kind == EXPR_KIND_ARITH && (e.opc2 == SUBOP_MUL || (e.opc2 >= 7 && e.opc2 <= 13))) c = c * 5 / 4;
      if (e.expr_kind >= EXPR_KIND_ARITH && e.expr_kind <= EXPR_KIND_MBLOAD) {
        if (!(e.attr & (EATTR_SRC0_CONST | EATTR_SRC1_CONST))) c = c * 9 / 8;
        if (e.expr_opc_type == OPC_TYPE_A || e.expr_opc_type == 6) c = c * 5 / 4;
      }
      if (e.expr_kind == EXPR_KIND_ARITH) {
        if (e.expr_opc_type != OPC_TYPE_I) c = c * 4 / 5;
        c = c * 4 / 5;
      }
      if (e.expr_kind >= EXPR_KIND_ARRAY && e.expr_kind <= EXPR_KIND_STATIC && e.expr_opc_type != OPC_TYPE_A &&
          e.expr_opc_type != OPC_TYPE_I)
        c = c * 4 / 5;
    }
    c = std::min<uint64_t>(c, INT32_MAX);
    const int type = e.expr_opc_type >= 0 && e.expr_opc_type < 8 ? e.expr_opc_type : 0;
    e.benefit = c >= 2 && int64_t(c) < g_->min_benefit[type] ? 0 : int32_t(c);
  }
  std::stable_sort(g_->exprtable, g_->exprtable + g_->n_exprtable, [](const expr_entry& a, const expr_entry& b) {
    return a.benefit != b.benefit ? a.benefit > b.benefit : a.src[0] < b.src[0];
  });
  int kept = 0;
  while (kept < g_->n_exprtable && kept < kCommoningMaxExpr && g_->exprtable[kept].benefit >= 2) ++kept;
  g_->n_exprtable = kept;
  g_->all_expr_mask = 0;
  for (int i = 0; i < kept; ++i) g_->all_expr_mask |= make_expr_mask(&g_->exprtable[i]);
}

void ExprTable::insert(expr_link* head, expr_entry* e) {
  if (!head->expr) {
    head->expr = e;
    return;
  }
  if (spareLeft_ == 0) {
    spareLeft_ = spare_ ? 64 : std::max(2 * g_->n_exprtable, 64);
    spare_ = static_cast<expr_link*>(wmem_alloc(minfo_->wsid, uint32_t(spareLeft_) * sizeof(expr_link)));
  }
  expr_link* cell = &spare_[--spareLeft_];
  cell->expr = e;
  cell->next = head->next;
  head->next = cell;
}

void ExprTable::chains() {
  g_->lvar_exprlist = static_cast<expr_link*>(wmem_alloc(minfo_->wsid, uint32_t(nlocals_ + 1) * sizeof(expr_link)));
  memset(g_->lvar_exprlist, 0, (size_t(nlocals_) + 1) * sizeof(expr_link));
  memset(g_->hash_table, 0, sizeof g_->hash_table);
  auto local = [&](int32_t v) {
    if (v >= 0 && v < nlocals_) return &g_->lvar_exprlist[v];
    return static_cast<expr_link*>(nullptr);
  };
  for (int i = 0; i < g_->n_exprtable; ++i) {
    expr_entry* e = &g_->exprtable[i];
    insert(&g_->hash_table[e->hash_key % kExprHashBuckets], e);
    for (int s = 0; s < 2; ++s) {
      const uint16_t isConst = s == 0 ? EATTR_SRC0_CONST : EATTR_SRC1_CONST;
      const uint16_t wide = s == 0 ? EATTR_SRC0_2WORD : EATTR_SRC1_2WORD;
      if ((e->attr & isConst) || e->src[s] < 0) continue;
      if (expr_link* head = local(e->src[s])) insert(head, e);
      if (e->attr & wide)
        if (expr_link* head = local(e->src[s] + 1)) insert(head, e);
    }
  }
  if (!dumps(minfo_)) return;
  jit_method_debug_printf(minfo_, "== HASH TABLE ==\n");
  for (uint32_t w = 0; w < kExprHashBuckets; ++w) {
    if (!g_->hash_table[w].expr) continue;
    jit_method_debug_printf(minfo_, "=== %2d ===\n", int(w));
    for (const expr_link* l = &g_->hash_table[w]; l; l = l->next) {
      jit_method_debug_printf(minfo_, "%6d: ", int(l->expr - g_->exprtable));
      dump_expr(minfo_, l->expr);
    }
  }
}

int ExprTable::build() {
  nlocals_ = uint16_t(minfo_->nlocals);
  walk();
  score();
  if (g_->n_exprtable == 0) return 0;
  if (dumps(minfo_)) {
    const methodblock* mb = minfo_->mb_back_chain;
    jit_method_debug_printf(minfo_, "\n================== COMMONING LOG %s(%s) ==============\n", mb->fb.name,
                            mb->fb.clazz->name);
    for (int i = 0; i < g_->n_exprtable; ++i) {
      jit_method_debug_printf(minfo_, "%3d: ", i);
      dump_expr(minfo_, &g_->exprtable[i]);
    }
    jit_method_debug_printf(minfo_, "ALL_EXPR_MASK : %s\n", maskBits(g_->all_expr_mask));
  }
  chains();
  return g_->n_exprtable;
}

}  // namespace

int Commoning_Q_MakeExprTable(methodinformation* minfo, ginfo* g) { return ExprTable(minfo, g).build(); }

int Commoning_Q_Optimize(methodinformation* minfo, dfa_attr* dfa) {
  if ((compileOptWord(2) & OPT2_NQCOMMONING) || (minfo->method_attrib & 0xFF) == SKIP_SELECT_COMMONING ||
      !Is_quadruple_minfo(minfo))
    return 0;
  ginfo g{};
  g.max_exprtable = kCommoningMaxExpr;
  g.exprtable = static_cast<expr_entry*>(wmem_alloc(minfo->wsid, uint32_t(g.max_exprtable) * sizeof(expr_entry)));
  g.dfa = dfa;
  const int32_t minBenefit[8] = {0, 2, 2, 3, 3, 3, 3, 3};
  memcpy(g.min_benefit, minBenefit, sizeof minBenefit);
  g.nbb = minfo->n_bb;
  std::vector<int16_t> weights(size_t(g.nbb), 0);
  g.bb_weight = weights.data();
  get_dfs_list_with_jsr(minfo, dfa, &g.ndfs, &g.dfs_list);
  // The table's removals of null checks and dead computations stand
  // whatever follows.
  if (Commoning_Q_MakeExprTable(minfo, &g) == 0) return 0;
  // Seventeen sets per block: methods of more than 1927 blocks are left.
  if (uint64_t(g.nbb) * sizeof(df_data) > 0x40000) return 0;
  std::vector<df_data> records(size_t(g.nbb) * 2);
  g.df = records.data();
  g.put_df = records.data() + g.nbb;
  std::vector<commoning_bbinfo> blocks(size_t(g.nbb));
  g.bbinfo = blocks.data();
  if (dumps(minfo)) dump_codeattr(minfo, minfo->channels[CH_DEBUG]);
  if (Commoning_Q_Init_DataFlow(minfo, &g) == 0) return 0;
  Commoning_Q_DataFlow(minfo, &g);
  if (dumps(minfo)) {
    dump_method_info(minfo, minfo->channels[CH_DEBUG]);
    dump_codeattr(minfo, minfo->channels[CH_DEBUG]);
    dump_commoning_dataflow(minfo, &g, g.df);
    if (g.all_put_comp) {
      jit_method_debug_printf(minfo, "=== Dataflow commoning PUT OPTIMIZATION info ===\n");
      dump_commoning_dataflow(minfo, &g, g.put_df);
    }
  }
  Commoning_Q_Transform(minfo, &g);
  if (g.n_cache_lvar > 0) {
    if (dfa) dfa->flags |= DFA_ATTR_NEW_CACHE_LVAR;
    minfo->nlocals += g.n_cache_lvar;
    merge_exclude_table(minfo, &g);
    if (dumps(minfo)) {
      dump_method_info(minfo, minfo->channels[CH_DEBUG]);
      dump_codeattr(minfo, minfo->channels[CH_DEBUG]);
    }
  }
  return 0;
}

}  // namespace torvane
