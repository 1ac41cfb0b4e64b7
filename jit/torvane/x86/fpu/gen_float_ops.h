// Floating-point code: the x87 precision mode of a method and its switches,
// the rounding of results through memory and the spill area that serves
// it, the register-level x87 operations (two registers, a register and
// memory, the top alone; maximum, minimum and remainder with Java's
// results), and the conversions between floating-point values and
// integers with the recovery of values the x87 cannot store. The
// floating-point quadruples' generators are gen_float_quads.h's.
//
// x87 registers are stack positions; the caller keeps the register
// manager's counters in step (an operation that pops leaves the popped
// position to be freed by the caller).
#pragma once

#include "jit/torvane/x86/state/gen_state.h"
#include "jit/torvane/x86/state/reg_operands.h"

#include <cstdint>

namespace torvane {

// ---------------------------------------------------------------- flags of the emission state
constexpr uint32_t IATTR_FP_SINGLE = 0x200;          // 24-bit precision control in force
constexpr uint32_t IATTR_FP_DOUBLE = 0x2000;         // 53-bit precision control in force
constexpr uint32_t IATTR_FP_MARK = 0x400;            // after the body in single mode: returns keep the mode
constexpr uint32_t IATTR_FP_SPILL_USED = 0x800;      // some code rounds through the spill area (or calls)
constexpr uint32_t IATTR_FP_AREA4 = 0x4000;          // the frame has a 4-byte spill area
constexpr uint32_t IATTR_FP_AREA8 = 0x8000;          // the frame has an 8-byte spill area
constexpr uint32_t IATTR_FP_PENDING_ROUND = 0x10000; // the operand-stack top still needs rounding
constexpr uint32_t IATTR_FP_USED8 = 0x20000;         // an 8-byte rounding was needed
constexpr uint32_t IATTR_FP_USED4 = 0x40000;         // a 4-byte rounding was needed

// Control-word table offsets.
enum : int { FPCW_DOUBLE_NEAREST = 0, FPCW_DOUBLE_CHOP = 2, FPCW_SINGLE_NEAREST = 4, FPCW_SINGLE_CHOP = 6 };
constexpr int WITH_POP = 1;

// Statistics bits the stack mapping leaves for the precision choice.
constexpr uint32_t FPSTAT_FLOAT_IN_LOOP = 0x1;
constexpr uint32_t FPSTAT_DOUBLE_ON_STACK = 0x2;
constexpr uint32_t FPSTAT_MAY_CALL = 0x4;

// ---------------------------------------------------------------- precision and rounding
int select_fp_precision_mode(instgenattribute* st);
// Requests: IATTR_FP_SINGLE or IATTR_FP_DOUBLE (switch), IATTR_FP_MARK,
// 0 (a return point). Answers the mode bits in force before.
int switch_fp_precision_mode(instgenattribute* st, int request);
bool is_fp_single_mode(const instgenattribute* st);
// Round toward zero around a float-to-integer store, and back.
void set_fpu_chop(instgenattribute* st);
void restore_fpu_rounding(instgenattribute* st);
bool enough_fp_spill_area(const instgenattribute* st, int size);
int32_t alloc_fp_spill_area(instgenattribute* st, int size);
int32_t fp_spill_area_offset(const instgenattribute* st);
// The ESP displacement of a frame offset at the current stack depth.
int32_t frame_disp(const instgenattribute* st, int32_t offset);
// Rounds the top register to float (4) or double (8): through a float or
// double local's own slot when op is one, else through the spill area.
void truncate_freg(instgenattribute* st, int reg, const oprnd* op, int size);
void truncate_freg_by_size(instgenattribute* st, int reg, int size);
// Stores the top to the spill area (rounded), popping or not; answers the
// spill offset.
int32_t store_freg_to_fp_spill(instgenattribute* st, int reg, int size, int pop);

// A scratch slot for a store of the top: the spill area when the frame has
// one of the size, else 8 bytes below the stack pointer (pushed is set;
// release_store_slot gives them back). Answers the slot's frame offset.
int32_t take_store_slot(instgenattribute* st, int size, bool* pushed);
void release_store_slot(instgenattribute* st, bool pushed);

// ---------------------------------------------------------------- x87 operations
// One of treg and sreg is the top. Maximum and minimum need pop (the
// second operand is dropped); the remainder needs treg at ST(1) and sreg
// on top. The result is in treg's position.
int gen_op_fr_fr(instgenattribute* st, int op, int treg, int sreg, int pop);
// ST(0) op real4 (size 4) or real8 (size 8) memory.
int gen_op_fr_mm(instgenattribute* st, int op, int treg, int base, int index, int scale, int32_t disp, int size,
                 uint32_t attrib);
// A one-operand operation on the top.
int gen_op_fr(instgenattribute* st, int op, int treg);
// Multiplies reg by 2^-15360 (FP_SCALE_DOWN), 2^+15360 (FP_SCALE_UP) or
// 2^-7680 (FP_SCALE_SQUARE) through one more x87 register. A double
// product or quotient computed with its register operand scaled (down as a
// factor or dividend, up as a divisor; a register squared by the square's
// factor) and its result scaled up rounds once, to the double's precision
// also where the result is subnormal: the registers' wider exponent range
// would otherwise round it to 53 bits first and again when it is stored.
enum fp_scale { FP_SCALE_DOWN, FP_SCALE_UP, FP_SCALE_SQUARE };
void scale_freg(instgenattribute* st, int reg, fp_scale factor);
// Whether op on doubles is computed with scale_freg around it.
bool is_scaled_double_op(int op);
// sreg on top, treg anywhere below it, or treg on top and sreg below (a
// copy of sreg is then pushed and dropped); the Java maximum or minimum
// ends in treg's position.
void gen_fmax_fr_fr(instgenattribute* st, int treg, int sreg);
void gen_fmin_fr_fr(instgenattribute* st, int treg, int sreg);
void gen_frem_fr_fr(instgenattribute* st, int op, int treg, int sreg, int pop);

// ---------------------------------------------------------------- conversions
// The recovery records of one pass (the method information's list).
void reset_fop_recovery_list(methodinformation* minfo);
void record_fop_recovery(instgenattribute* st, int32_t spill, int kind);
// The out-of-line code that asks the run time for the Java result of a
// float-to-integer store the x87 could not make.
void gen_fop_recovery_section(instgenattribute* st);
// The section in either pass (the sizing pass counts the bytes the
// records asked for).
void emit_fop_recovery_section(instgenattribute* st);
// The top register src (it stays) converted toward zero into the integer
// register dst (manager index), or into the pair lo/hi; the value is
// stored in the spill area, or without one in 8 bytes below ESP.
void gen_fr_to_int(instgenattribute* st, int src, int dst);
void gen_fr_to_long(instgenattribute* st, int src, int lo, int hi);
// Out-of-line bytes a recovery record adds, at most.
int fop_recovery_size(int kind);

}  // namespace torvane
