// The moves that the stack-shuffling instructions become on the integer
// and floating-point stacks: the accepted layout words of each opcode and
// the moves of representative shapes.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/gencode_prequad.h"

#include <gtest/gtest.h>

#include <cstdio>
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

// Every accepted layout word of every opcode against the table of moves
// each row gives (slots relative to the tops t and f, L a long move; the
// integer top after a dup_x2 is t+1).
TEST(StackMoves, EveryLayoutWordMovesAsItsRowSays) {
  struct Row {
    uint32_t opc;
    const char* words;  // layout words, byte 3 first
    const char* moves;
  };
  const Row rows[] = {
      {OPC_DUP, "00 05 00 01, 00 01 00 01", "t>t+1"},
      {OPC_DUP, "00 02 01 00", "f>f+1"},
      {OPC_DUP2, "00 33 00 02", "Lt-1>t+1"},
      {OPC_DUP2, "00 44 01 00", "f>f+1"},
      {OPC_DUP2, "00 12 01 01, 00 52 01 01", "f>f+1 t>t+1"},
      {OPC_DUP2, "00 22 02 00", "f-1>f+1 f>f+2"},
      {OPC_DUP2, "00 11 00 02, 00 15 00 02, 00 51 00 02, 00 55 00 02", "t-1>t+1 t>t+2"},
      {OPC_DUP2, "00 21 01 01, 00 25 01 01", "t>t+1 f>f+1"},
      {OPC_DUPX1, "01 01 00 02, 01 05 00 02, 05 01 00 02, 05 05 00 02", "t>t+1 t-1>t t+1>t-1"},
      {OPC_DUPX1, "02 01 01 01, 02 05 01 01", "t>t+1"},
      {OPC_DUPX1, "01 02 01 01, 05 02 01 01", "f>f+1"},
      {OPC_DUPX1, "02 02 02 00", "f>f+1 f-1>f f+1>f-1"},
      {OPC_DUP2X1, "01 33 00 03, 05 33 00 03", "Lt-1>t+1 t-2>t Lt+1>t-2"},
      {OPC_DUP2X1, "02 33 01 02", "Lt-1>t+1"},
      {OPC_DUP2X1, "01 44 01 01, 05 44 01 01", "f>f+1"},
      {OPC_DUP2X1, "02 44 02 00", "f>f+1 f-1>f f+1>f-1"},
      {OPC_DUP2X1,
       "01 12 01 02, 01 52 01 02, 05 12 01 02, 05 52 01 02, 01 21 01 02, 01 25 01 02, 05 21 01 02, 05 25 01 02",
       "t>t+1 t-1>t t+1>t-1 f>f+1"},
      {OPC_DUP2X1, "02 12 02 01, 02 52 02 01, 02 21 02 01, 02 25 02 01", "f>f+1 f-1>f f+1>f-1 t>t+1"},
      {OPC_DUP2X1, "01 22 02 01, 05 22 02 01", "f>f+2 f-1>f+1"},
      {OPC_DUP2X1, "02 22 03 00", "f>f+2 f-1>f+1 f-2>f f+1>f-2 f+2>f-1"},
      {OPC_DUP2X1,
       "01 11 00 03, 01 15 00 03, 01 51 00 03, 01 55 00 03, 05 11 00 03, 05 15 00 03, 05 51 00 03, 05 55 00 03",
       "t>t+2 t-1>t+1 t-2>t t+1>t-2 t+2>t-1"},
      {OPC_DUP2X1, "02 11 01 02, 02 15 01 02, 02 51 01 02, 02 55 01 02", "t>t+2 t-1>t+1"},
      {OPC_DUPX2, "22 01 02 01, 22 05 02 01, 44 01 01 01, 44 05 01 01", "t>t+1"},
      {OPC_DUPX2,
       "12 01 01 02, 12 05 01 02, 52 01 01 02, 52 05 01 02, 21 01 01 02, 25 01 01 02, 21 05 01 02, 25 05 01 02",
       "t>t+1 t-1>t t+1>t-1"},
      {OPC_DUPX2, "33 01 00 03, 33 05 00 03", "t>t+1 Lt-2>t-1 t+1>t-2"},
      {OPC_DUPX2,
       "11 01 00 03, 11 05 00 03, 15 01 00 03, 15 05 00 03, 51 01 00 03, 51 05 00 03, 55 01 00 03, 55 05 00 03",
       "t>t+1 t-1>t t-2>t-1 t+1>t-2"},
      {OPC_DUPX2, "22 02 03 00", "f>f+1 f-1>f f-2>f-1 f+1>f-2"},
      {OPC_DUPX2, "12 02 02 01, 52 02 02 01, 44 02 02 00, 21 02 02 01, 25 02 02 01", "f>f+1 f-1>f f+1>f-1"},
      {OPC_DUPX2, "33 02 01 02, 11 02 01 02, 15 02 01 02, 51 02 01 02, 55 02 01 02", "f>f+1"},
      {OPC_DUP2X2, "44 33 01 02, 22 33 02 02", "Lt-1>t+1"},
      {OPC_DUP2X2, "33 33 00 04", "Lt-1>t+1 Lt-3>t-1 Lt+1>t-3"},
      {OPC_DUP2X2, "12 33 01 03, 52 33 01 03, 21 33 01 03, 25 33 01 03", "Lt-1>t+1 t-2>t Lt+1>t-2"},
      {OPC_DUP2X2, "11 33 00 04, 15 33 00 04, 51 33 00 04, 55 33 00 04", "Lt-1>t+1 t-3>t-1 t-2>t Lt+1>t-3"},
      {OPC_DUP2X2, "44 44 02 00, 12 44 02 01, 52 44 02 01, 21 44 02 01, 25 44 02 01", "f>f+1 f-1>f f+1>f-1"},
      {OPC_DUP2X2, "33 44 01 02, 11 44 01 02, 15 44 01 02, 51 44 01 02, 55 44 01 02", "f>f+1"},
      {OPC_DUP2X2, "22 44 03 00", "f>f+1 f-1>f f-2>f-1 f+1>f-2"},
      {OPC_DUP2X2, "44 12 02 01, 44 52 02 01, 44 21 02 01, 44 25 02 01", "f>f+1 f-1>f f+1>f-1 t>t+1"},
      {OPC_DUP2X2, "33 12 01 03, 33 52 01 03, 33 21 01 03, 33 25 01 03", "t>t+1 Lt-2>t-1 t+1>t-2 f>f+1"},
      {OPC_DUP2X2, "22 12 03 01, 22 52 03 01, 22 21 03 01, 22 25 03 01", "f>f+1 f-1>f f-2>f-1 f+1>f-2 t>t+1"},
      {OPC_DUP2X2,
       "12 12 02 02, 12 52 02 02, 52 12 02 02, 52 52 02 02, 21 12 02 02, 21 52 02 02, 25 12 02 02, 25 52 02 02, "
       "12 21 02 02, 12 25 02 02, 52 21 02 02, 52 25 02 02, 21 21 02 02, 21 25 02 02, 25 21 02 02, 25 25 02 02",
       "t>t+1 t-1>t t+1>t-1 f>f+1 f-1>f f+1>f-1"},
      {OPC_DUP2X2,
       "11 12 01 03, 11 52 01 03, 15 12 01 03, 15 52 01 03, 51 12 01 03, 51 52 01 03, 55 12 01 03, 55 52 01 03, "
       "11 21 01 03, 11 25 01 03, 15 21 01 03, 15 25 01 03, 51 21 01 03, 51 25 01 03, 55 21 01 03, 55 25 01 03",
       "t>t+1 t-1>t t-2>t-1 t+1>t-2 f>f+1"},
      {OPC_DUP2X2, "44 22 03 00, 12 22 03 01, 52 22 03 01, 21 22 03 01, 25 22 03 01",
       "f>f+2 f-1>f+1 f-2>f f+1>f-2 f+2>f-1"},
      {OPC_DUP2X2, "33 22 02 02, 11 22 02 02, 15 22 02 02, 51 22 02 02, 55 22 02 02", "f>f+2 f-1>f+1"},
      {OPC_DUP2X2, "22 22 04 00", "f>f+2 f-1>f+1 f-2>f f-3>f-1 f+2>f-2 f+1>f-3"},
      {OPC_DUP2X2,
       "44 11 01 02, 44 15 01 02, 44 51 01 02, 44 55 01 02, 22 11 02 02, 22 15 02 02, 22 51 02 02, 22 55 02 02",
       "t>t+2 t-1>t+1"},
      {OPC_DUP2X2, "33 11 00 04, 33 15 00 04, 33 51 00 04, 33 55 00 04", "t>t+2 t-1>t+1 Lt-3>t-1 t+1>t-3 t+2>t-2"},
      {OPC_DUP2X2,
       "12 11 01 03, 21 11 01 03, 12 15 01 03, 21 15 01 03, 12 51 01 03, 21 51 01 03, 12 55 01 03, 21 55 01 03, "
       "52 11 01 03, 25 11 01 03, 52 15 01 03, 25 15 01 03, 52 51 01 03, 25 51 01 03, 52 55 01 03, 25 55 01 03",
       "t>t+2 t-1>t+1 t-2>t t+1>t-2 t+2>t-1"},
      {OPC_DUP2X2,
       "11 11 00 04, 11 15 00 04, 11 51 00 04, 11 55 00 04, 15 11 00 04, 15 15 00 04, 15 51 00 04, 15 55 00 04, "
       "51 11 00 04, 51 15 00 04, 51 51 00 04, 51 55 00 04, 55 11 00 04, 55 15 00 04, 55 51 00 04, 55 55 00 04",
       "t>t+2 t-1>t+1 t-2>t t-3>t-1 t+1>t-3 t+2>t-2"},
      {OPC_SWAP, "00 51 00 00, 00 55 00 00, 00 15 00 00, 00 11 00 00", "t>t+1 t-1>t t+1>t-1"},
      {OPC_SWAP, "00 22 00 00", "f>f+1 f-1>f f+1>f-1"},
      {OPC_SWAP, "00 12 00 00, 00 21 00 00, 00 25 00 00, 00 52 00 00", ""},
  };
  constexpr int t = 10, f = 20;
  auto relative = [](int slot, char top, int base) {
    const int d = slot - base;
    return std::string(1, top) + (d == 0 ? "" : (d > 0 ? "+" : "") + std::to_string(d));
  };
  int words = 0;
  for (const Row& row : rows) {
    for (const char* w = row.words; *w;) {
      unsigned b3, b2, b1, b0;
      ASSERT_EQ(sscanf(w, "%x %x %x %x", &b3, &b2, &b1, &b0), 4);
      const uint32_t layout = b3 << 24 | b2 << 16 | b1 << 8 | b0;
      SCOPED_TRACE(testing::Message() << "opcode " << row.opc << " word " << std::hex << layout);
      stack_move moves[6];
      const int n = expand_stack_operation(row.opc, layout, t, f, t + 1, moves);
      ASSERT_GE(n, 0);
      std::string got;
      for (int i = 0; i < n; ++i) {
        const bool fp = moves[i].opc == OPC_FMOVE || moves[i].opc == OPC_DMOVE;
        got += std::string(i ? " " : "") + (moves[i].opc == OPC_LMOVE ? "L" : "") +
               relative(moves[i].from, fp ? 'f' : 't', fp ? f : t) + ">" +
               relative(moves[i].to, fp ? 'f' : 't', fp ? f : t);
      }
      EXPECT_EQ(got, row.moves);
      ++words;
      w += 11;
      while (*w == ',' || *w == ' ') ++w;
    }
  }
  EXPECT_EQ(words, 219);
}

}  // namespace
