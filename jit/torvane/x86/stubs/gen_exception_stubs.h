// Test-and-throw checks and their exception stubs. A check emits its
// compare and one forward conditional jump; the code that loads the
// helper's arguments and calls the thrower lies out of line, in the next
// stub section (after a block that transfers away, after the body).
#pragma once

#include "jit/torvane/x86/scheduler/patch_sites.h"

#include <cstdint>

namespace torvane {

struct instgenattribute;

// The compiler's own exception codes.
enum : uint32_t {
  EXCEPTION_ABSTRACTMETHOD = 0xE0000001,
  EXCEPTION_ARRAY_OUTOFBOUNDS,
  EXCEPTION_ARRAYSTORE,
  EXCEPTION_CHECKCAST,
  EXCEPTION_GETPUTFIELD,
  EXCEPTION_GETPUTSTATIC,
  EXCEPTION_INCOMPATIBLE_CLASS_CHANGE,
  EXCEPTION_INTERFACE_FOUND,
  EXCEPTION_INVOKEINTERFACE,
  EXCEPTION_INVOKESTATIC,
  EXCEPTION_INVOKEVIRTUAL,
  EXCEPTION_LINKERROR,
  EXCEPTION_NULL_POINTER,
  EXCEPTION_THROWN,
  EXCEPTION_DIV0,
  EXCEPTION_NEGATIVE_ARRAYSIZE,
  EXCEPTION_OUT_OF_MEMORY,
  EXCEPTION_ILLEGAL_ACCESS,
};

// The compare a check emits before its jump.
enum : int {
  CMP_GR_MM = 0,   // cmp a, [b + disp]
  CMP_GR_FM = 1,   // not a check's
  CMP_GR_GR = 2,   // cmp a, b
  CMP_GR_I4 = 3,   // cmp a, disp
  TEST_GR_GR = 4,  // test a, a (size 4 or 1)
  TEST_MM_I4 = 5,  // test [b + disp], a
  CMP_MM_I4 = 6,   // cmp [b + disp], a
  OR_GR_GR = 8,    // or a, b
  XOR_GR_I4 = 9,   // xor a, disp
  CMP_NONE = 10,   // the flags of the instruction before
};

// Both cursors back to the start (at the start of each pass).
void reset_test_and_throw_records(test_and_throw_records* records);

// The index error's param2 with this bit: the length is in memory, at
// the check's displacement from the register in the low byte (the index
// is a register).
constexpr int32_t INDEX_LENGTH_IN_MEMORY = 0x100;

// A check that jumps to its stub when cond holds after the compare of
// `kind`. param1/param2 by the code's parameter kind: a register (encoder
// number) or an immediate; the index error's param2 is the register of
// the array's length (0 for none) that the thrower names in its message.
void gen_test_and_throw_exception(instgenattribute* st, int cond, int kind, int a, int b, int32_t disp, int size,
                                  uint32_t code, int32_t param1, int32_t param2);
void _gen_test_and_throw_exception(instgenattribute* st, int cond, int kind, int a, int b, int32_t disp, int size,
                                   uint32_t code, int32_t param1, int32_t param2);

// The check of gen_test_and_throw_exception through the scheduling buffer:
// compare and jump are scheduled like any instruction (the jump keeps the
// flags, the stack pointer, the x87 stack and the stub's argument
// registers in order); its record names the displacement inside the
// buffer until the instruction leaves.
void gen_test_and_throw_as_cs_scope(instgenattribute* st, int cond, int kind, int a, int b, int32_t disp, int size,
                                    uint32_t code, int32_t param1, int32_t param2);

// The thrower of `code` entered by a jump at a method's entry, the stack as
// the caller left it: the exception lies at the caller's call, as the
// machine raises it for a method it cannot run (its frame is not on the
// trace).
void gen_throw_from_entry(instgenattribute* st, uint32_t code, int32_t param1, int32_t param2);

// A stub section: the stubs of every record since the previous section.
// saved_regs names callee-saved registers to reload first from the frame
// at bp_spill_offset (glue code); 0 in the driver's sections.
void gen_exception_stubs(instgenattribute* st, uint32_t saved_regs, int32_t bp_spill_offset);

}  // namespace torvane
