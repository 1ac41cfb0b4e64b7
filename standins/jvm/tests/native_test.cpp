// Native methods through the machine's JNI: binding by exported name and by
// registration, the function table at the environment's first word, the
// calls from the interpreter, and the native code that the link vector's
// binder hands a compiler's glue.
#include "standins/jvm/jvmnative.h"

#include "standins/jvm/asmframe.h"
#include "standins/jvm/jvm.h"
#include "jit/vmapi/linkvector.h"
#include "standins/jvm/tests/fixturerun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using jvm::jobject;
using jvm::JNIEnv;

// The functions of Natives' native methods, found by their exported names.
extern "C" {
JVM_JNICALL int32_t Java_Natives_add(JNIEnv*, jobject, int32_t a, int32_t b) { return a + b; }
JVM_JNICALL int64_t Java_Natives_scaleLong(JNIEnv*, jobject, int64_t a, int32_t factor, int64_t b) {
  return a * factor + b;
}
JVM_JNICALL double Java_Natives_half(JNIEnv*, jobject, double d) { return d / 2; }
JVM_JNICALL float Java_Natives_third(JNIEnv*, jobject, float f) { return f / 3; }
JVM_JNICALL int32_t Java_Natives_plusBase(JNIEnv* env, jobject self, int32_t x) {
  jobject cls = (*env)->GetObjectClass(env, self);
  jvm::fieldblock* base = (*env)->GetFieldID(env, cls, "base", "I");
  return base ? (*env)->GetIntField(env, self, base) + x : -1;
}
JVM_JNICALL jobject Java_Natives_greet(JNIEnv* env, jobject, jobject who) {
  const char* text = (*env)->GetStringUTFChars(env, who, nullptr);
  std::string greeting = std::string("hello ") + text;
  (*env)->ReleaseStringUTFChars(env, who, text);
  return (*env)->NewStringUTF(env, greeting.c_str());
}
JVM_JNICALL void Java_Natives_fail(JNIEnv* env, jobject, jobject message) {
  const char* text = (*env)->GetStringUTFChars(env, message, nullptr);
  (*env)->ThrowNew(env, (*env)->FindClass(env, "java/lang/IllegalStateException"), text);
  (*env)->ReleaseStringUTFChars(env, message, text);
}
// Only the low byte is the result; the rest of EAX is left dirty on purpose.
JVM_JNICALL int32_t Java_Natives_narrowByte(JNIEnv*, jobject) { return 0x12345680; }
JVM_JNICALL jobject Java_Natives_same(JNIEnv*, jobject, jobject o) { return o; }
JVM_JNICALL int32_t Java_Natives_overloaded__I(JNIEnv*, jobject, int32_t x) { return x + 1; }
JVM_JNICALL int32_t Java_Natives_overloaded__Ljava_lang_String_2(JNIEnv* env, jobject, jobject s) {
  return (*env)->GetStringLength(env, s);
}
JVM_JNICALL int32_t Java_Natives_bumpCounter(JNIEnv* env, jobject cls) {
  jvm::fieldblock* counter = (*env)->GetStaticFieldID(env, cls, "counter", "I");
  int32_t v = (*env)->GetStaticIntField(env, cls, counter) + 1;
  (*env)->SetStaticIntField(env, cls, counter, v);
  return v;
}
JVM_JNICALL int32_t Java_Natives_callBack(JNIEnv* env, jobject cls, int32_t x) {
  jvm::methodblock* twice = (*env)->GetStaticMethodID(env, cls, "twice", "(I)I");
  jvm::jvalue arg;
  arg.i = x;
  return (*env)->CallStaticMethodA(env, cls, twice, &arg).i + 1;
}
}

namespace {

JVM_JNICALL int32_t registeredTimesTen(JNIEnv*, jobject, int32_t x) { return 10 * x; }

// Calls a JNI-convention function with the words given (lowest address
// first) and reports how many bytes of arguments the callee removed.
extern "C" uint64_t test_call_jni(void* fn, const uint32_t* words, uint32_t n, uint32_t* popped);
asm(ASM_FRAME_MACROS R"(
    .text
    .intel_syntax noprefix
test_call_jni:
    FRAME_ENTER
    PUSH_WORDS [ebp+16], [ebp+12]
    mov ebx, esp
    call [ebp+8]
    mov ecx, esp
    sub ecx, ebx
    mov ebx, [ebp+20]
    mov [ebx], ecx
    FRAME_LEAVE
    ret
    .att_syntax prefix
)");

uint32_t word(const void* p) { return uint32_t(uintptr_t(p)); }

class NativeTest : public ::testing::Test {
 protected:
  jvm::Vm vm{fixtureVmOptions()};
  jvm::ClassClass* natives = vm.findClass("Natives");
  JNIEnv* env = reinterpret_cast<JNIEnv*>(vm.env());
  jvm::methodblock* method(const char* name, const char* sig) { return vm.findMethod(natives, name, sig); }
  uint64_t call(const char* name, const char* sig, const std::vector<uint32_t>& args = {}) {
    return vm.invoke(method(name, sig), args);
  }
  void* (*linkNative)(jvm::methodblock*, uint32_t*) = reinterpret_cast<void* (*)(jvm::methodblock*, uint32_t*)>(
      uintptr_t(vm.linkVector()[jvm::LV_LINK_NATIVE]));
};

TEST_F(NativeTest, TheEnvironmentCarriesTheFunctionTable) {
  ASSERT_NE(natives, nullptr);
  EXPECT_EQ(vm.env()->jni_env, jvm::jniFunctionTable());
  EXPECT_EQ((*env)->GetVersion(env), jvm::kJniVersion);
}

TEST_F(NativeTest, TheInterpreterCallsNativesBoundByTheirExportedNames) {
  ASSERT_NE(natives, nullptr);
  EXPECT_EQ(uint32_t(call("add", "(II)I", {2, 40})), 42u);
  // Longs reach the function low word first and come back in EDX:EAX.
  EXPECT_EQ(call("scaleLong", "(JIJ)J", {0x1, 0x2, 3, 0, 5}), 0x300000006 + 5ull);
  uint64_t r = call("half", "(D)D", {0x40090000, 0});  // 3.125
  double d;
  memcpy(&d, &r, 8);
  EXPECT_EQ(d, 1.5625);
  float f;
  uint32_t nine = 0x41100000;  // 9.0f
  uint32_t bits = uint32_t(call("third", "(F)F", {nine}));
  memcpy(&f, &bits, 4);
  EXPECT_EQ(f, 3.0f);
  EXPECT_EQ(uint32_t(call("narrowByte", "()B")), uint32_t(-128));
  // References as handles both ways; null stays null.
  void* text = jvm::newStringUtf8(vm.env(), "abc");
  EXPECT_EQ(uint32_t(call("same", "(Ljava/lang/Object;)Ljava/lang/Object;", {word(text)})), word(text));
  EXPECT_EQ(uint32_t(call("same", "(Ljava/lang/Object;)Ljava/lang/Object;", {0})), 0u);
  // The long names tell overloads apart.
  EXPECT_EQ(uint32_t(call("overloaded", "(I)I", {4})), 5u);
  EXPECT_EQ(uint32_t(call("overloaded", "(Ljava/lang/String;)I", {word(text)})), 3u);
  // Statics, a synchronized native and a call back into Java.
  EXPECT_EQ(uint32_t(call("bumpCounter", "()I")), 1u);
  EXPECT_EQ(uint32_t(call("bumpCounter", "()I")), 2u);
  EXPECT_EQ(uint32_t(call("callBack", "(I)I", {20})), 41u);
  // From Java: instance fields, strings and an exception thrown by a native.
  uint32_t all = uint32_t(call("useAll", "()Ljava/lang/String;"));
  EXPECT_EQ(jvm::stringToUtf8(reinterpret_cast<void*>(uintptr_t(all))), "42 hello native 10 caught from C");
  EXPECT_EQ(vm.takePendingException(), "");
}

TEST_F(NativeTest, AnUnboundNativeRaisesUnsatisfiedLinkError) {
  ASSERT_NE(natives, nullptr);
  call("missing", "()I");
  EXPECT_EQ(vm.takePendingException(), "java.lang.UnsatisfiedLinkError: 'int Natives.missing()'");
  uint32_t isJni = 7;
  EXPECT_EQ(linkNative(method("missing", "()I"), &isJni), nullptr);
  EXPECT_EQ(isJni, 1u);
  EXPECT_EQ(linkNative(method("twice", "(I)I"), &isJni), nullptr);
  EXPECT_EQ(isJni, 0u);
  EXPECT_EQ(vm.takePendingException(), "");
}

TEST_F(NativeTest, RegisteredFunctionsBindNatives) {
  ASSERT_NE(natives, nullptr);
  jobject cls = (*env)->FindClass(env, "Natives");
  const jvm::JniNativeMethod good[] = {{"registered", "(I)I", reinterpret_cast<void*>(&registeredTimesTen)}};
  EXPECT_EQ((*env)->RegisterNatives(env, cls, good, 1), jvm::JNI_OK);
  EXPECT_EQ(uint32_t(call("registered", "(I)I", {5})), 50u);
  const jvm::JniNativeMethod bad[] = {{"twice", "(I)I", reinterpret_cast<void*>(&registeredTimesTen)}};
  EXPECT_EQ((*env)->RegisterNatives(env, cls, bad, 1), jvm::JNI_ERR);
  EXPECT_EQ(vm.takePendingException(), "java.lang.NoSuchMethodError: twice");
  EXPECT_EQ((*env)->UnregisterNatives(env, cls), jvm::JNI_OK);
  call("registered", "(I)I", {5});
  EXPECT_EQ(vm.takePendingException(), "java.lang.UnsatisfiedLinkError: 'int Natives.registered(int)'");
}

// What a compiler's glue does: bind through the link vector, then call the
// native code with the environment, a class or receiver handle and the
// arguments, the callee removing them.
TEST_F(NativeTest, TheBinderGivesGlueCallableNativeCode) {
  ASSERT_NE(natives, nullptr);
  uint32_t isJni = 0;
  jvm::methodblock* add = method("add", "(II)I");
  void* fn = linkNative(add, &isJni);
  EXPECT_EQ(fn, reinterpret_cast<void*>(&Java_Natives_add));
  EXPECT_EQ(add->code, fn);
  EXPECT_EQ(isJni, 1u);
  void* cls = natives;
  uint32_t popped = 0;
  uint32_t words[] = {word(vm.env()), word(&cls), 7, 8};
  EXPECT_EQ(uint32_t(test_call_jni(fn, words, 4, &popped)), 15u);
  EXPECT_EQ(popped, 16u);

  // Natives of the boot library get entries of the same convention.
  jvm::ClassClass* object = vm.findClass("java/lang/Object");
  jvm::ClassClass* system = vm.findClass("java/lang/System");
  jvm::ClassClass* math = vm.findClass("java/lang/Math");
  jvm::ClassClass* string = vm.findClass("java/lang/String");
  void* obj = jvm::newStringUtf8(vm.env(), "x");
  uint32_t expectedHash = uint32_t(vm.invoke(vm.findMethod(object, "hashCode", "()I"), {word(obj)}));

  fn = linkNative(vm.findMethod(object, "hashCode", "()I"), &isJni);
  ASSERT_NE(fn, nullptr);
  uint32_t hashWords[] = {word(vm.env()), word(&obj)};
  EXPECT_EQ(uint32_t(test_call_jni(fn, hashWords, 2, &popped)), expectedHash);
  EXPECT_EQ(popped, 8u);

  void* systemClass = system;
  fn = linkNative(vm.findMethod(system, "identityHashCode", "(Ljava/lang/Object;)I"), &isJni);
  uint32_t identityWords[] = {word(vm.env()), word(&systemClass), word(&obj)};
  EXPECT_EQ(uint32_t(test_call_jni(fn, identityWords, 3, &popped)), expectedHash);
  EXPECT_EQ(popped, 12u);

  // A reference result is a handle.
  fn = linkNative(vm.findMethod(string, "intern", "()Ljava/lang/String;"), &isJni);
  auto handle = reinterpret_cast<void**>(uintptr_t(uint32_t(test_call_jni(fn, hashWords, 2, &popped))));
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(jvm::stringToUtf8(*handle), "x");

  // Doubles go low word first and come back on the x87 stack.
  using Pow = double(JVM_JNICALL*)(JNIEnv*, jobject, double, double);
  auto pow = reinterpret_cast<Pow>(linkNative(vm.findMethod(math, "pow", "(DD)D"), &isJni));
  void* mathClass = math;
  EXPECT_EQ(pow(env, &mathClass, 2.0, 10.0), 1024.0);
  EXPECT_EQ(vm.takePendingException(), "");
}

}  // namespace
