// Call dominance (see dfq_calldom.h): a backward problem with intersection
// at joins, solved from empty sets, so a loop without calls leaves its
// slots clear whatever follows it.
#include "jit/torvane/dataflow/dfq_calldom.h"

#include "jit/torvane/dataflow/dfq_livevar.h"
#include "jit/torvane/dataflow/flow_sets.h"
#include "jit/torvane/optimiser/quadruple_passes.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstdlib>
#include <cstring>

namespace torvane {
namespace {

uint64_t bitOf(int v) { return uint64_t(1) << (63 - v % 64); }

class CallDominance : FlowSets {
 public:
  explicit CallDominance(methodinformation* minfo) : FlowSets(minfo, minfo->nlocals), minfo_(minfo) {}
  int run();

 private:
  bool analysed(int b) const {
    const bbattribute* bb = minfo_->bb_table[b];
    return bb->n_code > 0 && !(bb->attr & BBATTR_UNREACHABLE_CODE);
  }
  bool trace() const {
    return gDebug.level >= 30 && (gDebug.status & DEBUG_STATUS_DFAO) && minfo_->channels[CH_DEBUG] &&
           jit_thread_filter_passes();
  }
  // "Entering"/"Leaving" an operation, named with its set form.
  void line(const char* what, const char* operation) {
    if (jit_channel(CH_DEBUG)) jit_method_debug_printf(minfo_, "%s CallDom_Q_%s_DataFlow_%c\n", what, operation, formLetter());
  }
  // Calls f(unit&, slot, last-use bit) for each slot of a local unit.
  template <typename F>
  void slotsOf(unit& u, F f) {
    if (unitClass(u) != MC_LOCAL) return;
    // A slot outside the sets would write into the next block's sets.
    JIT_CHECK(int(u.data) < bits_);
    f(u, int(u.data), UNIT_LAST_USE);
    if (unitType(u) == TP_LONG || unitType(u) == TP_DOUBLE) {
      JIT_CHECK(int(u.data) + 1 < bits_);
      f(u, int(u.data) + 1, UNIT_LAST_USE_HIGH);
    }
  }
  // The references of a quadruple in the walk's order: destination, the
  // call, then the sources (the second before the first).
  template <typename Ref, typename Call>
  void walkBack(int b, Ref ref, Call call) {
    bbattribute* bb = minfo_->bb_table[b];
    for (int k = bb->n_code - 1; k >= 0; --k) {
      codeattribute* c = bb->code[k];
      if (c->q.flags & QUAD_REMOVED) continue;
      const uint16_t work = unitClass(c->q.work);
      JIT_CHECK(work == MC_NOT_USE || work == MC_REGISTER || work == MC_TEMPORARY);
      JIT_CHECK((c->q.flags & 3) != OPERANDS_LIST || c->q.list != nullptr);
      slotsOf(c->q.destination, ref);
      if (is_call_quadruple(c)) call();
      forEachChainedSource(c->q, [&](unit& u) { slotsOf(u, ref); }, true);
    }
  }
  void init(int b);
  void iterate();
  void final(int b, uint64_t* current);

  methodinformation* minfo_;
};

void CallDominance::init(int b) {
  uint64_t* gen = set(b, kGen);
  uint64_t* kill = set(b, kKill);
  walkBack(
      b,
      [&](unit&, int v, uint16_t) {
        gen[v / 64] &= ~bitOf(v);
        kill[v / 64] |= bitOf(v);
      },
      [&] {
        fill(gen);
        memset(kill, 0, size_t(words_) * sizeof(uint64_t));
      });
}

// The framework's backward intersection: the main depth-first list, then
// each subroutine's list, each to its fixpoint; sets only grow from empty.
void CallDominance::iterate() { df_solve_block_sets_backward(minfo_, nullptr, bits_, sets_, false); }

void CallDominance::final(int b, uint64_t* current) {
  bbattribute* bb = minfo_->bb_table[b];
  bb->calldom_in = fresh();
  bb->calldom_out = fresh();
  memcpy(bb->calldom_in, set(b, kIn), size_t(words_) * sizeof(uint64_t));
  memcpy(bb->calldom_out, set(b, kOut), size_t(words_) * sizeof(uint64_t));
  memcpy(current, set(b, kOut), size_t(words_) * sizeof(uint64_t));
  walkBack(
      b,
      [&](unit& u, int v, uint16_t lastUse) {
        if (!(current[v / 64] & bitOf(v))) return;
        if (!(u.tag & lastUse)) u.tag |= UNIT_CALL_FIRST;
        current[v / 64] &= ~bitOf(v);
      },
      [&] { fill(current); });
}

int CallDominance::run() {
  if (!Is_quadruple_minfo(minfo_) || minfo_->mb_back_chain->exception_table_length != 0 || bits_ < 1) return 0;
  const int nbb = minfo_->n_bb;
  if (setsRefused()) return 1;
  allocateSets();
  if (trace()) jit_method_debug_printf(minfo_, "===== CALL DOMINANCE ANALYSIS START =====\n");
  line("Entering", "Init");
  for (int b = 1; b <= nbb - 2; ++b)
    if (analysed(b)) init(b);
  line("Leaving", "Init");
  df_dump_block_sets(minfo_, bits_, sets_);
  iterate();
  df_dump_block_sets(minfo_, bits_, sets_);
  uint64_t* current = fresh();
  line("Entering", "Final");
  for (int b = 1; b <= nbb - 2; ++b)
    if (analysed(b)) final(b, current);
  line("Leaving", "Final");
  if (trace()) {
    dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
    jit_method_debug_printf(minfo_, "===== CALL DOMINANCE ANALYSIS END =====\n");
  }
  return 0;
}

}  // namespace

int CallDom_Q_DataFlow(methodinformation* minfo, dfa_attr*) { return CallDominance(minfo).run(); }

}  // namespace torvane
