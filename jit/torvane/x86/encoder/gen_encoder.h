// The x86 instruction encoders. Each writes one instruction (a few write a
// fixed short sequence) at the state's code pointer, records the registers
// it names, adds its listing line to the code trace and answers its length.
// In pass 1 the code pointer stays on a scratch area and only the size
// counters advance.
//
// Registers are the encoder numbers of gen_state.h. A memory operand is
// (base, index, scale, disp): a base of 1 to 8 is a base register; 0 means
// the displacement is an absolute address; any other base is itself the
// absolute address (the displacement is then ignored). Scale 0: no index.
#pragma once

#include "jit/torvane/x86/state/gen_positions.h"
#include "jit/torvane/x86/state/gen_state.h"

#include <cstddef>

namespace torvane {

// ---------------------------------------------------------------- core
int modrm_and_sib(instgenattribute* st, uint8_t* out, int reg, int base, int index, int scale, int32_t disp,
                  int absolute, char* text);
int append_bounded(char* text, const char* piece, size_t capacity);
void append_text(char* text, const char* piece);
void list_instruction(instgenattribute* st, const uint8_t* at, int length, const char* text);
int high_byte_slot(int reg);
int high_byte_owner(int slot);
int _gen_lock(instgenattribute* st);

// ---------------------------------------------------------------- moves, stack, calls, jumps
int _gen_move_gr_i4(instgenattribute* st, int reg, int32_t imm);
int _gen_move_gr_gr(instgenattribute* st, int dest, int src);
int _gen_movsx_gr_gr(instgenattribute* st, int dest, int src, int size);
int _gen_move_gr_mem(instgenattribute* st, int dest, int base, int index, int scale, int32_t disp, int size,
                     int segment);
int _gen_move_gr_mm(instgenattribute* st, int dest, int base, int index, int scale, int32_t disp);
int _gen_move_gr_fs(instgenattribute* st, int dest, int32_t address);
int _gen_move_mm_gr(instgenattribute* st, int base, int index, int scale, int32_t disp, int src, int size);
int _gen_move_mm_i4(instgenattribute* st, int base, int index, int scale, int32_t disp, int32_t imm, int size);
int _gen_moveXx_gr_mm(instgenattribute* st, int dest, int base, int index, int scale, int32_t disp, int size,
                      int is_signed);
int _gen_movsx_gr_mm(instgenattribute* st, int dest, int base, int index, int scale, int32_t disp, int size);
int _gen_movzx_gr_mm(instgenattribute* st, int dest, int base, int index, int scale, int32_t disp, int size);
int _gen_rep_movs(instgenattribute* st, int size);
int _gen_rep_stos(instgenattribute* st, int size);
int _gen_stos(instgenattribute* st, int size);
int _gen_move_eax_fs0(instgenattribute* st);
int _gen_move_fs0_eax(instgenattribute* st);
int _gen_move_fs0_esp(instgenattribute* st);
int _gen_move_fs0_gr(instgenattribute* st, int reg);
int _gen_move_gr_below_fs0(instgenattribute* st, int reg);
int _gen_push_below_fs0(instgenattribute* st, int reg);
int _gen_push_gr(instgenattribute* st, int reg);
int _gen_pop_gr(instgenattribute* st, int reg);
int _gen_push_i4(instgenattribute* st, int32_t imm);
int _gen_push_seg_mm(instgenattribute* st, int base, int32_t disp, int segment);
int _gen_push_mm(instgenattribute* st, int base, int32_t disp);
int _gen_push_fs_mm(instgenattribute* st, int32_t address);
int _gen_call_helper(instgenattribute* st, int slot);
int gen_call_helper_fpsave(instgenattribute* st, int slot, int mode);
int _gen_call_abs(instgenattribute* st, uint32_t target);
int _gen_call_gr(instgenattribute* st, int reg);
int _gen_call_mm(instgenattribute* st, int base);
int _gen_call_gr_disp(instgenattribute* st, int reg, int32_t disp);
int _gen_jmp_gr(instgenattribute* st, int reg);
int _gen_jmp_mm(instgenattribute* st, int base);
int _gen_jmp_gr_disp(instgenattribute* st, int reg, int32_t disp);
int _gen_ret(instgenattribute* st);
int _gen_jmp(instgenattribute* st, int cond, uint32_t target, int form);
// A short forward jump inside a sequence (answers where its displacement
// goes, null in pass 1), and its displacement once the target is reached.
uint8_t* gen_short_jump_forward(instgenattribute* st, int cond);
void land_short_jump(instgenattribute* st, uint8_t* disp);
int _gen_cmov_gr_gr(instgenattribute* st, int cond, int dest, int src);
int _gen_cmov_gr_mm(instgenattribute* st, int cond, int dest, int base, int index, int scale, int32_t disp,
                    int size);
int _gen_setcc_gr(instgenattribute* st, int reg, int cond, int size);
int _gen_data_i4(instgenattribute* st, uint32_t value);
int _gen_data_i1(instgenattribute* st, uint32_t value);
int _gen_padding(instgenattribute* st, int count);
void align_code(instgenattribute* st, int offset, int boundary);
void avoid_cache_line_cross(instgenattribute* st, int offset, int size);
// Counts a register among those the method uses (the prologue saves the
// preserved ones) when code written at run time uses it.
void mark_reg_used(instgenattribute* st, int reg);
// The condition's text ("e", "ne", "lt" ...; empty for JMP_UNCOND).
const char* jump_condition_text(int cond);

// ---------------------------------------------------------------- integer ALU
int _gen_lea_gr_mm(instgenattribute* st, int dest, int base, int index, int scale, int32_t disp);
int _gen_ARITHMETIC_gr_gr(instgenattribute* st, int op, int dest, int src, int size);
int _gen_ARITHMETIC_gr_i4(instgenattribute* st, int op, int reg, int32_t imm, int size);
int _gen_ARITHMETIC_xmm_i4(instgenattribute* st, int op, int base, int index, int scale, int32_t disp, int32_t imm,
                           int size);
int _gen_ARITHMETIC_xmm_gr(instgenattribute* st, int op, int base, int index, int scale, int32_t disp, int src,
                           int size);
int _gen_ARITHMETIC_gr_xmm(instgenattribute* st, int op, int dest, int base, int index, int scale, int32_t disp,
                           int size);
int _gen_ARITHMETIC_mm_i4(instgenattribute* st, int op, int base, int index, int scale, int32_t disp, int32_t imm);
int _gen_ARITHMETIC_mm_gr(instgenattribute* st, int op, int base, int index, int scale, int32_t disp, int src);
int _gen_ARITHMETIC_gr_mm(instgenattribute* st, int op, int dest, int base, int index, int scale, int32_t disp);
int _gen_test_gr_gr(instgenattribute* st, int a, int b, int size);
int _gen_test_gr_i4(instgenattribute* st, int reg, int32_t imm, int size);
int _gen_test_mm_i4(instgenattribute* st, int base, int32_t disp, int32_t imm);
int _gen_cmp_gr_gr(instgenattribute* st, int a, int b);
int _gen_cmp_gr_i4(instgenattribute* st, int reg, int32_t imm);
int _gen_cmp_gr_mm(instgenattribute* st, int reg, int base, int32_t disp);
int _gen_cmp_xmm_gr(instgenattribute* st, int base, int index, int scale, int32_t disp, int reg, int size);
int _gen_cmp_mm_gr(instgenattribute* st, int base, int32_t disp, int reg);
int _gen_cmp_xmm_i4(instgenattribute* st, int base, int index, int scale, int32_t disp, int32_t imm, int size);
int _gen_cmp_mm_i4(instgenattribute* st, int base, int32_t disp, int32_t imm);

// ---------------------------------------------------------------- multiply, divide, shift, exchange
int _gen_cmpxchg_mm_gr(instgenattribute* st, int base, int index, int scale, int32_t disp, int reg, int size);
int _gen_imul_gr_i4(instgenattribute* st, int reg, int32_t value);
int _gen_imul_gr_gr(instgenattribute* st, int dest, int src);
int _gen_imul_eax_gr(instgenattribute* st, int reg);
int _gen_mul_eax_gr(instgenattribute* st, int reg);
int _gen_cdq(instgenattribute* st);
int _gen_idiv_gr(instgenattribute* st, int reg);
int _gen_div_gr(instgenattribute* st, int reg);
int _gen_SHIFT_gr_i4(instgenattribute* st, int kind, int reg, int32_t count);
int _gen_SHIFT_gr_cl(instgenattribute* st, int kind, int reg);
int _gen_SHIFTD_gr_gr_i4(instgenattribute* st, int kind, int dest, int src, int32_t count);
int _gen_SHIFTD_gr_gr_cl(instgenattribute* st, int kind, int dest, int src, int countReg);
int _gen_xchg_gr_gr(instgenattribute* st, int a, int b);
int _gen_xchg_gr_mm(instgenattribute* st, int reg, int base, int32_t disp);
int _gen_neg_gr(instgenattribute* st, int reg);

// ---------------------------------------------------------------- x87
int _gen_fld_mm(instgenattribute* st, int base, int index, int scale, int32_t disp, int real4);
int _gen_fst_mm(instgenattribute* st, int base, int index, int scale, int32_t disp, int pop, int real4);
int _gen_fild_mm(instgenattribute* st, int base, int index, int scale, int32_t disp, int size);
int _gen_fist_mm(instgenattribute* st, int base, int32_t disp, int pop, int real4);
int _gen_FARITH_mm(instgenattribute* st, int kind, int base, int index, int scale, int32_t disp, int size);
int _gen_fldcw(instgenattribute* st, int offset);
// fld of the 80-bit value at offset in the constant area.
int _gen_fld_real10_const(instgenattribute* st, int offset);
int _gen_fld_real4_mm(instgenattribute* st, int base, int index, int scale, int32_t disp);
int _gen_fld_real8_mm(instgenattribute* st, int base, int index, int scale, int32_t disp);
int _gen_fst_real4_mm(instgenattribute* st, int base, int index, int scale, int32_t disp, int pop);
int _gen_fst_real8_mm(instgenattribute* st, int base, int index, int scale, int32_t disp, int pop);
int _gen_fild_dword_mm(instgenattribute* st, int base, int32_t disp);
int _gen_fild_qword_mm(instgenattribute* st, int base, int32_t disp);
int _gen_fist_dword_mm(instgenattribute* st, int base, int32_t disp);
int _gen_fistp_qword_mm(instgenattribute* st, int base, int32_t disp);
int _gen_fmove_fr_fr(instgenattribute* st, int target, int source, int pop);
int _gen_fxch_fr_fr(instgenattribute* st, int a, int b);
int _gen_fstp_st0(instgenattribute* st);
int _gen_fdecstp(instgenattribute* st);
int _gen_fdecstp_entry(instgenattribute* st);
int _gen_fincstp(instgenattribute* st);
int _gen_fcom_fr(instgenattribute* st, int reg1, int reg2, int pop);
int _gen_fnstsw_ax(instgenattribute* st);
int _gen_sahf(instgenattribute* st);
int _gen_fcomi_fr(instgenattribute* st, int reg1, int reg2, int pop);
int _gen_fprem(instgenattribute* st, int reg1, int reg2);
int _gen_fadd_fr_fr(instgenattribute* st, int reg1, int reg2, int pop);
int _gen_fsub_fr_fr(instgenattribute* st, int reg1, int reg2, int pop);
int _gen_fsubr_fr_fr(instgenattribute* st, int reg1, int reg2, int pop);
int _gen_fmul_fr_fr(instgenattribute* st, int reg1, int reg2, int pop);
int _gen_fdiv_fr_fr(instgenattribute* st, int reg1, int reg2, int pop);
int _gen_fdivr_fr_fr(instgenattribute* st, int reg1, int reg2, int pop);
int _gen_fld_const(instgenattribute* st, int kind);
int _gen_fchs(instgenattribute* st);
int _gen_fabs(instgenattribute* st);
int _gen_fsin(instgenattribute* st);
int _gen_fcos(instgenattribute* st);
int _gen_fptan(instgenattribute* st);
int _gen_fsqrt(instgenattribute* st);
int _gen_frndint(instgenattribute* st);
int _gen_fprem1(instgenattribute* st);
int _gen_fninit(instgenattribute* st);
int _gen_fxam(instgenattribute* st);

// ---------------------------------------------------------------- services the encoders call
// (update_sp and record_placeholder are the code records' of gen_positions.h.)
// The negated jump condition, and the condition for swapped compare
// operands.
int negate_jmp_cond(int cond);
int swap_jmp_cond(int cond);
// The start of the run-time constant area (the four x87 control words).
const void* get_rt_constant_area();

}  // namespace torvane
