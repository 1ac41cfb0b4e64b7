// Executable memory, the thread block behind fs, faults turned into
// structured exceptions, and the invoker contracts, each exercised with a few
// hand-assembled instructions.
#include "standins/jvm/execmem.h"
#include "standins/jvm/asmframe.h"
#include "standins/jvm/invokers.h"
#include "standins/jvm/jvm.h"
#include "jit/vmapi/linkvector.h"
#include "standins/jvm/seh.h"
#include "standins/jvm/tests/fixturerun.h"
#include "standins/jvm/vm.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

using Code = uint32_t (*)();

// Copies instruction bytes into executable memory.
template <size_t N>
Code assemble(const uint8_t (&bytes)[N]) {
  void* code = jvm::execAlloc(N);
  memcpy(code, bytes, N);
  return reinterpret_cast<Code>(code);
}

class MachineCodeTest : public ::testing::Test {
 protected:
  jvm::Vm vm{jvm::VmOptions{}};
};

TEST_F(MachineCodeTest, ExecutableMemoryRunsAndIsReused) {
  const uint8_t ret42[] = {0xB8, 42, 0, 0, 0, 0xC3};  // mov eax, 42; ret
  Code f = assemble(ret42);
  EXPECT_EQ(f(), 42u);
  EXPECT_EQ(uintptr_t(f) % 16, 0u);
  jvm::execFree(reinterpret_cast<void*>(f));
  void* again = jvm::execAlloc(sizeof ret42);
  EXPECT_EQ(again, reinterpret_cast<void*>(f));
  EXPECT_EQ(jvm::execAlloc(0), nullptr);
}

TEST_F(MachineCodeTest, ThreadBlockAndEnvironmentThroughFs) {
  const uint8_t self[] = {0x64, 0xA1, 0x18, 0, 0, 0, 0xC3};                // mov eax, fs:[0x18]; ret
  const uint8_t env[] = {0x64, 0xA1, 0, 0, 0, 0, 0x8B, 0x40, 0xFC, 0xC3};  // mov eax, fs:[0]; mov eax, [eax-4]; ret
  Code readSelf = assemble(self);
  Code readEnv = assemble(env);
  EXPECT_EQ(readSelf(), uint32_t(uintptr_t(jvm::currentThreadBlock())));
  EXPECT_EQ(readEnv(), uint32_t(uintptr_t(vm.env())));
  // Every thread reads its own block and environment.
  uint32_t otherBlock = 0, otherEnv = 0, otherExpected = 0;
  std::thread t([&] {
    jvm::ExecEnv* ee = jvm::attachThread();
    otherExpected = uint32_t(uintptr_t(ee));
    otherBlock = readSelf();
    otherEnv = readEnv();
    jvm::detachThread(ee);
  });
  t.join();
  EXPECT_EQ(otherEnv, otherExpected);
  EXPECT_NE(otherBlock, readSelf());
  EXPECT_NE(otherEnv, readEnv());
}

struct Seen {
  uint32_t code = 0;
  uint32_t info0 = 0, info1 = 0;
  void* address = nullptr;
  int calls = 0;
};
thread_local Seen tSeen;
thread_local uint32_t tResumeEax;

// Takes any exception: sets EAX and skips the two-byte faulting instruction.
int skipTwoBytes(jvm::exception_record* r, void*, jvm::x86_context* c, void*) {
  tSeen.code = r->ExceptionCode;
  tSeen.info0 = r->ExceptionInformation[0];
  tSeen.info1 = r->ExceptionInformation[1];
  tSeen.address = r->ExceptionAddress;
  ++tSeen.calls;
  c->Eax = tResumeEax;
  c->Eip += 2;
  return jvm::ExceptionContinueExecution;
}

int passOn(jvm::exception_record*, void*, jvm::x86_context*, void*) {
  ++tSeen.calls;
  return jvm::ExceptionContinueSearch;
}

TEST_F(MachineCodeTest, FaultsBecomeStructuredExceptions) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int faultOffset;
    uint32_t code;
  };
  const Case cases[] = {
      // xor eax, eax; mov eax, [eax]; ret
      {"read of address 0", {0x31, 0xC0, 0x8B, 0x00, 0xC3}, 2, jvm::STATUS_ACCESS_VIOLATION},
      // mov eax, 7; xor ecx, ecx; cdq; idiv ecx; ret
      {"divide by zero", {0xB8, 7, 0, 0, 0, 0x31, 0xC9, 0x99, 0xF7, 0xF9, 0xC3}, 8, jvm::STATUS_INTEGER_DIVIDE_BY_ZERO},
      // mov eax, 0x80000000; mov ecx, -1; cdq; idiv ecx; ret
      {"divide overflow", {0xB8, 0, 0, 0, 0x80, 0xB9, 0xFF, 0xFF, 0xFF, 0xFF, 0x99, 0xF7, 0xF9, 0xC3}, 11, jvm::STATUS_INTEGER_OVERFLOW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* code = static_cast<uint8_t*>(jvm::execAlloc(c.bytes.size()));
    memcpy(code, c.bytes.data(), c.bytes.size());
    tSeen = Seen{};
    tResumeEax = 1234;
    jvm::exception_registration outer, inner;
    jvm::pushRegistration(&outer, &skipTwoBytes);
    jvm::pushRegistration(&inner, &passOn);
    uint32_t result = reinterpret_cast<Code>(code)();
    jvm::popRegistration(&inner);
    jvm::popRegistration(&outer);
    EXPECT_EQ(result, 1234u);
    EXPECT_EQ(tSeen.code, c.code);
    EXPECT_EQ(tSeen.address, code + c.faultOffset);
    EXPECT_EQ(tSeen.calls, 2);  // the newest handler first, then the one that took it
    jvm::execFree(code);
  }
  // A write fault tells the write and the address.
  const uint8_t write[] = {0xB9, 0x10, 0, 0, 0, 0x89, 0x01, 0xC3};  // mov ecx, 16; mov [ecx], eax; ret
  tSeen = Seen{};
  jvm::exception_registration record;
  jvm::pushRegistration(&record, &skipTwoBytes);
  assemble(write)();
  jvm::popRegistration(&record);
  EXPECT_EQ(tSeen.code, jvm::STATUS_ACCESS_VIOLATION);
  EXPECT_EQ(tSeen.info0, 1u);
  EXPECT_EQ(tSeen.info1, 16u);
}

thread_local uint32_t tResumeAt;

// Unwinds a runaway recursion: back to the stack pointer saved in EAX and on
// at the resume address.
int unwindRecursion(jvm::exception_record* r, void*, jvm::x86_context* c, void*) {
  tSeen.code = r->ExceptionCode;
  ++tSeen.calls;
  c->Esp = c->Eax;
  c->Eip = tResumeAt;
  return jvm::ExceptionContinueExecution;
}

TEST_F(MachineCodeTest, AnExhaustedStackIsAStackOverflowException) {
  const uint8_t recurse[] = {0x89, 0xE0,                    // mov eax, esp
                             0xE8, 0xFB, 0xFF, 0xFF, 0xFF,  // call itself
                             0xB8, 77, 0, 0, 0,             // mov eax, 77 (resumed here)
                             0xC3};
  Code code = assemble(recurse);
  uint32_t result = 0;
  uint32_t seen = 0;
  // A thread with a small stack, so that the recursion ends soon.
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  struct Job {
    Code code;
    uint32_t* result;
    uint32_t* seen;
  } job{code, &result, &seen};
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr,
                           [](void* arg) -> void* {
                             auto* j = static_cast<Job*>(arg);
                             jvm::ExecEnv* ee = jvm::attachThread();
                             tSeen = Seen{};
                             tResumeAt = uint32_t(uintptr_t(j->code)) + 7;
                             jvm::exception_registration record;
                             jvm::pushRegistration(&record, &unwindRecursion);
                             *j->result = j->code();
                             jvm::popRegistration(&record);
                             *j->seen = tSeen.code;
                             jvm::detachThread(ee);
                             return nullptr;
                           },
                           &job),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(result, 77u);
  EXPECT_EQ(seen, jvm::STATUS_STACK_OVERFLOW);
}

int continueRaise(jvm::exception_record* r, void*, jvm::x86_context*, void*) {
  tSeen.code = r->ExceptionCode;
  tSeen.info0 = r->NumberParameters;
  tSeen.info1 = r->ExceptionInformation[1];
  ++tSeen.calls;
  return jvm::ExceptionContinueExecution;
}

TEST_F(MachineCodeTest, RaisedExceptionsReachTheChainAndReturn) {
  tSeen = Seen{};
  jvm::exception_registration record;
  jvm::pushRegistration(&record, &continueRaise);
  const uint32_t params[2] = {5, 77};
  jvm::raiseException(0xE000000D, 0, 2, params);
  jvm::popRegistration(&record);
  EXPECT_EQ(tSeen.code, 0xE000000Du);
  EXPECT_EQ(tSeen.info0, 2u);
  EXPECT_EQ(tSeen.info1, 77u);
  EXPECT_EQ(tSeen.calls, 1);
}

thread_local int tOwner = 0;

// A thread that takes faults and raises after other threads started and
// ended keeps its own thread-local state across each resumption: its
// handlers find its environment again, and its own values are still there.
TEST_F(MachineCodeTest, AThreadResumedFromItsHandlersAfterOtherThreadsEndedKeepsItsOwnState) {
  jvm::ExecEnv* ee = vm.env();
  tOwner = 1;
  for (int i = 0; i < 2; ++i) {
    std::thread([] {
      tOwner = 2;
      jvm::detachThread(jvm::attachThread());
    }).join();
  }
  const uint8_t readZero[] = {0x31, 0xC0, 0x8B, 0x00, 0xC3};  // xor eax, eax; mov eax, [eax]; ret
  Code fault = assemble(readZero);
  jvm::exception_registration record;
  jvm::pushRegistration(&record, &skipTwoBytes);
  tSeen = Seen{};
  for (uint32_t i = 0; i < 3; ++i) {
    tResumeEax = 100 + i;
    EXPECT_EQ(fault(), 100 + i);
  }
  jvm::popRegistration(&record);
  EXPECT_EQ(tSeen.calls, 3);
  jvm::pushRegistration(&record, &continueRaise);
  const uint32_t params[2] = {0, 9};
  jvm::raiseException(0xE000000D, 0, 2, params);
  jvm::popRegistration(&record);
  EXPECT_EQ(tSeen.calls, 4);
  EXPECT_EQ(tOwner, 1);
  EXPECT_EQ(vm.env(), ee);
}

// Takes a free thin lock as compiled code does: cmpxchg of (lock id | flags
// byte) against the flags byte alone. Answers 1 when it got the lock.
const uint8_t kThinLockAcquire[] = {
    0x8B, 0x4C, 0x24, 0x04,        // mov ecx, [esp+4]      object
    0x8B, 0x54, 0x24, 0x08,        // mov edx, [esp+8]      lock id
    0x0F, 0xB6, 0x41, 0x04,        // movzx eax, byte [ecx+4]
    0x09, 0xC2,                    // or edx, eax
    0xF0, 0x0F, 0xB1, 0x51, 0x04,  // lock cmpxchg [ecx+4], edx
    0x0F, 0x94, 0xC0,              // sete al
    0x0F, 0xB6, 0xC0,              // movzx eax, al
    0xC3};

TEST_F(MachineCodeTest, ThinLockWordIsSharedWithCompiledCode) {
  jvm::ExecEnv* ee = vm.env();
  void* obj = jvm::allocArray(ee, jvm::T_INT, 1);
  auto* header = static_cast<jvm::HObject*>(obj);
  const uint32_t flags = jvm::array_type_word(jvm::T_INT);
  jvm::monitorEnter(ee, obj);
  EXPECT_EQ(header->locknflags, ee->lock_id | flags);
  jvm::monitorEnter(ee, obj);
  EXPECT_EQ(header->locknflags, (ee->lock_id + jvm::kLockCountUnit) | flags);
  EXPECT_TRUE(jvm::monitorExit(ee, obj));
  EXPECT_TRUE(jvm::monitorExit(ee, obj));
  EXPECT_EQ(header->locknflags, flags);

  auto acquire = reinterpret_cast<uint32_t (*)(void*, uint32_t)>(reinterpret_cast<void*>(assemble(kThinLockAcquire)));
  EXPECT_EQ(acquire(obj, ee->lock_id), 1u);
  EXPECT_EQ(acquire(obj, ee->lock_id), 0u);  // held: compiled code takes the slow path
  EXPECT_TRUE(jvm::monitorExit(ee, obj));
  EXPECT_EQ(header->locknflags, flags);

  // Waiting inflates the lock; the owner field then names no thread.
  jvm::monitorEnter(ee, obj);
  EXPECT_TRUE(jvm::monitorWait(ee, obj, 1));
  EXPECT_EQ(header->locknflags & jvm::kLockOwnerMask, jvm::kInflatedLockId);
  EXPECT_EQ(acquire(obj, ee->lock_id), 0u);
  EXPECT_TRUE(jvm::monitorExit(ee, obj));
  EXPECT_FALSE(jvm::monitorExit(ee, obj));
  EXPECT_EQ(vm.takePendingException(), "java.lang.IllegalMonitorStateException: current thread is not owner");
}

class InvokerTest : public ::testing::Test {
 protected:
  jvm::Vm vm{fixtureVmOptions()};
  jvm::ClassClass* calls = vm.findClass("Calls");
  jvm::methodblock* method(const char* name, const char* sig) { return vm.findMethod(calls, name, sig); }
};

// A compiled caller of an invoker: EAX method block, EDX the receiver (or the
// class), ECX the word count, EBX 1 for a static method; the words on the
// stack, word 0 highest. Answers EDX:EAX; a float or double result is popped
// from the x87 stack into *real.
extern "C" uint64_t test_call_invoker(jvm::methodblock* mb, void* receiver, uint32_t n, uint32_t isStatic,
                                      const uint32_t* image, double* real, int kind);
asm(ASM_FRAME_MACROS R"(
    .text
    .intel_syntax noprefix
test_call_invoker:
    FRAME_ENTER
    PUSH_WORDS [ebp+16], [ebp+24]
    mov eax, [ebp+8]
    mov edx, [ebp+12]
    mov ecx, [ebp+16]
    mov ebx, [ebp+20]
    call [eax+48]
    mov ecx, [ebp+32]
    cmp ecx, 'F'
    je 1f
    cmp ecx, 'D'
    jne 2f
1:  mov ecx, [ebp+28]
    fstp qword ptr [ecx]
2:  FRAME_LEAVE
    ret
    .att_syntax prefix
)");

uint64_t callInvoker(jvm::methodblock* mb, void* receiver, const std::vector<uint32_t>& words, double* real = nullptr) {
  std::vector<uint32_t> image(words.rbegin(), words.rend());  // lowest address first
  double ignored = 0;
  return test_call_invoker(mb, receiver, uint32_t(words.size()), (mb->fb.access & jvm::ACC_STATIC) ? 1 : 0,
                           image.data(), real ? real : &ignored, mb->return_kind);
}

uint32_t bits(float f) {
  uint32_t b;
  memcpy(&b, &f, 4);
  return b;
}
std::vector<uint32_t> words(double d) {
  uint64_t b;
  memcpy(&b, &d, 8);
  return {uint32_t(b >> 32), uint32_t(b)};  // the high word first
}
uint32_t ref(const void* p) { return uint32_t(uintptr_t(p)); }

TEST_F(InvokerTest, CompiledCallersReachTheInterpreterThroughTheInvoker) {
  ASSERT_NE(calls, nullptr);
  // mix(int, long, int): 3 * 0x100000000 + 7
  EXPECT_EQ(callInvoker(method("mix", "(IJI)J"), calls, {3, 1, 0, 7}), 0x300000007ull);
  double real = 0;
  std::vector<uint32_t> args = words(1.5);
  args.push_back(bits(2.0f));
  args.push_back(uint32_t(-1));
  callInvoker(method("scale", "(DFI)D"), calls, args, &real);
  EXPECT_EQ(real, 2.0);
  callInvoker(method("ratio", "(II)F"), calls, {1, 4}, &real);
  EXPECT_EQ(real, 0.25);
  void* who = jvm::newStringUtf8(vm.env(), "you");
  uint32_t greeting = uint32_t(callInvoker(method("greet", "(Ljava/lang/String;I)Ljava/lang/String;"), calls, {ref(who), 2}));
  EXPECT_EQ(jvm::stringToUtf8(reinterpret_cast<void*>(uintptr_t(greeting))), "hi you;hi you;");
  // An instance method: the receiver is argument word 0.
  void* obj = jvm::allocObject(vm.env(), calls);
  vm.invoke(vm.findMethod(calls, "<init>", "()V"), {ref(obj)});
  EXPECT_EQ(uint32_t(callInvoker(method("plus", "(IJ)I"), obj, {ref(obj), 5, 0, 10})), 115u);
  // A Java exception comes back pending.
  callInvoker(method("divide", "(II)I"), calls, {1, 0});
  EXPECT_EQ(vm.takePendingException(), "java.lang.ArithmeticException: / by zero");
}

// Makes a method compiled with the given machine code.
void installCompiled(jvm::methodblock* mb, const std::vector<uint8_t>& bytes) {
  void* code = jvm::execAlloc(bytes.size());
  memcpy(code, bytes.data(), bytes.size());
  mb->CompiledCode = code;
  mb->fb.access |= jvm::ACC_MACHINE_COMPILED;
}

TEST_F(InvokerTest, TheInterpreterCallsCompiledCodeByItsConvention) {
  ASSERT_NE(calls, nullptr);
  // add4: a, b, c in EAX, EDX, ECX; d in memory at [esp+4].
  installCompiled(method("add4", "(IIII)I"), {0x01, 0xD0, 0x01, 0xC8, 0x03, 0x44, 0x24, 0x04, 0xC3});
  // identity(long): the high word in EAX, the low in EDX; the result in EDX:EAX.
  installCompiled(method("identity", "(J)J"), {0x92, 0xC3});
  // twice(double): in memory; fld qword [esp+4]; fadd st0, st0; ret
  installCompiled(method("twice", "(D)D"), {0xDD, 0x44, 0x24, 0x04, 0xD8, 0xC0, 0xC3});

  EXPECT_EQ(uint32_t(vm.invoke(method("add4", "(IIII)I"), {1, 2, 3, 40})), 46u);
  EXPECT_EQ(vm.invoke(method("identity", "(J)J"), {0x11223344, 0x55667788}), 0x1122334455667788ull);
  uint64_t r = vm.invoke(method("twice", "(D)D"), words(1.25));
  double d;
  memcpy(&d, &r, 8);
  EXPECT_EQ(d, 2.5);
  // An interpreted caller of compiled code.
  EXPECT_EQ(uint32_t(vm.invoke(method("useAdd4", "()I"), {})), 4321u + 20u);
}

// A compile entry as a compiler writes it into the link vector: EAX the method
// block; the zero flag set when the method was compiled; registers kept.
extern "C" void test_compile_entry();
extern "C" int test_compile_c(jvm::methodblock* mb);
asm(R"(
    .text
    .intel_syntax noprefix
test_compile_entry:
    push eax
    push ecx
    push edx
    push eax
    call test_compile_c
    add esp, 4
    test eax, eax
    pop edx
    pop ecx
    pop eax
    ret
    .att_syntax prefix
)");

int gCompiles = 0;
std::vector<uint8_t> gAdd4Entry;

// "Compiles" add4 into an interpreter entry (the register words loaded from
// the interpreter's stack) followed by its body; refuses everything else.
extern "C" int test_compile_c(jvm::methodblock* mb) {
  ++gCompiles;
  if (std::string(mb->fb.name) != "add4") return 1;
  void* code = jvm::execAlloc(gAdd4Entry.size());
  memcpy(code, gAdd4Entry.data(), gAdd4Entry.size());
  mb->invoker = reinterpret_cast<jvm::invoker_t>(code);
  mb->CompiledCode = static_cast<uint8_t*>(code) + 11;
  mb->fb.access |= jvm::ACC_MACHINE_COMPILED;
  return 0;
}

TEST_F(InvokerTest, TheCompileTriggeringInvokerCompilesOnTheFirstCall) {
  ASSERT_NE(calls, nullptr);
  gCompiles = 0;
  gAdd4Entry = {0x8D, 0x3C, 0x8C,  // lea edi, [esp+ecx*4]: argument word 0
                0x8B, 0x4F, 0xF8,  // mov ecx, [edi-8]
                0x8B, 0x57, 0xFC,  // mov edx, [edi-4]
                0x8B, 0x07,        // mov eax, [edi]
                0x01, 0xD0, 0x01, 0xC8, 0x03, 0x44, 0x24, 0x04, 0xC3};  // the body of add4
  uint32_t* lv = vm.linkVector();
  uint32_t* xv = vm.extendedLinkVector();
  *reinterpret_cast<uint32_t*>(uintptr_t(lv[jvm::LV_COMPILE_ENTRY])) = uint32_t(uintptr_t(&test_compile_entry));
  auto compileInvoker = reinterpret_cast<jvm::invoker_t>(uintptr_t(xv[jvm::XV_COMPILE_INVOKER]));
  method("add4", "(IIII)I")->invoker = compileInvoker;
  method("useAdd4", "()I")->invoker = compileInvoker;
  EXPECT_EQ(uint32_t(vm.invoke(method("useAdd4", "()I"), {})), 4341u);
  EXPECT_EQ(uint32_t(vm.invoke(method("useAdd4", "()I"), {})), 4341u);
  EXPECT_EQ(gCompiles, 2);  // each method offered once
  EXPECT_EQ(method("useAdd4", "()I")->invoker, &jvm_interpreter_invoker);
  EXPECT_EQ(uint32_t(vm.invoke(method("add4", "(IIII)I"), {1, 2, 3, 4})), 10u);
  *reinterpret_cast<uint32_t*>(uintptr_t(lv[jvm::LV_COMPILE_ENTRY])) = 0;
}

TEST_F(InvokerTest, TheCompiledGateRunsAMethodInTheInterpreter) {
  ASSERT_NE(calls, nullptr);
  const char* const methods[][2] = {{"mix", "(IJI)J"}, {"scale", "(DFI)D"}, {"ratio", "(II)F"}, {"plus", "(IJ)I"},
                                    {"greet", "(Ljava/lang/String;I)Ljava/lang/String;"}};
  for (const auto& m : methods) {
    jvm::methodblock* mb = method(m[0], m[1]);
    void* stub = jvm::execAlloc(jvm::kGateStubSize);
    mb->CompiledCode = jvm::writeGateStub(stub, mb);
    mb->fb.access |= jvm::ACC_MACHINE_COMPILED;
  }
  EXPECT_EQ(vm.invoke(method("mix", "(IJI)J"), {3, 1, 0, 7}), 0x300000007ull);
  std::vector<uint32_t> args = words(1.5);
  args.push_back(bits(2.0f));
  args.push_back(uint32_t(-1));
  uint64_t r = vm.invoke(method("scale", "(DFI)D"), args);
  double d;
  memcpy(&d, &r, 8);
  EXPECT_EQ(d, 2.0);
  EXPECT_EQ(uint32_t(vm.invoke(method("ratio", "(II)F"), {1, 4})), bits(0.25f));
  void* obj = jvm::allocObject(vm.env(), calls);
  vm.invoke(vm.findMethod(calls, "<init>", "()V"), {ref(obj)});
  EXPECT_EQ(uint32_t(vm.invoke(method("plus", "(IJ)I"), {ref(obj), 5, 0, 10})), 115u);
  void* who = jvm::newStringUtf8(vm.env(), "me");
  uint32_t s = uint32_t(vm.invoke(method("greet", "(Ljava/lang/String;I)Ljava/lang/String;"), {ref(who), 1}));
  EXPECT_EQ(jvm::stringToUtf8(reinterpret_cast<void*>(uintptr_t(s))), "hi me;");
}

}  // namespace

namespace {

// What a compiler's exception dispatch does with the registration record of
// an interpreter's machine frame: ask the machine's catch lookup, make the
// exception object when asked to, and resume in the machine's resumption
// routine.
int gDispatches = 0;
void* gLookupPosition = nullptr;
jvm::methodblock* gLookupMethod = nullptr;
uint32_t* gLinkVector = nullptr;

int testCompiledFrameHandler(jvm::exception_record* record, void* establisher, jvm::x86_context* context, void*) {
  if (record->ExceptionFlags) return jvm::ExceptionContinueSearch;
  ++gDispatches;
  EXPECT_EQ(jvm::currentEE()->jit_ee.exec_mode, jvm::EXECMODE_COMPILED);
  auto* f = reinterpret_cast<uint32_t*>(static_cast<char*>(establisher) - 8);
  auto* ee = reinterpret_cast<jvm::ExecEnv*>(uintptr_t(f[1]));
  auto* xv = reinterpret_cast<uint32_t*>(uintptr_t(gLinkVector[jvm::LV_EXTENDED]));
  if (f[5] != uint32_t(-2)) return jvm::ExceptionContinueSearch;  // try identity of a machine frame
  gLookupMethod = reinterpret_cast<jvm::methodblock*>(uintptr_t(f[6]));
  gLookupPosition = reinterpret_cast<void*>(uintptr_t(f[7]));
  using Lookup = void* (*)(jvm::ExecEnv*, void*, jvm::methodblock*, jvm::ClassClass*, int*);
  int mustMake = 0;
  void* position = reinterpret_cast<Lookup>(uintptr_t(xv[jvm::XV_CATCH_LOOKUP]))(ee, gLookupPosition, gLookupMethod,
                                                                                   nullptr, &mustMake);
  if (!position) return jvm::ExceptionContinueSearch;
  if (mustMake) {
    using Raise = void (*)(jvm::ExecEnv*, const char*, const char*);
    reinterpret_cast<Raise>(uintptr_t(gLinkVector[jvm::LV_RAISE_ERROR]))(ee, "java/lang/NullPointerException", nullptr);
  }
  void* exc = ee->exc;
  ee->exceptionKind = 0;
  context->Eip = xv[jvm::XV_INTERPRETER_RESUME];
  context->Esi = uint32_t(uintptr_t(position));
  context->Ebp = uint32_t(uintptr_t(f)) + 48;
  context->Esp = uint32_t(uintptr_t(f));
  context->Eax = uint32_t(uintptr_t(exc));
  return jvm::ExceptionContinueExecution;
}

TEST_F(InvokerTest, ExceptionsInCompiledCodeResumeTheInterpreterInItsMachineFrame) {
  ASSERT_NE(calls, nullptr);
  gLinkVector = vm.linkVector();
  uint32_t* xv = vm.extendedLinkVector();
  using Register = void (*)(jvm::ExecEnv*, jvm::exception_handler_t);
  reinterpret_cast<Register>(uintptr_t(xv[jvm::XV_REGISTER_HANDLER]))(vm.env(), &testCompiledFrameHandler);
  // faulty: xor eax, eax; mov eax, [eax]; ret
  jvm::methodblock* faulty = method("faulty", "(I)I");
  installCompiled(faulty, {0x31, 0xC0, 0x8B, 0x00, 0xC3});
  jvm::exception_registration* chain = jvm::currentThreadBlock()->ExceptionList;
  gDispatches = 0;

  // Caught by the interpreted caller's handler.
  jvm::methodblock* catcher = method("catchFault", "()I");
  EXPECT_EQ(uint32_t(vm.invoke(catcher, {})), 77u);
  EXPECT_EQ(gDispatches, 1);
  EXPECT_EQ(gLookupMethod, catcher);
  ASSERT_NE(gLookupPosition, nullptr);
  EXPECT_EQ(*static_cast<uint8_t*>(gLookupPosition), 0xB8);  // the position is the call's invokestatic
  EXPECT_EQ(vm.takePendingException(), "");

  // Not caught there: it leaves the interpreted method as any exception does.
  EXPECT_EQ(uint32_t(vm.invoke(method("passFault", "()I"), {})), 0u);
  EXPECT_EQ(vm.takePendingException(), "java.lang.NullPointerException");
  // A call from the machine itself: the exception comes back pending.
  vm.invoke(faulty, {3});
  EXPECT_EQ(vm.takePendingException(), "java.lang.NullPointerException");
  EXPECT_EQ(gLookupMethod, nullptr);
  EXPECT_EQ(gDispatches, 3);

  // Every machine frame was unlinked again.
  EXPECT_EQ(jvm::currentThreadBlock()->ExceptionList, chain);
  EXPECT_EQ(vm.env()->jit_ee.exec_mode, jvm::EXECMODE_BYTECODE);
  EXPECT_EQ(vm.env()->current_frame->prev, nullptr);  // back at the thread's base frame
  EXPECT_EQ(uint32_t(vm.invoke(catcher, {})), 77u);
}

}  // namespace

namespace {

// A stand-in for a compiler's interpreter-to-compiled transfer: it records
// what the interpreter handed it, declines the first offers and then
// finishes the invocation as the transferred compiled code would (returning
// local 1 + 1000 * local 2 to the frame's caller, releasing the monitor of a
// synchronized method).
struct TransferSeen {
  int offers = 0;
  int acceptAt = 0;
  jvm::methodblock* mb = nullptr;
  const uint8_t* pc = nullptr;
  uint32_t stackWords = 0;
  uint32_t locals[3] = {};
  jvm::mmi_interp_frame record{};
};
TransferSeen gTransfer;

extern "C" int32_t test_transfer_c(jvm::methodblock* mb, const uint8_t* pc, const uint32_t* local0,
                                   uintptr_t stackBottom, uintptr_t ebp) {
  ++gTransfer.offers;
  gTransfer.mb = mb;
  gTransfer.pc = pc;
  gTransfer.stackWords = uint32_t((uintptr_t(local0) + 4 - stackBottom) / 4);
  for (int i = 0; i < 3; ++i) gTransfer.locals[i] = local0[-i];  // local i lies 4 * i below local 0
  memcpy(&gTransfer.record, reinterpret_cast<void*>(ebp - 28), sizeof gTransfer.record);
  if (gTransfer.offers != gTransfer.acceptAt) return -1;
  if (gTransfer.record.monitor_object) jvm::monitorExit(gTransfer.record.ee, gTransfer.record.monitor_object);
  return int32_t(local0[-1] + 1000 * local0[-2]);
}

extern "C" void test_transfer();
asm(R"(
    .text
    .intel_syntax noprefix
test_transfer:
    lea ecx, [esp+4]
    push ebp
    push ecx
    push edi
    push esi
    push eax
    call test_transfer_c
    add esp, 20
    cmp eax, -1
    jne 1f
    ret
1:  mov ecx, [ebp+4]
    mov ebp, [ebp]
    jmp ecx
    .att_syntax prefix
)");

TEST_F(InvokerTest, ALoopMovesIntoCompiledCodeAtABackwardJumpWhenAsked) {
  ASSERT_NE(calls, nullptr);
  uint32_t* xv = vm.extendedLinkVector();
  jvm::ExecEnv* ee = vm.env();
  jvm::methodblock* loop = method("loopSum", "(I)I");
  uint32_t n = 10;
  // Not compiled with a transfer entry: the interpreter runs the loop.
  *reinterpret_cast<uint32_t*>(uintptr_t(xv[jvm::XV_TRANSFER])) = uint32_t(uintptr_t(&test_transfer));
  gTransfer = TransferSeen{};
  EXPECT_EQ(uint32_t(jvm::interpretMethod(ee, loop, &n)), 45u);
  EXPECT_EQ(gTransfer.offers, 0);

  // Compiled with one: every taken backward jump is offered; declined offers
  // leave the interpreter going.
  loop->fb.access |= jvm::ACC_MACHINE_COMPILED;
  loop->CompiledCodeFlags |= jvm::kCompiledTransferPoint;
  gTransfer.acceptAt = 1000;
  EXPECT_EQ(uint32_t(jvm::interpretMethod(ee, loop, &n)), 45u);
  EXPECT_EQ(gTransfer.offers, 10);
  EXPECT_EQ(gTransfer.mb, loop);
  EXPECT_EQ(*gTransfer.pc, 0xA7);  // goto, the loop's backward jump
  EXPECT_EQ(gTransfer.stackWords, loop->nlocals + 9u);
  EXPECT_EQ(gTransfer.locals[0], n);
  EXPECT_EQ(gTransfer.record.try_id, -2);
  EXPECT_EQ(gTransfer.record.method, loop);
  EXPECT_EQ(gTransfer.record.position, gTransfer.pc);
  EXPECT_EQ(gTransfer.record.ee, ee);
  void* range[2] = {};
  reinterpret_cast<void (*)(jvm::ExecEnv*, void**)>(uintptr_t(xv[jvm::XV_INTERPRETER_RANGE]))(ee, range);
  EXPECT_GE(uintptr_t(gTransfer.record.return_address), uintptr_t(range[0]));
  EXPECT_LT(uintptr_t(gTransfer.record.return_address), uintptr_t(range[1]));

  // Taken over at the third offer: the compiled code's result is the call's.
  gTransfer = TransferSeen{};
  gTransfer.acceptAt = 3;
  EXPECT_EQ(uint32_t(jvm::interpretMethod(ee, loop, &n)), 3003u);  // s = 0 + 1 + 2, i = 3
  EXPECT_EQ(gTransfer.offers, 3);
  EXPECT_EQ(ee->current_frame->prev, nullptr);  // back at the thread's base frame

  // A synchronized method hands its monitor over in the frame record.
  jvm::methodblock* locked = method("lockedLoopSum", "(I)I");
  locked->fb.access |= jvm::ACC_MACHINE_COMPILED;
  locked->CompiledCodeFlags |= jvm::kCompiledTransferPoint;
  gTransfer = TransferSeen{};
  gTransfer.acceptAt = 2;
  EXPECT_EQ(uint32_t(jvm::interpretMethod(ee, locked, &n)), 2001u);  // s = 0 + 1, i = 2
  EXPECT_EQ(gTransfer.record.monitor_object, calls);
  EXPECT_FALSE(jvm::monitorExit(ee, calls));  // released once, by the compiled side
  EXPECT_EQ(vm.takePendingException(), "java.lang.IllegalMonitorStateException: current thread is not owner");

  *reinterpret_cast<uint32_t*>(uintptr_t(xv[jvm::XV_TRANSFER])) = 0;
}

}  // namespace

namespace {

// A compile entry that records each request (EAX the method block, ESI the
// transfer request) and compiles nothing.
struct CompileRequest {
  jvm::methodblock* mb;
  uint32_t transfer;
};
std::vector<CompileRequest> gRequests;

extern "C" void test_refusing_compile_entry();
extern "C" void test_refusing_compile_c(jvm::methodblock* mb, uint32_t transfer) {
  gRequests.push_back({mb, transfer});
}
asm(R"(
    .text
    .intel_syntax noprefix
test_refusing_compile_entry:
    push eax
    push ecx
    push edx
    push esi
    push eax
    call test_refusing_compile_c
    add esp, 8
    pop edx
    pop ecx
    pop eax
    or esp, esp
    ret
    .att_syntax prefix
)");

// Mixed mode: the first call of a method runs interpreted and the second is
// offered; an invocation asks once, at the backward jump where it reaches
// the count, for compiled code to continue in.
TEST_F(InvokerTest, MixedModeInterpretsFirstCallsAndAsksForTransfersAtLongLoops) {
  ASSERT_NE(calls, nullptr);
  uint32_t* lv = vm.linkVector();
  uint32_t* xv = vm.extendedLinkVector();
  auto* entry = reinterpret_cast<uint32_t*>(uintptr_t(lv[jvm::LV_COMPILE_ENTRY]));
  *entry = uint32_t(uintptr_t(&test_refusing_compile_entry));
  auto compileInvoker = reinterpret_cast<jvm::invoker_t>(uintptr_t(xv[jvm::XV_COMPILE_INVOKER]));
  jvm::methodblock* loopSum = method("loopSum", "(I)I");
  loopSum->invoker = compileInvoker;
  vm.setMixedMode(1, 3);
  gRequests.clear();
  // The gates leave the first call to the interpreter too.
  EXPECT_EQ(loopSum->interp_only, 1);

  EXPECT_EQ(uint32_t(vm.invoke(loopSum, {2})), 1u);
  EXPECT_TRUE(gRequests.empty());  // the first call interpreted, two backward jumps
  EXPECT_EQ(loopSum->interp_only, 1);
  EXPECT_EQ(uint32_t(vm.invoke(loopSum, {2})), 1u);
  ASSERT_EQ(gRequests.size(), 1u);  // the second call offered (and refused)
  EXPECT_EQ(loopSum->interp_only, 0);
  EXPECT_EQ(gRequests[0].mb, loopSum);
  EXPECT_EQ(gRequests[0].transfer, 0u);

  gRequests.clear();
  EXPECT_EQ(uint32_t(vm.invoke(loopSum, {10})), 45u);
  ASSERT_EQ(gRequests.size(), 1u);  // once, at the third backward jump
  EXPECT_EQ(gRequests[0].mb, loopSum);
  const uint8_t* jump = reinterpret_cast<const uint8_t*>(uintptr_t(gRequests[0].transfer));
  ASSERT_GE(jump, loopSum->code);
  ASSERT_LT(jump, loopSum->code + loopSum->code_length);
  EXPECT_EQ(*jump, 0xA7);  // the loop's goto
  gRequests.clear();
  EXPECT_EQ(uint32_t(vm.invoke(loopSum, {2})), 1u);  // a short loop asks nothing
  EXPECT_TRUE(gRequests.empty());

  vm.setMixedMode(0, 0);
  *entry = 0;
}

}  // namespace
