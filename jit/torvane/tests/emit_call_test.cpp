// Calls compiled at level 0 and bound at run time, beside the interpreter:
// virtual and interface calls with alternating receivers, recursion
// through the method table, compiled code calling interpreted code that
// calls compiled code again, long results and static sites bound at their
// first execution.
#include "emit_run.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_interface.h"
#include "jit/torvane/x86/objects/gen_monitor.h"
#include "torvane_fixture.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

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

TEST(EmitCall, TheMachinesMethodHooksSeeEveryCompiledCallAndReturn) {
  const CompiledRun run = runCompiled("SyncCode", "6", {}, &attachWithHooks);
  hooksOff();
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  std::lock_guard<std::mutex> hold(gHookCalls.lock);
  EXPECT_EQ(gHookCalls.wrong, std::vector<std::string>{});
  std::set<std::string> called;
  // The machine is gone: the hooks kept the names.
  for (const auto& [name, n] : gHookCalls.entries) {
    SCOPED_TRACE(name);
    if (name.rfind("SyncCode.", 0) == 0) called.insert(name.substr(9, name.find('(') - 9));
    EXPECT_EQ(gHookCalls.exits[name], n);
  }
  for (const char* name : {"add", "work", "depth", "sdepth"}) EXPECT_TRUE(called.count(name)) << name;
}

// A synchronized method's entry helper keeps the argument registers its
// integer words use (the receiver counted, long two words, floating none,
// at most three); the exit helper's kind comes from the return type. An
// unknown signature character or return kind ends the process.
TEST(SyncHelpers, ArgumentWordsAndReturnTypesChooseTheHelpers) {
  struct Case {
    const char* signature;
    bool isStatic;
    int words, variant;
  };
  const Case cases[] = {
      {"()V", true, 0, 0},          {"()V", false, 1, 0},           {"(I)V", true, 1, 0},
      {"(IZ)V", true, 2, 1},        {"(J)V", true, 2, 1},           {"(FD)V", false, 1, 0},
      {"([JLjava/lang/String;)I", false, 3, 2}, {"(JJ)J", false, 3, 2}, {"([[DF[B)V", true, 2, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.signature);
    jvm::methodblock mb{};
    mb.fb.signature = const_cast<char*>(k.signature);
    mb.fb.access = k.isStatic ? jvm::ACC_STATIC : 0;
    EXPECT_EQ(torvane::sync_int_arg_words(&mb), k.words);
    EXPECT_EQ(torvane::sync_enter_arg_variant(&mb), k.variant);
  }
  const std::pair<char, int> kinds[] = {{'V', 0}, {'B', 1}, {'C', 1}, {'I', 1}, {'L', 1}, {'S', 1},
                                        {'Z', 1}, {'[', 1}, {'J', 2}, {'F', 3}, {'D', 3}};
  for (const auto& [type, index] : kinds) {
    SCOPED_TRACE(type);
    EXPECT_EQ(torvane::sync_exit_kind_index(torvane::sync_exit_return_kind(type)), index);
  }
  EXPECT_EQ(torvane::sync_exit_return_kind('F'), 'D');
  EXPECT_EQ(torvane::sync_exit_return_kind('['), 'I');
  jvm::methodblock bad{};
  bad.fb.signature = const_cast<char*>("(IQ)V");
  EXPECT_DEATH(torvane::sync_int_arg_words(&bad), "an unknown signature character");
  EXPECT_DEATH(torvane::sync_exit_kind_index('F'), "an unknown return kind");
  EXPECT_DEATH(torvane::sync_exit_kind_index('X'), "an unknown return kind");
}
