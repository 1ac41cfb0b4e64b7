// The dispatch rows of the conversion, floating-point, long, field, array,
// allocation, type-check, monitor and exception generators.
#include "jit/torvane/quadruples/opb_codes.h"
#include "jit/torvane/x86/blocks/gen_blocks.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/frames/gen_frame.h"
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_long_ops.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/rows/gen_rows.h"

namespace torvane {
namespace {

// A long travels as two operands, its low and high halves. Load, constant and store all come here,
// since each only moves a pair. Passing nullptr for the second source pair tells set_long_oprnds
// that the quadruple has none to fetch.
int longMove(quad_context& q) {
  oprnd tl, th, sl, sh;
  set_long_oprnds(q.st, q.quad, &tl, &th, &sl, &sh, nullptr, nullptr);
  gen_long_move(q.st, &tl, &th, &sl, &sh, q.quad);
  return QUAD_GENERATED;
}

// Only negation and absolute value are built. The operation is checked before the operands are
// fetched, so a refusal returns QUAD_NOT_BUILT with no generator called.
int longUnary(quad_context& q) {
  const int op = (*q.quad)->operand;
  if (op != OPB_NEG && op != OPB_ABS) return QUAD_NOT_BUILT;
  oprnd tl, th, sl, sh;
  set_long_oprnds(q.st, q.quad, &tl, &th, &sl, &sh, nullptr, nullptr);
  gen_long_unary(q.st, op, &tl, &th, &sl, &sh, q.quad);
  return QUAD_GENERATED;
}

int longBinary(quad_context& q) {
  const int op = (*q.quad)->operand;
  // The range test rests on the numbering of the OPB codes: whatever lies between OPB_AND and
  // OPB_MIN is accepted. A code added or moved inside that span would reach gen_long_binary
  // unasked.
  const bool pair = op == OPB_ADD || op == OPB_SUB || (op >= OPB_AND && op <= OPB_MIN);
  // Multiplication, division and remainder take a separate generator. An operation in neither
  // group is refused below, so the else branch further down sees pair operations alone.
  const bool helper = op == OPB_MUL || op == OPB_DIV || op == OPB_REM;
  if (!pair && !helper) return QUAD_NOT_BUILT;
  oprnd tl, th, s1l, s1h, s2l, s2h;
  set_long_oprnds(q.st, q.quad, &tl, &th, &s1l, &s1h, &s2l, &s2h);
  if (helper)
    gen_long_muldivrem(q.st, op, &tl, &th, &s1l, &s1h, &s2l, &s2h);
  else
    gen_long_binary(q.st, op, &tl, &th, &s1l, &s1h, &s2l, &s2h, q.quad);
  return QUAD_GENERATED;
}

int longShift(quad_context& q) {
  const int op = (*q.quad)->operand;
  if (op != OPB_SHL && op != OPB_SHR && op != OPB_USHR) return QUAD_NOT_BUILT;
  oprnd tl, th, sl, sh, count;
  set_long_oprnds(q.st, q.quad, &tl, &th, &sl, &sh, nullptr, nullptr);
  // The value shifted is a long but the count is a single int, so the operands come from two
  // calls. The count sits in the second source position.
  set_int_oprnds(q.st, q.quad, nullptr, nullptr, &count);
  gen_long_shift(q.st, op, &tl, &th, &sl, &sh, &count, q.quad);
  return QUAD_GENERATED;
}

int longCompare(quad_context& q) {
  oprnd t, s1l, s1h, s2l, s2h;
  // The operands are of two kinds: the result is an int, while both sources are long pairs. Each
  // setter is given nullptr for the places the other one fills.
  set_int_oprnds(q.st, q.quad, &t, nullptr, nullptr);
  set_long_oprnds(q.st, q.quad, nullptr, nullptr, &s1l, &s1h, &s2l, &s2h);
  gen_long_cmp(q.st, &t, &s1l, &s1h, &s2l, &s2h, q.quad);
  return QUAD_GENERATED;
}

int longCompareJump(quad_context& q) {
  oprnd s1l, s1h, s2l, s2h;
  set_long_oprnds(q.st, q.quad, nullptr, nullptr, &s1l, &s1h, &s2l, &s2h);
  // A branch reversed to fall through is written back into this
  // quadruple, so that the second pass generates the same jump.
  q.st->cmp_codeattr_idx = q.index;
  // The condition goes in as the quadruple holds it, with the block and its follower, so any
  // reversal is left to the generator. fpCompareJump does that step itself.
  gen_long_cmp_jmp(q.st, (*q.quad)->operand, &s1l, &s1h, &s2l, &s2h, 0, q.bbidx, q.next_dfs, q.quad);
  return QUAD_GENERATED;
}

int fpMove(quad_context& q) {
  oprnd t, s1;
  set_fp_oprnds(q.st, q.quad, &t, &s1, nullptr);
  // The check needs the decoded source, so it follows set_fp_oprnds, but it must precede the
  // generator: QUAD_NOT_BUILT is returned before gen_fmove runs.
  if (!fp_stack_fits(q.st, {&s1})) return QUAD_NOT_BUILT;
  // The generator's result is passed back to the caller through q.consumed. No other row function
  // here sets it, so it must not be dropped when this call changes.
  q.consumed = gen_fmove(q.st, &t, &s1, q.quad);
  return QUAD_GENERATED;
}

int fpBinary(quad_context& q) {
  const int op = (*q.quad)->operand;
  const bool built = op == OPB_ADD || op == OPB_SUB || op == OPB_MUL || op == OPB_DIV || op == OPB_REM ||
                     op == OPB_IEEEREM || op == OPB_MAX || op == OPB_MIN;
  if (!built) return QUAD_NOT_BUILT;
  oprnd t, s1, s2;
  set_fp_oprnds(q.st, q.quad, &t, &s1, &s2);
  if (!fp_stack_fits(q.st, {&s1, &s2})) return QUAD_NOT_BUILT;
  gen_fop2(q.st, op, &t, &s1, &s2, q.quad);
  return QUAD_GENERATED;
}

int fpUnary(quad_context& q) {
  const int op = (*q.quad)->operand;
  // Rounding to an integer: rint by frndint, floor and ceil by the run
  // time's rounding routines, which set the rounding direction around it.
  const bool built = op == OPB_NEG || op == OPB_ABS || op == OPB_SQRT || op == OPB_RINT || op == OPB_FLOOR ||
                     op == OPB_CEIL;
  if (!built) return QUAD_NOT_BUILT;
  oprnd t, s1;
  set_fp_oprnds(q.st, q.quad, &t, &s1, nullptr);
  if (!fp_stack_fits(q.st, {&s1})) return QUAD_NOT_BUILT;
  gen_fop1(q.st, op, &t, &s1, q.quad);
  return QUAD_GENERATED;
}

// Target and source belong to different operand kinds, so each setter fills one of them. The x87
// check names the floating source alone, as the int target takes no place there.
int fpToInt(quad_context& q) {
  oprnd t, s1;
  set_int_oprnds(q.st, q.quad, &t, nullptr, nullptr);
  set_fp_oprnds(q.st, q.quad, nullptr, &s1, nullptr);
  if (!fp_stack_fits(q.st, {&s1})) return QUAD_NOT_BUILT;
  gen_fp_to_int(q.st, &t, &s1, q.quad);
  return QUAD_GENERATED;
}

int fpToLong(quad_context& q) {
  oprnd tl, th, s1;
  set_long_oprnds(q.st, q.quad, &tl, &th, nullptr, nullptr, nullptr, nullptr);
  set_fp_oprnds(q.st, q.quad, nullptr, &s1, nullptr);
  if (!fp_stack_fits(q.st, {&s1})) return QUAD_NOT_BUILT;
  gen_fp_to_long(q.st, &tl, &th, &s1, q.quad);
  return QUAD_GENERATED;
}

int intToFp(quad_context& q) {
  oprnd t, s1;
  set_fp_oprnds(q.st, q.quad, &t, nullptr, nullptr);
  set_int_oprnds(q.st, q.quad, nullptr, &s1, nullptr);
  // The source is an integer, so no operand can already be on the x87 stack. The empty list asks
  // just for room for the result.
  if (!fp_stack_fits(q.st, {})) return QUAD_NOT_BUILT;
  gen_int_to_fp(q.st, &t, &s1, q.quad);
  return QUAD_GENERATED;
}

int longToFp(quad_context& q) {
  oprnd t, sl, sh;
  set_fp_oprnds(q.st, q.quad, &t, nullptr, nullptr);
  set_long_oprnds(q.st, q.quad, nullptr, nullptr, &sl, &sh, nullptr, nullptr);
  if (!fp_stack_fits(q.st, {})) return QUAD_NOT_BUILT;
  gen_long_to_fp(q.st, &t, &sl, &sh, q.quad);
  return QUAD_GENERATED;
}

int fpCompare(quad_context& q) {
  // 6: fcmpg (a NaN compares greater), 4: fcmpl (less).
  const int kind = (*q.quad)->operand;
  if (kind != 4 && kind != 6) return QUAD_NOT_BUILT;
  oprnd t, s1, s2;
  set_int_oprnds(q.st, q.quad, &t, nullptr, nullptr);
  set_fp_oprnds(q.st, q.quad, nullptr, &s1, &s2);
  if (!fp_stack_fits(q.st, {&s1, &s2})) return QUAD_NOT_BUILT;
  // The third argument's sign is the answer a NaN gives: kind 6 passes 1 (greater), kind 4 passes
  // -1 (less).
  gen_fcmp2(q.st, kind == 6 ? 1 : -1, &t, &s1, &s2, q.quad);
  return QUAD_GENERATED;
}

int fpCompareJump(quad_context& q) {
  // The NaN kind is read from operand2 here, because operand holds the jump condition. In
  // fpCompare, which has no condition, the kind is in operand.
  const int kind = (*q.quad)->operand2;
  if (kind != 4 && kind != 6) return QUAD_NOT_BUILT;
  oprnd s1, s2;
  set_fp_oprnds(q.st, q.quad, nullptr, &s1, &s2);
  if (!fp_stack_fits(q.st, {&s1, &s2})) return QUAD_NOT_BUILT;
  // This must be set before reverse_jump, which may write the reversed condition back into the
  // quadruple at this index.
  q.st->cmp_codeattr_idx = q.index;
  int cond = (*q.quad)->operand;
  int target = q.st->BB_tbl[q.bbidx]->fwd_entry[1];
  // If the taken target is the block laid out next, the jump is turned round so that this path
  // falls through. With fwd_entry[1] and next_dfs both 7, the condition is reversed and the target
  // is read again, since the old value 7 no longer names where to jump.
  if (target == q.next_dfs) {
    cond = reverse_jump(q.st, cond, q.bbidx, q.next_dfs);
    target = q.st->BB_tbl[q.bbidx]->fwd_entry[1];
  }
  // The generator picks the condition codes and calls back for each jump it wants, so the target
  // must be final by now. The lambda captures locals by reference and must not outlive this call.
  gen_fcmp2_branch(q.st, kind == 6 ? 1 : -1, cond, s1, s2,
                   [&](int c) { gen_bb_jump(q.st, c, target, q.bbidx, q.next_dfs, 0); }, q.quad);
  return QUAD_GENERATED;
}

int fpReturn(quad_context& q) {
  oprnd s1;
  set_fp_oprnds(q.st, q.quad, nullptr, &s1, nullptr);
  if (!fp_stack_fits(q.st, {&s1})) return QUAD_NOT_BUILT;
  gen_return_fp(q.st, &s1, q.quad);
  // The block's registers are finalised after the return value is generated, as gen_return_fp
  // still needs s1 where the register state says it is.
  BB_reg_finalize(q.st, q.bbidx, -1, 0);
  return QUAD_GENERATED;
}

int longToInt(quad_context& q) {
  oprnd t, sl, sh;
  set_int_oprnds(q.st, q.quad, &t, nullptr, nullptr);
  set_long_oprnds(q.st, q.quad, nullptr, nullptr, &sl, &sh, nullptr, nullptr);
  // Java's narrowing keeps the low 32 bits: 0x100000005 becomes 5.
  gen_l2i(q.st, &t, &sl, &sh);
  return QUAD_GENERATED;
}

}  // namespace

// Float and double opcodes share one function per operation, so the generators must learn the
// width from the operands or the quadruple. The row with the null function ends the table; new
// rows go before it.
const quad_row kMoreRows[] = {
    {OPC_LLOAD, longMove},
    {OPC_LCONST, longMove},
    {OPC_LSTORE, longMove},
    {OPC_LOP1, longUnary},
    {OPC_LOP2, longBinary},
    {OPC_LOP15, longShift},
    {OPC_LCMP2, longCompare},
    {OPC_LCMP2_JMP, longCompareJump},
    {OPC_L2I, longToInt},
    {OPC_FLOAD, fpMove},
    {OPC_FCONST, fpMove},
    {OPC_FSTORE, fpMove},
    {OPC_FMOVE, fpMove},
    {OPC_DLOAD, fpMove},
    {OPC_DCONST, fpMove},
    {OPC_DSTORE, fpMove},
    {OPC_DMOVE, fpMove},
    {OPC_F2D, fpMove},
    {OPC_D2F, fpMove},
    {OPC_FOP2, fpBinary},
    {OPC_DOP2, fpBinary},
    {OPC_FOP1, fpUnary},
    {OPC_DOP1, fpUnary},
    {OPC_FCMP2, fpCompare},
    {OPC_DCMP2, fpCompare},
    {OPC_FCMP2_JMP, fpCompareJump},
    {OPC_DCMP2_JMP, fpCompareJump},
    {OPC_I2F, intToFp},
    {OPC_I2D, intToFp},
    {OPC_L2F, longToFp},
    {OPC_L2D, longToFp},
    {OPC_F2I, fpToInt},
    {OPC_D2I, fpToInt},
    {OPC_F2L, fpToLong},
    {OPC_D2L, fpToLong},
    {OPC_FRETURN, fpReturn},
    {OPC_DRETURN, fpReturn},
    {0, nullptr},
};

}  // namespace torvane
