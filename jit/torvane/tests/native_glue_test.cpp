// Native methods run through their glue from compiled callers, beside the
// interpreter's JNI calls. The functions are this program's own exports.
#include "emit_run.h"
#include "jit/torvane/driver/jit_compctrl.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "standins/jvm/jvmnative.h"
#include "torvane_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace torvane_test;
using jvm::JNIEnv;
using jvm::jobject;

extern "C" {
JVM_JNICALL int32_t Java_NativeCode_add(JNIEnv*, jobject, int32_t a, int32_t b) { return a + b; }
JVM_JNICALL int64_t Java_NativeCode_scale(JNIEnv*, jobject, int64_t a, int32_t factor, int64_t b) {
  return a * factor + b;
}
JVM_JNICALL int32_t Java_NativeCode_offset(JNIEnv*, jobject self, int32_t x) { return self ? x + 100 : -1; }
JVM_JNICALL jobject Java_NativeCode_same(JNIEnv*, jobject, jobject o) { return o; }
// Only the low byte or half is the result; the rest is left dirty.
JVM_JNICALL int32_t Java_NativeCode_narrow(JNIEnv*, jobject) { return 0x12345680; }
JVM_JNICALL int32_t Java_NativeCode_wide(JNIEnv*, jobject) { return 0x7777F00D; }
JVM_JNICALL int32_t Java_NativeCode_mix(JNIEnv*, jobject, int32_t a, int64_t b, int32_t c, int32_t d) {
  return int32_t(a * 1000 + (b >> 32) * 100 + c * 10 + d + int32_t(b & 0xFF));
}
JVM_JNICALL int32_t Java_NativeCode_bump(JNIEnv*, jobject, int32_t x) { return x * x; }
// Each call empties the method's function word, so that the next one
// binds it again; unbound's also renames the method, so that its next
// binding finds no function.
JVM_JNICALL int32_t Java_NativeCode_relinked(JNIEnv* env, jobject cls, int32_t x) {
  (*env)->GetStaticMethodID(env, cls, "relinked", "(I)I")->code = nullptr;
  return x * 3;
}
JVM_JNICALL int32_t Java_NativeCode_unbound(JNIEnv* env, jobject cls, int32_t x) {
  static char gone[] = "unboundGone";
  jvm::methodblock* mb = (*env)->GetStaticMethodID(env, cls, "unbound", "(I)I");
  mb->code = nullptr;
  mb->fb.name = gone;
  return x + 1;
}
JVM_JNICALL void Java_NativeCode_fail(JNIEnv* env, jobject, jobject message) {
  const char* text = (*env)->GetStringUTFChars(env, message, nullptr);
  (*env)->ThrowNew(env, (*env)->FindClass(env, "java/lang/IllegalStateException"), text);
  (*env)->ReleaseStringUTFChars(env, message, text);
}
}

TEST(NativeGlue, NativeMethodsCalledFromCompiledCodeGiveTheInterpretersOutput) {
  for (const char* type : {"4", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("NativeCode", type);
    const std::string& code = run.gen;  // the code trace shares the gen trace
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_NE(run.result.compiled.find("caught from native"), std::string::npos) << run.result.compiled;
    const std::set<std::string> compiled = compiledMethods(run.gen, "NativeCode");
    for (const char* name : {"add", "scale", "offset", "same", "narrow", "wide", "mix", "bump", "fail", "relinked", "unbound", "useAdd",
                             "useScale", "useOffset", "sameTwice", "narrowed", "mixed", "bumps", "failing"})
      EXPECT_TRUE(compiled.count(name)) << name;
    EXPECT_NE(run.gen.find("Entering gen_JNInativemethod_glue (2th pass): NativeCode.bump(I)I"), std::string::npos);
    // The glue driver's trace: entered, bound through the binder, made
    // within its estimate.
    for (const char* line : {"Entering JITGenNativeCode_glue: bump\n", "Gen glue for JNI NATIVE method : NativeCode.bump(I)I\n",
                             "Gen glue for JNI NATIVE method : bump\n"})
      EXPECT_NE(code.find(line), std::string::npos) << line;
    const std::regex done(R"(Exitting from JITGenNativeCode_glue generated size=([0-9a-f]+), estimate=([0-9a-f]+): Ratio=(\d+)%)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(code, m, done)) << code.substr(0, 2000);
    const unsigned long size = std::stoul(m[1], nullptr, 16), estimate = std::stoul(m[2], nullptr, 16);
    EXPECT_LE(size, estimate);
    EXPECT_EQ(std::stoul(m[3]), size * 100 / estimate);
    EXPECT_EQ(run.err.find("Code buffer is not enough"), std::string::npos);
  }
}


// The glue starts with the interpreter's entry, padded to its reserve, in
// front of the gate; a function word emptied after the glue was made is
// bound again by the next call, and a binding that finds no function raises
// the link error at the caller's call, with the interpreter's text.
TEST(NativeGlue, GlueEntersFromTheInterpreterAndBindsItsFunctionAgain) {
  const CompiledRun run = runCompiled("NativeCode", "6");
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_NE(run.result.compiled.find("relinked 18\nunbound 2 unlinked: 'int NativeCode.unboundGone(int)'\n"), std::string::npos) << run.result.compiled;
  const size_t at = run.gen.find("Entering gen_JNInativemethod_glue (2th pass): NativeCode.mix(IJII)I");
  ASSERT_NE(at, std::string::npos);
  const std::string glue = run.gen.substr(at, run.gen.find("Exitting from JITGenNativeCode_glue", at) - at);
  // mix(int, long, int, int): the int and the long's two words come in
  // registers, the words counted down from argument word 0.
  const std::regex entry(
      R"(  lea edi, \[esp\+ecx\*4\] *\t*; ([0-9a-f]+): 8d3c8c\n)"
      R"(  mov ecx, \[edi-08h\][^\n]*\n  mov edx, \[edi-04h\][^\n]*\n  mov eax, \[edi\] [^\n]*\n  jmp short)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(glue, m, entry)) << glue;
  EXPECT_EQ(glue.find("  mov [esi+000000ach]"), std::string::npos) << "a native's entry leaves the word alone";
  // 25 + 3 * 3 bytes of entry, the 10-byte gate, then the glue's own
  // entry point, which first tests the function word.
  const std::regex point(R"(--- JNI native method glue entry point\n  cmp dword ptr \[-?[0-9a-f]+h\], 00h[ \t]*; ([0-9a-f]+):)");
  std::smatch p;
  ASSERT_TRUE(std::regex_search(glue, p, point)) << glue;
  EXPECT_EQ(std::stoul(p[1], nullptr, 16) - std::stoul(m[1], nullptr, 16), 34u + 10u);
  EXPECT_EQ(run.err.find("Code buffer is not enough"), std::string::npos);
  // A compiled method's entry: the register words, the environment's
  // compiled-code word set, and the gate right after its jump (no padding).
  const struct {
    const char* method;
    std::vector<std::string> entry;
  } methods[] = {
      {"NativeCode/useAdd (II)I", {"lea edi, [esp+ecx*4]", "mov esi, fs:[0]", "mov esi, [esi-04h]",
                                   "mov [esi+000000ach], 00000001h", "mov edx, [edi-04h]", "mov eax, [edi]",
                                   "jmp short"}},
      {"NativeCode/mixed (IJ)I", {"lea edi, [esp+ecx*4]", "mov esi, fs:[0]", "mov esi, [esi-04h]",
                                  "mov [esi+000000ach], 00000001h", "mov ecx, [edi-08h]", "mov edx, [edi-04h]",
                                  "mov eax, [edi]", "jmp short"}},
  };
  for (const auto& c : methods) {
    const size_t from = run.gen.find(std::string("Entering 2th pass: ") + c.method);
    ASSERT_NE(from, std::string::npos) << c.method;
    const size_t start = run.gen.find("  lea edi, [esp+ecx*4]", from);
    const size_t gate = run.gen.find("  call ofs_backpatch_invocation", from);
    ASSERT_LT(start, gate) << c.method;
    std::vector<std::string> got;
    std::istringstream lines(run.gen.substr(start, gate - start));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("  ", 0) != 0) continue;
      line = line.substr(2, line.find(';') - 2);
      got.push_back(line.substr(0, line.find_last_not_of(" \t") + 1));
    }
    EXPECT_EQ(got, c.entry) << c.method;
  }
}

// A native whose function is found nowhere gets, at its first call, a stub
// that raises the link error at the caller's call, with the interpreter's
// text and frames; the next call runs the same stub.
TEST(NativeGlue, ANativeWithNoFunctionGetsAStubThatRaisesTheLinkError) {
  const CompiledRun run = runCompiled("NativeCode", "6");
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_NE(run.result.compiled.find("missing: 'int NativeCode.missing(int)' at misses; "
                                     "missing: 'int NativeCode.missing(int)' at misses; \n"),
            std::string::npos)
      << run.result.compiled;
  const size_t at = run.gen.find("Entering JITGenNativeCode_glue: missing\n");
  ASSERT_NE(at, std::string::npos);
  const std::string stub = run.gen.substr(at, run.gen.find("Exitting from JITGenNativeCode_glue", at) - at);
  EXPECT_NE(stub.find("Gen glue for UnLinked method : missing\n"), std::string::npos) << stub;
  EXPECT_NE(stub.find("EXCEPTION_LINKERROR"), std::string::npos) << stub;
  EXPECT_EQ(stub.find("gen_JNInativemethod_glue"), std::string::npos) << stub;
  EXPECT_EQ(occurrences(run.gen, "Entering JITGenNativeCode_glue: missing\n"), 1u);
  EXPECT_TRUE(compiledMethods(run.gen, "NativeCode").count("missing"));
}

// An abstract method, a Miranda method (its name begins with '+') and a
// native found nowhere compile to the interpreter's entry, the gate and a
// jump to their thrower with the method block in ECX; the method counts as
// compiled and its range is registered.
TEST(NativeGlue, MethodsWithNothingToRunCompileToAThrowingStub) {
  struct Case {
    const char* method;
    const char* name;  // the name it is compiled under
    const char* kindLine;
    const char* thrower;
  };
  const Case cases[] = {
      {"later", "later", "Gen glue for ABSTRACT method : later\n", "EXCEPTION_ABSTRACTMETHOD"},
      {"later", "+later", "Gen glue for MIRANDA method : +later\n", "EXCEPTION_ILLEGAL_ACCESS"},
      {"outside", "outside", "Gen glue for UnLinked method : outside\n", "EXCEPTION_LINKERROR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")}, {"DARU_COMPILEOPT", kLevelZero}};
    jvm::VmOptions options = machineOptions();
    options.classPath.push_back(FRONTEND_CLASS_DIR);
    jvm::Vm vm{options};
    ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0);
    jvm::ClassClass* cb = vm.findClass("Trivials");
    ASSERT_NE(cb, nullptr);
    jvm::methodblock* mb = nullptr;
    for (int i = 0; i < cb->methods_count; ++i)
      if (strcmp(cb->methods[i].fb.name, c.method) == 0) mb = &cb->methods[i];
    ASSERT_NE(mb, nullptr);
    char* const name = mb->fb.name;
    mb->fb.name = const_cast<char*>(c.name);
    EXPECT_EQ(torvane::ofs_jit_fast_compile(mb, vm.env(), 0), 0);
    EXPECT_TRUE(mb->fb.access & jvm::ACC_MACHINE_COMPILED);
    EXPECT_EQ(torvane::find_method_of_code(mb->CompiledCode), mb);
    mb->fb.name = name;
    const std::string gen = readText(dir.file("gen.txt"));
    const size_t at = gen.find(std::string("Entering JITGenNativeCode_glue: ") + c.name + "\n");
    ASSERT_NE(at, std::string::npos) << gen.substr(0, 3000);
    const std::string stub = gen.substr(at, gen.find("Exitting from JITGenNativeCode_glue", at) - at);
    EXPECT_NE(stub.find(c.kindLine), std::string::npos) << stub;
    // The gate, then ECX := the method block and the jump to the thrower.
    char ecx[64];
    snprintf(ecx, sizeof ecx, "  mov ecx, %08xh", unsigned(uintptr_t(mb)));
    const size_t gate = stub.find("  call ofs_backpatch_invocation");
    const size_t load = stub.find(ecx);
    const size_t jump = stub.find(std::string("gen_test_and_throw_exception(2): ") + c.thrower);
    ASSERT_NE(gate, std::string::npos) << stub;
    EXPECT_LT(gate, load) << stub;
    EXPECT_LT(load, jump) << stub;
    EXPECT_NE(stub.find("  jmp ", jump), std::string::npos) << stub;
    EXPECT_EQ(stub.find("gen_JNInativemethod_glue"), std::string::npos) << stub;
  }
}

namespace {

// The generated size and the estimate of the glue made for `name`.
std::pair<unsigned long, unsigned long> glueSize(const std::string& gen, const std::string& name) {
  const size_t at = gen.find("Entering JITGenNativeCode_glue: " + name + "\n");
  if (at == std::string::npos) return {0, 0};
  const std::regex done(R"(Exitting from JITGenNativeCode_glue generated size=([0-9a-f]+), estimate=([0-9a-f]+))");
  std::smatch m;
  const std::string rest = gen.substr(at);
  if (!std::regex_search(rest, m, done)) return {0, 0};
  return {std::stoul(m[1], nullptr, 16), std::stoul(m[2], nullptr, 16)};
}

}  // namespace

// With the machine's method notifications on, a native's glue calls the
// entry hook (with the receiver, or the class of a static native) and the
// exit hook like a compiled method, a throwing native's exit included; the
// estimate grows by their reserve and holds the glue.
TEST(NativeGlue, GlueNotifiesTheMachineOfEntryAndExit) {
  const char* natives[] = {"add", "scale", "offset", "same", "narrow", "wide", "mix", "bump", "fail", "relinked"};
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    {
      std::lock_guard<std::mutex> hold(gHookCalls.lock);
      gHookCalls.entries.clear();
      gHookCalls.exits.clear();
      gHookCalls.wrong.clear();
    }
    const CompiledRun plain = runCompiled("NativeCode", type);
    const CompiledRun run = runCompiled("NativeCode", type, {}, &attachWithHooks);
    hooksOff();
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, plain.result.compiled);
    EXPECT_EQ(run.err.find("Code buffer is not enough"), std::string::npos);
    std::lock_guard<std::mutex> hold(gHookCalls.lock);
    EXPECT_EQ(gHookCalls.wrong, std::vector<std::string>{});
    for (const char* name : natives) {
      SCOPED_TRACE(name);
      const auto found = std::find_if(gHookCalls.entries.begin(), gHookCalls.entries.end(), [&](const auto& e) {
        return e.first.rfind(std::string("NativeCode.") + name + "(", 0) == 0;
      });
      ASSERT_NE(found, gHookCalls.entries.end());
      EXPECT_GT(found->second, 0);
      EXPECT_EQ(gHookCalls.exits[found->first], found->second);
      const auto [size, estimate] = glueSize(run.gen, name);
      const auto [plainSize, plainEstimate] = glueSize(plain.gen, name);
      ASSERT_GT(plainEstimate, 0u);
      EXPECT_EQ(estimate, plainEstimate + 67);
      EXPECT_GT(size, plainSize);
      EXPECT_LE(size, estimate);
    }
  }
}
