// Exceptions raised in compiled-style code, by a fault or by a thrower, are
// dispatched by the compiler's handler to the interpreted caller: caught
// there by its exception table, or passed on out of it.
#include "jit/torvane/catch.h"
#include "jit/torvane/frame_operations.h"
#include "jit/torvane/register_committed_code.h"
#include "jit/torvane/throwers.h"
#include "machine_code.h"
#include "platform/jvm/seh.h"
#include "platform/jvm/vm.h"
#include "torvane_fixture.h"

#include <cstring>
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
      {42, 0, 7, "java.lang.ArrayIndexOutOfBoundsException: 7"},
      {60, 0, 0, "java.lang.NegativeArraySizeException"},
      {41, word(divide), 0, "java.lang.AbstractMethodError: divide"},
      {47, 0, word(base), "java.lang.IncompatibleClassChangeError: Calls: field base did not used to be static"},
      {47, 1, word(base), "java.lang.IncompatibleClassChangeError: Calls: field base used to be static"},
      {49, 2, word(divide),
       "java.lang.IncompatibleClassChangeError: Calls: method divide(II)I did not used to be static"},
      {51, word(runnable) | 2, word(square) | 1,
       "java.lang.IncompatibleClassChangeError: class Objects$Square does not implement interface java.lang.Runnable"},
      {62, word(divide), 0, "java.lang.IllegalAccessError: access non-public method Calls.ivide through an interface"},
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
      {0xE0000004, compiled, torvane::EXC_UNKNOWN},  {0xE000000B, compiled, torvane::EXC_UNKNOWN},
      {0xE0000012, elsewhere, torvane::EXC_JAVA},    {0x12345678, compiled, torvane::EXC_UNKNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    EXPECT_EQ(torvane::jit_exception_kind(c.code, c.address), c.kind);
  }
}

}  // namespace

namespace {

// A compiled method with an exception handler, as the emitter lays it out:
// its frame holds a registration record (base F: F+0 environment, F+4 next,
// F+8 a handler word inside the method's code, F+12 the monitor chain, F+16
// the try region, 0 here; the frame ends at EBP = F+20), then the body
// raises by a null load or by a thrower. The catch code at H unlinks the
// record and answers 77; the stack-offset table gives the frame 20 bytes
// at H, so the dispatch resumes it with ESP = F.
class CompiledCatcher {
 public:
  CompiledCatcher(jvm::ExecEnv* ee, jvm::methodblock* mb, const char* caughtClass, bool byThrower) : mb_(mb) {
    Code& c = code_;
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
    if (byThrower) {
      c.call(helper(57));
    } else {
      for (uint8_t b : {0x31, 0xC0, 0x8B, 0x00}) c.byte(b);      // xor eax, eax; mov eax, [eax]
    }
    handler = c.here();
    for (uint8_t b : {0x8B, 0x4C, 0x24, 0x04}) c.byte(b);        // mov ecx, [esp+4]
    for (uint8_t b : {0x64, 0x89, 0x0D, 0, 0, 0, 0}) c.byte(b);  // mov fs:[0], ecx
    for (uint8_t b : {0x83, 0xC4, 0x14, 0x5D}) c.byte(b);        // add esp, 20; pop ebp
    c.mov(EAX, 77u);
    c.ret();
    const uint32_t stub = uint32_t(uintptr_t(c.jmp(reinterpret_cast<void*>(&torvane::compiled_frame_handler))));
    memcpy(handlerWord, &stub, 4);
    // One key, the handler's offset, with a frame of 4 + 1 words.
    table_ = {1, 1, 0, 0, 0, 0, 0, 0, uint8_t(handler - c.start()), 4};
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
