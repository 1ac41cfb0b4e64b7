// The compiler interface vectors: versions, the variables a compiler writes,
// and the machine's services called through their words as a compiler calls
// them.
#include "jit/vmapi/linkvector.h"

#include "standins/jvm/invokers.h"
#include "standins/jvm/jvm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks the two vectors of 32-bit words through which a compiler and the machine find each other.
// The fixture builds a machine and takes both vectors from it; word() then turns an entry into a
// typed pointer, which a test calls as a function or dereferences as a variable. Some tests call
// the machine's services and compare the answers with its own state, others write through the
// vector and look for the values in compilerHooks(). The last test goes the other way: it installs
// frame operations of its own and has the machine call them.
template <typename F>
F* word(const uint32_t* vector, int index) {
  // An entry is a plain 32-bit address, so F decides its use: a function type gives something to
  // call, an object type the address of a variable to read or write.
  return reinterpret_cast<F*>(uintptr_t(vector[index]));
}

// The members depend on their order: vm must exist before lv is asked from it, and xv is read out
// of lv.
class LinkVectorTest : public ::testing::Test {
 protected:
  jvm::Vm vm{jvm::VmOptions{}};
  uint32_t* lv = vm.linkVector();
  uint32_t* xv = reinterpret_cast<uint32_t*>(uintptr_t(lv[jvm::LV_EXTENDED]));
};

TEST_F(LinkVectorTest, VersionsAreThoseACompilerRequires) {
  // Word 0 packs three numbers as 8, 8 and 16 bits: 6, 45 and 3 make 0x062D0003.
  EXPECT_EQ(lv[0] >> 24, 6u);
  EXPECT_EQ((lv[0] >> 16) & 0xFF, 45u);
  EXPECT_EQ(lv[0] & 0xFFFF, 3u);
  EXPECT_EQ(xv, vm.extendedLinkVector());
  // The extended vector splits its word 0 differently, as 8, 12 and 12 bits: 2, 1 and 1 make
  // 0x02001001.
  EXPECT_EQ(xv[0] >> 24, 2u);
  EXPECT_EQ((xv[0] >> 12) & 0xFFF, 1u);
  EXPECT_EQ(xv[0] & 0xFFF, 1u);
  EXPECT_EQ(*word<uint32_t>(lv, jvm::LV_USE_LOSSLESS_QUICK_OPCODES), 1u);
  EXPECT_GE(word<int()>(xv, jvm::XV_PROCESSORS)(), 1);
}

TEST_F(LinkVectorTest, WrittenWordsReachTheMachine) {
  // Each word holds the address of a variable. The value stored there contains the word's own
  // index, such as 0x105E for word 94, so two words leading to the same or swapped places would
  // show.
  const int written[] = {3, 4, 5, 6, 9, 10, 11, 12, 15, 16, 17, 18, 94, 101, 102, 103};
  for (int w : written) {
    SCOPED_TRACE(w);
    *word<uint32_t>(lv, w) = 0x1000u + uint32_t(w);
    EXPECT_EQ(jvm::compilerHooks().written[w], 0x1000u + uint32_t(w));
  }
  for (int w = jvm::XV_COMPILE_ENTRY_A; w <= jvm::XV_COMPILE_LOCK_LEAVE; ++w) {
    *word<uint32_t>(xv, w) = 0x2000u + uint32_t(w);
    EXPECT_EQ(jvm::compilerHooks().written[w], 0x2000u + uint32_t(w));
  }
  // This word leads to a whole table of kFrameOperations words, not to a single variable; the loop
  // stores to every entry.
  auto* frameOps = word<uint32_t>(xv, jvm::XV_FRAME_OPERATIONS);
  for (int i = 0; i < jvm::kFrameOperations; ++i) frameOps[i] = uint32_t(i);
}

TEST_F(LinkVectorTest, ClassServicesAnswerThroughTheVector) {
  jvm::ExecEnv* ee = word<jvm::ExecEnv*()>(lv, jvm::LV_CURRENT_EE)();
  ASSERT_EQ(ee, vm.env());
  auto findClass = word<jvm::ClassClass*(jvm::ExecEnv*, const char*, int, int)>(lv, jvm::LV_FIND_CLASS);
  jvm::ClassClass* string = findClass(ee, "java/lang/String", 1, 0);
  jvm::ClassClass* object = *word<jvm::ClassClass*>(lv, jvm::LV_CLASS_OBJECT);
  ASSERT_NE(string, nullptr);
  // The vector holds the address of the machine's class variable, hence the dereference. Comparing
  // pointers shows that the lookup by name yields the very same class block.
  EXPECT_EQ(string, *word<jvm::ClassClass*>(lv, jvm::LV_CLASS_STRING));
  EXPECT_STREQ(object->name, "java/lang/Object");
  // A failed lookup answers null and also leaves an exception pending, which is taken here before
  // further services are called. Its message keeps the slashes of the name asked for.
  EXPECT_EQ(findClass(ee, "no/Such", 1, 0), nullptr);
  EXPECT_TRUE(jvm::exceptionOccurred(ee));
  EXPECT_EQ(vm.takePendingException(), "java.lang.NoClassDefFoundError: no/Such");

  auto isSubclass = word<int(jvm::ClassClass*, jvm::ClassClass*, jvm::ExecEnv*)>(lv, jvm::LV_IS_SUBCLASS_OF);
  EXPECT_EQ(isSubclass(string, object, ee), 1);
  EXPECT_EQ(isSubclass(object, string, ee), 0);

  char buffer[32];
  word<void(const char*, char*, int)>(lv, jvm::LV_EXTERNAL_NAME)("java/lang/String", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "java.lang.String");

  // Resolution of a constant-pool entry of String's own pool: the first
  // class entry resolves to a class block and is marked resolved.
  jvm::cp_item_type* cp = string->constantpool;
  // Zero can mean "none found" because the scan starts at entry 1.
  int classIndex = 0;
  for (int i = 1; i < string->constantpool_count && !classIndex; ++i)
    if (jvm::cp_tag(cp, i) == jvm::CONSTANT_Class) classIndex = i;
  ASSERT_GT(classIndex, 0);
  auto resolve = word<int(jvm::cp_item_type*, int, jvm::ExecEnv*, uint32_t, int)>(lv, jvm::LV_RESOLVE_CONSTANT);
  // The fourth argument is a mask with one bit per constant tag; here only a class entry is
  // acceptable.
  EXPECT_EQ(resolve(cp, classIndex, ee, 1u << jvm::CONSTANT_Class, 1), 1);
  EXPECT_TRUE(jvm::cp_resolved(cp, classIndex));
  EXPECT_STREQ(word<const char*(jvm::cp_item_type*, int)>(lv, jvm::LV_CP_CLASS_NAME)(cp, classIndex), cp[classIndex].clazz->name);

  int walked = 0;
  // The callback captures nothing, so that it converts to a plain function pointer, and reaches
  // the counter through the void pointer. It answers 0 for each class, and the walk is expected to
  // go on.
  word<void(jvm::ExecEnv*, int (*)(void*, jvm::ClassClass*), void*)>(xv, jvm::XV_WALK_CLASSES)(
      ee, [](void* arg, jvm::ClassClass*) { return ++*static_cast<int*>(arg), 0; }, &walked);
  EXPECT_GT(walked, 20);
}

TEST_F(LinkVectorTest, ObjectsArraysAndErrorsThroughTheVector) {
  jvm::ExecEnv* ee = vm.env();
  jvm::ClassClass* string = *word<jvm::ClassClass*>(lv, jvm::LV_CLASS_STRING);
  void* obj = word<void*(jvm::ExecEnv*, jvm::ClassClass*)>(lv, jvm::LV_ALLOC_OBJECT)(ee, string);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(word<int(void*, jvm::ClassClass*, jvm::ExecEnv*)>(lv, jvm::LV_IS_INSTANCE)(obj, string, ee), 1);

  void* ints = word<void*(jvm::ExecEnv*, int, int)>(lv, jvm::LV_ALLOC_ARRAY)(ee, jvm::T_INT, 5);
  ASSERT_NE(ints, nullptr);
  EXPECT_EQ(jvm::array_length(ints), 5);
  // The array's type shares a word with the lock, so a new, unlocked array holds the type bits
  // alone.
  EXPECT_EQ(static_cast<jvm::HObject*>(ints)->locknflags, jvm::array_type_word(jvm::T_INT));
  // The size is in bytes: 3 longs of 8 bytes are 24.
  EXPECT_EQ(word<uint32_t(int, int)>(lv, jvm::LV_ARRAY_BODY_SIZE)(jvm::T_LONG, 3), 24u);

  EXPECT_EQ(word<void*(jvm::ExecEnv*, int, int)>(lv, jvm::LV_ALLOC_ARRAY)(ee, jvm::T_INT, -1), nullptr);
  EXPECT_EQ(vm.takePendingException(), "java.lang.NegativeArraySizeException: -1");

  word<void(jvm::ExecEnv*, const char*, const char*)>(lv, jvm::LV_RAISE_ERROR)(ee, "java/lang/ArithmeticException", "by name");
  EXPECT_EQ(vm.takePendingException(), "java.lang.ArithmeticException: by name");

  // The cached allocator: register and stack arguments as compiled code passes them.
  auto* record = word<jvm::CachedAllocator>(xv, jvm::XV_CACHED_ALLOCATOR);
  void* fromCache = nullptr;
  uint32_t mt = uint32_t(uintptr_t(string->methodtable));
  // Size and a zero word go on the stack, the method table in EDX and the environment in ECX.
  // Nothing adjusts ESP after the call, so the allocator has to pop both words itself.
  __asm__ volatile(
      "pushl %[size]\n\t"
      "pushl $0\n\t"
      "call *%[fn]\n\t"
      : "=a"(fromCache)
      : [size] "i"(24 + 4), [fn] "r"(record->allocate), "d"(mt), "c"(ee)
      : "memory", "cc");
  ASSERT_NE(fromCache, nullptr);
  EXPECT_EQ(static_cast<jvm::HObject*>(fromCache)->methods, string->methodtable);
  // The request was 28 bytes, but the size bits of the allocation word read 24: the 4 extra bytes
  // are not counted.
  EXPECT_EQ(*jvm::obj_alloc_word(fromCache) & jvm::kAllocSizeMask, 24u);

  // The thread's cache is a chunk of the heap: when it runs out the request
  // is refused (the caller's helper serves it) and the next one is served
  // from a fresh chunk.
  auto cached = [&](uint32_t size) {
    void* result = nullptr;
    __asm__ volatile(
        "pushl %[size]\n\t"
        "pushl $0\n\t"
        "call *%[fn]\n\t"
        : "=a"(result)
        : [size] "r"(size), [fn] "r"(record->allocate), "d"(mt), "c"(ee)
        : "memory", "cc");
    return result;
  };
  // The refused request ends the loop uncounted. The limit of 100 ends it too if the cache never
  // refuses, and the upper check below then fails instead of the test hanging.
  int served = 0;
  while (cached(1024) && served < 100) ++served;
  EXPECT_GT(served, 0);
  EXPECT_LT(served, 100);
  void* again = cached(1024);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(static_cast<jvm::HObject*>(again)->methods, string->methodtable);
  EXPECT_EQ(static_cast<jvm::HObject*>(again)->locknflags, 0u);
}

TEST_F(LinkVectorTest, SystemMonitorsAreReentrant) {
  // The caller provides a monitor's storage, so its size is asked from the machine, and it must be
  // initialized before the first enter.
  void* mon = malloc(word<uint32_t()>(lv, jvm::LV_SYSMON_SIZE)());
  word<void(void*)>(xv, jvm::XV_SYSMON_INIT)(mon);
  auto enter = word<void(jvm::SysThread*, void*)>(lv, jvm::LV_SYSMON_ENTER);
  auto exit = word<void(jvm::SysThread*, void*)>(lv, jvm::LV_SYSMON_EXIT);
  enter(vm.env()->sys_thread, mon);
  // A monitor that did not know its owner would block here forever. Two exits balance the two
  // enters before the memory is freed.
  enter(vm.env()->sys_thread, mon);
  exit(vm.env()->sys_thread, mon);
  exit(vm.env()->sys_thread, mon);
  free(mon);

  // With F as void the word is used as a bare address: the lock itself, passed to the same enter
  // and exit.
  auto* classLock = word<void>(lv, jvm::LV_CLASS_TABLE_LOCK);
  enter(vm.env()->sys_thread, classLock);
  exit(vm.env()->sys_thread, classLock);
}

TEST_F(LinkVectorTest, InvokersAreTheInterpreters) {
  for (int w : {57, 58, 60, 64, 65}) EXPECT_EQ(lv[w], uint32_t(uintptr_t(&jvm_interpreter_invoker))) << w;
  void* range[2] = {};
  // The service fills in a start that belongs to the range and an end that lies just past it, as
  // the comparisons below assume.
  word<void(jvm::ExecEnv*, void**)>(xv, jvm::XV_INTERPRETER_RANGE)(vm.env(), range);
  EXPECT_LE(uintptr_t(range[0]), uintptr_t(&jvm_interpreter_invoker));
  EXPECT_GT(uintptr_t(range[1]), uintptr_t(&jvm_interpreter_invoker));
  // The machine's frame resumption lies in that range: compiled frames whose
  // return address is there have an interpreter's machine frame as caller.
  EXPECT_EQ(xv[jvm::XV_INTERPRETER_RESUME], uint32_t(uintptr_t(&jvm_interpreter_resume)));
  EXPECT_LE(uintptr_t(range[0]), uintptr_t(&jvm_interpreter_resume));
  EXPECT_GT(uintptr_t(range[1]), uintptr_t(&jvm_interpreter_resume));
}

// A compiler's frame operations over three frames of its own: the frame
// descriptions' frame addresses count down from 3 and name methods.
jvm::methodblock gWalked[3];
void fakeInit(jvm::ExecEnv*, jvm::FrameTraverser* t) {
  *t = jvm::FrameTraverser{};
  // The address is only a counter: 3, 2, 1 stand for frames and 0 ends the walk.
  t->current.frameAddress = reinterpret_cast<void*>(3);
}
void fakePrev(jvm::FrameTraverser* t) {
  t->current.frameAddress = reinterpret_cast<void*>(uintptr_t(t->current.frameAddress) - 1);
}
int fakeMore(jvm::FrameTraverser* t) { return t->current.frameAddress != nullptr; }
// Addresses 3, 2 and 1 select elements 0, 1 and 2. At 0 the index would be 3, past the array, so
// fakeMore must be asked first.
jvm::methodblock* fakeMethod(jvm::FrameTraverser* t) { return &gWalked[3 - uintptr_t(t->current.frameAddress)]; }

TEST_F(LinkVectorTest, TheMachineWalksFramesThroughTheCompilersFrameOperations) {
  // Without a compiler's table the machine walks its Java frames.
  EXPECT_TRUE(jvm::stackMethods(vm.env()).empty());
  auto* ops = word<uint32_t>(xv, jvm::XV_FRAME_OPERATIONS);
  // The machine supplies this entry itself, and the test leaves it in place while replacing four
  // others.
  auto frameAddress = reinterpret_cast<void* (*)(const jvm::FrameTraverser*)>(uintptr_t(ops[jvm::FO_FRAME_ADDRESS]));
  ASSERT_NE(frameAddress, nullptr);
  jvm::JavaFrame javaFrame{};
  jvm::FrameTraverser t{};
  t.current.javaFrame = &javaFrame;
  EXPECT_EQ(frameAddress(&t), &javaFrame);  // a Java frame is its own address
  t.current.frameAddress = &t;
  EXPECT_EQ(frameAddress(&t), &t);          // a compiled or machine frame's address first

  ops[jvm::FO_INIT] = uint32_t(uintptr_t(&fakeInit));
  ops[jvm::FO_PREV] = uint32_t(uintptr_t(&fakePrev));
  ops[jvm::FO_MORE] = uint32_t(uintptr_t(&fakeMore));
  ops[jvm::FO_METHOD] = uint32_t(uintptr_t(&fakeMethod));
  std::vector<jvm::methodblock*> walked = jvm::stackMethods(vm.env());
  EXPECT_EQ(walked, (std::vector<jvm::methodblock*>{&gWalked[0], &gWalked[1], &gWalked[2]}));
  // The second argument limits the walk, here to 2 of the 3 frames.
  EXPECT_EQ(jvm::stackMethods(vm.env(), 2).size(), 2u);
  // Cleared again, since a later stack walk would otherwise still call the fakes.
  for (int slot : {jvm::FO_INIT, jvm::FO_PREV, jvm::FO_MORE, jvm::FO_METHOD}) ops[slot] = 0;

  // The profiler reports of exception dispatch.
  word<void(jvm::ExecEnv*, jvm::methodblock*, void*)>(lv, jvm::LV_REPORT_EXCEPTION)(vm.env(), &gWalked[0], nullptr);
  word<void(jvm::ExecEnv*, jvm::methodblock*)>(lv, jvm::LV_REPORT_METHOD_EXIT)(vm.env(), &gWalked[1]);
  EXPECT_EQ(jvm::compilerHooks().exceptionReports, 1u);
  EXPECT_EQ(jvm::compilerHooks().methodExitReports, 1u);
  // The two reports name different methods, so an exit report mixed up with the exception report
  // would show here.
  EXPECT_EQ(jvm::compilerHooks().lastMethodExit, &gWalked[1]);
}

}  // namespace
