// Class.forName and Class.newInstance: the calls become direct calls of
// their natives with the caller's class and loader (inlining on), and the
// fixture program gives the interpreter's and the installed Java runtime's
// output with them, a class loaded and initialised only by forName, its
// instances made by newInstance, and the failures as Java reports them (one
// option set per process).
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace torvane;
using namespace torvane_test;

namespace {

class ReflectiveTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    useFixtureClass("Reflective");
  }
  void TearDown() override {
    resetOptions();
    FrontEndFixtureTest::TearDown();
  }
};

TEST_F(ReflectiveTest, TheLibraryCallsBecomeCallsOfTheirNatives) {
  struct Case {
    const char* method;
    const char* extra;
    std::multiset<std::string> calls;
  };
  const Case cases[] = {
      {"describe", "", {"forName0", "<init>", "append", "getName", "isInterface", "append", "toString", "append",
                        "getMessage", "<init>", "append", "toString"}},
      {"describe", ";NINLINING", {"forName", "<init>", "append", "getName", "isInterface", "append", "toString",
                                  "append", "getMessage", "<init>", "append", "toString"}},
      {"make", "", {"newInstance1", "<init>", "append", "getMessage", "append", "toString"}},
      {"make", ";NINLINING", {"newInstance", "<init>", "append", "getMessage", "append", "toString"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + c.extra);
    resetOptions();
    parseCompileOpt((std::string(kInlineFrontEnd) + ";NNORMINLINING;NTRIVINLINING" + c.extra).c_str());
    FrontEndRun run(method(c.method));
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    EXPECT_EQ(calledNames(run.minfo), c.calls);
  }
}

// In makeMany the helper find is inlined: its call is rewritten in its
// blocks as its own would be; build, whose call of newInstance is
// dispatched (unsafe for stack-frame traversal), keeps its call, and so
// does find without inlining.
TEST_F(ReflectiveTest, InlinedCalleesCallTheNativesToo) {
  for (const bool inlining : {true, false}) {
    SCOPED_TRACE(inlining);
    resetOptions();
    parseCompileOpt((std::string(kInlineFrontEnd) + ";NTRIVINLINING" + (inlining ? "" : ";NINLINING")).c_str());
    FrontEndRun run(method("makeMany"));
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    const std::multiset<std::string> calls = calledNames(run.minfo);
    EXPECT_EQ(calls.count("forName") + calls.count("newInstance"), 0u);
    EXPECT_EQ(calls.count("find"), inlining ? 0u : 1u);
    EXPECT_EQ(calls.count("build"), 1u);
    EXPECT_EQ(calls.count("forName0"), inlining ? 1u : 0u);
    EXPECT_EQ(calls.count("newInstance1"), 0u);
  }
}

void runTheFixture(const std::string& options) {
  const std::string expected = readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/Reflective.txt");
  ASSERT_FALSE(expected.empty());
  const CompiledRun run = runCompiled("Reflective", "6", {{"DARU_COMPILEOPT", options}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n----\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, expected);
  const std::set<std::string> compiled = compiledMethods(run.gen, "Reflective");
  for (const char* name : {"describe", "make", "makeMany"}) EXPECT_TRUE(compiled.count(name)) << name;
}

TEST(ReflectiveRun, TheFixtureGivesTheRuntimesOutputWithTheNativesCalled) { runTheFixture(kInliningLevelTwo); }
TEST(ReflectiveRun, TheFixtureGivesTheRuntimesOutputWithoutInlining) {
  runTheFixture(std::string("NINLINING;") + kInliningLevelTwo);
}
TEST(ReflectiveRun, TheFixtureGivesTheRuntimesOutputAtTheDefaultLevel) { runTheFixture(""); }

}  // namespace
