// Null-exception propagation (see dfq_nullcheck.h): a walk through chains of
// blocks with one predecessor hands the duties on locally; when a duty is
// still owed at the end of some block and some block started afresh, a
// forward union over the locals and a second walk from each block's entry
// set hand on the rest.
#include "jit/torvane/dataflow/dfq_nullcheck.h"

#include "jit/torvane/dataflow/dfq_deadstore.h"
#include "jit/torvane/dataflow/dfq_nullcheck_common.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <cstring>

namespace torvane {

// The big room's storage rule of the bytecode-level analyses (declared with
// their framework, whose records this file cannot include beside the
// quadruple chains).
void* df_room_alloc(methodinformation* minfo, dfa_attr* dfa, uint32_t size);

namespace {

// Sets over more locals than this are not built (bytes of all blocks' sets).
constexpr uint32_t kMaxVectorBytes = 256 * 1024;
constexpr uint16_t kQuadNullExceptionFree = 0x2000;
constexpr uint16_t kExplicitCheck = 0x1;

// Local i is word i / 64, bit 63 - i % 64.
uint64_t bitOf(int i) { return uint64_t(1) << (63 - i % 64); }

class NullExceptionPropagation {
 public:
  NullExceptionPropagation(methodinformation* minfo, dfa_attr* dfa) : minfo_(minfo), dfa_(dfa) {}
  void run();

 private:
  uint64_t* set(int block, int which) { return sets_ + (size_t(block) * kSetsPerBlock + size_t(which)) * words_; }
  bool has(const uint64_t* s, int v) const { return (s[v / 64] & bitOf(v)) != 0; }
  void add(uint64_t* s, int v) { s[v / 64] |= bitOf(v); }
  void remove(uint64_t* s, int v) { s[v / 64] &= ~bitOf(v); }
  bool empty(const uint64_t* s) const {
    for (int w = 0; w < words_; ++w)
      if (s[w]) return false;
    return true;
  }
  bool trace() const {
    return gDebug.level > 19 && (gDebug.status & DEBUG_STATUS_DFAO) && minfo_->channels[CH_DEBUG] &&
           jit_thread_filter_passes();
  }
  // The local walk (global: blocks that start afresh take their in set).
  bool walk(bool global);
  void walkBlock(int b);
  void ends(int b, int v) {
    add(set(b, kKill), v);
    add(set(b, kKillDelay), v);
    remove(set(b, kGenDelay), v);
    remove(delayed_, v);
  }
  // The walks and the iteration, when the sets fit their bound.
  void propagate();
  void iterate();
  void dump();

  // Per block: gen (kept empty), gen_delay, kill_delay, kill, in, out.
  enum { kGen, kGenDelay, kKillDelay, kKill, kIn, kOut, kSetsPerBlock };
  methodinformation* minfo_;
  dfa_attr* dfa_;
  int nlocal_ = 0, words_ = 0;
  int ndfs_ = 0;
  int32_t* dfs_ = nullptr;
  uint64_t* sets_ = nullptr;
  uint64_t* delayed_ = nullptr;
  uint64_t* scratch_ = nullptr;
};

void NullExceptionPropagation::walkBlock(int b) {
  bbattribute* bb = minfo_->bb_table[b];
  for (int j = 0; j < bb->n_code; ++j) {
    codeattribute* c = bb->code[j];
    quadruple& q = c->q;
    if (q.flags & QUAD_REMOVED) continue;
    const uint32_t opc = Get_OPC(c->op);
    if (opc == OPC_NULLCHECK) {
      if (q.flags2 & kExplicitCheck) continue;
      int v = -1;
      if (unitClass(q.first) == MC_LOCAL) {
        v = q.first.data;
        JIT_CHECK(0 <= v && v < nlocal_);
        if (!has(delayed_, v)) {
          add(set(b, kGenDelay), v);
          add(delayed_, v);
        }
      } else if (unitClass(q.first) == MC_POS_LITERAL && q.first.data == 0) {
        q.flags2 |= kExplicitCheck;
      }
      if (q.flags2 & kExplicitCheck) continue;
      if (trace()) {
        jit_fprintf(minfo_->channels[CH_DEBUG], "bbidx:%2d codeidx:%2d NULLCHECK %d -> NOP\n", b, j, v);
        fflush(minfo_->channels[CH_DEBUG]);
      }
      make_quadruple_nop(minfo_, b, j);
      continue;
    }
    if (opcHas(c->op, QATTR_DEREF)) {
      const unit* object = (q.flags & 3) == OPERANDS_LIST ? q.list : &q.first;
      if (object && unitClass(*object) == MC_LOCAL) {
        const int r = object->data;
        JIT_CHECK(0 <= r && r < nlocal_);
        if (has(delayed_, r)) {
          if (trace()) {
            jit_fprintf(minfo_->channels[CH_DEBUG], "bbidx:%2d codeidx:%2d set NullPointerException\n", b, j);
            fflush(minfo_->channels[CH_DEBUG]);
          }
          q.flags &= uint16_t(~kQuadNullExceptionFree);
        }
        ends(b, r);
      }
    }
    if (unitClass(q.destination) == MC_LOCAL) {
      const int d = q.destination.data;
      JIT_CHECK(0 <= d && d < nlocal_);
      ends(b, d);
      if (IS_2WORD(unitType(q.destination))) {
        JIT_CHECK(d + 1 < nlocal_);
        ends(b, d + 1);
      }
      if (IS_QUADRUPLE_SIMPLE_COPY(c->op) && (q.flags & 3) != OPERANDS_LIST && unitClass(q.first) == MC_LOCAL &&
          q.first.data < nlocal_ && has(delayed_, q.first.data)) {
        add(set(b, kGenDelay), d);
        add(delayed_, d);
      }
    }
  }
}

bool NullExceptionPropagation::walk(bool global) {
  int previous = 0;
  bool someDelay = false, freshStart = false;
  for (int p = 0; p < ndfs_; ++p) {
    const int b = dfs_[p];
    if (b <= 0 || b >= minfo_->n_bb - 1) continue;
    bbattribute* bb = minfo_->bb_table[b];
    if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    const bbattribute* prev = minfo_->bb_table[previous];
    const bool continues = bb->n_bwd_entry == 1 && names_as_successor(prev, b);
    if (!continues) {
      if (global)
        memcpy(delayed_, set(b, kIn), size_t(words_) * sizeof(uint64_t));
      else
        memset(delayed_, 0, size_t(words_) * sizeof(uint64_t));
      freshStart = true;
    }
    previous = b;
    walkBlock(b);
    if (!empty(set(b, kGenDelay))) someDelay = true;
  }
  return someDelay && freshStart;
}

void NullExceptionPropagation::iterate() {
  JIT_CHECK(dfs_[0] == 0);
  bool changed = true;
  while (changed) {
    changed = false;
    for (int p = 1; p < ndfs_; ++p) {
      const int b = dfs_[p];
      if (b <= 0 || b >= minfo_->n_bb - 1) continue;
      const bbattribute* bb = minfo_->bb_table[b];
      uint64_t* gen = set(b, kGenDelay);
      uint64_t* kill = set(b, kKillDelay);
      uint64_t* in = set(b, kIn);
      uint64_t* out = set(b, kOut);
      for (int w = 0; w < words_; ++w) {
        scratch_[w] = gen[w] | (in[w] & ~kill[w]);
        if (scratch_[w] != out[w]) changed = true;
        out[w] = scratch_[w];
      }
      for (int s = bb->n_fwd_entry - 1; s >= 0; --s) {
        const int succ = bb->fwd_entry[s];
        if (succ <= 0 || succ >= minfo_->n_bb - 1) continue;
        uint64_t* sin = set(succ, kIn);
        for (int w = 0; w < words_; ++w) sin[w] |= scratch_[w];
      }
    }
  }
}

// The blocks' sets in the null-check passes' dumps; this pass keeps
// gen (empty), gen_delay, kill_delay, kill, in and out.
void NullExceptionPropagation::dump() {
  static const int kOwn[] = {kGen, kKill, kIn, kOut, -1, kGenDelay, kKillDelay, -1, -1, -1};
  nullcheck_sets_view view{nlocal_, false, this, [](const void* ctx, int b, int which) -> const uint64_t* {
                             auto* self = const_cast<NullExceptionPropagation*>(static_cast<const NullExceptionPropagation*>(ctx));
                             return kOwn[which] < 0 ? nullptr : self->set(b, kOwn[which]);
                           }};
  dump_nullcheck_sets(minfo_, view);
}

void NullExceptionPropagation::run() {
  nlocal_ = minfo_->nlocals;
  get_dfs_list_with_jsr(minfo_, dfa_, &ndfs_, &dfs_);
  if (trace()) {
    dump_method_info(minfo_, minfo_->channels[CH_DEBUG]);
    dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
    jit_fprintf(minfo_->channels[CH_DEBUG], "===== PROPAGATE NULL EXCEPTION =====\n");
  }
  propagate();
  // The trace shows the code after the pass even when it left it alone.
  if (trace()) dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
}

void NullExceptionPropagation::propagate() {
  if (nlocal_ <= 0 || ndfs_ == 0) return;
  words_ = (nlocal_ + 63) / 64;
  const uint64_t bytes = uint64_t(minfo_->n_bb) * kSetsPerBlock * uint64_t(words_) * sizeof(uint64_t);
  // Too many sets: the method stays as it is, its checks included.
  if (nlocal_ > 64 && bytes > kMaxVectorBytes) return;
  // The sets and the running set come from the top of the big room, or
  // from the work pool when the room has less left.
  sets_ = static_cast<uint64_t*>(df_room_alloc(minfo_, dfa_, uint32_t(bytes)));
  memset(sets_, 0, size_t(bytes));
  delayed_ = static_cast<uint64_t*>(df_room_alloc(minfo_, dfa_, 2u * uint32_t(words_) * sizeof(uint64_t)));
  scratch_ = delayed_ + words_;
  if (walk(false)) {
    iterate();
    dump();
    walk(true);
  }
}

}  // namespace

int NullExceptionPropa_Q_Optimize(methodinformation* minfo, dfa_attr* dfa) {
  if ((compileOptWord(2) & OPT2_NQNULLCHECK) || !Is_quadruple_minfo(minfo)) return 0;
  // The pass holds the big room while it runs.
  JIT_CHECK(!(dfa->flags & DFA_BIG_ROOM_USED));
  dfa->flags |= DFA_BIG_ROOM_USED;
  dfa->left_big_room = dfa->rooms[0] ? int32_t(dfa->room_size) : 0;
  NullExceptionPropagation(minfo, dfa).run();
  dfa->flags &= ~DFA_BIG_ROOM_USED;
  return 0;
}

}  // namespace torvane
