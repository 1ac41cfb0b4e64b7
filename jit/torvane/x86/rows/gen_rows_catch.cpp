// The dispatch rows of the exception side: a handler block's first
// quadruple (the exception object linked to the catcher's operand) and
// athrow.
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/throwers.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/frames/gen_frame.h"
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/rows/gen_rows.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/stubs/gen_exception_stubs.h"

namespace torvane {
namespace {

int catchEntry(quad_context& q) {
  // The dispatch enters the block here: code the block's entry emitted
  // before it (a linkage from another block) would be passed over.
  if (q.st->pass == 2 && q.st->cp != q.st->bb_addr[q.st->curr_bbidx]) return QUAD_NOT_BUILT;
  jit_pass_code_printf(q.st, "-- catcher entry point\n");
  oprnd t;
  set_int_oprnds(q.st, q.quad, &t, nullptr, nullptr);
  gen_catch_entry(q.st, &t);
  return QUAD_GENERATED;
}

int athrowRow(quad_context& q) {
  oprnd object;
  set_int_oprnds(q.st, q.quad, nullptr, &object, nullptr);
  gen_athrow(q.st, &object);
  return QUAD_GENERATED;
}

}  // namespace

const quad_row kCatchRows[] = {
    {OPC_OBJECTLINK, catchEntry},
    {OPC_ATHROW, athrowRow},
    {0, nullptr},
};

}  // namespace torvane
