// Calls from compiled code: the argument copies into the argument
// registers and the outgoing slots, the register passing at the call, the
// direct call of a compiled static or special method and the result. A
// call with floating-point arguments, one that needs a binding at run time
// or a target not compiled yet is not generated here: the compile fails and
// the method runs interpreted.
#include "jit/torvane/bb_access.h"
#include "jit/torvane/frame_offsets.h"
#include "jit/torvane/gen_encoder.h"
#include "jit/torvane/gen_generators.h"
#include "jit/torvane/gen_int_ops.h"
#include "jit/torvane/gen_operands.h"
#include "jit/torvane/gencode_driver.h"
#include "jit/torvane/gencode_scheduling.h"
#include "jit/torvane/jit_debug.h"
#include "jit/torvane/reg_manager.h"

namespace torvane {

namespace {

constexpr uint32_t kPreservedRegs = 0x78;
constexpr int kPassedIntRegs = 3;

bool atLastUse(const oprnd& op) { return op.op_dunit && Get_lastuse_tag(op.op_dunit->tag); }

// The method a direct call reaches, or null when it is not known yet.
methodblock* directTarget(instgenattribute* st, const codeattribute* c) {
  const uint32_t kind = quad_subopcode(c);
  if (kind != INVOKE_OP_STATIC && kind != INVOKE_OP_STATIC_QUICK && kind != INVOKE_OP_NONVIRTUAL &&
      kind != INVOKE_OP_NONVIRTUAL_QUICK)
    return nullptr;
  if (quad_unresolved(c)) return nullptr;
  if (c->operand == 0) return reinterpret_cast<methodblock*>(uintptr_t(c->q.imm));
  jvm::cp_item_type* cp = st->mb->fb.clazz->constantpool;
  if (!cp || !(cp[0].type[c->operand] & 0x80)) return nullptr;
  return cp[c->operand].mb;
}

}  // namespace

uint32_t preserved_regs_at_invoke(instgenattribute*, codeattribute**) { return kPreservedRegs; }

int gen_argcopy_checked(instgenattribute* st, oprnd* t, oprnd* s1) {
  JIT_CHECK(is_op_stack(*t));
  if (!is_op_int_kind(*t) || is_op_stack(*s1)) return QUAD_NOT_BUILT;
  const int position = t->op_offset;
  if (position >= kPassedIntRegs) {
    // A word passed in memory: stored into its outgoing slot (operand-stack
    // slot `position`) from a register outside the argument registers.
    if (is_op_address(*s1)) return QUAD_NOT_BUILT;
    const int r = _set_rd_int_oprnd(st, *s1, ALL_INT_REGS & ~CALLER_SAVED_INT_REGS, 0, 0);
    gen_move_stack_ireg(st, position, r, 0, 0);
    _free_int_reg(st, r, 0, 0, 1);
    invalidate_lastuse_reg(st, *s1);
    return QUAD_GENERATED;
  }
  const uint32_t bit = 1u << position;
  int r;
  if (is_op_address(*s1)) {
    r = _alloc_int_reg(st, bit, 0);
    _gen_move_gr_i4(st, ireg_to_encoder(r), s1->op_offset);
  } else if (is_op_immediate(*s1) || atLastUse(*s1)) {
    r = _set_rd_int_oprnd(st, *s1, bit, 0, 0);
  } else {
    r = set_wt_int_oprnd(st, *s1, bit, 0, 0, 1);
  }
  JIT_CHECK(r == position);
  _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
  invalidate_lastuse_reg(st, *s1);
  return QUAD_GENERATED;
}

int gen_invoke_checked(instgenattribute* st, codeattribute** quad, oprnd* t) {
  const codeattribute* c = *quad;
  methodblock* target = directTarget(st, c);
  if (!target) return QUAD_NOT_BUILT;
  // A call of the method itself goes to the entry being generated.
  const bool self = target == st->mb;
  if (!self && (!(target->fb.access & jvm::ACC_MACHINE_COMPILED) || !target->CompiledCode)) return QUAD_NOT_BUILT;
  // Integer words only; the first three travel in registers, the rest in
  // the outgoing slots.
  const int nargs = c->operand2 & 0xFF;
  for (const char* p = target->fb.signature + 1; *p && *p != ')'; ++p)
    if (*p == 'F' || *p == 'D') return QUAD_NOT_BUILT;
  const int inRegisters = nargs < kPassedIntRegs ? nargs : kPassedIntRegs;
  // The argument words must sit in their registers; the entries leave the
  // operand stack with the call.
  uint32_t args = 0;
  for (int k = 0; k < inRegisters; ++k) {
    const oprnd entry{OP_STACK, DATA_INT, 0, k, nullptr};
    const int r = search_int_reg_of_oprnd(st, entry, 0);
    if (r < 0) return QUAD_NOT_BUILT;
    if (r != k) _set_rd_int_oprnd(st, entry, 1u << k, args, 0);
    args |= 1u << k;
  }
  // The volatile registers carrying no argument are written back and
  // released; so is the x87 stack.
  _flush_int_regs(st, CALLER_SAVED_INT_REGS & ~args, 0, 0, 0, 0, st->curr_bbidx);
  _flush_fp_regs(st, 0xffff, 0, 0, 0, 0, st->curr_bbidx);
  for (int k = 0; k < inRegisters; ++k) {
    st->curr_int_reg[k] = vacant_oprnd();
    set_curr_int_reg_flags(st, k, get_curr_int_reg_flags(st, k) & RF_USED);
  }
  st->int_stack_top = 0;
  close_cs_scope(st);
  // ESP just below the argument area when words travel in memory (the
  // encoder moves the stack-pointer offset with ESP); the caller takes the
  // area back after the call.
  const int32_t base = stack_slot_c_ofst(st, 0, 0) + 4;
  const bool memoryArgs = nargs > kPassedIntRegs;
  if (memoryArgs) {
    const int32_t want = base - 4 * nargs;
    const int32_t delta = want - st->md->current_sp_offset;
    if (delta < 0) _gen_ARITHMETIC_gr_i4(st, ARITH_SUB, ESP, -delta, SZ_DWORD);
    if (delta > 0) _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, ESP, delta, SZ_DWORD);
  }
  _gen_call_abs(st, self ? uint32_t(uintptr_t(st->md->own_entry)) : uint32_t(uintptr_t(target->CompiledCode)));
  if (memoryArgs && st->md->current_sp_offset != base)
    _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, ESP, base - st->md->current_sp_offset, SZ_DWORD);
  open_cs_scope(st);
  // The call destroyed the volatile registers; they hold nothing now.
  for (int r = 0; r < NUMBER_OF_INT_REG; ++r)
    if ((CALLER_SAVED_INT_REGS >> r) & 1) {
      st->curr_int_reg[r] = vacant_oprnd();
      set_curr_int_reg_flags(st, r, get_curr_int_reg_flags(st, r) & RF_USED);
    }
  if (t && !is_op_vacant(*t)) {
    set_curr_int_reg_flags(st, IREG_EAX, get_curr_int_reg_flags(st, IREG_EAX) | RF_USED | RF_IN_USE);
    _assoc_int_oprnd(st, *t, IREG_EAX, 0, 0);
  }
  st->argcopy_started = 0;
  return QUAD_GENERATED;
}

}  // namespace torvane
