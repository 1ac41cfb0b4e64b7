// Revocation of a freed class's compiled code and its deferred release by
// a later allocator call.
#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/torvane/vm/revoke.h"
#include "jit/torvane/driver/torvane.h"
#include "jit/vmapi/linkvector.h"
#include "machine_code.h"
#include "torvane_fixture.h"

#include <cstring>

namespace {

using namespace torvane;
using namespace torvane_test;

class RevokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.set("DARU_CODEFILE", dir.file("code.txt"));
    // The class hierarchy analysis frees its records of a freed class, an
    // allocator call that would release revoked code early: these tests
    // time the releases by their own calls.
    env.set("DARU_COMPILEOPT", "NCHA");
    ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0);
    baseline = registry_count();
  }
  // Gives the first n methods of cb compiled code as a successful compile
  // leaves it: a committed-code record heading the method's chain of
  // blocks, the code in a block of that chain, the range registered.
  void compileFirst(ClassClass* cb, int n) {
    for (int i = 0, done = 0; i < cb->methods_count && done < n; ++i) {
      methodblock* mb = &cb->methods[i];
      if (mb->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT)) continue;
      methodinformation owner{};
      void* cc = nullptr;
      void* code = nullptr;
      cc_block_alloc(&cc, &owner, sizeof_struct_committed_code());
      cc_block_alloc(&code, &owner, 64);
      ASSERT_TRUE(cc && code);
      register_committed_code0(static_cast<committed_code*>(cc), mb, code, static_cast<char*>(code) + 60, nullptr);
      mb->CompiledCode = code;
      mb->CompiledCodeFlags |= CCF_COMPILED;
      mb->fb.access |= jvm::ACC_MACHINE_COMPILED;
      ++done;
    }
  }
  std::string codeTrace() { return readText(dir.file("code.txt")); }
  // The machine frees a class through the callback the compiler wrote
  // behind link word 6.
  void freeClass(ClassClass* cb) {
    uint32_t callback = jvm::compilerHooks().written[jvm::LV_CLASS_FREE];
    ASSERT_NE(callback, 0u);
    reinterpret_cast<void (*)(ClassClass*)>(uintptr_t(callback))(cb);
  }

  TempDir dir;
  ScopedEnv env;
  jvm::Vm vm{machineOptions()};
  int baseline = 0;
};

TEST_F(RevokeTest, FreedCodeIsReleasedByTheNextAllocation) {
  ClassClass* string = vm.findClass("java/lang/String");
  compileFirst(string, 17);
  EXPECT_EQ(registry_count(), baseline + 17);
  freeClass(string);
  // Revoked but still registered until the release.
  EXPECT_EQ(registry_count(), baseline + 17);
  EXPECT_EQ(string->methods[0].CompiledCode, nullptr);
  std::string trace = codeTrace();
  EXPECT_NE(trace.find("revoke_committed_codes: class=java/lang/String\n"), std::string::npos);
  EXPECT_NE(trace.find("<JIT: switch dual buffer1>\n"), std::string::npos);
  EXPECT_NE(trace.find("<JIT: switch dual buffer2>\n"), std::string::npos);

  jit_mem_free(jit_mem_alloc(8, MEM_ATTACH));
  EXPECT_EQ(registry_count(), baseline);
  trace = codeTrace();
  EXPECT_NE(trace.find("<JIT: (1) done. 17 methods ("), std::string::npos);
  EXPECT_NE(trace.find("<JIT: (2) done. 1 classes ("), std::string::npos);
  testing::internal::CaptureStderr();
  mem_dump();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Nothing is left to release.
  EXPECT_EQ(jit_release_revoked(), 0u);
}

TEST_F(RevokeTest, LaterRevocationsWaitOnTheBackSlot) {
  ClassClass* first = vm.findClass("IntArith");
  ClassClass* second = vm.findClass("FloatArith");
  ClassClass* third = vm.findClass("Arrays");
  compileFirst(first, 2);
  compileFirst(second, 3);
  freeClass(first);   // queued and switched to the front
  freeClass(second);  // waits behind: the front is still full
  EXPECT_GT(jit_release_revoked(), 0u);
  EXPECT_EQ(registry_count(), baseline + 3);
  EXPECT_NE(codeTrace().find("<JIT: (1) done. 2 methods ("), std::string::npos);
  EXPECT_EQ(jit_release_revoked(), 0u);  // the second class is still on the back slot
  freeClass(third);            // no compiled methods: switches the lists
  EXPECT_GT(jit_release_revoked(), 0u);
  EXPECT_EQ(registry_count(), baseline);
  EXPECT_NE(codeTrace().find("<JIT: (1) done. 3 methods ("), std::string::npos);
}

TEST_F(RevokeTest, AClassWithoutCompiledMethodsQueuesOnlyItsRecords) {
  ClassClass* cb = vm.findClass("IntArith");
  void* records = cb->methods[0].CompiledCodeInfo;
  ASSERT_NE(records, nullptr);
  freeClass(cb);
  std::string trace = codeTrace();
  EXPECT_EQ(trace.find("revoke_committed_codes: \tmb="), std::string::npos);
  char line[64];
  snprintf(line, sizeof line, "revoke_committed_codes: \tnccb=%x\n", unsigned(uintptr_t(records)));
  EXPECT_NE(trace.find(line), std::string::npos);
  jit_release_revoked();
  EXPECT_NE(codeTrace().find("<JIT: (2) done. 1 classes ("), std::string::npos);
  EXPECT_EQ(codeTrace().find("<JIT: (1) done."), std::string::npos);
}

// Code the compiler installed lies in pages that are read and execute
// only: revocation writes its queue words there through a write window and
// leaves the pages as they were.
TEST_F(RevokeTest, RealCompiledCodeIsRevokedAndReleased) {
  ClassClass* calls = vm.findClass("Calls");
  ASSERT_TRUE(vm.initClass(calls));
  methodblock* divide = vm.findMethod(calls, "divide", "(II)I");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(vm.invoke(divide, {84, 2}), 42u);
  ASSERT_TRUE(divide->fb.access & jvm::ACC_MACHINE_COMPILED);
  void* code = divide->CompiledCode;
  ASSERT_TRUE(jit_code_owns(code));
  ASSERT_EQ(mappingAccess(code), "r-x");
  int compiled = 0;
  for (int i = 0; i < calls->methods_count; ++i)
    if (calls->methods[i].fb.access & jvm::ACC_MACHINE_COMPILED) ++compiled;
  const int registered = registry_count();

  freeClass(calls);
  EXPECT_EQ(mappingAccess(code), "r-x");
  EXPECT_NE(codeTrace().find("revoke_committed_codes: \tmb=divide(II)I\n"), std::string::npos);
  EXPECT_EQ(registry_count(), registered);

  jit_mem_free(jit_mem_alloc(8, MEM_ATTACH));
  EXPECT_EQ(registry_count(), registered - compiled);
  EXPECT_NE(codeTrace().find("<JIT: (1) done. " + std::to_string(compiled) + " methods ("), std::string::npos);
}

}  // namespace
