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

#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/state/gen_state.h"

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
// fld of the 80-bit constant at offset of the control-word table's area.
int gen_fld_fr_real10_const(instgenattribute* st, int dst, int offset);
// An element's address whose index operand is of kind `indexKind`: for a
// constant ('C') index * scale goes into the displacement and the address
// has no index (scale 0); any other kind leaves the address as it is.
void fold_element_index(char indexKind, int* index, int* scale, int32_t* disp);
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

// Inside the scheduling scope: the encoder writes into the scheduler's
// input record (the code pointer is put back after); answers the length.
template <class Encode>
int encode_into_record(instgenattribute* st, Encode encode) {
  uint8_t* const codePos = st->cp;
  st->cp = st->cs_ctrl->input_buf->code;
  const int len = encode();
  st->cp = codePos;
  return len;
}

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

namespace torvane {

// ---------------------------------------------------------------- integer forms
// Registers are encoder numbers; a base of 0 or above 8 is an absolute
// address. Sizes are 1, 2 or 4 (8: the low word of a long, as 4).
int gen_move_gr_i4(instgenattribute* st, int dst, int32_t imm);
// mov dst, imm, or xor dst, dst for 0 unless the flags must survive.
int gen_set_gr_i4(instgenattribute* st, int dst, int32_t imm);
int gen_move_gr_gr(instgenattribute* st, int dst, int src);
int gen_move_gr_mm(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp, int size,
                   uint32_t memClass);
int gen_move_mm_gr(instgenattribute* st, int base, int index, int scale, int32_t disp, int src, int size,
                   uint32_t memClass);
// Whether a store of an immediate is divided into mov reg, imm and a
// register store, where that is shorter (a 2-byte store on the Pentium
// Pro; a long displacement, an absolute base or a scaled index while a
// register is free), and the store as one instruction. The divided store
// takes its register from the register manager (gen_move_mm_i4,
// reg_manager.h).
bool move_mm_i4_divides(instgenattribute* st, int base, int index, int scale, int32_t disp, int size);
int gen_move_mm_i4_undivided(instgenattribute* st, int base, int index, int scale, int32_t disp, int32_t imm, int size,
                             uint32_t memClass);
int gen_movsx_gr_gr(instgenattribute* st, int dst, int src, int size);
int gen_movsx_gr_mm(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp, int size,
                    uint32_t memClass);
int gen_movzx_gr_mm(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp, int size,
                    uint32_t memClass);
// A 1- or 2-byte load widened to 32 bits: movsx when signed, movzx
// otherwise (on every processor: a wider load could read past the value).
int gen_move_gr_mm_extend(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp, int size,
                          int is_signed, uint32_t memClass);
int gen_lea_gr_mm(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp);
int gen_push_gr(instgenattribute* st, int src, int32_t slotOffset, uint32_t memClass);
int gen_push_i4(instgenattribute* st, int32_t imm, int32_t slotOffset, uint32_t memClass);
int gen_pop_gr(instgenattribute* st, int dst, int32_t slotOffset, uint32_t memClass);
int gen_xchg_gr_gr(instgenattribute* st, int r1, int r2);
int gen_cmp_gr_gr(instgenattribute* st, int r1, int r2);
// imm 0 becomes test reg, reg.
int gen_cmp_gr_i4(instgenattribute* st, int reg, int32_t imm);
int gen_cmp_gr_mm(instgenattribute* st, int reg, int base, int index, int scale, int32_t disp, int size,
                  uint32_t memClass);
int gen_cmp_xmm_gr(instgenattribute* st, int base, int index, int scale, int32_t disp, int reg, int size,
                   uint32_t memClass);
// Whether a compare of a stack slot at a long displacement with an
// immediate is divided into mov reg, imm and a register compare (while a
// register is free), and the compare as one instruction (gen_cmp_mm_i4,
// reg_manager.h, divides it).
bool cmp_mm_i4_divides(instgenattribute* st, int base, int scale, int32_t disp, int size);
int gen_cmp_mm_i4_undivided(instgenattribute* st, int base, int index, int scale, int32_t disp, int32_t imm, int size,
                            uint32_t memClass);
int gen_test_gr_gr(instgenattribute* st, int r1, int r2, int size);
int gen_test_gr_i4(instgenattribute* st, int reg, int32_t imm, int size);
// op is an ARITH_* index. Identities (add, sub, or, xor of 0; and of -1)
// emit nothing, and of 0 becomes xor.
int gen_arithmetic_gr_gr(instgenattribute* st, int op, int dst, int src);
int gen_arithmetic_gr_i4(instgenattribute* st, int op, int reg, int32_t imm);
int gen_addsub_gr_i4(instgenattribute* st, int op, int reg, int32_t imm);
int gen_arithmetic_gr_mm(instgenattribute* st, int op, int dst, int base, int index, int scale, int32_t disp,
                         uint32_t memClass);
int gen_arithmetic_mm_gr(instgenattribute* st, int op, int base, int index, int scale, int32_t disp, int src,
                         int size, uint32_t memClass);
int gen_arithmetic_mm_i4(instgenattribute* st, int op, int base, int index, int scale, int32_t disp, int32_t imm,
                         int size, uint32_t memClass);
// The memory forms above with size 4.
int gen_arithmetic_mm_gr4(instgenattribute* st, int op, int base, int index, int scale, int32_t disp, int src,
                          uint32_t memClass);
int gen_arithmetic_mm_i4_4(instgenattribute* st, int op, int base, int index, int scale, int32_t disp, int32_t imm,
                           uint32_t memClass);
// A store of src and the lea of an element's address (the index's kind
// as fold_element_index; the immediate store is gen_move_elem_i4,
// reg_manager.h).
int gen_move_elem_gr(instgenattribute* st, int base, int index, int scale, int32_t disp, int src, int size,
                     uint32_t memClass, char indexKind);
int gen_lea_gr_elem(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp, char indexKind);
int gen_neg_gr(instgenattribute* st, int reg);
int gen_imul_gr_i4(instgenattribute* st, int reg, int32_t imm);
int gen_imul_gr_gr(instgenattribute* st, int dst, int src);
int gen_imul_eax_gr(instgenattribute* st, int reg);
int gen_mul_eax_gr(instgenattribute* st, int reg);
int gen_idiv_eax_gr(instgenattribute* st, int reg);
// Nothing for count 0.
int gen_shift_gr_i4(instgenattribute* st, int kind, int reg, int32_t count);
int gen_shift_gr_cl(instgenattribute* st, int kind, int reg);
int gen_shiftd_gr_gr_i4(instgenattribute* st, int kind, int dst, int src, int32_t count);
int gen_shiftd_gr_gr_cl(instgenattribute* st, int kind, int dst, int src, int countReg);
int gen_cmov_gr_gr(instgenattribute* st, int cond, int dst, int src);
int gen_cmov_gr_mm(instgenattribute* st, int cond, int dst, int base, int index, int scale, int32_t disp, int size,
                   uint32_t memClass);
int gen_setcc_gr(instgenattribute* st, int reg, int cond, int size);
int gen_jcc_cs(instgenattribute* st, int cond, uint32_t target, int form);
// A jcc that also reads `reads` (kept behind their writers and ahead of
// their next writers).
int gen_jcc_reading(instgenattribute* st, int cond, uint32_t target, int form, uint32_t reads);
// The jump of a check to its stub (placeholder displacement): it keeps the
// x87 stack and the registers the stub reads as they are at the check.
int gen_jcc_check(instgenattribute* st, int cond, int form, uint32_t stub_reads);
// EDX := the sign of EAX: cdq on the Pentium Pro, else mov and sar (which
// pair on the Pentium).
int gen_cdq(instgenattribute* st);
// cmp (or test for 0); a short jump on cond over the move; mov dst, src
// (or the value, xor for 0). Outside the scheduling scope answers the
// move's length.
int gen_cond_move_gr_gr(instgenattribute* st, int r1, int r2, int cond, int dst, int src);
int gen_cond_move_gr_i4(instgenattribute* st, int reg, int32_t imm, int cond, int dst, int32_t val);
// Barrier forms.
int gen_call_helper(instgenattribute* st, int slot);
int gen_jcc_short(instgenattribute* st, int cond, uint32_t target);
int gen_jcc_near(instgenattribute* st, int cond, uint32_t target);
int gen_test_mm_i4(instgenattribute* st, int base, int32_t disp, int32_t imm);
int gen_push_mm(instgenattribute* st, int base, int32_t disp);
int gen_jmp_gr(instgenattribute* st, int reg);
int gen_store_fs0_eax(instgenattribute* st);
// call rel32 to target; call dword [base + disp] (an absolute base with
// displacement 0 calls through that address).
int gen_call_addr(instgenattribute* st, uint32_t target);
int gen_call_mm(instgenattribute* st, int base, int32_t disp);

}  // namespace torvane
