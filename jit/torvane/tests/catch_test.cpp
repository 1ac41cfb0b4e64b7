// Exceptions raised in compiled-style code, by a fault or by a thrower, are
// dispatched by the compiler's handler to the interpreted caller: caught
// there by its exception table, or passed on out of it.
#include "jit/torvane/vm/catch.h"
#include "jit/torvane/vm/frame_operations.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/torvane/vm/throwers.h"
#include "machine_code.h"
#include "standins/jvm/seh.h"
#include "standins/jvm/vm.h"
#include "torvane_fixture.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using namespace torvane_test;

// Machine code installed as a method's compiled code and registered with
// the compiler for the life of a test.
class InstalledCode {
 public:
  InstalledCode(jvm::methodblock* mb, const std::vector<uint8_t>& bytes) : mb_(mb) {
    for (uint8_t b : bytes) code_.byte(b);
    torvane::register_committed_code0(&cc_, mb, code_.start(), code_.here(), nullptr);
    mb->CompiledCode = code_.start();
    mb->fb.access |= jvm::ACC_MACHINE_COMPILED;
  }
  ~InstalledCode() {
    mb_->fb.access &= uint16_t(~jvm::ACC_MACHINE_COMPILED);
    mb_->CompiledCode = nullptr;
    torvane::deregister_committed_code(&cc_);
  }

 private:
  jvm::methodblock* mb_;
  Code code_;
  torvane::committed_code cc_{};
};

std::vector<uint8_t> le(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// mov ecx, a; mov edx, b; mov eax, thrower; call eax
std::vector<uint8_t> throwerCall(int slot, uint32_t ecx, uint32_t edx) {
  std::vector<uint8_t> bytes = {0xB9};
  for (uint8_t b : le(ecx)) bytes.push_back(b);
  bytes.push_back(0xBA);
  for (uint8_t b : le(edx)) bytes.push_back(b);
  bytes.push_back(0xB8);
  for (uint8_t b : le(uint32_t(uintptr_t(helper(slot))))) bytes.push_back(b);
  bytes.push_back(0xFF);
  bytes.push_back(0xD0);
  return bytes;
}

class CatchTest : public AttachedMachineTest {
 protected:
  void SetUp() override {
    AttachedMachineTest::SetUp();
    if (HasFatalFailure()) return;
    calls = vm.findClass("Calls");
    ASSERT_NE(calls, nullptr);
    faulty = vm.findMethod(calls, "faulty", "(I)I");
    chain = jvm::currentThreadBlock()->ExceptionList;
    // Only the code a test installs runs compiled: every compile is refused.
    torvane::setSkipFilters("*", "*", nullptr, nullptr);
    torvane::setSkipLevel("OFF");
  }
  void TearDown() override {
    torvane::setSkipFilters(nullptr, nullptr, nullptr, nullptr);
    torvane::setSkipLevel(nullptr);
  }
  // After every dispatch the thread is back in the interpreter with its
  // chains as they were.
  void expectThreadRestored() {
    EXPECT_EQ(jvm::currentThreadBlock()->ExceptionList, chain);
    EXPECT_EQ(vm.env()->jit_ee.exec_mode, jvm::EXECMODE_BYTECODE);
    EXPECT_EQ(vm.env()->last_frame, nullptr);
  }
  uint32_t run(const char* name) { return uint32_t(vm.invoke(vm.findMethod(calls, name, "()I"), {})); }

  jvm::ClassClass* calls = nullptr;
  jvm::methodblock* faulty = nullptr;
  jvm::exception_registration* chain = nullptr;
};

TEST_F(CatchTest, AFaultOrANullPointerThrowerIsCaughtByTheInterpretedCaller) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"null load", {0x31, 0xC0, 0x8B, 0x00, 0xC3}},  // xor eax, eax; mov eax, [eax]; ret
      {"thrower", throwerCall(57, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstalledCode installed(faulty, c.bytes);
    EXPECT_EQ(run("catchFault"), 77u);
    EXPECT_EQ(vm.takePendingException(), "");
    EXPECT_EQ(run("passFault"), 0u);
    EXPECT_EQ(vm.takePendingException(), "java.lang.NullPointerException");
    expectThreadRestored();
  }
}

// Raised in code that had switched to rounding toward zero: the machine's
// code the dispatch resumes in (the interpreted caller's handler, or the
// caller the exception passes out to) runs with the control word 0x027F.
TEST_F(CatchTest, TheInterpretedCallerResumesWithCompiledCodesControlWord) {
  static const uint16_t kChop = 0x0E7F;
  std::vector<uint8_t> chop = {0xD9, 0x2D};  // fldcw [kChop]
  for (uint8_t b : le(uint32_t(uintptr_t(&kChop)))) chop.push_back(b);
  struct Case {
    const char* name;
    std::vector<uint8_t> raise;
  };
  const Case cases[] = {
      {"null load", {0x31, 0xC0, 0x8B, 0x00, 0xC3}},
      {"thrower", throwerCall(57, 0, 0)},
  };
  uint16_t before = 0;
  __asm__ volatile("fnstcw %0" : "=m"(before));
  for (const Case& c : cases) {
    for (const char* caller : {"catchFault", "passFault"}) {
      SCOPED_TRACE(std::string(c.name) + " " + caller);
      std::vector<uint8_t> bytes = chop;
      bytes.insert(bytes.end(), c.raise.begin(), c.raise.end());
      InstalledCode installed(faulty, bytes);
      run(caller);
      uint16_t after = 0;
      __asm__ volatile("fnstcw %0" : "=m"(after));
      __asm__ volatile("fldcw %0" : : "m"(before));
      EXPECT_EQ(after, 0x027F);
      vm.takePendingException();
      expectThreadRestored();
    }
  }
}

// Compiled code of `faulty` that calls the thrower in `slot` with ECX and
// EDX set: the exception passes out of passFault with its message.
TEST_F(CatchTest, ThrowersRaiseTheirExceptionWithItsMessage) {
  jvm::fieldblock* base = nullptr;
  for (int i = 0; i < calls->fields_count; ++i)
    if (strcmp(calls->fields[i].name, "base") == 0) base = &calls->fields[i];
  ASSERT_NE(base, nullptr);
  jvm::methodblock* divide = vm.findMethod(calls, "divide", "(II)I");
  jvm::ClassClass* square = vm.findClass("Objects$Square");
  jvm::ClassClass* runnable = vm.findClass("java/lang/Runnable");
  auto word = [](const void* p) { return uint32_t(uintptr_t(p)); };
  struct Case {
    int slot;
    uint32_t ecx, edx;
    const char* expected;
  };
  const Case cases[] = {
      {59, 0, 0, "java.lang.ArithmeticException: / by zero"},
      // The index check passes the array's length; a thrower without one
      // (ECX all ones) names the index alone.
      {42, 9, 7, "java.lang.ArrayIndexOutOfBoundsException: Index 7 out of bounds for length 9"},
      {42, 0xFFFFFFFF, 7, "java.lang.ArrayIndexOutOfBoundsException: 7"},
      {60, 0, uint32_t(-5), "java.lang.NegativeArraySizeException: -5"},
      // Without a receiver in EDX the method's own class stands for it.
      {41, word(divide), 0,
       "java.lang.AbstractMethodError: Receiver class Calls does not define or inherit an implementation of the "
       "resolved method 'abstract int divide(int, int)' of class Calls."},
      {56, word(divide), 0, "java.lang.UnsatisfiedLinkError: 'int Calls.divide(int, int)'"},  // as Java names it
      {47, 0, word(base), "java.lang.IncompatibleClassChangeError: Calls: field base did not used to be static"},
      {47, 1, word(base), "java.lang.IncompatibleClassChangeError: Calls: field base used to be static"},
      {49, 2, word(divide),
       "java.lang.IncompatibleClassChangeError: Calls: method divide(II)I did not used to be static"},
      {51, word(runnable) | 2, word(square) | 1,
       "java.lang.IncompatibleClassChangeError: class Objects$Square does not implement interface java.lang.Runnable"},
      {62, word(divide), 0, "java.lang.IllegalAccessError: access non-public method Calls.ivide through an interface"},
      {44, 0, 0, "java.lang.ClassCastException"},
      {45, 0, 0, "java.lang.IncompatibleClassChangeError"},
      {55, 0, 0, "java.lang.IncompatibleClassChangeError"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    InstalledCode installed(faulty, throwerCall(c.slot, c.ecx, c.edx));
    EXPECT_EQ(run("passFault"), 0u);
    EXPECT_EQ(vm.takePendingException(), c.expected);
    expectThreadRestored();
  }
}

TEST_F(CatchTest, AnIndexedLoadThatFaultsIsAnIndexErrorUnlessItsBaseIsNull) {
  struct Case {
    uint32_t base;
    const char* expected;
  };
  for (const Case& c : {Case{0x10, "java.lang.ArrayIndexOutOfBoundsException: 7"},
                        Case{0, "java.lang.NullPointerException"}}) {
    SCOPED_TRACE(c.expected);
    // mov ecx, 7; mov ebx, base; mov eax, [ebx + ecx*4 + 8]; ret
    std::vector<uint8_t> bytes = {0xB9, 7, 0, 0, 0, 0xBB};
    for (uint8_t b : le(c.base)) bytes.push_back(b);
    for (uint8_t b : {0x8B, 0x44, 0x8B, 0x08, 0xC3}) bytes.push_back(b);
    InstalledCode installed(faulty, bytes);
    EXPECT_EQ(run("passFault"), 0u);
    EXPECT_EQ(vm.takePendingException(), c.expected);
    expectThreadRestored();
  }
}

TEST_F(CatchTest, TheMinimumDividedByMinusOneAnswersTheMinimum) {
  // mov eax, 0x80000000; mov ecx, -1; cdq; idiv ecx; ret
  InstalledCode installed(faulty, {0xB8, 0, 0, 0, 0x80, 0xB9, 0xFF, 0xFF, 0xFF, 0xFF, 0x99, 0xF7, 0xF9, 0xC3});
  EXPECT_EQ(uint32_t(vm.invoke(faulty, {0})), 0x80000000u);
  EXPECT_EQ(vm.takePendingException(), "");
  EXPECT_EQ(run("passFault"), 0x80000001u);
  expectThreadRestored();
}

// Every thrower's code is a Java exception, those of the resolution sites
// included; codes of no thrower are unknown.
TEST_F(CatchTest, ExceptionCodesAreJavaForeignOrUnknown) {
  InstalledCode installed(faulty, std::vector<uint8_t>(8, 0xC3));
  const void* compiled = faulty->CompiledCode;
  const void* elsewhere = reinterpret_cast<const void*>(&torvane::jit_exception_kind);
  struct Case {
    uint32_t code;
    const void* address;
    int kind;
  };
  const Case cases[] = {
      {0xC0000005, compiled, torvane::EXC_JAVA},     {0xC0000005, elsewhere, torvane::EXC_FOREIGN},
      {0xC0000094, compiled, torvane::EXC_JAVA},     {0xC0000094, elsewhere, torvane::EXC_FOREIGN},
      {0xC00000FD, elsewhere, torvane::EXC_JAVA},    {0xC0000095, compiled, torvane::EXC_FOREIGN},
      {0xC000008C, compiled, torvane::EXC_FOREIGN},  {0xE0000002, elsewhere, torvane::EXC_JAVA},
      {0xE0000004, compiled, torvane::EXC_JAVA},     {0xE000000B, compiled, torvane::EXC_JAVA},
      {0xE0000012, elsewhere, torvane::EXC_JAVA},    {0x12345678, compiled, torvane::EXC_UNKNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    EXPECT_EQ(torvane::jit_exception_kind(c.code, c.address), c.kind);
  }
}

}  // namespace

namespace {

// The prologue of a compiled method with an exception handler: the frame
// gets its registration record (environment, next, handler word, monitor
// chain, try region 0) and the record becomes the head of the thread's
// chain. Answers where the handler word goes, written once its stub is known.
uint8_t* linkRegistration(Code& c, jvm::ExecEnv* ee) {
  c.byte(0x55), c.byte(0x89), c.byte(0xE5);  // push ebp; mov ebp, esp
  c.byte(0x6A), c.byte(0);                   // push 0: try region
  c.byte(0x6A), c.byte(0);                   // push 0: monitor chain
  c.byte(0x68);                              // push the handler word
  uint8_t* handlerWord = c.here();
  c.word(0);
  for (uint8_t b : {0x64, 0xFF, 0x35, 0, 0, 0, 0}) c.byte(b);  // push fs:[0]
  c.push(ee);
  for (uint8_t b : {0x8D, 0x44, 0x24, 0x04}) c.byte(b);        // lea eax, [esp+4]
  for (uint8_t b : {0x64, 0xA3, 0, 0, 0, 0}) c.byte(b);        // mov fs:[0], eax
  return handlerWord;
}

// The body's raise: a call of the thrower, or a load through a null pointer.
void raiseInBody(Code& c, bool byThrower) {
  if (byThrower) {
    c.call(helper(57));
  } else {
    for (uint8_t b : {0x31, 0xC0, 0x8B, 0x00}) c.byte(b);  // xor eax, eax; mov eax, [eax]
  }
}

// The end of the catch code: the record leaves the thread's chain, the
// frame of 20 bytes and EBP are dropped and the method answers 77. The
// handler word then gets a stub that enters the compiled-frame handler.
void unlinkAndAnswer77(Code& c, uint8_t* handlerWord) {
  for (uint8_t b : {0x8B, 0x4C, 0x24, 0x04}) c.byte(b);        // mov ecx, [esp+4]
  for (uint8_t b : {0x64, 0x89, 0x0D, 0, 0, 0, 0}) c.byte(b);  // mov fs:[0], ecx
  for (uint8_t b : {0x83, 0xC4, 0x14, 0x5D}) c.byte(b);        // add esp, 20; pop ebp
  c.mov(EAX, 77u);
  c.ret();
  const uint32_t stub = uint32_t(uintptr_t(c.jmp(reinterpret_cast<void*>(&torvane::compiled_frame_handler))));
  memcpy(handlerWord, &stub, 4);
}

// A compiled method with an exception handler, as the emitter lays it out:
// its frame holds a registration record (base F: F+0 environment, F+4 next,
// F+8 a handler word inside the method's code, F+12 the monitor chain, F+16
// the try region, 0 here; the frame ends at EBP = F+20), then the body
// raises by a null load or by a thrower. The catch code at H unlinks the
// record and answers 77; the stack-offset table gives the frame 24 bytes
// at H, counted from F+24 (the word above the return slot of the
// emitter's frames, whose record lies just below their return address), so
// the dispatch resumes it with ESP = F. With `raiseUnder` the body loads
// that x87 control word before it raises, and the catch code stores the
// word it runs with in `seen`.
class CompiledCatcher {
 public:
  CompiledCatcher(jvm::ExecEnv* ee, jvm::methodblock* mb, const char* caughtClass, bool byThrower,
                  const uint16_t* raiseUnder = nullptr, uint16_t* seen = nullptr)
      : mb_(mb) {
    Code& c = code_;
    uint8_t* handlerWord = linkRegistration(c, ee);
    if (raiseUnder) {
      c.byte(0xD9), c.byte(0x2D);  // fldcw [raiseUnder]
      c.word(uint32_t(uintptr_t(raiseUnder)));
    }
    raiseInBody(c, byThrower);
    handler = c.here();
    if (seen) {
      c.byte(0xD9), c.byte(0x3D);  // fnstcw [seen]
      c.word(uint32_t(uintptr_t(seen)));
    }
    unlinkAndAnswer77(c, handlerWord);
    // One key, the handler's offset, with a frame of 5 + 1 words.
    table_ = {1, 1, 0, 0, 0, 0, 0, 0, uint8_t(handler - c.start()), 5};
    const uint8_t* values = table_.data() + 9;
    memcpy(table_.data() + 4, &values, 4);
    torvane::register_committed_code0(&cc_, mb, c.start(), c.here(), nullptr);
    cc_.frameDescription = table_.data();
    catcher_ = {0, caughtClass, handler, 1};
    catchFrame_ = {1, &catcher_};
    savedCatchFrame_ = mb->exception_table[0].compiled_CatchFrame;
    mb->exception_table[0].compiled_CatchFrame = &catchFrame_;
  }
  ~CompiledCatcher() {
    mb_->exception_table[0].compiled_CatchFrame = savedCatchFrame_;
    torvane::deregister_committed_code(&cc_);
  }
  const void* start() const { return code_.start(); }
  uint8_t* handler = nullptr;

 private:
  jvm::methodblock* mb_;
  Code code_;
  std::vector<uint8_t> table_;
  torvane::committed_code cc_{};
  torvane::catcher catcher_{};
  torvane::compiled_catch_frame catchFrame_{};
  void* savedCatchFrame_ = nullptr;
};

TEST_F(CatchTest, ACompiledFrameWithAHandlerResumesInItsCatchCode) {
  jvm::methodblock* mb = vm.findMethod(calls, "catchFault", "()I");
  ASSERT_GE(mb->exception_table_length, 1);
  for (bool byThrower : {false, true}) {
    SCOPED_TRACE(byThrower ? "thrower" : "null load");
    CompiledCatcher method(vm.env(), mb, "java/lang/NullPointerException", byThrower);
    vm.env()->jit_ee.exec_mode = jvm::EXECMODE_COMPILED;
    EXPECT_EQ(torvane_test_run_code(method.start()), 77u);
    EXPECT_EQ(vm.env()->jit_ee.exec_mode, jvm::EXECMODE_COMPILED);
    EXPECT_FALSE(jvm::exceptionOccurred(vm.env()));
    vm.env()->jit_ee.exec_mode = jvm::EXECMODE_BYTECODE;
    expectThreadRestored();
  }
}

// Raised while the code runs toward zero (a conversion's stretch) or at 24
// bits, by a fault or by a thrower: the catch code runs with compiled code's
// own control word, 0x027F.
TEST_F(CatchTest, TheCatchCodeRunsWithCompiledCodesControlWord) {
  jvm::methodblock* mb = vm.findMethod(calls, "catchFault", "()I");
  ASSERT_GE(mb->exception_table_length, 1);
  uint16_t before = 0;
  __asm__ volatile("fnstcw %0" : "=m"(before));
  for (const uint16_t raiseUnder : {uint16_t(0x0E7F), uint16_t(0x007F), uint16_t(0x0C7F)}) {
    for (bool byThrower : {false, true}) {
      SCOPED_TRACE(testing::Message() << std::hex << raiseUnder << (byThrower ? " thrower" : " null load"));
      uint16_t seen = 0;
      CompiledCatcher method(vm.env(), mb, "java/lang/NullPointerException", byThrower, &raiseUnder, &seen);
      vm.env()->jit_ee.exec_mode = jvm::EXECMODE_COMPILED;
      EXPECT_EQ(torvane_test_run_code(method.start()), 77u);
      uint16_t after = 0;
      __asm__ volatile("fnstcw %0" : "=m"(after));
      __asm__ volatile("fldcw %0" : : "m"(before));
      vm.env()->jit_ee.exec_mode = jvm::EXECMODE_BYTECODE;
      EXPECT_EQ(seen, 0x027F);
      EXPECT_EQ(after, 0x027F);
      expectThreadRestored();
    }
  }
}

TEST_F(CatchTest, AFrameWhoseHandlersDoNotMatchPassesTheExceptionOn) {
  jvm::methodblock* mb = vm.findMethod(calls, "catchFault", "()I");
  CompiledCatcher method(vm.env(), mb, "java/lang/ArithmeticException", false);
  // The frame's record as the dispatch finds it, here in memory.
  uint32_t frame[5] = {uint32_t(uintptr_t(vm.env())), uint32_t(uintptr_t(jvm::kRegistrationEnd)),
                       uint32_t(uintptr_t(method.handler)), 0, 0};
  jvm::exception_record record{};
  record.ExceptionCode = 0xE000000D;
  record.ExceptionAddress = method.handler;
  jvm::x86_context context{};
  context.Eip = 0x1234;
  torvane::catch_work_area work{};
  EXPECT_EQ(torvane::jit_catch_other_record(&record, &frame[1], &context, &work), 1);
  EXPECT_EQ(context.Eip, 0x1234u);
  // Outside every try region (-1) nothing catches either.
  CompiledCatcher matching(vm.env(), mb, "java/lang/NullPointerException", false);
  frame[2] = uint32_t(uintptr_t(matching.handler));
  frame[4] = uint32_t(-1);
  work = {};
  EXPECT_EQ(torvane::jit_catch_other_record(&record, &frame[1], &context, &work), 1);
  jvm::clearPending(vm.env());
}

}  // namespace

namespace {

// Stopping another thread: the machine suspends it and hands it to frame
// operation 14 with the exception pending.
class ThreadStopTest : public CatchTest {
 protected:
  void* newException(const char* className) {
    jvm::raiseByName(vm.env(), className, nullptr);
    void* exc = vm.env()->exc;
    jvm::clearPending(vm.env());
    return exc;
  }
  static void waitFor(const std::atomic<uint32_t>& flag) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!flag.load() && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
  }
  // The run-time trace's lines of the asynchronous throw.
  std::string postTrace() {
    std::istringstream in(readText(dir.file("rt.txt")));
    std::string lines;
    for (std::string line; std::getline(in, line);)
      if (line.find("ThreadPostException") != std::string::npos) lines += line + "\n";
    return lines;
  }
};

TEST_F(ThreadStopTest, AThreadInCompiledCodeThrowsAtOnceAndItsCallerCatches) {
  static std::atomic<uint32_t> looping{0};
  looping = 0;
  // mov dword [looping], 1; jmp $
  std::vector<uint8_t> loop = {0xC7, 0x05};
  for (uint8_t b : le(uint32_t(uintptr_t(&looping)))) loop.push_back(b);
  for (uint8_t b : {1, 0, 0, 0, 0xEB, 0xFE}) loop.push_back(b);
  InstalledCode installed(faulty, loop);
  jvm::methodblock* catchFault = vm.findMethod(calls, "catchFault", "()I");
  std::atomic<jvm::ExecEnv*> target{nullptr};
  uint32_t answer = 0;
  std::string pending = "?";
  std::thread stopped([&] {
    jvm::ExecEnv* ee = jvm::attachThread();
    target = ee;
    answer = uint32_t(vm.invoke(catchFault, {}));
    pending = vm.takePendingException();
    jvm::detachThread(ee);
  });
  waitFor(looping);
  ASSERT_TRUE(looping.load()) << "the thread never reached its loop";
  EXPECT_TRUE(vm.stopThread(target, newException("java/lang/NullPointerException")));
  stopped.join();
  EXPECT_EQ(answer, 77u);
  EXPECT_EQ(pending, "");
  EXPECT_EQ(postTrace(), "* JIT ThreadPostException * - JIT code -\n");
}

TEST_F(ThreadStopTest, AThreadWhoseContextCannotBeReadIsAnInternalError) {
  // The thread itself is never suspended, so its context cannot be read.
  auto* ops = reinterpret_cast<uint32_t*>(uintptr_t(vm.extendedLinkVector()[jvm::XV_FRAME_OPERATIONS]));
  auto post = reinterpret_cast<void (*)(jvm::ExecEnv*, jvm::SysThread*)>(uintptr_t(ops[jvm::FO_POST_EXCEPTION]));
  EXPECT_DEATH(
      {
        vm.env()->jit_ee.exec_mode = jvm::EXECMODE_COMPILED;
        post(vm.env(), vm.env()->sys_thread);
      },
      "JIT internal error: assertion 'GetThreadContext\\(handle, &context\\)' failed at line [0-9]+ of rtx86stop");
}

TEST_F(ThreadStopTest, AThreadOutsideCompiledCodeIsLeftAsItIs) {
  struct Case {
    uint32_t mode;
    const char* trace;
  };
  std::string expected;
  for (const Case& c : {Case{jvm::EXECMODE_BYTECODE, ""},
                        Case{jvm::EXECMODE_COMPILED, "* JIT ThreadPostException * unknown entry\n"}}) {
    SCOPED_TRACE(c.mode);
    std::atomic<uint32_t> spins{0}, quit{0};
    std::atomic<jvm::ExecEnv*> target{nullptr};
    std::string pending;
    // A thread busy in the machine's or a helper's own code.
    std::thread busy([&] {
      jvm::ExecEnv* ee = jvm::attachThread();
      ee->jit_ee.exec_mode = c.mode;
      target = ee;
      while (!quit.load()) spins.fetch_add(1);
      pending = vm.takePendingException();
      ee->jit_ee.exec_mode = jvm::EXECMODE_BYTECODE;
      jvm::detachThread(ee);
    });
    waitFor(spins);
    EXPECT_TRUE(vm.stopThread(target, newException("java/lang/ArithmeticException")));
    const uint32_t after = spins.load();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (spins.load() < after + 1000 && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    EXPECT_GE(spins.load(), after + 1000) << "the thread runs on where it was";
    quit = 1;
    busy.join();
    EXPECT_EQ(pending, "java.lang.ArithmeticException");
    expected += c.trace;
    EXPECT_EQ(postTrace(), expected);
  }
}

}  // namespace

namespace {

// Two compiled frames called from the interpreter: catchFault, whose
// registration record catches NullPointerException and which keeps values in
// EBX, ESI and EDI, calls faulty, which saves those registers in its save
// area (description word: EBX, ESI, EDI, 12 bytes below its caller's frame
// address), uses them and raises. At its catch code catchFault stores the
// three registers it finds.
class UnwindingFrames {
 public:
  static constexpr uint32_t kKept[3] = {0xB0B0B0B1, 0x51515151, 0xD1D1D1D1};
  static constexpr uint32_t kClobbered[3] = {0x0BAD0001, 0x0BAD0002, 0x0BAD0003};

  UnwindingFrames(jvm::ExecEnv* ee, jvm::methodblock* catching, jvm::methodblock* raising, bool byThrower)
      : catching_(catching) {
    Code& in = inner_;
    for (uint8_t b : {0x57, 0x56, 0x53}) in.byte(b);  // push edi; push esi; push ebx
    in.mov(EBX, kClobbered[0]);
    in.byte(0xBE), in.word(kClobbered[1]);  // mov esi, imm32
    in.mov(EDI, kClobbered[2]);
    raiseInBody(in, byThrower);
    in.ret();
    innerTable_ = table({0}, {3});
    registerCode(&innerCc_, raising, in, innerTable_, 0x68000000u | 12);

    Code& c = outer_;
    uint8_t* handlerWord = linkRegistration(c, ee);
    c.byte(0x89), c.byte(0x25), c.word(uint32_t(uintptr_t(&stackAtCall)));  // mov [stackAtCall], esp
    c.mov(EBX, kKept[0]);
    c.byte(0xBE), c.word(kKept[1]);
    c.mov(EDI, kKept[2]);
    c.call(in.start());
    const uint8_t returned = uint8_t(c.here() - c.start());
    c.byte(0x90);
    uint8_t* handler = c.here();
    for (int r = 0; r < 3; ++r) {
      static const uint8_t kModrm[3] = {0x1D, 0x35, 0x3D};  // ebx, esi, edi
      c.byte(0x89), c.byte(kModrm[r]), c.word(uint32_t(uintptr_t(&found[r])));
    }
    unlinkAndAnswer77(c, handlerWord);
    // At the call the caller's frame address lies 7 words above the return
    // slot; at the catch code the frame is 6 words from F+24. EBP is saved
    // 4 bytes below the caller's frame address.
    outerTable_ = table({returned, uint8_t(handler - c.start())}, {6, 5});
    registerCode(&outerCc_, catching, c, outerTable_, 0x10000000u | 4);
    catching->CompiledCode = c.start();
    catching->fb.access |= jvm::ACC_MACHINE_COMPILED;
    catcher_ = {0, "java/lang/NullPointerException", handler, 1};
    catchFrame_ = {1, &catcher_};
    savedCatchFrame_ = catching->exception_table[0].compiled_CatchFrame;
    catching->exception_table[0].compiled_CatchFrame = &catchFrame_;
  }
  ~UnwindingFrames() {
    catching_->exception_table[0].compiled_CatchFrame = savedCatchFrame_;
    catching_->fb.access &= uint16_t(~jvm::ACC_MACHINE_COMPILED);
    catching_->CompiledCode = nullptr;
    torvane::deregister_committed_code(&outerCc_);
    torvane::deregister_committed_code(&innerCc_);
  }
  // The save area of the raising frame: its three pushes below the return
  // slot of the call.
  uint32_t saveArea() const { return stackAtCall - 4 - 12; }

  uint32_t stackAtCall = 0;
  uint32_t found[3] = {};

 private:
  static std::vector<uint8_t> table(const std::vector<uint8_t>& keys, const std::vector<uint8_t>& values) {
    std::vector<uint8_t> t = {1, 1, 0, 0, 0, 0, 0, 0};
    t.insert(t.end(), keys.begin(), keys.end());
    t.insert(t.end(), values.begin(), values.end());
    return t;
  }
  static void registerCode(torvane::committed_code* cc, jvm::methodblock* mb, Code& code, std::vector<uint8_t>& t,
                           uint32_t description) {
    const uint8_t* values = t.data() + t.size() - (t.size() - 8) / 2;
    memcpy(t.data() + 4, &values, 4);
    torvane::register_committed_code0(cc, mb, code.start(), code.here(), nullptr);
    cc->frameDescription = t.data();
    cc->glue = description;
  }

  jvm::methodblock* catching_;
  Code inner_, outer_;
  std::vector<uint8_t> innerTable_, outerTable_;
  torvane::committed_code innerCc_{}, outerCc_{};
  torvane::catcher catcher_{};
  torvane::compiled_catch_frame catchFrame_{};
  void* savedCatchFrame_ = nullptr;
};

std::string linesStartingWith(const std::string& text, const std::string& prefix) {
  std::istringstream in(text);
  std::string lines;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines += line + "\n";
  return lines;
}

class UnwindStackTest : public CatchTest {
 protected:
  void SetUp() override {
    env.set("DARU_COMPILEOPT", "UNWIND_STACK");
    env.set("DARU_CODEFILE", dir.file("code.txt"));
    CatchTest::SetUp();
  }
  void TearDown() override {
    torvane::resetOptions();
    torvane::gStart.unwindStack = false;
  }
};

TEST_F(UnwindStackTest, ACaughtExceptionGivesTheCatcherTheRegistersTheFramesAboveItSaved) {
  ASSERT_TRUE(torvane::gStart.unwindStack);
  jvm::methodblock* catchFault = vm.findMethod(calls, "catchFault", "()I");
  for (bool byThrower : {false, true}) {
    SCOPED_TRACE(byThrower ? "thrower" : "null load");
    const size_t traced = readText(dir.file("code.txt")).size();
    UnwindingFrames frames(vm.env(), catchFault, faulty, byThrower);
    EXPECT_EQ(uint32_t(vm.invoke(catchFault, {})), 77u);
    EXPECT_EQ(vm.takePendingException(), "");
    for (int r = 0; r < 3; ++r) EXPECT_EQ(frames.found[r], UnwindingFrames::kKept[r]) << r;
    char base[64];
    snprintf(base, sizeof base, "restore callee-saved regs:   base=%x\n", frames.saveArea());
    // (The frame walker's fetches of one register, "restore callee-saved
    // reg", are not the unwinding's.)
    EXPECT_EQ(linesStartingWith(readText(dir.file("code.txt")).substr(traced), "restore callee-saved regs"),
              std::string("restore callee-saved regs: unwinding start..\n"
                          "restore callee-saved regs: method=Calls.faulty(I)I\n") +
                  base +
                  "restore callee-saved regs:\tebx=b0b0b0b1\n"
                  "restore callee-saved regs:\tesi=51515151\n"
                  "restore callee-saved regs:\tedi=d1d1d1d1\n"
                  "restore callee-saved regs: unwinding done.\n");
    expectThreadRestored();
  }
}

TEST_F(CatchTest, WithoutUnwindStackTheCatcherFindsTheRegistersAsTheRaisingFrameLeftThem) {
  jvm::methodblock* catchFault = vm.findMethod(calls, "catchFault", "()I");
  UnwindingFrames frames(vm.env(), catchFault, faulty, false);
  EXPECT_EQ(uint32_t(vm.invoke(catchFault, {})), 77u);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(frames.found[r], UnwindingFrames::kClobbered[r]) << r;
}

}  // namespace
