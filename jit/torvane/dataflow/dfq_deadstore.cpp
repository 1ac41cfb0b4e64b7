// Dead-store elimination on quadruples: a backward liveness problem over the
// method's locals. A write to a local that no later quadruple can read is
// deleted when the quadruple does nothing else; when it also writes memory,
// calls, branches or may raise, it stays without its destination. A dead
// allocation or static load of a class not yet initialised becomes the
// class initialisation alone.
//
// The end-of-block live set is carried along chains of blocks with one
// successor, so a straight-line method needs one backward walk; otherwise
// the sets are solved over the depth-first list (with the subroutines'
// blocks) and a final walk makes the rewrites.
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_copypropa.h"
#include "jit/torvane/dataflow/dfq_deadstore.h"
#include "jit/torvane/dataflow/flow_sets.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_options.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace torvane {
namespace {

// The method name filter's choice that skips this pass alone.
constexpr int kSkipSelectDeadStore = 11;

class DeadStores : FlowSets {
 public:
  DeadStores(methodinformation* minfo, dfa_attr* dfa)
      : FlowSets(minfo, minfo->nlocals), minfo_(minfo), dfa_(dfa), trace_(copypropa_trace_on(minfo) ? minfo->channels[CH_DEBUG] : nullptr) {}
  int run();

 private:
  void unite(uint64_t* to, const uint64_t* from) const {
    for (int w = 0; w < words_; ++w) to[w] |= from[w];
  }
  void copy(uint64_t* to, const uint64_t* from) const { memcpy(to, from, size_t(words_) * sizeof(uint64_t)); }
  uint64_t* scratch() { return static_cast<uint64_t*>(wmem_alloc(minfo_->wsid_local, uint32_t(words_) * sizeof(uint64_t))); }
  bool usable(const bbattribute* bb) const { return bb->n_code > 0 && !(bb->attr & BBATTR_UNREACHABLE_CODE); }
  // The locals a unit names: none, one, or two for a long or double.
  int localsOf(const unit& u, int out[2]) const;

  // One backward walk over the blocks (Init: first, sets GEN and KILL and
  // starts unknown ends with every local; Final: starts them with OUT).
  // True when some block's end live set was not known.
  bool walk(bool first, bool eliminate);
  // Deletes or strips quadruple idx of block b whose destination is dead;
  // true when its sources still count as uses.
  bool rewrite(int b, int idx);
  void iterate();
  void entrySets();
  void publishEntrySets();
  void dumpSet(const uint64_t* s) const;
  void dumpSets(const char* heading, int a, int b) const;

  methodinformation* minfo_;
  dfa_attr* dfa_;
  FILE* trace_;
  int ndfs_ = 0;
  int32_t* dfs_ = nullptr;
  uint64_t* handlerLive_ = nullptr;
  uint64_t* jsrLive_ = nullptr;
};

int DeadStores::localsOf(const unit& u, int out[2]) const {
  if (unitClass(u) != MC_LOCAL) return 0;
  JIT_CHECK(u.data < bits_);
  out[0] = u.data;
  out[1] = u.data + 1;
  if (!IS_2WORD(unitType(u))) return 1;
  JIT_CHECK(unitType(u) == TP_LONG || unitType(u) == TP_DOUBLE);
  return u.data + 1 < bits_ ? 2 : 1;
}

bool DeadStores::rewrite(int b, int idx) {
  bbattribute* bb = minfo_->bb_table[b];
  codeattribute* c = bb->code[idx];
  quadruple& q = c->q;
  const uint32_t opc = Get_OPC(c->op);
  const bool exceptionFree = (q.flags & QUAD_ALL_EXCEPTION_FREE) == QUAD_ALL_EXCEPTION_FREE;
  // With a transfer point, an argument's entry copy names the local that
  // takes the interpreter's word of that argument at the transfer (the
  // argument may have been given another value by then): it keeps its
  // destination although the value it copies is dead.
  if ((minfo_->method_attrib & MATTR_MMI_TRANSFER) && opcHas(c->op, QATTR_LOCALCOPY)) return true;
  if (opcHas(c->op, QATTR_STORE | QATTR_EXIT | QATTR_BRANCH | QATTR_ARGCOPY) || !exceptionFree) {
    // A call known to have no effect goes whole, with the argument copies
    // that fill its outgoing arguments (back to the call before it); a null
    // check of a copied value on the way stays explicit, since no access
    // takes its test over now.
    if (opcHas(c->op, QATTR_CALL) && (q.flags2 & CFLAG_STRING_SHARING)) {
      make_quadruple_nop(minfo_, b, idx);
      std::vector<uint16_t> copied;
      for (int j = idx - 1; j >= 0; --j) {
        codeattribute* a = bb->code[j];
        if (a->q.flags & QUAD_REMOVED) continue;
        if (opcHas(a->op, QATTR_CALL)) break;
        if (Get_OPC(a->op) == OPC_NULLCHECK && unitClass(a->q.first) == MC_LOCAL &&
            std::find(copied.begin(), copied.end(), a->q.first.data) != copied.end())
          a->q.flags2 |= CFLAG_EXPLICIT_NULL_CHECK;
        if (!opcHas(a->op, QATTR_ARGCOPY) || unitClass(a->q.destination) != MC_ARGUMENT) continue;
        if (unitClass(a->q.first) == MC_LOCAL) copied.push_back(a->q.first.data);
        make_quadruple_nop(minfo_, b, j);
      }
      return true;
    }
    // The quadruple keeps its effect; only its result goes. An int
    // division keeps its divisor (and its exception) but no longer needs
    // its dividend. A long division is a helper call whose result must go
    // somewhere: it stays whole.
    const bool division = c->operand == SUBOP_DIV || c->operand == SUBOP_REM;
    if (opc == OPC_LOP2 && division) return true;
    q.destination.tag = uint16_t(q.destination.tag & ~0xFFu);
    q.destination.data = 0xFFFF;
    if (opc == OPC_IOP2 && division) {
      q.first.tag = uint16_t((q.first.tag & ~0xFFu) | MC_POS_LITERAL | TP_INT << 4);
      q.first.data = 0;
    }
    return true;
  }
  keep_null_check_before(minfo_, b, idx);
  const jvm::ClassClass* cb = nullptr;
  if (opc == OPC_NEW) {
    cb = reinterpret_cast<const jvm::ClassClass*>(uintptr_t(c->word[5]));
    // An allocation the machine must see (unresolved, or of a class with a
    // finaliser) stays as it is.
    if ((c->op & CATTR_UNRESOLVED) || !cb || cb->finalizer != 0) return true;
  } else if (opc >= OPC_IGETSTATIC && opc <= OPC_AGETSTATIC && opcHas(c->op, QATTR_GETSTATIC)) {
    const auto* field = reinterpret_cast<const jvm::fieldblock*>(uintptr_t(c->word[5]));
    if ((c->op & CATTR_UNRESOLVED) || !field) return true;
    cb = field->clazz;
  } else {
    make_quadruple_nop(minfo_, b, idx);
    return false;
  }
  if (classInitialised(cb)) {
    make_quadruple_nop(minfo_, b, idx);
    return false;
  }
  c->op = OPC_CLSINITIALIZE;
  q.imm = uint32_t(uintptr_t(cb));
  q.destination.tag = uint16_t(q.destination.tag & ~0xFFu);
  q.destination.data = 0xFFFF;
  q.first.tag = uint16_t(q.first.tag & ~0xFFu);
  q.first.data = 0xFFFF;
  q.flags = uint16_t((q.flags & ~(3u | QUAD_ALL_EXCEPTION_FREE)) | OPERANDS_NONE);
  return false;
}

bool DeadStores::walk(bool first, bool eliminate) {
  if (trace_) jit_fprintf(trace_, "Entering DeadStore_Q_%s_DataFlow_%c\n", first ? "Init" : "Final", words_ > 1 ? 'V' : 'B');
  bool unknownEnd = false;
  int previous = ndfs_ > 0 ? dfs_[ndfs_ - 1] : -1;
  uint64_t* live = scratch();
  clear(live);
  for (int k = ndfs_ - 1; k >= 0; --k) {
    const int b = dfs_[k];
    if (b < 0 || b >= minfo_->n_bb) continue;
    bbattribute* bb = minfo_->bb_table[b];
    if (!usable(bb)) continue;
    const bool inTry = (bb->attr & BBATTR_IN_TRY) != 0;
    const bool known = !inTry && bb->n_fwd_entry == 1 && bb->fwd_entry[0] == previous && previous != b;
    if (!known) {
      unknownEnd = true;
      if (first) fill(live);
      else copy(live, set(b, kOut));
    }
    previous = b;
    uint64_t* gen = set(b, kGen);
    uint64_t* kill = set(b, kKill);
    auto use = [&](const uint64_t* s) {
      unite(live, s);
      if (first) unite(gen, s);
    };
    for (int j = bb->n_code - 1; j >= 0; --j) {
      codeattribute* c = bb->code[j];
      quadruple& q = c->q;
      if (q.flags & QUAD_REMOVED) continue;
      int bit[2];
      const int nd = localsOf(q.destination, bit);
      bool uses = true;
      if (nd > 0) {
        if (first)
          for (int i = 0; i < nd; ++i) {
            drop(gen, bit[i]);
            add(kill, bit[i]);
          }
        bool alive = false;
        for (int i = 0; i < nd; ++i) alive |= has(live, bit[i]);
        const uint32_t opc = Get_OPC(c->op);
        if (alive) {
          for (int i = 0; i < nd; ++i) drop(live, bit[i]);
        } else if (eliminate && opc != OPC_JSR && opc != OPC_PINDOWN) {
          uses = rewrite(b, j);
        }
      }
      if (!uses) continue;
      const uint32_t opc = Get_OPC(c->op);
      if (opc == OPC_JSR) {
        use(jsrLive_);
      } else if (opc == OPC_OTHERS && opcodeKind(c->op) == OTHERS_OP_RET) {
        fill(live);
        if (first) fill(gen);
      }
      if (inTry && (q.flags & QUAD_ALL_EXCEPTION_FREE) != QUAD_ALL_EXCEPTION_FREE) use(handlerLive_);
      forEachChainedSource(q, [&](const unit& u) {
        for (int i = 0, n = localsOf(u, bit); i < n; ++i) {
          add(live, bit[i]);
          if (first) add(gen, bit[i]);
        }
      });
    }
  }
  return unknownEnd;
}

void DeadStores::iterate() {
  JIT_CHECK(ndfs_ > 0 && dfs_[0] == 0);
  uint64_t* next = scratch();
  for (bool changed = true; changed;) {
    changed = false;
    for (int k = ndfs_ - 1; k >= 1; --k) {
      const int b = dfs_[k];
      JIT_CHECK(b > 0);
      if (b >= minfo_->n_bb) continue;
      const bbattribute* bb = minfo_->bb_table[b];
      uint64_t* out = set(b, kOut);
      if (bb->n_fwd_entry > 0 && b != minfo_->n_bb - 1) {
        clear(out);
        for (int s = 0; s < bb->n_fwd_entry; ++s) {
          const int succ = bb->fwd_entry[s] < 0 ? -bb->fwd_entry[s] : bb->fwd_entry[s];
          if (succ > 0 && succ < minfo_->n_bb) unite(out, set(succ, kIn));
        }
      }
      if (transfer(b, next)) changed = true;
    }
  }
}

// The locals live at the entries of the handlers and of the subroutines,
// from a first solution in which a jsr keeps every local alive and no
// quadruple keeps a handler's locals alive.
void DeadStores::entrySets() {
  clear(handlerLive_);
  fill(jsrLive_);
  const bool global = walk(true, false);
  JIT_CHECK(global);
  iterate();
  clear(handlerLive_);
  clear(jsrLive_);
  const bbattribute* entry = minfo_->bb_table[0];
  for (int k = entry->n_fwd_entry - 1; k >= 1; --k) {
    const int e = entry->fwd_entry[k];
    const int h = e < 0 ? -e : e;
    JIT_CHECK(0 < h && h < minfo_->n_bb);
    if (trace_) jit_fprintf(trace_, e < 1 ? "JSR BB:%2d " : "ExceptionHandler BB:%2d ", h);
    unite(e < 1 ? jsrLive_ : handlerLive_, set(h, kIn));
    if (trace_) {
      dumpSet(set(h, kIn));
      jit_fprintf(trace_, "\n");
    }
  }
  memset(sets_, 0, setBytes());
}

void DeadStores::dumpSet(const uint64_t* s) const {
  if (!trace_) return;
  for (int i = 0; i < bits_; ++i) {
    jit_fprintf(trace_, "%c", has(s, i) ? '1' : '0');
    if (i % 8 == 7) jit_fprintf(trace_, " ");
  }
}

void DeadStores::dumpSets(const char* heading, int a, int b) const {
  if (!trace_) return;
  jit_fprintf(trace_, "%s", heading);
  auto* self = const_cast<DeadStores*>(this);
  for (int k = 1; k < minfo_->n_bb; ++k) {
    jit_fprintf(trace_, "BB%-3d ", k);
    dumpSet(self->set(k, a));
    jit_fprintf(trace_, ", ");
    dumpSet(self->set(k, b));
    jit_fprintf(trace_, "\n");
  }
}

int DeadStores::run() {
  allocateSets();
  handlerLive_ = scratch();
  jsrLive_ = scratch();
  if (!sets_ || !handlerLive_ || !jsrLive_) return 1;
  clear(handlerLive_);
  clear(jsrLive_);
  if (trace_) jit_fprintf(trace_, "===== DEADSTORE ELIMINATION =====\n");
  get_dfs_list_with_jsr(minfo_, dfa_, &ndfs_, &dfs_);
  if (minfo_->mb_back_chain->exception_table_length > 0 || minfo_->n_jsr_entry > 0) entrySets();
  if (walk(true, true)) {
    dumpSets("=== Dump DEADSTORE ELIMINATION GEN and KILL ===\n", kGen, kKill);
    iterate();
    dumpSets("=== Dump DEADSTORE ELIMINATION IN and OUT ===\n", kIn, kOut);
    walk(false, true);
  }
  if (trace_) dump_codeattr(minfo_, trace_);
  publishEntrySets();
  return 0;
}

// The handler and subroutine entry sets, copied out of the pass's pool for
// the passes after it (reaching definitions links their uses).
void DeadStores::publishEntrySets() {
  if (!dfa_) return;
  auto keep = [&](const uint64_t* from) {
    auto* to = static_cast<uint64_t*>(wmem_alloc(minfo_->wsid, uint32_t(words_) * sizeof(uint64_t)));
    if (to) copy(to, from);
    return to;
  };
  dfa_->handler_live = keep(handlerLive_);
  dfa_->jsr_live = keep(jsrLive_);
  dfa_->nbits_live = dfa_->handler_live && dfa_->jsr_live ? bits_ : 0;
}

}  // namespace

void get_dfs_list_with_jsr(methodinformation* minfo, dfa_attr* dfa, int* length, int32_t** list) {
  if (dfa && dfa->dfs_list) {
    *length = dfa->dfs_length;
    *list = dfa->dfs_list;
    return;
  }
  if (minfo->n_jsr_entry < 1) {
    *length = minfo->n_dfs_list;
    *list = minfo->dfs_list;
  } else {
    const int n = minfo->n_bb;
    auto* joined = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(n) * sizeof(int32_t)));
    const int last = minfo->n_dfs_list - 1;
    JIT_CHECK_TEXT(minfo->dfs_list[last] == n - 1, "dfs_minfo(minfo)[new_ndfs] == nbb_minfo(minfo)-1");
    int k = 0;
    for (int i = 0; i < last; ++i) joined[k++] = minfo->dfs_list[i];
    for (int j = 0; j < minfo->n_jsr_entry; ++j) {
      const jsrinformation& s = minfo->jsr_entry[j];
      // Room for the subroutine's blocks and the exit block.
      JIT_CHECK_TEXT(k + s.n_dfs_list < n, "new_ndfs <= nbb_minfo(minfo)");
      for (int i = 0; i < s.n_dfs_list; ++i) joined[k++] = s.dfs_list[i];
    }
    joined[k++] = n - 1;
    JIT_CHECK_TEXT(k <= n, "new_ndfs <= nbb_minfo(minfo)");
    *length = k;
    *list = joined;
  }
  if (dfa) {
    dfa->dfs_length = *length;
    dfa->dfs_list = *list;
  }
}

// The analyses' process-wide switch (the dataflow framework's; its header
// clashes with the quadruple chains').
int df_environment_switch(const char* name, int* cache);

namespace {
int gDisabled = -1;  // DISABLE_DEADSTORE, read at the pass's first run
}  // namespace

int DeadStore_Q_Optimize(methodinformation* minfo, dfa_attr* dfa) {
  if (df_environment_switch("DISABLE_DEADSTORE", &gDisabled) != 0) return 0;
  const int skipped = int(minfo->method_attrib & 0xFF);
  if ((compileOptWord(2) & OPT2_NQDEADSTORE) || skipped == kSkipSelectDeadStore || !Is_quadruple_minfo(minfo) ||
      minfo->nlocals <= 0)
    return 0;
  const int result = DeadStores(minfo, dfa).run();
  if (dfa) dfa->flags &= ~DFA_DEADSTORE_AGAIN;
  return result;
}

}  // namespace torvane
