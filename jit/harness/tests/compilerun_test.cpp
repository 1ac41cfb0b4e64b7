// The harness with the stand-in compiler: every fixture program prints the
// same with its methods "compiled" (entered through the compiled-code
// convention) as interpreted, and as the Java runtime printed it.
#include "jit/harness/compilerun.h"

#include "standins/jvm/execmem.h"
#include "standins/jvm/tests/fixturerun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> classPath() { return fixtureVmOptions().classPath; }

std::string expectedOutput(const std::string& name) {
  std::ifstream in(std::string(JVM_FIXTURE_DIR) + "/expected/" + name + ".txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CompileRunCompare : public ::testing::TestWithParam<const char*> {};

TEST_P(CompileRunCompare, StubCompiledProgramPrintsAsInterpreted) {
  const char* name = GetParam();
  jit_harness::compile_request request;
  jit_harness::compare_result r =
      jit_harness::compile_run_compare(classPath(), name, jit_harness::interpreter_stub_compiler, request);
  EXPECT_TRUE(r.matches());
  EXPECT_EQ(r.compiled, r.interpreted);
  EXPECT_EQ(r.interpreted, expectedOutput(name));
  EXPECT_GT(r.compiled_count(), 0);
  EXPECT_EQ(r.compiled_count(), int(r.methods.size()));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CompileRunCompare,
                         ::testing::Values("IntArith", "FloatArith", "Arrays", "Strings", "Objects", "Threads", "ClassInit"),
                         [](const auto& info) { return std::string(info.param); });

TEST(CompileRunCompareHarness, RequestReachesTheCompilerAndRefusedMethodsStayInterpreted) {
  jit_harness::compile_request request;
  request.opt_level = 1;
  request.options = "NINLINING;NBCOPT";
  int offered = 0;
  auto compiler = [&](jvm::Vm& vm, jvm::methodblock* mb, const jit_harness::compile_request& req) {
    EXPECT_EQ(req.opt_level, 1);
    EXPECT_EQ(req.options, "NINLINING;NBCOPT");
    // Every second method is refused, as a compiler refuses what it cannot do.
    return (offered++ % 2) ? 1 : jit_harness::interpreter_stub_compiler(vm, mb, req);
  };
  jit_harness::compare_result r = jit_harness::compile_run_compare(classPath(), "Objects", compiler, request);
  EXPECT_TRUE(r.matches()) << r.compiled;
  EXPECT_EQ(offered, int(r.methods.size()));
  EXPECT_EQ(r.compiled_count(), (offered + 1) / 2);
  bool sawNested = false;
  for (const auto& m : r.methods) sawNested |= m.name.rfind("Objects$Square.", 0) == 0;
  EXPECT_TRUE(sawNested);
}

TEST(CompileRunCompareHarness, AWrongCompilerShowsAsAMismatch) {
  // A "compiler" whose code answers 0 for every int method: the harness must
  // report the difference.
  auto wrong = [](jvm::Vm&, jvm::methodblock* mb, const jit_harness::compile_request&) {
    if (std::string(mb->fb.name) != "div" || std::string(mb->fb.signature) != "(II)Ljava/lang/String;") return 1;
    static const uint8_t returnNull[] = {0x31, 0xC0, 0xC3};  // xor eax, eax; ret
    void* code = jvm::execAlloc(sizeof returnNull);
    memcpy(code, returnNull, sizeof returnNull);
    mb->CompiledCode = code;
    mb->fb.access |= jvm::ACC_MACHINE_COMPILED;
    return 0;
  };
  jit_harness::compare_result r = jit_harness::compile_run_compare(classPath(), "IntArith", wrong, {});
  EXPECT_EQ(r.compiled_count(), 1);
  EXPECT_FALSE(r.matches());
}

}  // namespace
