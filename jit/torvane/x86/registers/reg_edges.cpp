// The register state on the edges between blocks: what a successor
// inherits, a saved copy or the changes that reach the record it already
// has; the records of the method's entry blocks; the state at a block's
// start; write-back of cached locals; the integer register change with its
// parallel moves; the return blocks a jump leads to.
#include "jit/torvane/x86/registers/reg_manager.h"

#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

#include <algorithm>

namespace torvane {

namespace {

constexpr uint32_t ATTR_LOOP_HEAD = 0x400000;
constexpr uint32_t ATTR2_SAME_REGION = 0x400;
constexpr uint32_t ATTR2_DROP_DEAD = 0x4000;
constexpr uint32_t LOOP_ATTR_NO_SHARE = 0x80000;
constexpr uint32_t MINFO_SAVE_INHERITED = 0x8000;
constexpr uint32_t LVAR_WRITTEN = 0x20000000;

void regTrace(instgenattribute* st, const char* format, int a = 0, int b = 0, int c = 0) {
  if (reg_trace_on()) jit_pass_code_printf(st, format, a, b, c);
}

bbattribute* bbOf(instgenattribute* st, int bbidx) { return st->BB_tbl[bbidx]; }
bool hasLiveness(const instgenattribute* st) { return !Is_no_livevar_minfo(st->minfo); }
bool inTry(const bbattribute* bb) { return (bb->attr & BBATTR_IN_TRY) != 0; }

bool sameRegion(instgenattribute* st, int curr, int succ, bool severalPredecessors) {
  const bbattribute* a = bbOf(st, curr);
  const bbattribute* b = bbOf(st, succ);
  if (b->attr2 & ATTR2_SAME_REGION) return true;
  if (within_valid_loop(a) && within_valid_loop(b) && a->loop_id == b->loop_id) {
    if (!severalPredecessors) return true;
    const loopinformation* loop = b->loop_id >= 0 && b->loop_id < st->minfo->n_loops ? st->loop_tbl[b->loop_id] : nullptr;
    return !(loop && (loop->attr & LOOP_ATTR_NO_SHARE)) && !(b->attr & ATTR_LOOP_HEAD);
  }
  if (a->tile_id != 0 && a->tile_id == b->tile_id) return true;
  return !within_valid_loop(a) && !within_valid_loop(b) && a->tile_id == 0 && b->tile_id == 0;
}

// Locals written in the region become dirty in a fresh copy of the state.
void markWrittenDirty(instgenattribute* st, register_info* r, int succ) {
  if (!(bbOf(st, succ)->attr2 & ATTR2_SAME_REGION)) {
    for (int i = 0; i < NUMBER_OF_INT_REG; ++i) {
      const reg_flags f = get_reg_info_int_reg_flags(r, i);
      if (r->curr_int_reg[i].op_otype != OP_LOCAL || !(f & RF_IN_USE) || !(f & RF_VALID)) continue;
      const int k = reg_info_int_local_tbl_index(r, r->curr_int_reg[i].op_offset, 0);
      if (k >= 0 && (r->int_local_tbl[k].attrib & LVAR_WRITTEN)) set_reg_info_int_reg_flags(r, i, f | RF_DIRTY);
    }
  }
  for (int s = 0; s < NUMBER_OF_FP_WORK_REG; ++s) {
    const reg_flags f = get_reg_info_fp_reg_flags(r, s);
    if (r->curr_fp_reg[s].op_otype != OP_LOCAL || !(f & RF_IN_USE) || !(f & RF_VALID)) continue;
    const int k = reg_info_fp_local_tbl_index(r, r->curr_fp_reg[s].op_offset, 0);
    if (k >= 0 && (r->fp_local_tbl[k].attrib & LVAR_WRITTEN)) set_reg_info_fp_reg_flags(r, s, f | RF_DIRTY);
  }
}

// The live state changed into the successor's record.
// A negative curr is the interpreter's transfer into the method: the
// locals come from their frame slots like every other value, where the
// method's entry (curr 0) leaves the locals that are not arguments
// unloaded.
void changeTo(instgenattribute* st, int curr, int succ, uint32_t intLoaded, uint32_t fpLoaded) {
  register_info* r = bbOf(st, succ)->reg_info;
  bool invalidated = false;
  if (!same_int_reg_state(st, r)) {
    if (hasLiveness(st)) {
      entry_invalidate_dead_cache_regs(st, succ);
      invalidated = true;
    }
    BB_change_int_registers(st, curr, succ, intLoaded);
  }
  if (!same_fp_reg_state(st, r)) {
    if (hasLiveness(st) && !invalidated) entry_invalidate_dead_cache_regs(st, succ);
    BB_change_fp_registers(st, curr < 0 ? 0 : curr, succ, fpLoaded);
  }
}

// The successor's record set by the rules of a missing record; answers
// whether the live state must then change to it.
bool setMissingRecord(instgenattribute* st, int curr, int succ, int end_of_bb) {
  bbattribute* sb = bbOf(st, succ);
  if (!is_successor_bb(st, curr, succ)) {
    sb->reg_info = create_default_register_info(st, succ);
    return true;
  }
  const bool several = sb->n_bwd_entry != 1;
  if (!sameRegion(st, curr, succ, several)) {
    sb->reg_info = create_default_register_info(st, succ);
    return true;
  }
  if (!several && end_of_bb) {
    regTrace(st, "    change opt for single entry from BB[%3d] to BB[%3d]\n", curr, succ);
    if (hasLiveness(st)) entry_invalidate_dead_cache_regs(st, succ);
    return false;
  }
  regTrace(st, "    set copy of current reginfo to succ_bbidx=%d\n", succ);
  sb->reg_info = BB_save_register_info(st, succ);
  if (hasLiveness(st) && (sb->attr2 & ATTR2_DROP_DEAD) && get_main_succ_bbidx(st, curr) != succ)
    reg_info_entry_invalidate_dead_cache_regs(st, sb->reg_info, succ, 1);
  if (several && !inTry(sb)) markWrittenDirty(st, sb->reg_info, succ);
  return false;
}

void forgetLocals(register_state* s, int n, oprnd* entries, reg_status& status, uint32_t keep, bool x87) {
  for (int i = 0; i < n; ++i) {
    if (entries[i].op_otype != OP_LOCAL || (keep >> i) & 1) continue;
    JIT_CHECK(!((status.hot >> i) & 1));
    if (x87) {
      set_reg_flags(status, i, get_reg_flags(status, i) & (RF_USED | RF_IN_USE));
    } else {
      entries[i] = vacant_oprnd();
      set_reg_flags(status, i, get_reg_flags(status, i) & RF_USED);
    }
  }
  (void)s;
}

}  // namespace

// ---------------------------------------------------------------- the edges

void BB_reg_finalize(instgenattribute* st, int curr_bbidx0, int succ_bbidx, int end_of_bb) {
  const int curr = curr_bbidx0 < 0 ? 0 : curr_bbidx0;
  regTrace(st, "REG: BB_reg_finalize, curr_bbidx0=%d, succ_bbidx=%d, end_of_bb=%d\n", curr_bbidx0, succ_bbidx,
           end_of_bb);
  if (succ_bbidx < 0) {
    if (end_of_bb) {
      regTrace(st, "    returning from JSR.\n");
      load_lazy_registers(st, nullptr, nullptr);
      BB_flush_registers(st, 0);
    }
    return;
  }
  if (curr == 0) {
    JIT_CHECK(bbOf(st, 0)->reg_info != nullptr);
    restore_register_info(st, bbOf(st, 0)->reg_info);
  }
  if (reg_dump_on()) dump_registers(st, st->minfo->channels[CH_CODE]);
  uint32_t intLoaded = 0, fpLoaded = 0;
  load_lazy_registers(st, &intLoaded, &fpLoaded);
  if (succ_bbidx >= st->minfo->n_bb - 1) return;
  bbattribute* sb = bbOf(st, succ_bbidx);
  if (inTry(sb)) _flush_cache(st, 0, 0, 1);
  if (sb->reg_info || setMissingRecord(st, curr, succ_bbidx, end_of_bb))
    changeTo(st, curr_bbidx0 < 0 ? curr_bbidx0 : curr, succ_bbidx, intLoaded, fpLoaded);
}

void BB_set_register_info(instgenattribute* st, int curr_bbidx, int succ_bbidx, int end_of_bb) {
  regTrace(st, "REG: BB_set_register_info, curr_bbidx=%d, succ_bbidx=%d, end_of_bb=%d\n", curr_bbidx, succ_bbidx,
           end_of_bb);
  if (succ_bbidx < 0) {
    regTrace(st, "    returning from JSR.\n");
    return;
  }
  if (curr_bbidx == 0) restore_register_info(st, bbOf(st, 0)->reg_info);
  load_lazy_registers(st, nullptr, nullptr);
  if (succ_bbidx >= st->minfo->n_bb - 1) return;
  bbattribute* sb = bbOf(st, succ_bbidx);
  if (sb->reg_info) return;
  register_info* backup = nullptr;
  if (inTry(sb)) {
    backup = save_register_info(st);
    clear_dirty_cache_for_try_region(st);
  }
  // The record is set, never reached by changes here.
  if (setMissingRecord(st, curr_bbidx, succ_bbidx, 0) && !sb->reg_info)
    sb->reg_info = create_default_register_info(st, succ_bbidx);
  if (backup) {
    restore_register_info(st, backup);
    free_register_info(st, backup);
  }
}

void BB_change_register_info(instgenattribute* st, int curr_bbidx, int succ_bbidx, int end_of_bb) {
  regTrace(st, "REG: BB_change_register_info, curr_bbidx=%d, succ_bbidx=%d, end_of_bb=%d\n", curr_bbidx,
           succ_bbidx, end_of_bb);
  if (succ_bbidx < 0) {
    load_lazy_registers(st, nullptr, nullptr);
    BB_flush_registers(st, 0);
    return;
  }
  if (succ_bbidx >= st->minfo->n_bb - 1) return;
  if (inTry(bbOf(st, succ_bbidx))) _flush_cache(st, 0, 0, 1);
  JIT_CHECK(bbOf(st, succ_bbidx)->reg_info != nullptr);
  changeTo(st, curr_bbidx, succ_bbidx, 0, 0);
}

void BB_change_register_info_before_branch(instgenattribute* st, int curr_bbidx, int target_bbidx, int next_bbidx) {
  regTrace(st, "REG: BB_change_register_info_before_branch, curr_bbidx=%d, target_bbidx=%d, next_bbidx=%d\n",
           curr_bbidx, target_bbidx, next_bbidx);
  _exit_invalidate_dead_cache_regs(st, 0);
  bbattribute* tb = bbOf(st, target_bbidx);
  if (!tb->reg_info || target_bbidx >= st->minfo->n_bb - 1) return;
  register_info* own = tb->reg_info;
  register_info* copy = nullptr;
  auto widened = [&]() {
    if (!copy) copy = duplicate_register_info(st, own);
    return copy;
  };
  // The widened copy is dropped after the moves, and the target's code reads
  // a local its own record does not hold from the frame slot: a dirty value
  // of such a local is stored first, unless the target does not read it.
  for (int i = 0; i < NUMBER_OF_INT_REG; ++i) {
    const reg_flags f = get_curr_int_reg_flags(st, i);
    const oprnd& e = st->curr_int_reg[i];
    if (!(f & RF_IN_USE) || !(f & RF_VALID) || !(f & RF_DIRTY) || e.op_otype != OP_LOCAL) continue;
    if (tb->entry_live_locals && !is_local_in_live_set(tb->entry_live_locals, e.op_offset)) continue;
    if (reg_info_search_int_reg_of_oprnd(own, e, 0) < 0) _spillout_ireg(st, i, 0);
  }
  for (int i = 0; i < NUMBER_OF_INT_REG; ++i) {
    const reg_flags f = get_curr_int_reg_flags(st, i);
    const oprnd& e = st->curr_int_reg[i];
    if (!(f & RF_IN_USE) || !(f & RF_VALID) || e.op_otype != OP_LOCAL) continue;
    if (tb->entry_live_locals && is_local_in_live_set(tb->entry_live_locals, e.op_offset)) continue;
    const register_info* r = copy ? copy : own;
    const reg_flags tf = get_reg_info_int_reg_flags(r, i);
    // A value the target expects loaded in register i keeps its place there
    // (the local then seeks a free register below).
    if ((tf & RF_IN_USE) && (tf & RF_VALID) &&
        (!(tf & (RF_LAZY | RF_WRITE_FIRST)) || search_int_reg_of_oprnd(st, r->curr_int_reg[i], 1) >= 0))
      continue;
    register_info* w = widened();
    w->curr_int_reg[i] = e;
    set_reg_info_int_reg_flags(w, i, f);
  }
  for (int i = 0; i < NUMBER_OF_INT_REG; ++i) {
    const reg_flags f = get_curr_int_reg_flags(st, i);
    const oprnd& e = st->curr_int_reg[i];
    if (!(f & RF_IN_USE) || !(f & RF_VALID) || e.op_otype != OP_LOCAL) continue;
    const register_info* r = copy ? copy : own;
    if (reg_info_search_int_reg_of_oprnd(r, e, 0) >= 0) continue;
    const int slot = !is_ireg_in_use(r, i) ? i : _reg_info_search_free_ireg(st, r, nullptr, ALL_INT_REGS);
    if (slot < 0) {
      // No room for it in the target's state: the moves may overwrite the
      // register while the path that falls through still needs the value,
      // so a value not yet in its frame slot is stored there first.
      _spillout_ireg(st, i, 0);
      continue;
    }
    register_info* w = widened();
    w->curr_int_reg[slot] = e;
    set_reg_info_int_reg_flags(w, slot, f);
  }
  if (st->minfo->channels[CH_CODE])
    jit_pass_code_printf(st, "-- change reg before branch start, target_bb=%d %s\n", target_bbidx,
                         copy ? "(modified)" : "(orig)");
  // The entries the widening left as the record's own.
  uint32_t shared = 0;
  if (copy) {
    for (int i = 0; i < NUMBER_OF_INT_REG; ++i)
      if (is_ireg_in_use(own, i) && same_oprnd(own->curr_int_reg[i], copy->curr_int_reg[i]) &&
          get_reg_info_int_reg_flags(own, i) == get_reg_info_int_reg_flags(copy, i) &&
          get_reg_info_init_int_reg_flags(own, i) == get_reg_info_init_int_reg_flags(copy, i))
        shared |= 1u << i;
    tb->reg_info = copy;
  }
  JIT_CHECK(!Is_keep_condition_flags_iattr(st));
  st->flags |= IATTR_KEEP_CONDITION_FLAGS;
  if (!same_int_reg_state(st, tb->reg_info)) BB_change_int_registers(st, curr_bbidx, target_bbidx, 0);
  if (!same_fp_reg_state(st, tb->reg_info)) BB_change_fp_registers(st, curr_bbidx, target_bbidx, 0);
  JIT_CHECK(Is_keep_condition_flags_iattr(st));
  st->flags &= ~IATTR_KEEP_CONDITION_FLAGS;
  if (copy) {
    // What the moves changed in the entries the target's own record shares
    // with the copy (dirtiness handed over, laziness cancelled) stays.
    for (int i = 0; i < NUMBER_OF_INT_REG; ++i) {
      if (!((shared >> i) & 1)) continue;
      set_reg_info_int_reg_flags(own, i, get_reg_info_int_reg_flags(copy, i));
      set_reg_info_init_int_reg_flags(own, i, get_reg_info_init_int_reg_flags(copy, i));
    }
    // The copy's x87 part is the record's own: only handed-over dirtiness differs.
    own->curr_fp_reg_status.dirty |= copy->curr_fp_reg_status.dirty;
    tb->reg_info = own;
    free_register_info(st, copy);
  }
  if (st->minfo->channels[CH_CODE]) jit_pass_code_printf(st, "-- change reg before branch end\n");
}

void BB_change_int_registers(instgenattribute* st, int curr_bbidx, int succ_bbidx, uint32_t lazy_mask) {
  register_info* r = bbOf(st, succ_bbidx)->reg_info;
  JIT_CHECK(r != nullptr);
  gen_change_int_registers(st, r, 1, curr_bbidx, succ_bbidx, lazy_mask);
}

void BB_change_fp_registers(instgenattribute* st, int curr_bbidx, int succ_bbidx, uint32_t lazy_mask) {
  register_info* r = bbOf(st, succ_bbidx)->reg_info;
  JIT_CHECK(r != nullptr);
  gen_change_fp_registers(st, r, 1, curr_bbidx, succ_bbidx, int(lazy_mask));
}

void BB_flush_registers(instgenattribute* st, int force_spill) {
  regTrace(st, "REG: BB_flush_registers, force_spill=%d\n", force_spill);
  _flush_int_regs(st, ALL_INT_REGS, 0, force_spill, 0, 1, st->curr_bbidx);
  _flush_fp_regs(st, 0xff, 0, force_spill, 0, 1, st->curr_bbidx);
}

register_info* BB_save_register_info(instgenattribute* st, int bbidx) {
  regTrace(st, "REG: BB_save_register_info, bbidx=%d\n", bbidx);
  const bbattribute* bb = bbOf(st, bbidx);
  JIT_CHECK(!(bb->attr & BBATTR_UNREACHABLE_CODE) && bb->n_code != 0);
  register_info* backup = nullptr;
  if (hasLiveness(st) && bb->entry_live_locals) {
    backup = save_register_info(st);
    save_invalidate_dead_cache_regs(st, bbidx);
  }
  const int ret = find_return_target_bb(st, bbidx);
  if (ret >= 0) {
    if (!backup) backup = save_register_info(st);
    _invalidate_int_cache_regs(st, get_int_regs_to_save_at_bb(st, ret));
  }
  register_info* result = save_register_info(st);
  if (backup) {
    restore_register_info(st, backup);
    free_register_info(st, backup);
  }
  return result;
}

void prepare_reg_alloc(instgenattribute* st) {
  methodinformation* minfo = st->minfo;
  bbattribute* b0 = bbOf(st, 0);
  regTrace(st, "REG: prepare_reg_alloc, n_fwd_entry=%d\n", b0->n_fwd_entry);
  if (register_info* r0 = b0->reg_info) {
    bbattribute* b1 = bbOf(st, 1);
    if (within_valid_loop(b1) || b1->tile_id != 0) {
      b1->reg_info = create_default_register_info(st, 1);
      restore_register_info(st, r0);
      adjust_register_info(st, b1->reg_info, 1, 1, 1);
      free_register_info(st, r0);
      b0->reg_info = save_register_info(st);
    } else {
      restore_register_info(st, r0);
      b1->reg_info = save_register_info(st);
    }
    if (inTry(b1)) clear_dirty_saved_cache_for_try_region(st, b1->reg_info);
  }
  auto isEntry = [&](int b) {
    for (int k = 0; k < b0->n_fwd_entry; ++k)
      if (b0->fwd_entry[k] == b) return true;
    return false;
  };
  bool first = true;
  for (int i = 1; i < minfo->n_dfs_list - 1; ++i) {
    const int b = minfo->dfs_list[i];
    if (!isEntry(b)) continue;
    JIT_CHECK(!first || b == minfo->dfs_list[1]);
    first = false;
    if (!bbOf(st, b)->reg_info) bbOf(st, b)->reg_info = create_default_register_info(st, b);
  }
  for (int j = 0; j < minfo->n_jsr_entry; ++j) {
    const jsrinformation& sub = minfo->jsr_entry[j];
    for (int k = 0; k < sub.n_dfs_list; ++k) {
      const int b = sub.dfs_list[k];
      if (isEntry(-b) && !bbOf(st, b)->reg_info) bbOf(st, b)->reg_info = create_default_register_info(st, b);
    }
  }
  JIT_CHECK(minfo->dfs_list[1] == 1 && bbOf(st, 1)->reg_info != nullptr);
  if (!b0->reg_info) b0->reg_info = allocate_register_info(st);
}

void BB_reg_initialize(instgenattribute* st, int bbidx) {
  regTrace(st, "REG: BB_reg_initialize, bbidx=%d\n", bbidx);
  st->codeattr_idx = 0;
  bbattribute* bb = bbOf(st, bbidx);
  if (bb->reg_info) {
    restore_register_info(st, bb->reg_info);
    auto clearWriteFirst = [](register_state* s, oprnd* e, reg_status& cur, reg_status& init, int n) {
      for (int i = 0; i < n; ++i) {
        if (e[i].op_otype != OP_LOCAL || !((cur.in_use >> i) & 1)) continue;
        cur.write_first &= ~(1u << i);
        init.write_first &= ~(1u << i);
      }
      (void)s;
    };
    clearWriteFirst(st, st->curr_int_reg, st->curr_int_reg_status, st->init_int_reg_status, NUMBER_OF_INT_REG);
    clearWriteFirst(st, st->curr_fp_reg, st->curr_fp_reg_status, st->init_fp_reg_status, NUMBER_OF_FP_WORK_REG);
  } else {
    JIT_CHECK(bb->n_bwd_entry == 1);
    if (st->minfo->method_attrib & MINFO_SAVE_INHERITED) bb->reg_info = save_register_info(st);
  }
  if (!Is_no_meantime_minfo(st->minfo) && st->meantime && bb->bb_meantime_tbl) {
    for (int l = 0; l < st->minfo->nlocals; ++l) {
      st->meantime[l] = bb->bb_meantime_tbl[l];
      st->meantime_base[l] = 0;
    }
  }
  for (int i = 0; i < NUMBER_OF_INT_REG; ++i) {
    const reg_flags f = get_curr_int_reg_flags(st, i);
    if (st->curr_int_reg[i].op_otype == OP_LOCAL && (f & RF_IN_USE)) {
      JIT_CHECK(!(f & RF_WRITE_FIRST) && !((f & RF_LAZY) && (f & RF_DIRTY)));
      if (inTry(bb) && is_write_thru_local(st->minfo, st->curr_int_reg[i].op_offset)) JIT_CHECK(!(f & RF_DIRTY));
    }
    if (!(f & RF_IN_USE)) set_curr_int_reg_flags(st, i, f & ~RF_USED);
  }
  for (int s = 0; s < NUMBER_OF_FP_WORK_REG; ++s) {
    const reg_flags f = get_curr_fp_reg_flags(st, s);
    if (!(f & RF_IN_USE)) set_curr_fp_reg_flags(st, s, f & ~RF_USED);
  }
  if (reg_dump_on() && gDebug.level > 29) dump_meantimes(st, st->minfo->channels[CH_CODE]);
  if (reg_dump_on()) dump_registers(st, st->minfo->channels[CH_CODE]);
}

// ---------------------------------------------------------------- write-back and change

void _flush_int_regs(instgenattribute* st, uint32_t reg_bit, uint32_t non_escape_regs, int force_spill,
                     uint32_t lazy_mask, int /*at_boundary*/, int /*curr_bbidx*/) {
  if (reg_trace_on())
    jit_pass_code_printf(st,
                         "REG: _flush_int_regs, reg_bit=0x%x, non_escape_regs=0x%x, force_spill=%d, "
                         "no_force_spill_regs=0x%x\n",
                         reg_bit, non_escape_regs, force_spill, lazy_mask);
  for (int i = 0; i < NUMBER_OF_INT_REG; ++i) {
    if (!((reg_bit >> i) & 1) || !is_ireg_in_use(st, i)) continue;
    if (!((lazy_mask >> i) & 1)) {
      // A free register outside both masks takes the value in place of a
      // store; a register without its value yet moves no bytes.
      const oprnd e = st->curr_int_reg[i];
      const uint32_t outside = ~(reg_bit | non_escape_regs) & ALL_INT_REGS;
      const int refuge = outside ? _search_free_ireg(st, outside, &e, 3) : -1;
      if (refuge >= 0) {
        if (is_ireg_real(st, i)) gen_move_ireg(st, refuge, i);
        copy_ireg_entry(st, refuge, i, 0);
      } else {
        set_curr_int_reg_flags(st, i, get_curr_int_reg_flags(st, i) & ~RF_HOT);
        _spillout_ireg(st, i, force_spill);
      }
    }
    st->curr_int_reg[i] = vacant_oprnd();
    set_curr_int_reg_flags(st, i, get_curr_int_reg_flags(st, i) & RF_USED);
  }
  if (reg_dump_on()) dump_int_registers(st, st->minfo->channels[CH_CODE]);
}

void _flush_cache(instgenattribute* st, int tentative_only, int with_invalidate, int for_try_region) {
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: _flush_int_cache, tentative_only=%d, with_invalidate=%d, for_try_region=%d\n",
                         tentative_only, with_invalidate, for_try_region);
  for (int i = 0; i < NUMBER_OF_INT_REG; ++i) {
    const reg_flags f = get_curr_int_reg_flags(st, i);
    const oprnd& e = st->curr_int_reg[i];
    if (!(f & RF_IN_USE) || e.op_otype != OP_LOCAL || tentative_only) continue;
    if ((f & RF_DIRTY) && !(f & RF_LAZY) && (!for_try_region || is_write_thru_local(st->minfo, e.op_offset))) {
      if (reg_trace_on()) jit_pass_code_printf(st, "    flush local[%2d] on ireg[%2d]\n", int(e.op_offset), i);
      gen_move_local_ireg(st, e.op_offset, i, 0, 0);
      set_curr_int_reg_flags(st, i, f & ~RF_DIRTY);
    }
    if (with_invalidate) {
      st->curr_int_reg[i] = vacant_oprnd();
      set_curr_int_reg_flags(st, i, get_curr_int_reg_flags(st, i) & RF_USED);
    }
  }
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: _flush_fp_cache, tentative_only=%d, with_invalidate=%d, for_try_region=%d\n",
                         tentative_only, with_invalidate, for_try_region);
  for (int lv = st->hw_fp_stack_top - 1; lv >= st->hw_fp_stack_bottom; --lv) {
    const int s = lv % NUMBER_OF_FP_WORK_REG;
    const reg_flags f = get_curr_fp_reg_flags(st, s);
    const oprnd& e = st->curr_fp_reg[s];
    // Every dirty local, whatever the flags ask.
    if (!(f & RF_IN_USE) || e.op_otype != OP_LOCAL || !(f & RF_DIRTY) || tentative_only) continue;
    if (reg_trace_on()) jit_pass_code_printf(st, "    flush local[%2d] on freg[%2d]\n", int(e.op_offset), s);
    gen_move_local_freg(st, e.op_offset, _freg_num(st, s), e.op_dtype == DATA_DOUBLE, 0);
    set_curr_fp_reg_flags(st, s, f & ~RF_DIRTY);
  }
}

void _invalidate_int_cache_regs(instgenattribute* st, uint32_t keep) {
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: _invalidate_int_cache_regs, reg_bit=0x%x\n", keep);
  forgetLocals(st, NUMBER_OF_INT_REG, st->curr_int_reg, st->curr_int_reg_status, keep, false);
}

void _invalidate_fp_cache_regs(instgenattribute* st, uint32_t keep) {
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: _invalidate_fp_cache_regs, reg_bit=0x%x\n", keep);
  forgetLocals(st, NUMBER_OF_FP_WORK_REG, st->curr_fp_reg, st->curr_fp_reg_status, keep, true);
}

void _invalidate_cache_regs(instgenattribute* st, uint32_t int_keep, uint32_t fp_keep) {
  _invalidate_int_cache_regs(st, int_keep);
  _invalidate_fp_cache_regs(st, fp_keep);
}

namespace {

// A synchronized instance method releases its monitor on the way out, so
// no block of it counts as a plain return.
bool syncInstanceMethod(const instgenattribute* st) {
  const uint32_t access = st->mb->fb.access;
  return (access & jvm::ACC_SYNCHRONIZED) && !(access & jvm::ACC_STATIC);
}

bool isVoidReturn(const codeattribute* c) {
  return uint8_t(c->op & 0xFF) == OPC_OTHERS && ((c->op >> 16) & 0xF) == OTHERS_OP_RETURN;
}

bool isReturn(const codeattribute* c) {
  const uint8_t opc = uint8_t(c->op & 0xFF);
  return opc == OPC_IRETURN || opc == OPC_LRETURN || opc == OPC_FRETURN || opc == OPC_DRETURN ||
         opc == OPC_ARETURN || isVoidReturn(c);
}

}  // namespace

int find_return_target_bb(instgenattribute* st, int bbidx) {
  const int n_bb = st->minfo->n_bb;
  // Each block answers once per pass (its TARGET_BB); a block met again
  // while its own chain of gotos is searched closes a cycle, which has no
  // return target.
  int found = -1;
  for (int b = bbidx; b > 0 && b < n_bb - 1;) {
    bbattribute* bb = bbOf(st, b);
    if (bb->target_bb == SEARCHING_TARGET_BB) break;
    if (bb->target_bb != UNKNOWN_TARGET_BB) {
      found = bb->target_bb;
      break;
    }
    const codeattribute* last = bb->n_code ? bb->code[bb->n_code - 1] : nullptr;
    if (!(bb->attr & BBATTR_IN_TRY) && last && uint8_t(last->op & 0xFF) == OPC_GOTO && bb->n_code == 1 &&
        bb->n_fwd_entry == 1) {
      bb->target_bb = SEARCHING_TARGET_BB;
      b = bb->fwd_entry[0];
      continue;
    }
    // Only a block holding the return alone: towards a longer one the
    // sizing pass measured link code the code pass does not write.
    if (!(bb->attr & BBATTR_IN_TRY) && last && isReturn(last) && bb->n_code == 1 && !syncInstanceMethod(st))
      found = b;
    bb->target_bb = found;
    break;
  }
  // The gotos on the way take the answer.
  for (int b = bbidx; b > 0 && b < n_bb - 1 && bbOf(st, b)->target_bb == SEARCHING_TARGET_BB;) {
    bbattribute* bb = bbOf(st, b);
    bb->target_bb = found;
    b = bb->fwd_entry[0];
  }
  return found;
}

namespace {
// Integer-class and floating-point type bits of a block's local map.
constexpr uint32_t kIntLocalTypes = 0x1ef;
constexpr uint32_t kFpLocalTypes = LREG_FLOAT_TYPE | LREG_DOUBLE1_TYPE | LREG_DOUBLE2_TYPE;

uint32_t regsToSave(instgenattribute* st, const oprnd* entries, const reg_status& status, int n, int bbidx,
                    uint32_t types, bool x87) {
  const bbattribute* bb = bbOf(st, bbidx);
  // Without block maps every register is kept; a block without one keeps
  // none.
  if (!bb->compact_locals) return (st->minfo->method_attrib & MATTR_NO_BB_LOCAL_TBL) ? ~0u : 0;
  if (bb->n_code == 1 && isVoidReturn(bb->code[0]) && (x87 || !syncInstanceMethod(st))) return 0;
  if (reg_dump_on()) dump_bb_locals(st, st->minfo->channels[CH_CODE], bbidx);
  uint32_t mask = 0;
  for (int i = 0; i < n; ++i) {
    if (entries[i].op_otype != OP_LOCAL || !((status.valid >> i) & 1)) continue;
    if (bb_local_attrib(st, bbidx, entries[i].op_offset) & types) mask |= 1u << i;
  }
  return mask;
}
}  // namespace

uint32_t get_int_regs_to_save_at_bb(instgenattribute* st, int bbidx) {
  return regsToSave(st, st->curr_int_reg, st->curr_int_reg_status, NUMBER_OF_INT_REG, bbidx, kIntLocalTypes, false);
}

uint32_t get_fp_regs_to_save_at_bb(instgenattribute* st, int bbidx) {
  return regsToSave(st, st->curr_fp_reg, st->curr_fp_reg_status, NUMBER_OF_FP_WORK_REG, bbidx, kFpLocalTypes, true);
}

namespace {
constexpr int32_t kPinnedCount = 0x8000;

const lvar_entry* tileEntry(instgenattribute* st, int bbidx, int local, bool x87, int* index) {
  const tileinformation* tile = tile_of_bb(st, bbOf(st, bbidx));
  if (!tile) return nullptr;
  const lvar_entry* table = x87 ? tile->fp_var_tbl : tile->int_var_tbl;
  const int i = local_tbl_index(table, x87 ? tile->n_fp_var : tile->n_int_var, local, 0);
  if (index) *index = i;
  return i < 0 ? nullptr : &table[i];
}
}  // namespace

int is_pinned_int_local_at_bb(instgenattribute* st, int bbidx, int local) {
  const lvar_entry* e = tileEntry(st, bbidx, local, false, nullptr);
  return e && e->cnt > kPinnedCount;
}

int is_pinned_fp_local_at_bb(instgenattribute* st, int bbidx, int local) {
  const lvar_entry* e = tileEntry(st, bbidx, local, true, nullptr);
  return e && e->cnt > kPinnedCount;
}

int is_int_local_kept_at_bb(instgenattribute* st, const oprnd& op, int bbidx) {
  const int held = is_int_oprnd_in_reg(st, op);
  const tileinformation* tile = tile_of_bb(st, bbOf(st, bbidx));
  if (!tile) return held;
  int index = -1;
  const lvar_entry* e = tileEntry(st, bbidx, op.op_offset, false, &index);
  if (!e) return 0;
  const lvar_entry* table = tile->int_var_tbl;
  if (e->cnt <= kPinnedCount) {
    // The pinned locals lead the table; the registers left go, in table
    // order, to the other locals now in registers.
    int k = 0;
    while (k < tile->n_int_var && table[k].cnt > kPinnedCount) ++k;
    const int n = std::max(0, 7 - k);
    for (int i = k, j = 0; i < tile->n_int_var; ++i) {
      if (j >= n) return 0;
      if (i == index) break;
      if (search_int_reg_of_kind(st, OP_LOCAL, table[i].idx, 1) >= 0) ++j;
    }
  } else if (index > 7) {
    return 0;
  }
  return held;
}

void write_back_int_locals_at_jump(instgenattribute* st, int, int bbidx) {
  for (int i = 0; i < NUMBER_OF_INT_REG; ++i) {
    const oprnd e = st->curr_int_reg[i];
    if (!is_ireg_in_use(st, i) || !is_op_local(e) || is_int_local_kept_at_bb(st, e, bbidx)) continue;
    const reg_flags f = get_curr_int_reg_flags(st, i);
    if (f & RF_DIRTY) {
      gen_move_local_ireg(st, e.op_offset, i, 0, 0);
      set_curr_int_reg_flags(st, i, f & ~RF_DIRTY);
    }
    st->curr_int_reg[i] = vacant_oprnd();
    set_curr_int_reg_flags(st, i, get_curr_int_reg_flags(st, i) & RF_USED);
  }
}

uint32_t map_target_int_regs(instgenattribute* st, register_info* r, int* map) {
  uint32_t moved = 0;
  for (int c = 0; c < NUMBER_OF_INT_REG; ++c) map[c] = c;
  // Each target register takes the lowest live register holding its
  // operand; when two want the same operand the later one wins.
  for (int t = 0; t < NUMBER_OF_INT_REG; ++t) {
    if (is_op_vacant(r->curr_int_reg[t])) continue;
    const int c = search_int_reg_of_oprnd(st, r->curr_int_reg[t], 0);
    if (c < 0) continue;
    map[c] = t;
    moved |= 1u << c;
  }
  return moved;
}

void gen_change_int_registers(instgenattribute* st, register_info* r, int at_boundary, int curr_bbidx,
                              int succ_bbidx, uint32_t lazy_mask) {
  const bbattribute* succ = at_boundary && succ_bbidx > 0 ? bbOf(st, succ_bbidx) : nullptr;
  const bool singleEntry = succ && succ->n_bwd_entry == 1;
  const uint32_t generated = succ ? succ->attr & BBATTR_GENERATED : 0;
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: gen_change_int_registers, single_entry=%d, is_generated=%x\n", int(singleEntry),
                         unsigned(generated));
  if (reg_dump_on()) {
    dump_int_registers(st, st->minfo->channels[CH_CODE]);
    dump_reg_info_int_registers(st, st->minfo->channels[CH_CODE], r);
  }
  // The moves, stores and loads belong to no quadruple.
  const int32_t codeIndex = st->codeattr_idx;
  st->codeattr_idx = -1;
  const uint64_t* entryLive =
      at_boundary && hasLiveness(st) && succ_bbidx > 0 ? bbOf(st, succ_bbidx)->entry_live_locals : nullptr;
  // The locals a definition reaches at the current block's end.
  const uint64_t* reached = at_boundary && curr_bbidx > 0 && !(st->minfo->method_attrib & MATTR_NO_REACHED_TEST)
                                ? bbOf(st, curr_bbidx)->reached_locals
                                : nullptr;
  // 1. Live operands the target does not hold are written back and leave;
  // the others go to the target registers the map names.
  int dest[NUMBER_OF_INT_REG];
  uint32_t moved = map_target_int_regs(st, r, dest);
  for (int i = 0; i < NUMBER_OF_INT_REG; ++i) {
    if (!is_ireg_in_use(st, i)) continue;
    const oprnd& e = st->curr_int_reg[i];
    if (!((moved >> i) & 1)) {
      set_curr_int_reg_flags(st, i, get_curr_int_reg_flags(st, i) & ~RF_HOT);
      // A dead local, or one of the registers the caller names as not to be
      // stored (a lazy local loaded just now is clean), leaves without a store.
      const bool dead = entryLive && e.op_otype == OP_LOCAL && !is_local_in_live_set(entryLive, e.op_offset);
      if (!dead && !((lazy_mask >> i) & 1)) _spillout_ireg(st, i, 0);
      st->curr_int_reg[i] = vacant_oprnd();
      set_curr_int_reg_flags(st, i, get_curr_int_reg_flags(st, i) & RF_USED);
      continue;
    }
    const int j = dest[i];
    const reg_flags tf = get_reg_info_int_reg_flags(r, j);
    const reg_flags cf = get_curr_int_reg_flags(st, i);
    if ((cf & RF_DIRTY) && !(tf & RF_DIRTY)) {
      if (singleEntry && !generated && !(tf & RF_LAZY)) {
        // The only predecessor of a block not yet generated hands the
        // value over unstored: the target's record takes it as dirty.
        set_reg_info_int_reg_flags(r, j, tf | RF_DIRTY);
        set_reg_info_init_int_reg_flags(r, j, (get_reg_info_init_int_reg_flags(r, j) | RF_DIRTY) & ~RF_LAZY);
      } else {
        // A value the target wants clean is stored first.
        _spillout_ireg(st, i, 0);
      }
    }
    if (tf & RF_LAZY) {
      // The value is here: the target need not load it.
      if (!(cf & RF_LAZY) && at_boundary) {
        JIT_CHECK_TEXT(singleEntry, "single_entry");
        set_reg_info_int_reg_flags(r, j, get_reg_info_int_reg_flags(r, j) & ~RF_LAZY);
        set_reg_info_init_int_reg_flags(r, j, get_reg_info_init_int_reg_flags(r, j) & ~RF_LAZY);
      }
    } else if (cf & RF_LAZY) {
      _load_int_oprnd(st, i, e);
      set_curr_int_reg_flags(st, i, get_curr_int_reg_flags(st, i) & ~RF_LAZY);
      set_init_int_reg_flags(st, i, get_init_int_reg_flags(st, i) & ~RF_LAZY);
    }
    // Already in place.
    if (j == i) moved &= ~(1u << i);
  }
  // 2. The moves, chains and cycles.
  if (moved) {
    register_dags dags;
    build_register_dags(moved, dest, &dags);
    move_register_dags(st, moved, &dags);
  }
  // 3. What the target holds and the live state lacks is loaded (a lazy,
  // write-first, dead or unreached local needs no load; a constant is
  // always loaded). The caller's mask names
  // registers of the live state, whose values may have moved away: it never
  // stands for the operand the target wants in that register.
  for (int j = 0; j < NUMBER_OF_INT_REG; ++j) {
    const reg_flags tf = get_reg_info_int_reg_flags(r, j);
    if (!(tf & RF_IN_USE)) {
      if (is_ireg_in_use(st, j)) {
        _spillout_ireg(st, j, 0);
        st->curr_int_reg[j] = vacant_oprnd();
        set_curr_int_reg_flags(st, j, get_curr_int_reg_flags(st, j) & RF_USED);
      }
      continue;
    }
    const oprnd& want = r->curr_int_reg[j];
    if (is_ireg_in_use(st, j) && same_oprnd(st->curr_int_reg[j], want)) {
      set_curr_int_reg_flags(st, j, (get_curr_int_reg_flags(st, j) & RF_USED) | (tf & ~RF_USED));
      continue;
    }
    if (!is_op_stack(want) && !is_op_local(want) && !is_op_immediate(want)) continue;
    // Why a local's load is left out, in the order the trace names them.
    const char* suppressed = nullptr;
    if (want.op_otype == OP_LOCAL) {
      if (entryLive && !is_local_in_live_set(entryLive, want.op_offset))
        suppressed = "    loading dead local op=[%c%c %2d] is supressed at BB boundary\n";
      else if (reached && !is_local_in_live_set(reached, want.op_offset))
        suppressed = "    loading non-reached local op=[%c%c %2d] is supressed\n";
      else if (curr_bbidx == 0 && want.op_offset >= st->mb->args_size)
        suppressed = "    loading non-arg local op=[%c%c %2d] is supressed at method entry\n";
      else if (tf & RF_WRITE_FIRST)
        suppressed = "    loading write-first local op=[%c%c %2d] is supressed\n";
      else if (tf & RF_LAZY)
        suppressed = "    loading lazy local op=[%c%c %2d] is supressed\n";
    }
    // A stack entry has no home to load it from: one the target reads
    // only after writing it, or loads itself, is designated as it is.
    const bool unloadable = is_op_stack(want) && (tf & (RF_LAZY | RF_WRITE_FIRST));
    if (suppressed) {
      if (reg_trace_on())
        jit_pass_code_printf(st, suppressed, shown(want.op_otype), shown(want.op_dtype), int(want.op_offset));
    } else if (!unloadable) {
      _load_int_oprnd(st, j, want);
    }
    if (is_op_stack(want)) {
      // A stack entry is live and in no other register.
      JIT_CHECK(want.op_offset < st->int_stack_top);
      JIT_CHECK(_invalidate_iregs(st, j, want) == 0);
    } else {
      _invalidate_iregs(st, j, want);
    }
    st->curr_int_reg[j] = want;
    set_curr_int_reg_flags(st, j, tf);
  }
  st->int_stack_top = r->int_stack_top;
  st->codeattr_idx = codeIndex;
  if (reg_dump_on()) {
    dump_int_registers(st, st->minfo->channels[CH_CODE]);
    dump_reg_info_int_registers(st, st->minfo->channels[CH_CODE], r);
  }
  if (reg_trace_on()) jit_pass_code_printf(st, "     gen_change_int_registers done\n");
}

void gen_change_registers(instgenattribute* st, register_info* r, int at_boundary, int curr_bbidx, int succ_bbidx,
                          uint32_t int_no_force_spill, uint32_t fp_no_force_spill) {
  gen_change_int_registers(st, r, at_boundary, curr_bbidx, succ_bbidx, int_no_force_spill);
  gen_change_fp_registers(st, r, at_boundary, curr_bbidx, succ_bbidx, int(fp_no_force_spill));
}

}  // namespace torvane
