// Copy and constant propagation on quadruples (see dfq_copypropa.h): the
// pass entry with its process-wide switches, and the local walk, which
// follows the blocks in depth-first order keeping per local what it is
// known to hold (a copy of another local or a constant) along chains of
// blocks each reached only from the one before, rewrites the sources with
// it, hands quadruples with constant sources to constant evaluation and
// removes copies that became useless.
#include "jit/torvane/dataflow/dfq_copypropa.h"

#include "jit/torvane/dataflow/const_table.h"
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_deadstore.h"
#include "jit/torvane/dataflow/dfq_livevar.h"
#include "jit/torvane/optimiser/quadruple_passes.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_options.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace torvane {
namespace {

constexpr uint32_t DFA_BIG_ROOM_USED = 0x8000;
constexpr uint32_t DFA_CLASSVAR_WORTH = 0x800;
constexpr uint32_t DFA_NULLCHECK_WORTH = 0x4000;

copypropa_settings gSettings;
bool gSettingsRead = false;

int envInt(const char* name, bool* set) {
  const char* text = getenv(name);
  *set = text != nullptr;
  return text ? atoi(text) : 0;
}

void readSettings() {
  bool set = false;
  gSettings.disable_calc_const = envInt("DISABLE_CALC_CONST", &set);
  if (set) fprintf(stderr, "disable_calc_const = %d\n", gSettings.disable_calc_const);
  gSettings.disable_propagate_between_bb = envInt("DISABLE_PROPAGATE_BETWEEN_BB", &set);
  if (set) fprintf(stderr, "disable_propagate_between_bb = %d\n", gSettings.disable_propagate_between_bb);
  gSettings.disable_copypropa_final = envInt("DISABLE_COPYPROPA_FINAL", &set);
  if (set) fprintf(stderr, "disable_copypropa_final = %d\n", gSettings.disable_copypropa_final);
  const int code = gOptions.skipLevel;
  if (code != SKIP_SELECT_BBCOPYPROPA && code != SKIP_SELECT_BBCOPYFINAL) return;
  if (code == SKIP_SELECT_BBCOPYPROPA) {
    gSettings.disable_copypropa_final = 1;
    gSettings.disable_propagate_between_bb = 1;
  }
  bool fromSet = false, uptoSet = false;
  const int from = envInt("DARU_SKIPBBFROM", &fromSet);
  const int upto = envInt("DARU_SKIPBBUPTO", &uptoSet);
  if (!fromSet && !uptoSet) return;
  gSettings.skip_from = fromSet ? from : 0;
  gSettings.skip_upto = uptoSet ? upto : 0xFFFF;
  printf(code == SKIP_SELECT_BBCOPYPROPA ? "disable_local_copypropa : from BB[%d] upto BB[%d]\n"
                                         : "disable_copypropa_final : from BB[%d] upto BB[%d]\n",
         gSettings.skip_from, gSettings.skip_upto);
  fflush(stdout);
}


bool usesImmediate(const unit& u) { return unitClass(u) == MC_IdxLITERAL || unitClass(u) == MC_GENCONST; }
uint32_t opcodeOf(const codeattribute* c) { return Get_OPC(c->op); }
int operandForm(const codeattribute* c) { return c->q.flags & 3; }
bool removed(const codeattribute* c) { return (c->q.flags & QUAD_REMOVED) != 0; }

// The opcodes whose sources may become literals or immediates: the
// generator's own moves (their emitters take any operand) and, by source,
// the integer operation and compare, whose emitters take an immediate.
bool isPlainMove(uint32_t opc) {
  switch (opc) {
    case OPC_ILOAD: case OPC_ISTORE: case OPC_IMOVE: case OPC_ALOAD: case OPC_ASTORE: case OPC_AMOVE:
    case OPC_LLOAD: case OPC_LSTORE: case OPC_LMOVE: case OPC_FLOAD: case OPC_FSTORE: case OPC_FMOVE:
    case OPC_DLOAD: case OPC_DSTORE: case OPC_DMOVE:
      return true;
    default: return false;
  }
}

struct local_record {
  uint32_t kind = tag_none;
  uint32_t value = 0;
  int32_t block = 0;
  int32_t index = 0;
  uint16_t type = 0;
};

class CopyPropa {
 public:
  CopyPropa(methodinformation* minfo, dfa_attr* dfa, int firstRun) : minfo_(minfo), dfa_(dfa), firstRun_(firstRun) {}
  int run();
  int runClassvar();

 private:
  int localPhase();
  void countPredecessors();
  bool continues(int b, int p) const;
  void forgetAll();
  void forget(int local, int b);
  void clearDependents(int local, bool twoSlotOnly);
  void block(int b);
  void quadruple(int b, int k);
  void narrowLongToInt(codeattribute* c);
  void fuseLongCompare(int b, int k, codeattribute* c);
  // which: the source's position in the quadruple (1 first, 2 second).
  operand_fact source(int which, codeattribute* c, unit& u, bool mayBecomeConstant, bool* constSeen);
  void destination(int b, int k, codeattribute* c);
  bool tryReversal(int b, int k, codeattribute* c);
  void moveKnowledge(int from, int to, int width);
  void record(int d, const local_record& r);
  // The global phase: the copies that still hold at the end of the block
  // that made them, their GEN and KILL sets, the available copies solved
  // over the block graph, and the rewrite starting each block from them.
  void appendGlobalCopies(int b);
  void buildSets();
  bool solve();
  // The steps by the form of the sets: the word form (up to 64 copies, one
  // word) and the vector form run the same code.
  void dump_gcopy_gen_kill_B();
  void dump_gcopy_gen_kill_V();
  bool solve_gcopy_flow_B() { return solve(); }
  bool solve_gcopy_flow_V() { return solve(); }
  void dump_gcopy_in_out_B();
  void dump_gcopy_in_out_V();
  void seed(int b);
  void dumpSet(const std::vector<uint64_t>& set);
  void dumpSets(const char* header, int first, int second);
  void finalPhase();
  // The class-variable walk: what each field and static holds, from the
  // loads and stores of a chain of blocks, replaces later loads of it.
  struct field_value {
    int objref;  // the local holding the object, -1 for a static
    uintptr_t key;  // an instance field's offset, a static's field record
    bool constant;  // value is an int constant, else a local
    uint32_t value;
    uint16_t type;
    field_value* nextFree = nullptr;
  };
  // The walk over the blocks; 1 when a field access was replaced or
  // deleted.
  int copy_propagation_classvar();
  // A free record, from 256-byte blocks of the method's work pool (which
  // ends the compile when it has no more).
  field_value* alloc_classvar_node();
  void remember(const field_value& v);
  template <typename P>
  void forgetFields(P pred);
  void forgetAllFields() {
    forgetFields([](const field_value&) { return true; });
  }
  bool fieldOf(const codeattribute* c, int* objref, uintptr_t* key) const;
  void fieldLoad(int b, int k, codeattribute* c);
  bool fieldStore(int b, int k, codeattribute* c);
  void forgetFieldsOf(int local);
  void classvarTrace(const char* what, int b, int k, int value);
  bool immediateFree(const codeattribute* c) const;
  bool readsLocal(const codeattribute* c, int local, int width) const;
  bool validLocal(const unit& u) const { return unitClass(u) == MC_LOCAL && u.data < nlocal_; }

  methodinformation* minfo_;
  dfa_attr* dfa_;
  int firstRun_;
  int nlocal_ = 0;
  int ndfs_ = 0;
  int32_t* dfs_ = nullptr;
  std::vector<local_record> tbl_;
  std::vector<std::vector<int>> dependents_;  // per local: the locals recorded as its copies
  std::vector<std::vector<uint32_t>> kill_;   // per block: the locals it writes
  std::vector<int32_t> arraylen_;             // per local: a known array length, -1 none
  std::vector<int> preds_;
  bool propagateConstants_ = false;
  int prevBlock_ = 0;
  int prevQuad_ = -1;  // in prevQuadBlock_
  int prevQuadBlock_ = 0;
  int accesses_ = 0;
  int nullWeight_ = 0;
  int weight_ = 1;
  bool changed_ = false;
  bool recorded_ = false;  // a record was made since knowledge was last dropped
  bool dropped_ = false;   // knowledge holding a record was dropped at a block boundary
  bool final_ = false;     // the walk is the global rewrite
  bool classvar_ = false;  // the walk is the class-variable propagation
  std::vector<field_value*> fields_;
  field_value* freeFields_ = nullptr;
  bool replaced_ = false;  // a field access was replaced or deleted
  bool copiesLive_ = false;  // the class-variable walk recorded a copy since it last forgot all
  struct global_copy {
    uint32_t tag;
    int dest;
    uint32_t value;
    int block;
    uint16_t type;
  };
  std::vector<global_copy> gcopy_;
  size_t words_ = 0;  // 64-bit words of a copy set
  // Per block GEN, KILL, IN and OUT, each words_ words.
  std::vector<uint64_t> flow_;
  uint64_t* set(int b, int which) { return &flow_[(size_t(b) * 4 + size_t(which)) * words_]; }
};
constexpr int GEN = 0, KILL = 1, IN = 2, OUT = 3;

void CopyPropa::countPredecessors() {
  preds_.assign(size_t(minfo_->n_bb), 0);
  const bbattribute* entry = minfo_->bb_table[0];
  for (int k = 0; k < entry->n_fwd_entry; ++k) {
    const int s = std::abs(entry->fwd_entry[k]);
    if (s > 0 && s < minfo_->n_bb) ++preds_[size_t(s)];
  }
  for (int i = 0; i < ndfs_; ++i) {
    const int b = dfs_[i];
    if (b <= 0 || b >= minfo_->n_bb - 1) continue;
    const bbattribute* bb = minfo_->bb_table[b];
    if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
    for (int k = 0; k < bb->n_fwd_entry; ++k) {
      const int s = bb->fwd_entry[k];
      if (s > 0 && s < minfo_->n_bb) ++preds_[size_t(s)];
    }
  }
}

// b starts with what held at the end of p: its only way in is from p.
bool CopyPropa::continues(int b, int p) const {
  if (copypropa_settings_get().disable_propagate_between_bb || minfo_->n_jsr_entry > 0) return false;
  const bbattribute* bb = minfo_->bb_table[b];
  const bbattribute* pb = minfo_->bb_table[p];
  if (p == 0 || bb->n_bwd_entry != 1 || preds_[size_t(b)] != 1 || (bb->attr & BBATTR_HANDLER_START)) return false;
  return names_as_successor(pb, b);
}

void CopyPropa::forgetAll() {
  copiesLive_ = false;
  for (local_record& r : tbl_) r = local_record{};
  for (std::vector<int>& d : dependents_) d.clear();
  if (!arraylen_.empty()) arraylen_.assign(arraylen_.size(), -1);
}

// Every local recorded as a copy of `local` (of a two-slot value only, when
// asked: its pair was broken) is forgotten.
void CopyPropa::clearDependents(int local, bool twoSlotOnly) {
  std::vector<int>& list = dependents_[size_t(local)];
  for (int d : list) {
    local_record& r = tbl_[size_t(d)];
    if (r.kind != tag_local || int(r.value) != local) continue;
    if (twoSlotOnly && !IS_2WORD(r.type)) continue;
    r = local_record{};
  }
  if (!twoSlotOnly) list.clear();
}

void CopyPropa::forget(int local, int b) {
  JIT_CHECK(0 <= local && local < nlocal_);
  kill_[size_t(b)][size_t(local) / 32] |= 1u << (local % 32);
  tbl_[size_t(local)] = local_record{};
  clearDependents(local, false);
  if (!arraylen_.empty()) arraylen_[size_t(local)] = -1;
}

bool CopyPropa::immediateFree(const codeattribute* c) const {
  if (operandForm(c) == OPERANDS_LIST) {
    if (c->q.imm != 0 || (c->q.flags2 & QUAD_CONSTANT) || usesImmediate(c->q.destination)) return false;
    for (const unit* u = c->q.list; u; u = u->next)
      if (usesImmediate(*u)) return false;
    return true;
  }
  return c->q.imm == 0 && !usesImmediate(c->q.destination) && !usesImmediate(c->q.first) &&
         ((c->q.flags & 3) != OPERANDS_TWO || !usesImmediate(c->q.second));
}

bool CopyPropa::readsLocal(const codeattribute* c, int local, int width) const {
  bool reads = false;
  auto check = [&](const unit& u) {
    if (unitClass(u) != MC_LOCAL) return;
    const int lo = u.data, hi = u.data + (IS_2WORD(unitType(u)) ? 2 : 1);
    if (lo < local + width && local < hi) reads = true;
  };
  switch (operandForm(c)) {
    case OPERANDS_ONE: check(c->q.first); break;
    case OPERANDS_TWO: check(c->q.first); check(c->q.second); break;
    case OPERANDS_LIST:
      for (const unit* u = c->q.list; u; u = u->next) check(*u);
      break;
    default: break;
  }
  return reads;
}

// Rewrites one source with what its local is known to hold and answers the
// fact for constant evaluation.
operand_fact CopyPropa::source(int which, codeattribute* c, unit& u, bool mayBecomeConstant, bool* constSeen) {
  switch (unitClass(u)) {
    case MC_LOCAL: {
      if (u.data >= nlocal_) return {};
      const local_record& r = tbl_[u.data];
      // Only a record of the use's own type stands for it.
      if (r.kind == tag_none || r.type != unitType(u)) return {tag_local, u.data};
      if (r.kind == tag_local) {
        u.data = uint16_t(r.value);
        changed_ = true;
        return {tag_local, r.value};
      }
      *constSeen = true;
      if (!mayBecomeConstant) return {r.kind, r.value};
      const int32_t v = int32_t(r.value);
      if (r.kind == tag_constant && v >= -65535 && v <= 65535) {
        // A floating-point literal is one of the emitter's own constants.
        if ((r.type == TP_FLOAT || r.type == TP_DOUBLE) && v < 0) return {r.kind, r.value};
        copypropa_set_unit(u, r.type, v >= 0 ? MC_POS_LITERAL : MC_NEG_LITERAL, uint16_t(v >= 0 ? v : -v));
        changed_ = true;
      } else if (immediateFree(c) && can_take_imm32(c, r.kind == tag_constant ? r.value : 0x789ABCDE, which)) {
        copypropa_set_unit(u, r.type, r.kind == tag_constant_addr_new ? MC_GENCONST : MC_IdxLITERAL, 0xFFFF);
        c->q.imm = r.value;
        c->q.flags2 |= QUAD_CONSTANT;
        changed_ = true;
      }
      return {r.kind, r.value};
    }
    case MC_POS_LITERAL: *constSeen = true; return {tag_constant, u.data};
    case MC_NEG_LITERAL: *constSeen = true; return {tag_constant, uint32_t(-int32_t(u.data))};
    case MC_IdxLITERAL:
    case MC_GENCONST:
      switch (unitType(u)) {
        case TP_INT: *constSeen = true; return {tag_constant, c->q.imm};
        case TP_LONG:
        case TP_FLOAT:
        case TP_DOUBLE:
          *constSeen = true;
          return {unitClass(u) == MC_GENCONST ? uint32_t(tag_constant_addr_new) : uint32_t(tag_constant_addr), c->q.imm};
        default: return {};
      }
    default: return {};
  }
}

// On a first run, t := a op b followed by v := t with v below t becomes
// v := a op b; t := v, so that the computation writes the lower local.
bool CopyPropa::tryReversal(int b, int k, codeattribute* c) {
  if (!firstRun_ || prevQuad_ < 0) return false;
  const int d = c->q.destination.data, s = c->q.first.data;
  if (d >= s) return false;
  codeattribute* p = minfo_->bb_table[prevQuadBlock_]->code[prevQuad_];
  if (removed(p) || (p->q.destination.tag & UNIT_PASS_IN_REGISTER) || opcHas(p->op, QATTR_LOCALCOPY)) return false;
  if (!validLocal(p->q.destination) || p->q.destination.data != s) return false;
  const uint16_t type = unitType(c->q.first);
  if (unitType(p->q.destination) != type || unitType(c->q.destination) != type) return false;
  // The knowledge of the earlier write of s moves to d.
  p->q.destination.data = uint16_t(d);
  c->q.destination.data = uint16_t(s);
  c->q.first.data = uint16_t(d);
  (void)b;
  (void)k;
  changed_ = true;
  return true;
}

// What the previous quadruple's write told about `from` now holds for
// `to`, which it writes instead.
void CopyPropa::moveKnowledge(int from, int to, int width) {
  const local_record moved = tbl_[size_t(from)];
  const int32_t length = arraylen_.empty() ? -1 : arraylen_[size_t(from)];
  forget(to, prevQuadBlock_);
  if (width == 2 && to + 1 < nlocal_) forget(to + 1, prevQuadBlock_);
  if (moved.kind != tag_none) record(to, local_record{moved.kind, moved.value, prevBlock_, moved.index, moved.type});
  if (!arraylen_.empty()) arraylen_[size_t(to)] = length;
}

void CopyPropa::record(int d, const local_record& r) {
  JIT_CHECK(0 <= d && d < nlocal_);
  tbl_[size_t(d)] = r;
  if (r.kind == tag_local) dependents_[r.value].push_back(d);
  recorded_ = true;
  copiesLive_ = true;
}

void CopyPropa::destination(int b, int k, codeattribute* c) {
  unit& dst = c->q.destination;
  const int d = dst.data;
  const uint16_t dtype = unitType(dst);
  const int width = IS_2WORD(dtype) ? 2 : 1;
  if (width == 2) JIT_CHECK(dtype == TP_LONG || dtype == TP_DOUBLE);
  const uint32_t opc = opcodeOf(c);
  const unit& src = c->q.first;
  // A new array's length: a literal, or a local known to hold a constant
  // (read before the destination, which may share its slot, is forgotten).
  // Only a length a literal holds is kept: the folded length is one.
  int32_t length = -1;
  if ((opc == OPC_NEWARRAY || opc == OPC_ANEWARRAY) && operandForm(c) == OPERANDS_ONE) {
    if (unitClass(src) == MC_POS_LITERAL) {
      length = src.data;
    } else if (validLocal(src)) {
      const local_record& r = tbl_[src.data];
      if (r.kind == tag_constant && r.type == TP_INT && r.value <= 0xFFFF) length = int32_t(r.value);
    }
  }
  forget(d, b);
  if (width == 2 && d + 1 < nlocal_) forget(d + 1, b);
  if (d - 1 >= 0) {
    clearDependents(d - 1, true);
    // A two-slot value held in d - 1 and d is broken too.
    if (IS_2WORD(tbl_[size_t(d - 1)].type)) tbl_[size_t(d - 1)] = local_record{};
  }
  if (operandForm(c) == OPERANDS_LIST || operandForm(c) == OPERANDS_NONE) return;
  const bool copyOrConst = opcHas(c->op, QATTR_SIMPLE_COPY | QATTR_COPY_OR_CONST) && operandForm(c) == OPERANDS_ONE;
  if (unitClass(src) == MC_LOCAL && IS_QUADRUPLE_SIMPLE_COPY(c->op) && operandForm(c) == OPERANDS_ONE) {
    if (src.data >= nlocal_ || unitType(src) != dtype) return;
    const int s = src.data;
    if (s == d) {
      // The class-variable walk deletes a one-slot copy of a local into
      // itself here, also while no copy is known.
      if (classvar_ && width == 1) make_quadruple_nop(minfo_, b, k);
      return;
    }
    if (width == 2 && (s == d + 1 || s + 1 == d)) return;
    record(d, local_record{tag_local, uint32_t(s), b, k, dtype});
    if (!arraylen_.empty()) arraylen_[size_t(d)] = arraylen_[size_t(s)];
    return;
  }
  if (length >= 0 && !final_ && !classvar_) {
    if (arraylen_.empty()) arraylen_.assign(size_t(nlocal_), -1);
    arraylen_[size_t(d)] = length;
  }
  if (!propagateConstants_ || !copyOrConst || unitType(src) != dtype) return;
  switch (unitClass(src)) {
    case MC_POS_LITERAL: record(d, local_record{tag_constant, src.data, b, k, dtype}); break;
    case MC_NEG_LITERAL: record(d, local_record{tag_constant, uint32_t(-int32_t(src.data)), b, k, dtype}); break;
    case MC_IdxLITERAL:
    case MC_GENCONST:
      // The class-variable walk takes an immediate only from a copy or
      // constant, not from a plain copy.
      if (classvar_ && !opcHas(c->op, QATTR_COPY_OR_CONST)) break;
      if (dtype == TP_INT)
        record(d, local_record{tag_constant, c->q.imm, b, k, dtype});
      else if (dtype == TP_LONG || dtype == TP_FLOAT || dtype == TP_DOUBLE)
        record(d, local_record{unitClass(src) == MC_GENCONST ? uint32_t(tag_constant_addr_new)
                                                             : uint32_t(tag_constant_addr),
                               c->q.imm, b, k, dtype});
      break;
    default: break;
  }
}

// The int of a long local is its low word, the local's second slot: the
// conversion becomes a move of that slot, which the walk then records as a
// copy.
void CopyPropa::narrowLongToInt(codeattribute* c) {
  unit& src = c->q.first;
  const unit& dst = c->q.destination;
  if (opcodeOf(c) != OPC_L2I || operandForm(c) != OPERANDS_ONE || !validLocal(src) || unitType(src) != TP_LONG ||
      unitType(dst) != TP_INT || src.data + 1 >= nlocal_)
    return;
  if (dst.data == src.data || dst.data == src.data + 1) return;
  // The low word's last use is the long's second last-use mark.
  const uint16_t lastUse = (src.tag & UNIT_LAST_USE_HIGH) ? UNIT_LAST_USE : 0;
  src.tag = uint16_t((src.tag & ~(UNIT_LAST_USE | UNIT_LAST_USE_HIGH)) | lastUse);
  copypropa_set_unit(src, TP_INT, MC_LOCAL, uint16_t(src.data + 1));
  c->op = (c->op & ~0xFFu) | OPC_IMOVE;
  c->operand = 0;
  changed_ = true;
}

// A long compare of two ints whose result only the branch right after it
// tests is that branch, comparing the ints.
void CopyPropa::fuseLongCompare(int b, int k, codeattribute* c) {
  bbattribute* bb = minfo_->bb_table[b];
  if (opcodeOf(c) != OPC_LCMP2 || k + 1 >= bb->n_code || unitType(c->q.first) != TP_INT ||
      unitType(c->q.second) != TP_INT)
    return;
  codeattribute* branch = bb->code[k + 1];
  if (removed(branch) || opcodeOf(branch) != OPC_ICMP1 || !validLocal(branch->q.first) ||
      branch->q.first.data != c->q.destination.data)
    return;
  c->q.destination.tag &= 0xFF00;
  c->q.destination.data = 0xFFFF;
  c->op = (branch->op & ~0xFFu) | OPC_ICMP2;
  c->operand = branch->operand;
  c->word[1] = branch->word[1];
  make_quadruple_nop(minfo_, b, k + 1);
  changed_ = true;
}

void CopyPropa::quadruple(int b, int k) {
  bbattribute* bb = minfo_->bb_table[b];
  codeattribute* c = bb->code[k];
  if (removed(c)) return;
  const bool fieldAccess = classvar_ && opcHas(c->op, QATTR_GETFIELD | QATTR_GETSTATIC);
  if (classvar_) {
    // A call, a monitor or a store of another kind may change any field.
    const uint32_t o = opcodeOf(c);
    if (opcHas(c->op, QATTR_CALL) || o == OPC_MONITOR || o == OPC_SYNCENTER || o == OPC_SYNCEXIT ||
        (opcHas(c->op, QATTR_STORE) && !opcHas(c->op, QATTR_PUTFIELD | QATTR_PUTSTATIC)))
      forgetAllFields();
    else if (fieldAccess)
      fieldLoad(b, k, c);
    if (removed(c)) return;
  }
  const uint32_t opc = opcodeOf(c);
  const uint32_t attrs = opc_attr_table[opc];
  bool folded = false;
  // The class-variable walk rewrites operands, constant evaluation
  // included, only while it knows a copy.
  const bool rewrite = !classvar_ || copiesLive_;
  if (rewrite && operandForm(c) == OPERANDS_LIST) {
    // Copies; and in the global rewrite constants too, in the integer and
    // reference selections, whose emitter takes immediate elements (the
    // list's units share one immediate), so that a selection on known
    // values folds.
    const bool constants = final_ && (opc == OPC_ICMOVE_I || opc == OPC_ACMOVE_I);
    int position = 0;
    for (unit* u = c->q.list; u; u = u->next) {
      ++position;
      if (unitClass(*u) != MC_LOCAL || u->data >= nlocal_) continue;
      const local_record& r = tbl_[u->data];
      if (r.kind == tag_none || r.type != unitType(*u)) continue;
      if (r.kind == tag_local) {
        u->data = uint16_t(r.value);
        changed_ = true;
      } else if (constants) {
        bool seen = false;
        source(position, c, *u, true, &seen);
      }
    }
    if (attrs & QATTR_COMPUTE) fold_cmove_const(minfo_, b, k);
  } else if (rewrite && operandForm(c) != OPERANDS_NONE) {
    // A known constant becomes a literal source only in plain moves, int
    // compares and int operations; elsewhere the source stays its local,
    // and the constant still counts for evaluation, which folds by the fact.
    bool constSeen = false;
    const bool move = isPlainMove(opc);
    const bool iop2 = opc == OPC_IOP2, icmp2 = opc == OPC_ICMP2;
    const operand_fact f1 =
        source(1, c, c->q.first, move || icmp2 || (iop2 && subopCommutative(c->operand)), &constSeen);
    const bool two = operandForm(c) == OPERANDS_TWO;
    if (validLocal(c->q.destination)) {
      const int d = c->q.destination.data;
      const uint16_t dtype = unitType(c->q.destination);
      if (f1.kind == tag_local && IS_QUADRUPLE_SIMPLE_COPY(c->op) && !two && int(f1.value) == d &&
          unitType(c->q.first) == dtype) {
        make_quadruple_nop(minfo_, b, k);
        return;
      }
      if (f1.kind == tag_local && opc == OPC_ARRAYLENGTH && !arraylen_.empty() && f1.value < uint32_t(nlocal_) &&
          arraylen_[f1.value] >= 0) {
        c->op = OPC_IMOVE;
        c->operand = 0;
        copypropa_set_unit(c->q.first, TP_INT, MC_POS_LITERAL, uint16_t(arraylen_[f1.value]));
        c->q.flags = uint16_t((c->q.flags & ~3u) | OPERANDS_ONE | QUAD_ALL_EXCEPTION_FREE);
        changed_ = true;
      }
      if (f1.kind == tag_constant && IS_QUADRUPLE_SIMPLE_COPY(c->op) && !two) {
        const local_record& r = tbl_[size_t(d)];
        if (r.kind == tag_constant && r.value == f1.value && r.type == unitType(c->q.first) && r.type == dtype) {
          make_quadruple_nop(minfo_, b, k);
          return;
        }
      }
    }
    operand_fact f2;
    if (two) {
      const unit before = c->q.second;
      f2 = source(2, c, c->q.second, iop2 || icmp2, &constSeen);
      if (validLocal(before) && (opc == OPC_IOP2 || opc == OPC_LOP2)) {
        const local_record& r = tbl_[before.data];
        if ((r.kind == tag_constant && r.value != 0 && opc == OPC_IOP2) ||
            (opc == OPC_LOP2 && (r.kind == tag_constant_addr || r.kind == tag_constant_addr_new) &&
             item_words64(r.value) != 0))
          c->q.flags |= QUAD_ALL_EXCEPTION_FREE;
      }
    }
    if (constSeen && (attrs & QATTR_COMPUTE)) {
      const int n = bb->n_fwd_entry;
      calc_const(minfo_, dfa_, b, k, f1, f2);
      folded = bb->n_fwd_entry != n;
    }
  }
  // Accounting by the opcode as it was.
  if (attrs & (QATTR_GETFIELD | QATTR_PUTFIELD | QATTR_GETSTATIC | QATTR_PUTSTATIC)) ++accesses_;
  if (opc == OPC_NULLCHECK) nullWeight_ += weight_;
  (void)folded;

  if (removed(c)) return;
  if (opcodeOf(c) == OPC_JSR) {
    for (uint32_t& w : kill_[size_t(b)]) w = ~0u;
    forgetAll();
    forgetAllFields();
  } else if (validLocal(c->q.destination)) {
    const int d = c->q.destination.data;
    const uint16_t dtype = unitType(c->q.destination);
    const int width = IS_2WORD(dtype) ? 2 : 1;
    if (classvar_) {
      forgetFieldsOf(d);
      if (width == 2 && d + 1 < nlocal_) forgetFieldsOf(d + 1);
      int objref = 0;
      uintptr_t key = 0;
      // A field just loaded into d holds what d holds.
      if (opcHas(c->op, QATTR_GETFIELD | QATTR_GETSTATIC) && fieldOf(c, &objref, &key) && objref != d)
        remember({objref, key, false, uint32_t(d), dtype});
      destination(b, k, c);
      return;
    }
    // The copy just before into the same local is dead: nothing read it.
    if (prevQuad_ >= 0 && prevQuadBlock_ == b && !readsLocal(c, d, width) && !(bb->attr & BBATTR_IN_TRY)) {
      codeattribute* p = bb->code[prevQuad_];
      if (!removed(p) && IS_QUADRUPLE_SIMPLE_COPY(p->op) && validLocal(p->q.destination) &&
          p->q.destination.data == d && unitType(p->q.destination) == dtype &&
          unitType(p->q.first) == unitType(p->q.destination) && operandForm(p) == OPERANDS_ONE)
        make_quadruple_nop(minfo_, b, prevQuad_);
    }
    bool reversed = false;
    if (IS_QUADRUPLE_SIMPLE_COPY(c->op) && operandForm(c) == OPERANDS_ONE && validLocal(c->q.first) &&
        unitType(c->q.first) == dtype) {
      const int s = c->q.first.data;
      const bool overlap = width == 2 && (s == d + 1 || s + 1 == d);
      if (s == d) {
        make_quadruple_nop(minfo_, b, k);
        return;
      }
      if (!overlap) reversed = tryReversal(b, k, c);
    }
    // After a reversal the previous quadruple writes the lower local and
    // the copy the higher one from it.
    if (reversed) moveKnowledge(c->q.destination.data, c->q.first.data, width);
    if (final_) narrowLongToInt(c);
    destination(b, k, c);
    if (final_) fuseLongCompare(b, k, c);
  } else if (final_ && opcodeOf(c) == OPC_LCMP2_JMP && unitType(c->q.first) == TP_INT &&
             unitType(c->q.second) == TP_INT) {
    c->op = (c->op & ~0xFFu) | OPC_ICMP2;
    changed_ = true;
  }
  if (classvar_ && opcHas(c->op, QATTR_PUTFIELD | QATTR_PUTSTATIC) && fieldStore(b, k, c)) return;
  if (unitClass(c->q.destination) != MC_NOT_USE || operandForm(c) != OPERANDS_NONE) {
    prevQuad_ = k;
    prevQuadBlock_ = b;
  }
}

// The field a resolved, non-volatile access names: its object's local and
// the field's offset, or for a static no local and its field record.
bool CopyPropa::fieldOf(const codeattribute* c, int* objref, uintptr_t* key) const {
  if ((c->op & CATTR_UNRESOLVED) || c->word[5] == 0 || (c->q.flags2 & CFLAG_PREPARED)) return false;
  const auto* fb = reinterpret_cast<const jvm::fieldblock*>(uintptr_t(c->word[5]));
  if (fb->access & jvm::ACC_VOLATILE) return false;
  if (opcHas(c->op, QATTR_GETSTATIC | QATTR_PUTSTATIC)) {
    *objref = -1;
    *key = uintptr_t(fb);
    return true;
  }
  if (!validLocal(c->q.first)) return false;
  *objref = c->q.first.data;
  *key = fb->u.offset;
  return true;
}

void CopyPropa::classvarTrace(const char* what, int b, int k, int value) {
  if (!copypropa_trace_on(minfo_)) return;
  FILE* t = minfo_->channels[CH_DEBUG];
  jit_fprintf(t, "%s %3d %3d : replace to ", minfo_->mb_back_chain->fb.name, b, k);
  fflush(t);
  jit_fprintf(t, what, value);
  fflush(t);
}

// A load of a field whose value is known becomes a move from the local
// holding it, the constant, or nothing when the destination holds it.
void CopyPropa::fieldLoad(int b, int k, codeattribute* c) {
  int objref = 0;
  uintptr_t key = 0;
  if (!validLocal(c->q.destination) || !fieldOf(c, &objref, &key)) return;
  const uint16_t dtype = unitType(c->q.destination);
  const auto at = std::find_if(fields_.begin(), fields_.end(),
                               [&](const field_value* f) { return f->objref == objref && f->key == key; });
  if (at == fields_.end()) return;
  const field_value* known = *at;
  const int d = c->q.destination.data;
  if (!known->constant) {
    replaced_ = true;
    if (int(known->value) == d) {
      classvarTrace("nop\n", b, k, 0);
      make_quadruple_nop(minfo_, b, k);
      return;
    }
    classvarTrace("load %d\n", b, k, int(known->value));
    c->op = opc_table_type[dtype & 7].xmove;
    c->operand = 0;
    copypropa_set_unit(c->q.first, known->type, MC_LOCAL, uint16_t(known->value));
  } else {
    const int32_t v = int32_t(known->value);
    uint32_t opc = 0;
    if (dtype == TP_INT) opc = OPC_ICONST;
    else if (dtype == TP_LONG && v >= -65535 && v <= 65535) opc = OPC_LCONST;
    else if (dtype == TP_OBJECT && v == 0) opc = OPC_ACONST;
    if (!opc) return;
    replaced_ = true;
    classvarTrace("const %d\n", b, k, v);
    c->op = opc;
    c->operand = 0;
    c->operand2 = 0;
    c->word[5] = 0;
    c->q.imm = uint32_t(v);
    c->q.flags2 = QUAD_CONSTANT;
    const uint16_t mc = v >= 0 && v <= 65535 ? MC_POS_LITERAL : v < 0 && v >= -65535 ? MC_NEG_LITERAL : MC_IdxLITERAL;
    copypropa_set_unit(c->q.first, known->type, mc, mc == MC_IdxLITERAL ? 0xFFFF : uint16_t(v >= 0 ? v : -v));
  }
  c->q.first.tag &= uint16_t(~UNIT_SINGLE_CHAIN);
  c->q.flags = uint16_t((c->q.flags & ~3u) | OPERANDS_ONE | QUAD_ALL_EXCEPTION_FREE);
  c->q.second.tag = 0;
  c->q.second.data = 0xFFFF;
}

// A store into a field: deleted when the field holds the value already,
// else it kills what was known of the field (of every object, since two
// locals may name one) and records what it stores. True when deleted.
bool CopyPropa::fieldStore(int b, int k, codeattribute* c) {
  int objref = 0;
  uintptr_t key = 0;
  if (!fieldOf(c, &objref, &key)) {
    forgetAllFields();
    return false;
  }
  const bool isStatic = objref < 0;
  const unit& v = isStatic ? c->q.first : c->q.second;
  const uint16_t type = unitType(v);
  if (validLocal(v)) {
    const auto same = std::find_if(fields_.begin(), fields_.end(), [&](const field_value* f) {
      return f->objref == objref && f->key == key && !f->constant && f->value == v.data;
    });
    if (same != fields_.end()) {
      replaced_ = true;
      if (copypropa_trace_on(minfo_)) {
        jit_fprintf(minfo_->channels[CH_DEBUG], "%s %3d %3d : replace to nop\n", minfo_->mb_back_chain->fb.name, b, k);
        fflush(minfo_->channels[CH_DEBUG]);
      }
      make_quadruple_nop(minfo_, b, k);
      return true;
    }
  }
  forgetFields([&](const field_value& f) { return f.key == key && (f.objref < 0) == isStatic; });
  if (type == TP_FLOAT || type == TP_DOUBLE) return false;
  if (validLocal(v))
    remember({objref, key, false, v.data, type});
  else if (unitClass(v) == MC_POS_LITERAL)
    remember({objref, key, true, v.data, type});
  else if (unitClass(v) == MC_NEG_LITERAL)
    remember({objref, key, true, uint32_t(-int32_t(v.data)), type});
  return false;
}

// `local` is written: what it held as an object and as a field's value is
// forgotten, and so is a two-slot value that covered it from below.
void CopyPropa::forgetFieldsOf(int local) {
  forgetFields([&](const field_value& f) {
    if (f.objref == local) return true;
    if (f.constant) return false;
    return int(f.value) == local || (IS_2WORD(f.type) && int(f.value) + 1 == local);
  });
}

CopyPropa::field_value* CopyPropa::alloc_classvar_node() {
  if (!freeFields_) {
    constexpr size_t kBlock = 256;
    auto* cells = static_cast<field_value*>(wmem_alloc(minfo_->wsid, kBlock));
    for (size_t i = 0; i < kBlock / sizeof(field_value); ++i) {
      cells[i].nextFree = freeFields_;
      freeFields_ = &cells[i];
    }
  }
  field_value* f = freeFields_;
  freeFields_ = f->nextFree;
  return f;
}

void CopyPropa::remember(const field_value& v) {
  field_value* f = alloc_classvar_node();
  *f = v;
  fields_.push_back(f);
}

// The records pred names are forgotten; their cells go back to the free
// list.
template <typename P>
void CopyPropa::forgetFields(P pred) {
  std::erase_if(fields_, [&](field_value* f) {
    if (!pred(static_cast<const field_value&>(*f))) return false;
    f->nextFree = freeFields_;
    freeFields_ = f;
    return true;
  });
}

int CopyPropa::copy_propagation_classvar() {
  for (int i = 0; i < ndfs_; ++i) {
    const int b = dfs_[i];
    if (b <= 0 || b >= minfo_->n_bb - 1) continue;
    block(b);
  }
  return replaced_ ? 1 : 0;
}

int CopyPropa::runClassvar() {
  if ((compileOptWord(2) & OPT2_NQCOPYPROPA_CLASSVAR) || !Is_quadruple_minfo(minfo_) ||
      !(dfa_->flags & DFA_CLASSVAR_WORTH))
    return 0;
  nlocal_ = minfo_->nlocals;
  if (nlocal_ <= 0) return 0;
  JIT_CHECK(!(dfa_->flags & DFA_BIG_ROOM_USED));
  dfa_->flags |= DFA_BIG_ROOM_USED;
  classvar_ = true;
  tbl_.assign(size_t(nlocal_), local_record{});
  dependents_.assign(size_t(nlocal_), {});
  kill_.assign(size_t(minfo_->n_bb), std::vector<uint32_t>(size_t(nlocal_ + 31) / 32, 0));
  propagateConstants_ = (dfa_->flags & DFA_OPTIMISED) != 0;
  get_dfs_list_with_jsr(minfo_, dfa_, &ndfs_, &dfs_);
  countPredecessors();
  const int replaced = copy_propagation_classvar();
  if (changed_ || replaced) dfa_->flags |= DFA_DEADSTORE_AGAIN;
  if (replaced) {
    dfa_->flags &= ~DFA_ATTR_NEW_CACHE_LVAR;
    if (copypropa_trace_on(minfo_)) {
      jit_fprintf(minfo_->channels[CH_DEBUG], "===== COPY PROPAGATION FOR CLASSVAR =====\n");
      fflush(minfo_->channels[CH_DEBUG]);
      dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
    }
  }
  dfa_->flags &= ~DFA_BIG_ROOM_USED;
  return 0;
}

void CopyPropa::block(int b) {
  bbattribute* bb = minfo_->bb_table[b];
  if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) return;
  if (bb->n_bwd_entry == 0 && preds_[size_t(b)] == 0) return;
  const int p = prevBlock_;
  if (continues(b, p) && !(classvar_ && (bb->attr2 & BBATTR2_TRANSFER_POINT))) {
    if (minfo_->bb_table[p]->n_fwd_entry != 1) prevQuad_ = -1;
  } else {
    prevQuad_ = -1;
    if (recorded_) dropped_ = true;
    recorded_ = false;
    forgetAll();
    forgetAllFields();
    if (final_) seed(b);
  }
  weight_ = (bb->attr & BBATTR_WITHIN_LOOP) ? 10 : 1;
  prevBlock_ = b;
  if (bb->attr2 & BBATTR2_TRANSFER_POINT) {
    const int start = (dfa_->flags & DFA_BEFORE_SHRINKING) ? 0 : int(minfo_->mb_back_chain->nlocals);
    for (int i = start; i < nlocal_; ++i) forget(i, b);
  }
  // The skip range is the local and final walks' own: the class-variable
  // walk visits every block it makes prev.
  const copypropa_settings& s = copypropa_settings_get();
  const int skipCode = final_ ? SKIP_SELECT_BBCOPYFINAL : SKIP_SELECT_BBCOPYPROPA;
  if (!classvar_ && (minfo_->method_attrib & 0xFF) == uint32_t(skipCode) && s.skip_from >= 0 && b >= s.skip_from &&
      b <= s.skip_upto)
    return;
  for (int k = 0; k < bb->n_code; ++k) quadruple(b, k);
  if (!final_ && !classvar_) appendGlobalCopies(b);
}

// The copies b made that still hold at its end, in the order of their
// destination locals.
void CopyPropa::appendGlobalCopies(int b) {
  for (int d = 0; d < nlocal_; ++d) {
    const local_record& r = tbl_[size_t(d)];
    if (r.kind != tag_none && r.block == b) gcopy_.push_back({r.kind, d, r.value, b, r.type});
  }
}

void CopyPropa::buildSets() {
  const size_t n = gcopy_.size();
  words_ = (n + 63) / 64;
  flow_.assign(size_t(minfo_->n_bb) * 4 * words_, 0);
  auto bit = [](uint64_t* set, size_t i) { set[i / 64] |= uint64_t(1) << (63 - i % 64); };
  // Copies made alike in several blocks form one group when the sets are
  // one word: a block that makes one makes them all, so that a copy made
  // on every path into a join survives there.
  std::vector<uint64_t> group(n, 0);
  if (n <= 64) {
    std::vector<bool> grouped(n, false);
    std::vector<uint64_t> groups;
    for (size_t i = n; i-- > 1;) {
      if (grouped[i]) continue;
      uint64_t mask = uint64_t(1) << (63 - i);
      int members = 1;
      for (size_t j = 0; j < i; ++j) {
        const global_copy& a = gcopy_[i];
        const global_copy& o = gcopy_[j];
        if (grouped[j] || o.tag != a.tag || o.dest != a.dest || o.value != a.value || o.type != a.type) continue;
        mask |= uint64_t(1) << (63 - j);
        grouped[j] = true;
        ++members;
      }
      grouped[i] = true;
      if (members < 2) continue;
      groups.push_back(mask);
      for (size_t j = 0; j < n; ++j)
        if (mask & (uint64_t(1) << (63 - j))) group[j] = mask;
    }
    if (!groups.empty() && copypropa_trace_on(minfo_)) {
      FILE* t = minfo_->channels[CH_DEBUG];
      jit_fprintf(t, "===== SAME EXPR =====\n");
      for (size_t g = 0; g < groups.size(); ++g) {
        jit_fprintf(t, "%2d : ", int(g));
        std::vector<uint64_t> one{groups[g]};
        dumpSet(one);
        jit_fprintf(t, "\n");
      }
      fflush(t);
    }
  }
  for (size_t i = n; i-- > 0;) {
    uint64_t* gen = set(gcopy_[i].block, GEN);
    bit(gen, i);
    if (group[i]) gen[0] |= group[i];
  }
  auto killed = [&](int b, int local) {
    return local >= 0 && local < nlocal_ && (kill_[size_t(b)][size_t(local) / 32] >> (local % 32) & 1u);
  };
  for (size_t i = 0; i < n; ++i) {
    const global_copy& g = gcopy_[i];
    JIT_CHECK(g.tag == tag_local || g.tag == tag_constant || g.tag == tag_constant_addr ||
              g.tag == tag_constant_addr_new);
    const bool wide = IS_2WORD(g.type);
    for (int b = minfo_->n_bb - 2; b >= 1; --b) {
      bool k = killed(b, g.dest) || (wide && killed(b, g.dest + 1));
      if (g.tag == tag_local) k = k || killed(b, int(g.value)) || (wide && killed(b, int(g.value) + 1));
      if (k) bit(set(b, KILL), i);
    }
  }
}

// Available copies: IN(b) the copies that hold on every path into b, OUT(b)
// those that hold at its end; the entry block's IN is empty.
bool CopyPropa::solve() {
  const int nbb = minfo_->n_bb;
  JIT_CHECK(nbb > 0);
  // One bit a block: up to 512 blocks on the stack, more from the local
  // work pool.
  constexpr uint32_t kStackWords = 16;
  uint32_t stackWords[kStackWords];
  const uint32_t bytes = uint32_t((nbb + 31) / 32) * 4;
  auto* work = bytes <= sizeof stackWords ? stackWords : static_cast<uint32_t*>(wmem_alloc(minfo_->wsid_local, bytes));
  if (!work) return false;
  bb_fill_words(work, ~0u, bytes);
  for (int i = 1; i < ndfs_; ++i) {
    const int b = dfs_[i];
    JIT_CHECK(0 <= b && b < nbb);
    std::fill(set(b, IN), set(b, IN) + words_, ~uint64_t(0));
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i < ndfs_; ++i) {
      const int b = dfs_[i];
      if (!bb_word_bit(work, b)) continue;
      bb_clear_word_bit(work, b);
      uint64_t* in = set(b, IN);
      uint64_t* out = set(b, OUT);
      const uint64_t* gen = set(b, GEN);
      const uint64_t* kill = set(b, KILL);
      for (size_t w = 0; w < words_; ++w) {
        const uint64_t o = gen[w] | (in[w] & ~kill[w]);
        if (o != out[w]) {
          out[w] = o;
          changed = true;
        }
      }
      const bbattribute* bb = minfo_->bb_table[b];
      for (int e = bb->n_fwd_entry - 1; e >= 0; --e) {
        const int next = std::abs(bb->fwd_entry[e]);
        JIT_CHECK(0 <= next && next < nbb);
        uint64_t* nin = set(next, IN);
        for (size_t w = 0; w < words_; ++w) {
          const uint64_t v = nin[w] & out[w];
          if (v != nin[w]) {
            nin[w] = v;
            changed = true;
          }
        }
        if (changed) bb_set_word_bit(work, next);
      }
    }
  }
  return true;
}

// b starts from the copies available on its entry; of two into one local
// the lower-numbered stands.
void CopyPropa::seed(int b) {
  const uint64_t* in = set(b, IN);
  for (size_t i = gcopy_.size(); i-- > 0;) {
    if (!(in[i / 64] >> (63 - i % 64) & 1u)) continue;
    const global_copy& g = gcopy_[i];
    JIT_CHECK(0 <= g.dest && g.dest < nlocal_);
    if (g.tag == tag_local) JIT_CHECK(g.value < uint32_t(nlocal_));
    record(g.dest, local_record{g.tag, g.value, b, int32_t(i), g.type});
  }
  recorded_ = false;
}

void CopyPropa::dumpSet(const std::vector<uint64_t>& bits) {
  FILE* t = minfo_->channels[CH_DEBUG];
  for (size_t j = 0; j < gcopy_.size(); ++j) {
    jit_fprintf(t, "%c", (bits[j / 64] >> (63 - j % 64) & 1u) ? '1' : '0');
    if (j % 8 == 7) jit_fprintf(t, " ");
  }
}

void CopyPropa::dumpSets(const char* header, int first, int second) {
  if (!copypropa_trace_on(minfo_)) return;
  FILE* t = minfo_->channels[CH_DEBUG];
  jit_fprintf(t, "%s", header);
  for (int b = 0; b < minfo_->n_bb; ++b) {
    jit_fprintf(t, "BB%-3d ", b);
    dumpSet(std::vector<uint64_t>(set(b, first), set(b, first) + words_));
    jit_fprintf(t, ", ");
    dumpSet(std::vector<uint64_t>(set(b, second), set(b, second) + words_));
    jit_fprintf(t, "\n");
  }
  fflush(t);
}

constexpr const char* kGenKillHeader = "=== Dump COPY PROPAGATION GEN and KILL ===\n";
constexpr const char* kInOutHeader = "=== Dump COPY PROPAGATION IN and OUT ===\n";
void CopyPropa::dump_gcopy_gen_kill_B() { dumpSets(kGenKillHeader, GEN, KILL); }
void CopyPropa::dump_gcopy_gen_kill_V() { dumpSets(kGenKillHeader, GEN, KILL); }
void CopyPropa::dump_gcopy_in_out_B() { dumpSets(kInOutHeader, IN, OUT); }
void CopyPropa::dump_gcopy_in_out_V() { dumpSets(kInOutHeader, IN, OUT); }

void CopyPropa::finalPhase() {
  if (copypropa_settings_get().disable_copypropa_final) return;
  final_ = true;
  changed_ = false;
  forgetAll();
  prevBlock_ = 0;
  prevQuad_ = -1;
  countPredecessors();
  for (int i = 0; i < ndfs_; ++i) {
    const int b = dfs_[i];
    if (b <= 0 || b >= minfo_->n_bb - 1) continue;
    block(b);
  }
  if (changed_) dfa_->flags |= DFA_DEADSTORE_AGAIN;
}

int CopyPropa::localPhase() {
  kill_.assign(size_t(minfo_->n_bb), std::vector<uint32_t>(size_t(nlocal_ + 31) / 32, 0));
  dfa_->flags &= ~(DFA_CLASSVAR_WORTH | DFA_NULLCHECK_WORTH);
  propagateConstants_ = (dfa_->flags & DFA_OPTIMISED) != 0;
  countPredecessors();
  for (int i = 0; i < ndfs_; ++i) {
    const int b = dfs_[i];
    if (b <= 0 || b >= minfo_->n_bb - 1) continue;
    block(b);
  }
  if (accesses_ > 1) dfa_->flags |= DFA_CLASSVAR_WORTH;
  if (nullWeight_ > 1) dfa_->flags |= DFA_NULLCHECK_WORTH;
  if (changed_) dfa_->flags |= DFA_DEADSTORE_AGAIN;
  // Subroutines return along edges the block graph does not show: no copy
  // is carried across blocks in a method that has them.
  return dropped_ && !gcopy_.empty() && minfo_->n_jsr_entry == 0;
}

int CopyPropa::run() {
  const int skipped = int(minfo_->method_attrib & 0xFF);
  if ((compileOptWord(2) & OPT2_NQCOPYPROPA) || skipped == SKIP_SELECT_QCOPYPROPA || !Is_quadruple_minfo(minfo_))
    return 0;
  nlocal_ = minfo_->nlocals;
  if (nlocal_ <= 0) return 0;
  JIT_CHECK(!(dfa_->flags & DFA_BIG_ROOM_USED));
  dfa_->flags |= DFA_BIG_ROOM_USED;
  tbl_.assign(size_t(nlocal_), local_record{});
  dependents_.assign(size_t(nlocal_), {});
  get_dfs_list_with_jsr(minfo_, dfa_, &ndfs_, &dfs_);
  // The dumps follow the debug level and status; the thread filter holds
  // back only the header and the tables, and the header reaches an open
  // debug file whatever the level.
  FILE* const trace = minfo_->channels[CH_DEBUG];
  const bool dumps = gDebug.level > 19 && (gDebug.status & DEBUG_STATUS_DFAO) && trace;
  const bool traced = dumps && jit_thread_filter_passes();
  if (dumps) {
    dump_method_info(minfo_, trace);
    dump_codeattr(minfo_, trace);
  }
  if (traced) {
    jit_fprintf(trace, "===== COPY PROPAGATION =====\n");
    fflush(trace);
  } else if (trace) {
    jit_method_debug_printf(minfo_, "===== COPY PROPAGATION =====\n");
  }
  if (localPhase()) {
    JIT_CHECK(!gcopy_.empty());
    buildSets();
    if (traced) {
      FILE* t = minfo_->channels[CH_DEBUG];
      static const char* const kTags[] = {"??", "LV", "CO", "CA", "CN"};
      for (size_t i = 0; i < gcopy_.size(); ++i)
        jit_fprintf(t, "%2d : BB%-3d %s%-3d %d\n", int(i), gcopy_[i].block, kTags[gcopy_[i].tag <= 4 ? gcopy_[i].tag : 0],
                    gcopy_[i].dest, int32_t(gcopy_[i].value));
    }
    const bool wordForm = gcopy_.size() <= 64;
    wordForm ? dump_gcopy_gen_kill_B() : dump_gcopy_gen_kill_V();
    if (wordForm ? solve_gcopy_flow_B() : solve_gcopy_flow_V()) {
      wordForm ? dump_gcopy_in_out_B() : dump_gcopy_in_out_V();
      finalPhase();
    }
  }
  dfa_->flags &= ~(DFA_BIG_ROOM_USED | DFA_ATTR_NEW_CACHE_LVAR);
  if (dumps) {
    const const_hash_table* gen = minfo_->lit_const_table;
    if (traced && gen && gen->n_words > 0) {
      const uintptr_t start = uintptr_t(gen->value_words);
      jit_fprintf(trace, "Generated Constant Table : %08x - %08x %d items\n", unsigned(start),
                  unsigned(start + 4u * gen->n_words - 1), int(gen->n_words));
      fflush(trace);
    }
    dump_codeattr(minfo_, trace);
  }
  dump_codeattr(minfo_, minfo_->channels[CH_GEN]);
  return 0;
}

}  // namespace

bool copypropa_trace_on(const methodinformation* minfo) {
  return gDebug.level > 19 && (gDebug.status & DEBUG_STATUS_DFAO) && minfo->channels[CH_DEBUG] &&
         jit_thread_filter_passes();
}

const copypropa_settings& copypropa_settings_get() {
  if (!gSettingsRead) {
    gSettingsRead = true;
    readSettings();
  }
  return gSettings;
}

void copypropa_settings_reset() {
  gSettings = copypropa_settings{};
  gSettingsRead = false;
}

int CopyPropa_Q_Optimize(methodinformation* minfo, dfa_attr* dfa, int firstRun) {
  copypropa_settings_get();
  return CopyPropa(minfo, dfa, firstRun).run();
}

int CopyPropaClassvar_Q_Optimize(methodinformation* minfo, dfa_attr* dfa) {
  copypropa_settings_get();
  return CopyPropa(minfo, dfa, 0).runClassvar();
}

}  // namespace torvane
