// Synchronisation optimisation (see dfq_syncopt.h): the pair table, nest
// removal and renumbering; the hoisting out of counted loops is in
// dfq_syncopt_loops.cpp.
#include "jit/torvane/dataflow/dfq_syncopt.h"

#include "jit/torvane/dataflow/create_dom.h"
#include "jit/torvane/dataflow/dfq_deadstore.h"
#include "jit/torvane/dataflow/dfq_syncopt_pairs.h"
#include "jit/torvane/optimiser/quadruple_passes.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/bb_renumber.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_options.h"

#include <algorithm>
#include <vector>

namespace torvane {

// Builds a table of the method's monitor enters and exits by sync id, drops a pair nested in
// another on the same object, has the loop pass move pairs out of loops, and closes the gaps left
// in the ids. SyncOpt::run() fixes that order, and the steps share one SyncInfo. Enters and exits
// are kept as block and index positions, in sorted lists without duplicates. These positions must
// match the code arrays until the ids have been rewritten, so new blocks are laid out only after
// that.
void addRef(std::vector<uint32_t>& refs, uint32_t ref) {
  auto at = std::lower_bound(refs.begin(), refs.end(), ref);
  if (at == refs.end() || *at != ref) refs.insert(at, ref);
}

bool syncTrace(methodinformation* minfo, int level) {
  return gDebug.level >= level && (gDebug.status & DEBUG_STATUS_DFAO) && minfo->channels[CH_DEBUG] &&
         jit_thread_filter_passes();
}

// Only a block at nest level 0 of a valid loop yields a loop number. A monitor in another block
// goes into the pair table but into no loop list.
int syncLoopOf(const methodinformation* minfo, const bbattribute* bb) {
  if (!(bb->attr & BBATTR_WITHIN_LOOP) || bb->nest_level != 0) return -1;
  if (bb->loop_id < 0 || bb->loop_id >= minfo->n_loops) return -1;
  return (minfo->loop_table[bb->loop_id]->attr & LOOPINFO_INVALID) ? -1 : bb->loop_id;
}

// The outer vector is sized on first use, so an empty one means that no monitor was met in a loop;
// SyncOpt_Q_Loops() tests for that before anything indexes it by loop number.
void pushLoopRef(SyncInfo& info, bool enter, int loop, SyncLoopRef ref) {
  auto& lists = enter ? info.enterLists : info.exitLists;
  if (lists.empty()) lists.resize(size_t(info.minfo->n_loops));
  lists[size_t(loop)].push_back(ref);
}

namespace {

class SyncOpt {
 public:
  SyncOpt(methodinformation* minfo, dfa_attr* dfa) : minfo_(minfo), info_{minfo, dfa, {}, {}, {}} {
    // collect() indexes this table with the id from the quadruple and ignores an id at or past its
    // size.
    info_.pairs.resize(size_t(minfo->n_syncpairs));
  }
  int run();

 private:
  bool trace() const { return syncTrace(minfo_); }
  codeattribute* at(uint32_t ref) const { return minfo_->bb_table[REF_BBIDX(ref)]->code[REF_CODEIDX(ref)]; }
  // The nesting test compares one enter and one exit per pair, so a pair with, say, an exit on
  // each of two paths takes no part in it, neither as inner nor as outer pair.
  bool single(const SyncPair& p) const { return !p.removed && p.enter.size() == 1 && p.exit.size() == 1; }
  void collect();
  int removeNest();
  void remove(int id);
  void renumber();

  methodinformation* minfo_;
  SyncInfo info_;
  // Bound to info_, so it must be declared after it. The loop pass is handed info_ and changes
  // these same pairs.
  std::vector<SyncPair>& pairs_ = info_.pairs;
};

void SyncOpt::collect() {
  get_dfs_list_with_jsr(minfo_, info_.dfa, &info_.dfsLength, &info_.dfs);
  for (int i = 0; i < info_.dfsLength; ++i) {
    const int b = info_.dfs[i];
    const bbattribute* bb = minfo_->bb_table[b];
    if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    const int loop = syncLoopOf(minfo_, bb);
    for (int k = 0; k < bb->n_code; ++k) {
      const codeattribute* c = bb->code[k];
      const uint32_t opc = Get_OPC(c->op);
      if ((c->q.flags & QUAD_REMOVED) || (opc != OPC_SYNCENTER && opc != OPC_SYNCEXIT)) continue;
      const int id = c->operand;
      if (id >= int(pairs_.size())) continue;
      SyncPair& p = pairs_[size_t(id)];
      if (loop >= 0) pushLoopRef(info_, opc == OPC_SYNCENTER, loop, {b, k, id});
      if (opc == OPC_SYNCEXIT) {
        addRef(p.exit, makeRef(b, k));
        continue;
      }
      addRef(p.enter, makeRef(b, k));
      if (unitClass(c->q.first) == MC_LOCAL) {
        // For a local, obj is the number of the local, not its value; removeNest() checks
        // separately that two enters see the same value.
        p.obj = c->q.first.data;
      } else {
        // A class lock: the literal word that holds the class.
        JIT_CHECK(unitClass(c->q.first) == MC_IdxLITERAL || (c->q.flags & 3) == OPERANDS_NONE);
        // Keeps a class word from being matched with a local that happens to have the same number.
        p.literal = true;
        p.obj = int32_t(*reinterpret_cast<const uint32_t*>(uintptr_t(c->q.imm)));
      }
    }
  }
  if (!trace()) return;
  for (size_t k = 0; k < pairs_.size(); ++k) {
    jit_method_debug_printf(minfo_, "sync id %2d: obj:%08x ENTER ", int(k), unsigned(pairs_[k].obj));
    for (uint32_t r : pairs_[k].enter) jit_method_debug_printf(minfo_, "(%d:%d) ", REF_BBIDX(r), REF_CODEIDX(r));
    jit_method_debug_printf(minfo_, " EXIT ");
    for (uint32_t r : pairs_[k].exit) jit_method_debug_printf(minfo_, "(%d:%d) ", REF_BBIDX(r), REF_CODEIDX(r));
    jit_method_debug_printf(minfo_, "\n");
  }
  jit_method_debug_printf(minfo_, "\n");
}

// Needs a pair that single() accepts, since just the first enter and exit are wiped. They are
// wiped in place, so positions recorded for other pairs in the same blocks still hold.
void SyncOpt::remove(int id) {
  SyncPair& p = pairs_[size_t(id)];
  const uint32_t e = p.enter[0], x = p.exit[0];
  make_quadruple_nop(minfo_, REF_BBIDX(e), REF_CODEIDX(e));
  make_quadruple_nop(minfo_, REF_BBIDX(x), REF_CODEIDX(x));
  p.removed = true;
  p.obj = -1;
  if (trace())
    jit_method_debug_printf(minfo_, "remove nest: ID %d  ENTER (%d:%d)  EXIT (%d:%d)\n", id, REF_BBIDX(e), REF_CODEIDX(e),
                            REF_BBIDX(x), REF_CODEIDX(x));
}

// Compares each pair with those of lower id. With id 0 at 2:1 to 2:9 and id 1 at 2:3 to 2:6, 2:1
// dominates both 2:3 and 2:6 and 2:9 post-dominates 2:6, so id 1 goes. Had id 0 ended at 2:2 in
// straight-line code, the last test would fail and both would stay.
int SyncOpt::removeNest() {
  const int n = int(pairs_.size());
  if ((minfo_->method_attrib & (MATTR_STALE_UD_CHAINS | MATTR_SETUP)) || n <= 1) return 0;
  uint32_t** dom = create_dominator_bv(minfo_, info_.dfa);
  uint32_t** pdom = create_post_dominator_bv(minfo_, info_.dfa);
  if (!dom || !pdom) return 1;
  for (int i = n - 1; i >= 1; --i) {
    if (!single(pairs_[size_t(i)])) continue;
    for (int j = i - 1; j >= 0; --j) {
      const SyncPair& s1 = pairs_[size_t(i)];
      const SyncPair& s2 = pairs_[size_t(j)];
      if (!single(s2) || s1.obj != s2.obj || s1.literal != s2.literal) continue;
      // The same local number does not prove the same object: the local may be assigned between
      // the two enters.
      if (!same_reaching_definitions(at(s1.enter[0])->q.first, at(s2.enter[0])->q.first)) continue;
      const uint32_t e1 = s1.enter[0], x1 = s1.exit[0], e2 = s2.enter[0], x2 = s2.exit[0];
      auto dominates = [&](uint32_t a, uint32_t b) {
        return IS_DOM(dom, REF_BBIDX(a), REF_CODEIDX(a), REF_BBIDX(b), REF_CODEIDX(b));
      };
      auto postDominates = [&](uint32_t a, uint32_t b) {
        return IS_POST_DOM(pdom, REF_BBIDX(a), REF_CODEIDX(a), REF_BBIDX(b), REF_CODEIDX(b));
      };
      if (dominates(e1, e2)) {
        // Pair i is the outer one here and stays, so the scan goes on to lower ids; when i itself
        // is removed below, its scan ends.
        if (dominates(e1, x2) && postDominates(x1, x2)) remove(j);
        continue;
      }
      if (dominates(e2, e1) && dominates(e2, x1) && postDominates(x2, x1)) {
        remove(i);
        break;
      }
    }
  }
  return 0;
}

// With ids 0, 1 and 2 and 1 removed, 2 becomes 1 and the count 2. Operands are found through the
// recorded positions, so a monitor inserted by the loop pass must be in its pair's lists or it
// would keep its old id. The table is not compacted: afterwards an operand no longer indexes it.
void SyncOpt::renumber() {
  int next = 0;
  for (size_t k = 0; k < pairs_.size(); ++k) {
    const SyncPair& p = pairs_[k];
    if (p.removed) continue;
    if (int(k) != next) {
      if (trace()) jit_method_debug_printf(minfo_, "renumber sync id %d -> %d\n", int(k), next);
      for (uint32_t r : p.enter) at(r)->operand = uint16_t(next);
      for (uint32_t r : p.exit) at(r)->operand = uint16_t(next);
    }
    ++next;
  }
  minfo_->n_syncpairs = next;
}

int SyncOpt::run() {
  if (minfo_->n_syncpairs < 1 || (compileOptWord(2) & OPT2_NQSYNCOPT)) return 0;
  if (trace()) {
    dump_method_info(minfo_, minfo_->channels[CH_DEBUG]);
    dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
    jit_method_debug_printf(minfo_, "===== SYNC OPTIMIZATION %s =====\n", minfo_->mb_back_chain->fb.name);
  }
  collect();
  // Runs before the loop pass, which passes over removed pairs. A failure here comes before any
  // quadruple is changed.
  if (removeNest()) return 1;
  const int loops = SyncOpt_Q_Loops(info_);
  // The loop pass uses operands as table indexes, so the ids may change only after it. If it ran
  // out of room, the old ids and count stay.
  if (loops == 0) renumber();
  // Exit blocks inserted for hoisted pairs (also before a loop that found no
  // room) are laid out, and the block graph and chains are stale.
  if (minfo_->cins_list) {
    renumber_basic_blocks(minfo_, 0, 0, 1);
    if (info_.dfa) info_.dfa->flags |= DFA_CFG_CHANGED;
    minfo_->method_attrib |= MATTR_STALE_UD_CHAINS;
  }
  if (trace()) {
    dump_method_info(minfo_, minfo_->channels[CH_DEBUG]);
    dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
  }
  return loops;
}

}  // namespace

bool same_reaching_definitions(const unit& a, const unit& b) {
  return df_value_equal(&a.chain, &b.chain, is_single_chain_dunit(a), is_single_chain_dunit(b)) != 0;
}

int SyncOpt_Q_Optimize(methodinformation* minfo, dfa_attr* dfa) { return SyncOpt(minfo, dfa).run(); }

}  // namespace torvane
