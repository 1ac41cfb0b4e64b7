// The pairs of a load and its use by the memory-operand tables: which
// definition and use opcodes pair by the value's type, what an unresolved
// definition gives, and the fold through a float to double conversion,
// on small blocks built by hand (the conversion's chain is reached by no
// quadruple the front end makes with an element load it folds).
#include "jit/torvane/quadruples/opb_codes.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/vmapi/jvmrecords.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace torvane_test {
namespace {

using namespace torvane;

constexpr uint16_t kMark = UNIT_MEMOP_MARK;

uint16_t tagOf(uint16_t type, uint16_t extra = 0) { return uint16_t(type << 4 | MC_LOCAL | extra); }

unit local(uint16_t type, uint16_t data, uint16_t extra = 0) {
  unit u{};
  u.tag = tagOf(type, extra);
  u.data = data;
  return u;
}

codeattribute quad(uint32_t op, uint16_t form, unit d, unit a, unit b = unit{}) {
  codeattribute c{};
  c.op = op;
  c.q.flags = form;
  c.q.destination = d;
  c.q.first = a;
  c.q.second = b;
  return c;
}

class MemopPairs : public testing::Test {
 protected:
  void SetUp() override { init_opc_tables(); }
};

TEST_F(MemopPairs, TheTablesPairDefinitionsAndUsesByTheValuesType) {
  struct row {
    uint16_t type;
    uint32_t def;
    uint8_t use;
    bool pairs;
  } const cases[] = {
      {TP_INT, OPC_IGETFIELD, OPC_IOP2, true},
      {TP_INT, OPC_ARRAYLENGTH, OPC_SIZECHECK, true},
      {TP_INT, OPC_IALOAD, OPC_IARGCOPY, true},
      {TP_INT, OPC_IALOAD, OPC_ISTORE, false},  // not a use of the table
      {TP_INT, OPC_AALOAD, OPC_IOP2, false},    // not a definition of the int table
      {TP_OBJECT, OPC_AALOAD, OPC_ARETURN, true},
      {TP_OBJECT, OPC_SCONST, OPC_ACMP2, true},
      {TP_OBJECT, OPC_SCONST, OPC_IOP2, false},
      {TP_EADDRESS, OPC_AGETSTATIC, OPC_AARGCOPY, true},  // the address types read as references
      {TP_OBJECT, OPC_METHODTABLELOAD, OPC_MTADDRESSCHECK, true},
      {TP_OBJECT, OPC_METHODTABLELOAD, OPC_METHODBLOCKLOAD, false},
      {TP_LONG, OPC_LCONST, OPC_LSTORE, true},  // constants pair with any use
      {TP_LONG, OPC_LALOAD, OPC_L2D, true},
      {TP_FLOAT, OPC_FALOAD, OPC_F2D, true},
      {TP_DOUBLE, OPC_FALOAD, OPC_DOP2, false},  // a float element is not in the double table
      {TP_DOUBLE, OPC_EALOAD, OPC_DOP2, true},
      {TP_DOUBLE, OPC_F2D, OPC_DMOVE, true},
      {TP_NOTYPE, OPC_IGETFIELD, OPC_IOP2, false},
      // Unresolved fields, statics and string constants never fold; other
      // unresolved loads are looked up as usual.
      {TP_INT, OPC_IGETFIELD | CATTR_UNRESOLVED, OPC_IOP2, false},
      {TP_OBJECT, OPC_AGETSTATIC | CATTR_UNRESOLVED, OPC_ACMP1, false},
      {TP_OBJECT, OPC_SCONST | CATTR_UNRESOLVED, OPC_ACMP2, false},
      {TP_INT, OPC_IALOAD | CATTR_UNRESOLVED, OPC_IOP2, true},
  };
  for (const row& c : cases) {
    const codeattribute def = quad(c.def, OPERANDS_ONE, local(c.type, 1), local(TP_OBJECT, 0));
    const codeattribute use = quad(c.use, OPERANDS_ONE, local(c.type, 2), local(c.type, 1));
    const memoprnd_row* found = lookup_memoprnd_pair(nullptr, tagOf(c.type), &def, &use);
    EXPECT_EQ(found != nullptr, c.pairs) << "type " << c.type << " def " << (c.def & 0xFF) << " use " << int(c.use);
    if (found) {
      EXPECT_EQ(found->def, uint8_t(c.def));
    }
  }
}

// An element load converted to double and used by a double operation: the
// load folds into the operation through the conversion when the double
// table lists it (an element through an address); a float element folds
// only into the conversion.
TEST_F(MemopPairs, AConversionFoldsOnlyWhenItsLoadFoldsIntoTheUse) {
  for (const uint32_t load : {uint32_t(OPC_EALOAD), uint32_t(OPC_FALOAD)}) {
    SCOPED_TRACE(load);
    codeattribute c[3] = {
        quad(load, OPERANDS_TWO, local(TP_FLOAT, 5, kMark), local(TP_OBJECT, 0), local(TP_INT, 1)),
        quad(OPC_F2D, OPERANDS_ONE, local(TP_DOUBLE, 6, kMark), local(TP_FLOAT, 5, kMark | UNIT_LAST_USE)),
        quad(OPC_DOP2, OPERANDS_TWO, local(TP_DOUBLE, 8), local(TP_DOUBLE, 2),
             local(TP_DOUBLE, 6, kMark | UNIT_LAST_USE)),
    };
    codeattribute* code[3] = {&c[0], &c[1], &c[2]};
    bbattribute bb{};
    bb.code = code;
    bb.n_code = 3;
    const bool through = load == OPC_EALOAD;
    EXPECT_TRUE(can_fold_block_memoprnd(nullptr, c[0].q.destination.tag, &bb, 0));
    EXPECT_EQ(can_fold_block_memoprnd(nullptr, c[1].q.destination.tag, &bb, 1), through);
    // From the use back: the load itself, by the double table's row.
    codeattribute** def = nullptr;
    const memoprnd_row* row = find_block_memoprnd_def(nullptr, &bb, c[2].q.second.tag, &def, 2);
    EXPECT_EQ(row != nullptr, through);
    if (row) {
      EXPECT_EQ(def, &code[0]);
      EXPECT_EQ(row->def, OPC_EALOAD);
    }
    // From the conversion back: the load, by the float table's row.
    def = nullptr;
    row = find_block_memoprnd_def(nullptr, &bb, c[1].q.first.tag, &def, 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(def, &code[0]);
    // An unmarked use unit finds nothing.
    EXPECT_EQ(find_block_memoprnd_def(nullptr, &bb, tagOf(TP_DOUBLE), &def, 2), nullptr);
  }
}

// An element read at an address local plus a constant, used at its last
// use by the next quadruple: the int, reference, long, float and double
// elements fold into that use; a narrow element is widened where it is
// loaded and does not; an element at an address plus a local does not.
TEST_F(MemopPairs, ElementsAtAnAddressFoldIntoTheirUse) {
  unit displacement{};
  displacement.tag = uint16_t(TP_INT << 4 | MC_POS_LITERAL);
  displacement.data = 3;
  const struct {
    int element;
    uint16_t type;
    uint32_t use;
    bool atLocal, folds;
  } cases[] = {
      {jvm::T_INT, TP_INT, OPC_IOP2, false, true},       {jvm::T_LONG, TP_LONG, OPC_LOP2, false, true},
      {jvm::T_FLOAT, TP_FLOAT, OPC_FOP2, false, true},   {jvm::T_DOUBLE, TP_DOUBLE, OPC_DOP2, false, true},
      {jvm::T_CLASS, TP_OBJECT, OPC_ACMP2, false, true}, {jvm::T_BYTE, TP_INT, OPC_IOP2, false, false},
      {jvm::T_CHAR, TP_INT, OPC_IOP2, false, false},     {jvm::T_SHORT, TP_INT, OPC_IOP2, false, false},
      {jvm::T_INT, TP_INT, OPC_IOP2, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    codeattribute q[2] = {
        quad(OPC_EALOAD | uint32_t(c.element) << 16, OPERANDS_TWO, local(c.type, 5), local(TP_EADDRESS, 0),
             c.atLocal ? local(TP_INT, 1) : displacement),
        quad(c.use, OPERANDS_TWO, local(c.type, 8), local(c.type, 2), local(c.type, 5, UNIT_LAST_USE)),
    };
    q[1].operand = OPB_ADD;
    codeattribute* code[2] = {&q[0], &q[1]};
    bbattribute blocks[3]{};
    blocks[1].code = code;
    blocks[1].n_code = 2;
    bbattribute* table[3] = {&blocks[0], &blocks[1], &blocks[2]};
    methodinformation minfo{};
    minfo.bb_table = table;
    minfo.n_bb = 3;
    mark_memoprnd_pairs(&minfo);
    EXPECT_EQ((q[0].q.destination.tag & kMark) != 0, c.folds);
    EXPECT_EQ((q[1].q.second.tag & kMark) != 0, c.folds);
    if (c.folds) {
      codeattribute** def = nullptr;
      const memoprnd_row* row = find_block_memoprnd_def(nullptr, &blocks[1], q[1].q.second.tag, &def, 1);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(def, &code[0]);
      EXPECT_NE(row->getter, nullptr);
    }
  }
}

}  // namespace
}  // namespace torvane_test
