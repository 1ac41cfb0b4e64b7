// Empty counted loop deletion (see dfq_emptyloop.h).
#include "jit/torvane/dataflow/dfq_emptyloop.h"

#include "jit/torvane/dataflow/counted_loop.h"
#include "jit/torvane/dataflow/dfq_copypropa.h"
#include "jit/torvane/frontend/loop_transform.h"
#include "jit/torvane/optimiser/df_ud_du.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

#include <cstdlib>
#include <vector>

namespace torvane {
namespace {

class EmptyLoops {
 public:
  EmptyLoops(methodinformation* minfo, dfa_attr* dfa) : minfo_(minfo), dfa_(dfa) {}
  int run();

 private:
  bool usable(int b) const {
    if (b <= 0 || b >= minfo_->n_bb - 1) return false;
    const bbattribute* bb = minfo_->bb_table[b];
    return bb->n_code > 0 && !(bb->attr & BBATTR_UNREACHABLE_CODE);
  }
  // The block of a chain reference, or null for a marker.
  const bbattribute* useBlock(uint32_t ref) const {
    const int u = REF_BBIDX(ref);
    return u > 0 && u < minfo_->n_bb ? minfo_->bb_table[u] : nullptr;
  }
  // Clears the bit of each loop level something of which is seen outside it.
  void levels();
  bool deleteLevel(int loop);

  methodinformation* minfo_;
  dfa_attr* dfa_;
  std::vector<uint64_t> masks_;  // per loop: bit 63 - n while level n looks empty
};

void EmptyLoops::levels() {
  masks_.assign(size_t(minfo_->n_loops), 0);
  for (int l = 0; l < minfo_->n_loops; ++l)
    if (!(minfo_->loop_table[l]->attr & LOOPINFO_INVALID)) masks_[size_t(l)] = ~uint64_t(0);
  for (int b = 1; b < minfo_->n_bb - 1; ++b) {
    if (!usable(b)) continue;
    const bbattribute* bb = minfo_->bb_table[b];
    if (!(bb->attr & BBATTR_WITHIN_LOOP) || bb->loop_id < 0 || bb->loop_id >= minfo_->n_loops) continue;
    const int l = bb->loop_id, n = bb->nest_level;
    // Levels past 64 are not tracked; a block of a flat loop has none.
    if (n < 0 || n >= 64) continue;
    const uint64_t bit = uint64_t(1) << (63 - n);
    for (int k = 0; k < bb->n_code && (masks_[size_t(l)] & bit); ++k) {
      const codeattribute* c = bb->code[k];
      if (c->q.flags & QUAD_REMOVED) continue;
      if ((c->q.flags & QUAD_ALL_EXCEPTION_FREE) != QUAD_ALL_EXCEPTION_FREE ||
          opcHas(c->op, QATTR_STORE | QATTR_EXIT | QATTR_ARGCOPY)) {
        masks_[size_t(l)] &= ~bit;
        break;
      }
      if (unitClass(c->q.destination) != MC_LOCAL) continue;
      // A value read in another loop, outside any, or at an outer level
      // escapes the level; uses in blocks no longer reached are dropped.
      unit& d = bb->code[k]->q.destination;
      auto escapes = [&](const bbattribute* use) {
        return !(use->attr & BBATTR_WITHIN_LOOP) || use->loop_id != l || use->nest_level > n;
      };
      if (is_single_chain_dunit(d)) {
        const bbattribute* use = useBlock(d.chain.ref);
        if (use && (use->attr & BBATTR_UNREACHABLE_CODE)) {
          // Nothing reads the value any more.
          if (!opcHas(c->op, QATTR_STORE | QATTR_EXIT | QATTR_BRANCH | QATTR_ARGCOPY)) {
            make_quadruple_nop(minfo_, b, k);
          } else {
            d.tag &= 0xFF00;
            d.data = 0xFFFF;
          }
        } else if (use && escapes(use)) {
          masks_[size_t(l)] &= ~bit;
        }
        continue;
      }
      for (df_ref** link = &d.chain.list; *link;) {
        const bbattribute* use = useBlock((*link)->value);
        if (use && (use->attr & BBATTR_UNREACHABLE_CODE)) {
          *link = (*link)->next;
          continue;
        }
        if (use && escapes(use)) {
          masks_[size_t(l)] &= ~bit;
          break;
        }
        link = &(*link)->next;
      }
    }
  }
}

bool EmptyLoops::deleteLevel(int loop) {
  loopinformation* linfo = minfo_->loop_table[loop];
  loopattribute* level = loop_attribute_of_level(linfo, 0);
  auto inside = [&](int b) { return b >= level->top && b <= level->bot; };
  bbattribute* before = nullptr;
  for (int k = 0; k < level->n_pre && !before; ++k)
    if (!inside(level->pre[k]->bb_id)) before = level->pre[k];
  if (!before) return false;
  const bbattribute* bottom = minfo_->bb_table[level->bot];
  int exit = 0;
  for (int k = bottom->n_fwd_entry - 1; k >= 0 && exit == 0; --k) {
    const int s = abs(bottom->fwd_entry[k]);
    if (!inside(s)) exit = s;
  }
  JIT_CHECK(exit > 0);
  const int at = entry_edge_position(before, level->ent);
  if (at < 0) return false;
  if (copypropa_trace_on(minfo_)) {
    const methodblock* mb = minfo_->mb_back_chain;
    jit_fprintf(minfo_->channels[CH_DEBUG], "%s %s : loopid %d, nestid %d is deleted\n", mb->fb.clazz->name,
                mb->fb.name, loop, 0);
    fflush(minfo_->channels[CH_DEBUG]);
  }
  // The method before and after, at the deeper dataflow trace level.
  const bool dumps = gDebug.level >= 21 && (gDebug.status & DEBUG_STATUS_DFAO) && minfo_->channels[CH_DEBUG] &&
                     jit_thread_filter_passes();
  if (dumps) dump_method_info(minfo_, minfo_->channels[CH_DEBUG]);
  if ((linfo->attr & (LOOPINFO_WITH_MMI_TRANSFER_POINT | LOOPINFO_MMI_TP_FROM_OUTER)) && minfo_->transfer_point_info)
    move_mmi_transfer_point_to_exit(minfo_, linfo, minfo_->transfer_point_info);
  const int32_t entry = level->ent;
  bbattribute* exitBb = minfo_->bb_table[exit];
  before->fwd_entry[at] = exit;
  ++exitBb->n_bwd_entry;
  // The entering block's own jump to the entry goes to the exit now.
  codeattribute* last = nullptr;
  for (int k = before->n_code - 1; k >= 0 && !last; --k)
    if (!(before->code[k]->q.flags & QUAD_REMOVED)) last = before->code[k];
  if (last && opcHas(last->op, QATTR_BRANCH) && Get_OPC(last->op) != OPC_OTHERS && int32_t(last->word[1]) == entry)
    last->word[1] = uint32_t(exit);
  // Without its edge from before the level, the level is no longer
  // entered: its blocks go from the graph and the loop loses the level (an
  // enclosing level becomes the innermost one).
  DecrementBackword(minfo_, before->bb_id, entry);
  if (before->n_fwd_entry == 2 && before->fwd_entry[0] == exit && before->fwd_entry[1] == exit) {
    // Both ways of the branch meet at the exit.
    JIT_CHECK(last && (Get_OPC(last->op) == OPC_ICMP1 || Get_OPC(last->op) == OPC_ICMP2));
    for (int k = before->n_code - 1; k >= 0; --k)
      if (before->code[k] == last) make_quadruple_nop(minfo_, before->bb_id, k);
    before->n_fwd_entry = 1;
    --exitBb->n_bwd_entry;
  }
  if (dumps) dump_method_info(minfo_, minfo_->channels[CH_DEBUG]);
  return true;
}

int EmptyLoops::run() {
  if (minfo_->n_loops <= 0 || (minfo_->method_attrib & MATTR_STALE_UD_CHAINS)) return 0;
  levels();
  for (int l = minfo_->n_loops - 1; l >= 0; --l) {
    const loopinformation* linfo = minfo_->loop_table[l];
    if (!(masks_[size_t(l)] >> 63)) continue;
    if ((linfo->attr & LOOPINFO_WITH_MMI_TRANSFER_POINT) && !(linfo->attr & LOOPINFO_MOVABLE_MMI_TRANSFER_POINT))
      continue;
    if (!is_counted_loop(minfo_, l, 0)) continue;
    if (!deleteLevel(l)) continue;
    dfa_->flags |= DFA_CFG_CHANGED;
    dfa_->dfs_length = 0;
    dfa_->dfs_list = nullptr;
    return 1;
  }
  return 0;
}

}  // namespace

int delete_empty_counted_loop(methodinformation* minfo, dfa_attr* dfa) { return EmptyLoops(minfo, dfa).run(); }

}  // namespace torvane
