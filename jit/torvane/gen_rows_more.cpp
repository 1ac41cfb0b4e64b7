// The dispatch rows of the conversion, floating-point, long, field, array,
// allocation, type-check, monitor and exception generators.
#include "jit/torvane/gen_generators.h"
#include "jit/torvane/gen_long_ops.h"
#include "jit/torvane/gen_operands.h"
#include "jit/torvane/opb_codes.h"

namespace torvane {
namespace {

int longMove(quad_context& q) {
  oprnd tl, th, sl, sh;
  set_long_oprnds(q.st, q.quad, &tl, &th, &sl, &sh, nullptr, nullptr);
  gen_long_move(q.st, &tl, &th, &sl, &sh, q.quad);
  return QUAD_GENERATED;
}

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
  const bool pair = op == OPB_ADD || op == OPB_SUB || (op >= OPB_AND && op <= OPB_MIN);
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
  set_int_oprnds(q.st, q.quad, nullptr, nullptr, &count);
  gen_long_shift(q.st, op, &tl, &th, &sl, &sh, &count, q.quad);
  return QUAD_GENERATED;
}

int longCompare(quad_context& q) {
  oprnd t, s1l, s1h, s2l, s2h;
  set_int_oprnds(q.st, q.quad, &t, nullptr, nullptr);
  set_long_oprnds(q.st, q.quad, nullptr, nullptr, &s1l, &s1h, &s2l, &s2h);
  gen_long_cmp(q.st, &t, &s1l, &s1h, &s2l, &s2h, q.quad);
  return QUAD_GENERATED;
}

int longCompareJump(quad_context& q) {
  oprnd s1l, s1h, s2l, s2h;
  set_long_oprnds(q.st, q.quad, nullptr, nullptr, &s1l, &s1h, &s2l, &s2h);
  gen_long_cmp_jmp(q.st, (*q.quad)->operand, &s1l, &s1h, &s2l, &s2h, 0, q.bbidx, q.next_dfs, q.quad);
  return QUAD_GENERATED;
}

int longToInt(quad_context& q) {
  oprnd t, sl, sh;
  set_int_oprnds(q.st, q.quad, &t, nullptr, nullptr);
  set_long_oprnds(q.st, q.quad, nullptr, nullptr, &sl, &sh, nullptr, nullptr);
  gen_l2i(q.st, &t, &sl, &sh);
  return QUAD_GENERATED;
}

}  // namespace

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
    {0, nullptr},
};

}  // namespace torvane
