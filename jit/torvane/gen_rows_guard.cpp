// The dispatch row of an inlining guard's method-block check: the method
// block loaded from the receiver's method table is compared with the
// expected callee, and the guarded path is taken when they agree.
#include "jit/torvane/bb_access.h"
#include "jit/torvane/gen_blocks.h"
#include "jit/torvane/gen_generators.h"
#include "jit/torvane/gen_int_ops.h"
#include "jit/torvane/gen_operands.h"
#include "jit/torvane/gencode_driver.h"
#include "jit/torvane/jit_debug.h"
#include "jit/torvane/reg_manager.h"

namespace torvane {

namespace {

// The block ends in the guard with the rare path as successor 0 (laid out
// after the guarded path), the guarded path as successor 1.
int rowMethodBlockCheck(quad_context& q) {
  instgenattribute* st = q.st;
  codeattribute* c = *q.quad;
  bbattribute* bb = st->BB_tbl[q.bbidx];
  const int target = int32_t(c->word[1]);
  JIT_CHECK(bb->n_fwd_entry == 2 && target == bb->fwd_entry[1] && c->word[2] != 0);
  st->cmp_codeattr_idx = q.index;
  oprnd loaded;
  set_int_oprnds(st, q.quad, nullptr, &loaded, nullptr);
  oprnd expected{OP_RAWIMMEDIATE, DATA_INT, 0, int32_t(c->word[2]), nullptr};
  gen_icmp(st, &loaded, &expected, q.quad, 1);
  // The register state of the path laid out first is settled before the
  // branch, as for any compare the translation made.
  if (bb->attr2 & BBATTR2_FORWARD_BRANCH)
    BB_change_register_info_before_branch(st, q.bbidx, bb->fwd_entry[0], target);
  else if (bb->attr & BBATTR_SEARCH_SUCCESSOR0_LAST)
    BB_change_register_info_before_branch(st, q.bbidx, target, bb->fwd_entry[0]);
  gen_bb_jump(st, c->operand, target, q.bbidx, q.next_dfs, 0);
  return QUAD_GENERATED;
}

}  // namespace

const quad_row kInlineGuardRows[] = {
    {OPC_METHODBLOCKCHECK, rowMethodBlockCheck},
    {0, nullptr},
};

}  // namespace torvane
