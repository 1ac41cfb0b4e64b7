// Jumps between blocks with their patch records, the block links that adapt
// the registers on a conditional edge, and the frame-base and try-region
// services of the block walk (see gen_blocks.h).
#include "jit/torvane/x86/blocks/gen_blocks.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/state/frame_offsets.h"
#include "jit/torvane/x86/stubs/gen_exception_stubs.h"

#include <cstring>

namespace torvane {

namespace {

constexpr uint32_t ATTR_LOOP_HEAD = 0x400000;
constexpr uint32_t ATTR_SWITCH_SINGLE_ENTRY = 0x10000000;
constexpr uint32_t ATTR_EXIT0_FLAG = 0x8000000;
constexpr uint32_t ATTR2_EXIT1_FLAG = 0x80;

bbattribute* bbOf(instgenattribute* st, int bbidx) { return st->BB_tbl[bbidx]; }
int nBB(const instgenattribute* st) { return st->minfo->n_bb; }

bool innermostValidLoop(const bbattribute* bb) {
  return within_valid_loop(bb) && (bb->attr & BBATTR_WITHIN_INNERMOST_LOOP);
}

// The position the code has reached: pass 1's counter or pass 2's pointer.
uint32_t here(const instgenattribute* st) {
  return st->pass == 1 ? st->code_size : uint32_t(uintptr_t(st->cp));
}

// A jump with the placeholder displacement, with its record. The form is
// near in pass 1 and as pass 1 decided in pass 2.
void jumpWithRecord(instgenattribute* st, int cond, int destbb, const char* what = nullptr) {
  branch_patch* r = st->bpNext++;
  if (st->pass == 1) {
    _gen_jmp(st, cond, TARGET_PLACEHOLDER, JMP_NEAR);
    r->base1 = st->code_size;
    r->target_bb = destbb;
    r->is_short = 0;
    r->absolute = 0;
    return;
  }
  if (what)
    jit_pass_code_printf(st, r->is_short ? "  SHORT JMP for %s can be generated\n" : "  LONG JMP for %s has to be generated\n",
                         what);
  else if (cond == JMP_UNCOND)
    jit_pass_code_printf(st, r->is_short ? "  SHORT UNCOND JMP can be generated\n"
                                         : "  LONG UNCOND JMP has to be generated\n");
  else
    jit_pass_code_printf(st, r->is_short ? "  SHORT JMP can be generated\n" : "  LONG JMP has to be generated\n");
  const int length = _gen_jmp(st, cond, TARGET_PLACEHOLDER, r->is_short ? JMP_SHORT : JMP_NEAR);
  r->base = st->cp;
  r->place = st->cp - (r->is_short ? 1 : 4);
  r->target_bb = destbb;
  (void)length;
}

// Forgets the local-caching registers before a transfer towards a return
// block, keeping those that hold dirty locals the return block reads.
void forgetForReturn(instgenattribute* st, int target, const char* line) {
  const int r = find_return_target_bb(st, target);
  if (r < 0) return;
  jit_pass_code_printf(st, "%s", line);
  _invalidate_int_cache_regs(st, get_int_regs_to_save_at_bb(st, r));
  _invalidate_fp_cache_regs(st, get_fp_regs_to_save_at_bb(st, r));
}

void markTargetOffset(instgenattribute* st, int target) {
  bbattribute* t = bbOf(st, target);
  jit_pass_code_printf(st, "  bb%d (inited=%d)'s initial_sp_offset is being updated by %d\n", target,
                       int(t->sp_offset_initialized), int(st->md->current_sp_offset));
  t->sp_offset_initialized = 1;
  t->initial_sp_offset = st->md->current_sp_offset;
}

// The stack-pointer offset a link starts from.
void resetToLink(instgenattribute* st, int source) {
  bb_link& link = st->BB_link[source];
  if (!link.sp_offset_initialized) return;
  jit_pass_code_printf(st, "  reset lnk_bb(src=%d,dst=%d) sp_offset by %d\n", source, link.target_bb,
                       int(link.initial_sp_offset));
  reset_sp_offset(st, link.initial_sp_offset);
}

// The link of bbidx leads to target: its stack-pointer offset is the
// current one (the same as before when it was set already).
void setLinkOffset(instgenattribute* st, int bbidx, int target) {
  bb_link& link = st->BB_link[bbidx];
  jit_pass_code_printf(st, "  lnk_bb(src=%d,dst=%d)'s initial_sp_offset is being updated by %d\n", bbidx, target,
                       int(st->md->current_sp_offset));
  JIT_CHECK(!link.sp_offset_initialized || link.initial_sp_offset == st->md->current_sp_offset);
  link.sp_offset_initialized = 1;
  link.initial_sp_offset = st->md->current_sp_offset;
}

void pointRecordsAt(bb_link& link, int target) {
  if (link.jumps[0]) link.jumps[0]->target_bb = target;
  if (link.jumps[1]) link.jumps[1]->target_bb = target;
}

// gen_jmp_and_patch with its two flags.
void jmpAndPatch(instgenattribute* st, int cond, int target, int bbidx, int next_dfs, int end_of_bb, bool is_switch,
                 bool is_chapatch) {
  if (cond == JMP_UNCOND) {
    jit_pass_code_printf(st, "GEN: gen_jmp_and_patch curr_bb=%d, target_bb=%d next_bb=%d (UNCOND)\n", bbidx, target,
                         next_dfs);
    if (!is_switch) {
      forgetForReturn(st, target, "INVALIDATING INT/FP CACHES\n");
      if (bbidx < nBB(st)) {
        if (innermostValidLoop(bbOf(st, target)) && !innermostValidLoop(bbOf(st, bbidx))) load_lazy_int_registers(st);
        BB_reg_finalize(st, bbidx, target, end_of_bb);
      }
    }
    markTargetOffset(st, target);
    if (target == next_dfs && end_of_bb) return;
    jit_pass_code_printf(st, "  GOTO target_bb=%d\n", target);
    if (bbOf(st, target)->attr & BBATTR_GENERATED) {
      _gen_jmp(st, JMP_UNCOND, uint32_t(uintptr_t(st->bb_addr[target])), JMP_NEAR);
      return;
    }
    jumpWithRecord(st, JMP_UNCOND, target);
    return;
  }

  bbattribute* bb = bbOf(st, bbidx);
  if (!is_switch && !is_chapatch && target == next_dfs) {
    JIT_CHECK(bb->fwd_entry[1] == target);
    cond = reverse_jump(st, cond, bbidx, next_dfs);
    target = bb->fwd_entry[1];
  }
  jit_pass_code_printf(st, "GEN: gen_jmp_and_patch curr_bb=%d, target_bb=%d next_bb=%d (COND)\n", bbidx, target,
                       next_dfs);
  register_info* saved = nullptr;
  if (!is_switch) {
    // The compare's flags are live until the jump: the registers loaded
    // here keep them (no zero by xor).
    const uint32_t keepFlags = st->flags & IATTR_KEEP_CONDITION_FLAGS;
    st->flags |= IATTR_KEEP_CONDITION_FLAGS;
    if (!Is_no_livevar_minfo(st->minfo)) _exit_invalidate_dead_cache_regs(st, 0);
    if (find_return_target_bb(st, target) >= 0) {
      saved = save_register_info(st);
      forgetForReturn(st, target, "INVALIDATING INT/FP CACHES\n");
    } else {
      load_lazy_registers(st, nullptr, nullptr);
    }
    BB_set_register_info(st, bbidx, target, end_of_bb);
    st->flags = (st->flags & ~IATTR_KEEP_CONDITION_FLAGS) | keepFlags;
  }
  bbattribute* tb = bbOf(st, target);
  const int lastIdx = st->codeattr_idx + st->n_quads - 1;
  const uint8_t lastOpc = lastIdx >= 0 && lastIdx < bb->n_code ? quad_opcode(bb->code[lastIdx]) : uint8_t(OPC_OTHERS);
  const bool direct = (tb->attr & ATTR_LOOP_HEAD) && within_valid_loop(bb) && within_valid_loop(tb) &&
                      bb->loop_id == tb->loop_id && tb->nest_level >= bb->nest_level && lastOpc != OPC_LCMP2_JMP &&
                      lastOpc != OPC_FCMP2_JMP && lastOpc != OPC_DCMP2_JMP && !is_switch && !is_chapatch;
  if (direct) {
    JIT_CHECK(bbidx == target || (tb->attr & BBATTR_GENERATED));
    JIT_CHECK(!saved && tb->reg_info);
    jit_pass_code_printf(st, "  LOOP BACKEDGE from=%d, to=%d\n", bbidx, target);
    branch_patch* r = st->bpNext++;
    if (st->pass == 1) {
      _gen_jmp(st, cond, TARGET_PLACEHOLDER, JMP_NEAR);
      const uint32_t before = st->code_size;
      register_info* keep = save_register_info(st);
      BB_change_register_info(st, bbidx, target, 0);
      restore_register_info(st, keep);
      free_register_info(st, keep);
      r->adapt = st->code_size != before;
      // The skip over the adaptation and the jump after it.
      if (r->adapt) st->code_size += 2;
      r->base1 = st->code_size;
      r->target_bb = target;
      r->is_short = 0;
      r->absolute = 0;
    } else {
      JIT_CHECK(next_dfs >= 0);
      uint8_t* skipAt = nullptr;
      register_info* keep = nullptr;
      if (r->adapt) {
        _gen_jmp(st, negate_jmp_cond(cond), TARGET_PLACEHOLDER, JMP_SHORT);
        skipAt = st->cp - 1;
        jit_pass_code_printf(st, "  GOTO target_bb(no bb_link)=%d\n", target);
        keep = save_register_info(st);
        BB_change_register_info(st, bbidx, target, 0);
        cond = JMP_UNCOND;
      }
      jit_pass_code_printf(st, r->is_short ? "  SHORT JMP can be generated\n" : "  LONG JMP has to be generated\n");
      _gen_jmp(st, cond, TARGET_PLACEHOLDER, r->is_short ? JMP_SHORT : JMP_NEAR);
      if (skipAt) *skipAt = uint8_t(code_position(st) - (skipAt + 1));
      r->base = st->cp;
      r->place = st->cp - (r->is_short ? 1 : 4);
      r->target_bb = target;
      if (keep) {
        restore_register_info(st, keep);
        free_register_info(st, keep);
      }
    }
  } else {
    if (!is_switch) {
      bb_link& link = st->BB_link[bbidx];
      JIT_CHECK(link.reg_info == nullptr);
      link.reg_info = save_register_info(st);
      link.target_bb = target;
      st->BB_link[target].link_bb = bbidx;
      tb->link_bb = bbidx;
      link.jumps[0] = is_chapatch ? nullptr : st->bpNext;
      link.jumps[1] = nullptr;
      setLinkOffset(st, bbidx, target);
      jit_pass_code_printf(st, "  GOTO target_bb(bb_link)=%d\n", nBB(st) + bbidx);
    }
    if (!is_chapatch) jumpWithRecord(st, cond, is_switch ? target : nBB(st) + bbidx);
  }
  if (saved) {
    restore_register_info(st, saved);
    free_register_info(st, saved);
  }
}

}  // namespace

int reverse_jump(instgenattribute* st, int cond, int bbidx, int next_dfs) {
  JIT_CHECK(cond > JMP_UNCOND && cond <= JMP_BE);
  bbattribute* bb = bbOf(st, bbidx);
  JIT_CHECK(bb->fwd_entry[1] == next_dfs);
  jit_pass_gen_printf(st, "@@@ reverse_jump, cattr_idx_jmp=%d, pass=%d, cond=%d, curr_bb=%d, next_bb=%d\n",
                      st->cmp_codeattr_idx, int(st->pass), cond, bbidx, next_dfs);
  std::swap(bb->fwd_entry[0], bb->fwd_entry[1]);
  if (bb->attr & ATTR_EXIT0_FLAG) {
    bb->attr &= ~ATTR_EXIT0_FLAG;
    bb->attr2 |= ATTR2_EXIT1_FLAG;
  } else if (bb->attr2 & ATTR2_EXIT1_FLAG) {
    bb->attr2 &= ~ATTR2_EXIT1_FLAG;
    bb->attr |= ATTR_EXIT0_FLAG;
  }
  const int reversed = negate_jmp_cond(cond);
  if (st->cmp_codeattr_idx >= 0 && st->cmp_codeattr_idx < bb->n_code) {
    codeattribute* jump = bb->code[st->cmp_codeattr_idx];
    jit_pass_gen_printf(st, "@@@ cond0=%d, target0=%d\n", int(jump->operand), int32_t(jump->word[1]));
    jump->operand = uint16_t(reversed);
    jump->word[1] = uint32_t(bb->fwd_entry[1]);
    jump->op |= 0x80000000u;
    jit_pass_gen_printf(st, "@@@ cond0=%d, target0=%d\n", int(jump->operand), int32_t(jump->word[1]));
  }
  return reversed;
}

void gen_bb_jump(instgenattribute* st, int cond, int target, int bbidx, int next_dfs, int end_of_bb) {
  jmpAndPatch(st, cond, target, bbidx, next_dfs, end_of_bb, false, false);
}

void gen_bb_jump_again(instgenattribute* st, int cond, int bbidx, const char* what) {
  bb_link& link = st->BB_link[bbidx];
  JIT_CHECK(link.reg_info && link.jumps[0] && !link.jumps[1]);
  link.jumps[1] = st->bpNext;
  jumpWithRecord(st, cond, nBB(st) + bbidx, what);
}

bool is_switch_entry_target(instgenattribute* st, int bbidx, int target) {
  const bbattribute* tb = bbOf(st, target);
  if (!(tb->attr & ATTR_SWITCH_SINGLE_ENTRY) || (tb->attr & BBATTR_GENERATED) || tb->reg_info || target == bbidx)
    return false;
  // Every entry of the target is an edge of this switch.
  const bbattribute* bb = bbOf(st, bbidx);
  int edges = 0;
  for (int k = 0; k < bb->n_fwd_entry; ++k) edges += bb->fwd_entry[k] == target;
  return edges > 0 && tb->n_bwd_entry == edges;
}

namespace {
// All the switch's direct targets start from the one state the link keeps;
// the target's entry linkage takes it up.
void linkSwitchTarget(instgenattribute* st, int bbidx, int target) {
  bb_link& link = st->BB_link[bbidx];
  if (!link.reg_info) link.reg_info = save_register_info(st);
  link.target_bb = target;
  st->BB_link[target].link_bb = bbidx;
  bbattribute* tb = bbOf(st, target);
  tb->link_bb = bbidx;
  setLinkOffset(st, bbidx, target);
  JIT_CHECK(tb->reg_info == nullptr);
}
}  // namespace

void gen_switch_jmp(instgenattribute* st, int cond, int target, int bbidx, int next_dfs, int end_of_bb) {
  linkSwitchTarget(st, bbidx, target);
  jmpAndPatch(st, cond, target, bbidx, next_dfs, end_of_bb, true, false);
}

void link_switch_table_target(instgenattribute* st, int bbidx, int target) {
  linkSwitchTarget(st, bbidx, target);
  markTargetOffset(st, target);
}

void link_switch_linkage_offset(instgenattribute* st, int bbidx, int target) { setLinkOffset(st, bbidx, target); }

void gen_cha_jump(instgenattribute* st, int target_bb, int bbidx, int next_dfs, int end_of_bb) {
  jmpAndPatch(st, end_of_bb ? JMP_UNCOND : JMP_CARRY, target_bb, bbidx, next_dfs, end_of_bb, false, true);
}

// ---------------------------------------------------------------- linkages

void gen_bb_linkage(instgenattribute* st, int source, int target, int redirect) {
  if (source == 0) return;
  resetToLink(st, source);
  bb_link& link = st->BB_link[source];
  if (link.reg_info) {
    if (st->pass == 1) bbOf(st, source)->pass1_link = st->code_size;
    if (redirect) JIT_CHECK(target == link.target_bb);
    jit_pass_code_printf(st, "--- BB[%3d]: Linkage from BB %d to BB %d ---\n", nBB(st) + source, source, target);
    st->bb_addr[nBB(st) + source] = st->cp;
    restore_register_info(st, link.reg_info);
    free_register_info(st, link.reg_info);
    link.reg_info = nullptr;
    forgetForReturn(st, target, "INVALIDATE INT/FP CACHES\n");
    JIT_CHECK(bbOf(st, target)->reg_info != nullptr);
    BB_change_register_info(st, source, target, 1);
    if (redirect) pointRecordsAt(link, target);
    jit_pass_code_printf(st, "--------------------------------------\n");
  }
  if (link.sp_offset_initialized) markTargetOffset(st, target);
}

void gen_switch_entry_linkage(instgenattribute* st, int source, int target) {
  if (source == 0) return;
  resetToLink(st, source);
  bb_link& link = st->BB_link[source];
  if (link.reg_info) {
    jit_pass_code_printf(st, "--- BB[%3d]: Switch Entry Linkage from BB %d to BB %d ---\n", nBB(st) + source, source,
                         target);
    restore_register_info(st, link.reg_info);
    forgetForReturn(st, target, "INVALIDATE INT/FP CACHES\n");
    JIT_CHECK_TEXT(bbOf(st, target)->reg_info == nullptr, "REG_INFO(dest_bb) == 0");
    if (innermostValidLoop(bbOf(st, target)) && !innermostValidLoop(bbOf(st, source))) load_lazy_int_registers(st);
    BB_reg_finalize(st, source, target, 0);
    jit_pass_code_printf(st, "--------------------------------------\n");
  }
  if (link.sp_offset_initialized) markTargetOffset(st, target);
}

void gen_pending_bb_links(instgenattribute* st, int all) {
  for (int b = 1; b < nBB(st) - 1; ++b) {
    bb_link& link = st->BB_link[b];
    if (!link.reg_info) continue;
    if (st->pass == 1) bbOf(st, b)->pass1_link = st->code_size;
    const int t = link.target_bb;
    bbattribute* tb = bbOf(st, t);
    if (tb->attr & ATTR_SWITCH_SINGLE_ENTRY) {
      if (all) {
        free_register_info(st, link.reg_info);
        link.reg_info = nullptr;
      }
      continue;
    }
    if (!all && tb->n_bwd_entry == 1) continue;
    jit_pass_code_printf(st, "BB[%3d]: n_code_estimate=%d\n", nBB(st) + b, int(bbOf(st, b)->pass1_link));
    restore_register_info(st, link.reg_info);
    free_register_info(st, link.reg_info);
    link.reg_info = nullptr;
    const uint32_t start = here(st);
    st->bb_addr[nBB(st) + b] = st->cp;
    JIT_CHECK_TEXT(link.sp_offset_initialized, "Is_sp_offset_initialized_lnk(&bblinkBase[bbidx])");
    resetToLink(st, b);
    forgetForReturn(st, t, "INVALIDATE INT/FP CACHES\n");
    JIT_CHECK(tb->reg_info != nullptr);
    open_cs_scope(st);
    BB_change_register_info(st, b, t, 1);
    close_cs_scope(st);
    if (here(st) != start) {
      JIT_CHECK(tb->n_bwd_entry > 1);
      jmpAndPatch(st, JMP_UNCOND, t, nBB(st) + b, -1, 1, false, false);
    } else if (!link.jumps[0]) {
      st->bb_addr[nBB(st) + b] = nullptr;
    } else {
      pointRecordsAt(link, t);
    }
  }
}

// Nothing records exception jumps or interface-call jumps yet: the
// sections are empty.
void gen_exception_jumps(instgenattribute* st, int, int) { gen_exception_stubs(st, 0, 0); }
void gen_intf_invocation_jumps(instgenattribute*) {}

// ---------------------------------------------------------------- frame

int32_t frame_fixed_part_size(instgenattribute* st) { return getFrameSizeWithoutLocals(st); }

int16_t frame_base_sp_offset(instgenattribute* st) {
  const int32_t base = frame_fixed_part_size(st) + (frame_local_words(st) - st->mb->args_size) * 4;
  JIT_CHECK(-base >= INT16_MIN && -base <= INT16_MAX);
  return int16_t(-base);
}

void reset_sp_offset(instgenattribute* st, int16_t offset) {
  const int16_t before = st->md->current_sp_offset;
  close_cs_scope(st);
  st->md->current_sp_offset = offset;
  if (st->pass == 2 && before != offset) update_sp(st, offset);
  open_cs_scope(st);
  JIT_CHECK_TEXT(st->md->current_sp_offset <= 4, "current_sp_offset_ia_md((inst_attr)) <= 4");
}

void gen_init_try_region(instgenattribute* st, int region) {
  jit_pass_code_printf(st, "gen_init_try_region\n");
  _gen_move_mm_i4(st, ESP, 0, 0, -4 - st->md->current_sp_offset, region, SZ_DWORD);
}

void init_search_reg(instgenattribute* st) {
  const bbattribute* bb = bbOf(st, st->curr_bbidx);
  int order = (bb->attr2 & 0x2) && (bb->attr & 0x1) ? 0 : 1;
  if (bb->attr2 & 0x1) {
    order = 1;
    jit_pass_gen_printf(st, "init_search_reg: reduce #used_regs\n");
  }
  st->md->search_order = uint8_t(order);
  st->md->search_state = 0;
  jit_pass_gen_printf(st, "init_search_reg: %s\n", order ? "TREG_FIRST" : "PREG_FIRST");
}

}  // namespace torvane
