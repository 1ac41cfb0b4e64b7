// The instruction forms the generators write through: one form per
// instruction shape. Outside the scheduling scope a form only calls its
// encoder; inside it the encoder writes into the scheduler's input record,
// the form describes the instruction there (registers read as data and for
// addresses, registers written, pairing class, latency, memory class) and
// hands it to the scheduler. Barrier forms leave the scope for their one
// instruction.
//
// x87 registers are stack positions (the register manager's numbering);
// the forms turn them into ST indexes and never change the counters.
#pragma once

#include "jit/torvane/gen_state.h"
#include "jit/torvane/gencode_scheduling.h"

#include <cstdint>

namespace torvane {

// Resources of a scheduled instruction: the seven allocatable registers in
// the register manager's order, then ESP, the condition flags and the x87
// stack as a whole.
constexpr uint32_t ESP_REG = 128;
constexpr uint32_t FLAGS_REG = 256;
constexpr uint32_t FPU_REG = 512;
// The resource bit of an encoder register number (0 for none or an
// absolute address).
uint32_t cs_reg_bit(int reg);
// The address registers of a memory operand.
uint32_t cs_address_regs(int base, int index, int scale);

// Memory classes the forms look at.
constexpr uint32_t Mem_NoDivide = 0x80;
// The access may fault as an implicit exception check.
constexpr uint32_t Mem_Trap_OP = Mem_Ordered_OP;
constexpr uint32_t MEMCLASS_FRAME = 2;
constexpr uint32_t MEMCLASS_LOCAL = 0x40;
constexpr uint32_t MEMCLASS_FIXED = 4;

// ---------------------------------------------------------------- x87 forms
int gen_fld_fr_mm4(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp, uint32_t memClass);
int gen_fld_fr_mm8(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp, uint32_t memClass);
int gen_fst_mm4_fr(instgenattribute* st, int base, int index, int scale, int32_t disp, int src, uint32_t memClass,
                   int pop);
int gen_fst_mm8_fr(instgenattribute* st, int base, int index, int scale, int32_t disp, int src, uint32_t memClass,
                   int pop);
int gen_fild_fr_mm(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp, int size,
                   uint32_t memClass);
int gen_fist_mm4_fr(instgenattribute* st, int base, int32_t disp, int src, uint32_t memClass);
int gen_fistp_mm8_fr(instgenattribute* st, int base, int32_t disp, int src, uint32_t memClass);
// fst/fstp ST(i) from the top, or fld ST(i) onto it (the destination being
// the top already counted).
int gen_move_fr_fr(instgenattribute* st, int dst, int src, int pop);
int gen_move_fr_fr_pop(instgenattribute* st, int dst, int src);
// which 0 fldz, 1 fld1.
int gen_fld_fr_const(instgenattribute* st, int dst, int which);
// One fxch when either is on top, else three through the top (one record).
int gen_fxch_fr(instgenattribute* st, int r1, int r2);
int gen_fpop(instgenattribute* st);
int gen_fdecstp_cs(instgenattribute* st);
int gen_fnstsw_ax(instgenattribute* st);
int gen_fadd_fr_fr(instgenattribute* st, int dst, int src, int pop);
int gen_fsub_fr_fr(instgenattribute* st, int dst, int src, int pop);
int gen_fsubr_fr_fr(instgenattribute* st, int dst, int src, int pop);
int gen_fmul_fr_fr(instgenattribute* st, int dst, int src, int pop);
int gen_fdiv_fr_fr(instgenattribute* st, int dst, int src, int pop);
int gen_fdivr_fr_fr(instgenattribute* st, int dst, int src, int pop);
// fprem: r2 (the dividend) on top, r1 (the divisor) at ST(1).
int gen_fprem_fr_fr(instgenattribute* st, int r1, int r2);
int gen_fchs_fr(instgenattribute* st, int reg);
int gen_fabs_fr(instgenattribute* st, int reg);
int gen_fsin_fr(instgenattribute* st, int reg);
int gen_fcos_fr(instgenattribute* st, int reg);
// Leaves 1.0 pushed above the tangent; the caller pops it.
int gen_fptan_fr(instgenattribute* st, int reg);
int gen_fsqrt_fr(instgenattribute* st, int reg);
int gen_frndint_fr(instgenattribute* st, int reg);
int gen_fprem1_fr(instgenattribute* st, int reg);
int gen_fninit(instgenattribute* st);
// fldcw of the control-word table entry at offset (0, 2, 4, 6).
int gen_fldcw_mm(instgenattribute* st, int offset, uint32_t memClass);
// Element stores: a constant index (kind 'C') folds index * scale into the
// displacement.
int gen_fst_elem4_fr(instgenattribute* st, int base, int index, int scale, int32_t disp, int src, uint32_t memClass,
                     int pop, char indexKind);
int gen_fst_elem8_fr(instgenattribute* st, int base, int index, int scale, int32_t disp, int src, uint32_t memClass,
                     int pop, char indexKind);
// Barrier forms: ST(0) op real4 (size 4) or real8 (size 8) memory; reg is
// the ST index and must be 0.
int gen_fadd_fr_mm(instgenattribute* st, int reg, int base, int index, int scale, int32_t disp, int size);
int gen_fsub_fr_mm(instgenattribute* st, int reg, int base, int index, int scale, int32_t disp, int size);
int gen_fsubr_fr_mm(instgenattribute* st, int reg, int base, int index, int scale, int32_t disp, int size);
int gen_fmul_fr_mm(instgenattribute* st, int reg, int base, int index, int scale, int32_t disp, int size);
int gen_fdiv_fr_mm(instgenattribute* st, int reg, int base, int index, int scale, int32_t disp, int size);
int gen_fdivr_fr_mm(instgenattribute* st, int reg, int base, int index, int scale, int32_t disp, int size);

// Runs one instruction (or a fixed group) outside the scheduling scope:
// the buffered instructions go first, a fresh buffer starts behind it.
template <class Emit>
int emit_as_barrier(instgenattribute* st, Emit emit);
void leave_cs_scope_for_barrier(instgenattribute* st, bool* reopened);
void enter_cs_scope_after_barrier(instgenattribute* st, bool reopened);

template <class Emit>
int emit_as_barrier(instgenattribute* st, Emit emit) {
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  const int n = emit();
  enter_cs_scope_after_barrier(st, reopen);
  return n;
}

}  // namespace torvane
