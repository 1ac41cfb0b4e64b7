// The bytecode-level dataflow analyses (see df_analyses.h).
#include "jit/torvane/optimiser/df_analyses.h"

#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/optimiser/df_arraycheck.h"
#include "jit/torvane/optimiser/df_classflow.h"
#include "jit/torvane/optimiser/df_nullcheck.h"
#include "jit/torvane/optimiser/df_privatize.h"
#include "jit/torvane/optimiser/df_typeflow.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

namespace torvane {

// Runs the analyses in a fixed order over one dfa_attr, whose flags carry results from one to the
// next. Null checks are handled before field privatization and again after type flow, and array
// checks come last. If the block graph changed, it is regenerated first, and array checks are left
// out unless that returns 1.
bool bytecode_dataflow_analyses(methodinformation* minfo) {
  const int32_t nlocals = minfo->nlocals;
  update_maxstack_nlocals(minfo, 0);
  dfa_attr dfa{};
  dfa.room_size = minfo->n_bb > 150 ? 0x80000 : 0x40000;
  dfa.rooms[0] = wmem_alloc(minfo->wsid, dfa.room_size);
  dfa.rooms[1] = wmem_alloc(minfo->wsid, dfa.room_size);
  dfa.flags = DFA_BYTECODE_PHASE;
  dfa.nlocals = nlocals;
  cf_main(minfo, &dfa);
  if (!(compileOptWord(2) & OPT2_NDFPRIVATIZE) && minfo->n_jsr_entry == 0) {
    if (nlocals != 0) {
      // The attribute is cleared before both NullCheck_Optimize runs, so neither starts with it
      // set.
      minfo->method_attrib &= ~MATTR_NO_NULLCHECKED;
      NullCheck_Optimize(minfo, &dfa);
    }
    privatize_fields(minfo, &dfa);
  }
  if (nlocals != 0) {
    typeflow_optimize(minfo, &dfa);
    minfo->method_attrib &= ~MATTR_NO_NULLCHECKED;
    NullCheck_Optimize(minfo, &dfa);
    // A folded null test may have left blocks without predecessors: the
    // bounds checks are proven over the regenerated lists.
    if (!(dfa.flags & DFA_CFG_CHANGED) || generate_bb_cfg(minfo) == 1) ArrayCheck_Optimize(minfo, &dfa);
  }
  if (dfa.flags & DFA_NOPS_TO_REMOVE) remove_nop_code_attributes(minfo);
  // Nothing is reported for other changes, such as marked accesses or removed nops.
  return (dfa.flags & DFA_CFG_CHANGED) != 0;
}

}  // namespace torvane
