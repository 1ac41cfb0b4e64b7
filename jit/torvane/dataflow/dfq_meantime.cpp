// Meantime (see dfq_meantime.h): positions are the indices of a block's
// code array, removed quadruples included. A fixed number of backward
// rounds (one more than the deepest loop nest) averages the successors'
// entry distances; there is no convergence test.
#include "jit/torvane/dataflow/dfq_meantime.h"

#include "jit/torvane/optimiser/quadruple_passes.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace torvane {
namespace {

// Measures for each local operand how far ahead its slot is referenced again, first inside the
// block and then across block ends. The solver is handed three steps: init settles the distances
// within a block and notes its first and last reference of each slot, transfer averages the
// successors' distances, and final completes the operands whose next reference lies beyond the
// block. final also lists, for calls in loops, the locals needed soonest. Last-use tags already on
// the operands override a computed distance, so they have to be current beforehand.
constexpr uint32_t kCountedKinds = 0x1fff;  // a local of any kind that is accessed
constexpr uint32_t kIntegerKinds = 0x1ef;   // integer, reference and long kinds
// Block b's array w is entry b * kArrays + w of the table, so kGen of block 3 is entry 14. kIn
// holds the distance from the block's start to the first reference, kOut the distance beyond its
// end, and kGen the index of the last reference; -1 means none.
enum { kIn, kOut, kGen, kKill, kArrays };

// A distance in 16 bits; a long method's sums stay below "never again".
int16_t distance(int value) { return int16_t(std::min(value, int(MEANTIME_NONE) - 1)); }

// One backward step of block b over the per-block arrays: out := the
// truncated average of the successors' entry distances (summed in 16 bits,
// -1 counted like any other value); a local the block does not reference
// enters at out + the block's length.
void transfer(methodinformation* minfo, int16_t** sets, int n, int b) {
  const bbattribute* bb = minfo->bb_table[b];
  const int s = bb->n_fwd_entry;
  // Without successors kOut keeps its initial -1, so nothing is expected after the block.
  if (s == 0) return;
  auto flow = [&](int block, int which) { return sets[size_t(block) * kArrays + size_t(which)]; };
  int16_t* out = flow(b, kOut);
  int16_t* in = flow(b, kIn);
  const int16_t* gen = flow(b, kGen);
  for (int v = 0; v < n; ++v) {
    int16_t sum = 0;
    for (int e = 0; e < s; ++e) sum = int16_t(sum + flow(abs(bb->fwd_entry[e]), kIn)[v]);
    // Successors at 10 and 5 give 15 / 2 = 7, while 10 and -1 give 9 / 2 = 4.
    out[v] = int16_t(sum / s);
    // A local the block references keeps the kIn that init stored. For one it does not reference,
    // 8 positions in the block and an out of 7 make 15.
    if (gen[v] < 0 && out[v] >= 0) in[v] = distance(bb->n_code + out[v]);
  }
}

// One run over one method. work_ is shared by the steps, as nextRef in init and as cur in final,
// so a step has to fill it before reading it.
class Meantime {
 public:
  explicit Meantime(methodinformation* minfo) : minfo_(minfo), n_(minfo->nlocals) {}
  int run(dfa_attr* dfa);

 private:
  int16_t* flow(int b, int which) { return sets_[size_t(b) * kArrays + size_t(which)]; }
  int16_t* array() { return static_cast<int16_t*>(wmem_alloc(minfo_->wsid_local, uint32_t(n_) * 2)); }
  bool analysed(int b) const {
    const bbattribute* bb = minfo_->bb_table[b];
    return bb->n_code > 0 && !(bb->attr & BBATTR_UNREACHABLE_CODE);
  }
  bool trace() const {
    // The channel must exist too, because run passes it straight to dump_codeattr.
    return gDebug.level >= 25 && (gDebug.status & DEBUG_STATUS_DFAO) && minfo_->channels[CH_DEBUG] &&
           jit_thread_filter_passes();
  }
  // Calls f(slot) for each slot of a local unit.
  template <typename F>
  static void slotsOf(const unit& u, F f) {
    if (unitClass(u) != MC_LOCAL) return;
    f(int(u.data));
    if (unitType(u) == TP_LONG || unitType(u) == TP_DOUBLE) f(int(u.data) + 1);
  }
  int rounds() const;
  // An operation over every analysed block, between its trace lines.
  void everyBlock(const char* operation, void (Meantime::*step)(int, int16_t*)) {
    if (jit_channel(CH_DEBUG)) jit_method_debug_printf(minfo_, "Entering Meantime_Q_%s_DataFlow_I\n", operation);
    // Blocks 0 and n_bb - 1, the method's entry and exit, are left out.
    for (int b = 1; b <= minfo_->n_bb - 2; ++b)
      if (analysed(b)) (this->*step)(b, work_);
    if (jit_channel(CH_DEBUG)) jit_method_debug_printf(minfo_, "Leaving Meantime_Q_%s_DataFlow_I\n", operation);
  }
  void init(int b, int16_t* nextRef);
  void initOperand(unit& u, int j, int16_t* gen, int16_t* nextRef);
  void final(int b, int16_t* cur);
  void setNearUse(codeattribute* call, const int16_t* cur, int j);

  methodinformation* minfo_;
  int n_;
  int16_t** sets_ = nullptr;
  int16_t* work_ = nullptr;  // the operations' working array
};

// Empty and invalid loop table entries do not count. Valid loops at nest levels 1 and 2 give 3
// rounds, and a method without loops gets one.
int Meantime::rounds() const {
  int deepest = 0;
  for (int l = 0; l < minfo_->n_loops; ++l) {
    const loopinformation* loop = minfo_->loop_table[l];
    if (loop && !(loop->attr & LOOPINFO_INVALID)) deepest = std::max(deepest, int(loop->nest_level));
  }
  return 1 + deepest;
}

// Called from the block's end upwards, so nextRef[v] is the nearest reference below. With
// references at 3 and 9, the one at 3 gets 6. The one at 9 finds no next reference; its meantime
// is left for final, which finds it through gen.
void Meantime::initOperand(unit& u, int j, int16_t* gen, int16_t* nextRef) {
  if (unitClass(u) != MC_LOCAL) {
    u.meantime = MEANTIME_NOT_LOCAL;
    return;
  }
  slotsOf(u, [&](int v) {
    // Set at the first visit from below, which makes it the block's last reference of the slot.
    if (gen[v] < 0) gen[v] = int16_t(j);
    // For a two-slot operand the second slot is handled last, and its distance wins when both are
    // referenced again.
    if (nextRef[v] >= 0) u.meantime = Get_lastuse_tag(u.tag) ? MEANTIME_NONE : int16_t(nextRef[v] - j);
    nextRef[v] = int16_t(j);
  });
}

void Meantime::init(int b, int16_t* nextRef) {
  // The working array still holds the previous block's indices.
  std::fill(nextRef, nextRef + n_, int16_t(-1));
  int16_t* gen = flow(b, kGen);
  bbattribute* bb = minfo_->bb_table[b];
  for (int j = bb->n_code - 1; j >= 0; --j) {
    quadruple& q = bb->code[j]->q;
    if (q.flags & QUAD_REMOVED) continue;
    // A quadruple reads its sources before it writes, so the upward walk takes the destination
    // first and the sources from last to first.
    initOperand(q.destination, j, gen, nextRef);
    switch (q.flags & 3) {
      case OPERANDS_ONE:
        // The unused operand is given the mark explicitly, so it does not keep an old distance.
        q.second.meantime = MEANTIME_NOT_LOCAL;
        initOperand(q.first, j, gen, nextRef);
        break;
      case OPERANDS_TWO:
        initOperand(q.second, j, gen, nextRef);
        initOperand(q.first, j, gen, nextRef);
        break;
      case OPERANDS_LIST: {
        // The list's entries from the last to the first.
        std::vector<unit*> entries;
        for (unit* u = q.list; u; u = u->next) entries.push_back(u);
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) initOperand(**it, j, gen, nextRef);
        break;
      }
      default:
        q.second.meantime = MEANTIME_NOT_LOCAL;
        q.first.meantime = MEANTIME_NOT_LOCAL;
        break;
    }
  }
  int16_t* in = flow(b, kIn);
  // The index of the first reference is also its distance from the block's start.
  for (int v = 0; v < n_; ++v)
    if (nextRef[v] >= 0) in[v] = nextRef[v];
}

// Picks the closest local again and again until four are listed or none is left. With cur = {12,
// 30, 15} and the call at 10 the times are 2, 20 and 5, so the order is 0, 2, 1. On a tie the
// lower number wins.
void Meantime::setNearUse(codeattribute* call, const int16_t* cur, int j) {
  auto* info = static_cast<near_use_info*>(wmem_alloc(minfo_->wsid, sizeof(near_use_info)));
  info->near_lvidx = static_cast<uint16_t*>(wmem_alloc(minfo_->wsid, 4 * sizeof(uint16_t)));
  info->more = nullptr;
  info->n_near = 0;
  info->n_more = 0;
  // Attached before the table is looked at, so without a local variable table the call has an
  // empty list, not a missing one.
  call->near_use = info;
  const lvar_entry* table = minfo_->local_var_tbl;
  if (!table) return;
  std::vector<bool> excluded(size_t(n_), false);
  while (info->n_near < 4) {
    int best = -1;
    int bestTime = MEANTIME_NONE;
    for (int v = 0; v < n_; ++v) {
      if (excluded[size_t(v)]) continue;
      if (!(table[v].attrib & kCountedKinds) || cur[v] < 0) {
        excluded[size_t(v)] = true;
        continue;
      }
      // cur holds positions counted from the block's start, possibly past its end. The call's own
      // sources are entered after this runs, so the difference is at least 1.
      const int time = cur[v] - j;
      if (time < bestTime) {
        bestTime = time;
        best = v;
      }
    }
    if (best < 0) break;
    excluded[size_t(best)] = true;
    // Float and double locals are passed over: the list is for integer
    // registers.
    if (table[best].attrib & kIntegerKinds) info->near_lvidx[info->n_near++] = uint16_t(best);
  }
}

void Meantime::final(int b, int16_t* cur) {
  bbattribute* bb = minfo_->bb_table[b];
  const int16_t* in = flow(b, kIn);
  const int16_t* out = flow(b, kOut);
  const int16_t* gen = flow(b, kGen);
  // The table outlives the run, so it is a copy and not a pointer into the solver's arrays.
  bb->bb_meantime_tbl = static_cast<int16_t*>(wmem_alloc(minfo_->wsid, uint32_t(n_) * 2));
  std::copy(in, in + n_, bb->bb_meantime_tbl);
  for (int k = 0; k < n_; ++k) {
    const int e = gen[k];
    if (e < 0) continue;
    // With 10 positions, the last reference at 7 and an out of 4, the distance is 3 to the block's
    // end plus 4, which is 7.
    const int16_t value = out[k] >= 0 ? distance(out[k] + bb->n_code - e) : MEANTIME_NONE;
    quadruple& q = bb->code[e]->q;
    auto give = [&](unit& u) {
      if (unitClass(u) != MC_LOCAL) return;
      const bool two = unitType(u) == TP_LONG || unitType(u) == TP_DOUBLE;
      // A two-slot operand is also found through its second slot, which comes later in the loop
      // and so has the final say.
      if (int(u.data) == k || (two && int(u.data) + 1 == k)) u.meantime = Get_lastuse_tag(u.tag) ? MEANTIME_NONE : value;
    };
    give(q.destination);
    forEachChainedSource(q, give);
  }
  const bool inLoop = (bb->attr & BBATTR_WITHIN_LOOP) && !(bb->attr & BBATTR_WITHIN_INVALID_LOOP);
  if (minfo_->n_invoke != 0 && inLoop) {
    for (int v = 0; v < n_; ++v) cur[v] = out[v] >= 0 ? distance(out[v] + bb->n_code) : int16_t(-1);
    for (int j = bb->n_code - 1; j >= 0; --j) {
      codeattribute* c = bb->code[j];
      if (c->q.flags & QUAD_REMOVED) continue;
      // Above a definition the old value is not needed, so the slot stops counting until a source
      // further up reads it. Destination, call, sources is the order that keeps a call's own
      // arguments out of its list.
      slotsOf(c->q.destination, [&](int v) { cur[v] = -1; });
      if (is_call_quadruple(c)) setNearUse(c, cur, j);
      forEachChainedSource(c->q, [&](unit& u) { slotsOf(u, [&](int v) { cur[v] = int16_t(j); }); });
    }
  } else {
    // Outside valid loops, or in a method without invokes, a list from an earlier run is taken off
    // the calls.
    for (int j = 0; j < bb->n_code; ++j)
      if (!(bb->code[j]->q.flags & QUAD_REMOVED) && is_call_quadruple(bb->code[j])) bb->code[j]->near_use = nullptr;
  }
}

int Meantime::run(dfa_attr* dfa) {
  // The attribute may not be set on entry, and a run that gives up sets it, so callers have to
  // test it before calling again.
  JIT_CHECK(Is_quadruple_minfo(minfo_) && !(minfo_->method_attrib & MATTR_NO_MEANTIME));
  if (minfo_->maxstack == 0 || n_ < 1) {
    minfo_->method_attrib |= MATTR_NO_MEANTIME;
    return 0;
  }
  dfa_attr own{};  // the control of a run without the phase's
  if (!dfa) dfa = &own;
  df_claim_big_room(dfa);
  // Starts as -1 throughout, which is what the gen[v] < 0 tests rely on for an unreferenced local.
  sets_ = df_alloc_values(minfo_, dfa, n_, -1);
  if (trace()) jit_method_debug_printf(minfo_, "===== MEANTIME ANALYSIS START =====\n");
  work_ = array();
  df_values_problem problem{};
  // The lambdas capture nothing and get the object back through context.
  problem.init = [](void* self) { static_cast<Meantime*>(self)->everyBlock("Init", &Meantime::init); };
  problem.transfer = transfer;
  problem.final = [](void* self) { static_cast<Meantime*>(self)->everyBlock("Final", &Meantime::final); };
  problem.context = this;
  df_solve_values_backward_counted(minfo_, dfa, sets_, n_, rounds(), problem);
  if (trace()) {
    dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
    jit_method_debug_printf(minfo_, "===== MEANTIME ANALYSIS END =====\n");
  }
  // Pairs with df_claim_big_room above; sets_ is not to be used after this.
  df_release_big_room(dfa);
  return 0;
}

}  // namespace

int Meantime_Q_DataFlow(methodinformation* minfo, dfa_attr* dfa) { return Meantime(minfo).run(dfa); }

}  // namespace torvane
