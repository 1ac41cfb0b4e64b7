// Methods compiled at level 0 through the real compile entry and run as
// machine code beside the interpreter: the outputs must agree, and the
// methods the emitter can generate must have been compiled.
#include "jit/harness/compilerun.h"
#include "jit/torvane/torvane.h"
#include "jit/vmapi/linkvector.h"
#include "standins/jvm/invokers.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace torvane_test;

int attachOnly(jvm::Vm& vm, jvm::methodblock*, const jit_harness::compile_request&) {
  if (jvm::compilerHooks().written[jvm::LV_COMPILE_ENTRY] == 0) java_lang_Compiler_start(vm.linkVector());
  return 1;
}

constexpr const char* kLevelZero = "NINLINING;NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN";

}  // namespace

TEST(EmitRun, IntMethodsRunCompiledWithTheInterpretersOutput) {
  TempDir dir;
  ScopedEnv env{{"DARU_XGENFILE", getenv("EMIT_GEN") ? std::string(getenv("EMIT_GEN")) : dir.file("gen.txt")}, {"DARU_COMPILEOPT", kLevelZero},
                {"DARU_CODEFILE", getenv("EMIT_METHOD") ? dir.file("code.txt") : ""},
                {"DO_LOG_ENABLE", getenv("EMIT_METHOD") ? "1" : "0"}};
  testing::internal::CaptureStderr();
  jit_harness::compare_result r = jit_harness::compile_run_compare(
      {jvm::bootClassFolder(), fixtureClassFolder(), FRONTEND_CLASS_DIR}, "IntCode", &attachOnly, {});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(r.matches()) << r.interpreted << "\n---\n" << r.compiled << err;
  if (getenv("EMIT_METHOD")) std::cout << r.compiled;
  if (getenv("EMIT_METHOD")) std::cout << readText(dir.file("gen.txt"));
}
