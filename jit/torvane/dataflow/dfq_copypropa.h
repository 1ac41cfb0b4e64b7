// Copy and constant propagation on quadruples: the per-local knowledge of
// the local walk, the facts it derives for each source operand, and the
// constant evaluation it hands quadruples to (folding of integer, long,
// float and double operations and conversions, of bound checks and of
// compare-and-branch quadruples whose outcome is known).
#pragma once

#include "jit/torvane/quadruples/bb_access.h"

#include <cstdint>

namespace torvane {

struct methodinformation;
struct dfa_attr;

// The pass's trace is written (debug level above 19, dataflow dumps on, a
// trace file open and the thread filter passing).
bool copypropa_trace_on(const methodinformation* minfo);
// A unit's class, type and data, its flags kept.
inline void copypropa_set_unit(unit& u, uint16_t type, uint16_t mc, uint16_t data) {
  u.tag = uint16_t((u.tag & 0xFF00) | type << 4 | mc);
  u.data = data;
}

// What a source operand is known to be.
enum copy_kind : uint32_t {
  tag_none = 0,
  tag_local = 1,             // the value of this local
  tag_constant = 2,          // an int constant (a small literal of another type: its integral value)
  tag_constant_addr = 3,     // the address of a constant-table item (a pool constant)
  tag_constant_addr_new = 4, // the address of an item of the generated constant table
};
struct operand_fact {
  uint32_t kind = tag_none;
  uint32_t value = 0;
};

// The process-wide switches of copy propagation, read from the environment
// on first use (DISABLE_CALC_CONST, DISABLE_PROPAGATE_BETWEEN_BB,
// DISABLE_COPYPROPA_FINAL and, under the skip codes BBCOPYPROPA and
// BBCOPYFINAL, the block range DARU_SKIPBBFROM .. DARU_SKIPBBUPTO).
struct copypropa_settings {
  int disable_calc_const = -1;
  int disable_propagate_between_bb = -1;
  int disable_copypropa_final = -1;
  int skip_from = -1;
  int skip_upto = -1;
};
const copypropa_settings& copypropa_settings_get();
// Reads the environment again (tests change it between runs).
void copypropa_settings_reset();

// Skip codes of DARU_SKIPSUBOPT that concern copy propagation.
constexpr int SKIP_SELECT_QCOPYPROPA = 10;
constexpr int SKIP_SELECT_BBCOPYPROPA = 13;
constexpr int SKIP_SELECT_BBCOPYFINAL = 17;

// Replaces loads of instance and static fields along chains of blocks by
// the value last stored into or loaded from the field, and deletes stores
// of the value the field holds; no driver step runs it. Always 0.
int CopyPropaClassvar_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);

// Evaluates the computable quadruple at slot `index` of `block` whose
// sources are known as f1 and f2: folds it into a constant assignment, a
// move of one operand, a removed no-operation (a bound check that cannot
// fail, a branch that is never taken) or a goto, or orders the operands of
// a commutative operation. Nothing while DISABLE_CALC_CONST is set.
void calc_const(methodinformation* minfo, dfa_attr* dfa, int block, int index, operand_fact f1, operand_fact f2);
// A conditional move whose compared operands are constants becomes a move.
void fold_cmove_const(methodinformation* minfo, int block, int index);
// Decides the compare-and-branch quadruple ending the block: taken it
// becomes a goto, not taken a removed no-operation; the edge not followed
// leaves the block graph. 1 when folded, 0 when the condition code cannot
// be decided (nothing changed). c null for the compares with zero.
int fold_const_branch(methodinformation* minfo, int block, int index, const int32_t* b, const int32_t* c);

// One operand constant (first or second, the other null): 1 with the
// result when it is known; *identity set when the operation leaves the
// other operand unchanged.
int fold_iop2_identity(methodinformation* minfo, uint16_t op, int* identity, const int32_t* first, const int32_t* second, int32_t* result);

// Float and double folding in the language's arithmetic: only finite,
// normal (or zero) inputs and results. The binary folders may instead
// rewrite x / 2^k into x * 2^-k, x * 1 into a move and x * -1 into a
// negation (and then answer 0). Float results are bit patterns.
int fop2_div_to_mul(methodinformation* minfo, codeattribute* c, operand_fact a, operand_fact b, uint32_t* result);
int dop2_div_to_mul(methodinformation* minfo, codeattribute* c, operand_fact a, operand_fact b, double* result);
int fold_fop1_const(const codeattribute* c, operand_fact a, uint32_t* result);
int fold_dop1_const(const codeattribute* c, operand_fact a, double* result);

// The 64-bit value of a long or double constant-table item: this tree's
// items hold the high word first, as the class file's pool does.
uint64_t item_words64(uint32_t address);
// The address of an item holding the value (tag 4 float, 5 long, 6 double):
// the pool's own when it has one (*generated 0), else one entered into the
// method's generated table (*generated 1).
uint32_t constant_item(methodinformation* minfo, int tag, uint64_t value, int* generated);

}  // namespace torvane
