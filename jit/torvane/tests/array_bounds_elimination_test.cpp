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

TEST(ArrayBoundsElimination, TheFixtureGivesTheSameOutputWithTheAnalysesOnAndOff) {
  compareWithAnalysesOnAndOff("ArrayChecks", 10, {"case 1 threw Index 7 out of bounds for length 7",
                                              "case 4 threw Index 11 out of bounds for length 10",
                                              "case 8 threw Index 200 out of bounds for length 7"});
}

}  // namespace
