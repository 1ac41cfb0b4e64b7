// The x87 moves the register manager emits: stores of the top into a
// local's or an operand-stack slot, loads of a local onto the new top,
// exchanges with the top and the pop. Registers are x87 stack positions;
// the register at position p is ST(hw_fp_stack_top - 1 - p). The manager
// counts the top up before a load; the pop keeps the counters itself.
#include "jit/torvane/vm/gates.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/datatable/gen_datatable.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/state/frame_offsets.h"

namespace torvane {
namespace {

int32_t spOffset(const instgenattribute* st) { return st->md->current_sp_offset; }

void checkLocal(instgenattribute* st, int vindex) { JIT_CHECK((0 <= vindex) && (vindex < st->minfo->nlocals)); }

// The scheduler's memory classes: a local's slot, an operand-stack slot,
// constant data.
constexpr uint32_t kLocalRead = MEMCLASS_LOCAL | MEMCLASS_FRAME;
constexpr uint32_t kSlotRead = MEMCLASS_FRAME;
constexpr uint32_t kConstantRead = 8;

int fld(instgenattribute* st, int reg, int base, int32_t disp, int is_double, uint32_t memClass) {
  return is_double ? gen_fld_fr_mm8(st, reg, base, 0, 0, disp, memClass)
                   : gen_fld_fr_mm4(st, reg, base, 0, 0, disp, memClass);
}
int fst(instgenattribute* st, int reg, int32_t disp, int is_double, uint32_t memClass, int pop) {
  return is_double ? gen_fst_mm8_fr(st, ESP, 0, 0, disp, reg, memClass, pop)
                   : gen_fst_mm4_fr(st, ESP, 0, 0, disp, reg, memClass, pop);
}

}  // namespace

int gen_move_local_freg(instgenattribute* st, int vindex, int reg, int is_double, int pop) {
  JIT_CHECK(st_f86(st, reg) == FPR0);
  checkLocal(st, vindex);
  // A double is addressed by its second word, the lower address.
  const int32_t c = vindex_to_c_ofst(st, vindex, is_double ? 1 : 0);
  return fst(st, reg, c - spOffset(st), is_double, frame_write_class(st, kLocalRead), pop);
}

int gen_store_freg_local_pop(instgenattribute* st, int vindex, int reg, int is_double) {
  return gen_move_local_freg(st, vindex, reg, is_double, 1);
}

int gen_move_freg_local(instgenattribute* st, int reg, int vindex, int is_double) {
  JIT_CHECK(st_f86(st, reg) == FPR0);
  checkLocal(st, vindex);
  const int32_t c = vindex_to_c_ofst(st, vindex, is_double ? 1 : 0);
  jit_pass_gen_printf(st, "gen_move_freg_local vindex=%d, c_ofst=%d\n", vindex, c);
  return fld(st, reg, ESP, c - spOffset(st), is_double, kLocalRead);
}

// An int or long local converted onto the new top (a long by its second
// word's slot, the lower address, as a double).
int gen_move_fregi_local(instgenattribute* st, int reg, int vindex, int is_long) {
  JIT_CHECK(st_f86(st, reg) == FPR0);
  checkLocal(st, vindex);
  const int32_t c = vindex_to_c_ofst(st, vindex, is_long ? 1 : 0);
  jit_pass_gen_printf(st, "gen_move_fregi_local vindex=%d, c_ofst=%d\n", vindex, c);
  return gen_fild_fr_mm(st, reg, ESP, 0, 0, c - spOffset(st), is_long ? SZ_QWORD : SZ_DWORD, kLocalRead);
}

int gen_move_fregi_mem(instgenattribute* st, int reg, int base, int is_long) {
  JIT_CHECK(st_f86(st, reg) == FPR0);
  return _gen_fild_mm(st, ireg_to_encoder(base), 0, 0, 0, is_long ? 8 : 4);
}

int gen_move_freg_mem(instgenattribute* st, int reg, int base, int is_double) {
  JIT_CHECK(st_f86(st, reg) == FPR0);
  return fld(st, reg, ireg_to_encoder(base), 0, is_double, kConstantRead);
}

// kind 0 fldz, 1 fld1, 2 the constant 2.0 (the third single-precision word
// of the floating-point constants).
int gen_move_freg_const(instgenattribute* st, int reg, int kind) {
  JIT_CHECK(st_f86(st, reg) == FPR0);
  JIT_CHECK(kind >= 0 && kind <= 2);
  if (kind < 2) return _gen_fld_const(st, kind);
  return _gen_fld_mm(st, 0, 0, 0, int32_t(uintptr_t(get_fp_constants()) + 8), 1);
}

// A constant of the method's data table onto the new top: the load's
// address is the table entry's, written when the table is laid out.
int gen_move_freg_literal(instgenattribute* st, int reg, uint32_t low, uint32_t high, int is_double) {
  JIT_CHECK(st_f86(st, reg) == FPR0);
  return gen_fld_datatable_const(st, is_double != 0, low, high);
}

// The slot is the machine stack's top: loaded, then released.
int gen_move_freg_stack(instgenattribute* st, int reg, int vindex, int is_double) {
  JIT_CHECK(st_f86(st, reg) == FPR0);
  const int32_t c = stack_slot_c_ofst(st, vindex, is_double ? 1 : 0);
  jit_pass_gen_printf(st, "gen_move_freg_stack sp_offset=%d, vindex=%d, c_ofst=%d\n", int(spOffset(st)), vindex, c);
  JIT_CHECK(spOffset(st) == c);
  const int n = fld(st, reg, ESP, 0, is_double, kSlotRead);
  return n + gen_addsub_gr_i4(st, ARITH_ADD, ESP, is_double ? 8 : 4);
}

// A spilled operand-stack value back into x87 position treg: loaded onto
// a new top and, when treg lies below the registers on the stack, stored
// there with pop (the value then sits under them; they keep their
// positions).
int gen_spillin_freg_stack(instgenattribute* st, int treg, int vindex, int is_double) {
  // Written outside the scheduling window: the store into treg is a raw
  // x87 move.
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  jit_pass_gen_printf(st, "gen_spillin_freg_stack, treg=%d, vindex=%d, is_double=%d\n", treg, vindex, is_double);
  const int regTop = st->hw_fp_stack_top;
  ++st->hw_fp_stack_top;
  int n = gen_move_freg_stack(st, regTop, vindex, is_double);
  jit_pass_gen_printf(st, "reg_top=%d hw_fp_stack_top=%d, hw_fp_stack_bottom=%d, fp_stack_top=%d\n", regTop,
                      st->hw_fp_stack_top, st->hw_fp_stack_bottom, int(st->fp_stack_top));
  if (treg != regTop) {
    n += gen_move_fr_fr_pop(st, treg, regTop);
    --st->hw_fp_stack_bottom;
    --st->hw_fp_stack_top;
  }
  enter_cs_scope_after_barrier(st, reopen);
  return n;
}

// A slot below ESP is first brought onto the machine stack by lowering
// ESP; x87 stores have no push form.
int gen_move_stack_freg(instgenattribute* st, int vindex, int reg, int is_double, int pop) {
  JIT_CHECK(st_f86(st, reg) == FPR0);
  const int32_t c = stack_slot_c_ofst(st, vindex, is_double ? 1 : 0);
  jit_pass_gen_printf(st, "gen_move_stack_freg vindex=%d, c_ofst=%d, max_c_ofst=%d\n", vindex, c, spOffset(st));
  const int32_t dist = c - spOffset(st);
  int n = 0;
  if (dist < 0) {
    JIT_CHECK(dist <= -4);
    n += gen_addsub_gr_i4(st, ARITH_SUB, ESP, -dist);
  }
  return n + fst(st, reg, c - spOffset(st), is_double, frame_write_class(st, kSlotRead), pop);
}

int gen_store_freg_stack_pop(instgenattribute* st, int vindex, int reg, int is_double) {
  return gen_move_stack_freg(st, vindex, reg, is_double, 1);
}

int gen_fxch_regs(instgenattribute* st, int top, int reg) {
  JIT_CHECK(st_f86(st, top) == FPR0);
  // Through the scheduled form: in a scheduling scope the exchange is one
  // more instruction of the window, not a barrier.
  return gen_fxch_fr(st, top, reg);
}

// The bottom registers of a full x87 stack go to their operand-stack
// slots: each is exchanged with the top and stored with pop; then the
// stack is rotated (fstp into the free register below the bottom) until
// the former top is ST(0) again and every register is back at the
// position the manager expects.
int gen_spill_fp_stack(instgenattribute* st, int count, const int* vindexes, const int* regs, const int* is_double) {
  JIT_CHECK(st->hw_fp_stack_top - st->hw_fp_stack_bottom == NUMBER_OF_FP_WORK_REG);
  // Exchanges, stores and rotations stay in their order: outside the
  // scheduling window.
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  const int a = st->hw_fp_stack_top - 1;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    n += gen_fxch_regs(st, a, regs[i]);
    n += gen_store_freg_stack_pop(st, vindexes[i], a, is_double[i]);
    ++st->hw_fp_stack_bottom;
  }
  for (int i = 0; i < NUMBER_OF_FP_WORK_REG - 2 * count; ++i) n += _gen_fmove_fr_fr(st, a - regs[0], FPR0, 1);
  enter_cs_scope_after_barrier(st, reopen);
  return n;
}

int gen_spillout_fp_stack_bottom(instgenattribute* st, int count, const int* vindexes, const int* regs,
                                 const int* is_double) {
  return gen_spill_fp_stack(st, count, vindexes, regs, is_double);
}

int gen_fp_pop(instgenattribute* st) {
  JIT_CHECK(st->hw_fp_stack_top > st->hw_fp_stack_bottom);
  --st->hw_fp_stack_top;
  return _gen_fstp_st0(st);
}

}  // namespace torvane
