// Register loading: single operands into an integer register or onto the
// x87 top, a block's record turned into loads, the deferred (lazy) loads
// before control leaves a block, and the forgetting of stale copies. An
// x87 local dead at a block boundary keeps its stack position without
// being loaded.
#include "jit/torvane/x86/datatable/gen_datatable.h"
#include "jit/torvane/x86/registers/reg_manager.h"

#include "jit/torvane/vm/gates.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"

namespace torvane {
namespace {

int slotOf(int position) { return position % NUMBER_OF_FP_WORK_REG; }

bool localLiveAtEntry(instgenattribute* st, int bbidx, int local) {
  const uint64_t* set = st->BB_tbl[bbidx]->entry_live_locals;
  return !set || is_local_in_live_set(set, local);
}

// Empties the other registers holding the operand (immediates also by
// type, x87 entries always by type); a hot one stays.
int invalidate(oprnd* entries, reg_status& status, int n, int keep, const oprnd& op, bool byType) {
  int count = 0;
  for (int i = 0; i < n; ++i) {
    if (i == keep || entries[i].op_otype != op.op_otype || entries[i].op_offset != op.op_offset) continue;
    if ((byType || is_op_immediate(op)) && entries[i].op_dtype != op.op_dtype) continue;
    if (is_ireg_in_reg_bit(status.hot, i)) continue;
    entries[i] = vacant_oprnd();
    set_reg_flags(status, i, get_reg_flags(status, i) & RF_USED);
    ++count;
  }
  return count;
}

void clearLazy(instgenattribute* st, int reg) {
  set_curr_int_reg_flags(st, reg, get_curr_int_reg_flags(st, reg) & ~RF_LAZY);
  set_init_int_reg_flags(st, reg, get_init_int_reg_flags(st, reg) & ~RF_LAZY);
}

}  // namespace

int gen_move_ireg_imm(instgenattribute* st, int reg, int32_t value) {
  return _gen_move_gr_i4(st, ireg_to_encoder(reg), value);
}

int gen_load_fp_const(instgenattribute* st, int reg, int32_t value) { return gen_move_freg_const(st, reg, value); }

int gen_load_fp_addr(instgenattribute* st, int reg, int32_t address, int is_double) {
  JIT_CHECK(st_f86(st, reg) == FPR0);
  return _gen_fld_mm(st, 0, 0, 0, address, !is_double);
}

int gen_fdecstp(instgenattribute* st) {
  ++st->hw_fp_stack_top;
  return gen_fdecstp_cs(st);
}

void _load_int_oprnd(instgenattribute* st, int reg, const oprnd& op) {
  JIT_CHECK(reg_idx_ok(reg));
  JIT_CHECK(!is_op_fp_kind(op) && op.op_dtype != 0);
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: _load_int_oprnd, op=[%c%c %2d], ireg[%2d]\n", shown(op.op_otype),
                         shown(op.op_dtype), int(op.op_offset), reg);
  switch (op.op_otype) {
    case OP_LOCAL:
      // A half of a long is a word in a slot of its own.
      gen_move_ireg_local(st, reg, op.op_offset, 0, 0);
      break;
    case OP_RAWIMMEDIATE:
    case OP_MEMIMMEDIATE_X:
    case OP_MEMIMMEDIATE_Y:
      gen_move_ireg_literal(st, reg, op);
      break;
    default:
      JIT_CHECK(0);
  }
}

void _load_fp_oprnd(instgenattribute* st, int slot, const oprnd& op) {
  JIT_CHECK(is_op_fp_kind(op));
  const int position = _freg_num(st, slot);
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: _load_fp_oprnd, op=[%c%c %2d], frdx[%2d]\n", shown(op.op_otype), shown(op.op_dtype),
                         int(op.op_offset), slot);
  const int isDouble = op.op_dtype == DATA_DOUBLE;
  switch (op.op_otype) {
    case OP_LOCAL:
      gen_move_freg_local(st, position, op.op_offset, isDouble);
      break;
    case OP_STACK:
      gen_move_freg_stack(st, position, op.op_slot, isDouble);
      break;
    case OP_RAWIMMEDIATE:
      gen_load_fp_const(st, position, op.op_offset);
      break;
    case OP_MEMIMMEDIATE_X:
    case OP_MEMIMMEDIATE_Y: {
      // A value of either constant pool (a double's high word first), loaded
      // from a copy after the method body: a direct load would swap the
      // words.
      JIT_CHECK(st_f86(st, position) == FPR0);
      const auto* words = reinterpret_cast<const uint32_t*>(uintptr_t(op.op_offset));
      if (isDouble)
        gen_fld_datatable_const(st, true, words[1], words[0]);
      else
        gen_fld_datatable_const(st, false, words[0], 0);
      break;
    }
    default:
      JIT_CHECK(0);
  }
}

int _invalidate_iregs(instgenattribute* st, int reg, const oprnd& op) {
  return invalidate(st->curr_int_reg, st->curr_int_reg_status, NUMBER_OF_INT_REG, reg, op, false);
}

int _invalidate_fregs(instgenattribute* st, int slot, const oprnd& op) {
  const int count = invalidate(st->curr_fp_reg, st->curr_fp_reg_status, NUMBER_OF_FP_WORK_REG, slot, op, true);
  JIT_CHECK(count == 0);
  return count;
}

void _load_int_regs(instgenattribute* st, const register_info* r) {
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: _load_int_regs\n");
  JIT_CHECK(r != nullptr);
  FILE* trace = st->minfo->channels[CH_CODE];
  dump_int_registers(st, trace);
  dump_reg_info_int_registers(st, trace, r);
  for (int i = 0; i < NUMBER_OF_INT_REG; ++i) {
    const oprnd& e = r->curr_int_reg[i];
    if (!e.op_otype) continue;
    _load_int_oprnd(st, i, e);
    // A block's record caches only locals in integer registers.
    JIT_CHECK(e.op_otype == OP_LOCAL);
    _invalidate_iregs(st, i, e);
    st->curr_int_reg[i] = e;
    set_curr_int_reg_flags(st, i, get_reg_info_int_reg_flags(r, i));
  }
  dump_int_registers(st, trace);
}

void _load_fp_regs(instgenattribute* st, const register_info* r, int at_boundary, int bbidx) {
  JIT_CHECK(r != nullptr);
  if (reg_trace_on()) {
    jit_pass_code_printf(st, "REG: _load_fp_regs\n");
    jit_pass_code_printf(st,
                         "    HW_FP_STACK_TOP=%d, HW_FP_STACK_BOTTOM=%d, reg_info_HW_FP_STACK_TOP=%d, "
                         "reg_info_HW_FP_STACK_BOTTOM=%d\n",
                         st->hw_fp_stack_top, st->hw_fp_stack_bottom, r->hw_fp_stack_top, r->hw_fp_stack_bottom);
  }
  FILE* trace = st->minfo->channels[CH_CODE];
  dump_fp_registers(st, trace);
  dump_reg_info_fp_registers(st, trace, r);
  JIT_CHECK(st->hw_fp_stack_top == st->hw_fp_stack_bottom);
  st->hw_fp_stack_bottom = st->hw_fp_stack_top = r->hw_fp_stack_bottom;
  for (int p = r->hw_fp_stack_bottom; p < r->hw_fp_stack_top; ++p) {
    const int s = slotOf(p);
    const oprnd e = r->curr_fp_reg[s];
    JIT_CHECK(is_ireg_in_reg_bit(r->curr_fp_reg_status.in_use, s));
    JIT_CHECK(e.op_otype != OP_STACK);
    const bool dead = e.op_otype == OP_LOCAL && at_boundary && !Is_no_livevar_minfo(st->minfo) &&
                      !localLiveAtEntry(st, bbidx, e.op_offset);
    if (dead) {
      if (reg_trace_on())
        jit_pass_code_printf(st, "    loading dead local op=[%c%c %2d] is supressed at BB boundary\n",
                             shown(e.op_otype), shown(e.op_dtype), int(e.op_offset));
      gen_fdecstp(st);
    } else {
      set_curr_fp_reg_flags(st, s, get_curr_fp_reg_flags(st, s) | RF_IN_USE);
      ++st->hw_fp_stack_top;
      check_fp_stack(st);
      _load_fp_oprnd(st, s, e);
    }
    _invalidate_fregs(st, s, e);
    st->curr_fp_reg[s] = e;
    set_curr_fp_reg_flags(st, s, get_reg_info_fp_reg_flags(r, s));
  }
  dump_fp_registers(st, trace);
}

void load_bb_int_regs(instgenattribute* st, int bbidx) { _load_int_regs(st, st->BB_tbl[bbidx]->reg_info); }
void load_bb_fp_regs(instgenattribute* st, int bbidx) { _load_fp_regs(st, st->BB_tbl[bbidx]->reg_info, 1, bbidx); }

void BB_load_registers(instgenattribute* st, int succ_bbidx) {
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: BB_load_registers, succ_bbidx=%d\n", succ_bbidx);
  load_bb_int_regs(st, succ_bbidx);
  load_bb_fp_regs(st, succ_bbidx);
}

uint32_t load_lazy_int_registers(instgenattribute* st) {
  uint32_t mask = 0;
  for (int r = 0; r < NUMBER_OF_INT_REG; ++r) {
    const reg_flags f = get_curr_int_reg_flags(st, r);
    if (!(f & RF_IN_USE) || !(f & RF_LAZY)) continue;
    JIT_CHECK(st->curr_int_reg[r].op_otype == OP_LOCAL);
    _load_int_oprnd(st, r, st->curr_int_reg[r]);
    clearLazy(st, r);
    mask |= 1u << r;
  }
  return mask;
}

uint32_t load_lazy_fp_registers(instgenattribute* st) {
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: load_lazy_fp_registers\n");
  for (int r = 0; r < NUMBER_OF_FP_WORK_REG; ++r) {
    JIT_CHECK(!(get_curr_fp_reg_flags(st, r) & RF_LAZY));
    JIT_CHECK(!(get_init_fp_reg_flags(st, r) & RF_LAZY));
  }
  return 0;
}

void load_lazy_registers(instgenattribute* st, uint32_t* intMask, uint32_t* fpMask) {
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: load_lazy_registers\n");
  const uint32_t i = load_lazy_int_registers(st);
  const uint32_t f = load_lazy_fp_registers(st);
  if (intMask) *intMask = i;
  if (fpMask) *fpMask = f;
}

int _find_int_oprnd_reg(instgenattribute* st, const oprnd& op, int is_dest) {
  const int r = search_int_reg_of_oprnd(st, op, 0);
  if (r >= 0 && (get_curr_int_reg_flags(st, r) & RF_LAZY)) {
    JIT_CHECK(op.op_otype == OP_LOCAL);
    if (!is_dest) _load_int_oprnd(st, r, op);
    clearLazy(st, r);
  }
  return r;
}

int _find_fp_oprnd_reg(instgenattribute* st, const oprnd& op, int) {
  const int r = search_fp_reg_of_oprnd(st, op, 0);
  if (r >= 0) JIT_CHECK(!(get_curr_fp_reg_flags(st, r) & RF_LAZY));
  return r;
}

}  // namespace torvane
