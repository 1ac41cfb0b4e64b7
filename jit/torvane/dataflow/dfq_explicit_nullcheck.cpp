// Explicit null-check elimination: an explicit null check of a local goes
// when the local is tested again on every path after it (by another null
// check or by a quadruple that dereferences it) before the local is
// redefined and before anything writes memory, calls or may raise. The
// exception is then raised by the later test with nothing observable in
// between. Where that test is an access (or lies beyond the block), the
// check stays as an implicit one, which emits nothing but keeps the place
// where the exception is owed for the later passes. A backward intersection problem over the locals; the test is
// not carried from a block into a successor of another try region, where a
// different handler (or none) would take the exception.
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_copypropa.h"
#include "jit/torvane/dataflow/dfq_deadstore.h"
#include "jit/torvane/dataflow/dfq_nullcheck_common.h"
#include "jit/torvane/dataflow/flow_sets.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_options.h"

#include <cstring>
#include <string>

namespace torvane {
namespace {

// Past this many blocks, or this many bytes of sets, the method is left as
// it is.
constexpr int kMaxBlocks = 4096;
constexpr uint32_t kMaxSetBytes = 256 * 1024;

class ExplicitNullChecks : FlowSets {
 public:
  ExplicitNullChecks(methodinformation* minfo, dfa_attr* dfa)
      : FlowSets(minfo, minfo->nlocals),
        minfo_(minfo),
        dfa_(dfa),
        trace_(copypropa_trace_on(minfo) ? minfo->channels[CH_DEBUG] : nullptr) {}
  void run();

 private:
  bool empty(const uint64_t* s) const {
    for (int w = 0; w < words_; ++w)
      if (s[w]) return false;
    return true;
  }
  bool usable(const bbattribute* bb) const { return bb->n_code > 0 && !(bb->attr & BBATTR_UNREACHABLE_CODE); }
  // A test in block `to` may stand for one at the end of block `from`.
  bool sameHandlers(int from, int to) const {
    const bbattribute* a = minfo_->bb_table[from];
    const bbattribute* b = minfo_->bb_table[to];
    return (a->attr & BBATTR_IN_TRY) == (b->attr & BBATTR_IN_TRY) && a->try_region_no == b->try_region_no;
  }
  // The local whose object a dereferencing quadruple tests, or -1.
  int testedObject(const codeattribute* c) const;
  // A backward walk over every block; the local walk (first) starts a block
  // whose end is not carried over with nothing anticipated, the final walk
  // with its out set. True when iterating may find more.
  bool walk(bool first);
  void iterate();
  void dump();

  methodinformation* minfo_;
  dfa_attr* dfa_;
  FILE* trace_;
  int ndfs_ = 0;
  int32_t* dfs_ = nullptr;
};

int ExplicitNullChecks::testedObject(const codeattribute* c) const {
  const int r = nullcheck_tested_local(c);
  JIT_CHECK(r < bits_);
  return r;
}

bool ExplicitNullChecks::walk(bool first) {
  bool someGen = false, explicitSeen = false, freshStart = false;
  int previous = 0;
  uint64_t* running = static_cast<uint64_t*>(wmem_alloc(minfo_->wsid_local, uint32_t(words_) * sizeof(uint64_t)));
  // The locals of the running set whose next test is a null check of their
  // own (not an access).
  uint64_t* byCheck = static_cast<uint64_t*>(wmem_alloc(minfo_->wsid_local, uint32_t(words_) * sizeof(uint64_t)));
  clear(running);
  clear(byCheck);
  for (int k = ndfs_ - 1; k >= 0; --k) {
    const int b = dfs_[k];
    if (b < 0 || b >= minfo_->n_bb) continue;
    bbattribute* bb = minfo_->bb_table[b];
    if (!usable(bb)) continue;
    const bool carried = bb->n_fwd_entry == 1 && bb->fwd_entry[0] == previous && previous > 0 && sameHandlers(b, previous);
    if (!carried) {
      freshStart = true;
      if (first) clear(running);
      else memcpy(running, set(b, kOut), size_t(words_) * sizeof(uint64_t));
      clear(byCheck);
    }
    previous = b;
    uint64_t* gen = set(b, kGen);
    uint64_t* kill = set(b, kKill);
    clear(gen);
    clear(kill);
    for (int j = bb->n_code - 1; j >= 0; --j) {
      codeattribute* c = bb->code[j];
      const quadruple& q = c->q;
      if (q.flags & QUAD_REMOVED) continue;
      if (Get_OPC(c->op) == OPC_NULLCHECK) {
        if (unitClass(q.first) != MC_LOCAL) continue;
        const int v = q.first.data;
        JIT_CHECK(v < bits_);
        if (q.flags2 & CFLAG_EXPLICIT_NULL_CHECK) {
          explicitSeen = true;
          if (has(running, v) && has(byCheck, v)) {
            make_quadruple_nop(minfo_, b, j);
            if (trace_) {
              jit_fprintf(trace_, "bbidx:%2d codeidx:%2d Explicit NULLCHECK %d -> NOP\n", b, j, v);
              fflush(trace_);
            }
          } else if (has(running, v)) {
            // The access that follows raises the exception: the check
            // emits nothing, but stays where the exception is owed, so
            // that no later pass moves the access away from it (out of
            // its try range, say) unawares.
            c->q.flags2 &= uint16_t(~CFLAG_EXPLICIT_NULL_CHECK);
            if (trace_) {
              jit_fprintf(trace_, "bbidx:%2d codeidx:%2d Explicit NULLCHECK %d -> implicit\n", b, j, v);
              fflush(trace_);
            }
          }
        }
        add(gen, v);
        add(running, v);
        add(byCheck, v);
        continue;
      }
      if (unitClass(q.destination) == MC_LOCAL) {
        const int d = q.destination.data;
        const int n = IS_2WORD(unitType(q.destination)) ? 2 : 1;
        for (int i = 0; i < n && d + i < bits_; ++i) {
          add(kill, d + i);
          drop(gen, d + i);
          drop(running, d + i);
        }
      }
      if (opcHas(c->op, QATTR_STORE) || (q.flags & QUAD_ALL_EXCEPTION_FREE) != QUAD_ALL_EXCEPTION_FREE) {
        memset(kill, 0xFF, size_t(words_) * sizeof(uint64_t));
        clear(gen);
        clear(running);
      }
      const int r = testedObject(c);
      if (r >= 0) {
        add(gen, r);
        add(running, r);
        drop(byCheck, r);
      }
    }
    if (!empty(gen)) someGen = true;
  }
  return someGen && explicitSeen && freshStart;
}

void ExplicitNullChecks::iterate() {
  JIT_CHECK(ndfs_ > 0 && dfs_[0] == 0);
  uint64_t* next = static_cast<uint64_t*>(wmem_alloc(minfo_->wsid_local, uint32_t(words_) * sizeof(uint64_t)));
  for (bool changed = true; changed;) {
    changed = false;
    for (int k = ndfs_ - 1; k >= 1; --k) {
      const int b = dfs_[k];
      JIT_CHECK(b != 0);
      if (b < 0 || b >= minfo_->n_bb - 1) continue;
      const bbattribute* bb = minfo_->bb_table[b];
      uint64_t* out = set(b, kOut);
      if (bb->n_fwd_entry > 0) {
        fill(out);
        for (int s = 0; s < bb->n_fwd_entry; ++s) {
          const int succ = bb->fwd_entry[s] < 0 ? -bb->fwd_entry[s] : bb->fwd_entry[s];
          if (succ <= 0 || succ >= minfo_->n_bb - 1 || !sameHandlers(b, succ)) {
            clear(out);
            break;
          }
          const uint64_t* in = set(succ, kIn);
          for (int w = 0; w < words_; ++w) out[w] &= in[w];
        }
      }
      if (transfer(b, next)) changed = true;
    }
  }
}

// The blocks' sets in the null-check passes' dumps; this pass keeps gen,
// kill, in and out.
void ExplicitNullChecks::dump() {
  static const int kOwn[] = {kGen, kKill, kIn, kOut, -1, -1, -1, -1, -1, -1};
  nullcheck_sets_view view{bits_, false, this, [](const void* ctx, int b, int which) -> const uint64_t* {
                             auto* self = const_cast<ExplicitNullChecks*>(static_cast<const ExplicitNullChecks*>(ctx));
                             return kOwn[which] < 0 ? nullptr : self->set(b, kOwn[which]);
                           }};
  dump_nullcheck_sets(minfo_, view);
}

void ExplicitNullChecks::run() {
  if (minfo_->n_bb > kMaxBlocks || setBytes() > kMaxSetBytes || words_ > 64) return;
  allocateSets();
  get_dfs_list_with_jsr(minfo_, dfa_, &ndfs_, &dfs_);
  if (trace_) {
    dump_method_info(minfo_, trace_);
    dump_codeattr(minfo_, trace_);
    jit_fprintf(trace_, "===== ELIMINATE EXPLICIT NULLCHECK =====\n");
    fflush(trace_);
  }
  if (walk(true)) {
    iterate();
    dump();
    walk(false);
  }
  if (trace_) dump_codeattr(minfo_, trace_);
}

}  // namespace

int ExplicitNullCheck_Q_Optimize(methodinformation* minfo, dfa_attr* dfa) {
  if ((compileOptWord(2) & OPT2_NQNULLCHECK) || !Is_quadruple_minfo(minfo) || minfo->nlocals <= 0) return 0;
  ExplicitNullChecks(minfo, dfa).run();
  return 0;
}

}  // namespace torvane
