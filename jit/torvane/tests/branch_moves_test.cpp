// Register moves before a conditional branch: a value the path that falls
// through still needs is kept, in a register the target leaves free or in
// its frame slot, when the moves give its register to the target's value.
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

namespace {

using namespace torvane_test;

// With the blocks in bytecode order the swap's reused element loads cross
// the inner loops' exit branches; with the usual order they do not.
TEST(BranchMoves, ValuesLiveOnTheFallThroughSurviveTheMovesOfABranch) {
  for (const char* options : {"NINLINING;NBBDFSSORT", "NINLINING"}) {
    SCOPED_TRACE(options);
    const CompiledRun run = runCompiled("SwapLoops", "6", {{"DARU_COMPILEOPT", options}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, recordedJavaOutput("SwapLoops"));
    EXPECT_TRUE(compiledMethods(run.gen, "SwapLoops").count("quicksort"));
  }
}

}  // namespace
