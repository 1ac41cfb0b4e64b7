// Exceptions in compiled frames, run through the real compile entry beside
// the interpreter: a throw in compiled code (athrow, a trap, a thrower, a
// callee's exception coming back through a call) is caught by the compiled
// frame's handler or unwinds to the caller, compiled or interpreted, and
// the output is the interpreter's and the installed runtime's.
#include "emit_run.h"
#include "jit/torvane/jit_interface.h"
#include "jit/torvane/jit_options.h"
#include "torvane_fixture.h"

#include <set>
#include <string>

using namespace torvane_test;

namespace {

// The output the installed runtime gave for a fixture.
std::string javaOutput(const std::string& cls) {
  return readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/" + cls + ".txt");
}

// The test keeps these interpreted: the compile entry skips them by name.
const std::pair<const char*, std::string> kSkipLevel{"DARU_SKIPSUBOPT", "OFF"};
const std::pair<const char*, std::string> kSkipInterpreted{"DARU_SKIPMBNAME", "interpreted*"};

}  // namespace

// Same-method catches of athrow, a compiled callee's exceptions caught by a
// compiled caller and by the interpreted main, an interpreted callee's
// caught compiled, nested handlers with a throw from a handler, rethrow,
// finally clauses that return or pass the exception on (across frames),
// null, division and index traps caught, preserved registers across a
// caught throw in a loop, a synchronized method that catches, interpreted
// frames catching and passing a finally clause between compiled ones, the
// stack traces of exceptions made in compiled code and by its traps: on each
// processor model every method but main and the skipped one runs compiled
// and the output is the interpreter's and the installed runtime's.
TEST(ExceptionRun, ThrowsAndCatchesAcrossCompiledFramesGiveTheRuntimesOutput) {
  const std::string expected = javaOutput("ThrowCode");
  ASSERT_FALSE(expected.empty());
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("ThrowCode", type, {kSkipLevel, kSkipInterpreted});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, expected);
    const std::set<std::string> compiled = compiledMethods(run.gen, "ThrowCode");
    for (const char* name : {"same", "thrower", "callerCatches", "catchesInterpreted", "acrossInterpretedFinally",
                             "nested", "rethrows", "outerOfRethrow", "finallyReturns", "finallyPasses", "traps", "keeps",
                             "guarded", "traceInner", "traceOuter", "trapTraces"})
      EXPECT_TRUE(compiled.count(name)) << name;
    for (const char* name : {"interpretedThrower", "interpretedCatches", "interpretedFinally"})
      EXPECT_FALSE(compiled.count(name)) << name;
    // The handlers were entered in compiled code.
    EXPECT_NE(run.gen.find("%%% caught by pc="), std::string::npos);
  }
}

// The same program with the options of level 2 (the passes built so far),
// and at level 0 with the preserved registers of the frames an exception
// leaves restored while it unwinds, keeps the runtime's output.
TEST(ExceptionRun, ThrowsAndCatchesKeepTheOutputAtLevelTwoAndWhileUnwinding) {
  const std::string levelTwo =
      "NINLINING;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
      "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING";
  for (const std::string& options : {levelTwo, std::string(kLevelZero) + ";UNWIND_STACK"}) {
    SCOPED_TRACE(options);
    const CompiledRun run = runCompiled("ThrowCode", "6", {kSkipLevel, kSkipInterpreted, {"DARU_COMPILEOPT", options}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, javaOutput("ThrowCode"));
    EXPECT_FALSE(compiledMethods(run.gen, "ThrowCode").empty());
  }
  // The start-up option outlives the run: later tests start without it.
  torvane::resetOptions();
  torvane::gStart.unwindStack = false;
}
