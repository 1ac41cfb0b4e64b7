// The moves that the stack-shuffling instructions become on the integer
// and floating-point stacks: the accepted layout words of each opcode and
// the moves of representative shapes.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/gencode_prequad.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace torvane;

std::string text(const stack_move* moves, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    const char* kind = moves[i].opc == OPC_IMOVE   ? "I"
                       : moves[i].opc == OPC_AMOVE ? "A"
                       : moves[i].opc == OPC_LMOVE ? "L"
                       : moves[i].opc == OPC_FMOVE ? "F"
                                                   : "D";
    s += std::string(i ? " " : "") + kind + std::to_string(moves[i].from) + ">" + std::to_string(moves[i].to);
  }
  return s;
}

// Exactly the layouts of the operand forms the instructions allow: one-word
// values int, float or reference, a long or double wherever a two-word
// group stands.
TEST(StackMoves, EachOpcodeAcceptsExactlyItsOperandForms) {
  struct Expected {
    uint32_t opc;
    int accepted;
  };
  const Expected cases[] = {{OPC_DUP, 3},     {OPC_DUP2, 11},   {OPC_DUPX1, 9},  {OPC_DUPX2, 33},
                            {OPC_DUP2X1, 33}, {OPC_DUP2X2, 121}, {OPC_SWAP, 9}};
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.opc);
    int accepted = 0;
    stack_move moves[6];
    for (uint32_t kinds = 0; kinds < 0x10000; ++kinds) {
      bool small = true;
      for (int k = 0; k < 4; ++k) small &= ((kinds >> (4 * k)) & 0xF) <= 5;
      if (!small) continue;
      if (c.opc == OPC_SWAP) {
        // Only the exchanged pair counts.
        if (kinds > 0xFF) continue;
        if (expand_stack_operation(c.opc, kinds << 16 | 0x0203, 5, 5, 5, moves) >= 0) ++accepted;
        continue;
      }
      for (uint32_t ints = 0; ints <= 4; ++ints)
        for (uint32_t fps = 0; fps <= 4; ++fps) {
          const uint32_t layout = (kinds & 0xFF) << 16 | (kinds >> 8) << 24 | fps << 8 | ints;
          if (expand_stack_operation(c.opc, layout, 5, 5, 6, moves) >= 0) ++accepted;
        }
    }
    EXPECT_EQ(accepted, c.accepted);
  }
}

TEST(StackMoves, ShapesMoveTheRightSlotsInOrder) {
  struct Case {
    const char* name;
    uint32_t opc, layout;
    int t, f, o;
    const char* moves;
  };
  const Case cases[] = {
      {"dup of a float on an empty integer stack", OPC_DUP, 0x00020100, -1, 0, -1, "F0>1"},
      {"dup of a reference", OPC_DUP, 0x00050001, 2, -1, 3, "A2>3"},
      {"dup_x1 of an int over a float", OPC_DUPX1, 0x02010101, 1, 0, 2, "I1>2"},
      {"dup_x1 of a reference over an int", OPC_DUPX1, 0x01050002, 3, -1, 4, "A3>4 I2>3 A4>2"},
      {"dup2 of a long", OPC_DUP2, 0x00330002, 3, -1, 5, "L2>4"},
      {"dup2 of two ints", OPC_DUP2, 0x00110002, 3, -1, 5, "I2>4 I3>5"},
      {"dup2 with a float on top", OPC_DUP2, 0x00120101, 0, 0, 1, "F0>1 I0>1"},
      {"dup2 with an int on top", OPC_DUP2, 0x00210101, 0, 0, 1, "I0>1 F0>1"},
      {"dup_x2 of an int over a long", OPC_DUPX2, 0x33010003, 4, -1, 5, "I4>5 L2>3 I5>2"},
      {"dup_x2 of an int under two ints", OPC_DUPX2, 0x11010003, 4, -1, 5, "I4>5 I3>4 I2>3 I5>2"},
      {"dup2_x1 of a long over an int", OPC_DUP2X1, 0x01330003, 4, -1, 6, "L3>5 I2>4 L5>2"},
      {"dup2_x1 of two ints over a float", OPC_DUP2X1, 0x02110102, 1, 0, 3, "I1>3 I0>2"},
      {"dup2_x1 of an int and a float over a float", OPC_DUP2X1, 0x02120201, 0, 1, 1, "F1>2 F0>1 F2>0 I0>1"},
      {"dup2_x2 of a long over a long", OPC_DUP2X2, 0x33330004, 3, -1, 5, "L2>4 L0>2 L4>0"},
      {"dup2_x2 of a long over two ints", OPC_DUP2X2, 0x11330004, 3, -1, 5, "L2>4 I0>2 I1>3 L4>0"},
      {"dup2_x2 of four references", OPC_DUP2X2, 0x55550004, 3, -1, 5, "A3>5 A2>4 A1>3 A0>2 A4>0 A5>1"},
      {"dup2_x2 of four floats", OPC_DUP2X2, 0x22220400, -1, 3, -1, "F3>5 F2>4 F1>3 F0>2 F5>1 F4>0"},
      {"dup2_x2 with both stacks covered", OPC_DUP2X2, 0x12120202, 1, 1, 2, "I1>2 I0>1 I2>0 F1>2 F0>1 F2>0"},
      {"dup2_x2 of a long over a double", OPC_DUP2X2, 0x44330102, 1, 0, 3, "L0>2"},
      {"swap of two ints", OPC_SWAP, 0x00110000, 3, -1, 3, "I3>4 I2>3 I4>2"},
      {"swap of two floats", OPC_SWAP, 0x00220000, -1, 1, -1, "F1>2 F0>1 F2>0"},
      {"swap of an int over a reference whatever the other bytes", OPC_SWAP, 0x7F51FFFF, 1, -1, 1, "I1>2 A0>1 I2>0"},
      {"swap of an int and a float", OPC_SWAP, 0x00120000, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stack_move moves[6];
    const int n = expand_stack_operation(c.opc, c.layout, c.t, c.f, c.o, moves);
    ASSERT_GE(n, 0);
    EXPECT_EQ(text(moves, n), c.moves);
  }
}

TEST(StackMoves, LayoutsWhoseCountsOrKindsDoNotFitAreRefused) {
  struct Case {
    const char* name;
    uint32_t opc, layout;
  };
  const Case cases[] = {
      {"dup2 of two ints counted as one slot", OPC_DUP2, 0x00110001},
      {"dup of half a long", OPC_DUP, 0x00030001},
      {"dup_x1 over half a double", OPC_DUPX1, 0x04010101},
      {"dup2_x1 with a second covered word", OPC_DUP2X1, 0x11110004},
      {"an unknown kind", OPC_DUP, 0x00060001},
      {"swap of a long", OPC_SWAP, 0x00330000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stack_move moves[6];
    EXPECT_EQ(expand_stack_operation(c.opc, c.layout, 5, 5, 6, moves), -1);
  }
}

}  // namespace
