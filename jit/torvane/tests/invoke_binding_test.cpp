// Invocation binding called from hand-assembled compiled-style callers: the
// interpreter gate with the compiled argument convention, the gate codes,
// the binders that rebind a call to a compiled entry, and interface calls
// with their guess cell.
#include "jit/torvane/vm/invoke_binding.h"
#include "jit/torvane/driver/jit_compctrl.h"
#include "jit/torvane/vm/invoke_sites.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/throwers.h"
#include "jit/torvane/x86/frames/gen_mmi_transfer.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/x86/generators/gen_int_ops.h"
#include "machine_code.h"
#include "standins/jvm/execmem.h"
#include "standins/jvm/invokers.h"
#include "standins/jvm/vm.h"
#include "throw_harness.h"
#include "torvane_fixture.h"

#include <bit>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace torvane_test;

constexpr uint32_t kIncompatibleClassChange = 0xE0000007;
constexpr uint32_t kNullPointer = 0xE000000D;

// The thread runs compiled code while a test's caller runs, as it would
// when compiled code makes the call; back to the interpreter's mode after.
class CompiledMode {
 public:
  explicit CompiledMode(jvm::ExecEnv* ee) : ee_(ee) { ee_->jit_ee.exec_mode = jvm::EXECMODE_COMPILED; }
  ~CompiledMode() { ee_->jit_ee.exec_mode = jvm::EXECMODE_BYTECODE; }

 private:
  jvm::ExecEnv* ee_;
};

// Code standing at a method's entry for the life of a test: E is where
// the method block's compiled-code word points.
class ScopedEntry {
 public:
  explicit ScopedEntry(jvm::methodblock* mb) : mb_(mb), saved_(mb->CompiledCode) {}
  ~ScopedEntry() { mb_->CompiledCode = saved_; }
  uint8_t* entry() const { return entry_; }

 protected:
  // Marks the next byte laid down as E.
  void enterHere() {
    entry_ = code_.here();
    mb_->CompiledCode = entry_;
  }
  jvm::methodblock* mb_;
  void* saved_;
  Code code_;
  uint8_t* entry_ = nullptr;
};

// A method's entry while it runs in the interpreter: E-10 a call of the
// backpatch binder, E-5 a jump, E `push method block`, E+5 a jump; the two
// jumps aimed by install_interpreter_gate.
class InterpretedEntry : public ScopedEntry {
 public:
  explicit InterpretedEntry(jvm::methodblock* mb) : ScopedEntry(mb) {
    code_.call(helper(149));
    code_.jmp(code_.start());
    enterHere();
    code_.push(mb);
    code_.jmp(code_.start());
    torvane::install_interpreter_gate(mb);
  }
};

// A compiled caller's call of the entry: the argument words pushed (word 0
// first), the register arguments loaded (EAX, EDX, ECX), the call, and the
// words dropped again.
void callEntry(Code& code, uint8_t* entry, const std::vector<uint32_t>& slots, const std::vector<uint32_t>& registers) {
  for (uint32_t w : slots) code.push(w);
  const int regs[3] = {EAX, EDX, ECX};
  for (size_t i = 0; i < registers.size(); ++i) code.mov(regs[i], registers[i]);
  code.call(entry);
  code.byte(0x81), code.byte(0xC4), code.word(uint32_t(4 * slots.size()));  // add esp, n
}

// A compiled method's entry: the pre-entry (a call of the backpatch binder
// and a five-byte no-op) then `mov eax, edx; ret`, so the answer shows EDX
// kept on the way in.
class CompiledEntry : public ScopedEntry {
 public:
  explicit CompiledEntry(jvm::methodblock* mb) : ScopedEntry(mb) {
    code_.call(helper(149));
    for (uint8_t b : {0x0F, 0x1F, 0x44, 0x00, 0x00}) code_.byte(b);
    enterHere();
    code_.byte(0x89);  // mov eax, edx
    code_.byte(0xD0);
    code_.ret();
  }
};

class InvokeBindingTest : public AttachedMachineTest {
 protected:
  void SetUp() override {
    AttachedMachineTest::SetUp();
    if (HasFatalFailure()) return;
    calls = vm.findClass("Calls");
    objects = vm.findClass("Objects");
    ASSERT_NE(calls, nullptr);
    ASSERT_NE(objects, nullptr);
  }
  jvm::methodblock* method(jvm::ClassClass* cb, const char* name, const char* signature) {
    jvm::methodblock* mb = vm.findMethod(cb, name, signature);
    EXPECT_NE(mb, nullptr) << name << signature;
    return mb;
  }
  void* newObject(const char* className) { return jvm::allocObject(vm.env(), vm.findClass(className)); }
  template <typename T>
  void setField(void* object, const char* name, T value) {
    jvm::ClassClass* cb = jvm::objectClass(object);
    for (; cb; cb = cb->superclass)
      for (int i = 0; i < cb->fields_count; ++i)
        if (strcmp(cb->fields[i].name, name) == 0) {
          memcpy(static_cast<char*>(object) + 8 + cb->fields[i].u.offset, &value, sizeof value);
          return;
        }
    ADD_FAILURE() << name;
  }
  const char* pendingClass() { return vm.env()->exc ? jvm::objectClass(vm.env()->exc)->name : ""; }
  // The pending exception's text; the exception stays pending.
  std::string pendingMessage() {
    jvm::ExecEnv* ee = vm.env();
    void* exc = ee->exc;
    if (!exc) return "";
    const uint8_t kind = ee->exceptionKind;
    jvm::clearPending(ee);
    std::string text = jvm::describeThrowable(ee, exc);
    ee->exc = exc;
    ee->exceptionKind = kind;
    return text;
  }

  jvm::ClassClass* calls = nullptr;
  jvm::ClassClass* objects = nullptr;
};

// ---------------------------------------------------------------- interpreter gate

// A compiled-style call: every argument word has its slot (word 0 highest),
// register words travel in EAX, EDX, ECX and their slots hold junk.
struct GateCall {
  const char* name;
  const char* signature;
  bool instance;
  std::vector<uint32_t> slots;      // word 0 first
  std::vector<uint32_t> registers;  // EAX, EDX, ECX
  char result;                      // 'I', 'J', 'D', 'F'
  uint64_t expected;                // the bits of the result
};

TEST_F(InvokeBindingTest, TheInterpreterGateTakesArgumentsInTheCompiledConvention) {
  void* receiver = newObject("Calls");
  setField<int32_t>(receiver, "base", 100);
  const uint32_t junk = 0xBAD0BAD0u;
  const uint32_t self = uint32_t(uintptr_t(receiver));
  const GateCall cases[] = {
      // plus(5, 7L): receiver EAX, x EDX, y's high word ECX, its low word in memory.
      {"plus", "(IJ)I", true, {junk, junk, junk, 7}, {self, 5, 0}, 'I', 112},
      // mix(3, 1L<<33 | 2, -4): a EAX, b EDX:ECX, c in memory.
      {"mix", "(IJI)J", false, {junk, junk, junk, uint32_t(-4)}, {3, 2, 2}, 'J', 3 * ((1ull << 33) | 2) - 4},
      // scale(1.5, 2.0f, 10): the double and float in memory, the int in EAX.
      {"scale", "(DFI)D", false,
       {uint32_t(std::bit_cast<uint64_t>(1.5) >> 32), uint32_t(std::bit_cast<uint64_t>(1.5)),
        std::bit_cast<uint32_t>(2.0f), junk},
       {10}, 'D', std::bit_cast<uint64_t>(13.0)},
      {"ratio", "(II)F", false, {junk, junk}, {1, 4}, 'F', std::bit_cast<uint32_t>(0.25f)},
  };
  for (const GateCall& c : cases) {
    SCOPED_TRACE(c.name);
    jvm::methodblock* mb = method(calls, c.name, c.signature);
    ASSERT_NE(mb, nullptr);
    InterpretedEntry entry(mb);
    EXPECT_EQ(Code::target(entry.entry() - 5), reinterpret_cast<void*>(&torvane::interpreter_gate));
    EXPECT_EQ(Code::target(entry.entry() + 5), reinterpret_cast<void*>(&torvane::interpreter_gate));
    static double dresult;
    static uint64_t lresult;
    Code code;
    callEntry(code, entry.entry(), c.slots, c.registers);
    if (c.result == 'D' || c.result == 'F') {
      code.fstpDouble(&dresult);
    } else {
      code.byte(0x89), code.byte(0x15), code.word(uint32_t(uintptr_t(&lresult) + 4));  // mov [hi], edx
    }
    code.ret();
    CompiledMode mode(vm.env());
    lresult = 0;
    const uint32_t eax = torvane_test_run_code(code.start());
    ASSERT_FALSE(jvm::exceptionOccurred(vm.env())) << pendingClass();
    switch (c.result) {
      case 'I': EXPECT_EQ(eax, uint32_t(c.expected)); break;
      case 'J': EXPECT_EQ((lresult & ~0xFFFFFFFFull) | eax, c.expected); break;
      case 'D': EXPECT_EQ(dresult, std::bit_cast<double>(c.expected)); break;
      case 'F': EXPECT_EQ(dresult, double(std::bit_cast<float>(uint32_t(c.expected)))); break;
    }
    EXPECT_EQ(vm.env()->jit_ee.exec_mode, jvm::EXECMODE_COMPILED);
    EXPECT_EQ(vm.env()->last_frame, nullptr);
  }
}

// A compiled caller that took a method's gate just before the method's
// compile ended on the compiler thread calls the invoker word the compile
// left: it must still run the method.
TEST_F(InvokeBindingTest, AGateCallThatFindsTheMethodCompiledMeanwhileStillRunsIt) {
  void* receiver = newObject("Calls");
  setField<int32_t>(receiver, "base", 100);
  const uint32_t self = uint32_t(uintptr_t(receiver));
  struct Case {
    const char* name;
    const char* signature;
    std::vector<uint32_t> slots;      // word 0 first
    std::vector<uint32_t> registers;  // EAX, EDX, ECX
    uint32_t expected;
  };
  const Case cases[] = {
      {"plus", "(IJ)I", {self, 5, 0, 7}, {self, 5, 0}, 112},
      {"divide", "(II)I", {84, 4}, {84, 4}, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    jvm::methodblock* mb = method(calls, c.name, c.signature);
    ASSERT_NE(mb, nullptr);
    ASSERT_EQ(torvane::ofs_jit_fast_compile(mb, vm.env(), 0), 0);
    ASSERT_TRUE(mb->fb.access & jvm::ACC_MACHINE_COMPILED);
    ASSERT_NE(mb->invoker, nullptr) << "a compiled method's invoker word is not callable";
    // The entry the caller chose while the method was still interpreted.
    InterpretedEntry entry(mb);
    Code code;
    callEntry(code, entry.entry(), c.slots, c.registers);
    code.ret();
    CompiledMode mode(vm.env());
    EXPECT_EQ(torvane_test_run_code(code.start()), c.expected);
    EXPECT_FALSE(jvm::exceptionOccurred(vm.env())) << pendingClass();
    EXPECT_EQ(vm.env()->last_frame, nullptr);
  }
}

TEST_F(InvokeBindingTest, AnExceptionOfTheInterpretedMethodIsThrownAtTheCaller) {
  jvm::methodblock* divide = method(calls, "divide", "(II)I");
  InterpretedEntry entry(divide);
  Code code;
  code.push(0u), code.push(0u);
  code.mov(EAX, 1u);
  code.mov(EDX, 0u);
  uint8_t* site = code.call(entry.entry());
  code.ret();
  CompiledMode mode(vm.env());
  runCatching(code.start());
  ASSERT_EQ(gSeen.calls, 1);
  EXPECT_EQ(gSeen.record.ExceptionCode, torvane::kExcCodeThrown);
  EXPECT_EQ(gSeen.record.ExceptionAddress, site);
  EXPECT_STREQ(pendingClass(), "java/lang/ArithmeticException");
  EXPECT_EQ(vm.env()->last_frame, nullptr);
  jvm::clearPending(vm.env());
}

TEST_F(InvokeBindingTest, ArgumentWordsOfEveryShapeGoToTheInvokersOrder) {
  // Hand-made signatures on a real method block: an array is one reference
  // word whatever its element type.
  struct Case {
    const char* signature;
    bool instance;
    int words;
    std::vector<uint32_t> expected;  // word 0 first; 0x100 + n the caller's slot of word n, 0xA/0xD/0xC registers
  };
  const Case cases[] = {
      {"(JI)V", true, 4, {0xA, 0xD, 0xC, 0x103}},
      {"([DI)V", false, 2, {0xA, 0xD}},
      {"(D[JLjava/lang/String;J)V", false, 6, {0x100, 0x101, 0xA, 0xD, 0xC, 0x105}},
      {"(FFI)V", true, 4, {0xA, 0x101, 0x102, 0xD}},
      {"()V", true, 1, {0xA}},
  };
  jvm::methodblock real = *method(calls, "divide", "(II)I");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature);
    jvm::methodblock mb = real;
    mb.fb.signature = const_cast<char*>(c.signature);
    mb.fb.access = c.instance ? uint16_t(mb.fb.access & ~jvm::ACC_STATIC) : uint16_t(mb.fb.access | jvm::ACC_STATIC);
    mb.args_size = uint16_t(c.words);
    std::vector<uint32_t> caller(size_t(c.words)), area(size_t(c.words), 0xEEEEEEEE);
    for (int k = 0; k < c.words; ++k) caller[size_t(c.words - 1 - k)] = 0x100u + uint32_t(k);
    const uint32_t saved[3] = {0xC, 0xD, 0xA};
    torvane::copy_compiled_args(&mb, area.data(), saved, caller.data());
    for (int k = 0; k < c.words; ++k) EXPECT_EQ(area[size_t(c.words - 1 - k)], c.expected[size_t(k)]) << "word " << k;
  }
}

// ---------------------------------------------------------------- gate codes and binders

TEST_F(InvokeBindingTest, TheGateCodeRunsAMethodThatDoesNotCompileInTheInterpreter) {
  jvm::methodblock* divide = method(calls, "divide", "(II)I");
  // The compile is tried and refused (skipped by the filter).
  torvane::setSkipFilters("Calls", "divide", nullptr, nullptr);
  torvane::setSkipLevel("OFF");
  struct Case {
    uint16_t interpOnly;
    bool compileTried;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.interpOnly);
    divide->interp_only = c.interpOnly;
    Code stub;
    stub.push(divide);
    stub.jmp(helper(147));
    Code code;
    code.push(0u), code.push(0u);
    code.mov(EAX, 84u);
    code.mov(EDX, 2u);
    uint8_t* site = code.call(stub.start());
    code.byte(0x83), code.byte(0xC4), code.byte(8);  // add esp, 8
    code.ret();
    const std::string before = readText(dir.file("rt.txt"));
    CompiledMode mode(vm.env());
    EXPECT_EQ(torvane_test_run_code(code.start()), 42u);
    EXPECT_EQ(Code::target(site), stub.start());
    const std::string trace = readText(dir.file("rt.txt")).substr(before.size());
    EXPECT_EQ(trace.find("Lock semaphore") != std::string::npos, c.compileTried) << trace;
    EXPECT_FALSE(jvm::exceptionOccurred(vm.env()));
  }
  divide->interp_only = 0;
  torvane::setSkipFilters(nullptr, nullptr, nullptr, nullptr);
  torvane::setSkipLevel(nullptr);
}

// The machine calls the compile entry written behind link word 4 with the
// method block in EAX: it comes back with every register as it was and
// the zero flag set only when the method compiled.
TEST_F(InvokeBindingTest, TheCompileEntryKeepsEveryRegisterAndAnswersByTheZeroFlag) {
  const void* entry = reinterpret_cast<const void*>(uintptr_t(jvm::compilerHooks().written[jvm::LV_COMPILE_ENTRY]));
  ASSERT_NE(entry, nullptr);
  torvane::setSkipFilters("Calls", "ratio", nullptr, nullptr);
  torvane::setSkipLevel("OFF");
  struct Case {
    const char* name;
    const char* signature;
    bool compiles;
  };
  for (const Case& c : {Case{"divide", "(II)I", true}, Case{"ratio", "(II)F", false}}) {
    SCOPED_TRACE(c.name);
    jvm::methodblock* mb = method(calls, c.name, c.signature);
    uint32_t seen[3] = {};
    Code code;
    code.mov(EAX, mb);
    code.byte(0xBE), code.word(0);  // mov esi, 0: no transfer
    code.mov(EDX, 0x12345678u);
    code.mov(ECX, 0x9ABCDEF0u);
    code.call(entry);
    code.byte(0xA3), code.word(uint32_t(uintptr_t(&seen[0])));                  // mov [seen], eax
    code.byte(0x89), code.byte(0x15), code.word(uint32_t(uintptr_t(&seen[1])));  // mov [seen+4], edx
    code.byte(0x89), code.byte(0x0D), code.word(uint32_t(uintptr_t(&seen[2])));  // mov [seen+8], ecx
    for (uint8_t b : {0x0F, 0x94, 0xC0, 0x0F, 0xB6, 0xC0}) code.byte(b);         // setz al; movzx eax, al
    code.ret();
    EXPECT_EQ(torvane_test_run_code(code.start()), c.compiles ? 1u : 0u);
    vm.env()->jit_ee.exec_mode = jvm::EXECMODE_BYTECODE;
    EXPECT_EQ(seen[0], uint32_t(uintptr_t(mb)));
    EXPECT_EQ(seen[1], 0x12345678u);
    EXPECT_EQ(seen[2], 0x9ABCDEF0u);
    EXPECT_EQ(bool(mb->fb.access & jvm::ACC_MACHINE_COMPILED), c.compiles);
  }
  torvane::setSkipFilters(nullptr, nullptr, nullptr, nullptr);
  torvane::setSkipLevel(nullptr);
}

TEST_F(InvokeBindingTest, TheRebindingGateCodeBindsTheCallerToACompiledEntry) {
  jvm::ClassClass* string = vm.findClass("java/lang/String");
  jvm::methodblock* equals = method(string, "equals", "(Ljava/lang/Object;)Z");
  if (!(equals->fb.access & jvm::ACC_MACHINE_COMPILED)) GTEST_SKIP() << "String.equals has no hand-written body";
  void* a = jvm::newStringUtf8(vm.env(), "twin");
  void* b = jvm::newStringUtf8(vm.env(), "twin");
  Code stub;
  stub.push(equals);
  stub.jmp(helper(148));
  Code code;
  code.push(0u), code.push(0u);
  code.mov(EAX, a);
  code.mov(EDX, b);
  uint8_t* site = code.call(stub.start());
  code.byte(0x83), code.byte(0xC4), code.byte(8);
  code.ret();
  CompiledMode mode(vm.env());
  EXPECT_EQ(torvane_test_run_code(code.start()), 1u);
  EXPECT_EQ(Code::target(site), equals->CompiledCode);
  EXPECT_EQ(torvane_test_run_code(code.start()), 1u);
}

TEST_F(InvokeBindingTest, TheStaticInitialTargetEntersThePreEntryWhichRebindsTheCall) {
  jvm::methodblock* divide = method(calls, "divide", "(II)I");
  CompiledEntry compiled(divide);
  Code stub;
  stub.push(divide);
  stub.jmp(helper(150));
  Code code;
  code.mov(EDX, 0x7777u);
  uint8_t* site = code.call(stub.start());
  code.ret();
  EXPECT_EQ(torvane_test_run_code(code.start()), 0x7777u);
  EXPECT_EQ(Code::target(site), compiled.entry());
  EXPECT_EQ(torvane_test_run_code(code.start()), 0x7777u);

  // A call through memory is not a call the binder can retarget: its bytes
  // stay as they are and it still arrives.
  static const void* viaMemory;
  viaMemory = stub.start();
  Code indirect;
  indirect.mov(EDX, 0x5555u);
  uint8_t* indirectSite = indirect.here();
  indirect.byte(0xFF), indirect.byte(0x15), indirect.word(uint32_t(uintptr_t(&viaMemory)));  // call [viaMemory]
  indirect.ret();
  uint8_t before[6];
  memcpy(before, indirectSite, 6);
  EXPECT_EQ(torvane_test_run_code(indirect.start()), 0x5555u);
  EXPECT_EQ(memcmp(before, indirectSite, 6), 0);
}

// The emission pass of a method's calls into executable memory, with the
// section of their stubs after them.
class CallEmission {
 public:
  explicit CallEmission(jvm::methodblock* mb, bool wantTable) {
    minfo.wsid = torvane::jit_wmem_create(0, 0);
    minfo.want_call_site_table = wantTable ? 1 : 0;
    st.minfo = &minfo;
    st.mb = mb;
    st.md = &md;
    st.pass = 2;
    st.flags = torvane::IATTR_NO_SCHEDULING;
    code = static_cast<uint8_t*>(jvm::execAlloc(kSize));
    st.cp = md.code_top = code;
  }
  ~CallEmission() {
    jvm::execFree(code);
    torvane::jit_wmem_destroy(minfo.wsid);
  }
  void byte(uint8_t b) { *st.cp++ = b; }
  // The next call's first byte, past the padding that keeps its
  // displacement in one cache line.
  uint8_t* callOf(const std::function<bool()>& emit) {
    uint8_t* before = st.cp;
    EXPECT_TRUE(emit());
    uint8_t* call = st.cp - 5;
    EXPECT_GE(call, before);
    EXPECT_EQ(*call, 0xE8);
    return call;
  }
  static constexpr size_t kSize = 1024;
  torvane::methodinformation minfo{};
  torvane::instgenattribute_md md;
  torvane::instgenattribute st;
  uint8_t* code = nullptr;
};

// A compile that asks for the call-site table: the count, then per direct
// call (newest first) the address of its displacement and the displacement
// to its stub, then an empty pair. A compiled callee's call goes straight
// to its entry; reset through the table it goes to its stub (push the
// method block, jump to the initial target), whose run binds it back.
TEST_F(InvokeBindingTest, TheCallSiteTableResetsADirectCallToItsStub) {
  jvm::methodblock* divide = method(calls, "divide", "(II)I");
  jvm::methodblock* ratio = method(calls, "ratio", "(II)F");
  jvm::methodblock* caller = method(calls, "useAdd4", "()I");
  CompiledEntry compiled(divide);
  divide->fb.access |= jvm::ACC_MACHINE_COMPILED;
  {
    CallEmission e(caller, true);
    e.byte(0xBA);  // mov edx, 7777h
    for (uint8_t b : {0x77, 0x77, 0, 0}) e.byte(b);
    uint8_t* direct = e.callOf([&] { return torvane::gen_invoke_direct(&e.st, divide); });
    e.byte(0xC3);
    // A callee not compiled yet: called through its stub from the start.
    uint8_t* gated = e.callOf([&] { return torvane::gen_call_method(&e.st, ratio, 0, torvane::CODE_RESOLVED); });
    e.byte(0xC3);
    // An unresolved static call: reset, it runs its resolver stub again
    // (20 bytes before its push, whose method block only the resolver
    // writes).
    uint8_t* unresolved = e.callOf([&] {
      return torvane::gen_call_method(&e.st, caller, 7 | torvane::kIndexStaticInvocation, torvane::CODE_UNRESOLVED);
    });
    e.byte(0xC3);
    EXPECT_EQ(Code::target(direct), compiled.entry());
    ASSERT_TRUE(torvane::gen_invocation_jump_sections(&e.st));

    const uint32_t* table = e.minfo.call_site_table;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0], 3u);
    const uint8_t* const newestFirst[] = {unresolved, gated, direct};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(table[1 + 2 * k], uint32_t(uintptr_t(newestFirst[k] + 1))) << k;
    const uint8_t* resolver = unresolved + 5 + table[2];
    EXPECT_EQ(Code::target(unresolved), resolver);
    EXPECT_EQ(resolver[0], 0x50);  // push eax
    EXPECT_EQ(resolver[1], 0x53);  // push ebx
    EXPECT_EQ(resolver[20], 0x68);
    EXPECT_EQ(Code::target(gated), gated + 5 + table[4]);
    EXPECT_EQ(table[7], 0u);
    EXPECT_EQ(table[8], 0u);
    struct Stub {
      jvm::methodblock* mb;
      const uint8_t* at;
    };
    const Stub stubs[] = {{ratio, static_cast<const uint8_t*>(Code::target(gated))},
                          {divide, direct + 5 + table[6]}};
    for (const Stub& s : stubs) {
      SCOPED_TRACE(s.mb->fb.name);
      ASSERT_EQ(s.at[0], 0x68);  // push imm32
      uint32_t pushed;
      memcpy(&pushed, s.at + 1, 4);
      EXPECT_EQ(pushed, uint32_t(uintptr_t(s.mb)));
      EXPECT_EQ(s.at[5], 0xE9);
      EXPECT_EQ(Code::target(s.at + 5), helper(150));
    }

    EXPECT_EQ(torvane_test_run_code(e.code), 0x7777u);
    memcpy(reinterpret_cast<void*>(uintptr_t(table[5])), &table[6], 4);
    EXPECT_EQ(Code::target(direct), stubs[1].at);
    EXPECT_EQ(torvane_test_run_code(e.code), 0x7777u);
    EXPECT_EQ(Code::target(direct), compiled.entry());
  }
  // Unasked, the compile makes no table.
  {
    CallEmission e(caller, false);
    e.callOf([&] { return torvane::gen_invoke_direct(&e.st, divide); });
    ASSERT_TRUE(torvane::gen_invocation_jump_sections(&e.st));
    EXPECT_EQ(e.minfo.call_site_table, nullptr);
  }
  divide->fb.access &= uint16_t(~jvm::ACC_MACHINE_COMPILED);
}

// The virtual binders enter the receiver's method at its pre-entry as a
// pre-entry is entered: the caller's return address on top (a gate or the
// rebinding call there returns through it), EDX and ECX kept.
TEST_F(InvokeBindingTest, TheVirtualInitialTargetsEnterTheReceiversPreEntryWithTheReturnOnTop) {
  void* square = newObject("Objects$Square");
  jvm::methodblock* who = method(vm.findClass("Objects$Square"), "who", "()Ljava/lang/String;");
  jvm::methodblock* baseWho = method(vm.findClass("Objects$Base"), "who", "()Ljava/lang/String;");
  ASSERT_EQ(who->fb.u.offset, baseWho->fb.u.offset);
  // Square.who's pre-entry: records EDX and ECX, answers its method block
  // and returns straight to the caller.
  static uint32_t seenEdx, seenEcx;
  Code target;
  target.byte(0x89), target.byte(0x15), target.word(uint32_t(uintptr_t(&seenEdx)));  // mov [seenEdx], edx
  target.byte(0x89), target.byte(0x0D), target.word(uint32_t(uintptr_t(&seenEcx)));  // mov [seenEcx], ecx
  target.mov(EAX, who);
  target.ret();
  void* saved = who->CompiledCode;
  who->CompiledCode = target.start() + torvane::kPreEntryBytes;
  for (int slot : {151, 152}) {
    SCOPED_TRACE(slot);
    seenEdx = seenEcx = 0;
    Code stub;
    stub.push(uint32_t(baseWho->fb.u.offset));
    stub.jmp(helper(slot));
    Code code;
    code.mov(EAX, square);
    code.mov(EDX, 0xD1u);
    code.mov(ECX, 0xC1u);
    code.call(stub.start());
    code.ret();
    EXPECT_EQ(torvane_test_run_code(code.start()), uint32_t(uintptr_t(who)));
    EXPECT_EQ(seenEdx, 0xD1u);
    EXPECT_EQ(seenEcx, 0xC1u);
  }
  who->CompiledCode = saved;
}

// The check of slot 157 passes a receiver whose method table holds a method
// of the expected name at the expected index, traces a null table, and ends
// the process on another name.
TEST_F(InvokeBindingTest, TheVirtualCallCheckComparesTheMethodAtTheExpectedIndex) {
  void* square = newObject("Objects$Square");
  jvm::methodblock* baseWho = method(vm.findClass("Objects$Base"), "who", "()Ljava/lang/String;");
  void* table = *static_cast<void**>(square);
  torvane::ofs_check_invokevirtual(baseWho, table);
  torvane::ofs_check_invokevirtual(baseWho, nullptr);
  jvm::methodblock other = *baseWho;
  other.fb.name = const_cast<char*>("notWho");
  EXPECT_DEATH(torvane::ofs_check_invokevirtual(&other, table), "illegal invokevirtual");
}

// The transfer declines an invocation at a backward jump other than the
// one its compiled code was made for, and one with a word on its operand
// stack: the interpreter goes on, told so by the environment's
// compiled-code word. Both of the machine's routines (the one for the
// interpreter's callers and the one for a compiled caller's direct call)
// come back intact.
TEST_F(InvokeBindingTest, TheTransferOfARunningInvocationDeclinesAtAnotherJumpOrAFullStack) {
  uint32_t* xv = vm.extendedLinkVector();
  auto* written = reinterpret_cast<uint32_t*>(uintptr_t(xv[jvm::XV_TRANSFER]));
  ASSERT_EQ(*written, uint32_t(uintptr_t(&torvane::interpreter_to_compiled_transfer)));
  void* transfer = reinterpret_cast<void*>(&torvane::interpreter_to_compiled_transfer);
  jvm::methodblock* loopSum = method(calls, "loopSum", "(I)I");
  alignas(4) uint8_t storage[sizeof(torvane::mmi2jit_info) + 8] = {};
  auto* info = reinterpret_cast<torvane::mmi2jit_info*>(storage);
  const uint8_t* jump = loopSum->code + 1;
  info->bwdj_addr_tpentry = uint32_t(uintptr_t(jump));
  auto* record = static_cast<uint32_t*>(loopSum->CompiledCodeInfo);
  ASSERT_NE(record, nullptr);
  const uint32_t before = record[torvane::kMethodRecordTransferWord];
  record[torvane::kMethodRecordTransferWord] = uint32_t(uintptr_t(info));
  const uint32_t words[4] = {10, 0, 0, 7};
  // A slot holding a return address into compiled code, as a gate leaves it.
  void* callerSlot[1] = {reinterpret_cast<void*>(&torvane::ofs_gate_code)};
  struct Case {
    const char* what;
    const uint8_t* position;
    uint32_t words;  // the locals and what the operand stack holds
    bool direct;
  };
  const Case cases[] = {
      {"another jump", loopSum->code, loopSum->nlocals, false},
      {"another jump, compiled caller", loopSum->code, loopSum->nlocals, true},
      {"a word on the stack", jump, loopSum->nlocals + 1u, false},
      {"a word on the stack, compiled caller", jump, loopSum->nlocals + 1u, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_LE(c.words, std::size(words));
    TransferCall call{};
    call.glue.ee = vm.env();
    vm.env()->compiled_code_word = 1;
    if (c.direct) {
      jvm_interpreter_transfer_direct(transfer, loopSum, c.position, words, c.words, 0, &call, callerSlot);
    } else {
      uint64_t result = 0;
      EXPECT_EQ(jvm_interpreter_transfer(transfer, loopSum, c.position, words, c.words, 0, &call, &result, 'I'), 0);
    }
    EXPECT_EQ(vm.env()->compiled_code_word, 0u);
  }
  record[torvane::kMethodRecordTransferWord] = before;
}

// ---------------------------------------------------------------- interface calls

class InterfaceCallTest : public InvokeBindingTest {
 protected:
  // The position of `intf` in the class's interface table.
  int pairOf(jvm::ClassClass* cb, const char* intf) {
    for (int i = 0; i < cb->imethodtable->icount; ++i)
      if (strcmp(cb->imethodtable->itable[i].classdescriptor->name, intf) == 0) return i;
    ADD_FAILURE() << intf;
    return -1;
  }
  int interfaceMethodEntry(jvm::ClassClass* cb, const char* name) {
    jvm::cp_item_type* cp = cb->constantpool;
    for (int i = 1; i < cb->constantpool_count; ++i) {
      if (jvm::cp_tag(cp, i) != jvm::CONSTANT_InterfaceMethodref) continue;
      const char* n = jvm::cp_resolved(cp, i) ? cp[i].mb->fb.name : cp[cp[cp[i].u & 0xFFFF].u >> 16].cp;
      if (strcmp(n, name) == 0) return i;
    }
    ADD_FAILURE() << name;
    return 0;
  }
};

TEST_F(InterfaceCallTest, TheLookupTakesAGoodGuessAndRefreshesAStaleOne) {
  jvm::ClassClass* string = vm.findClass("java/lang/String");
  ASSERT_GE(string->imethodtable->icount, 3);
  void* text = jvm::newStringUtf8(vm.env(), "abc");
  jvm::methodblock* length = method(vm.findClass("java/lang/CharSequence"), "length", "()I");
  jvm::methodblock* stringLength = method(string, "length", "()I");
  const int right = pairOf(string, "java/lang/CharSequence");
  const int wrong = pairOf(string, "java/lang/Comparable");
  static uint8_t guess;
  for (int start : {right, wrong, 200}) {
    SCOPED_TRACE(start);
    guess = uint8_t(start);
    Code code;
    code.mov(EAX, text);
    code.mov(EDX, length);
    code.mov(ECX, &guess);
    code.call(helper(39));
    code.ret();
    EXPECT_EQ(torvane_test_run_code(code.start()), uint32_t(uintptr_t(stringLength)));
    EXPECT_EQ(guess, right);
  }
}

TEST_F(InterfaceCallTest, AReceiverWithoutTheInterfaceFailsWithTheTaggedClasses) {
  void* square = newObject("Objects$Square");
  jvm::methodblock* run = method(vm.findClass("java/lang/Runnable"), "run", "()V");
  uint8_t guess = 0;
  // Slot 39: the classes tagged in ECX and EDX for the thrower.
  runCatching(helper(39), uint32_t(uintptr_t(square)), uint32_t(uintptr_t(&guess)), uint32_t(uintptr_t(run)));
  ASSERT_EQ(gSeen.calls, 1);
  EXPECT_EQ(gSeen.record.ExceptionCode, kIncompatibleClassChange);
  EXPECT_EQ(gSeen.context.Ecx, uint32_t(uintptr_t(run->fb.clazz)) | 2);
  EXPECT_EQ(gSeen.context.Edx, uint32_t(uintptr_t(jvm::objectClass(square))) | 1);
  runCatching(helper(39), 0, uint32_t(uintptr_t(&guess)), uint32_t(uintptr_t(run)));
  ASSERT_EQ(gSeen.calls, 1);
  EXPECT_EQ(gSeen.record.ExceptionCode, kNullPointer);
  jvm::clearPending(vm.env());

  // The lookup of the interface sites raises the error with its message.
  struct Case {
    void* receiver;
    const char* exception;
    const char* message;
  };
  const Case cases[] = {
      {square, "java/lang/IncompatibleClassChangeError",
       "class Objects$Square does not implement interface java.lang.Runnable"},
      {nullptr, "java/lang/NullPointerException", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exception);
    void* slot = nullptr;
    EXPECT_EQ(torvane::jit_lookup_interface_method(&guess, c.receiver, run, nullptr, &slot), nullptr);
    EXPECT_STREQ(pendingClass(), c.exception);
    EXPECT_NE(pendingMessage().find(c.message), std::string::npos) << pendingMessage();
    EXPECT_EQ(vm.env()->last_frame, nullptr);
    jvm::clearPending(vm.env());
  }
}

TEST_F(InterfaceCallTest, AnInterfaceSiteResolvesOnceThenDispatchesByTheGuess) {
  jvm::methodblock* squareArea = method(vm.findClass("Objects$Square"), "area", "()D");
  jvm::methodblock* circleArea = method(vm.findClass("Objects$Circle"), "area", "()D");
  InterpretedEntry squareEntry(squareArea);
  InterpretedEntry circleEntry(circleArea);
  void* square = newObject("Objects$Square");
  setField(square, "side", 3.0);
  void* circle = newObject("Objects$Circle");
  setField(circle, "r", 2.0);
  const int index = interfaceMethodEntry(objects, "area");
  static void* receiver;
  static double area;
  Code code;
  code.byte(0xA1), code.word(uint32_t(uintptr_t(&receiver)));  // mov eax, [receiver]
  code.mov(EBX, objects->constantpool);
  code.mov(EDI, uint32_t(index));
  uint8_t* site = code.call(helper(9));
  uint8_t* data = code.here();
  for (int i = 0; i < torvane::kInterfaceSiteDataBytes; ++i) code.byte(0);
  code.fstpDouble(&area);
  code.ret();
  CompiledMode mode(vm.env());
  struct Case {
    void* object;
    double area;
  };
  for (const Case& c : {Case{square, 9.0}, Case{circle, 12.0}, Case{square, 9.0}}) {
    receiver = c.object;
    area = 0;
    torvane_test_run_code(code.start());
    ASSERT_FALSE(jvm::exceptionOccurred(vm.env())) << pendingClass();
    EXPECT_EQ(area, c.area);
    EXPECT_EQ(Code::target(site), reinterpret_cast<void*>(&torvane::ofs_invokeinterface_quick));
    jvm::methodblock* resolved;
    memcpy(&resolved, data, 4);
    EXPECT_EQ(resolved, objects->constantpool[index].mb);
    EXPECT_EQ(data[4], pairOf(jvm::objectClass(c.object), "Objects$Shape"));
  }
  // A null receiver is thrown at the site.
  receiver = nullptr;
  runCatching(code.start());
  ASSERT_EQ(gSeen.calls, 1);
  EXPECT_EQ(gSeen.record.ExceptionAddress, site);
  EXPECT_STREQ(pendingClass(), "java/lang/NullPointerException");
  jvm::clearPending(vm.env());
}

}  // namespace
