// The dispatch rows of inlining guards: the method-block check (the method
// block loaded from the receiver's method table is compared with the
// expected callee, and the guarded path is taken when they agree) and the
// class-hierarchy patch point.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/blocks/gen_blocks.h"
#include "jit/torvane/x86/branches/gen_branches.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_int_ops.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/rows/gen_rows.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"

namespace torvane {

namespace {

// The block ends in the guard with successor 1 as the branch target: the
// check compares the loaded word, the jump follows on its flags.
int guardCompare(quad_context& q, void (*check)(instgenattribute*, oprnd*, codeattribute**)) {
  instgenattribute* st = q.st;
  codeattribute* c = *q.quad;
  bbattribute* bb = st->BB_tbl[q.bbidx];
  const int target = int32_t(c->word[1]);
  JIT_CHECK(bb->n_fwd_entry == 2 && target == bb->fwd_entry[1]);
  st->cmp_codeattr_idx = q.index;
  oprnd loaded;
  set_int_oprnds(st, q.quad, nullptr, &loaded, nullptr);
  check(st, &loaded, q.quad);
  // The register state of the path laid out first is settled before the
  // branch, as for any compare the translation made.
  if (bb->attr2 & BBATTR2_FORWARD_BRANCH)
    BB_change_register_info_before_branch(st, q.bbidx, bb->fwd_entry[0], target);
  else if (bb->attr & BBATTR_SEARCH_SUCCESSOR0_LAST)
    BB_change_register_info_before_branch(st, q.bbidx, target, bb->fwd_entry[0]);
  gen_bb_jump(st, c->operand, target, q.bbidx, q.next_dfs, 0);
  return QUAD_GENERATED;
}

// The method block at the callee's slot of the receiver's method table
// against the callee (the rare path as successor 0, laid out after the
// guarded path).
int rowMethodBlockCheck(quad_context& q) { return guardCompare(q, gen_methodblockcheck); }

// The receiver's method table against the one of the class of the method
// block the guard names: a receiver of exactly that class.
int rowMethodTableCheck(quad_context& q) { return guardCompare(q, gen_mtaddresscheck); }

// A class-hierarchy patch point emits nothing: the block falls into its
// fast path. The link to the slow path is set up (its register adaptation
// becomes the patch's target) and the site recorded.
int rowChaPatch(quad_context& q) {
  instgenattribute* st = q.st;
  codeattribute* c = *q.quad;
  bbattribute* bb = st->BB_tbl[q.bbidx];
  JIT_CHECK(bb->n_fwd_entry == 2);
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  const uint32_t kind = c->operand & 0xF;
  const int target = kind == CHAPATCH_OP_FALL_PATH ? bb->fwd_entry[1] : kind == CHAPATCH_OP_JUMP_PATH ? bb->fwd_entry[0] : -1;
  jit_pass_gen_printf(st, "GEN_Q: CHA_PATCH (idx: %d) ", q.index);
  jit_pass_gen_printf(st, "cond=%s, skip=%d, next_dfs=%d\n",
                      kind == CHAPATCH_OP_FALL_PATH   ? "CHAPATCH_OP_FALL_PATH"
                      : kind == CHAPATCH_OP_JUMP_PATH ? "CHAPATCH_OP_JUMP_PATH"
                                                      : "?",
                      target, q.next_dfs);
  JIT_CHECK(target >= 0);
  st->cmp_codeattr_idx = q.index;
  gen_cha_jump(st, target, q.bbidx, q.next_dfs, 0);
  const int r = register_cha_patch(st, q.quad, code_position(st), q.bbidx, target, q.next_dfs);
  enter_cs_scope_after_barrier(st, reopen);
  return r == 0 ? QUAD_GENERATED : QUAD_NOT_BUILT;
}

}  // namespace

const quad_row kInlineGuardRows[] = {
    {OPC_METHODBLOCKCHECK, rowMethodBlockCheck},
    {OPC_MTADDRESSCHECK, rowMethodTableCheck},
    {OPC_CHA_PATCH, rowChaPatch},
    {0, nullptr},
};

}  // namespace torvane
