// The switch transformation through the front end's pattern walk on the
// Switches fixture: the table form (a default case storing a constant), the
// guarded form (no default case, gaps between the keys), and a switch whose
// cases store into two places, which stays.
#include "jit/torvane/opt_switch.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <string>

namespace {

using namespace torvane;
using namespace torvane_test;

class SwitchTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    // The methods use nothing to resolve; the compile tests run the
    // program's main.
    cb = vm.findClass("Switches");
    ASSERT_NE(cb, nullptr);
    resetOptions();
    parseCompileOpt("NINLINING;NDATAFLOW;NBBDFSSORT;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN");
  }
  static int tableLoads(const methodinformation& m) {
    int n = 0;
    for (int b = 1; b < m.n_bb - 1; ++b) {
      const bbattribute* bb = m.bb_table[b];
      if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
      for (int k = 0; k < bb->n_code; ++k) n += Get_OPC(bb->code[k]->op) == OPC_LDCTABLE;
    }
    return n;
  }
};

TEST_F(SwitchTest, ConstantStoringCasesBecomeATableLoad) {
  struct Case {
    const char* method;
    int tableLoads;
    int newLocals;
  };
  const Case cases[] = {{"dense", 1, 1}, {"gaps", 1, 1}, {"twoPlaces", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    FrontEndRun run(method(c.method));
    const int nlocals = run.minfo.nlocals;
    ASSERT_EQ(run.run(), 0);
    compareGolden(std::string(c.method) + "_switch", run.listing(dir.file("after.txt")));
    EXPECT_EQ(tableLoads(run.minfo), c.tableLoads);
    EXPECT_EQ(run.minfo.nlocals, nlocals + c.newLocals);
    int total = 0;
    for (int b = 1; b < run.minfo.n_bb - 1; ++b)
      if (!(run.minfo.bb_table[b]->attr & BBATTR_UNREACHABLE_CODE)) total += run.minfo.bb_table[b]->n_code;
    EXPECT_EQ(total, run.minfo.n_code);
    FrontEndRun quads(method(c.method));
    ASSERT_EQ(quads.toQuadruples(), 0);
    compareGolden(std::string(c.method) + "_switch_quad", quads.listing(dir.file("quad.txt")));
  }
}

TEST_F(SwitchTest, SwitchedOffTheCasesStay) {
  resetOptions();
  parseCompileOpt("NINLINING;NDATAFLOW;NBBDFSSORT;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NLDCTABLE");
  FrontEndRun run(method("dense"));
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(tableLoads(run.minfo), 0);
}

}  // namespace
