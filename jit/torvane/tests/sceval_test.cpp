// Short-circuit evaluation on the bytecode form of the Disjunctions fixture:
// golden listings of the folded chains, the block graph they leave, and the
// near misses that stay as they were.
#include "jit/torvane/frontend/opt_sceval.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <string>

namespace {

using namespace torvane;
using namespace torvane_test;

class ShortCircuitTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    EXPECT_EQ(useFixtureClass("Disjunctions"), "417921\n");
  }
};

// Each block's successors and predecessor count, unreachable ones marked.
std::string graph(const methodinformation& minfo) {
  std::string text;
  for (int b = 1; b < minfo.n_bb - 1; ++b) {
    const bbattribute* bb = minfo.bb_table[b];
    text += std::to_string(b) + (bb->attr & BBATTR_UNREACHABLE_CODE ? "x" : "") + ":";
    for (int k = 0; k < bb->n_fwd_entry; ++k) text += std::to_string(bb->fwd_entry[k]) + ",";
    text += "/" + std::to_string(bb->n_bwd_entry) + " ";
  }
  return text;
}

struct Case {
  const char* method;
  const char* graphAfter;  // none: not rewritten
  int codeGrowth;          // the method's code count
};

TEST_F(ShortCircuitTest, ChainsOfOrTestsBecomeOneTest) {
  const Case cases[] = {
      // a || b: the test of a moves into b's block.
      {"two", "1:2,/1 2:3,4,/1 3:4,/1 4:5,/2 ", 0},
      // A first block with nothing but the test keeps a no-operation.
      {"onlyTests", "1:3,/1 2x:/1 3:4,5,/1 4:6,/1 5:6,/1 ", 1},
      {"four", "1:4,/1 2x:/1 3x:/1 4:5,6,/1 5:6,/1 6:7,/2 ", 0},
      // Not a disjunction of locals: left alone.
      {"conjunction", nullptr, 0},
      {"mixed", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    FrontEndRun run(method(c.method));
    ASSERT_EQ(run.run(), 0);
    const std::string before = run.listing(dir.file("before.txt"));
    const std::string graphBefore = graph(run.minfo);
    const int nCode = run.minfo.n_code;
    const int maxstack = run.minfo.maxstack;
    EXPECT_EQ(optimize_sceval(&run.minfo, 1), c.graphAfter ? 1 : 0);
    if (!c.graphAfter) {
      EXPECT_EQ(run.listing(dir.file("after.txt")), before);
      EXPECT_EQ(graph(run.minfo), graphBefore);
      EXPECT_EQ(run.minfo.maxstack, maxstack);
      continue;
    }
    compareGolden(std::string(c.method) + "_sceval", run.listing(dir.file("after.txt")));
    EXPECT_EQ(graph(run.minfo), c.graphAfter);
    EXPECT_EQ(run.minfo.n_code, nCode + c.codeGrowth);
    // Two values on the stack where each test held one.
    EXPECT_EQ(run.minfo.maxstack, maxstack == int(method(c.method)->maxstack) ? maxstack + 1 : maxstack);
  }
}

// A follower with a second predecessor, or a chain whose last test does not
// fall through to the then-block, is no chain.
TEST_F(ShortCircuitTest, NearMissesAreLeftAlone) {
  FrontEndRun run(method("onlyTests"));
  ASSERT_EQ(run.run(), 0);
  const std::string before = run.listing(dir.file("before.txt"));
  run.minfo.bb_table[2]->n_bwd_entry = 2;
  EXPECT_EQ(optimize_sceval(&run.minfo, 1), 0);
  run.minfo.bb_table[2]->n_bwd_entry = 1;
  run.minfo.bb_table[3]->code[1]->operand = JMP_NE;
  EXPECT_EQ(optimize_sceval(&run.minfo, 1), 0);
  run.minfo.bb_table[3]->code[1]->operand = JMP_EQ;
  run.minfo.bb_table[2]->fwd_entry[1] = 5;  // a middle test that branches elsewhere
  EXPECT_EQ(optimize_sceval(&run.minfo, 1), 0);
  run.minfo.bb_table[2]->fwd_entry[1] = 4;
  run.minfo.bb_table[2]->attr |= BBATTR_WITHIN_LOOP;  // a follower in a loop top is not in
  EXPECT_EQ(optimize_sceval(&run.minfo, 1), 0);
  run.minfo.bb_table[2]->attr &= ~BBATTR_WITHIN_LOOP;
  EXPECT_EQ(run.listing(dir.file("after.txt")), before);
  // Put back, the chain folds.
  EXPECT_EQ(optimize_sceval(&run.minfo, 1), 1);
}

}  // namespace
