// Which blocks of a method in quadruple form end in a throw on every path,
// and which pass a call on every path: a backward must-analysis of two
// facts over the depth-first list (see quadruple_passes.h).
#include "jit/torvane/optimiser/quadruple_passes.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstring>

namespace torvane {
namespace {

// Element k of a set is bit 63 - k.
constexpr uint64_t kEndsInThrow = uint64_t(1) << 63;
constexpr uint64_t kPassesCall = uint64_t(1) << 62;

struct athrow_sets {
  uint64_t gen, in, out;
};

}  // namespace

int athrow_path_analysis(methodinformation* minfo, dfa_attr*) {
  const int n = minfo->n_bb;
  auto* sets = static_cast<athrow_sets*>(wmem_alloc(minfo->wsid_local, uint32_t(n) * sizeof(athrow_sets)));
  if (!sets) return 1;
  for (int b = 0; b < n; ++b) sets[b] = {0, ~uint64_t(0), 0};
  const bbattribute* exit = minfo->bb_table[n - 1];
  for (int k = exit->n_bwd_entry - 1; k >= 0; --k) {
    const bbattribute* p = minfo->bb_table[exit->fwd_entry[k]];
    if (p->n_code > 0 && Get_OPC(p->code[p->n_code - 1]->op) == OPC_ATHROW) sets[p->bb_id].gen |= kEndsInThrow;
  }
  for (int k = minfo->n_dfs_list - 1; k >= 0; --k) {
    const int b = minfo->dfs_list[k];
    if (minfo->bb_table[b]->attr2 & BBATTR2_HAS_CALL) sets[b].gen |= kPassesCall;
  }
  sets[n - 1].out = 0;
  JIT_CHECK_TEXT(minfo->dfs_list[0] == 0, "dfs_minfo(minfo)[0] == 0");
  for (bool changed = true; changed;) {
    changed = false;
    for (int k = minfo->n_dfs_list - 1; k >= 1; --k) {
      const int b = minfo->dfs_list[k];
      const bbattribute* bb = minfo->bb_table[b];
      athrow_sets& s = sets[b];
      if (bb->n_fwd_entry >= 1) {
        s.out = sets[bb->fwd_entry[0]].in;
        for (int e = 1; e < bb->n_fwd_entry; ++e) s.out &= sets[bb->fwd_entry[e]].in;
      }
      const uint64_t in = s.gen | s.out;
      if (in != s.in) {
        s.in = in;
        changed = true;
      }
    }
  }
  for (int k = 0; k < minfo->n_dfs_list; ++k) {
    const int b = minfo->dfs_list[k];
    bbattribute* bb = minfo->bb_table[b];
    if (sets[b].in & kEndsInThrow) bb->attr2 |= BBATTR2_ENDS_WITH_ATHROW;
    if (sets[b].in & kPassesCall) bb->attr2 |= BBATTR2_ALL_PATHS_CALL;
  }
  return 0;
}

}  // namespace torvane
