// Calls of java/lang/Math named by an unresolved reference: the exact
// numeric natives become their arithmetic in line, the others stay calls.
#include "jit/torvane/frontend/inline_native.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/opb_codes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace torvane;

TEST(NativeReplacement, MathCallsByNameBecomeTheirArithmetic) {
  struct Case {
    const char* className;
    const char* name;
    const char* signature;
    uint32_t opcode;  // 0: stays a call
    uint16_t operation;
  };
  const Case cases[] = {
      {"java/lang/Math", "abs", "(J)J", OPC_LOP1, OPB_ABS},
      {"java/lang/Math", "max", "(II)I", OPC_IOP2, OPB_MAX},
      {"java/lang/Math", "sqrt", "(D)D", OPC_DOP1, OPB_SQRT},
      {"java/lang/Math", "abs", "(D)D", 0, 0},    // NaN and -0.0: not Java's result in line
      {"java/lang/Math", "atan2", "(DD)D", 0, 0},  // not a replaced native
      {"java/lang/Math", "floorX", "(D)D", 0, 0},
      {"java/lang/Math", "floor", "(F)F", 0, 0},
      {"java/lang/StrictMath", "abs", "(I)I", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + "." + c.name + c.signature);
    codeattribute slot{};
    slot.op = OPC_IINVOKE;
    slot.bc_offset = 7;
    const int replaced = replace_math_call_by_name(&slot, c.className, c.name, c.signature);
    EXPECT_EQ(replaced, c.opcode ? 1 : 0);
    if (c.opcode) {
      EXPECT_EQ(Get_OPC(slot.op), c.opcode);
      EXPECT_EQ(slot.operand, c.operation);
      EXPECT_EQ(slot.bc_offset, -1);
    } else {
      EXPECT_EQ(slot.op, uint32_t(OPC_IINVOKE));
      EXPECT_EQ(slot.bc_offset, 7);
    }
  }
}

}  // namespace
