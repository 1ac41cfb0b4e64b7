// Self calls whose result is added to or subtracted from other values:
// which methods become accumulator loops and which keep their calls, and
// the fixture program's output with the transformation on and off through
// the real compile entry, against the interpreter's and the installed Java
// runtime's.
#include "emit_run.h"
#include "frontend_run.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace torvane;
using namespace torvane_test;

namespace {

class TailSumsTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    useFixtureClass("TailSums");
  }
  void TearDown() override {
    resetOptions();
    FrontEndFixtureTest::TearDown();
  }
};

// The shapes that become loops lose their self call and leave the method
// through the base case alone; the others keep a call (the unfolded copy's
// or the method's own). With NEXTTAILREC every one keeps it.
TEST_F(TailSumsTest, CombinedSelfCallsBecomeAccumulatorLoops) {
  // Each method and whether it becomes a loop.
  const std::pair<const char*, bool> cases[] = {
      {"sumTo", true},         {"alternating", true},     {"restPlus", true},        {"restMinus", true},
      {"plusThenMinus", true}, {"minusThenMinus", true},  {"longMix", true},         {"longSum", true},
      {"squaresBelow", true},  {"conditionalBase", true}, {"wrapping", true},
      // Instance methods calling themselves on their own receiver.
      {"stepsFrom", true},     {"stepsBack", true},
      // A return block that another arm joins, two self calls, a third way
      // out, a double result, a call on another object, a dispatched call:
      // left alone.
      {"joined", false},       {"fib", false},            {"threeWays", false},      {"halves", false},
      {"chained", false},      {"overridable", false},
  };
  for (const auto& [methodName, becomesLoop] : cases) {
    SCOPED_TRACE(methodName);
    for (const std::string extra : {"", ";NEXTTAILREC"}) {
      SCOPED_TRACE(extra);
      resetOptions();
      parseCompileOpt((kInlineFrontEnd + extra).c_str());
      FrontEndRun run(method(methodName));
      ASSERT_EQ(run.run(), 0);
      ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
      const bool loop = becomesLoop && extra.empty();
      EXPECT_EQ(calledNames(run.minfo).count(methodName) == 0, loop);
      const bbattribute* exit = run.minfo.bb_table[run.minfo.n_bb - 1];
      if (loop) {
        EXPECT_EQ(exit->n_bwd_entry, 1);
      }
      int code = 0;
      for (int b = 1; b < run.minfo.n_bb - 1; ++b)
        if (!(run.minfo.bb_table[b]->attr & BBATTR_UNREACHABLE_CODE)) code += run.minfo.bb_table[b]->n_code;
      EXPECT_EQ(run.minfo.n_code, code);
      // The accumulators of a long method take two slots each.
      if (loop && std::string(methodName) == "longMix") {
        EXPECT_GE(run.minfo.nlocals, int(run.minfo.mb_back_chain->nlocals) + 8);
      }
      // The listings show the initialisation block, the call block's
      // updates and the base case's combination.
      const std::string name = methodName;
      if (loop && (name == "minusThenMinus" || name == "longMix" || name == "conditionalBase")) {
        compareGolden("tailsum_" + name, run.listing(dir.file("after.txt")));
        FrontEndRun quads(method(methodName));
        ASSERT_EQ(quads.toQuadruples(), 0);
        compareGolden("tailsum_" + name + "_quad", quads.listing(dir.file("quad.txt")));
      }
    }
  }
}

void runTheFixture(const std::string& options, bool transformed) {
  const std::string expected = readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/TailSums.txt");
  ASSERT_FALSE(expected.empty());
  const CompiledRun run = runCompiled("TailSums", "6", {{"DARU_COMPILEOPT", options}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n----\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, expected);
  EXPECT_EQ(run.gen.find("extended tail call at bb ") != std::string::npos, transformed);
  const std::set<std::string> compiled = compiledMethods(run.gen, "TailSums");
  for (const char* name : {"sumTo", "restMinus", "longMix", "conditionalBase", "joined", "stepsFrom", "stepsBack",
                           "chained", "overridable", "main"})
    EXPECT_TRUE(compiled.count(name)) << name;
}

TEST(TailSumsRun, TheFixtureGivesTheRuntimesOutputAsLoops) { runTheFixture(kInliningLevelTwo, true); }
TEST(TailSumsRun, TheFixtureGivesTheRuntimesOutputWithoutTheLoops) {
  runTheFixture(std::string(kInliningLevelTwo) + ";NEXTTAILREC", false);
}

// The inlining trace of one method frames the step.
TEST(TailSumsRun, TheTraceShowsTheStep) {
  TempDir dir;
  const CompiledRun run =
      runCompiled("TailSums", "6",
                  {{"DARU_COMPILEOPT", kInliningLevelTwo}, {"DARU_ILFILE", dir.file("il.txt")},
                   {"DARU_DEBUGLEVEL", "30"}, {"DARU_DEBUGSTATUS", "NMIN"},
                   {"DARU_FILECBNAME", "TailSums"}, {"DARU_FILEMBNAME", "restMinus"}});
  EXPECT_TRUE(run.result.matches());
  EXPECT_NE(readText(dir.file("il.txt"))
                .find(std::string(80, 'm') +
                      "\n---------- result of extended tail recursion (TailSums restMinus (II)I) ----------\n"),
            std::string::npos);
}

}  // namespace
