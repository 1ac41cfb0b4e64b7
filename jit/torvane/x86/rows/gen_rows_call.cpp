// The dispatch rows of calls: argument copies, the invokes, the
// method-table and method-block loads and the explicit null probe.
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_int_ops.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/objects/gen_objects.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/rows/gen_rows.h"

namespace torvane {

namespace {

codeattribute* quadOf(quad_context& q) { return *q.quad; }

int rowArgcopy(quad_context& q) {
  oprnd t, s1;
  set_int_oprnds(q.st, q.quad, &t, &s1, nullptr);
  q.st->argcopy_started = 1;
  return gen_argcopy_checked(q.st, &t, &s1, q.quad);
}

// Each half of a long is one argument word.
int rowLongArgcopy(quad_context& q) {
  oprnd tl, th, sl, sh;
  set_long_oprnds(q.st, q.quad, &tl, &th, &sl, &sh, nullptr, nullptr);
  q.st->argcopy_started = 1;
  const int low = gen_argcopy_checked(q.st, &tl, &sl);
  return low != QUAD_GENERATED ? low : gen_argcopy_checked(q.st, &th, &sh);
}

int rowFpArgcopy(quad_context& q) {
  oprnd t, s1;
  set_fp_oprnds(q.st, q.quad, &t, &s1, nullptr);
  q.st->argcopy_started = 1;
  return gen_fp_argcopy(q.st, &t, &s1, quad_opcode(quadOf(q)) == OPC_DARGCOPY, q.quad);
}

int rowInvoke(quad_context& q) {
  const codeattribute* c = quadOf(q);
  const int opc = quad_opcode(c);
  oprnd t = vacant_oprnd(), th = vacant_oprnd(), block = vacant_oprnd();
  if (opc == OPC_LINVOKE)
    set_long_oprnds(q.st, q.quad, &t, &th, nullptr, nullptr, nullptr, nullptr);
  else if (opc == OPC_FINVOKE || opc == OPC_DINVOKE)
    set_fp_oprnds(q.st, q.quad, &t, nullptr, nullptr);
  else if (opc != OPC_VINVOKE)
    set_int_oprnds(q.st, q.quad, &t, nullptr, nullptr);
  // A virtual call's operand list starts with the callee's method block.
  const uint32_t kind = quad_subopcode(c);
  if (kind >= INVOKE_OP_VIRTUAL && kind <= INVOKE_OP_VIRTUAL_OBJECT_QUICK && c->q.list)
    set_int_oprnd(q.st, q.quad, &block, *c->q.list);
  // A super call to a class not initialised when the caller compiles: the
  // class-initialisation site first, a no-op once the class is (its stub
  // keeps the registers; no x87 values may be live across it).
  if (jvm::ClassClass* cls = super_call_class_to_initialise(q.st, c); cls && !fp_stack_entries_live(q.st))
    gen_clsinitialize(q.st, cls);
  return gen_invoke_any(q.st, q.quad, &block, &t, &th);
}

int rowMethodTableLoad(quad_context& q) {
  oprnd t, s1;
  set_int_oprnds(q.st, q.quad, &t, &s1, nullptr);
  return gen_methodtableload(q.st, &t, &s1, q.quad);
}

int rowMethodBlockLoad(quad_context& q) {
  oprnd t, s1, s2;
  set_int_oprnds(q.st, q.quad, &t, &s1, &s2);
  return gen_methodblockload(q.st, &t, &s1, &s2, q.quad);
}

}  // namespace

const quad_row kCallRows[] = {
    {OPC_IARGCOPY, rowArgcopy},
    {OPC_AARGCOPY, rowArgcopy},
    {OPC_LARGCOPY, rowLongArgcopy},
    {OPC_FARGCOPY, rowFpArgcopy},
    {OPC_DARGCOPY, rowFpArgcopy},
    {OPC_IINVOKE, rowInvoke},
    {OPC_AINVOKE, rowInvoke},
    {OPC_LINVOKE, rowInvoke},
    {OPC_FINVOKE, rowInvoke},
    {OPC_DINVOKE, rowInvoke},
    {OPC_VINVOKE, rowInvoke},
    {OPC_METHODTABLELOAD, rowMethodTableLoad},
    {OPC_METHODBLOCKLOAD, rowMethodBlockLoad},
    {0, nullptr},
};

}  // namespace torvane
