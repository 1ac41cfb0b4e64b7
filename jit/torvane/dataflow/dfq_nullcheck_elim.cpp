// Null-check elimination on quadruples (see dfq_nullcheck.h). One walk
// through the chains of single-predecessor blocks deletes the checks made
// redundant within a chain and builds per block: the checks upward exposed
// (gen), the locals written or all of them once a barrier is passed
// (kill), the locals known non-null at the end by the block's own facts
// (gen_delay) and the locals written (kill_delay). Without exception
// handlers a backward intersection gives the checks anticipated at each
// block's end, and a check goes at the end of the earliest block from which
// it is certain to be made anyway. A forward intersection then gives the
// locals known non-null at each block's entry, and a last walk deletes the
// checks they make redundant, marks casts and folds null tests.
#include "jit/torvane/dataflow/dfq_nullcheck.h"

#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_copypropa.h"
#include "jit/torvane/dataflow/dfq_deadstore.h"
#include "jit/torvane/dataflow/dfq_nullcheck_common.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/frontend/jit_code_duplication.h"
#include "jit/torvane/optimiser/df_nullcheck.h"
#include "jit/torvane/optimiser/df_ud_du.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace torvane {

// The big room's storage rule of the bytecode-level analyses (declared with
// their framework, whose records this file cannot include beside the
// quadruple chains).
void* df_room_alloc(methodinformation* minfo, dfa_attr* dfa, uint32_t size);

namespace {

// The rewrite's assertion on a local it reads or writes.
constexpr const char* kLocalInRange = "0 <= bitnum && bitnum < all_nlocal";
constexpr uint16_t kNullExceptionFree = 0x2000;
constexpr uint32_t kNoReceiverNonNull = 0x1000000;

// The per-block sets, in dump order; the explicit ones only once an
// explicit check was met.
enum { kGen, kKill, kIn, kOut, kEarliest, kGenDelay, kKillDelay, kSets };
enum { kGenExplicit, kInExplicit, kOutExplicit, kExplicitSets };

bool isAllocation(uint32_t opc) {
  return opc == OPC_NEW || opc == OPC_NEWARRAY || opc == OPC_ANEWARRAY || opc == OPC_MULTIANEWARRAY;
}

class NullCheckElimination {
 public:
  NullCheckElimination(methodinformation* minfo, dfa_attr* dfa)
      : minfo_(minfo), dfa_(dfa), trace_(copypropa_trace_on(minfo)) {}
  void run();

 private:
  uint64_t* set(int b, int which) { return sets_ + (size_t(b) * kSets + size_t(which)) * size_t(words_); }
  uint64_t* explicitSet(int b, int which) {
    return explicit_ + (size_t(b) * kExplicitSets + size_t(which)) * size_t(words_);
  }
  static uint64_t bit(int i) { return uint64_t(1) << (63 - i % 64); }
  bool has(const uint64_t* s, int i) const { return (s[i / 64] & bit(i)) != 0; }
  void add(uint64_t* s, int i) const { s[i / 64] |= bit(i); }
  void drop(uint64_t* s, int i) const { s[i / 64] &= ~bit(i); }
  void clear(uint64_t* s) const { memset(s, 0, size_t(words_) * sizeof(uint64_t)); }
  void fill(uint64_t* s) const { memset(s, 0xFF, size_t(words_) * sizeof(uint64_t)); }
  void copy(uint64_t* to, const uint64_t* from) const { memcpy(to, from, size_t(words_) * sizeof(uint64_t)); }
  // to = gen + (from - kill); true when to changed.
  bool transfer(uint64_t* to, const uint64_t* gen, const uint64_t* from, const uint64_t* kill) const {
    bool changed = false;
    for (int w = 0; w < words_; ++w) {
      const uint64_t v = gen[w] | (from[w] & ~kill[w]);
      changed |= v != to[w];
      to[w] = v;
    }
    return changed;
  }
  bool empty(const uint64_t* s) const {
    for (int w = 0; w < words_; ++w)
      if (s[w]) return false;
    return true;
  }
  uint64_t* scratch() {
    auto* s = static_cast<uint64_t*>(scratchBytes(uint32_t(words_) * sizeof(uint64_t)));
    clear(s);
    return s;
  }
  bool walked(const bbattribute* bb) const { return bb->n_code > 0 && !(bb->attr & BBATTR_UNREACHABLE_CODE); }
  // The blocks of the iterations: every list entry after block 0 but the
  // exit block, whose successor list holds its predecessors.
  bool iterated(int b) const { return b > 0 && b < minfo_->n_bb - 1; }
  bool receiverKnown() const {
    return !(minfo_->mb_back_chain->fb.access & jvm::ACC_STATIC) && !(minfo_->method_attrib & kNoReceiverNonNull);
  }
  void line(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  // A resolved call of toString of a final class whose name begins
  // java/lang/String: its result is never null.
  bool stringResult(const codeattribute* c) const;
  // The null check at (b, j): deleted when its local v is known non-null,
  // and for an explicit check not only through checks that emit nothing
  // themselves and leave the exception to the next access of v (pending);
  // a check of the null literal is made explicit. Answers v, or -1 when
  // the check is not of a local.
  int visitCheck(int b, int j, uint64_t* known, uint64_t* pending);
  bool makeLocalSets();
  void checkLocal(int b, const codeattribute* c, int v, uint64_t* running);
  void defineLocal(int b, int d, uint64_t* running);
  void recordNullTest(int b, int j);
  void solve();
  bool anticipate();
  void rewrite();
  void rewriteBlock(int b);
  void foldNullTest(int b, int j, int v);
  void insertChecks(int b);
  void dumpSets();

  methodinformation* minfo_;
  dfa_attr* dfa_;
  const bool trace_;
  int nlocal_ = 0, words_ = 1;
  int ndfs_ = 0;
  int32_t* dfs_ = nullptr;
  bool noExceptionTable_ = false;
  bool inserted_ = false;
  uint64_t* sets_ = nullptr;
  uint64_t* pending_ = nullptr;
  uint64_t* explicit_ = nullptr;   // none until the first explicit check
  uint16_t* edgeTarget_ = nullptr;  // per block: the successor on whose edge a null test proves a local
  uint16_t* edgeLocal_ = nullptr;
  bool* exits_ = nullptr;           // per block: some path from it leaves the method
  // The word-form sets of a method of at most kFrameBlocks blocks live in
  // the pass's own frame.
  static constexpr int kFrameBlocks = 128;
  uint64_t frame_[kFrameBlocks * kSets];
  // Scratch of the run: from the top of the shared big room while it has
  // space, else from the method's pool; nothing is freed one by one. Whole
  // 8-byte words keep the sets aligned.
  void* scratchBytes(uint32_t bytes) { return df_room_alloc(minfo_, dfa_, (bytes + 7) & ~7u); }
};

void NullCheckElimination::line(const char* format, ...) const {
  if (!trace_) return;
  va_list args;
  va_start(args, format);
  char text[256];
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  jit_fprintf(minfo_->channels[CH_DEBUG], "%s", text);
  fflush(minfo_->channels[CH_DEBUG]);
}

bool NullCheckElimination::stringResult(const codeattribute* c) const {
  if (Get_OPC(c->op) != OPC_AINVOKE || (c->op & CATTR_UNRESOLVED)) return false;
  const methodblock* m = invoked_method(minfo_, c);
  if (!m || !m->fb.clazz || !m->fb.name) return false;
  const jvm::ClassClass* k = m->fb.clazz;
  return (k->access & jvm::ACC_FINAL) && strncmp(k->name, "java/lang/String", 16) == 0 &&
         strcmp(m->fb.name, "toString") == 0;
}

// A check of v at quadruple c of block b: upward exposed unless v was
// written or a barrier passed; v is non-null from here on.
void NullCheckElimination::checkLocal(int b, const codeattribute* c, int v, uint64_t* running) {
  if (!has(set(b, kKill), v)) {
    add(set(b, kGen), v);
    if (Get_OPC(c->op) == OPC_NULLCHECK && (c->q.flags2 & CFLAG_EXPLICIT_NULL_CHECK)) {
      if (!explicit_) {
        const uint32_t bytes = uint32_t(minfo_->n_bb) * kExplicitSets * uint32_t(words_) * sizeof(uint64_t);
        explicit_ = static_cast<uint64_t*>(scratchBytes(bytes));
        memset(explicit_, 0, bytes);
      }
      add(explicitSet(b, kGenExplicit), v);
    }
  }
  add(set(b, kGenDelay), v);
  add(running, v);
}

void NullCheckElimination::defineLocal(int b, int d, uint64_t* running) {
  JIT_CHECK(0 <= d && d < nlocal_);
  add(set(b, kKill), d);
  add(set(b, kKillDelay), d);
  drop(set(b, kGenDelay), d);
  drop(running, d);
}

// A null test that ends block b: the local it proves non-null on the edge
// where the test fails for null.
void NullCheckElimination::recordNullTest(int b, int j) {
  bbattribute* bb = minfo_->bb_table[b];
  const codeattribute* c = bb->code[j];
  const uint32_t opc = Get_OPC(c->op);
  int tested = -1;
  if (opc == OPC_ACMP1) {
    tested = c->q.first.data;
  } else if (opc == OPC_ICMP1 && j > 0) {
    // The test of an instanceof result proves the tested object.
    const codeattribute* p = bb->code[j - 1];
    if (!(p->q.flags & QUAD_REMOVED) && Get_OPC(p->op) == OPC_INSTANCEOF &&
        unitClass(p->q.destination) == unitClass(c->q.first) && p->q.destination.data == c->q.first.data &&
        unitClass(p->q.first) == MC_LOCAL && p->q.first.data != c->q.first.data) {
      JIT_CHECK(unitType(p->q.destination) == unitType(c->q.first));
      tested = p->q.first.data;
    }
  }
  if (tested < 0 || tested >= nlocal_ || bb->n_fwd_entry < 1) return;
  const int target = int32_t(c->word[1]);
  int edge;
  if (c->operand == JMP_EQ)
    edge = bb->fwd_entry[0] != target || bb->n_fwd_entry < 2 ? bb->fwd_entry[0] : bb->fwd_entry[1];
  else if (c->operand == JMP_NE)
    edge = target;
  else
    return;
  if (edge == target && c->operand == JMP_EQ) return;  // both edges lead to the same block
  if (!edgeTarget_) {
    edgeTarget_ = static_cast<uint16_t*>(scratchBytes(uint32_t(minfo_->n_bb) * 4));
    memset(edgeTarget_, 0, size_t(minfo_->n_bb) * 4);
    edgeLocal_ = edgeTarget_ + minfo_->n_bb;
  }
  edgeTarget_[b] = uint16_t(edge);
  edgeLocal_[b] = uint16_t(tested);
}

int NullCheckElimination::visitCheck(int b, int j, uint64_t* known, uint64_t* pending) {
  codeattribute* c = minfo_->bb_table[b]->code[j];
  quadruple& q = c->q;
  if (unitClass(q.first) == MC_POS_LITERAL && q.first.data == 0) q.flags2 |= CFLAG_EXPLICIT_NULL_CHECK;
  if (unitClass(q.first) != MC_LOCAL) return -1;
  const int v = q.first.data;
  JIT_CHECK_TEXT(0 <= v && v < nlocal_, kLocalInRange);
  const bool isExplicit = (q.flags2 & CFLAG_EXPLICIT_NULL_CHECK) != 0;
  if (has(known, v) && (!isExplicit || !has(pending, v))) {
    line("bbidx:%2d codeidx:%2d NULLCHECK %d -> NOP\n", b, j, v);
    make_quadruple_nop(minfo_, b, j);
    return v;
  }
  add(known, v);
  // An explicit check tests v itself; one that emits nothing leaves v
  // pending until its next access.
  if (isExplicit)
    drop(pending, v);
  else
    add(pending, v);
  return v;
}

bool NullCheckElimination::makeLocalSets() {
  uint64_t* start = scratch();
  if (receiverKnown()) add(start, 0);
  uint64_t* running = scratch();
  uint64_t* pending = scratch();
  copy(running, start);
  bool any = false, fresh = false;
  int previous = 0;
  for (int p = 0; p < ndfs_; ++p) {
    const int b = dfs_[p];
    if (b < 0 || b >= minfo_->n_bb) continue;
    bbattribute* bb = minfo_->bb_table[b];
    if (!walked(bb)) continue;
    const bbattribute* prev = minfo_->bb_table[previous];
    const bool carried = bb->n_bwd_entry == 1 && names_as_successor(prev, b);
    if (!carried) {
      copy(running, start);
      clear(pending);
      fresh = true;
    }
    uint64_t* kill = set(b, kKill);
    if (bb->attr2 & BBATTR2_TRANSFER_POINT) fill(kill);
    for (int j = 0; j < bb->n_code; ++j) {
      codeattribute* c = bb->code[j];
      quadruple& q = c->q;
      if (q.flags & QUAD_REMOVED) continue;
      const uint32_t opc = Get_OPC(c->op);
      if (opc == OPC_NULLCHECK) {
        const int v = visitCheck(b, j, running, pending);
        if (v >= 0) checkLocal(b, c, v, running);
      } else {
        const int r = nullcheck_tested_local(c);
        if (r >= 0 && unitType((q.flags & 3) == OPERANDS_LIST ? *q.list : q.first) == TP_OBJECT) {
          JIT_CHECK(r < nlocal_);
          checkLocal(b, c, r, running);
          drop(pending, r);
        }
        if (unitClass(q.destination) == MC_LOCAL) {
          const int d = q.destination.data;
          defineLocal(b, d, running);
          drop(pending, d);
          if (IS_2WORD(unitType(q.destination))) {
            JIT_CHECK(unitType(q.destination) == TP_LONG || unitType(q.destination) == TP_DOUBLE);
            defineLocal(b, d + 1, running);
            drop(pending, d + 1);
          }
          const bool fromLocal = (q.flags & 3) != OPERANDS_LIST && unitClass(q.first) == MC_LOCAL;
          if (!(minfo_->mb_back_chain->fb.access & jvm::ACC_STATIC) && (q.flags & 3) != OPERANDS_LIST &&
              unitClass(q.first) == MC_ARGUMENT && q.first.data == 0 && opcHas(c->op, QATTR_LOCALCOPY)) {
            JIT_CHECK(unitType(q.destination) == TP_OBJECT);
            checkLocal(b, c, d, running);
          } else if (isAllocation(opc)) {
            add(set(b, kGenDelay), d);
            add(running, d);
          } else if (stringResult(c)) {
            add(set(b, kGenDelay), d);
            add(running, d);
            dfa_->flags |= DFA_DEADSTORE_AGAIN;
          } else if (IS_QUADRUPLE_SIMPLE_COPY(c->op) && fromLocal && q.first.data < nlocal_ &&
                     has(running, q.first.data)) {
            add(set(b, kGenDelay), d);
            add(running, d);
            if (has(pending, q.first.data)) add(pending, d);
          }
        } else if ((q.flags & 3) != OPERANDS_LIST && unitClass(q.first) == MC_LOCAL) {
          recordNullTest(b, j);
        }
      }
      // No check moves above a quadruple that writes memory, calls out or
      // may raise.
      if (opcHas(c->op, QATTR_STORE) ||
          ((q.flags & QUAD_ALL_EXCEPTION_FREE) != QUAD_ALL_EXCEPTION_FREE && opc != OPC_NULLCHECK))
        fill(kill);
    }
    if (!empty(set(b, kGen)) || !empty(set(b, kGenDelay))) any = true;
    previous = b;
  }
  return any && fresh;
}

// The backward problem: the checks anticipated at each block's end (out)
// and the checks to insert (earliest); true when some are inserted.
bool NullCheckElimination::anticipate() {
  const int n = minfo_->n_bb;
  // A block from which no path leaves the method would keep the all-ones
  // start through the intersection: it starts empty instead, so that only
  // its own checks count.
  exits_ = static_cast<bool*>(scratchBytes(uint32_t(n)));
  memset(exits_, 0, size_t(n));
  exits_[n - 1] = true;
  for (bool changed = true; changed;) {
    changed = false;
    for (int p = ndfs_ - 1; p >= 1; --p) {
      const int b = dfs_[p];
      if (!iterated(b) || exits_[b]) continue;
      const bbattribute* bb = minfo_->bb_table[b];
      bool out = bb->n_fwd_entry == 0;
      for (int k = 0; k < bb->n_fwd_entry && !out; ++k) out = exits_[bb_successor(bb, k)];
      if (out) exits_[b] = changed = true;
    }
  }
  for (int p = 1; p < ndfs_; ++p) {
    const int b = dfs_[p];
    if (iterated(b) && !exits_[b]) clear(set(b, kIn));
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (int p = ndfs_ - 1; p >= 1; --p) {
      const int b = dfs_[p];
      if (!iterated(b)) continue;
      const bbattribute* bb = minfo_->bb_table[b];
      uint64_t* out = set(b, kOut);
      if (bb->n_fwd_entry > 0) {
        fill(out);
        for (int k = 0; k < bb->n_fwd_entry; ++k) {
          const uint64_t* in = set(bb_successor(bb, k), kIn);
          for (int w = 0; w < words_; ++w) out[w] &= in[w];
        }
      }
      const uint64_t* kill = set(b, kKill);
      if (transfer(set(b, kIn), set(b, kGen), out, kill)) changed = true;
      if (explicit_) {
        uint64_t* xout = explicitSet(b, kOutExplicit);
        clear(xout);
        for (int k = 0; k < bb->n_fwd_entry; ++k) {
          const uint64_t* xin = explicitSet(bb_successor(bb, k), kInExplicit);
          for (int w = 0; w < words_; ++w) xout[w] |= xin[w];
        }
        const uint64_t* xgen = explicitSet(b, kGenExplicit);
        uint64_t* xin = explicitSet(b, kInExplicit);
        for (int w = 0; w < words_; ++w) xin[w] = xgen[w] | (xout[w] & ~kill[w]);
      }
    }
  }
  // Earliest: a block some predecessor of which does not anticipate the
  // check; the method's first block always.
  if (n > 2) fill(set(1, kEarliest));
  for (int p = 1; p < ndfs_; ++p) {
    const int b = dfs_[p];
    if (!iterated(b)) continue;
    const bbattribute* bb = minfo_->bb_table[b];
    const uint64_t* out = set(b, kOut);
    for (int k = 0; k < bb->n_fwd_entry; ++k) {
      uint64_t* e = set(bb_successor(bb, k), kEarliest);
      for (int w = 0; w < words_; ++w) e[w] |= ~out[w];
    }
  }
  bool inserted = false;
  for (int p = 1; p < ndfs_; ++p) {
    const int b = dfs_[p];
    uint64_t* e = set(b, kEarliest);
    if (!iterated(b)) {
      clear(e);
      continue;
    }
    const uint64_t* out = set(b, kOut);
    uint64_t* genDelay = set(b, kGenDelay);
    // A check can go only where there is code to put it in.
    if (!walked(minfo_->bb_table[b])) clear(e);
    for (int w = 0; w < words_; ++w) e[w] &= out[w] & ~genDelay[w];
    if (!empty(e)) {
      for (int w = 0; w < words_; ++w) genDelay[w] |= e[w];
      inserted = true;
    }
  }
  return inserted;
}

void NullCheckElimination::solve() {
  JIT_CHECK(ndfs_ > 0 && dfs_[0] == 0);
  for (int p = 1; p < ndfs_; ++p) {
    const int b = dfs_[p];
    JIT_CHECK(b != 0);
    if (!iterated(b)) continue;
    const bbattribute* bb = minfo_->bb_table[b];
    if (bb->n_fwd_entry == 1 && bb->fwd_entry[0] == b)
      clear(set(b, kIn));
    else
      fill(set(b, kIn));
  }
  if (noExceptionTable_) {
    inserted_ = anticipate();
    for (int p = 1; p < ndfs_; ++p) {
      const int b = dfs_[p];
      if (!iterated(b)) continue;
      const bbattribute* bb = minfo_->bb_table[b];
      if (bb->n_fwd_entry == 1 && bb->fwd_entry[0] == b)
        clear(set(b, kIn));
      else
        fill(set(b, kIn));
    }
  }
  // Nothing is known at the entry of the method's first block, of a handler
  // or of a subroutine, but the receiver at the first block's.
  const bbattribute* entry = minfo_->bb_table[0];
  for (int k = 0; k < entry->n_fwd_entry; ++k) {
    const int s = bb_successor(entry, k);
    if (s > 0 && s < minfo_->n_bb) clear(set(s, kIn));
  }
  if (entry->n_fwd_entry > 0 && receiverKnown()) add(set(bb_successor(entry, 0), kIn), 0);
  for (bool changed = true; changed;) {
    changed = false;
    for (int p = 1; p < ndfs_; ++p) {
      const int b = dfs_[p];
      if (!iterated(b)) continue;
      const bbattribute* bb = minfo_->bb_table[b];
      uint64_t* out = set(b, kOut);
      if (transfer(out, set(b, kGenDelay), set(b, kIn), set(b, kKillDelay))) changed = true;
      for (int k = 0; k < bb->n_fwd_entry; ++k) {
        const int s = bb_successor(bb, k);
        uint64_t* sin = set(s, kIn);
        const bool edge = edgeTarget_ && edgeTarget_[b] != 0 && edgeTarget_[b] == s;
        for (int w = 0; w < words_; ++w) {
          uint64_t o = out[w];
          if (edge && edgeLocal_[b] / 64 == w) o |= bit(edgeLocal_[b]);
          sin[w] &= o;
        }
      }
    }
  }
  if (!inserted_) return;
  // An insertion stays only where some successor profits from it and the
  // check is not already available at the block's entry.
  for (int p = 1; p < ndfs_; ++p) {
    const int b = dfs_[p];
    if (!iterated(b)) continue;
    const bbattribute* bb = minfo_->bb_table[b];
    uint64_t* e = set(b, kEarliest);
    const uint64_t* in = set(b, kIn);
    const uint64_t* killDelay = set(b, kKillDelay);
    for (int w = 0; w < words_; ++w) {
      uint64_t any = 0;
      for (int k = 0; k < bb->n_fwd_entry; ++k) any |= set(bb_successor(bb, k), kIn)[w];
      e[w] &= any & (~in[w] | killDelay[w]);
    }
  }
}

// A null test of a local known non-null: "eq" never jumps and goes, "ne"
// always jumps and becomes a goto; the edge not taken leaves the graph.
void NullCheckElimination::foldNullTest(int b, int j, int v) {
  bbattribute* bb = minfo_->bb_table[b];
  codeattribute* c = bb->code[j];
  const int target = int32_t(c->word[1]);
  const uint16_t condition = c->operand;
  if ((condition != JMP_EQ && condition != JMP_NE) || bb->n_fwd_entry != 2 || j != bb->n_code - 1) return;
  if (bb->fwd_entry[0] != target && bb->fwd_entry[1] != target) return;
  (void)v;
  const int32_t bcOffset = c->bc_offset;
  make_quadruple_nop(minfo_, b, j);
  int removed;
  if (condition == JMP_EQ) {
    if (bb->fwd_entry[0] == target) bb->fwd_entry[0] = bb->fwd_entry[1];
    removed = target;
    jit_method_debug_printf(minfo_, "bbidx:%2d codeidx:%2d acmp1 %d -> NOP\n", b, j, target);
  } else {
    c = bb->code[j];
    c->q.flags = QUAD_FLAGS_FRESH;
    c->op = OPC_GOTO;
    c->word[1] = uint32_t(target);
    c->bc_offset = bcOffset;
    bb->attr2 |= BBATTR2_ENDS_IN_GOTO;
    if (bb->fwd_entry[0] != target) {
      removed = bb->fwd_entry[0];
      bb->fwd_entry[0] = bb->fwd_entry[1];
    } else {
      removed = bb->fwd_entry[1];
    }
    jit_method_debug_printf(minfo_, "bbidx:%2d codeidx:%2d acmp1 %d -> goto %d\n", b, j, target, target);
  }
  bb->n_fwd_entry = 1;
  if (!(bb->attr2 & BBATTR2_RARE)) clear_rare_path(minfo_, bb->fwd_entry[0]);
  // The successor loses this edge: one left without any other goes from
  // the graph with the edges that leave it, and a loop it entered is
  // brought up to date.
  DecrementBackword(minfo_, b, removed);
  dfa_->flags |= DFA_CFG_CHANGED;
  dfa_->dfs_length = 0;
  dfa_->dfs_list = nullptr;
}

void NullCheckElimination::rewriteBlock(int b) {
  bbattribute* bb = minfo_->bb_table[b];
  uint64_t* known = set(b, kIn);
  // What is known at the entry may rest on checks still waiting for an
  // access.
  copy(pending_, known);
  uint64_t* pending = pending_;
  for (int j = 0; j < bb->n_code; ++j) {
    codeattribute* c = bb->code[j];
    quadruple& q = c->q;
    if (q.flags & QUAD_REMOVED) continue;
    const uint32_t opc = Get_OPC(c->op);
    if (opc == OPC_NULLCHECK) {
      visitCheck(b, j, known, pending);
      continue;
    }
    if (opc == OPC_CHECKCAST) {
      if (unitClass(q.first) == MC_LOCAL) {
        JIT_CHECK_TEXT(0 <= q.first.data && q.first.data < nlocal_, kLocalInRange);
        if (has(known, q.first.data)) c->op |= CATTR_NO_NULLCHECK;
      } else if (unitClass(q.first) == MC_POS_LITERAL && q.first.data == 0) {
        // A cast of the null reference always succeeds.
        make_quadruple_nop(minfo_, b, j);
        continue;
      }
    } else {
      const int r = nullcheck_tested_local(c);
      if (r >= 0 && unitType((q.flags & 3) == OPERANDS_LIST ? *q.list : q.first) == TP_OBJECT) {
        add(known, r);
        drop(pending, r);
      }
    }
    if (unitClass(q.destination) == MC_LOCAL) {
      const int d = q.destination.data;
      JIT_CHECK_TEXT(0 <= d && d < nlocal_, kLocalInRange);
      drop(known, d);
      drop(pending, d);
      if (IS_2WORD(unitType(q.destination))) {
        JIT_CHECK(unitType(q.destination) == TP_LONG || unitType(q.destination) == TP_DOUBLE);
        drop(known, d + 1);
        drop(pending, d + 1);
      }
      const bool copied = IS_QUADRUPLE_SIMPLE_COPY(c->op) && (q.flags & 3) != OPERANDS_LIST &&
                          unitClass(q.first) == MC_LOCAL && q.first.data < nlocal_ && has(known, q.first.data);
      if (isAllocation(opc) || stringResult(c) || copied) add(known, d);
      if (copied && !isAllocation(opc) && !stringResult(c) && has(pending, q.first.data)) add(pending, d);
    } else if (opc == OPC_ACMP1 && unitClass(q.first) == MC_LOCAL && q.first.data < nlocal_ &&
               has(known, q.first.data)) {
      foldNullTest(b, j, q.first.data);
    }
  }
}

bool endsBlock(const codeattribute* c) { return opcHas(c->op, QATTR_BRANCH); }

// The checks of earliest(b), in increasing local number, in front of the
// block's closing transfer.
void NullCheckElimination::insertChecks(int b) {
  bbattribute* bb = minfo_->bb_table[b];
  const uint64_t* e = set(b, kEarliest);
  int count = 0, first = -1, end = -1;
  for (int v = 0; v < nlocal_; ++v) {
    if (!has(e, v)) continue;
    if (first < 0) first = v;
    end = v;
    ++count;
  }
  JIT_CHECK(count > 0 && first >= 0 && end >= 0 && first <= end);
  int k = bb->n_code;
  while (k > 0 && endsBlock(bb->code[k - 1])) --k;
  auto* code = static_cast<codeattribute**>(
      wmem_alloc(minfo_->wsid, uint32_t(bb->n_code + count) * sizeof(codeattribute*)));
  copy_cattr_ptrs(code, bb->code, k);
  int at = k;
  for (int v = first; v <= end; ++v) {
    if (!has(e, v)) continue;
    codeattribute* c = new_cattr(minfo_);
    c->op = OPC_NULLCHECK;
    c->word[4] = uint32_t(-1);
    c->int_in = c->int_out = c->fp_in = c->fp_out = -1;
    c->q.flags = uint16_t(QUAD_ALL_EXCEPTION_FREE & ~kNullExceptionFree) | OPERANDS_ONE;
    c->q.first.tag = uint16_t(MC_LOCAL | TP_OBJECT << 4);
    c->q.first.data = uint16_t(v);
    c->bc_offset = k < bb->n_code ? bb->code[k]->bc_offset : k > 0 ? bb->code[k - 1]->bc_offset : -1;
    const bool isExplicit = explicit_ && has(explicitSet(b, kOutExplicit), v);
    if (isExplicit) c->q.flags2 |= CFLAG_EXPLICIT_NULL_CHECK;
    line("bbidx:%2d codeidx:%2d Insert NULLCHECK %d%s\n", b, at, v, isExplicit ? " (Explicit)" : "");
    code[at++] = c;
  }
  copy_cattr_ptrs(code + at, bb->code + k, bb->n_code - k);
  bb->code = code;
  bb->n_code += count;
  minfo_->n_code += count;
}

void NullCheckElimination::rewrite() {
  pending_ = scratch();
  for (int p = 0; p < ndfs_; ++p) {
    const int b = dfs_[p];
    if (b < 0 || b >= minfo_->n_bb) continue;
    bbattribute* bb = minfo_->bb_table[b];
    if (!walked(bb)) continue;
    rewriteBlock(b);
    if (iterated(b) && !empty(set(b, kEarliest))) insertChecks(b);
  }
}

void NullCheckElimination::dumpSets() {
  struct Context {
    NullCheckElimination* self;
  } context{this};
  nullcheck_sets_view view{nlocal_, explicit_ != nullptr, &context, [](const void* ctx, int b, int which) {
                             auto* self = static_cast<const Context*>(ctx)->self;
                             if (which < kSets) return static_cast<const uint64_t*>(self->set(b, which));
                             if (!self->explicit_) return static_cast<const uint64_t*>(nullptr);
                             return static_cast<const uint64_t*>(self->explicitSet(b, which - NCSET_GEN_EXPLICIT));
                           }};
  dump_nullcheck_sets(minfo_, view);
}

void NullCheckElimination::run() {
  nlocal_ = minfo_->nlocals;
  if (nlocal_ <= 0) return;
  words_ = (nlocal_ + 63) / 64;
  noExceptionTable_ = minfo_->mb_back_chain->exception_table_length == 0;
  const uint32_t bytes = uint32_t(minfo_->n_bb) * kSets * uint32_t(words_) * sizeof(uint64_t);
  sets_ = words_ == 1 && minfo_->n_bb <= kFrameBlocks ? frame_ : static_cast<uint64_t*>(scratchBytes(bytes));
  memset(sets_, 0, bytes);
  get_dfs_list_with_jsr(minfo_, dfa_, &ndfs_, &dfs_);
  if (ndfs_ == 0 || !makeLocalSets()) return;
  solve();
  if (trace_) {
    dump_method_info(minfo_, minfo_->channels[CH_DEBUG]);
    dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
  }
  dumpSets();
  rewrite();
  if (trace_) dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
}

}  // namespace

int NullCheck_Q_Optimize(methodinformation* minfo, dfa_attr* dfa) {
  if ((compileOptWord(2) & OPT2_NQNULLCHECK) || !(dfa->flags & DFA_NULLCHECK_WORTH) || !Is_quadruple_minfo(minfo))
    return 0;
  dfa->flags &= ~DFA_NULLCHECK_WORTH;
  JIT_CHECK(!(dfa->flags & DFA_BIG_ROOM_USED));
  dfa->flags |= DFA_BIG_ROOM_USED;
  dfa->left_big_room = dfa->rooms[0] ? int32_t(dfa->room_size) : 0;
  NullCheckElimination(minfo, dfa).run();
  dfa->flags &= ~DFA_BIG_ROOM_USED;
  return 0;
}

}  // namespace torvane
