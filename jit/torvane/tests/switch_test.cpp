// The switch transformation through the front end's pattern walk on the
// Switches fixture: the table form (a default case storing a constant), the
// guarded form (no default case, gaps between the keys), and a switch whose
// cases store into two places, which stays.
#include "jit/torvane/frontend/opt_switch.h"
#include "emit_run.h"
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

namespace {

// With the bytecode patterns on, the switches whose cases store constants
// run compiled (at level 2, with the quadruple passes not built yet
// switched off) as a load from a constant table after the method body,
// with the interpreter's output on each processor model.
TEST(SwitchTableRun, TableLoadsRunCompiled) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled(
        "Switches", type, {{"DARU_COMPILEOPT",
                      "NINLINING;NDATAFLOW;NPRIVATIZE;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NQCOPYPROPA;NQDEADSTORE;"
                      "NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NQCONSTRAINTPROPA;NLOPT2;NQUD_DU;NQSYNCOPT"}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    const std::set<std::string> compiled = compiledMethods(run.gen, "Switches");
    for (const char* name : {"dense", "gaps"}) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(compiled.count(name));
      const size_t pass = run.gen.find(std::string("Entering 2th pass: Switches/") + name + " ");
      ASSERT_NE(pass, std::string::npos);
      EXPECT_NE(run.gen.find("GEN_Q: LDCTABLE", pass), std::string::npos);
    }
  }
}

}  // namespace
