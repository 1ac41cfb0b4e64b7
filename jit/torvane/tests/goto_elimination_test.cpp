// If-conversion and fall-through reversal on the front end's fixture
// methods: golden quadruple listings before and after, the blocks that are
// left alone, and the condition negation table.
#include "jit/torvane/frontend/bb_goto_elimination.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <cstdlib>

namespace {

using namespace torvane;
using namespace torvane_test;

using GotoEliminationTest = FrontEndFixtureTest;

// The quadruples of `name` with the no-operations dropped, as the
// quadruple phase hands them to goto elimination.
void toQuadruplesWithoutNops(FrontEndRun& run) {
  ASSERT_EQ(run.toQuadruples(), 0);
  remove_nop_code_attributes(&run.minfo);
}

// The block holding `iload t <- b; istore x <- t` after `if (a < b)`, made
// what copy propagation leaves of it: the one store `x <- b`.
bbattribute* propagateStoreBlock(methodinformation& m) {
  for (int b = 1; b < m.n_bb - 1; ++b) {
    bbattribute* bb = m.bb_table[b];
    if (bb->n_code != 2 || Get_OPC(bb->code[0]->op) != OPC_ILOAD || Get_OPC(bb->code[1]->op) != OPC_ISTORE) continue;
    const unit source = bb->code[0]->q.first;
    make_quadruple_nop(&m, b, 0);
    bb->code[1]->q.first.tag = source.tag;
    bb->code[1]->q.first.data = source.data;
    remove_nop_code_attributes(&m);
    return bb;
  }
  return nullptr;
}

TEST_F(GotoEliminationTest, AStoreAroundWhichABranchJumpsBecomesAConditionalMove) {
  FrontEndRun run(method("atLeast"));
  toQuadruplesWithoutNops(run);
  bbattribute* store = propagateStoreBlock(run.minfo);
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->n_code, 1);
  compareGolden("atLeast_before_gotoelim", run.listing(dir.file("before.txt")));
  const int ncode = run.minfo.n_code;
  EXPECT_EQ(goto_elimination_driver(&run.minfo), 1);
  EXPECT_TRUE(store->attr & BBATTR_UNREACHABLE_CODE);
  EXPECT_EQ(run.minfo.n_code, ncode - 1);
  compareGolden("atLeast_gotoelim", run.listing(dir.file("after.txt")));
}

TEST_F(GotoEliminationTest, AStoreOfAPoolConstantStaysWhenTheCompareHoldsOneToo) {
  // The conditional move has one constant word: a compare against a pool
  // constant and a stored pool constant cannot both have it.
  struct Case {
    bool compareConstant, storeConstant, converted;
  };
  const Case cases[] = {{false, false, true}, {false, true, true}, {true, false, true}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.compareConstant << c.storeConstant);
    FrontEndRun run(method("atLeast"));
    toQuadruplesWithoutNops(run);
    bbattribute* store = propagateStoreBlock(run.minfo);
    ASSERT_NE(store, nullptr);
    const bbattribute* top = run.minfo.bb_table[2];  // the compare ends block 2
    codeattribute* branch = top->code[top->n_code - 1];
    ASSERT_EQ(Get_OPC(branch->op), uint32_t(OPC_ICMP2));
    auto toPoolConstant = [](unit& u) { u.tag = uint16_t((u.tag & ~0xFu) | MC_IdxLITERAL); };
    if (c.compareConstant) toPoolConstant(branch->q.second);
    if (c.storeConstant) {
      toPoolConstant(store->code[0]->q.first);
      store->code[0]->q.imm = 0x1234;
    }
    EXPECT_EQ(goto_elimination(&run.minfo), c.converted ? 1 : 0);
    EXPECT_EQ(Get_OPC(branch->op), uint32_t(c.converted ? OPC_ICMOVE_I : OPC_ICMP2));
    if (c.converted && c.storeConstant) {
      EXPECT_EQ(branch->q.imm, 0x1234u);
    }
  }
}

TEST_F(GotoEliminationTest, WithoutASingleStoreBlockNoBranchIsConverted) {
  // Straight from quadruple generation every store block also loads.
  for (const char* name : {"atLeast", "max", "sum", "tableSwitch", "describe", "safeDivide", "countDown"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    toQuadruplesWithoutNops(run);
    EXPECT_EQ(goto_elimination(&run.minfo), 0);
    for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
      EXPECT_FALSE(run.minfo.bb_table[b]->attr & BBATTR_UNREACHABLE_CODE) << b;
      for (int k = 0; k < run.minfo.bb_table[b]->n_code; ++k)
        EXPECT_NE(Get_OPC(run.minfo.bb_table[b]->code[k]->op), uint32_t(OPC_ICMOVE_I));
    }
  }
}

TEST_F(GotoEliminationTest, ABranchToTheNextBlockInSearchOrderIsReversed) {
  int reversed = 0;
  for (int n = 0; n < cb->methods_count; ++n) {
    SCOPED_TRACE(cb->methods[n].fb.name);
    FrontEndRun run(&cb->methods[n]);
    if (run.toQuadruples() != 0) continue;
    remove_nop_code_attributes(&run.minfo);
    const methodinformation& m = run.minfo;
    std::vector<int32_t> before;
    for (int b = 0; b < m.n_bb - 1; ++b) before.push_back(m.bb_table[b]->n_fwd_entry > 1 ? m.bb_table[b]->fwd_entry[0] : 0);
    make_fall_through_along_dfs(&run.minfo);
    // Afterwards no conditional branch targets the block that follows it in
    // the depth-first list, and a reversed branch's target word names its
    // new second entry.
    for (int i = 1; i < m.n_dfs_list - 1; ++i) {
      const bbattribute* bb = m.bb_table[m.dfs_list[i]];
      if (bb->n_code < 1 || bb->n_fwd_entry < 2) continue;
      const codeattribute* last = bb->code[bb->n_code - 1];
      if (Get_OPC(last->op) != OPC_ICMP1 && Get_OPC(last->op) != OPC_ICMP2) continue;
      EXPECT_NE(abs(bb->fwd_entry[1]), m.dfs_list[i + 1]) << "block " << bb->bb_id;
      if (bb->fwd_entry[0] == before[size_t(bb->bb_id)]) continue;
      ++reversed;
      EXPECT_EQ(int32_t(last->word[1]), abs(bb->fwd_entry[1])) << "block " << bb->bb_id;
    }
  }
  EXPECT_GT(reversed, 0);
}

TEST(NegateCondition, EveryCodeHasItsOppositeAndTwiceIsItself) {
  struct Case {
    uint16_t code, negated;
  };
  const Case cases[] = {{2, 3}, {3, 2}, {4, 7}, {7, 4}, {5, 6}, {6, 5}, {8, 11}, {9, 10}, {18, 21}, {19, 20}};
  for (const Case& c : cases) {
    EXPECT_EQ(negate_condition(c.code), c.negated) << c.code;
    EXPECT_EQ(negate_condition(negate_condition(c.code)), c.code) << c.code;
  }
}

}  // namespace
