// Register-info records: the register state a block's code expects at
// entry, and the backups the register manager takes while it edits the
// live state.
#include "jit/torvane/x86/registers/reg_manager.h"

#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstring>
#include <new>

namespace torvane {
namespace {

constexpr int kIntEntries = NUMBER_OF_INT_REG;
constexpr int kFpEntries = NUMBER_OF_FP_WORK_REG;

void regTrace(instgenattribute* st, const char* line) {
  if (reg_trace_on()) jit_pass_code_printf(st, "%s", line);
}

// Every shared field but the four entry pointers, then the arrays' contents.
void copyState(register_state* to, const register_state* from) {
  oprnd* ci = to->curr_int_reg;
  oprnd* cf = to->curr_fp_reg;
  oprnd* ii = to->init_int_reg;
  oprnd* inf = to->init_fp_reg;
  *to = *from;
  to->curr_int_reg = ci;
  to->curr_fp_reg = cf;
  to->init_int_reg = ii;
  to->init_fp_reg = inf;
  memcpy(ci, from->curr_int_reg, sizeof(oprnd) * kIntEntries);
  memcpy(cf, from->curr_fp_reg, sizeof(oprnd) * kFpEntries);
  memcpy(ii, from->init_int_reg, sizeof(oprnd) * kIntEntries);
  memcpy(inf, from->init_fp_reg, sizeof(oprnd) * kFpEntries);
}

void zeroEntriesAndStatus(register_state* s) {
  memset(s->curr_int_reg, 0, sizeof(oprnd) * kIntEntries);
  memset(s->curr_fp_reg, 0, sizeof(oprnd) * kFpEntries);
  memset(s->init_int_reg, 0, sizeof(oprnd) * kIntEntries);
  memset(s->init_fp_reg, 0, sizeof(oprnd) * kFpEntries);
  s->curr_int_reg_status = {};
  s->curr_fp_reg_status = {};
  s->init_int_reg_status = {};
  s->init_fp_reg_status = {};
  s->n_int_cache_reg = 0;
  s->n_fp_cache_reg = 0;
}

// Stack entries not in use lose their entry and every status bit but used.
void dropStaleStackEntries(oprnd* entries, reg_status& status, int n) {
  for (int r = 0; r < n; ++r) {
    if (entries[r].op_otype != OP_STACK || is_ireg_in_reg_bit(status.in_use, r)) continue;
    entries[r] = vacant_oprnd();
    set_reg_flags(status, r, get_reg_flags(status, r) & RF_USED);
  }
}

}  // namespace


register_info* allocate_register_info(instgenattribute* st) {
  regTrace(st, "REG: allocate_register_info\n");
  auto* r = new (wmem_alloc(st->minfo->wsid, sizeof(register_info))) register_info();
  r->curr_int_reg = r->storage;
  r->curr_fp_reg = r->storage + kIntEntries;
  r->init_int_reg = r->storage + kIntEntries + kFpEntries;
  r->init_fp_reg = r->storage + 2 * kIntEntries + kFpEntries;
  return r;
}

void free_register_info(instgenattribute*, register_info* r) { JIT_CHECK(r != nullptr); }

void clear_register_info(instgenattribute* st, register_info* r) {
  regTrace(st, "REG: clear_register_info\n");
  JIT_CHECK(r->curr_int_reg && r->curr_fp_reg && r->init_int_reg && r->init_fp_reg);
  zeroEntriesAndStatus(r);
}

void clear_current_register_info(instgenattribute* st) {
  regTrace(st, "REG: clear_current_register_info\n");
  zeroEntriesAndStatus(st);
  st->hw_fp_stack_top = 0;
  st->hw_fp_stack_bottom = 0;
  st->int_local_tbl = nullptr;
  st->fp_local_tbl = nullptr;
  st->n_int_local = -1;
  st->n_fp_local = -1;
}

register_info* save_register_info(instgenattribute* st) {
  regTrace(st, "REG: save_register_info\n");
  clear_int_fp_stack(st);
  register_info* r = allocate_register_info(st);
  copyState(r, st);
  return r;
}

void restore_register_info(instgenattribute* st, const register_info* r) {
  regTrace(st, "REG: restore_register_info\n");
  JIT_CHECK(r != nullptr);
  clear_current_register_info(st);
  copyState(st, r);
}

register_info* duplicate_register_info(instgenattribute* st, const register_info* r) {
  regTrace(st, "REG: duplicate_register_info\n");
  register_info* copy = allocate_register_info(st);
  copyState(copy, r);
  return copy;
}

void clear_int_stack(instgenattribute* st) {
  regTrace(st, "REG: clear_int_stack\n");
  dropStaleStackEntries(st->curr_int_reg, st->curr_int_reg_status, kIntEntries);
  dump_int_registers(st, st->minfo->channels[CH_CODE]);
}

void clear_fp_stack(instgenattribute* st) {
  regTrace(st, "REG: clear_fp_stack\n");
  dropStaleStackEntries(st->curr_fp_reg, st->curr_fp_reg_status, kFpEntries);
  dump_fp_registers(st, st->minfo->channels[CH_CODE]);
}

void clear_int_fp_stack(instgenattribute* st) {
  clear_int_stack(st);
  clear_fp_stack(st);
}

void free_all_register_info(instgenattribute* st) {
  for (int i = 0; i < st->minfo->n_bb - 1; ++i)
    if (register_info* r = st->BB_tbl[i]->reg_info) free_register_info(st, r);
}

void init_reg_manager(instgenattribute* st, w_pool_ctrl* pool) {
  methodinformation* minfo = st->minfo;
  st->curr_int_reg = static_cast<oprnd*>(wmem_alloc(pool, sizeof(oprnd) * kIntEntries));
  st->curr_fp_reg = static_cast<oprnd*>(wmem_alloc(pool, sizeof(oprnd) * kFpEntries));
  st->init_int_reg = static_cast<oprnd*>(wmem_alloc(pool, sizeof(oprnd) * kIntEntries));
  st->init_fp_reg = static_cast<oprnd*>(wmem_alloc(pool, sizeof(oprnd) * kFpEntries));
  clear_current_register_info(st);
  if (!Is_no_meantime_minfo(minfo) && minfo->nlocals > 0) {
    st->meantime_base = static_cast<int16_t*>(wmem_alloc(pool, sizeof(int16_t) * uint32_t(minfo->nlocals)));
    st->meantime = static_cast<int16_t*>(wmem_alloc(pool, sizeof(int16_t) * uint32_t(minfo->nlocals)));
    memset(st->meantime_base, 0, sizeof(int16_t) * uint32_t(minfo->nlocals));
    memset(st->meantime, 0, sizeof(int16_t) * uint32_t(minfo->nlocals));
  }
  if (!Is_no_livevar_minfo(minfo)) {
    for (int i = 0; i < minfo->n_loops; ++i) {
      loopinformation* loop = st->loop_tbl[i];
      if (!loop || (loop->attr & LOOPINFO_INVALID)) continue;
      const loopattribute* innermost = innermost_loop_level(loop);
      JIT_CHECK(innermost != nullptr);
      const bbattribute* bwd = innermost->bwd;
      loop->live_locals = bwd && bwd->entry_live_locals ? bwd->entry_live_locals[0] : 0;
      loop->attr &= ~LOOPINFO_REGMAN_MARK;
    }
  }
  if (minfo->n_bb > 0) {
    st->BB_tbl[0]->tile_id = 0;
    JIT_CHECK(!within_valid_loop(st->BB_tbl[0]));
  }
  for (int i = 0; i < minfo->n_bb - 1; ++i) {
    st->BB_tbl[i]->reg_info = nullptr;
    st->BB_tbl[i]->reg_info_word2 = nullptr;
  }
}

void finish_reg_manager(instgenattribute*, w_pool_ctrl*) {}

int count_free_fp_regs(instgenattribute* st, uint32_t mask) {
  int n = 0;
  for (int r = 0; r < kFpEntries; ++r)
    if (is_ireg_in_reg_bit(mask, r) && !is_freg_in_use(st, r)) ++n;
  // Over all slots the count agrees with the x87 levels, or the state is
  // corrupt.
  if ((mask & 0xFF) == 0xFF) JIT_CHECK(n == kFpEntries - (st->hw_fp_stack_top - st->hw_fp_stack_bottom));
  return n;
}

kill_register_info* allocate_kill_register_info(instgenattribute* st) {
  regTrace(st, "REG: allocate_kill_register_info\n");
  auto* k = new (wmem_alloc(st->minfo->wsid, sizeof(kill_register_info))) kill_register_info();
  k->curr_int_reg = k->storage;
  k->curr_fp_reg = k->storage + kIntEntries;
  return k;
}

kill_register_info* save_kill_registers(instgenattribute* st, uint32_t* saved) {
  regTrace(st, "REG: save_kill_registers\n");
  kill_register_info* k = allocate_kill_register_info(st);
  uint32_t mask = 0;
  for (int r = 0; r < 3; ++r) {
    const reg_flags f = get_curr_int_reg_flags(st, r);
    if (st->curr_int_reg[r].op_otype != OP_REGISTER || !(f & RF_VALID)) continue;
    k->curr_int_reg[r] = st->curr_int_reg[r];
    set_curr_int_reg_flags(k, r, f);
    mask |= 1u << r;
  }
  if (saved) *saved = mask;
  return k;
}

// The computed values a call would destroy go onto the machine stack,
// EAX first, and come back in the reverse order.
void push_kill_registers(instgenattribute* st, const kill_register_info* k) {
  regTrace(st, "REG: push_kill_registers\n");
  for (int r = 0; r < 3; ++r)
    if (k->curr_int_reg[r].op_otype == OP_REGISTER) gen_push_ireg(st, r);
}

void pop_kill_registers(instgenattribute* st, const kill_register_info* k) {
  regTrace(st, "REG: pop_kill_registers\n");
  for (int r = 2; r >= 0; --r)
    if (k->curr_int_reg[r].op_otype == OP_REGISTER) gen_pop_ireg(st, r);
}

void restore_kill_registers(instgenattribute* st, const kill_register_info* k) {
  regTrace(st, "REG: restore_kill_registers\n");
  for (int r = 0; r < 3; ++r) {
    if (k->curr_int_reg[r].op_otype != OP_REGISTER) continue;
    st->curr_int_reg[r] = k->curr_int_reg[r];
    set_curr_int_reg_flags(st, r, get_curr_int_reg_flags(k, r));
  }
}

}  // namespace torvane
