// The hand-written Vector and Random bodies called as the interpreter calls
// a compiled method: results, bounds errors with the lock word left free,
// the machine's monitor path when the vector is held, and the generator's
// sequence against the reference step.
#include "jit/torvane/vm/frame_operations.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/torvane/vm/vector_random.h"
#include "standins/jvm/vm.h"
#include "torvane_fixture.h"

#include <cstring>
#include <vector>

namespace {

using namespace torvane_test;

uint32_t ref(const void* p) { return uint32_t(uintptr_t(p)); }
void* object(uint64_t w) { return reinterpret_cast<void*>(uintptr_t(uint32_t(w))); }

class VectorBodyTest : public AttachedMachineTest {
 protected:
  void SetUp() override {
    AttachedMachineTest::SetUp();
    if (HasFatalFailure()) return;
    vectorClass = vm.findClass("java/util/Vector");
    ASSERT_NE(vectorClass, nullptr);
  }
  jvm::methodblock* method(const char* name, const char* signature) {
    jvm::methodblock* mb = vm.findMethod(vectorClass, name, signature);
    EXPECT_NE(mb, nullptr) << name;
    return mb;
  }
  // A vector of the given elements, built by the interpreted library.
  void* makeVector(const std::vector<void*>& elements) {
    void* v = jvm::allocObject(vm.env(), vectorClass);
    vm.invoke(method("<init>", "()V"), {ref(v)});
    for (void* e : elements) vm.invoke(method("addElement", "(Ljava/lang/Object;)V"), {ref(v), ref(e)});
    return v;
  }
  void* text(const char* s) { return jvm::newStringUtf8(vm.env(), s); }
  uint32_t field(void* v, int offset) { return static_cast<uint32_t*>(v)[offset / 4]; }
  void** elements(void* v) { return jvm::array_body<void*>(object(field(v, torvane::kVectorElements))); }
  uint32_t lockOwner(void* v) { return field(v, 4) & 0xFFFF0000u; }

  jvm::ClassClass* vectorClass = nullptr;
};

}  // namespace

// Return addresses inside the bodies that the frame walk may meet.
extern "C" {
void vector_element_at_ret_invoker();
void vector_element_at_ret_enter();
void vector_element_at_ret_exit_oob();
void vector_remove_element_at_ret_enter();
void vector_contains_ret_exit();
}

namespace {

// A walk that meets a body's return address finds its caller's return
// address as many words further up as the body pushed there; elsewhere the
// return address is on top. The caller's EBP lies right below it.
TEST_F(VectorBodyTest, TheWalkFindsTheCallersOfTheBodies) {
  struct Case {
    void (*at)();
    uint32_t words;
  };
  const Case cases[] = {
      {&vector_element_at_ret_invoker, 13}, {&vector_element_at_ret_enter, 3},  {&vector_element_at_ret_exit_oob, 4},
      {&vector_remove_element_at_ret_enter, 4}, {&vector_contains_ret_exit, 3},  {&vector_element_at_body, 0},
  };
  for (const Case& c : cases) {
    torvane::committed_code* cc = torvane::find_committed_code(reinterpret_cast<void*>(c.at));
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->glue, 0x10000004u);
    uint32_t stack[16] = {ref(reinterpret_cast<void*>(c.at))};
    EXPECT_EQ(torvane::get_prev_jf(cc, stack), static_cast<void*>(stack + 1 + c.words)) << c.words;
  }
}

TEST_F(VectorBodyTest, TheReplacedMethodsRunTheirBodies) {
  struct Case {
    const char* name;
    const char* signature;
    void (*body)();
  };
  const Case cases[] = {
      {"elementAt", "(I)Ljava/lang/Object;", &vector_element_at_body},
      {"indexOf", "(Ljava/lang/Object;)I", &vector_index_of_body},
      {"indexOf", "(Ljava/lang/Object;I)I", &vector_index_of_from_body},
      {"removeElementAt", "(I)V", &vector_remove_element_at_body},
      {"removeElement", "(Ljava/lang/Object;)Z", &vector_remove_element_body},
      {"contains", "(Ljava/lang/Object;)Z", &vector_contains_body},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    jvm::methodblock* mb = method(c.name, c.signature);
    EXPECT_TRUE(mb->fb.access & jvm::ACC_MACHINE_COMPILED);
    EXPECT_EQ(mb->CompiledCode, reinterpret_cast<void*>(c.body));
    EXPECT_EQ(torvane::find_method_of_code(mb->CompiledCode), mb);
  }
}

TEST_F(VectorBodyTest, ElementAtAnswersOrRaisesWithTheLockFreeAgain) {
  void *a = text("a"), *b = text("b"), *c = text("c");
  void* v = makeVector({a, b, c});
  jvm::methodblock* elementAt = method("elementAt", "(I)Ljava/lang/Object;");
  EXPECT_EQ(object(vm.invoke(elementAt, {ref(v), 2})), c);
  // The library's texts: the count reached, or for a negative index the
  // element array's own check (its capacity 10); free and held by this
  // thread (the machine's monitor path).
  const struct {
    int32_t index;
    const char* message;
  } errors[] = {{3, "3 >= 3"}, {7, "7 >= 3"}, {-1, "Index -1 out of bounds for length 10"}};
  for (bool held : {false, true}) {
    if (held) jvm::monitorEnter(vm.env(), v);
    EXPECT_EQ(object(vm.invoke(elementAt, {ref(v), 0})), a);
    for (const auto& e : errors) {
      SCOPED_TRACE(std::to_string(e.index) + (held ? " held" : " free"));
      EXPECT_EQ(vm.invoke(elementAt, {ref(v), uint32_t(e.index)}), 0u);
      EXPECT_EQ(vm.takePendingException(), std::string("java.lang.ArrayIndexOutOfBoundsException: ") + e.message);
      if (!held) {
        EXPECT_EQ(lockOwner(v), 0u);
      }
    }
    if (held) jvm::monitorExit(vm.env(), v);
    EXPECT_EQ(lockOwner(v), 0u);
  }
}

TEST_F(VectorBodyTest, RemoveElementAtShiftsTheRestAndClearsTheFreedSlot) {
  void *a = text("a"), *b = text("b"), *c = text("c");
  jvm::methodblock* removeAt = method("removeElementAt", "(I)V");
  void* v = makeVector({a, b, c});
  const uint32_t modCount = field(v, torvane::kVectorModCount);
  vm.invoke(removeAt, {ref(v), 0});
  EXPECT_EQ(field(v, torvane::kVectorCount), 2u);
  EXPECT_EQ(elements(v)[0], b);
  EXPECT_EQ(elements(v)[1], c);
  EXPECT_EQ(elements(v)[2], nullptr);
  EXPECT_EQ(field(v, torvane::kVectorModCount), modCount + 1);
  void* one = makeVector({a});
  const uint32_t oneModCount = field(one, torvane::kVectorModCount);
  vm.invoke(removeAt, {ref(one), 0});
  EXPECT_EQ(field(one, torvane::kVectorCount), 0u);
  EXPECT_EQ(elements(one)[0], nullptr);
  vm.invoke(removeAt, {ref(one), 0});
  EXPECT_EQ(vm.takePendingException(), "java.lang.ArrayIndexOutOfBoundsException: 0 >= 0");
  vm.invoke(removeAt, {ref(one), uint32_t(-1)});
  EXPECT_EQ(vm.takePendingException(), "java.lang.ArrayIndexOutOfBoundsException: Array index out of range: -1");
  EXPECT_EQ(lockOwner(one), 0u);
  // Out of bounds leaves the count of changes as it was.
  EXPECT_EQ(field(one, torvane::kVectorModCount), oneModCount + 1);
  // Held by this thread: the machine's monitor path, the same errors.
  jvm::monitorEnter(vm.env(), v);
  vm.invoke(removeAt, {ref(v), 1});
  EXPECT_EQ(field(v, torvane::kVectorCount), 1u);
  EXPECT_EQ(elements(v)[1], nullptr);
  vm.invoke(removeAt, {ref(v), 5});
  EXPECT_EQ(vm.takePendingException(), "java.lang.ArrayIndexOutOfBoundsException: 5 >= 1");
  vm.invoke(removeAt, {ref(v), uint32_t(-2)});
  EXPECT_EQ(vm.takePendingException(), "java.lang.ArrayIndexOutOfBoundsException: Array index out of range: -2");
  EXPECT_EQ(field(v, torvane::kVectorModCount), modCount + 2);
  jvm::monitorExit(vm.env(), v);
  EXPECT_EQ(lockOwner(v), 0u);
}

TEST_F(VectorBodyTest, SearchesCompareByReferenceOrByTheSoughtObjectsEquals) {
  jvm::ClassClass* integer = vm.findClass("java/lang/Integer");
  jvm::methodblock* valueOf = vm.findMethod(integer, "valueOf", "(I)Ljava/lang/Integer;");
  void* seven = object(vm.invoke(valueOf, {7}));
  void* otherSeven = object(vm.invoke(valueOf, {7}));
  void *a = text("a"), *b = text("b");
  void* v = makeVector({a, nullptr, b, seven, a});
  struct Case {
    const char* name;
    void* sought;
    int32_t from;  // -1: the form without a start
    uint32_t expected;
  };
  const Case cases[] = {
      {"string of equal text", text("b"), -1, 2},
      {"null", nullptr, -1, 1},
      {"equals of another class", otherSeven, -1, 3},
      {"missing", text("zz"), -1, uint32_t(-1)},
      {"from an index", text("a"), 1, 4},
      {"from the end", text("a"), 5, uint32_t(-1)},
  };
  jvm::methodblock* indexOf = method("indexOf", "(Ljava/lang/Object;)I");
  jvm::methodblock* indexOfFrom = method("indexOf", "(Ljava/lang/Object;I)I");
  jvm::methodblock* contains = method("contains", "(Ljava/lang/Object;)Z");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t found = c.from < 0 ? uint32_t(vm.invoke(indexOf, {ref(v), ref(c.sought)}))
                                      : uint32_t(vm.invoke(indexOfFrom, {ref(v), ref(c.sought), uint32_t(c.from)}));
    EXPECT_EQ(found, c.expected);
    if (c.from < 0) {
      EXPECT_EQ(uint32_t(vm.invoke(contains, {ref(v), ref(c.sought)})), c.expected == uint32_t(-1) ? 0u : 1u);
    }
    EXPECT_EQ(vm.takePendingException(), "");
    EXPECT_EQ(lockOwner(v), 0u);
  }
  jvm::methodblock* removeElement = method("removeElement", "(Ljava/lang/Object;)Z");
  const uint32_t modCount = field(v, torvane::kVectorModCount);
  // Two changes for a removal (the call's and the removal's), one for a miss.
  EXPECT_EQ(uint32_t(vm.invoke(removeElement, {ref(v), ref(otherSeven)})), 1u);
  EXPECT_EQ(field(v, torvane::kVectorModCount), modCount + 2);
  EXPECT_EQ(uint32_t(vm.invoke(removeElement, {ref(v), ref(text("zz"))})), 0u);
  EXPECT_EQ(field(v, torvane::kVectorModCount), modCount + 3);
  EXPECT_EQ(field(v, torvane::kVectorCount), 4u);
  EXPECT_EQ(elements(v)[3], a);
  EXPECT_EQ(elements(v)[4], nullptr);
}

class RandomBodyTest : public AttachedMachineTest {};

TEST_F(RandomBodyTest, NextStepsTheSeedAsTheLibraryDoes) {
  jvm::ClassClass* randomClass = vm.findClass("java/util/Random");
  jvm::methodblock* next = vm.findMethod(randomClass, "next", "(I)I");
  if (!(next->fb.access & jvm::ACC_MACHINE_COMPILED)) GTEST_SKIP() << "the body needs a Pentium-class processor";
  EXPECT_EQ(next->CompiledCode, reinterpret_cast<void*>(&random_next_body));
  void* r = jvm::allocObject(vm.env(), randomClass);
  vm.invoke(vm.findMethod(randomClass, "<init>", "(J)V"), {ref(r), 0, 42});  // a long's high word first
  uint64_t seed = (42 ^ 0x5DEECE66Dull) & ((1ull << 48) - 1);
  for (int bits : {32, 1, 17, 31, 32, 8}) {
    SCOPED_TRACE(bits);
    seed = (seed * 0x5DEECE66Dull + 0xB) & ((1ull << 48) - 1);
    EXPECT_EQ(uint32_t(vm.invoke(next, {ref(r), uint32_t(bits)})), uint32_t(seed >> (48 - bits)));
  }
}

}  // namespace
