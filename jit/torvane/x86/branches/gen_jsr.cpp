// Subroutine calls and returns: jsr loads the absolute return address (the
// code right after its jump) into the destination and jumps to the
// subroutine; ret jumps through the address the subroutine kept. Both
// write every register back first: the code after a ret is entered from
// the subroutine with nothing in registers.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/blocks/gen_blocks.h"
#include "jit/torvane/x86/branches/gen_branches.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/registers/reg_web_propa.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"

#include <cstring>

namespace torvane {
namespace {

// Dirty registers written back whatever the block's exit liveness says
// (a subroutine's block has no successor the liveness knows of).
void writeBackAll(instgenattribute* st) {
  _flush_int_regs(st, ALL_INT_REGS, 0, 1, 0, 0, st->curr_bbidx);
  _flush_fp_regs(st, 0xff, 0, 1, 0, 0, st->curr_bbidx);
}

}  // namespace

void gen_jsr(instgenattribute* st, oprnd* t, int subroutine_bb) {
  JIT_CHECK(!is_op_vacant(*t));
  // The subroutine and the code after its ret find every local in its
  // frame slot.
  writeBackAll(st);
  const int r = _get_rd_int_oprnd(st, *t, 1, -1);
  if (t->op_dunit) propagate_reg_web(st, r, t->op_dunit, st->curr_bbidx);
  close_cs_scope(st);
  _gen_move_gr_i4(st, ireg_to_encoder(r), int32_t(TARGET_PLACEHOLDER));
  uint8_t* immediate = st->pass == 1 ? nullptr : st->cp - 4;
  if (immediate) record_placeholder(st, immediate, 4);
  _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
  // Never omitted: the subroutine is not the next block.
  gen_bb_jump(st, JMP_UNCOND, subroutine_bb, st->curr_bbidx, 0, 1);
  if (is_CS_scope(st)) close_cs_scope(st);
  if (immediate) {
    const uint32_t back = uint32_t(uintptr_t(st->cp));
    memcpy(immediate, &back, 4);
  }
  open_cs_scope(st);
}

// The ret of a subroutine: through the register holding the return
// address, after the block's registers are settled.
void gen_ret(instgenattribute* st, oprnd* s1, int bbidx) {
  const int r = _get_rd_int_oprnd(st, *s1, 0, -1);
  _assoc_int_oprnd(st, *s1, r, 0, 0);
  // Every local back in its frame slot (the register keeps the address).
  writeBackAll(st);
  BB_reg_finalize(st, bbidx, -1, 1);
  close_cs_scope(st);
  _gen_jmp_gr(st, ireg_to_encoder(r));
  open_cs_scope(st);
  _free_int_reg(st, r, 0, 0, 1);
}

}  // namespace torvane
