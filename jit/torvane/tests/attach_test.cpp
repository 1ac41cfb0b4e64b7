// Attachment: versions and refusals, entries written back, options read,
// processor learned, loaded classes prepared with compile-triggering
// invokers.
#include "jit/torvane/driver/jit_compctrl.h"
#include "jit/torvane/driver/pipeline.h"
#include "jit/torvane/vm/frame_operations.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_interface.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/string_equals.h"
#include "jit/torvane/driver/torvane.h"
#include "standins/jvm/invokers.h"
#include "jit/vmapi/linkvector.h"
#include "torvane_fixture.h"

#include <cpuid.h>
#include <cstring>

namespace {

using namespace torvane_test;

uint32_t written(int word) { return jvm::compilerHooks().written[word]; }

TEST(CompilerVersion, CopiesAsABoundedStringCopy) {
  struct Case {
    int length;
    const char* expected;  // the bytes compared, up to `length`
    bool terminated;
  };
  const Case cases[] = {
      {5, "3.5+-", false},
      {11, "3.5+-JDK1.2", false},
      {12, "3.5+-JDK1.2", true},
      {16, "3.5+-JDK1.2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    char buffer[20];
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(jit_CompilerVersion(buffer, c.length), buffer);
    EXPECT_EQ(std::string(buffer, size_t(std::min(c.length, 11))), std::string(c.expected));
    if (c.terminated) {
      for (int i = 11; i < c.length; ++i) EXPECT_EQ(buffer[i], 0) << i;
    } else {
      EXPECT_EQ(buffer[c.length], 'x');
    }
  }
}

TEST(Attach, WritesItsEntriesAndPreparesLoadedClasses) {
  jvm::Vm vm(machineOptions());
  uint32_t* lv = vm.linkVector();
  ASSERT_EQ(java_lang_Compiler_start(lv), 0);
  EXPECT_EQ(written(jvm::LV_COMPILE_ENTRY), uint32_t(uintptr_t(&torvane::compile_entry)));
  EXPECT_EQ(written(jvm::XV_COMPILE_ENTRY_A), written(jvm::LV_COMPILE_ENTRY));
  EXPECT_EQ(written(jvm::XV_COMPILE_ENTRY_B), written(jvm::LV_COMPILE_ENTRY));
  EXPECT_NE(written(jvm::LV_CLASS_PREPARE), 0u);
  EXPECT_NE(written(jvm::LV_CLASS_FREE), 0u);
  EXPECT_EQ(written(jvm::LV_USE_LOSSLESS_QUICK_OPCODES), 1u);
  EXPECT_EQ(written(3), 0u);
  EXPECT_EQ(reinterpret_cast<int (*)()>(uintptr_t(written(103)))(), -1);
  EXPECT_EQ(reinterpret_cast<int (*)()>(uintptr_t(written(94)))(), 0);
  EXPECT_NE(jvm::compilerHooks().compiledFrameHandler, nullptr);
  EXPECT_EQ(torvane::gStart.classJavaLangObject, vm.findClass("java/lang/Object"));
  EXPECT_NE(torvane::gStart.compileLock, nullptr);

  // A class loaded before the start: bytecode methods lead into the compile
  // entry, <clinit> keeps the machine's invoker, natives stay with theirs.
  jvm::ClassClass* string = vm.findClass("java/lang/String");
  int prepared = 0;
  for (int i = 0; i < string->methods_count; ++i) {
    jvm::methodblock* mb = &string->methods[i];
    SCOPED_TRACE(std::string(mb->fb.name) + mb->fb.signature);
    if (mb->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT)) continue;
    if (strcmp(mb->fb.name, "equals") == 0) {
      // Replaced by its hand-written body.
      EXPECT_EQ(mb->invoker, &string_equals_invoker);
      EXPECT_EQ(mb->CompiledCode, reinterpret_cast<void*>(&string_equals_body));
    } else if (strcmp(mb->fb.name, "<clinit>") == 0) {
      EXPECT_EQ(mb->invoker, &jvm_interpreter_invoker);
    } else {
      EXPECT_EQ(mb->invoker, &jvm_compile_invoker);
      ++prepared;
    }
    EXPECT_NE(mb->CompiledCodeInfo, nullptr);
  }
  EXPECT_GT(prepared, 10);

  // A class loaded after the start is prepared by the machine's callback.
  jvm::ClassClass* later = vm.findClass("IntArith");
  ASSERT_NE(later, nullptr);
  jvm::methodblock* main = vm.findMethod(later, "main", "([Ljava/lang/String;)V");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->invoker, &jvm_compile_invoker);

  // The frame operations walk the interpreter's frames and keep the mode.
  auto* frameOps = reinterpret_cast<uint32_t*>(uintptr_t(vm.extendedLinkVector()[jvm::XV_FRAME_OPERATIONS]));
  auto setMode = reinterpret_cast<uint32_t (*)(jvm::ExecEnv*, uint32_t)>(uintptr_t(frameOps[12]));
  EXPECT_EQ(setMode(vm.env(), 2), 0u);
  EXPECT_EQ(reinterpret_cast<uint32_t (*)(jvm::ExecEnv*)>(uintptr_t(frameOps[13]))(vm.env()), 2u);
  setMode(vm.env(), 0);
  EXPECT_EQ(reinterpret_cast<uint32_t (*)()>(uintptr_t(frameOps[7]))(), 0x00FACADEu);
}

TEST(Attach, RefusesAMachineItCannotServe) {
  struct Case {
    const char* what;
    uint32_t version;
    uint32_t extendedVersion;
    uint32_t lossless;
    const char* message;
  };
  const uint32_t v = jvm::kLinkVectorVersion, x = jvm::kExtendedVersion;
  const Case cases[] = {
      {"java version", (6u << 24) | (46u << 16) | 3, x, 1,
       "\"Just-in-Time Compiler version 3.5+-JDK1.2\" cannot adapt to this Java Virtual Machine version 46-3-6. "
       "The reason is daru_java_version=46 must be 45.\n"},
      {"minor version", (6u << 24) | (45u << 16) | 0, x, 1,
       "\"Just-in-Time Compiler version 3.5+-JDK1.2\" cannot adapt to this Java Virtual Machine version 45-0-6. "
       "The reason is daru_java_minor_version=0 must be 3.\n"},
      {"interface version", (5u << 24) | (45u << 16) | 3, x, 1,
       "\"Just-in-Time Compiler version 3.5+-JDK1.2\" cannot adapt to this Java Virtual Machine version 45-3-5. "
       "The reason is daru_compiler_version=5 is wrong.\n"},
      {"extended 2.1.2", v, (2u << 24) | (1u << 12) | 2u, 1,
       "\"Just-in-Time Compiler version 3.5+-JDK1.2\" cannot adapt to this Java Virtual Machine version 45-3-6. "
       "The reason is get link vector failed.\n"},
      {"lossless flag", v, x, 0,
       "\"Just-in-Time Compiler version 3.5+-JDK1.2\" cannot adapt to this Java Virtual Machine version 45-3-6 "
       "(UseLosslessQuickOpcodes is FALSE). The reason is GET_UseLossLess=0 must be 1.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    jvm::Vm vm(machineOptions());
    uint32_t* lv = vm.linkVector();
    lv[0] = c.version;
    vm.extendedLinkVector()[0] = c.extendedVersion;
    jvm::compilerHooks().written[jvm::LV_USE_LOSSLESS_QUICK_OPCODES] = c.lossless;
    testing::internal::CaptureStderr();
    EXPECT_EQ(java_lang_Compiler_start(lv), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    // Neither vector was written.
    for (int w : {3, 4, 6, 16, 17, 101, int(jvm::XV_COMPILE_ENTRY_A), int(jvm::XV_COMPILE_LOCK_ENTER)})
      EXPECT_EQ(written(w), 0u) << w;
    EXPECT_EQ(jvm::compilerHooks().compiledFrameHandler, nullptr);
    EXPECT_EQ(reinterpret_cast<uint32_t*>(uintptr_t(vm.extendedLinkVector()[jvm::XV_FRAME_OPERATIONS]))[0], 0u);
    // A refused machine still runs its programs.
    jvm::ClassClass* cb = vm.findClass("IntArith");
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(vm.findMethod(cb, "main", "([Ljava/lang/String;)V")->invoker, &jvm_interpreter_invoker);
  }
}

// A machine the compiler finds no memory for (not even for its compile lock)
// is refused as well: its vectors stay the machine's own, so the stack walk
// of an uncaught exception's trace is the machine's, and the program gives
// the output and status it gives without the compiler.
TEST(Attach, AMachineWithoutMemoryForTheCompileLockIsRefused) {
  std::string plain;
  const int plainStatus = jvm::Vm(machineOptions(&plain)).runMain("Uncaught");
  std::string output;
  jvm::Vm vm(machineOptions(&output));
  torvane::jit_mem_set_heap_limit(1);  // the heap gives no piece at all
  testing::internal::CaptureStderr();
  const int started = java_lang_Compiler_start(vm.linkVector());
  const std::string err = testing::internal::GetCapturedStderr();
  torvane::jit_mem_set_heap_limit(0);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(err, "\"Just-in-Time Compiler version 3.5+-JDK1.2\" cannot allocate its compile lock.\n");
  for (int w : {4, 16, 17, 101, int(jvm::XV_COMPILE_ENTRY_A), int(jvm::XV_COMPILE_LOCK_ENTER)})
    EXPECT_EQ(written(w), 0u) << w;
  EXPECT_EQ(jvm::compilerHooks().compiledFrameHandler, nullptr);
  EXPECT_EQ(reinterpret_cast<uint32_t*>(uintptr_t(vm.extendedLinkVector()[jvm::XV_FRAME_OPERATIONS]))[jvm::FO_INIT], 0u);
  EXPECT_EQ(vm.runMain("Uncaught"), plainStatus);
  EXPECT_EQ(output, plain);
  EXPECT_NE(output.find("IllegalArgumentException"), std::string::npos);
}

// Machines made one after another in a process: each attachment starts as
// if it were the first, without the settings or the memory of the one before,
// and compiles and runs its program as the first did.
TEST(Attach, EachMachineStartsAsIfAlone) {
  const std::string expected = readText(std::string(JVM_FIXTURE_DIR) + "/expected/IntArith.txt");
  size_t held = 0;
  for (const char* depth : {"1", "", ""}) {
    SCOPED_TRACE(std::string("depth '") + depth + "'");
    ScopedEnv env{{"DARU_INLINEDEPTH", depth}};
    std::string output;
    jvm::Vm vm(machineOptions(&output));
    ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0);
    EXPECT_EQ(torvane::inline_limit(torvane::kInlineDepth), *depth ? 1 : 4);
    if (!held) held = torvane::jit_mem_heap_used();
    EXPECT_EQ(torvane::jit_mem_heap_used(), held);
    EXPECT_EQ(vm.runMain("IntArith"), 0);
    EXPECT_EQ(output, expected);
    EXPECT_NE(vm.findMethod(vm.findClass("IntArith"), "main", "([Ljava/lang/String;)V")->invoker,
              &jvm_compile_invoker);
  }
}

TEST(Attach, BannerAndReloadLineInTheDebugTrace) {
  TempDir dir;
  ScopedEnv env{{"DARU_DEBUGFILE", dir.file("debug.txt")}, {"DARU_PROCESSOR_TYPE", "5"}};
  jvm::Vm vm(machineOptions());
  ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0);
  uint32_t entryBefore = written(jvm::LV_COMPILE_ENTRY);
  ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0);
  EXPECT_EQ(written(jvm::LV_COMPILE_ENTRY), entryBefore);
  std::string trace = readText(dir.file("debug.txt"));
  const char* banner =
      "\n@@@@@@@@@@@@@@@@ InitializeJITCompiler @@@@@@@@@@@@@@@@\n"
      "    JAVA VERSION           : 45\n"
      "    JAVA MINOR VERSION     : 3\n"
      "    COMPILER VERSION       : 6\n"
      "    JIT VERSION            : 3.5+-JDK1.2\n"
      "start to get SUN's LINKVECTOR\n"
      "start to get Vantrel's LINKVECTOR\n"
      "Vantrel JITINTERFACE VERSION: major=2, minor=1, joker=1\n"
      "    PROCESSOR TYPE         : PENTIUM\n"
      "    OS TYPE                : Windows NT\n";
  // The option echo of the code channel (sharing the debug file) comes first.
  EXPECT_EQ(trace.rfind("OPTIONS:              NALL: NO\n            NBCOPT: NO\n", 0), 0u);
  EXPECT_NE(trace.find(std::string("       NQDUPREMOVE: NO\n") + banner), std::string::npos) << trace.substr(0, 3000);
  EXPECT_NE(trace.find("Loaded class: java/lang/Object, n_methods="), std::string::npos);
  // Superclasses are prepared before the classes that extend them.
  EXPECT_LT(trace.find("CLASS: java/lang/Object is entering"), trace.find("CLASS: java/lang/String is entering"));
  EXPECT_LT(trace.find("CLASS: java/lang/Throwable is entering"),
            trace.find("CLASS: java/lang/Exception is entering"));
  EXPECT_NE(trace.find("***** Re-loading Compiler class."), std::string::npos);
}

TEST(Attach, ProcessorTypeFromTheOption) {
  struct Case {
    const char* value;
    int type;
  };
  const Case cases[] = {{"4", torvane::PROCESSOR_I486},
                        {"5", torvane::PROCESSOR_PENTIUM},
                        {"6", torvane::PROCESSOR_PENTIUM_PRO},
                        {"9", torvane::PROCESSOR_UNKNOWN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ScopedEnv env{{"DARU_PROCESSOR_TYPE", c.value}};
    jvm::Vm vm(machineOptions());  // a first start each time
    ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0);
    EXPECT_EQ(torvane::gStart.processorType, c.type);
    bool mmx = (torvane::gStart.cpuSignature >> 23) & 1;
    bool cmov = (torvane::gStart.cpuSignature >> 15) & 1;
    EXPECT_EQ(torvane::gStart.hasMmx, c.type == torvane::PROCESSOR_I486 ? false : mmx);
    EXPECT_EQ(torvane::gStart.hasCmov, c.type == torvane::PROCESSOR_I486 || c.type == torvane::PROCESSOR_PENTIUM ? false : cmov);
  }
}

// The identification flag toggles on every processor this runs on, and
// the test leaves the flags register as it found it; the signature keeps
// leaf 1's model and family and the conditional-move and multimedia bits,
// nothing else, and is what attachment learned.
TEST(Attach, ProcessorSignatureIsLeafOnesModelFamilyAndTwoFeatureBits) {
  auto flags = [] {
    uint32_t f;
    __asm__ volatile("pushfl\n\tpopl %0" : "=r"(f));
    return f;
  };
  const uint32_t before = flags() & 0x200000;
  EXPECT_EQ(torvane::has_cpuid(), 1);
  EXPECT_EQ(flags() & 0x200000, before);
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  ASSERT_TRUE(__get_cpuid(1, &eax, &ebx, &ecx, &edx));
  const uint32_t signature = torvane::get_cpu_signature();
  EXPECT_EQ(signature & ~uint32_t(0x808FF0), 0u) << std::hex << signature;
  EXPECT_EQ((signature >> 4) & 0xF, (eax >> 4) & 0xF);    // model
  EXPECT_EQ((signature >> 8) & 0xF, (eax >> 8) & 0xF);    // family
  EXPECT_EQ((signature >> 15) & 1, (edx >> 15) & 1);      // conditional moves
  EXPECT_EQ((signature >> 23) & 1, (edx >> 23) & 1);      // multimedia extension
  jvm::Vm vm(machineOptions());
  ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0);
  EXPECT_EQ(torvane::gStart.cpuSignature, signature);
}

}  // namespace
