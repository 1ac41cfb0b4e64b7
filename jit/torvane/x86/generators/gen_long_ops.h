// Long arithmetic on register pairs: a long is its low and high 32-bit
// halves. The register-level sequences take encoder register numbers; the
// quadruple generators (declared in gen_generators.h) take
// operand halves, a vacant source high half standing for the sign of the
// low half and a vacant target half for a half not wanted.
#pragma once

#include "jit/torvane/x86/state/gen_state.h"
#include "jit/torvane/x86/state/reg_operands.h"

#include <cstdint>
#include <functional>

namespace torvane {

struct memop_regs;

// The 32-bit word at an immediate's address; the value of an immediate
// half ('C': the word itself; 'X', 'Y': the word at its address).
int32_t deref_immval(instgenattribute* st, int32_t address);
int32_t long_op_immval(instgenattribute* st, const oprnd& op);
// The high word a vacant high half stands for.
inline int32_t sign_word(int32_t low) { return low < 0 ? -1 : 0; }

// neg and abs of a constant, in place.
void gen_op_imm8(instgenattribute* st, int op, int32_t* low, int32_t* high);
// neg and abs on a pair in place; on the low word alone (high read only).
void gen_op_gr8(instgenattribute* st, int op, int low, int high);
void gen_op_gr4(instgenattribute* st, int op, int low, int high);
// Pair op= pair, pair op= immediate: add, sub, and, or, xor, max, min.
void gen_op_gr8_gr8(instgenattribute* st, int op, int low1, int high1, int low2, int high2);
void gen_op_gr8_i8(instgenattribute* st, int op, int low, int high, int32_t imm_low, int32_t imm_high);
// add, sub, and, or or xor of a 64-bit memory operand (m, 8 bytes) with a
// 64-bit immediate or a register pair, in place.
// A register pair changed by a 64-bit memory operand (add to xor).
void gen_op_gr8_mm8(instgenattribute* st, int op, int low, int high, const memop_regs* m);
void gen_op_mm8_i8(instgenattribute* st, int op, const memop_regs* m, int32_t imm_low, int32_t imm_high);
void gen_op_mm8_gr8(instgenattribute* st, int op, const memop_regs* m, int low, int high);
// The signed 64-bit maximum or minimum into the first pair.
void gen_max_gr8_gr8(instgenattribute* st, int low1, int high1, int low2, int high2);
void gen_min_gr8_gr8(instgenattribute* st, int low1, int high1, int low2, int high2);
void gen_max_gr8_i8(instgenattribute* st, int low, int high, int32_t imm_low, int32_t imm_high);
void gen_min_gr8_i8(instgenattribute* st, int low, int high, int32_t imm_low, int32_t imm_high);

// Pushes one word of a long: the half given (an immediate as it is, else
// its register's value), or for a vacant half the sign of the low half.
void push_long_word(instgenattribute* st, const oprnd* half, const oprnd& low);
// Whether a long divisor is a constant other than zero.
bool long_divisor_is_nonzero_constant(instgenattribute* st, const oprnd& low, const oprnd& high);
// Long multiply in EDX:EAX: one mul when both high words are 0 (or only
// the low word is wanted), else the run-time helper.
void gen_long_mul(instgenattribute* st, oprnd* t_low, oprnd* t_high, oprnd* s1_low, oprnd* s1_high, oprnd* s2_low,
                  oprnd* s2_high);
// Long division or remainder (op div or rem) in EDX:EAX: one div when both
// high words are 0, else the run-time helper; a zero divisor throws the
// arithmetic exception (a constant zero always).
void gen_long_divrem(instgenattribute* st, int op, oprnd* t_low, oprnd* t_high, oprnd* s1_low, oprnd* s1_high,
                     oprnd* s2_low, oprnd* s2_high);
// The same by a signed 32-bit multiplier (the multiplicand one too, or
// only the low word wanted): imul.
void gen_long_mul_i4(instgenattribute* st, oprnd* t_low, oprnd* t_high, oprnd* s1_low, oprnd* s1_high,
                     oprnd* s2_low);
// The same by a signed 32-bit divisor: idiv when the quotient surely fits,
// else the helper of a long by an int.
void gen_long_divrem_i4(instgenattribute* st, int op, oprnd* t_low, oprnd* t_high, oprnd* s1_low, oprnd* s1_high,
                        oprnd* s2_low);
// The pair lo:hi shifted (shl, shr, ushr) by CL masked to 0..63; count is
// ECX, which the sequence changes.
void gen_shift_gr8_cl(instgenattribute* st, int op, int lo, int hi, int count);
// Long multiply, divide and remainder by the sub-operation.
void gen_long_muldivrem(instgenattribute* st, int op, oprnd* t_low, oprnd* t_high, oprnd* s1_low, oprnd* s1_high,
                        oprnd* s2_low, oprnd* s2_high);

// The three-way compare of two pairs (or a pair and an immediate) into r:
// -1, 0 or 1.
void gen_lcmp_gr8_gr8(instgenattribute* st, int r, int low1, int high1, int low2, int high2);
void gen_lcmp_gr8_i8(instgenattribute* st, int r, int low, int high, int32_t imm_low, int32_t imm_high);
// cmp of one word of a long in memory (the high word when high) with an
// immediate or a register, or of a register with it: 4 bytes wide, with the
// record's memory class.
void gen_cmp_half_mm_i4(instgenattribute* st, const memop_regs* m, bool high, int32_t imm);
void gen_cmp_half_mm_gr(instgenattribute* st, const memop_regs* m, bool high, int reg);
void gen_cmp_half_gr_mm(instgenattribute* st, int reg, const memop_regs* m, bool high);
// Compare and branch of a pair with a pair (low2 and high2 registers) or an
// immediate (REG_NONE), falling through when not taken. Equal and not
// equal compare the low words first, the ordered conditions the signed
// high words, then the unsigned low words. The first jump to the target
// goes through jumpToTarget; a second one, after the second compare,
// through jumpAgain.
void gen_lcmp_jmp_gr8(instgenattribute* st, int cond, int low1, int high1, int low2, int high2, int32_t imm_low,
                      int32_t imm_high, const std::function<void(int)>& jumpToTarget,
                      const std::function<void(int)>& jumpAgain);

}  // namespace torvane
