// The bytecode patterns through the front end (with the pattern option on)
// on the Patterns fixture: each idiom's blocks before and after (the
// conditional moves also through stack mapping and quadruple generation),
// and the floating-point shapes left as branches.
#include "jit/torvane/frontend/bytecode_pattern.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <string>

namespace {

using namespace torvane;
using namespace torvane_test;

constexpr const char* kPatternsOutput = "9 6 2 7 -9223372036854775808 true 1.0 -0.0 34 pq 12 ds 65 87\n";

class PatternTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    EXPECT_EQ(useFixtureClass("Patterns"), kPatternsOutput);
  }
  int reachable(const methodinformation& m) const {
    int n = 0;
    for (int b = 1; b < m.n_bb - 1; ++b)
      if (!(m.bb_table[b]->attr & BBATTR_UNREACHABLE_CODE)) ++n;
    return n;
  }
};

TEST_F(PatternTest, EachIdiomBecomesOneBlockEndingInItsOperation) {
  struct Case {
    const char* method;
    uint32_t opcode;   // of the operation the idiom becomes
    uint16_t subop;
  };
  const Case cases[] = {
      {"max", OPC_IOP2, 7},       {"minStored", OPC_IOP2, 8}, {"longMax", OPC_LOP2, 7},
      {"abs", OPC_IOP1, SUBOP_ABS}, {"longAbs", OPC_LOP1, SUBOP_ABS}, {"not", OPC_IOP1, SUBOP_NOT},
      {"pick", OPC_ICMOVE_I, JMP_GE}, {"pickRef", OPC_ACMOVE_I, JMP_NE},
      // A reference against null or another one (the move compares them as
      // references), and the int result of a long or float compare.
      {"pickNull", OPC_ICMOVE_I, JMP_NE}, {"pickSame", OPC_ACMOVE_I, JMP_EQ},
      {"pickLong", OPC_ICMOVE_I, JMP_GE}, {"pickFloat", OPC_ICMOVE_I, JMP_GE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // The branch shapes as the front end leaves them without the patterns.
    {
      FrontEndRun plain(method(c.method));
      ASSERT_EQ(plain.run(), 0);
      compareGolden(std::string(c.method) + "_branches", plain.listing(dir.file("before.txt")));
    }
    resetOptions();
    parseCompileOpt("NINLINING;NDATAFLOW;NBBDFSSORT;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN");
    FrontEndRun run(method(c.method));
    ASSERT_EQ(run.run(), 0);
    compareGolden(std::string(c.method) + "_pattern", run.listing(dir.file("after.txt")));
    bool found = false;
    int total = 0;
    for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
      const bbattribute* bb = run.minfo.bb_table[b];
      if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
      total += bb->n_code;
      for (int k = 0; k < bb->n_code; ++k)
        found = found || (Get_OPC(bb->code[k]->op) == c.opcode && bb->code[k]->operand == c.subop);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(total, run.minfo.n_code);
    // The folded code takes the road on to quadruples.
    FrontEndRun quads(method(c.method));
    ASSERT_EQ(quads.toQuadruples(), 0);
    compareGolden(std::string(c.method) + "_pattern_quad", quads.listing(dir.file("quad.txt")));
    resetOptions();
    parseCompileOpt(kFrontEndOptions);
  }
}

// The folded code compiled and run gives what the branches gave, on a
// processor with conditional moves and on one without.
TEST(Patterns, CompiledSelectionsMatchTheInterpreter) {
  for (const char* type : {"4", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run =
        runCompiled("Patterns", type, {{"DARU_COMPILEOPT", "NINLINING;NDATAFLOW;NBBDFSSORT;NSCHEDULE;NMMI2JIT"}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, kPatternsOutput);
    for (const char* name : {"pickNull", "pickSame", "pickLong", "pickFloat"})
      EXPECT_TRUE(compiledMethods(run.gen, "Patterns").count(name)) << name;
  }
}

// With a NaN or a negative zero the branches pick other values than a
// maximum or an absolute value would: the floating-point shapes stay.
TEST_F(PatternTest, FloatingPointShapesStayBranches) {
  for (const char* name : {"doubleMax", "doubleAbs"}) {
    SCOPED_TRACE(name);
    FrontEndRun plain(method(name));
    ASSERT_EQ(plain.run(), 0);
    const int before = reachable(plain.minfo);
    resetOptions();
    parseCompileOpt("NINLINING;NDATAFLOW;NBBDFSSORT;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN");
    FrontEndRun run(method(name));
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(reachable(run.minfo), before);
    resetOptions();
    parseCompileOpt(kFrontEndOptions);
  }
}

}  // namespace
