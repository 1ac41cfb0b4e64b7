// The class and initialisation gates called from hand-assembled compiled
// sites: the first pass resolves and retargets or rewrites the site, later
// passes take the quick form or run the rewritten instruction, failures are
// thrown at the site.
#include "jit/torvane/vm/field_sites.h"
#include "jit/torvane/vm/gates.h"
#include "jit/torvane/vm/invoke_sites.h"
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/vm/throwers.h"
#include "jit/torvane/driver/torvane.h"
#include "standins/jvm/execmem.h"
#include "standins/jvm/vm.h"
#include "machine_code.h"
#include "throw_harness.h"
#include "torvane_fixture.h"

#include <bit>
#include <cstring>
#include <array>
#include <atomic>
#include <functional>
#include <thread>

namespace {

using namespace torvane_test;
using torvane::jit_helper_table;


// Fixture for the gate tests. A test assembles a site in a Code buffer, runs it once so that the
// gate resolves and patches it, then inspects the bytes or runs it again. Objects supplies the
// constant pool behind the class entries, so a site's index has meaning only together with that
// pool.
class GateTest : public AttachedMachineTest {
 protected:
  void SetUp() override {
    AttachedMachineTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so its failure has to
    // be checked here before the machine is used.
    if (HasFatalFailure()) return;
    objects = vm.findClass("Objects");
    ASSERT_NE(objects, nullptr);
  }
  // The index of the class entry of Objects' pool that names `name`.
  int classEntry(const char* name) {
    jvm::cp_item_type* cp = objects->constantpool;
    // The scan starts at 1 because entry 0 of a constant pool names nothing, which also leaves 0
    // free as the answer after a failed search. ADD_FAILURE is not fatal, so the caller carries on
    // with that 0.
    for (int i = 1; i < objects->constantpool_count; ++i) {
      if (jvm::cp_tag(cp, i) != jvm::CONSTANT_Class) continue;
      // A resolved entry holds the class itself. An unresolved one holds the pool index of its
      // name in the low 16 bits. Both forms must be read, because an earlier pass through a gate
      // may have resolved the entry.
      const char* n = jvm::cp_resolved(cp, i) ? cp[i].clazz->name : cp[cp[i].u & 0xFFFF].cp;
      if (strcmp(n, name) == 0) return i;
    }
    ADD_FAILURE() << name;
    return 0;
  }
  // A class-test site: EAX the object, ECX Objects' pool, EDX the entry
  // naming `entry`, then the call of the gate in `slot`; answers the call.
  uint8_t* classTestSite(Code& code, void* object, const char* entry, int slot) {
    // The registers are loaded inside the generated code, so each run from its start presents the
    // same operands again. The pointer handed back is the first byte of the call, the address a
    // throw is expected to report.
    code.mov(EAX, object);
    code.mov(ECX, objects->constantpool);
    code.mov(EDX, uint32_t(classEntry(entry)));
    uint8_t* site = code.call(helper(slot));
    code.ret();
    return site;
  }
  // A null object gives an empty name, so a site that answered 0 shows up as a failed string
  // comparison instead of a read through null.
  const char* className(void* object) { return object ? jvm::objectClass(object)->name : ""; }
  const char* pendingClass() { return vm.env()->exc ? jvm::objectClass(vm.env()->exc)->name : ""; }

  jvm::ClassClass* objects = nullptr;
};

TEST_F(GateTest, TheFloatingPointConstantsPrecedeTheHelperTable) {
  auto* bytes = static_cast<uint8_t*>(torvane::get_fp_constants());
  float f[3];
  double d[2];
  // The second copy starts at byte 12, after three 4-byte floats. That is no multiple of 8, so the
  // doubles are copied out rather than read through a double pointer.
  memcpy(f, bytes, 12);
  memcpy(d, bytes + 12, 16);
  EXPECT_EQ(f[0], 0.0f);
  EXPECT_EQ(f[1], 1.0f);
  EXPECT_EQ(f[2], 2.0f);
  EXPECT_EQ(d[0], 0.0);
  EXPECT_EQ(d[1], 1.0);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(torvane::get_ofs_table()), bytes + torvane::kFpConstantBytes);
  EXPECT_EQ(torvane::get_ofs_table(), jit_helper_table);
}

// Both runs start at the top of the same code. The first goes through the gate in slot 10 and the
// second through the retargeted call. The two results must differ, since the quick form has to
// allocate again and not hand back the first object.
TEST_F(GateTest, NewMakesTheObjectThenRetargetsItsCallToTheQuickForm) {
  Code code;
  code.mov(EAX, uint32_t(classEntry("Objects$Square")));
  code.mov(ECX, objects->constantpool);
  code.mov(EDX, 0u);
  code.mov(EBX, objects);
  uint8_t* site = code.call(helper(10));
  code.ret();
  void* first = reinterpret_cast<void*>(uintptr_t(torvane_test_run_code(code.start())));
  EXPECT_STREQ(className(first), "Objects$Square");
  EXPECT_EQ(Code::target(site), reinterpret_cast<void*>(&torvane::ofs_new_quick));
  void* second = reinterpret_cast<void*>(uintptr_t(torvane_test_run_code(code.start())));
  EXPECT_STREQ(className(second), "Objects$Square");
  EXPECT_NE(first, second);
  EXPECT_FALSE(jvm::exceptionOccurred(vm.env()));
}

// A throwing pass must not retarget the call, so the target is compared with the gate afterwards:
// another run would meet the full gate again. The pending exception is cleared at the end because
// it belongs to the shared environment, not to the site.
TEST_F(GateTest, NewOfAnAbstractClassIsThrownAtTheSite) {
  Code code;
  code.mov(EAX, uint32_t(classEntry("Objects$Base")));
  code.mov(ECX, objects->constantpool);
  code.mov(EBX, objects);
  uint8_t* site = code.call(helper(10));
  code.ret();
  ThrowCall c = runCatching(code.start());
  ASSERT_EQ(gSeen.calls, 1);
  EXPECT_EQ(gSeen.record.ExceptionCode, torvane::kExcCodeThrown);
  EXPECT_EQ(gSeen.record.ExceptionAddress, site);
  EXPECT_EQ(c.returned, 0u);
  EXPECT_STREQ(pendingClass(), "java/lang/InstantiationError");
  EXPECT_EQ(Code::target(site), helper(10));  // not retargeted
  jvm::clearPending(vm.env());
}

// Each case assembles its own site, so each one starts at the gate even if an earlier case
// resolved the same entry. The null object answers 0 and still has its call retargeted, so
// patching does not depend on the answer.
TEST_F(GateTest, InstanceTestsAnswerAndTakeTheQuickFormAfterTheFirstPass) {
  void* square = jvm::allocObject(vm.env(), vm.findClass("Objects$Square"));
  struct Case {
    const char* entry;
    void* object;
    uint32_t expected;
  };
  const Case cases[] = {
      {"Objects$Shape", square, 1},
      {"Objects$Base", square, 1},
      {"Objects$Circle", square, 0},
      {"Objects$Circle", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Code code;
    uint8_t* site = classTestSite(code, c.object, c.entry, 12);
    EXPECT_EQ(torvane_test_run_code(code.start()), c.expected);
    EXPECT_EQ(Code::target(site), reinterpret_cast<void*>(&torvane::ofs_instanceof_quick));
    EXPECT_EQ(torvane_test_run_code(code.start()), c.expected);
  }
}

// A passing cast answers the object itself in EAX, before and after the retargeting. The failing
// cast uses a separate site, because one that has already passed no longer calls the gate in slot
// 11.
TEST_F(GateTest, CheckcastPassesOrThrowsAtTheSite) {
  void* square = jvm::allocObject(vm.env(), vm.findClass("Objects$Square"));
  Code pass;
  uint8_t* passSite = classTestSite(pass, square, "Objects$Shape", 11);
  EXPECT_EQ(torvane_test_run_code(pass.start()), uint32_t(uintptr_t(square)));
  EXPECT_EQ(Code::target(passSite), reinterpret_cast<void*>(&torvane::ofs_checkcast_quick));
  EXPECT_EQ(torvane_test_run_code(pass.start()), uint32_t(uintptr_t(square)));

  Code fail;
  uint8_t* failSite = classTestSite(fail, square, "Objects$Circle", 11);
  runCatching(fail.start());
  ASSERT_EQ(gSeen.calls, 1);
  EXPECT_EQ(gSeen.record.ExceptionAddress, failSite);
  EXPECT_STREQ(pendingClass(), "java/lang/ClassCastException");
  jvm::clearPending(vm.env());
}

TEST_F(GateTest, QuickQuickFormsKeepTheLiveFloatingPointValues) {
  void* square = jvm::allocObject(vm.env(), vm.findClass("Objects$Square"));
  jvm::ClassClass* circle = vm.findClass("Objects$Circle");
  // 1e300 is far beyond the float range of about 3.4e38, so spilling it as a float would not give
  // it back. 1.5 is exact in both formats, which allows exact comparisons below. The cells are
  // static because the generated code holds their addresses.
  static double deep = 1e300;   // a double the float cell would lose
  static float shallow = 1.5f;  // spilled second, as a float
  static double top = 0, next = 0;
  // Two live values: the top a double, the next a float; reloaded in reverse.
  const uint32_t descriptor = 0x02400201;
  for (int slot : {154, 155}) {
    SCOPED_TRACE(torvane::jit_helper_names[slot]);
    Code code;
    // The float is loaded first and the double second, which leaves the double on top of the x87
    // stack. The two stores after the call therefore pop the double into top and then the float
    // into next.
    code.fldFloat(&shallow);
    code.fldDouble(&deep);
    code.mov(EAX, square);
    // These forms take the class itself in EDX, unlike classTestSite, which passes a pool index in
    // EDX and the pool in ECX. Here ECX carries the descriptor of the live values.
    code.mov(EDX, slot == 154 ? static_cast<void*>(vm.findClass("Objects$Shape")) : circle);
    code.mov(ECX, descriptor);
    code.call(helper(slot));
    code.fstpDouble(&top);
    code.fstpDouble(&next);
    code.ret();
    // The fstp stores leave EAX alone, so the gate's answer is still the return value: the object
    // for the cast in slot 154, and 0 for the instance test in slot 155 against a class the square
    // does not belong to.
    uint32_t answer = torvane_test_run_code(code.start());
    EXPECT_EQ(answer, slot == 154 ? uint32_t(uintptr_t(square)) : 0u);
    EXPECT_EQ(top, 1e300);
    EXPECT_EQ(next, 1.5);
  }
}

// A class-initialisation site: mov eax, class; mov ecx, 0; S: call stub;
// one byte of padding; mov eax, 0x600D; ret. The stub pushes two words
// around its call of the gate.
struct ClinitSite {
  // The stub follows the site, so its address is unknown when the call is emitted. The call is
  // first aimed at itself and its displacement filled in at the end. Counting bytes, the call
  // starts at 10 and ends at 15 and the stub starts at 22, which gives a displacement of 7.
  explicit ClinitSite(jvm::ClassClass* cb) {
    code.mov(EAX, cb);
    code.mov(ECX, 0u);
    uint8_t* stubCall = code.here();
    code.call(code.here());  // aimed below
    // The padding makes the site six bytes long, the length of the single instruction that later
    // replaces the call.
    code.byte(0x90);
    // The marker is loaded after the site, so a result of 0x600D shows that control came back past
    // it, whatever the gate left in EAX.
    code.mov(EAX, 0x600Du);
    code.ret();
    uint8_t* stub = code.here();
    code.byte(0x52);  // push edx
    code.byte(0x51);  // push ecx
    code.call(helper(153));
    code.byte(0x59);  // pop ecx
    code.byte(0x5A);  // pop edx
    code.ret();
    // A near call counts its displacement from the byte after its five-byte instruction, hence the
    // 5. The copy goes to byte 1, just behind the opcode.
    int32_t disp = int32_t(stub - (stubCall + 5));
    memcpy(stubCall + 1, &disp, 4);
    site = stubCall;
  }
  Code code;
  uint8_t* site = nullptr;
};

TEST_F(GateTest, ClinitSiteRunsTheInitialiserThenBecomesANoOp) {
  jvm::ClassClass* other = vm.findClass("ClassInit$Other");
  ASSERT_NE(other, nullptr);
  // The class must still be uninitialised here, or the first run would prove nothing about the
  // gate running the initialiser.
  ASSERT_FALSE(other->flags & jvm::CCF_Initialized);
  ClinitSite s(other);
  EXPECT_EQ(torvane_test_run_code(s.code.start()), 0x600Du);
  EXPECT_TRUE(other->flags & jvm::CCF_Initialized);
  // These bytes are `lea eax, [eax+0]` with a 32-bit displacement: one six-byte instruction that
  // changes neither registers nor flags and covers the call with its padding.
  const uint8_t noOp[6] = {0x8D, 0x80, 0, 0, 0, 0};
  EXPECT_EQ(memcmp(s.site, noOp, 6), 0);
  EXPECT_EQ(torvane_test_run_code(s.code.start()), 0x600Du);  // straight through
  // A site of an initialised class is rewritten without a call.
  ClinitSite again(other);
  EXPECT_EQ(torvane_test_run_code(again.code.start()), 0x600Du);
  EXPECT_EQ(memcmp(again.site, noOp, 6), 0);
}

TEST_F(GateTest, ThreadsRacingThroughAFreshClinitSiteAllGetThrough) {
  jvm::ClassClass* other = vm.findClass("ClassInit$Other");
  // The class is initialised up front, so the threads compete only over rewriting the site and not
  // over running the initialiser.
  ASSERT_TRUE(jvm::initClass(vm.env(), other));
  for (int round = 0; round < 40; ++round) {
    // A rewritten site no longer reaches the gate, so each round needs a fresh one to bring the
    // race about again. A thread that ran a half-written instruction could not be relied on to
    // arrive at the 0x600D marker.
    ClinitSite s(other);
    const std::array<uint32_t, 2> answers = raceThrough(s.code.start());
    EXPECT_EQ(answers[0], 0x600Du);
    EXPECT_EQ(answers[1], 0x600Du);
    EXPECT_EQ(s.site[0], 0x8D);
  }
}

TEST_F(GateTest, AFailingInitialiserIsThrownAtTheUnchangedSite) {
  jvm::ClassClass* broken = vm.findClass("Objects$Broken");
  ASSERT_NE(broken, nullptr);
  ClinitSite s(broken);
  uint8_t before[6];
  // The bytes are saved before the run because the call's displacement is computed when the site
  // is built. Comparing all six shows that neither the call nor its padding was touched, so the
  // site would still call its stub on a later pass.
  memcpy(before, s.site, 6);
  ThrowCall c = runCatching(s.code.start());
  ASSERT_EQ(gSeen.calls, 1);
  EXPECT_EQ(gSeen.record.ExceptionAddress, s.site);
  EXPECT_EQ(c.returned, 0u);
  EXPECT_STREQ(pendingClass(), "java/lang/ExceptionInInitializerError");
  EXPECT_EQ(memcmp(s.site, before, 6), 0);
  jvm::clearPending(vm.env());
}

TEST_F(GateTest, APatchedCallMayStraddleACacheLine) {
  Code code;
  // Place the call so that its displacement crosses a 64-byte boundary.
  while ((uintptr_t(code.here()) + 3) % 64 != 0) code.byte(0x90);
  // The call now starts at 61 modulo 64, so its displacement fills bytes 62 to 65, two on each
  // side of the boundary. The patch routine is given the return address, site + 5, and the opcode
  // byte must come through unchanged.
  uint8_t* site = code.call(helper(10));
  torvane::jit_patch_call_target(site + 5, reinterpret_cast<void*>(&torvane::ofs_new_quick));
  EXPECT_EQ(Code::target(site), reinterpret_cast<void*>(&torvane::ofs_new_quick));
  EXPECT_EQ(site[0], 0xE8);
}

}  // namespace

namespace {

// A field or static site with its stub: `before` runs first, then the site
// (siteLength bytes: the call and padding), then `after`, then a return.
// The stub pushes EDX, ECX and EAX, loads the index word, the method block
// and a descriptor of no live x87 values, calls the gate; at R1 it pops and
// returns, and the templates follow at R1 + 4.
struct FieldSiteCode {
  // Builds the site, the stub and the templates in one buffer. siteLength must cover the
  // instructions to be written over the call: 6 for one load, 12 for a pair of them, 20 for a pair
  // of immediate stores.
  FieldSiteCode(int gateSlot, uint32_t indexWord, jvm::methodblock* mb, std::initializer_list<uint8_t> templates,
                int siteLength, const std::function<void(Code&)>& before = {},
                const std::function<void(Code&)>& after = {}) {
    if (before) before(code);
    // The call is aimed at itself until the stub's address is known; the constructor's last lines
    // set the real displacement.
    site = code.call(code.here());
    for (int i = 5; i < siteLength; ++i) code.byte(0x90);
    if (after) after(code);
    code.ret();
    uint8_t* stub = code.here();
    code.byte(0x52);
    code.byte(0x51);
    code.byte(0x50);
    // The pushes come first because EAX and EDX may carry the object or the value to be stored.
    // The gate's own arguments then overwrite the registers, and the pops at R1 bring the site's
    // values back.
    code.mov(EAX, indexWord);
    code.mov(EBX, mb);
    code.mov(ECX, 0u);
    code.call(helper(gateSlot));
    // Pop eax, pop ecx, pop edx and ret undo the pushes in reverse order. They take four bytes,
    // which is what puts the templates at R1 + 4; another instruction here would move them.
    for (uint8_t b : {0x58, 0x59, 0x5A, 0xC3}) code.byte(b);
    this->templates = code.here();
    for (uint8_t b : templates) code.byte(b);
    int32_t disp = int32_t(stub - (site + 5));
    memcpy(site + 1, &disp, 4);
  }
  // In the six-byte forms the opcode and the addressing byte come first, so the operand starts at
  // byte 2. For the second instruction of a pair it starts at 6 + 2 = 8.
  uint32_t operand(int at = 2) const {
    uint32_t v;
    memcpy(&v, site + at, 4);
    return v;
  }
  Code code;
  uint8_t* site = nullptr;
  uint8_t* templates = nullptr;  // R1 + 4
};

// Adds field lookups and a code trace to GateTest. Sites pass `main` as the calling method unless
// the field reference sits in another class's pool; then a method of that class is passed.
class FieldSiteTest : public GateTest {
 protected:
  void SetUp() override {
    // The variable is set before the base SetUp so that it is already in place when the compiler
    // is attached.
    env.set("DARU_CODEFILE", dir.file("code.txt"));
    GateTest::SetUp();
    // Running the initialiser first gives the statics the values the reads expect, such as 1 << 50
    // in big and 0.75 in ratio, and keeps class initialisation out of the tests that are not about
    // it.
    ASSERT_TRUE(jvm::initClass(vm.env(), objects));
    main = vm.findMethod(objects, "main", "([Ljava/lang/String;)V");
    ASSERT_NE(main, nullptr);
  }
  // The index of the field reference of cb's pool that names `name`.
  int fieldEntry(jvm::ClassClass* cb, const char* name) {
    jvm::cp_item_type* cp = cb->constantpool;
    for (int i = 1; i < cb->constantpool_count; ++i) {
      if (jvm::cp_tag(cp, i) != jvm::CONSTANT_Fieldref) continue;
      // An unresolved field reference takes two steps: its low 16 bits lead to the name-and-type
      // entry, and the high 16 bits of that entry lead to the name. A resolved one points straight
      // at the field block.
      const char* n = jvm::cp_resolved(cp, i) ? cp[i].fb->name : cp[cp[cp[i].u & 0xFFFF].u >> 16].cp;
      if (strcmp(n, name) == 0) return i;
    }
    ADD_FAILURE() << name;
    return 0;
  }
  jvm::fieldblock* field(jvm::ClassClass* cb, int index) {
    // Answers null as long as the entry is unresolved, so tests ask for the field block after a
    // run through the gate rather than before it.
    return jvm::cp_resolved(cb->constantpool, index) ? cb->constantpool[index].fb : nullptr;
  }
  jvm::methodblock* main = nullptr;
};

TEST_F(FieldSiteTest, StaticReadsBecomeTheFinalInstructions) {
  const int counter = fieldEntry(objects, "counter");
  const int big = fieldEntry(objects, "big");
  const int ratio = fieldEntry(objects, "ratio");
  static uint32_t high = 0;
  static double value = 0;
  {
    // The template is `mov eax, [address]` with a zero address, which the gate replaces with that
    // of the field's cell.
    FieldSiteCode s(2, uint32_t(counter), main, {0x8B, 0x05, 0, 0, 0, 0}, 6);
    EXPECT_EQ(torvane_test_run_code(s.code.start()), 0u);
    jvm::fieldblock* fb = field(objects, counter);
    ASSERT_NE(fb, nullptr);
    // The cell is changed behind the site's back. Reading 77 on the next run shows that the
    // instruction loads from memory and does not carry a value captured while resolving.
    fb->u.static_value = 77;
    EXPECT_EQ(torvane_test_run_code(s.code.start()), 77u);
    EXPECT_EQ(s.site[0], 0x8B);
    EXPECT_EQ(s.site[1], 0x05);
    EXPECT_EQ(s.operand(), uint32_t(uintptr_t(&fb->u.static_value)));
  }
  {
    // Stores EDX after the site, since the run itself answers only EAX, the low word.
    auto storeHigh = [](Code& c) { c.byte(0x89), c.byte(0x15), c.word(uint32_t(uintptr_t(&high))); };
    FieldSiteCode pair(2, uint32_t(big), main, {0x8B, 0x05, 0, 0, 0, 0, 0x8B, 0x15, 0, 0, 0, 0}, 12, {}, storeHigh);
    jvm::fieldblock* fb = field(objects, big);
    EXPECT_EQ(torvane_test_run_code(pair.code.start()), 0u);  // 1 << 50
    // Bit 50 of the long is bit 50 - 32 = 18 of its high word, and the low word is 0. One run is
    // enough to see this, so the pass that resolves the field also delivers its value.
    EXPECT_EQ(high, 1u << 18);
    ASSERT_NE(fb, nullptr);
    // A long is reached through static_address, whereas the int above lives in static_value inside
    // the field block itself. The second load's operand must be four bytes further on, at the high
    // word.
    EXPECT_EQ(pair.operand(2), uint32_t(uintptr_t(fb->u.static_address)));
    EXPECT_EQ(pair.operand(8), uint32_t(uintptr_t(fb->u.static_address)) + 4);
    EXPECT_EQ(pair.site[6], 0x8B);
    EXPECT_EQ(pair.site[7], 0x15);
    // Only the low word wanted: six bytes rewritten, the rest left alone.
    FieldSiteCode low(2, uint32_t(big) | torvane::kIndexLowWordOnly, main,
                      {0x8B, 0x05, 0, 0, 0, 0, 0x8B, 0x15, 0, 0, 0, 0}, 12);
    torvane_test_run_code(low.code.start());
    EXPECT_EQ(low.site[0], 0x8B);
    const uint8_t padding[6] = {0x90, 0x90, 0x90, 0x90, 0x90, 0x90};
    EXPECT_EQ(memcmp(low.site + 6, padding, 6), 0);
  }
  {
    // The template is an x87 load, so the value arrives on the floating-point stack. The store
    // after the site saves it and also pops it, leaving that stack empty on return.
    auto storeDouble = [](Code& c) { c.fstpDouble(&value); };
    FieldSiteCode s(2, uint32_t(ratio), main, {0xDD, 0x05, 0, 0, 0, 0}, 6, {}, storeDouble);
    torvane_test_run_code(s.code.start());
    EXPECT_EQ(value, 0.75);
    EXPECT_EQ(s.site[0], 0xDD);
  }
}

TEST_F(FieldSiteTest, TheCodeTraceShowsEachModification) {
  const int counter = fieldEntry(objects, "counter");
  FieldSiteCode s(2, uint32_t(counter), main, {0x8B, 0x05, 0, 0, 0, 0}, 6);
  torvane_test_run_code(s.code.start());
  torvane_test_run_code(s.code.start());  // rewritten: no second entry
  char expected[512];
  const uint32_t address = s.operand();
  // The trace prints the modified code in memory order, so the address appears with its low byte
  // first: 0x12345678 would be shown as 8b0578563412. The cp value is where the templates lie and
  // target_cp is the site.
  snprintf(expected, sizeof expected,
           "----- Code Modification Start for GETSTATIC at index=%d cp=%8x target_cp=%8x -----\n"
           " Code modified as 8b05%02x%02x%02x%02x\n"
           "---------- Code Modification End ---------\n",
           counter, unsigned(uintptr_t(s.templates)), unsigned(uintptr_t(s.site)), address & 0xFF, (address >> 8) & 0xFF,
           (address >> 16) & 0xFF, address >> 24);
  std::string text = readText(dir.file("code.txt"));
  EXPECT_NE(text.find(expected), std::string::npos) << text;
  ASSERT_NE(text.find("Entering _daru_ResolveClassConstant_getstatic"), std::string::npos);
  // The first entry carrying this index must also be the last entry of any index, which proves
  // that the second run added none.
  EXPECT_EQ(text.find("Entering _daru_ResolveClassConstant_getstatic index:" + std::to_string(counter) + " cp:"),
            text.rfind("Entering _daru_ResolveClassConstant_getstatic"));
}

TEST_F(FieldSiteTest, StaticWritesOfRegistersAndImmediates) {
  const int counter = fieldEntry(objects, "counter");
  const int big = fieldEntry(objects, "big");
  auto registers = [](uint32_t eax, uint32_t edx) {
    // The inner lambda captures the two values by copy, because it runs after the outer call's
    // parameters are gone.
    return [eax, edx](Code& c) { c.mov(EAX, eax), c.mov(EDX, edx); };
  };
  FieldSiteCode fromRegister(3, uint32_t(counter), main, {0x89, 0x05, 0, 0, 0, 0}, 6, registers(123, 0));
  torvane_test_run_code(fromRegister.code.start());
  jvm::fieldblock* fb = field(objects, counter);
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(fb->u.static_value, 123u);
  // `mov [address], imm32` has its operand at byte 2 and its immediate at byte 6, ten bytes in
  // total. The immediate is already in the template, low byte first, so 44 33 22 11 stores
  // 0x11223344 and the gate has only the address to supply.
  FieldSiteCode immediate(3, uint32_t(counter), main, {0xC7, 0x05, 0, 0, 0, 0, 0x44, 0x33, 0x22, 0x11}, 10);
  torvane_test_run_code(immediate.code.start());
  EXPECT_EQ(fb->u.static_value, 0x11223344u);
  // EAX goes to the low word and EDX to the high word, so both must survive the stub's use of the
  // registers for the value to come out as 0x123456789ABCDEF0.
  FieldSiteCode pair(3, uint32_t(big), main, {0x89, 0x05, 0, 0, 0, 0, 0x89, 0x15, 0, 0, 0, 0}, 12,
                     registers(0x9ABCDEF0, 0x12345678));
  torvane_test_run_code(pair.code.start());
  int64_t value;
  memcpy(&value, field(objects, big)->u.static_address, 8);
  EXPECT_EQ(value, 0x123456789ABCDEF0);
  // Two ten-byte stores: the first puts 2 in the low word and the second puts 1 in the high word,
  // which together read 0x100000002.
  FieldSiteCode immediatePair(
      3, uint32_t(big), main,
      {0xC7, 0x05, 0, 0, 0, 0, 0x02, 0, 0, 0, 0xC7, 0x05, 0, 0, 0, 0, 0x01, 0, 0, 0}, 20);
  torvane_test_run_code(immediatePair.code.start());
  memcpy(&value, field(objects, big)->u.static_address, 8);
  EXPECT_EQ(value, 0x100000002);
}

TEST_F(FieldSiteTest, AStringSiteIsSkippedOnceItsConstantIsResolved) {
  jvm::cp_item_type* cp = objects->constantpool;
  int index = 0;
  for (int i = 1; i < objects->constantpool_count && !index; ++i) {
    // Only an unresolved string will do, since the test has to watch the gate resolve it.
    if (jvm::cp_tag(cp, i) == jvm::CONSTANT_String && !jvm::cp_resolved(cp, i)) index = i;
  }
  ASSERT_NE(index, 0);
  ASSERT_TRUE(jvm::initClass(vm.env(), vm.findClass("java/lang/String")));  // as in any running program
  // mov eax, 0x77; jmp short +0; P: the 23-byte sequence ending in the call
  // of the gate; R1: three times inc eax; R1 + 3: ret.
  Code code;
  code.mov(EAX, 0x77u);
  // A short jump with displacement 0 simply falls into the sequence. Once the constant is
  // resolved, that one displacement byte is all that has to change for the sequence to be skipped.
  code.byte(0xEB);
  code.byte(0x00);
  uint8_t* sequence = code.here();
  code.mov(EAX, uint32_t(index));
  code.mov(EBX, main);
  code.mov(ECX, 0u);
  for (int i = 0; i < 3; ++i) code.byte(0x90);
  code.call(helper(0));
  uint8_t* r1 = code.here();
  // Each 0x40 is a one-byte `inc eax`. On the first run they turn the gate's answer of 1 into 4. A
  // run that skips them keeps 0x77, so the result tells which path was taken.
  for (int i = 0; i < 3; ++i) code.byte(0x40);
  code.ret();
  ASSERT_EQ(r1 - sequence, 23);
  EXPECT_EQ(torvane_test_run_code(code.start()), 4u);  // the gate answered 1
  EXPECT_TRUE(jvm::cp_resolved(cp, index));
  EXPECT_STREQ(className(cp[index].p), "java/lang/String");
  // The displacement counts from the start of the sequence: 23 bytes of sequence plus the three
  // increments make 26, which lands on the ret.
  EXPECT_EQ(sequence[-1], 26);
  EXPECT_EQ(torvane_test_run_code(code.start()), 0x77u);  // straight past the sequence
}

TEST_F(FieldSiteTest, AnUnusedStaticReadInitialisesTheClassAndBecomesANoOp) {
  jvm::ClassClass* lazy = vm.findClass("Objects$Lazy");
  ASSERT_FALSE(lazy->flags & jvm::CCF_Initialized);
  // The flag is combined with the pool index in one word. With the value unused, initialising the
  // class is the only effect the read still has, so no load is written into the site.
  FieldSiteCode s(2, uint32_t(fieldEntry(objects, "value")) | torvane::kIndexValueUnused, main,
                  {0x8B, 0x05, 0, 0, 0, 0}, 6);
  torvane_test_run_code(s.code.start());
  EXPECT_TRUE(lazy->flags & jvm::CCF_Initialized);
  const uint8_t noOp[6] = {0x8D, 0x80, 0, 0, 0, 0};
  EXPECT_EQ(memcmp(s.site, noOp, 6), 0);
}

TEST_F(FieldSiteTest, InstanceFieldsAreAddressedFromTheObject) {
  jvm::ClassClass* square = vm.findClass("Objects$Square");
  jvm::methodblock* area = vm.findMethod(square, "area", "()D");
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(jvm::initClass(vm.env(), square));  // as `new` leaves it
  void* object = jvm::allocObject(vm.env(), square);
  // The cell starts at -1 so that the 0.0 of a freshly allocated object can be told from a store
  // that did not happen.
  static double value = -1;
  FieldSiteCode s(
      4, uint32_t(fieldEntry(square, "side")), area, {0xDD, 0x80, 0, 0, 0, 0}, 6,
      [object](Code& c) { c.mov(EAX, object); }, [](Code& c) { c.fstpDouble(&value); });
  torvane_test_run_code(s.code.start());
  EXPECT_EQ(value, 0.0);
  jvm::fieldblock* fb = field(square, fieldEntry(square, "side"));
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(s.operand(), fb->u.offset + torvane::kFieldOffsetInObject);
  const double side = 2.5;
  // The field is written through the offset found in the rewritten instruction, so the next run
  // reads 2.5 only if that offset really addresses the field within the object.
  memcpy(static_cast<char*>(object) + s.operand(), &side, 8);
  torvane_test_run_code(s.code.start());
  EXPECT_EQ(value, 2.5);
}

// Where the emitter gives data operands a ds prefix, the site is written
// from the template without it.
TEST_F(FieldSiteTest, APrefixedInstanceTemplateIsWrittenWithoutItsPrefix) {
  jvm::ClassClass* square = vm.findClass("Objects$Square");
  jvm::methodblock* area = vm.findMethod(square, "area", "()D");
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(jvm::initClass(vm.env(), square));
  void* object = jvm::allocObject(vm.env(), square);
  static double value = -1;
  const int savedOs = torvane::gStart.osType;
  torvane::gStart.osType = 2;
  // The template is seven bytes, a 0x3E prefix and a six-byte load, while the site has room for
  // six. The gate must leave out the prefix for the rest to fit.
  FieldSiteCode s(
      4, uint32_t(fieldEntry(square, "side")), area, {0x3E, 0xDD, 0x80, 0, 0, 0, 0}, 6,
      [object](Code& c) { c.mov(EAX, object); }, [](Code& c) { c.fstpDouble(&value); });
  const double side = 1.5;
  jvm::fieldblock* fb = nullptr;
  torvane_test_run_code(s.code.start());
  // The global is restored before the assertions, because a failing ASSERT returns at once and
  // would leave the setting changed for later tests. The second run below no longer needs it, as
  // the site is already rewritten.
  torvane::gStart.osType = savedOs;
  fb = field(square, fieldEntry(square, "side"));
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(s.site[0], 0xDD);
  EXPECT_EQ(s.site[1], 0x80);
  EXPECT_EQ(s.operand(), fb->u.offset + torvane::kFieldOffsetInObject);
  memcpy(static_cast<char*>(object) + s.operand(), &side, 8);
  torvane_test_run_code(s.code.start());
  EXPECT_EQ(value, 1.5);
}

TEST_F(FieldSiteTest, AFinalFieldOfAnotherClassIsNotWritten) {
  jvm::ClassClass* circle = vm.findClass("Objects$Circle");
  jvm::methodblock* label = vm.findMethod(circle, "label", "()Ljava/lang/String;");
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(jvm::initClass(vm.env(), circle));
  // The reference sits in Circle's pool and the calling method is Circle's, but the message below
  // names Objects$Base as the owner of the field. No object is loaded into EAX, since the throw
  // has to come before any store.
  FieldSiteCode s(5, uint32_t(fieldEntry(circle, "name")), label, {0x89, 0x80, 0, 0, 0, 0}, 6);
  runCatching(s.code.start());
  ASSERT_EQ(gSeen.calls, 1);
  EXPECT_EQ(gSeen.record.ExceptionAddress, s.site);
  EXPECT_STREQ(pendingClass(), "java/lang/IllegalAccessError");
  EXPECT_EQ(s.site[0], 0xE8);
  EXPECT_NE(vm.takePendingException().find("Objects$Base: field name is final"), std::string::npos);
}

TEST_F(FieldSiteTest, AStaticFieldAtAnInstanceSiteIsAnIncompatibleClassChange) {
  const int counter = fieldEntry(objects, "counter");
  FieldSiteCode s(4, uint32_t(counter), main, {0x8B, 0x80, 0, 0, 0, 0}, 6);
  runCatching(s.code.start());
  ASSERT_EQ(gSeen.calls, 1);
  EXPECT_EQ(gSeen.record.ExceptionCode, 0xE0000007u);
  EXPECT_EQ(gSeen.record.ExceptionAddress, s.site);
  // ECX holds the kind of mismatch, 0 for a field access as against 2 for an invocation, and EDX
  // holds the resolved field block.
  EXPECT_EQ(gSeen.context.Ecx, 0u);
  EXPECT_EQ(gSeen.context.Edx, uint32_t(uintptr_t(field(objects, counter))));
  EXPECT_EQ(s.site[0], 0xE8);
}

TEST_F(FieldSiteTest, ThreadsRacingThroughAFreshSiteReadTheSameValue) {
  const int counter = fieldEntry(objects, "counter");
  for (int round = 0; round < 30; ++round) {
    FieldSiteCode s(2, uint32_t(counter), main, {0x8B, 0x05, 0, 0, 0, 0}, 6);
    // In the first round the entry may still be unresolved, so there is no cell to set and the
    // test can only ask that both threads agree. Later rounds find it resolved, store 5 and expect
    // exactly that.
    if (jvm::fieldblock* fb = field(objects, counter)) fb->u.static_value = 5;
    const std::array<uint32_t, 2> answers = raceThrough(s.code.start());
    EXPECT_EQ(answers[0], round ? 5u : answers[1]);
    EXPECT_EQ(answers[1], answers[0]);
    EXPECT_EQ(s.site[0], 0x8B);
  }
}

}  // namespace

namespace {

// A static or non-virtual invocation site and its stub (invoke_sites.h):
// R1 pops and returns, R1 + 3 is `mov eax, imm32; ret`, so a site bound to
// a method that is not compiled yet answers that method's block.
struct InvokeSiteCode {
  // No padding is needed, because this site stays a call and only its target changes. The call
  // takes five bytes and the ret one, so the stub starts at 6 and the first displacement is 6 - 5
  // = 1.
  InvokeSiteCode(uint32_t indexWord, jvm::methodblock* mb) {
    site = code.call(code.here());
    code.ret();
    uint8_t* stub = code.here();
    code.byte(0x51);
    code.byte(0x52);
    code.mov(EAX, indexWord);
    code.mov(EBX, mb);
    code.call(helper(8));
    r1 = code.here();
    // Pop edx, pop ecx and ret take three bytes, which fixes the stub entry at R1 + 3. The zero
    // loaded there is a placeholder for the method block.
    for (uint8_t b : {0x5A, 0x59, 0xC3}) code.byte(b);
    code.mov(EAX, 0u);
    code.ret();
    int32_t disp = int32_t(stub - (site + 5));
    memcpy(site + 1, &disp, 4);
  }
  Code code;
  uint8_t* site = nullptr;
  uint8_t* r1 = nullptr;
};

// Adds method lookups and the check shared by the sites that meet a static method where an
// instance method is due.
class InvokeSiteTest : public FieldSiteTest {
 protected:
  int methodEntry(jvm::ClassClass* cb, const char* name) {
    jvm::cp_item_type* cp = cb->constantpool;
    for (int i = 1; i < cb->constantpool_count; ++i) {
      if (jvm::cp_tag(cp, i) != jvm::CONSTANT_Methodref) continue;
      // The same two-step lookup as in fieldEntry, for method references: an unresolved entry
      // leads through its name-and-type entry to the name.
      const char* n = jvm::cp_resolved(cp, i) ? cp[i].mb->fb.name : cp[cp[cp[i].u & 0xFFFF].u >> 16].cp;
      if (strcmp(n, name) == 0) return i;
    }
    ADD_FAILURE() << name;
    return 0;
  }
  // Runs code whose site meets the static method of Objects' pool entry
  // `index` where an instance method is due: the incompatible class change
  // of an invocation (kind 2) with the resolved method block, raised at `at`.
  void expectStaticMethodThrownAt(const Code& code, const void* at, int index) {
    runCatching(code.start());
    ASSERT_EQ(gSeen.calls, 1);
    EXPECT_EQ(gSeen.record.ExceptionCode, 0xE0000007u);
    EXPECT_EQ(gSeen.record.ExceptionAddress, at);
    EXPECT_EQ(gSeen.context.Ecx, 2u);
    // The method block is read from the pool after the run, when the gate has resolved the entry
    // even though it went on to throw.
    EXPECT_EQ(gSeen.context.Edx, uint32_t(uintptr_t(objects->constantpool[index].mb)));
  }
};

TEST_F(InvokeSiteTest, AStaticCallIsBoundToTheStubEntryOrTheCompiledCode) {
  // The flag marks the site as a static invocation. The same pool entry without it stands for a
  // non-virtual call, which is how the next test provokes its error.
  const uint32_t index = uint32_t(methodEntry(objects, "tryFinally")) | torvane::kIndexStaticInvocation;
  jvm::methodblock* tryFinally = vm.findMethod(objects, "tryFinally", "()Ljava/lang/String;");
  ASSERT_NE(tryFinally, nullptr);
  InvokeSiteCode interpreted(index, main);
  EXPECT_EQ(torvane_test_run_code(interpreted.code.start()), uint32_t(uintptr_t(tryFinally)));
  EXPECT_EQ(Code::target(interpreted.site), interpreted.r1 + 3);

  Code compiled;
  compiled.mov(EAX, 0xC0DEu);
  compiled.ret();
  // Both the code pointer and the access flag are set, to present the method as compiled. A new
  // site is then needed, because the first one is already bound to its stub entry.
  tryFinally->CompiledCode = compiled.start();
  tryFinally->fb.access |= jvm::ACC_MACHINE_COMPILED;
  InvokeSiteCode bound(index, main);
  EXPECT_EQ(torvane_test_run_code(bound.code.start()), 0xC0DEu);
  EXPECT_EQ(Code::target(bound.site), compiled.start());
  // Flag and pointer are put back before the function ends, so the method does not go on referring
  // to code owned by this test.
  tryFinally->fb.access &= uint16_t(~jvm::ACC_MACHINE_COMPILED);
  tryFinally->CompiledCode = nullptr;
}

TEST_F(InvokeSiteTest, AStaticMethodAtANonVirtualSiteIsAnIncompatibleClassChange) {
  const int index = methodEntry(objects, "tryFinally");
  InvokeSiteCode s(uint32_t(index), main);
  expectStaticMethodThrownAt(s.code, s.site, index);
}

}  // namespace

namespace {

// A lazy virtual site (invoke_sites.h) with the receiver in EAX, its method
// table in EDI and ESI for the method block: the short jump and header, then `push
// eax; push ebx; mov eax, index; mov ebx, method block; call
// ofs_invokevirtual`, at R1 `pop ebx; pop eax`, the 32-byte dispatch area
// and `ret`. The receiver comes from `receiver`.
struct VirtualSiteCode {
  VirtualSiteCode(uint32_t index, jvm::methodblock* mb, void* const* receiver) {
    // The code holds the address of the receiver variable, not the receiver, so a test can send
    // different objects through one site. This is why the variables are static.
    code.byte(0xA1), code.word(uint32_t(uintptr_t(receiver)));  // mov eax, [receiver]
    code.byte(0x85), code.byte(0xC0);                            // test eax, eax
    // With a null receiver the jump skips the two-byte load of EDI, so the prologue does not read
    // through null and control still reaches the site.
    code.byte(0x74), code.byte(2);                               // jz over the load
    code.byte(0x8B), code.byte(0x38);                            // mov edi, [eax]
    // The displacement 4 skips just the header bytes and leads to the pushes and the gate call. It
    // is the byte at header[-1], which the first successful pass changes.
    code.byte(0xEB), code.byte(4);
    header = code.here();
    for (uint8_t b : {6, 7, 6, 0}) code.byte(b);
    code.byte(0x50), code.byte(0x53);
    code.mov(EAX, index);
    code.mov(EBX, mb);
    gateCall = code.call(helper(6));
    r1 = code.here();
    code.byte(0x5B), code.byte(0x58);
    // The dispatch area is filled with breakpoint instructions, so reaching it before the gate has
    // written the dispatch would trap.
    for (int i = 0; i < torvane::kVirtualDispatchBytes; ++i) code.byte(0xCC);
    code.ret();
  }
  Code code;
  uint8_t* header = nullptr;
  uint8_t* gateCall = nullptr;
  uint8_t* r1 = nullptr;
};

// Compiled code of a method for the time of a test: `mov eax, answer; ret`.
class FakeCompiled {
 public:
  // The old pointer is saved before it is overwritten, and the destructor puts it back while code_
  // still exists. Only CompiledCode is touched; the access flags stay as they are.
  FakeCompiled(jvm::methodblock* mb, uint32_t answer) : mb_(mb), saved_(mb->CompiledCode) {
    code_.mov(EAX, answer);
    code_.ret();
    mb->CompiledCode = code_.start();
  }
  ~FakeCompiled() { mb_->CompiledCode = saved_; }

 private:
  jvm::methodblock* mb_;
  void* saved_;
  Code code_;
};

class VirtualSiteTest : public InvokeSiteTest {};

TEST_F(VirtualSiteTest, TheFirstPassWritesTheDispatchThenTheJumpLeadsStraightToIt) {
  FakeCompiled squareWho(vm.findMethod(vm.findClass("Objects$Square"), "who", "()Ljava/lang/String;"), 1);
  FakeCompiled baseWho(vm.findMethod(vm.findClass("Objects$Base"), "who", "()Ljava/lang/String;"), 2);
  static void* receiver;
  VirtualSiteCode s(uint32_t(methodEntry(objects, "who")), main, &receiver);
  void* square = jvm::allocObject(vm.env(), vm.findClass("Objects$Square"));
  void* circle = jvm::allocObject(vm.env(), vm.findClass("Objects$Circle"));
  struct Case {
    void* object;
    uint32_t answer;
  };
  // Square has its own `who` and Circle uses the one of Base, so one site must give both answers.
  // Going back to the square shows that the dispatch follows each receiver and is not bound to the
  // class seen first.
  for (const Case& c : {Case{square, 1}, Case{circle, 2}, Case{square, 1}}) {
    receiver = c.object;
    EXPECT_EQ(torvane_test_run_code(s.code.start()), c.answer);
    // The displacement counts from the header: 4 bytes of header, 2 of pushes, two 5-byte loads
    // and a 5-byte call put R1 at 21, so the jump becomes 23. It lands behind the two pops because
    // a direct pass has pushed nothing.
    EXPECT_EQ(s.header[-1], s.r1 + 2 - s.header);
  }
  EXPECT_FALSE(jvm::exceptionOccurred(vm.env()));
}

TEST_F(VirtualSiteTest, AMethodOfObjectDispatchesArraysThroughObjectsTable) {
  FakeCompiled getClass(vm.findMethod(vm.findClass("java/lang/Object"), "getClass", "()Ljava/lang/Class;"), 3);
  static void* receiver;
  VirtualSiteCode s(uint32_t(methodEntry(objects, "getClass")), main, &receiver);
  // The array goes first, so it is the receiver on the pass that writes the dispatch. The ordinary
  // object then has to get the same answer through the code written for it.
  for (void* object : {jvm::allocObjectArray(vm.env(), objects, 3),
                       jvm::allocObject(vm.env(), vm.findClass("Objects$Square"))}) {
    receiver = object;
    EXPECT_EQ(torvane_test_run_code(s.code.start()), 3u);
  }
}

TEST_F(VirtualSiteTest, AStaticMethodAtAVirtualSiteIsAnIncompatibleClassChange) {
  static void* receiver;
  const int index = methodEntry(objects, "tryFinally");
  VirtualSiteCode s(uint32_t(index), main, &receiver);
  // The receiver is still null here, so the error comes from the resolved method alone. It is
  // reported at the gate's call, and the displacement left at 4 means another run would reach the
  // gate again.
  expectStaticMethodThrownAt(s.code, s.gateCall, index);
  EXPECT_EQ(s.header[-1], 4);
}

}  // namespace
