// Class flow on the bytecode form over the class-flow fixture: the casts
// and instance tests it decides (a local holding only objects made here of
// a class that extends the target) and those it leaves, the load stored
// into its own local it drops (a handler knows nothing of the classes its
// region stored), and the fixture program compiled with the
// analyses on and off, the failing cast throwing as Java does.
#include "bytecode_dataflow_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

namespace {

using namespace torvane;
using namespace torvane_test;

class ClassFlowTest : public BytecodeDataflowTest {
 protected:
  void SetUp() override {
    BytecodeDataflowTest::SetUp();
    useDataflowFixture("ClassFlow");
  }
};

TEST_F(ClassFlowTest, CastsAndTestsPerMethod) {
  for (const char* name : {"castAfterNew", "testAfterNew", "twoClasses", "wrongCast", "parameter", "selfStore", "afterHandler"}) {
    SCOPED_TRACE(name);
    compareGolden(std::string("classflow_") + name, analyse(name));
  }
}

TEST(ClassFlow, TheFixtureGivesTheSameOutputWithTheAnalysesOnAndOff) {
  compareWithAnalysesOnAndOff("ClassFlow", 6,
                              {"case 3 threw ClassCastException", "case 4 threw ClassCastException", "castAfterNew 21",
                               "case 6 threw ClassCastException"});
}

}  // namespace
