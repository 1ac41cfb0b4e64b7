// The dispatch rows of the quadruples that work on memory as a whole: the
// read-modify-write of a field, static or array element, and the memory
// copy an arraycopy call became.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/objects/gen_objects.h"
#include "jit/torvane/x86/rows/gen_rows.h"

namespace torvane {
namespace {

constexpr uint32_t TYPE_LONG = 11;

bool objectUsable(const oprnd& object) { return is_op_local(object) || is_op_stack(object); }

// A null object would fault with operand-stack values on the x87 stack:
// with such values live the object is tested first.
void testWhenX87Live(quad_context& q, oprnd* object) {
  if (fp_stack_entries_live(q.st)) gen_nulltest(q.st, object);
}

int readModifyWrite(quad_context& q) {
  codeattribute* c = *q.quad;
  if (quad_unresolved(c)) return QUAD_NOT_BUILT;
  const bool wide = quad_subopcode(c) == TYPE_LONG;
  oprnd value, high = vacant_oprnd();
  auto valueOf = [&](const unit& u) {
    if (wide)
      set_long_oprnd(q.st, q.quad, &value, &high, u);
    else
      set_int_oprnd(q.st, q.quad, &value, u);
  };
  switch (quad_opcode(c)) {
    case OPC_XOP2_FIELD: {
      oprnd object;
      set_int_oprnd(q.st, q.quad, &object, c->q.first);
      if (!objectUsable(object) || !quad_fieldblock(q.quad)) return QUAD_NOT_BUILT;
      testWhenX87Live(q, &object);
      valueOf(c->q.second);
      break;
    }
    case OPC_XOP2_STATIC:
      if (!quad_fieldblock(q.quad)) return QUAD_NOT_BUILT;
      valueOf(c->q.first);
      break;
    default: {
      oprnd list[4];
      set_oprnd_list(q.st, q.quad, list, 4);
      if (!objectUsable(list[0])) return QUAD_NOT_BUILT;
      testWhenX87Live(q, &list[0]);
      value = list[2];
      if (wide) high = list[3];
    }
  }
  if (!(is_op_local(value) || is_op_immediate(value))) return QUAD_NOT_BUILT;
  gen_op_to_memop(q.st, c->operand, &value, &high, q.quad);
  return QUAD_GENERATED;
}

// Positions and lengths are literals or locals, the arrays locals; the
// copy calls a helper and may fault, with nothing on the x87 stack.
int memoryCopy(quad_context& q) {
  if (fp_stack_entries_live(q.st)) return QUAD_NOT_BUILT;
  oprnd list[5];
  set_oprnd_list(q.st, q.quad, list, 5);
  if (!is_op_local(list[0]) || !is_op_local(list[2])) return QUAD_NOT_BUILT;
  for (const int k : {1, 3, 4})
    if (!is_op_local(list[k]) && !is_op_rawimmediate(list[k])) return QUAD_NOT_BUILT;
  gen_inlined_arraycopy(q.st, q.quad);
  return QUAD_GENERATED;
}

// The fill runs on integer registers alone and calls nothing, so x87
// entries stay where they are across it.
int memoryFill(quad_context& q) {
  oprnd list[3];
  set_oprnd_list(q.st, q.quad, list, 3);
  // The start is a constant or a local (the loop's counter).
  if (!is_op_local(list[1]) && !is_op_rawimmediate(list[1])) return QUAD_NOT_BUILT;
  gen_memset(q.st, list, q.quad);
  return QUAD_GENERATED;
}

}  // namespace

const quad_row kMemoryRows[] = {
    {OPC_MEMCOPY, memoryCopy},
    {OPC_MEMSET, memoryFill},
    {OPC_XOP2_FIELD, readModifyWrite},
    {OPC_XOP2_STATIC, readModifyWrite},
    {OPC_XOP2_ARRAY, readModifyWrite},
    {0, nullptr},
};

}  // namespace torvane
