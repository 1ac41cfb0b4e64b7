// Synchronized callees inlined: the body runs inside its receiver's or its
// class's monitor, which is free again after a normal return and after an
// exception a caller catches, with nested regions on one object and on
// two; checked through the real compile entry beside the interpreter and
// the output the installed Java runtime recorded.
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using namespace torvane_test;

namespace {

constexpr const char* kSyncOptions =
    "NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
    "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING";

std::string expectedOutput() { return readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/SyncInlining.txt"); }

// One splice line of the gen trace.
bool spliced(const std::string& gen, const std::string& how, const std::string& callee, const std::string& depths) {
  const std::regex line(how + " SyncInlining\\." + callee + " at bb [0-9]+: bb [0-9]+-[0-9]+, locals from [0-9]+, depth [" +
                        depths + "]\n");
  return std::regex_search(gen, line);
}

struct SyncSetting {
  const char* name;
  std::string options;
  bool inlined;  // synchronized callees are expanded
};

std::vector<SyncSetting> syncSettings() {
  return {{"inlining", kSyncOptions, true},
          {"run-time guards", std::string(kSyncOptions) + ";NCHA", true},
          {"synchronized callees kept", std::string(kSyncOptions) + ";NSYNCINLINING", false},
          {"no inlining", std::string("NINLINING;") + kSyncOptions, false},
          {"every pass", "NMMI2JIT;NBUILTIN", true},
          {"every pass, nested pairs kept", "NMMI2JIT;NBUILTIN;NQSYNCOPT", true}};
}

// One option set per test process (a process that made many machines
// loses the environment on a later first compile).
class SyncInliningRun : public ::testing::TestWithParam<int> {};

TEST_P(SyncInliningRun, MonitorsAreHeldInTheBodyAndFreeAfterReturnsAndThrows) {
  const SyncSetting s = syncSettings()[size_t(GetParam())];
  SCOPED_TRACE(s.name);
  const CompiledRun run = runCompiled("SyncInlining", "6", {{"DARU_COMPILEOPT", s.options}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, expectedOutput());
  const std::set<std::string> compiled = compiledMethods(run.gen, "SyncInlining");
  for (const char* m : {"lateCalls", "sumBumps", "sumTotals", "held", "quotient", "checked", "nested", "classTwice",
                        "chained", "scaleAll"})
    EXPECT_TRUE(compiled.count(m)) << m;
  // Each compiles at the level asked: a region's exit with a float value
  // left on the stack top failed scaleAll's code, retried at level 1.
  EXPECT_EQ(run.err.find("Start compilation SyncInlining/"), std::string::npos) << run.err;
  const std::string& gen = run.gen;
  if (!s.inlined) {
    EXPECT_EQ(gen.find("inlined synchronized"), std::string::npos);
    return;
  }
  // Final callees are bound directly; the others stand behind the class
  // hierarchy's patch point, or the run-time guard without it.
  const bool cha = s.options.find("NCHA") == std::string::npos;
  const std::string direct = "inlined synchronized", dispatched = cha ? "inlined synchronized under a patch point"
                                                                       : "inlined synchronized under a guard";
  struct Splice {
    const std::string& how;
    const char* callee;
    const char* depths;
  };
  const Splice splices[] = {
      // Instance and static callees, in a loop and outside; the bodies that
      // throw, explicitly and by their division.
      {direct, "bump\\(I\\)I", "1"},
      {direct, "addTotal\\(I\\)I", "1"},
      {dispatched, "divide\\(II\\)I", "1"},
      {direct, "checkedTotal\\(I\\)I", "1"},
      // Nested regions: the same object's and the class's inside twice,
      // the class's inside addTwice, another object's inside through.
      {direct, "twice\\(I\\)I", "1"},
      {direct, "add\\(I\\)I", "2"},
      {direct, "addTotal\\(I\\)I", "2"},
      {direct, "addTwice\\(I\\)I", "1"},
      {direct, "through\\(LSyncInlining;I\\)I", "1"},
      {direct, "share\\(II\\)I", "2"},
  };
  for (const Splice& e : splices) EXPECT_TRUE(spliced(gen, e.how, e.callee, e.depths)) << e.how << " " << e.callee;
  // Bodies that ask Thread.holdsLock keep their calls: the native is not
  // known to be safe for stack-frame traversal.
  for (const char* asking : {"holding\\(\\)Z", "holdingClass\\(\\)Z"})
    EXPECT_FALSE(spliced(gen, direct, asking, "1-9")) << asking;
  // Static callees of a class not initialised yet: the check where the call
  // stood initialises it (its message comes before the first result).
  for (const char* late : {"inlined LateScale.scaled(I)I at bb ", "inlined synchronized LateScale.lockedScaled(I)I at bb "})
    EXPECT_NE(gen.find(late), std::string::npos) << late;
}

INSTANTIATE_TEST_SUITE_P(OptionSets, SyncInliningRun, ::testing::Range(0, 6));

// A synchronized callee reached through a plain callee inside another
// region is nested (the method loses its no-nested-regions mark, which the
// removal of nested pairs waits for); reached through the plain callee
// alone it is not. The compiled program prints what the interpreter prints.
class SyncChainsTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    useFixtureClass("SyncChains");
  }
};

int syncEnters(const methodinformation& m) {
  int n = 0;
  for (int b = 1; b < m.n_bb - 1; ++b)
    for (int k = 0; k < m.bb_table[b]->n_code; ++k)
      if (Get_OPC(m.bb_table[b]->code[k]->op) == OPC_SYNCENTER) ++n;
  return n;
}

TEST_F(SyncChainsTest, ARegionReachedThroughAPlainCalleeIsNested) {
  struct Case {
    const char* method;
    int enters;   // regions expanded
    bool nested;  // one lies inside another
  };
  const Case cases[] = {{"chain", 3, true}, {"single", 2, false}};
  resetOptions();
  parseCompileOpt(kInliningLevelTwo);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    FrontEndRun run(method(c.method));
    run.minfo.method_attrib |= MATTR_NO_NESTED_SYNC;  // as a compile starts
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    const std::multiset<std::string> called = calledNames(run.minfo);
    for (const char* expanded : {"outer", "middle", "inner", "counted"})
      EXPECT_EQ(called.count(expanded), 0u) << expanded;
    EXPECT_EQ(syncEnters(run.minfo), c.enters);
    EXPECT_EQ(run.minfo.n_syncpairs, c.enters);
    EXPECT_EQ((run.minfo.method_attrib & MATTR_NO_NESTED_SYNC) == 0, c.nested);
  }
}

TEST(SyncChainsRun, NestedRegionsThroughAPlainCalleeGiveTheInterpretersOutput) {
  const CompiledRun run = runCompiled("SyncChains", "6", {{"DARU_COMPILEOPT", "NMMI2JIT;NBUILTIN"}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_NE(run.result.compiled.find("caught negative held false false\n"), std::string::npos) << run.result.compiled;
  EXPECT_TRUE(compiledMethods(run.gen, "SyncChains").count("chain"));
  for (const char* splice : {"inlined synchronized SyncChains.outer(I)I", "inlined SyncChains.middle(LSyncChains;I)I",
                             "inlined synchronized SyncChains.inner(I)I",
                             "inlined synchronized SyncChains.counted()I"})
    EXPECT_NE(run.gen.find(splice), std::string::npos) << splice;
}

}  // namespace
