// The dispatch rows of the move, compare, branch, return, switch, call and
// integer generators.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/blocks/gen_blocks.h"
#include "jit/torvane/x86/branches/gen_branches.h"
#include "jit/torvane/x86/datatable/gen_datatable.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/frames/gen_frame.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_int_ops.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/rows/gen_rows.h"

#include <cstdio>

namespace torvane {

namespace {

// Turns move, control-flow and integer quadruples into calls of their generators. A typical row
// resolves the quadruple's operands into oprnd values, hands them to a generator and answers
// QUAD_GENERATED, or another code when nothing usable was produced. The tables at the end bind
// opcodes to rows, and find_quad_row reads them. Rows that end a block also deal with register
// state: the value and void returns finalize it after their code, and a compare may adapt it
// between the comparison and the jump.
constexpr uint32_t ATTR_ADAPT_TARGET_FIRST = 0x8000000;
// Tested on bb->attr2, while the constant above belongs to bb->attr; the two words must not be
// mixed up.
constexpr uint32_t ATTR2_ADAPT_FALL_FIRST = 0x80;

codeattribute* quadOf(const quad_context& q) { return *q.quad; }

int rowOthers(quad_context& q) {
  const uint32_t kind = quad_subopcode(quadOf(q));
  switch (kind) {
    case OTHERS_OP_RETURN:
      gen_return_void(q.st);
      // Runs after the return code is generated, as in rowIntReturn and rowLongReturn.
      BB_reg_finalize(q.st, q.bbidx, -1, 0);
      return QUAD_GENERATED;
    case OTHERS_OP_BREAKPOINT:
    // No code is emitted, and that counts as success.
    case OTHERS_OP_NOP: return QUAD_GENERATED;
    case OTHERS_OP_RET: {
      oprnd s1;
      // The arguments are target, first source, second source; null marks an operand this
      // quadruple does not supply.
      set_int_oprnds(q.st, q.quad, nullptr, &s1, nullptr);
      gen_ret(q.st, &s1, q.bbidx);
      return QUAD_GENERATED;
    }
    default:
      // A quadruple the quadruple phase never hands over: the compile fails.
      fprintf(stderr, "Bad SUBOPCODE for OPC_OTHER no=%d\n", int(kind));
      jit_pass_code_printf(q.st, "Bad SUBOPCODE for OPC_OTHER no=%d\n", int(kind));
      return QUAD_FAILED;
  }
}

// Int and reference loads, constants, stores and moves share this row, since each is a one-word
// copy from s1 to t.
int rowIntMove(quad_context& q) {
  oprnd t, s1;
  set_int_oprnds(q.st, q.quad, &t, &s1, nullptr);
  gen_imove(q.st, &t, &s1, 1);
  return QUAD_GENERATED;
}

int rowPindown(quad_context& q) {
  oprnd t, s1;
  set_int_oprnds(q.st, q.quad, &t, &s1, nullptr);
  gen_pindown(q.st, &t, &s1);
  return QUAD_GENERATED;
}

int rowIop2(quad_context& q) {
  oprnd t, s1, s2;
  set_int_oprnds(q.st, q.quad, &t, &s1, &s2);
  // The operation itself is in the quadruple's operand field. The generator's answer is passed on
  // unchanged, so it can still decline the quadruple.
  return gen_iop2_checked(q.st, quadOf(q)->operand, &t, &s1, &s2, q.quad);
}

int rowIop1(quad_context& q) {
  oprnd t, s1;
  set_int_oprnds(q.st, q.quad, &t, &s1, nullptr);
  return gen_iop1_checked(q.st, quadOf(q)->operand, &t, &s1, q.quad);
}

// A compare and its conditional branch.
int rowCompare(quad_context& q) {
  instgenattribute* st = q.st;
  codeattribute* c = quadOf(q);
  bbattribute* bb = st->BB_tbl[q.bbidx];
  // word[1] repeats the branch target, which must be successor 1; successor 0 is the path taken
  // when the condition fails.
  const int skip = int32_t(c->word[1]);
  JIT_CHECK(skip == bb->fwd_entry[1]);
  const int fall = bb->fwd_entry[0];
  st->cmp_codeattr_idx = q.index;
  int cond = c->operand;
  oprnd s1, s2;
  const uint8_t opc = quad_opcode(c);
  if (opc == OPC_ICMP1 || opc == OPC_ACMP1) {
    set_int_oprnds(st, q.quad, nullptr, &s1, nullptr);
    // The one-operand compares test against zero, so a literal 0 stands in as the second operand
    // and the rest of the row is shared.
    s2 = oprnd{OP_RAWIMMEDIATE, DATA_INT, 0, 0, nullptr};
  } else {
    set_int_oprnds(st, q.quad, nullptr, &s1, &s2);
    // An x86 compare takes an immediate only as its second operand, so a lone constant on the left
    // changes places. The condition is mirrored to match: 5 < x becomes x > 5. Two constants keep
    // their order.
    if (is_op_immediate(s1) && !is_op_immediate(s2)) {
      std::swap(s1, s2);
      if (!quad_unresolved(c)) cond = swap_jmp_cond(cond);
    }
  }
  gen_icmp(st, &s1, &s2, q.quad, 1);
  // The first block passed is the path whose register state is settled first. If both bits are set
  // the fall-through path wins; if neither is set nothing is adapted here.
  if (bb->attr2 & ATTR2_ADAPT_FALL_FIRST)
    BB_change_register_info_before_branch(st, q.bbidx, fall, skip);
  else if (bb->attr & ATTR_ADAPT_TARGET_FIRST)
    BB_change_register_info_before_branch(st, q.bbidx, skip, fall);
  // Comes last because the jump depends on the result of the comparison above.
  gen_bb_jump(st, cond, skip, q.bbidx, q.next_dfs, 0);
  return QUAD_GENERATED;
}

// A select of one of two values by a compare.
int rowSelect(quad_context& q) {
  oprnd t, list[4];
  set_int_oprnds(q.st, q.quad, &t, nullptr, nullptr);
  // The target comes from the quadruple's own fields, the other four operands from its list.
  set_oprnd_list(q.st, q.quad, list, 4);
  gen_icmove(q.st, &t, list, q.quad);
  return QUAD_GENERATED;
}

int rowGoto(quad_context& q) {
  bbattribute* bb = q.st->BB_tbl[q.bbidx];
  // A goto has one successor, and that successor is the jump target.
  JIT_CHECK(bb->n_fwd_entry == 1);
  gen_bb_jump(q.st, JMP_UNCOND, bb->fwd_entry[0], q.bbidx, q.next_dfs, 1);
  return QUAD_GENERATED;
}

int rowIntReturn(quad_context& q) {
  oprnd s1;
  set_int_oprnds(q.st, q.quad, nullptr, &s1, nullptr);
  // A value whose definition is a memory operand is returned through the memory form; otherwise s1
  // is returned as an ordinary operand. Both forms need the finalize that follows.
  if (get_memoprnd_def(q.st, q.quad, s1))
    gen_return_int_memop(q.st, &s1, q.quad);
  else
    gen_return_int(q.st, &s1);
  BB_reg_finalize(q.st, q.bbidx, -1, 0);
  return QUAD_GENERATED;
}

int rowLocalCopy(quad_context& q) {
  oprnd t, s1;
  set_int_oprnds(q.st, q.quad, &t, &s1, nullptr);
  gen_localcopy(q.st, &t, &s1);
  return QUAD_GENERATED;
}

int rowSwitch(quad_context& q) {
  oprnd s1;
  set_int_oprnds(q.st, q.quad, nullptr, &s1, nullptr);
  const int result = quad_subopcode(quadOf(q)) == SWITCH_OP_TABLE ? gen_tableswitch(q.st, &s1, q.quad, q.next_dfs)
                                                                  : gen_lookupswitch(q.st, &s1, q.quad, q.next_dfs);
  // The last use of the selector is released only after success: the generator still needs its
  // register, and a failing answer goes back with that release not done.
  if (result != QUAD_GENERATED) return result;
  invalidate_lastuse_reg(q.st, s1);
  return QUAD_GENERATED;
}

int rowTableLoad(quad_context& q) {
  oprnd t, s1;
  set_int_oprnds(q.st, q.quad, &t, &s1, nullptr);
  gen_ldctable(q.st, int(quad_subopcode(quadOf(q))), &t, nullptr, &s1, q.quad);
  return QUAD_GENERATED;
}

// Quadruples the quadruple phase never hands to emission: the message, and
// the compile fails (the method runs interpreted; the process goes on).
int rowUnexpected(quad_context& q) {
  const int opc = quad_opcode(quadOf(q));
  fprintf(stderr, "Unexpected Bytecode %d\n", opc);
  jit_pass_code_printf(q.st, "Unexpected Bytecode %d\n", opc);
  return QUAD_FAILED;
}

// Fails the compile as rowUnexpected does, but the pass listing also gets the quadruple's bytecode
// offset.
int rowBadSingle(quad_context& q) {
  const codeattribute* c = quadOf(q);
  const int opc = quad_opcode(c);
  fprintf(stderr, "Bad Single OPCODE found (opcode no=%d)\n", opc);
  jit_pass_code_printf(q.st, "Bad Single OPCODE found (opcode no=%d at %x)\n", opc, unsigned(c->bc_offset));
  return QUAD_FAILED;
}

int rowLongLocalCopy(quad_context& q) {
  oprnd tl, th, sl, sh;
  // Both halves are resolved before either is copied, in the order target low, target high, source
  // low, source high.
  set_long_oprnds(q.st, q.quad, &tl, &th, &sl, &sh, nullptr, nullptr);
  // A half that travels in memory is already in its slot.
  gen_localcopy(q.st, &th, &sh);
  gen_localcopy(q.st, &tl, &sl);
  return QUAD_GENERATED;
}

int rowLongReturn(quad_context& q) {
  oprnd low, high;
  set_long_oprnds(q.st, q.quad, nullptr, nullptr, &low, &high, nullptr, nullptr);
  // Only a local or an immediate low half is handled. Anything else is declined before return code
  // is generated.
  if (!is_op_local(low) && !is_op_immediate(low)) return QUAD_NOT_BUILT;
  // The memory form is given the low operand alone; the other form needs both halves.
  if (get_memoprnd_def(q.st, q.quad, low))
    gen_return_long_memop(q.st, &low, q.quad);
  else
    gen_return_long(q.st, &low, &high);
  BB_reg_finalize(q.st, q.bbidx, -1, 0);
  return QUAD_GENERATED;
}

int rowNullCheck(quad_context& q) {
  oprnd s1;
  set_int_oprnds(q.st, q.quad, nullptr, &s1, nullptr);
  // Bit 0 of flags2 asks for a test in the code. Without it no test is emitted, but the operand's
  // last use is still recorded, or its register could stay held for a value nobody reads again.
  if (quadOf(q)->q.flags2 & 0x1) {
    gen_nullcheck_explicit(q.st, &s1);
    return QUAD_GENERATED;
  }
  invalidate_lastuse_reg(q.st, s1);
  return QUAD_GENERATED;
}

}  // namespace

// find_quad_row reads this set first and keeps the first row of an opcode, so a row here hides one
// for the same opcode in any later set. Giving OPC_LCMOVE_I a generator elsewhere, for example,
// has no effect while its rowBadSingle row stands here. The scan stops at the null generate, so
// new rows go above that last line.
const quad_row kMoveControlRows[] = {
    {OPC_OTHERS, rowOthers},
    {OPC_ILOAD, rowIntMove},
    {OPC_ICONST, rowIntMove},
    {OPC_ISTORE, rowIntMove},
    {OPC_ALOAD, rowIntMove},
    {OPC_ACONST, rowIntMove},
    {OPC_ASTORE, rowIntMove},
    {OPC_IMOVE, rowIntMove},
    {OPC_AMOVE, rowIntMove},
    {OPC_PINDOWN, rowPindown},
    {OPC_ICMP1, rowCompare},
    {OPC_ICMP2, rowCompare},
    {OPC_ACMP1, rowCompare},
    {OPC_ACMP2, rowCompare},
    {OPC_GOTO, rowGoto},
    {OPC_ICMOVE_I, rowSelect},
    {OPC_ACMOVE_I, rowSelect},
    {OPC_IRETURN, rowIntReturn},
    {OPC_ARETURN, rowIntReturn},
    {OPC_ILOCALCOPY, rowLocalCopy},
    {OPC_LLOCALCOPY, rowLongLocalCopy},
    {OPC_LRETURN, rowLongReturn},
    {OPC_ALOCALCOPY, rowLocalCopy},
    {OPC_NULLCHECK, rowNullCheck},
    {OPC_SWITCH, rowSwitch},
    {OPC_LDCTABLE, rowTableLoad},
    {OPC_IINC, rowUnexpected},
    {OPC_POP, rowUnexpected},
    {OPC_POP2, rowUnexpected},
    {OPC_DUP, rowUnexpected},
    {OPC_DUP2, rowUnexpected},
    {OPC_DUPX1, rowUnexpected},
    {OPC_DUP2X1, rowUnexpected},
    {OPC_DUPX2, rowUnexpected},
    {OPC_DUP2X2, rowUnexpected},
    {OPC_SWAP, rowUnexpected},
    {OPC_POPN, rowUnexpected},
    {OPC_STLD, rowUnexpected},
    {OPC_SIZELOAD, rowUnexpected},
    {OPC_CLSRESOLVE, rowUnexpected},
    {OPC_SLRESTORE_O, rowBadSingle},
    {OPC_SDRESTORE_O, rowBadSingle},
    {OPC_BASELOAD, rowBadSingle},
    {OPC_OBJECTNULLIFY, rowBadSingle},
    {OPC_LOADHIGHWORD, rowBadSingle},
    {OPC_LOADLOWWORD, rowBadSingle},
    {OPC_LOCKNFLAGS, rowBadSingle},
    {OPC_ARRAYOBJ, rowBadSingle},
    {OPC_MEMSYNC, rowBadSingle},
    {OPC_SYNCCLSENTER_O, rowBadSingle},
    {OPC_SYNCCLSEXIT_O, rowBadSingle},
    {OPC_AREGCOPY, rowBadSingle},
    {OPC_IREGCOPY, rowBadSingle},
    {OPC_LREGCOPY, rowBadSingle},
    {OPC_FREGCOPY, rowBadSingle},
    {OPC_DREGCOPY, rowBadSingle},
    {OPC_LCMOVE_I, rowBadSingle},
    {OPC_FCMOVE_I, rowBadSingle},
    {OPC_DCMOVE_I, rowBadSingle},
    {0, nullptr},
};

// One row serves each operand shape, two sources or one. The particular operation is chosen inside
// the generator, so a new integer operation of either shape needs no row of its own.
const quad_row kIntegerRows[] = {
    {OPC_IOP2, rowIop2},
    {OPC_IOP1, rowIop1},
    {0, nullptr},
};

}  // namespace torvane
