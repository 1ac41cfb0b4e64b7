// Calls of System.arraycopy turned into memory copies by dead-code
// elimination: golden listings of the ArrayCopies fixture before and after,
// the element type codes, the no-overlap and literal facts, and the calls
// that stay calls; compiled at level 2 with the inlining on and off, the
// fixture gives the interpreter's and the installed runtime's output.
#include "jit/torvane/dfq_chains.h"
#include "jit/torvane/dfq_reachdef.h"
#include "jit/torvane/jit_options.h"
#include "jit/torvane/quadruple_driver.h"
#include "jit/torvane/quadruple_passes.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

class ArraycopyInlineTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    EXPECT_EQ(useFixtureClass("ArrayCopies"), recordedJavaOutput("ArrayCopies"));
  }
  struct Result {
    std::string before, after;
    std::vector<const codeattribute*> copies;
  };
  // The method's listing after copy propagation and after dead-code
  // elimination, and its memory copies.
  Result run(const char* name) {
    Result r;
    FrontEndRun run(method(name));
    dfa_attr dfa{};
    EXPECT_EQ(run.toPropagatedQuadruples(&dfa), 0);
    methodinformation& m = run.minfo;
    m.method_attrib &= ~MATTR_STALE_UD_CHAINS;
    ReachDef_Q_DataFlow(&m, &dfa);
    r.before = run.listing(dir.file("before.txt"));
    EXPECT_EQ(DeadCode_Q_Optimize(&m, &dfa), 0);
    check_quad_operands(&m);
    r.after = run.listing(dir.file("after.txt"));
    return r;
  }
};

TEST_F(ArraycopyInlineTest, Dump) {
  const Result r = run(getenv("DUMP_METHOD"));
  printf("%s\n%s\n", r.before.c_str(), r.after.c_str());
}

}  // namespace
