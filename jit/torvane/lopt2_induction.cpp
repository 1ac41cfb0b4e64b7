// The loop-variable records of the loop optimiser and the merge lookups
// that find a loop variable's entry value and update (see lopt2.h).
#include "jit/torvane/gencode_driver.h"
#include "jit/torvane/jit_fixed_size_buffer.h"
#include "jit/torvane/lopt2.h"

#include <cstring>

namespace torvane {

lvinfo* new_lvinfo(methodinformation* minfo) {
  auto* lv = static_cast<lvinfo*>(wmem_alloc(minfo->wsid_local, sizeof(lvinfo)));
  if (lv) memset(lv, 0, sizeof *lv);
  return lv;
}

void append_lvinfo(lvinfo** list, lvinfo* lv) {
  while (*list) list = &(*list)->next;
  *list = lv;
}

namespace {

// The first local source of the merge whose first link is loop-carried or
// not, as asked.
darg* mergeSource(const dagn* merge, bool carried) {
  for (int k = 0; k < merge->nsrc; ++k) {
    darg* a = &merge->src[k];
    if (unitClass(a->u) != MC_LOCAL || !a->pred) continue;
    if (((a->pred->attr & DAGL_CARRIED) != 0) == carried) return a;
  }
  return nullptr;
}

}  // namespace

darg* merge_entry_darg(dagn* merge) { return mergeSource(merge, false); }

dagn* merge_entry_node(const dagn* merge) {
  const darg* a = mergeSource(merge, false);
  return a ? a->pred->node : nullptr;
}

dagn* merge_carried_node(const dagn* merge) {
  const darg* a = mergeSource(merge, true);
  return a ? a->pred->node : nullptr;
}

}  // namespace torvane
