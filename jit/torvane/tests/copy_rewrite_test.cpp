// The global copy rewrite's narrowing forms over the NarrowCopies fixture:
// a long copy reaching a conversion to int from another block makes the
// conversion a move of the long's low word (listing after copy
// propagation), and the fixture compiled at level 2 with copy propagation
// on and off gives the installed runtime's output.
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/vm/jit_debug.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <set>
#include <string>

namespace {

using namespace torvane;
using namespace torvane_test;

class CopyRewriteTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    EXPECT_EQ(useFixtureClass("NarrowCopies"), recordedJavaOutput("NarrowCopies"));
  }
};

TEST_F(CopyRewriteTest, ANarrowedLongCopyReadsTheLowWord) {
  for (const char* name : {"narrowed", "both", "compared"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    dfa_attr dfa{};
    dfa.flags = DFA_OPTIMISED;
    EXPECT_EQ(CopyPropa_Q_Optimize(&run.minfo, &dfa, 1), 0);
    const std::string after = run.listing(dir.file("after.txt"));
    compareGolden(std::string("copyrewrite_") + name, after);
    EXPECT_EQ(after.find("l2i"), std::string::npos) << after;
  }
}

// One setting per process (the machine's repeated attachment limit).
class CopyRewriteRun : public ::testing::TestWithParam<int> {};

TEST_P(CopyRewriteRun, ResultsStayTheSameWithCopyPropagationOnOrOff) {
  std::string options = "NINLINING;NBBDFSSORT;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NQNULLCHECK;NLOOPVERSIONING";
  if (GetParam() == 1) options += ";NQCOPYPROPA";
  const CompiledRun run = runCompiled("NarrowCopies", "6", {{"DARU_COMPILEOPT", options}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, recordedJavaOutput("NarrowCopies"));
  EXPECT_EQ(run.gen.find("Exitting PASS 3-"), std::string::npos);
  const std::set<std::string> compiled = compiledMethods(run.gen, "NarrowCopies");
  for (const char* m : {"narrowed", "both", "compared"}) EXPECT_TRUE(compiled.count(m)) << m;
}

INSTANTIATE_TEST_SUITE_P(Settings, CopyRewriteRun, ::testing::Range(0, 2));

}  // namespace
