// Operands from quadruple units: the kinds, types and values the emitter
// hands to the register manager, in particular the two halves of a long
// (int-typed, the low half in the local's second slot, so that the
// manager's frame-slot moves only ever see int words) and literals of
// every class.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace torvane;

unit makeUnit(uint16_t type, uint16_t mc, uint16_t data) {
  unit u{};
  u.tag = uint16_t(type << 4 | mc);
  u.data = data;
  return u;
}

// The work pools need the compiler attached to a machine.
class GenOperandsTest : public torvane_test::AttachedMachineTest {
 protected:
  void SetUp() override {
    AttachedMachineTest::SetUp();
    minfo.wsid = jit_wmem_create(0, 0);
    st.minfo = &minfo;
    st.md = &md;
  }
  void TearDown() override {
    jit_wmem_destroy(minfo.wsid);
    AttachedMachineTest::TearDown();
  }
  methodinformation minfo{};
  instgenattribute_md md;
  instgenattribute st;
  codeattribute quad{};
  codeattribute* slotStorage = nullptr;
  codeattribute** quadSlot() {
    slotStorage = &quad;
    return &slotStorage;
  }
};

TEST_F(GenOperandsTest, IntegerUnitsOfEveryClass) {
  struct Case {
    uint16_t type, mc, data;
    uint32_t word;
    char kind;
    int32_t value;
  } cases[] = {
      {TP_INT, MC_LOCAL, 5, 0, OP_LOCAL, 5},
      {TP_LONG, MC_LOCAL, 5, 0, OP_LOCAL, 6},  // the low half of a long local
      {TP_OBJECT, MC_ARGUMENT, 0x0302, 0, OP_STACK, 2},
      {TP_INT, MC_POS_LITERAL, 65535, 0, OP_RAWIMMEDIATE, 65535},
      {TP_INT, MC_NEG_LITERAL, 65535, 0, OP_RAWIMMEDIATE, -65535},
      {TP_INT, MC_IdxLITERAL, 0xFFFF, 0x80000000u, OP_RAWIMMEDIATE, INT32_MIN},
      {TP_INT, MC_GENCONST, 0xFFFF, 70000, OP_RAWIMMEDIATE, 70000},  // the value itself, as the quadruples carry it
      {TP_OBJECT, MC_IdxLITERAL, 0xFFFF, 0x1234, OP_ADDRESS, 0x1234},
      {TP_NOTYPE, MC_NOT_USE, 0, 0, OP_VACANT, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.mc);
    quad.q.imm = c.word;
    oprnd op{};
    set_int_oprnd(&st, quadSlot(), &op, makeUnit(c.type, c.mc, c.data));
    EXPECT_EQ(op.op_otype, c.kind);
    EXPECT_EQ(op.op_offset, c.value);
    if (c.kind != OP_VACANT) {
      EXPECT_EQ(op.op_dtype, DATA_INT);
    }
  }
  oprnd arg{};
  set_int_oprnd(&st, quadSlot(), &arg, makeUnit(TP_INT, MC_ARGUMENT, 0x0401));
  EXPECT_EQ(arg.op_slot, 4) << "the frame slot is the high byte";
}

TEST_F(GenOperandsTest, LongHalvesAreIntWords) {
  // A long local: the high half in its first slot, the low half in the
  // second, each with a unit of its own carrying that half's last use.
  unit u = makeUnit(TP_LONG, MC_LOCAL, 7);
  u.tag |= 0x200;  // the second slot dies here, the first does not
  u.byte1 = 0x08;
  u.byte2 = 0x20;
  oprnd low{}, high{};
  set_long_oprnd(&st, quadSlot(), &low, &high, u);
  EXPECT_EQ(low.op_otype, OP_LOCAL);
  EXPECT_EQ(low.op_dtype, DATA_INT);
  EXPECT_EQ(low.op_offset, 8);
  EXPECT_EQ(high.op_offset, 7);
  EXPECT_EQ(high.op_dtype, DATA_INT);
  ASSERT_NE(low.op_dunit, nullptr);
  ASSERT_NE(high.op_dunit, nullptr);
  EXPECT_TRUE(Get_lastuse_tag(low.op_dunit->tag));
  EXPECT_FALSE(Get_lastuse_tag(high.op_dunit->tag));
  EXPECT_EQ(low.op_dunit->byte1, 0x20);
  EXPECT_EQ(high.op_dunit->byte1, 0x08);

  // Literals: the sign of a short literal, the pool pair of a long one
  // (high word first).
  struct Case {
    uint16_t mc, data;
    int32_t low, high;
  } cases[] = {{MC_POS_LITERAL, 3, 3, 0}, {MC_NEG_LITERAL, 3, -3, -1}};
  for (const Case& c : cases) {
    set_long_oprnd(&st, quadSlot(), &low, &high, makeUnit(TP_LONG, c.mc, c.data));
    EXPECT_EQ(low.op_otype, OP_RAWIMMEDIATE);
    EXPECT_EQ(low.op_offset, c.low);
    EXPECT_EQ(high.op_offset, c.high);
  }
  static const int32_t pair[2] = {-2, 5};
  quad.q.imm = uint32_t(uintptr_t(pair));
  set_long_oprnd(&st, quadSlot(), &low, &high, makeUnit(TP_LONG, MC_GENCONST, 0xFFFF));
  EXPECT_EQ(low.op_offset, 5);
  EXPECT_EQ(high.op_offset, -2);
  // An int in a long operation: its high half is vacant (the sign of the
  // low half).
  set_long_oprnd(&st, quadSlot(), &low, &high, makeUnit(TP_INT, MC_LOCAL, 2));
  EXPECT_EQ(low.op_offset, 2);
  EXPECT_EQ(high.op_otype, OP_VACANT);
  // A long argument: two stack words, the low one above.
  set_long_oprnd(&st, quadSlot(), &low, &high, makeUnit(TP_LONG, MC_ARGUMENT, 0x0201));
  EXPECT_EQ(low.op_offset, 2);
  EXPECT_EQ(high.op_offset, 1);
  EXPECT_EQ(low.op_slot, 3);
}

TEST_F(GenOperandsTest, FloatLiteralsAtTheRangeEdgeAreNoted) {
  static const uint32_t infinity = 0x7F800000u, one = 0x3F800000u;
  oprnd op{};
  quad.q.imm = uint32_t(uintptr_t(&one));
  set_fp_oprnd(&st, quadSlot(), &op, makeUnit(TP_FLOAT, MC_IdxLITERAL, 0xFFFF), 0);
  EXPECT_EQ(op.op_otype, OP_MEMIMMEDIATE_X);
  EXPECT_EQ(op.op_dtype, DATA_FLOAT);
  EXPECT_EQ(st.flags & IATTR_FLOAT_EDGE_LITERAL, 0u);
  quad.q.imm = uint32_t(uintptr_t(&infinity));
  set_fp_oprnd(&st, quadSlot(), &op, makeUnit(TP_FLOAT, MC_IdxLITERAL, 0xFFFF), 0);
  EXPECT_NE(st.flags & IATTR_FLOAT_EDGE_LITERAL, 0u);
  // A stack-top operand takes the depth it is given.
  set_fp_oprnd(&st, quadSlot(), &op, makeUnit(TP_DOUBLE, MC_STACKTOP, 0), 3);
  EXPECT_EQ(op.op_otype, OP_STACK);
  EXPECT_EQ(op.op_dtype, DATA_DOUBLE);
  EXPECT_EQ(op.op_offset, 3);
}

// A literal double must be typed as one: an untyped unit in a literal class
// is an internal error rather than a double read from its word.
TEST_F(GenOperandsTest, LiteralDoubleNeedsItsType) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the emulator cannot exec the test program again
  static const uint32_t one[2] = {0x3FF00000u, 0};
  quad.q.imm = uint32_t(uintptr_t(one));
  for (const uint16_t mc : {uint16_t(MC_IdxLITERAL), uint16_t(MC_GENCONST)}) {
    SCOPED_TRACE(mc);
    oprnd op{};
    set_fp_oprnd(&st, quadSlot(), &op, makeUnit(TP_DOUBLE, mc, 0xFFFF), 0);
    EXPECT_EQ(op.op_dtype, DATA_DOUBLE);
    EXPECT_EQ(op.op_offset, int32_t(uintptr_t(one)));
    EXPECT_DEATH(set_fp_oprnd(&st, quadSlot(), &op, makeUnit(TP_NOTYPE, mc, 0xFFFF), 0),
                 "dtype == DATA_FLOAT \\|\\| type == TP_DOUBLE");
  }
}

// A negative literal 0 is -0.0, which the shared constant 0.0 is not: it
// becomes a constant in the literal layout (a double's high word first).
TEST_F(GenOperandsTest, NegativeZeroLiteralKeepsItsSign) {
  for (const uint16_t type : {TP_FLOAT, TP_DOUBLE}) {
    SCOPED_TRACE(type);
    oprnd op{};
    set_fp_oprnd(&st, quadSlot(), &op, makeUnit(type, MC_NEG_LITERAL, 0), 0);
    ASSERT_EQ(op.op_otype, OP_MEMIMMEDIATE_Y);
    const auto* words = reinterpret_cast<const uint32_t*>(uintptr_t(op.op_offset));
    if (type == TP_FLOAT) {
      float f;
      memcpy(&f, &words[0], 4);
      EXPECT_TRUE(f == 0.0f && std::signbit(f));
    } else {
      const uint64_t bits = uint64_t(words[0]) << 32 | words[1];
      double d;
      memcpy(&d, &bits, 8);
      EXPECT_TRUE(d == 0.0 && std::signbit(d));
    }
    set_fp_oprnd(&st, quadSlot(), &op, makeUnit(type, MC_POS_LITERAL, 0), 0);
    EXPECT_EQ(op.op_otype, OP_RAWIMMEDIATE);
    EXPECT_EQ(op.op_offset, 0);
  }
}

// The written source of a commutative operation: the heavier kind, the
// given order on equal weights.
TEST_F(GenOperandsTest, CommutativeSourcesPutTheHeavierOneFirst) {
  const oprnd imm{OP_RAWIMMEDIATE, DATA_INT, 0, 5, nullptr}, stack{OP_STACK, DATA_INT, 0, 0, nullptr},
      local{OP_LOCAL, DATA_INT, 0, 2, nullptr}, local2{OP_LOCAL, DATA_INT, 0, 3, nullptr};
  struct Case {
    const oprnd* wt;
    const oprnd* rd;
    bool swapped;
  } cases[] = {{&imm, &local, true}, {&stack, &local, true}, {&local, &stack, false},
               {&local, &local2, false}, {&imm, &imm, false}, {&imm, &stack, true}};
  for (const Case& c : cases) {
    oprnd a = *c.wt, b = *c.rd;
    oprnd* wt = &a;
    oprnd* rd = &b;
    reorder_commutative_int_oprnds(&st, &wt, &rd);
    EXPECT_EQ(wt == &b, c.swapped) << c.wt->op_otype << c.rd->op_otype;
  }
  oprnd f1{OP_RAWIMMEDIATE, DATA_FLOAT, 0, 0, nullptr}, f2{OP_LOCAL, DATA_FLOAT, 0, 1, nullptr};
  oprnd* wt = &f1;
  oprnd* rd = &f2;
  reorder_commutative_oprnds(&st, &wt, &rd);
  EXPECT_EQ(wt, &f1);
}

}  // namespace
