// Calls compiled at level 0 and bound at run time, beside the interpreter:
// virtual and interface calls with alternating receivers, recursion
// through the method table, compiled code calling interpreted code that
// calls compiled code again, long results and static sites bound at their
// first execution.
#include "emit_run.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "torvane_fixture.h"

using namespace torvane_test;

namespace {

// The machine keeps the "interp" methods to itself: their gates run them in
// the interpreter with the invoker a failed compile leaves.
int attachKeepingInterp(jvm::Vm& vm, jvm::methodblock* mb, const jit_harness::compile_request& request) {
  const int answer = attachOnly(vm, mb, request);
  if (std::string(mb->fb.name).rfind("interp", 0) == 0) {
    mb->interp_only = 1;
    mb->invoker = torvane::failed_invoker(mb);
  }
  return answer;
}

}  // namespace

TEST(EmitCall, CallsOfEveryKindRunCompiledWithTheInterpretersOutput) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("CallCode", type, {}, &attachKeepingInterp);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_NE(run.result.compiled.find("null receiver of an interface call"), std::string::npos);
    EXPECT_NE(run.gen.find("fast path for java/lang/Object/getClass"), std::string::npos);
    EXPECT_NE(run.gen.find("fast path for java/lang/Class/getName"), std::string::npos);
    const std::set<std::string> compiled = compiledMethods(run.gen, "CallCode");
    for (const char* name : {"areaOf", "scaleOf", "codeOf", "alternate", "shapes", "leaf", "throughInterpreter",
                             "wide", "longResult", "late", "callsLate", "nameOf", "fromResults", "passesFloats", "truncate",
                             "same"})
      EXPECT_TRUE(compiled.count(name)) << name;
    EXPECT_NE(run.result.compiled.find("true false true false true false\n"), std::string::npos);
    EXPECT_NE(run.gen.find("========== VIRTUALOBJECT INVOCATION JUMP SECTION ========="), std::string::npos);
    EXPECT_FALSE(compiled.count("interpMiddle"));
    const std::set<std::string> nested = compiledMethods(run.gen, "CallCode$Base");
    for (const char* name : {"twice", "depth"}) EXPECT_TRUE(nested.count(name)) << name;
  }
}

// Two threads add through a compiled synchronized method whose body runs
// interpreted and yields between its read and its write: the count is
// exact only when the lock holds. Synchronized recursion re-enters it.
TEST(EmitCall, SynchronizedMethodsHoldTheirLockAcrossTwoThreads) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("SyncCode", type, {}, &attachKeepingInterp);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled.rfind("3000\n", 0), 0u) << run.result.compiled;
    const std::set<std::string> compiled = compiledMethods(run.gen, "SyncCode");
    for (const char* name : {"add", "work", "depth", "sdepth"}) EXPECT_TRUE(compiled.count(name)) << name;
    EXPECT_NE(run.gen.find("Gen monitorEnter for SYNCHRONIZED method"), std::string::npos);
  }
}
