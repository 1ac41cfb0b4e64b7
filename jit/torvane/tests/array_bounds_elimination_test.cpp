// Array-bounds-check elimination on the bytecode form over the array-check
// fixture: the marks it leaves per method (checks removed where an earlier
// check on every path proves the index, kept where not: offsets too large to
// track keep theirs), and the fixture program compiled with the analyses on
// and off, every out-of-bounds access throwing as Java does.
#include "bytecode_dataflow_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

namespace {

using namespace torvane;
using namespace torvane_test;

class ArrayBoundsEliminationTest : public BytecodeDataflowTest {
 protected:
  void SetUp() override {
    BytecodeDataflowTest::SetUp();
    useDataflowFixture("ArrayChecks");
  }
};

TEST_F(ArrayBoundsEliminationTest, MarksPerMethod) {
  for (const char* name : {"incrementInPlace", "between", "afterIncrement", "constants", "fresh", "initialiser",
                           "onePath", "restored", "farOffsets", "loop"}) {
    SCOPED_TRACE(name);
    compareGolden(std::string("arraycheck_") + name, analyse(name));
  }
}

// The marking traces come at level 20; the new-array rule's trace and the
// set dumps only above it.
TEST_F(ArrayBoundsEliminationTest, NewArrayTracesComeAboveLevel20) {
  for (const int level : {20, 21}) {
    SCOPED_TRACE(level);
    FrontEndRun run(method("initialiser"));
    const std::string trace = driverTrace(run, "initialiser", DEBUG_STATUS_DFAO, level);
    EXPECT_NE(trace.find("bbidx: 2 codeidx: 2 ARRAY: (0)1 1 CHECKED\n"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("bbidx: 1 codeidx: 5 from NEWARRAY: 0 CHECKED\n") != std::string::npos, level > 20) << trace;
    EXPECT_EQ(trace.find("=== Dataflow arraycheck Init_B iconst gen ===") != std::string::npos, level > 20) << trace;
  }
}

// Over 64 array locals the new-array rule still removes the checks of the
// initialisers' stores, and the code is listed at level 20 after the pass.
TEST_F(ArrayBoundsEliminationTest, ManyArrayLocalsKeepTheNewArrayRuleAndTheListing) {
  for (const int level : {19, 20}) {
    SCOPED_TRACE(level);
    FrontEndRun run(method("manyArrays"));
    const std::string trace = driverTrace(run, "manyArrays", DEBUG_STATUS_DFAO, level);
    // The 66 stores of the initialisers; the reads of element 0 keep theirs.
    EXPECT_EQ(occurrences(marks(run.minfo), "no bound check"), 66u);
    const std::string passes = trace.substr(0, trace.find("result of gencode optimization"));
    EXPECT_EQ(occurrences(passes, "sssss Codeattr"), level >= 20 ? 1u : 0u) << trace;
  }
}

TEST(ArrayBoundsElimination, TheFixtureGivesTheSameOutputWithTheAnalysesOnAndOff) {
  compareWithAnalysesOnAndOff("ArrayChecks", 10, {"case 1 threw Index 7 out of bounds for length 7",
                                              "case 4 threw Index 11 out of bounds for length 10",
                                              "case 8 threw Index 200 out of bounds for length 7"});
}

}  // namespace
