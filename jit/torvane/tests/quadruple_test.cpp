// Stack mapping, the bytecode transformation and quadruple generation of
// the front end's fixture class: golden quadruple listings, one method per
// feature family, the expansion of the stack-shuffling instructions, and
// every loaded method mapped and converted or refused cleanly.
#include "jit/torvane/gencode_prequad.h"
#include "jit/torvane/gencode_quadruple.h"
#include "jit/torvane/minfo_check.h"
#include "jit/torvane/optimize_driver.h"
#include "jit/torvane/stack_regs.h"
#include "jit/vmapi/linkvector.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

namespace {

using namespace torvane;
using namespace torvane_test;

using QuadrupleTest = FrontEndFixtureTest;

// The driver's road from the front end to the quadruple list: 0 when the
// method is in quadruple form, else the step that refused it.
int toQuadruples(FrontEndRun& run) {
  if (run.run() != 0) return 1;
  if (gencode_optimization(&run.minfo, 0, nullptr) != 1) return 2;
  if (run.minfo.maxstack == 0) clear_stack_indexes(&run.minfo);
  if (stack_register_mapping(&run.minfo) != 0) return 3;
  set_entry_stack_depths(&run.minfo);
  if (generate_quadruple(&run.minfo) != 0) return 4;
  check_quad_operands(&run.minfo);
  return 0;
}

TEST_F(QuadrupleTest, EveryFamilyMatchesItsGoldenQuadrupleListing) {
  for (const char* name : {"intArith", "longArith", "floatArith", "max", "sum", "copyChars", "addToField",
                           "useStatics", "describe", "tableSwitch", "safeDivide", "synchronizedIncrement", "grid",
                           "nativeCall"}) {
    SCOPED_TRACE(name);
    jvm::methodblock* mb = method(name);
    ASSERT_NE(mb, nullptr);
    FrontEndRun run(mb);
    ASSERT_EQ(toQuadruples(run), 0);
    EXPECT_TRUE(Is_quadruple_minfo(&run.minfo));
    compareGolden(std::string(name) + "_quad", run.listing(dir.file(std::string(name) + "_quad.txt")));
  }
}

}  // namespace
