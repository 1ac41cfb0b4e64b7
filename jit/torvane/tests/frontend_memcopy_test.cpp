// Calls of System.arraycopy that the bytecode transformation turns into
// memory copies once class flow has given the call the classes of its
// arrays: the quadruple listings with the copies and their facts, the
// calls that stay calls, and the KnownCopies fixture compiled at level 2
// with the bytecode-level analyses on and off beside the interpreter and
// the installed runtime's output.
#include "bytecode_dataflow_run.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

class FrontEndMemcopyTest : public BytecodeDataflowTest {
 protected:
  void SetUp() override {
    BytecodeDataflowTest::SetUp();
    useDataflowFixture("KnownCopies");
  }
  // The method's quadruples as generation leaves them.
  std::string quadruples(const char* name) {
    FrontEndRun run(method(name));
    EXPECT_EQ(run.toQuadruples(), 0) << name;
    return run.listing(dir.file(std::string(name) + ".txt"));
  }
};

// With the analyses on, each copy whose arrays class flow knows to be of
// one element type is a memory copy from the start, with what the stack
// maps tell of its operands; arrays of other or of several element types
// keep the call. With the analyses off nothing knows the arrays and every
// call stays until the quadruple phase.
TEST_F(FrontEndMemcopyTest, CopiesOfArraysOfKnownClassesAreMemoryCopiesFromTheFrontEnd) {
  const struct {
    const char* method;
    std::vector<std::string> facts;  // empty: the call stays
  } cases[] = {
      // A new destination and an argument the method never changes.
      {"ints", {"type=10  src1 != src3  (XXX)"}},
      {"longs", {"type=11  src1 != src3  (XXX)"}},
      // A constant destination position above zero is known positive.
      {"doubles", {"type=7  src1 != src3  (XPX)"}},
      {"strings", {"type=2  src1 != src3  (XXX)"}},
      // One array: both copies test the overlap at run time.
      {"overlapInts", {"type=10  (XPX)", "type=10  (PXX)"}},
      {"overlapLongs", {"type=11  (XPX)", "type=11  (PXX)"}},
      {"overlapStrings", {"type=2  (PPX)", "type=2  (PXX)"}},
      {"between", {"type=7  (XXX)"}},
      {"badRange", {"type=10  (XXX)"}},
      // A new array that came back through a call may be the other array.
      {"throughCall", {"type=10  (XPX)"}},
      {"wrongTypes", {}},
      {"eitherType", {}},
      {"intoArgument", {}},
      {"negativePosition", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    const std::string listing = quadruples(c.method);
    EXPECT_EQ(memoryCopyFacts(listing), c.facts) << listing;
    const bool call = listing.find("arraycopy (Ljava/lang/Object;ILjava/lang/Object;II)V") != std::string::npos;
    EXPECT_EQ(call, c.facts.empty()) << listing;
  }
  compareGolden("knowncopies_ints", quadruples("ints"));

  resetOptions();
  parseCompileOpt((std::string("NDATAFLOW;") + kDataflowOptions).c_str());
  for (const char* name : {"ints", "overlapInts", "throughCall"}) {
    SCOPED_TRACE(name);
    const std::string listing = quadruples(name);
    EXPECT_TRUE(memoryCopyFacts(listing).empty()) << listing;
    EXPECT_NE(listing.find("arraycopy (Ljava/lang/Object;ILjava/lang/Object;II)V"), std::string::npos);
  }
  // The option keeps every call.
  resetOptions();
  parseCompileOpt((std::string(kDataflowOptions) + ";NINLINE_ARRAYCOPY").c_str());
  EXPECT_TRUE(memoryCopyFacts(quadruples("ints")).empty());
}

// Compiled at level 2 with every quadruple pass but inlining, and with all
// passes, the analyses on and off: the interpreter's and the installed
// runtime's output, the copy methods compiled, and with the analyses on the
// front end's copies emitted in line.
TEST(FrontEndMemcopyRun, KnownCopiesGiveTheRuntimesResultsWithTheAnalysesOnAndOff) {
  const std::string expected = recordedJavaOutput("KnownCopies");
  const struct {
    const char* options;
    bool frontEndCopies;
  } runs[] = {{"NINLINING", true}, {"NINLINING;NDATAFLOW", false}, {"", true}, {"NDATAFLOW", false}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.options);
    const CompiledRun run = runCompiled("KnownCopies", "6", {{"DARU_COMPILEOPT", r.options}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, expected);
    const std::set<std::string> compiled = compiledMethods(run.gen, "KnownCopies");
    for (const char* name : {"ints", "longs", "doubles", "strings", "overlapInts", "overlapLongs", "overlapStrings",
                             "between", "badRange", "nullSource", "throughCall"})
      EXPECT_TRUE(compiled.count(name)) << name;
    EXPECT_EQ(run.gen.find("Exitting PASS 3-"), std::string::npos);
    if (r.frontEndCopies) {
      EXPECT_NE(run.gen.find("GEN_Q: MEMCOPY"), std::string::npos);
    }
  }
}

// The machine's Arrays program, whose main makes front-end copies after
// store checks and casts, at level 2 with the analyses on.
TEST(FrontEndMemcopyRun, TheMachinesArrayProgramRunsWithTheAnalysesOn) {
  ScopedEnv env{{"DARU_COMPILEOPT", "NINLINING"}};
  expectRecordedOutput("Arrays");
}

}  // namespace
