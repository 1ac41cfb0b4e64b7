// Run-time helpers of compiled code: allocation, casts, instance tests and
// class initialisation, with the errors they raise through the machine.
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/driver/torvane.h"
#include "torvane_fixture.h"

#include <cstring>
#include <functional>

namespace {

using namespace torvane;
using namespace torvane_test;

// Each test runs on its own machine with the compiler started. It calls the helpers directly,
// passing the frame and position arguments that compiled code would pass. A helper that refuses
// its request answers null or 0 and leaves an exception in the machine, which the test collects
// through pending().
class RuntimeTest : public ::testing::Test {
 protected:
  // A failed start is a fatal assertion here, so the test body does not run against a compiler
  // that is not there.
  void SetUp() override { ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0); }
  // The index of the first class entry of cb's pool whose name passes.
  int classEntry(ClassClass* cb, const std::function<bool(const char*)>& pass) {
    // Pool entries are numbered from 1, which leaves 0 free to mean that no class entry passed;
    // callers assert an index above 0 before using it.
    for (int i = 1; i < cb->constantpool_count; ++i) {
      if (jvm::cp_tag(cb->constantpool, i) != jvm::CONSTANT_Class) continue;
      // A resolved entry holds the class itself, an unresolved one the pool index of its name in
      // the low 16 bits. Reading both forms keeps the search independent of whether an earlier
      // call has already resolved the entry.
      const char* name = jvm::cp_resolved(cb->constantpool, i) ? cb->constantpool[i].clazz->name
                                                               : cb->constantpool[cb->constantpool[i].u & 0xFFFF].cp;
      if (pass(name)) return i;
    }
    return 0;
  }
  std::string pending() { return vm.takePendingException(); }
  jvm::Vm vm{machineOptions()};
  int frameWord = 0;
  void* frame = &frameWord;
  // The caller's return-address slot, as compiled code passes it: the
  // frame walk of an exception made by a helper reads it.
  uint32_t returnSlot = 0x1234;
  void* position = &returnSlot;
};

TEST_F(RuntimeTest, TheEnvironmentIsFoundBelowTheRegistrationRecord) { EXPECT_EQ(jit_current_env(), vm.env()); }

TEST_F(RuntimeTest, PrimitiveArrays) {
  struct Case {
    int type;
    int32_t length;
    const char* exception;
  };
  // Length 0 is a valid request that must still give an array, not null; only the negative length
  // is refused.
  const Case cases[] = {{jvm::T_INT, 5, ""},
                        {jvm::T_LONG, 0, ""},
                        {jvm::T_BYTE, 3, ""},
                        {jvm::T_INT, -1, "java.lang.NegativeArraySizeException: -1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // The frame chain must end where it began on the refused request too, so it is compared before
    // the result is looked at.
    jvm::jit_last_frame* before = vm.env()->last_frame;
    void* array = ofs_jit_newarray(c.type, c.length, frame, position);
    EXPECT_EQ(vm.env()->last_frame, before);
    EXPECT_EQ(pending(), c.exception);
    if (c.length < 0) {
      EXPECT_EQ(array, nullptr);
      // There is no array to inspect after a refusal, and the checks below would read through
      // null.
      continue;
    }
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(jvm::array_length(array), c.length);
    EXPECT_EQ(jvm::obj_type_code(array), c.type);
  }
}

TEST_F(RuntimeTest, ObjectArraysAndMultipleDimensions) {
  ClassClass* arrays = vm.findClass("Arrays");
  ASSERT_NE(arrays, nullptr);
  // The helper takes a pool index rather than a class, and the index has meaning only together
  // with the class whose pool it came from.
  int string = classEntry(arrays, [](const char* n) { return strcmp(n, "java/lang/String") == 0; });
  ASSERT_GT(string, 0);
  void* strings = ofs_jit_anewarray(string, 4, arrays, frame, position);
  ASSERT_NE(strings, nullptr);
  EXPECT_EQ(jvm::array_length(strings), 4);
  EXPECT_STREQ(jvm::array_elem_class(strings)->name, "java/lang/String");
  // The exception names the length, as the interpreter's does.
  EXPECT_EQ(ofs_jit_anewarray_quick(string, -2, arrays, frame, position), nullptr);
  EXPECT_EQ(pending(), "java.lang.NegativeArraySizeException: -2");

  int grid = classEntry(arrays, [](const char* n) { return strcmp(n, "[[I") == 0; });
  ASSERT_GT(grid, 0);
  int32_t stack[2] = {5, 4};  // the first dimension deepest: int[4][5]
  void* made = ofs_jit_multianewarray(grid, 2, arrays->constantpool, stack, frame, position);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(jvm::array_length(made), 4);
  // The outer array has 4 elements, taken from stack[1], and its first row has the 5 ints of
  // stack[0].
  EXPECT_EQ(jvm::array_length(jvm::array_body<void*>(made)[0]), 5);
  // The outer length 4 is valid and only the inner one is negative, so the call must check past
  // the first dimension and name -1 in its message.
  int32_t negativeInner[2] = {-1, 4};
  EXPECT_EQ(ofs_jit_multianewarray_quick(grid, 2, arrays->constantpool, negativeInner, frame, position), nullptr);
  EXPECT_EQ(pending(), "java.lang.NegativeArraySizeException: -1");
}

TEST_F(RuntimeTest, NewChecksInstantiationAccessAndInitialisation) {
  ClassClass* objects = vm.findClass("Objects");
  ASSERT_NE(objects, nullptr);
  struct Case {
    const char* className;
    const char* exception;
  };
  const Case cases[] = {{"Objects$Shape", "java.lang.InstantiationError: Objects$Shape"},
                        {"Objects$Base", "java.lang.InstantiationError: Objects$Base"},
                        {"java/lang/Object", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    int index = classEntry(objects, [&](const char* n) { return strcmp(n, c.className) == 0; });
    ASSERT_GT(index, 0);
    void* object = jit_new_with_checks(index, 0, objects->constantpool, objects, frame, position);
    EXPECT_EQ(pending(), c.exception);
    // An object is expected exactly when the case names no exception, so a refusal that still
    // returned an object would fail here.
    EXPECT_EQ(object != nullptr, !*c.exception);
  }
}

TEST_F(RuntimeTest, CastsAndInstanceTests) {
  ClassClass* string = vm.findClass("java/lang/String");
  ClassClass* object = vm.findClass("java/lang/Object");
  ClassClass* throwable = vm.findClass("java/lang/Throwable");
  void* text = jvm::newStringUtf8(vm.env(), "x");
  void* ints = ofs_jit_newarray(jvm::T_INT, 1, frame, position);
  // Null is an instance of nothing, yet passes every cast: this answers 0 where the checkcast of
  // null below answers 1.
  EXPECT_EQ(ofs_jit_is_instance_of(nullptr, string), 0);
  EXPECT_EQ(ofs_jit_is_instance_of(text, string), 1);
  EXPECT_EQ(ofs_jit_is_instance_of(text, object), 1);
  EXPECT_EQ(ofs_jit_is_instance_of(ints, string), 0);
  EXPECT_EQ(ofs_jit_checkcast(nullptr, string, frame, position), 1);
  EXPECT_EQ(ofs_jit_checkcast(text, object, frame, position), 1);
  // The failed cast answers 0 and leaves its exception, which is taken before the next failing
  // cast so that each message is matched to its own call.
  EXPECT_EQ(ofs_jit_checkcast(text, throwable, frame, position), 0);
  // The interpreter's message; an array is named by its descriptor.
  EXPECT_EQ(pending(), "java.lang.ClassCastException: java.lang.String cannot be cast to java.lang.Throwable");
  EXPECT_EQ(ofs_jit_checkcast(ints, throwable, frame, position), 0);
  EXPECT_EQ(pending(), "java.lang.ClassCastException: [I cannot be cast to java.lang.Throwable");
}

TEST_F(RuntimeTest, StaticInitialisationAndTheHelperTable) {
  ClassClass* init = vm.findClass("ClassInit");
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(ofs_daru_exe_static_init(init, frame, position), 1);
  // The answer 1 alone would not show that the class changed state, so its flag is checked as
  // well.
  EXPECT_TRUE(init->flags & jvm::CCF_Initialized);
  // Table entries are 32 bits wide, so the function's address is narrowed the same way before
  // comparing. The name table uses the same index, 21 for this helper in both.
  EXPECT_EQ(jit_helper_table[21], uint32_t(uintptr_t(&ofs_jit_newarray)));
  EXPECT_STREQ(jit_helper_names[21], "ofs_jit_newarray");
  EXPECT_STREQ(jit_helper_names[157], "ofs_check_invokevirtual");
  EXPECT_EQ(PCinCompiledCode(reinterpret_cast<void*>(0x10), init->methods), 0);
}

}  // namespace
