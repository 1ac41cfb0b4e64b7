// The commoning's local predicates, its lazy-code-motion dataflow and the
// dump of the per-block sets (see dfq_commoning_records.h).
#include "jit/torvane/dataflow/dfq_commoning.h"
#include "jit/torvane/dataflow/dfq_commoning_records.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/vmapi/jvmrecords.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace torvane {

// Works out, in sets with one bit per table expression, where a cache local is to be filled and
// where a deferred store is to be written back. LocalPredicates walks the quadruples of a block in
// order and records what they expose and kill, in df for values and in put_df for stores.
// CommoningFlow then rebuilds the edges in bbinfo and solves its flow problems one after another
// over those records. The store problem comes last because it reads the OPT sets placed for the
// values. The steps hand over their results through ginfo, so Commoning_Q_Init_DataFlow has to run
// before Commoning_Q_DataFlow.
constexpr uint64_t ALL = ~uint64_t(0);

// Fills in key->hash_key as a side effect, then walks one bucket. The bucket heads lie in the hash
// table itself, so an empty bucket is a link whose expr is null, not a null link.
int search_exprtable(ginfo* g, expr_entry* key) {
  key->hash_key = expr_hash_key(*key);
  for (const expr_link* l = &g->hash_table[key->hash_key % kExprHashBuckets]; l && l->expr; l = l->next) {
    if (!same_expr(*l->expr, *key)) continue;
    const int index = int(l->expr - g->exprtable);
    // A linked entry may lie at or past n_exprtable. Such an entry has no bit in the sets and
    // counts as not found, which keeps the index fit for exprBit.
    return index < g->n_exprtable ? index : -1;
  }
  return -1;
}

// A local outside 0..nlocals-1 gives the empty set, so callers may ask for dest + 1 without a
// check of their own.
uint64_t ExprSets::readersOf(int v) const {
  uint64_t set = 0;
  if (v < 0 || v >= minfo_->nlocals) return 0;
  for (const expr_link* l = &g_->lvar_exprlist[v]; l && l->expr; l = l->next) set |= exprBit(int(l->expr - g_->exprtable));
  return set;
}

// The array itself plays no part: two array locals may hold the same array, so elements of one
// type and sub type count as aliases whatever their base and index.
uint64_t ExprSets::arrayAliases(int type, int sub) const {
  return where([&](const expr_entry& x) {
    return x.expr_kind == EXPR_KIND_ARRAY && x.expr_opc_type == type &&
           (x.opc2 == sub || (sub == EXPR_SUB_TYPE_BYTE && x.opc2 == EXPR_SUB_TYPE_UB));
  });
}

// src[0] is left out of the comparison, so for an instance field the set covers the field on any
// receiver, as two receivers may be the same object.
uint64_t ExprSets::sameField(const expr_entry& k) const {
  return where([&](const expr_entry& x) {
    return x.expr_kind == k.expr_kind && x.opc2 == k.opc2 && x.src[1] == k.src[1] && x.expr_opc_type == k.expr_opc_type;
  });
}

const methodblock* commoning_callee(const methodinformation* minfo, const codeattribute* c) {
  const uint32_t kind = opcodeKind(c->op);
  if ((c->op & CATTR_UNRESOLVED) || (kind != INVOKE_OP_STATIC && kind != INVOKE_OP_NONVIRTUAL_QUICK)) return nullptr;
  return invoked_method(minfo, c);
}

namespace {

constexpr uint16_t CLASS_INIT_KEEPS_HEAP = 0x4;  // flags2 of OPC_CLSINITIALIZE
constexpr uint32_t CALL_ON_FRESH_OBJECT = 0x4000000;

bool exceptionFree(const quadruple& q) { return (q.flags & QUAD_ALL_EXCEPTION_FREE) == QUAD_ALL_EXCEPTION_FREE; }

class LocalPredicates : ExprSets {
 public:
  LocalPredicates(methodinformation* minfo, ginfo* g) : ExprSets(minfo, g), minfo_(minfo), g_(g) {}
  void run();

 private:
  // Needs the quadruples in program order, since n_comp takes only what no earlier quadruple
  // killed. For t = a+b; a = 1; u = a+b the first gen sets n_comp and x_comp, the kill clears
  // x_comp, and the second gen sets x_comp again. The block ends with a+b in n_comp, x_comp and
  // kill.
  static void gen(df_data& r, int e) {
    if (!(r.kill & exprBit(e))) r.n_comp |= exprBit(e);
    r.x_comp |= exprBit(e);
  }
  // Leaves n_comp alone: a computation ahead of the kill stays upward-exposed. The sets only grow
  // or shrink from what they hold, so the records must be zero before the walk begins.
  static void kill(df_data& r, uint64_t set) {
    r.kill |= set;
    r.x_comp &= ~set;
  }
  static void killAll(df_data& r) {
    r.kill = ALL;
    r.x_comp = 0;
  }
  void killBoth(uint64_t set) {
    kill(*d_, set);
    kill(*p_, set);
  }
  void quad(int b, int i, bool inTry);
  void invoke(int b, int i, bool inTry);

  methodinformation* minfo_;
  ginfo* g_;
  df_data* d_ = nullptr;
  df_data* p_ = nullptr;
};

// Three cases: a marked call whose receiver proves to be fresh kills nothing here, a callee that
// is not statically bound kills the array, field and static expressions in both records, and a
// known callee kills just the values whose mask meets the side-effect answer. Arithmetic
// expressions survive the second case, as they read no memory.
void LocalPredicates::invoke(int b, int i, bool inTry) {
  bbattribute* bb = minfo_->bb_table[b];
  const codeattribute* c = bb->code[i];
  if ((c->op & CALL_ON_FRESH_OBJECT) && is_fresh_receiver(minfo_, bb, i)) return;
  const methodblock* callee = commoning_callee(minfo_, c);
  if (!callee) {
    killBoth(ofKinds(EXPR_KIND_ARRAY, EXPR_KIND_STATIC));
    return;
  }
  const uint32_t answer = ipa_filter_by_side_effects(minfo_, nullptr, callee, g_->all_expr_mask, inTry ? 0x40000000u : 0);
  kill(*d_, where([&](const expr_entry& x) { return (x.mask & answer) != 0; }));
  // The answer narrows the kills for values only. Deferred stores are all cut off at a known
  // callee, whatever its side effects.
  killAll(*p_);
  // The shift by 34 moves bit 29 of the answer to bit 63, where expr_bit_string starts, so the 30
  // positions printed are bits 29 down to 0.
  if (gDebug.level >= 20 && (gDebug.status & DEBUG_STATUS_DFAO) && minfo_->channels[CH_DEBUG] &&
      jit_thread_filter_passes())
    jit_method_debug_printf(minfo_, "IPA %2d %2d : %s %s %s\n", b, i, expr_bit_string(30, uint64_t(answer) << 34, 10),
                            callee->fb.name, callee->fb.clazz ? callee->fb.clazz->name : "");
}

// The order inside matters: effects of a possible exception first, then the quadruple's own kills
// and gens, and the write of its destination last.
void LocalPredicates::quad(int b, int i, bool inTry) {
  codeattribute* c = minfo_->bb_table[b]->code[i];
  const quadruple& q = c->q;
  const uint32_t opc = Get_OPC(c->op);
  if (opc == OPC_JSR) {
    killAll(*d_);
    killAll(*p_);
  } else if (!exceptionFree(q)) {
    // An exception leaves the block midway, and a store still pending there would be missing from
    // memory, so put_df is cut at any quadruple that may throw. Values are cut only inside a try
    // range.
    if (inTry) killAll(*d_);
    killAll(*p_);
  }
  expr_entry key;
  bool record = false;
  int e = -1;
  // Three outcomes follow: no key at all, a key whose expression is not in the table (e is -1),
  // and a table expression. In the second case nothing is generated, yet the key still narrows the
  // kills of a load or store.
  const bool keyed = expr_key_of(minfo_, b, i, &key, &record, false) && key.attr != EATTR_FULLBIT;
  if (keyed) e = search_exprtable(g_, &key);
  const uint64_t self = e >= 0 ? exprBit(e) : 0;
  switch (opc) {
    case OPC_IOP2: case OPC_LOP2: case OPC_FOP2: case OPC_DOP2: case OPC_METHODBLOCKLOAD:
      if (e >= 0) gen(*d_, e);
      break;
    case OPC_I2L: case OPC_F2L: case OPC_D2L: case OPC_I2F: case OPC_L2F: case OPC_D2F: case OPC_I2D:
    case OPC_L2D: case OPC_F2D: case OPC_L2I: case OPC_F2I: case OPC_D2I: case OPC_BASELOAD:
    case OPC_METHODTABLELOAD:
      if (unitClass(q.first) != MC_LOCAL) break;
      // When this may throw, expressions reading the operand are cut off on both sides of it. The
      // gen comes after the kill, so if its own expression is among them it ends up
      // downward-exposed but not upward-exposed.
      if (!exceptionFree(q)) killBoth(readersOf(q.first.data));
      if (e >= 0) gen(*d_, e);
      break;
    case OPC_IALOAD: case OPC_LALOAD: case OPC_FALOAD: case OPC_DALOAD: case OPC_AALOAD:
    case OPC_TARGETTYPELOAD: {
      const array_class of = array_load_class(c->op);
      // A load may read what a deferred store to an alias has not yet written, so those stores
      // cannot be delayed past it. The load's own expression is spared, because its pending value
      // is the one in the cache local.
      kill(*p_, arrayAliases(of.type, of.sub) & ~self);
      if (e >= 0) gen(*d_, e);
      break;
    }
    case OPC_IASTORE: case OPC_LASTORE: case OPC_FASTORE: case OPC_DASTORE: case OPC_AASTORE: {
      // Without a key the element type is unknown here, so all array expressions are given up.
      if (!keyed) {
        killBoth(ofKinds(EXPR_KIND_ARRAY, EXPR_KIND_ARRAY));
        break;
      }
      uint64_t aliases = arrayAliases(key.expr_opc_type, key.opc2) & ~self;
      // Two different constant indices never name the same element, even in one array. A store at
      // constant index 2 therefore keeps an expression at constant index 3, but kills one whose
      // index is a local.
      if (key.attr & EATTR_SRC1_CONST)
        aliases &= ~where([&](const expr_entry& x) { return (x.attr & EATTR_SRC1_CONST) && x.src[1] != key.src[1]; });
      killBoth(aliases);
      if (e >= 0) {
        // The store is recorded in both problems: its value can serve later loads, and the store
        // itself can be deferred.
        gen(*d_, e);
        gen(*p_, e);
      }
      break;
    }
    case OPC_EASTORE: {
      // Indexed by the opcode kind minus 5, giving type and sub type. Kind 8 takes row 3,
      // {OPC_TYPE_I, 3}, the byte elements, and arrayAliases adds their unsigned reads. A kind
      // outside 5..11 kills all array expressions.
      static const int kTypes[][2] = {{OPC_TYPE_I, 5}, {OPC_TYPE_F, 6}, {OPC_TYPE_D, 7}, {OPC_TYPE_I, 3},
                                      {OPC_TYPE_I, 4}, {OPC_TYPE_I, 1}, {OPC_TYPE_L, 0}};
      const uint32_t sub = opcodeKind(c->op);
      if (sub >= 5 && sub <= 11)
        killBoth(arrayAliases(kTypes[sub - 5][0], kTypes[sub - 5][1]));
      else
        killBoth(ofKinds(EXPR_KIND_ARRAY, EXPR_KIND_ARRAY));
      break;
    }
    case OPC_MEMCOPY:
      killBoth(ofKinds(EXPR_KIND_ARRAY, EXPR_KIND_ARRAY));
      break;
    case OPC_IGETFIELD: case OPC_LGETFIELD: case OPC_FGETFIELD: case OPC_DGETFIELD: case OPC_AGETFIELD:
    case OPC_IGETSTATIC: case OPC_LGETSTATIC: case OPC_FGETSTATIC: case OPC_DGETSTATIC: case OPC_AGETSTATIC:
      if (!keyed) break;
      if (e >= 0) gen(*d_, e);
      kill(*p_, sameField(key) & ~self);
      break;
    case OPC_IPUTFIELD: case OPC_LPUTFIELD: case OPC_FPUTFIELD: case OPC_DPUTFIELD: case OPC_APUTFIELD:
    case OPC_IPUTSTATIC: case OPC_LPUTSTATIC: case OPC_FPUTSTATIC: case OPC_DPUTSTATIC: case OPC_APUTSTATIC:
      // The choice between static and instance kinds below compares opcode numbers, so it relies
      // on the static stores being numbered from OPC_IPUTSTATIC upward, after the instance ones.
      if (!keyed) {
        // A store to a field not known here may write any field.
        killBoth(ofKinds(opc >= OPC_IPUTSTATIC ? EXPR_KIND_STATIC : EXPR_KIND_FIELD,
                         opc >= OPC_IPUTSTATIC ? EXPR_KIND_STATIC : EXPR_KIND_FIELD));
        break;
      }
      killBoth(sameField(key) & ~self);
      if (e >= 0) {
        gen(*d_, e);
        gen(*p_, e);
      }
      break;
    case OPC_NULLCHECK:
      // Expressions that read the checked local must not move across its check, or a load could
      // run on a null reference.
      if (unitClass(q.first) == MC_LOCAL) killBoth(readersOf(q.first.data));
      break;
    case OPC_SIZECHECK: case OPC_SIZECHECK_RANGE:
      // Array expressions that use the checked index stay on their side of the check. With 0xFFFF
      // as destination no array is named, and those on any array are killed; otherwise only those
      // whose src[0] is that array.
      if (unitClass(q.first) == MC_LOCAL) {
        const uint16_t array = q.destination.data;
        killBoth(readersOf(q.first.data) & where([&](const expr_entry& x) {
                   return x.expr_kind == EXPR_KIND_ARRAY && (array == 0xFFFF || x.src[0] == array);
                 }));
      }
      break;
    case OPC_CLSINITIALIZE:
    case OPC_OTHERS:
      if (opc == OPC_OTHERS && opcodeKind(c->op) != 3) break;
      killBoth(ofKinds(EXPR_KIND_STATIC, EXPR_KIND_STATIC));
      // Statics are killed in either case; the flag spares only the array and field expressions.
      if (!(q.flags2 & CLASS_INIT_KEEPS_HEAP)) killBoth(ofKinds(EXPR_KIND_ARRAY, EXPR_KIND_FIELD));
      break;
    case OPC_MONITOR: case OPC_SYNCENTER: case OPC_SYNCEXIT:
      // Other threads' writes may become visible here and own writes must be, so whatever reads or
      // writes memory is cut off.
      killBoth(ofKinds(EXPR_KIND_ARRAY, EXPR_KIND_STATIC));
      break;
    case OPC_IINVOKE: case OPC_LINVOKE: case OPC_FINVOKE: case OPC_DINVOKE: case OPC_AINVOKE: case OPC_VINVOKE:
    case OPC_ANYINVOKE:
      invoke(b, i, inTry);
      break;
    default:
      break;
  }
  // Comes after the gens because operands are read before the result is written: i = i + 1 leaves
  // i + 1 in n_comp but takes it out of x_comp. A long or double in local 4 also overwrites local
  // 5, so readers of both are killed.
  if (unitClass(q.destination) == MC_LOCAL) {
    const int dest = q.destination.data;
    uint64_t set = readersOf(dest);
    if (unitType(q.destination) == TP_LONG || unitType(q.destination) == TP_DOUBLE) set |= readersOf(dest + 1);
    killBoth(set);
  }
}

void LocalPredicates::run() {
  for (int i = 0; i < g_->ndfs; ++i) {
    const int b = g_->dfs_list[i];
    const bbattribute* bb = minfo_->bb_table[b];
    if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    d_ = &g_->df[b];
    p_ = &g_->put_df[b];
    // Control can arrive here by edges the flow does not follow. With everything killed before the
    // walk, n_comp stays empty and no value or store is carried in from a predecessor.
    if ((bb->attr & BBATTR_HANDLER_START) || (bb->attr2 & BBATTR2_TRANSFER_POINT)) {
      killAll(*d_);
      killAll(*p_);
    }
    const bool inTry = (bb->attr & BBATTR_IN_TRY) != 0;
    for (int k = 0; k < bb->n_code; ++k)
      if (!(bb->code[k]->q.flags & QUAD_REMOVED)) quad(b, k, inTry);
    // Gathers the stores of the whole method. If it stays zero, the store problem is not run.
    g_->all_put_comp |= p_->n_comp | p_->x_comp;
  }
}

// Lazy code motion over the reachable blocks in depth-first order.
// A debugging mask of placements from the environment; all ones without it.
uint64_t debugMask(const char* name) { return jit_debug_env_mask(name, ALL); }

// The worklist solver over the reachable blocks in depth-first order and
// the per-block records, which the commoning's flow and the deferred
// stores' write-back flow share.
class FlowSolver {
 public:
  FlowSolver(methodinformation* minfo, ginfo* g) : minfo_(minfo), g_(g) {}

  // Iterates a problem to its fixed point: f(b) recomputes a block and
  // answers whether its result changed, which queues its successors
  // (forward) or predecessors (backward).
  template <typename F>
  void solve(bool forward, F f);
  // Intersects the neighbours' values. A block without neighbours keeps the value passed in, which
  // is how a boundary value set before solve, such as xd_safe of the last block, survives the
  // iteration.
  template <typename F>
  uint64_t meet(const int32_t* blocks, int n, uint64_t keep, F value) const {
    if (n == 0) return keep;
    uint64_t set = ALL;
    for (int k = 0; k < n; ++k) set &= value(blocks[k]);
    return set;
  }
  df_data& at(int b) { return g_->df[b]; }
  df_data& put(int b) { return g_->put_df[b]; }
  const commoning_bbinfo& info(int b) const { return g_->bbinfo[b]; }

  methodinformation* minfo_;
  ginfo* g_;
  std::vector<int32_t> order_;
};

class CommoningFlow : FlowSolver {
 public:
  using FlowSolver::FlowSolver;
  int run();

 private:
  void graph();
};

// Has to run before any solve, which reads the edges and order_ made here. The last block is given
// no successors, and predecessor lists hold reachable blocks only, so an unreachable block never
// weakens a meet.
void CommoningFlow::graph() {
  const int nbb = g_->nbb;
  for (int b = nbb - 1; b >= 0; --b) {
    const bbattribute* bb = minfo_->bb_table[b];
    g_->bbinfo[b].n_fwd = int16_t(b == nbb - 1 ? 0 : bb->n_fwd_entry);
    g_->bbinfo[b].fwd_entry = bb->fwd_entry;
  }
  // With jsr entries the successors of block 0 may be stored as negative numbers. The absolute
  // values go into a copy, so the block's own array keeps its signs.
  if (minfo_->n_jsr_entry > 0 && g_->bbinfo[0].n_fwd > 0) {
    const int n = g_->bbinfo[0].n_fwd;
    auto* copy = static_cast<int32_t*>(wmem_alloc(minfo_->wsid, uint32_t(n) * sizeof(int32_t)));
    for (int k = 0; k < n; ++k) copy[k] = std::abs(minfo_->bb_table[0]->fwd_entry[k]);
    g_->bbinfo[0].fwd_entry = copy;
  }
  // The reachable blocks in depth-first order. The list may be the array
  // other holders (the method, the dataflow control's cache) keep with their
  // own counts: the shortened list is a copy of its own.
  auto* list = static_cast<int32_t*>(wmem_alloc(minfo_->wsid, uint32_t(g_->ndfs + 1) * sizeof(int32_t)));
  int kept = 0;
  for (int i = 0; i < g_->ndfs; ++i) {
    const int b = g_->dfs_list[i];
    if (minfo_->bb_table[b]->attr & BBATTR_UNREACHABLE_CODE) continue;
    list[kept++] = b;
  }
  g_->dfs_list = list;
  g_->ndfs = kept;
  order_.assign(list, list + kept);
  std::vector<int> capacity(size_t(nbb), 0);
  // Counts parallel edges too, so the space reserved is an upper limit on the predecessors entered
  // below.
  for (int b : order_)
    for (int k = 0; k < info(b).n_fwd; ++k) ++capacity[size_t(info(b).fwd_entry[k])];
  for (int b = nbb - 1; b >= 0; --b) {
    g_->bbinfo[b].nbwd = 0;
    g_->bbinfo[b].bwd_entry =
        capacity[size_t(b)] ? static_cast<int32_t*>(wmem_alloc(minfo_->wsid, uint32_t(capacity[size_t(b)]) * 4)) : nullptr;
  }
  for (int p : order_)
    for (int k = info(p).n_fwd - 1; k >= 0; --k) {
      commoning_bbinfo& s = g_->bbinfo[info(p).fwd_entry[k]];
      // The successors of one block are handled together, so a repeated edge finds p as the newest
      // entry. A switch with three cases to one target enters its block once.
      if (s.nbwd > 0 && s.bwd_entry[s.nbwd - 1] == p) continue;
      s.bwd_entry[s.nbwd++] = p;
    }
}

// Blocks are all queued at first, so f runs on each block of the order at least once. Backward
// problems walk the order in reverse, which lets most facts settle in one sweep.
template <typename F>
void FlowSolver::solve(bool forward, F f) {
  std::vector<char> queued(size_t(g_->nbb), 1);
  for (;;) {
    bool changed = false;
    for (size_t k = 0; k < order_.size(); ++k) {
      const int b = forward ? order_[k] : order_[order_.size() - 1 - k];
      if (!queued[size_t(b)]) continue;
      queued[size_t(b)] = 0;
      if (!f(b)) continue;
      changed = true;
      if (forward)
        for (int s = 0; s < info(b).n_fwd; ++s) queued[size_t(info(b).fwd_entry[s])] = 1;
      else
        for (int p = 0; p < info(b).nbwd; ++p) queued[size_t(info(b).bwd_entry[p])] = 1;
    }
    // Flags of blocks outside the order are never cleared, so with unreachable blocks the test on
    // any stays true and this one ends the loop, after a sweep without a change.
    if (!changed) return;
    bool any = false;
    for (char q : queued) any = any || q;
    if (!any) return;
  }
}

// The problems must stay in this order: n_latest and x_latest hold up-safety first, then x_latest
// holds the negated safety that earliest needs, and only later do both get their own meaning.
int CommoningFlow::run() {
  graph();
  const int last = g_->nbb - 1;
  for (int i = 0; i < g_->n_exprtable; ++i) g_->exprtable[i].cache_lvar = -1;
  for (int b : order_) {
    // Meets only take bits away, so the solved sets start full. Starting from zero would lose
    // facts that hold all the way round a loop.
    df_data& r = at(b);
    r.nd_safe = r.x_latest = r.x_delayed = r.n_isolated = r.out_OPT = ALL;
  }
  auto succ = [&](int b) { return std::make_pair(info(b).fwd_entry, int(info(b).n_fwd)); };
  auto pred = [&](int b) { return std::make_pair(static_cast<const int32_t*>(info(b).bwd_entry), int(info(b).nbwd)); };
  // Down-safety.
  at(last).xd_safe = 0;
  solve(false, [&](int b) {
    // An expression is down-safe when each path onward computes it before an operand changes, so a
    // computation placed there is never wasted and raises no new exception.
    df_data& r = at(b);
    auto [s, n] = succ(b);
    r.xd_safe = meet(s, n, r.xd_safe, [&](int x) { return at(x).nd_safe; }) | r.x_comp;
    const uint64_t before = r.nd_safe;
    r.nd_safe = r.n_comp | (r.xd_safe & ~r.kill);
    return r.nd_safe != before;
  });
  // Up-safety, in the places of n_latest and x_latest.
  at(0).n_latest = 0;
  solve(true, [&](int b) {
    df_data& r = at(b);
    auto [p, n] = pred(b);
    r.n_latest = meet(p, n, r.n_latest, [&](int x) { return at(x).x_comp | at(x).x_latest; });
    const uint64_t before = r.x_latest;
    r.x_latest = (r.n_comp | r.n_latest) & ~r.kill;
    return r.x_latest != before;
  });
  // Earliest.
  for (int b : order_) at(b).x_latest = ~(at(b).x_latest | at(b).xd_safe);
  at(0).n_earliest = ALL;
  // Earliest at entry means down-safe here while some predecessor's exit is neither up-safe nor
  // down-safe. At the exit it means down-safe but killed within the block, so the value could not
  // have come from the entry.
  for (int b : order_) {
    df_data& r = at(b);
    auto [p, n] = pred(b);
    if (n > 0) {
      r.n_earliest = 0;
      for (int k = 0; k < n; ++k) r.n_earliest |= at(p[k]).x_latest;
    }
    r.n_earliest &= r.nd_safe;
    r.x_earliest = r.xd_safe & r.kill;
  }
  // Delayability.
  at(0).n_delayed = 0;
  solve(true, [&](int b) {
    df_data& r = at(b);
    auto [p, n] = pred(b);
    // A placement slides down from its earliest point as long as no path has used the value yet,
    // which keeps the cache local's lifetime short.
    r.n_delayed = meet(p, n, r.n_delayed, [&](int x) { return ~at(x).x_comp & at(x).x_delayed; }) | r.n_earliest;
    const uint64_t before = r.x_delayed;
    r.x_delayed = r.x_earliest | (r.n_delayed & ~r.n_comp);
    return r.x_delayed != before;
  });
  // Latest.
  for (int b : order_) {
    df_data& r = at(b);
    auto [s, n] = succ(b);
    // A placement stops at the exit when some successor cannot take it over, or when the block
    // itself computes the value there.
    const uint64_t later = meet(s, n, r.x_latest, [&](int x) { return at(x).n_delayed; });
    r.x_latest = r.x_delayed & (~later | r.x_comp);
    r.n_latest = r.n_delayed & r.n_comp;
  }
  // Isolation.
  at(last).x_isolated = ALL;
  solve(false, [&](int b) {
    df_data& r = at(b);
    auto [s, n] = succ(b);
    // Isolated means no later use would profit from the value, so filling a cache local for it
    // would only add a copy.
    r.x_isolated = meet(s, n, r.x_isolated, [&](int x) { return at(x).n_earliest | (~at(x).n_comp & at(x).n_isolated); });
    const uint64_t before = r.n_isolated;
    r.n_isolated = r.x_earliest | r.x_isolated;
    return r.n_isolated != before;
  });
  // Placement.
  g_->all_OPT = 0;
  // Starts at 1, so the first block of the order gets no placement. A computation that is both
  // latest and isolated at entry enters neither OPT by that term nor n_replace and stays as it is.
  for (size_t k = 1; k < order_.size(); ++k) {
    df_data& r = at(order_[k]);
    r.OPT = (r.n_latest & ~r.n_isolated) | (r.x_latest & ~r.x_isolated);
    r.n_replace = r.n_comp & ~(r.n_latest & r.n_isolated);
    g_->all_OPT |= r.OPT;
  }
  if (!g_->all_OPT)
    return g_->all_put_comp ? Commoning_Q_PutDataFlow(minfo_, g_, order_.data(), int(order_.size())) : 0;
  const uint64_t mask = debugMask("COMMONING_MASK");
  for (int b : order_) at(b).OPT &= mask;
  // Where the cache local already holds the value.
  at(0).in_OPT = 0;
  solve(true, [&](int b) {
    df_data& r = at(b);
    auto [p, n] = pred(b);
    r.in_OPT = meet(p, n, r.in_OPT, [&](int x) { return at(x).out_OPT; });
    const uint64_t before = r.out_OPT;
    r.out_OPT = r.OPT | (r.in_OPT & ~r.kill);
    return r.out_OPT != before;
  });
  for (int b : order_) {
    df_data& r = at(b);
    // A fill is dropped where the local already holds the value on entry and nothing in the block
    // kills it. The next line then keeps OPT and n_replace disjoint.
    r.OPT &= ~(r.in_OPT & ~r.kill);
    r.n_replace &= ~r.OPT;
  }
  if (g_->all_put_comp) Commoning_Q_PutDataFlow(minfo_, g_, order_.data(), int(order_.size()));
  return 1;
}

}  // namespace

int64_t Commoning_Q_Init_DataFlow(methodinformation* minfo, ginfo* g) {
  LocalPredicates(minfo, g).run();
  return g->n_exprtable;
}

int Commoning_Q_DataFlow(methodinformation* minfo, ginfo* g) { return CommoningFlow(minfo, g).run(); }

// The write-backs of deferred stores, the mirror image of the commoning:
// forward deferrability, backward delay, placed as late as the program
// allows.
int Commoning_Q_PutDataFlow(methodinformation* minfo, ginfo* g, const int32_t* order, int length) {
  if (compileOptWord(3) & OPT3_NQCOMMONING_PUT) return 0;
  // Uses the edges that CommoningFlow::graph left in bbinfo, so this cannot run before it.
  FlowSolver f(minfo, g);
  f.order_.assign(order, order + length);
  const int last = g->nbb - 1;
  auto succ = [&](int b) { return std::make_pair(f.info(b).fwd_entry, int(f.info(b).n_fwd)); };
  auto pred = [&](int b) {
    return std::make_pair(static_cast<const int32_t*>(f.info(b).bwd_entry), int(f.info(b).nbwd));
  };
  for (int b : f.order_) {
    df_data& r = f.put(b);
    r.xd_safe = r.n_delayed = r.x_isolated = r.in_OPT = ALL;
    // A fill of the cache local would overwrite a value still waiting to be stored, so it counts
    // as a kill for the stores. This changes put_df in place and needs the final OPT of the
    // values.
    r.kill |= f.at(b).OPT;
    r.x_comp |= f.at(b).OPT & g->all_put_comp;
  }
  f.put(0).nd_safe = 0;
  f.solve(true, [&](int b) {
    df_data& r = f.put(b);
    auto [p, n] = pred(b);
    // Deferrable at entry means the store is pending on all paths that lead here. A transfer point
    // is forced to none, since control may arrive there without the pending value.
    r.nd_safe = f.meet(p, n, r.nd_safe, [&](int x) { return f.put(x).xd_safe; });
    if (minfo->bb_table[b]->attr2 & BBATTR2_TRANSFER_POINT) r.nd_safe = 0;
    const uint64_t before = r.xd_safe;
    r.xd_safe = (r.nd_safe & ~r.kill) | r.x_comp;
    return r.xd_safe != before;
  });
  f.put(last).x_earliest = ALL;
  for (size_t k = f.order_.size(); k-- > 0;) {
    df_data& r = f.put(f.order_[k]);
    auto [s, n] = succ(f.order_[k]);
    if (n > 0) {
      r.x_earliest = 0;
      // A write-back is due at the exit when the store is pending there but not on entry to some
      // successor, whose other predecessors do not bring it.
      for (int j = 0; j < n; ++j) r.x_earliest |= ~f.put(s[j]).nd_safe;
    }
    r.x_earliest &= r.xd_safe;
    r.n_earliest = r.nd_safe & r.kill;
  }
  f.put(last).x_delayed = 0;
  f.solve(false, [&](int b) {
    df_data& r = f.put(b);
    auto [s, n] = succ(b);
    r.x_delayed =
        f.meet(s, n, r.x_delayed, [&](int x) { return f.put(x).n_delayed & ~f.put(x).n_comp; }) | r.x_earliest;
    const uint64_t before = r.n_delayed;
    r.n_delayed = r.n_earliest | (r.x_delayed & ~r.x_comp);
    return r.n_delayed != before;
  });
  for (int b : f.order_) {
    df_data& r = f.put(b);
    auto [p, n] = pred(b);
    const uint64_t m = f.meet(p, n, ~r.nd_safe, [&](int x) { return f.put(x).x_delayed; });
    r.n_latest = r.n_delayed & (r.n_comp | ~m);
    r.x_latest = r.x_delayed & r.x_comp;
  }
  f.put(0).n_isolated = ALL;
  f.solve(true, [&](int b) {
    df_data& r = f.put(b);
    auto [p, n] = pred(b);
    r.n_isolated = f.meet(p, n, r.n_isolated,
                          [&](int x) { return f.put(x).x_earliest | (f.put(x).x_isolated & ~f.put(x).x_comp); });
    const uint64_t before = r.x_isolated;
    r.x_isolated = r.n_earliest | r.n_isolated;
    return r.x_isolated != before;
  });
  g->all_put_OPT = 0;
  // Stops one short, the mirror of the skipped first block above: the last block of the order gets
  // no write-back.
  for (size_t k = 0; k + 1 < f.order_.size(); ++k) {
    df_data& r = f.put(f.order_[k]);
    r.OPT = (r.x_latest & ~r.x_isolated) | (r.n_latest & ~r.n_isolated);
    r.n_replace = r.x_comp & ~(r.x_latest & r.x_isolated);
    g->all_put_OPT |= r.OPT;
  }
  f.put(last).OPT = 0;
  if (!g->all_put_OPT) {
    // in_OPT was seeded with ALL and would otherwise claim a write-back ahead in all blocks.
    for (int b : f.order_) f.put(b).in_OPT = 0;
    return 0;
  }
  const uint64_t mask = debugMask("COMMONING_PUT_MASK");
  for (int b : f.order_) f.put(b).OPT &= mask;
  f.put(last).out_OPT = 0;
  f.solve(false, [&](int b) {
    df_data& r = f.put(b);
    auto [s, n] = succ(b);
    r.out_OPT = f.meet(s, n, r.out_OPT, [&](int x) { return f.put(x).in_OPT; });
    const uint64_t before = r.in_OPT;
    r.in_OPT = (r.out_OPT & ~r.kill) | r.OPT;
    return r.in_OPT != before;
  });
  for (int b : f.order_) {
    df_data& r = f.put(b);
    // A write-back is dropped where all paths onward write the value back anyway and nothing in
    // this block forces it earlier.
    r.OPT &= ~(r.out_OPT & ~r.kill);
    r.n_replace &= ~r.OPT;
  }
  return 1;
}

void dump_commoning_dataflow(methodinformation* minfo, ginfo* g, const df_data* records) {
  if (!(gDebug.level > 19 && (gDebug.status & DEBUG_STATUS_DFAO)) || g->n_exprtable <= 0 || !minfo->channels[CH_DEBUG] ||
      !jit_thread_filter_passes())
    return;
  const int n = g->n_exprtable;
  // Keeps the top n bits: for n = 3 only bits 63, 62 and 61 remain. 64 is handled apart because
  // shifting a 64-bit value by 64 is undefined.
  const uint64_t shown = n >= 64 ? ALL : ~(ALL >> n);
  struct Group {
    const char* header;
    uint64_t df_data::*first;
    uint64_t df_data::*second;
  };
  const Group groups[] = {
      {"n_comp, x_comp", &df_data::n_comp, &df_data::x_comp},
      {"kill", &df_data::kill, nullptr},
      {"nd_safe, xd_safe", &df_data::nd_safe, &df_data::xd_safe},
      {"n_earliest, x_earliest", &df_data::n_earliest, &df_data::x_earliest},
      {"n_delayed, x_delayed", &df_data::n_delayed, &df_data::x_delayed},
      {"n_latest, x_latest", &df_data::n_latest, &df_data::x_latest},
      {"n_isolated, x_isolated", &df_data::n_isolated, &df_data::x_isolated},
      {"OPT, n_replace", &df_data::OPT, &df_data::n_replace},
      {"in_OPT, out_OPT", &df_data::in_OPT, &df_data::out_OPT},
  };
  const char* name = minfo->mb_back_chain->fb.name;
  for (const Group& group : groups) {
    jit_method_debug_printf(minfo, "=== Dataflow commoning {%s} %s === n_exprtable=%d\n", name, group.header, n);
    for (int b = 0; b < minfo->n_bb; ++b) {
      const uint64_t a = records[b].*group.first & shown;
      const uint64_t c = group.second ? records[b].*group.second & shown : 0;
      if (!a && !c) continue;
      // Two print calls are needed: expr_bit_string returns one static buffer, so two results in a
      // single call would show the same set twice.
      if (group.second) {
        jit_method_debug_printf(minfo, "[BB:%3d] %s,", b, expr_bit_string(n, a, 8));
        jit_method_debug_printf(minfo, " %s", expr_bit_string(n, c, 8));
      } else {
        jit_method_debug_printf(minfo, "[BB:%3d] %s", b, expr_bit_string(n, a, 8));
      }
      jit_method_debug_printf(minfo, "\n");
    }
  }
}

}  // namespace torvane
