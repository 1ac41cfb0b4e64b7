// The monitor helpers called from a hand-built synchronized compiled frame:
// the lock word moves as the machine's thin locks do, the node goes on and
// off the thread's synchronized-frame chain, the variant's registers and
// x87 values survive, and two threads exclude each other.
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/vm/monitors.h"
#include "jit/torvane/driver/torvane.h"
#include "standins/jvm/vm.h"
#include "sync_fixture.h"
#include "torvane_fixture.h"

#include <atomic>
#include <bit>
#include <chrono>
#include <thread>

namespace {

// One call of a synchronized method: its prologue calls `enter` with EAX the
// object and EDX, ECX and the top fpCount x87 values live; the body is
// `inside`; its epilogue calls `exit` with the return value of exitKind
// (0 none, 1 EAX, 2 EDX:EAX, 3 the top x87 value) live.
struct SyncCall {
  void* enter;
  void* exit;
  void* object;
  // Nonzero makes the stub put its own exception record in the frame, which moves the node down
  // from EBP-8 to EBP-28. It has to agree with the variants in enter and exit.
  uint32_t withTry;
  uint32_t edx, ecx;
  uint32_t fpCount;
  uint32_t exitKind;
  // fp[0] is the top of the x87 stack at the call; only the first fpCount entries are loaded.
  double fp[4];
  uint32_t exitEax, exitEdx;
  double exitFp;
  // Runs between the two helpers with the lock held; null skips the body.
  void (*inside)(SyncCall*);
  void* context;
  // What the helpers answered, and the frame pointer.
  uint32_t eax, edxOut, ecxOut;
  // Stored before enter is called, so the body can work out where its node lies.
  char* ebp;
  double fpOut[4];
  uint32_t retEax, retEdx;
  double retFp;
  // Goes into the exception record at EBP-12, and is read only when withTry is nonzero.
  void* tryHandler;
};
// The assembly below reaches the fields by fixed displacement, so a field added, moved or resized
// must change both. The numbers hold for four-byte pointers: eight words come before fp, hence 32.
static_assert(offsetof(SyncCall, fp) == 32 && offsetof(SyncCall, exitFp) == 72 && offsetof(SyncCall, inside) == 80);
static_assert(offsetof(SyncCall, eax) == 88 && offsetof(SyncCall, ebp) == 100 && offsetof(SyncCall, fpOut) == 104);
static_assert(offsetof(SyncCall, retEax) == 136 && offsetof(SyncCall, retFp) == 144 && offsetof(SyncCall, tryHandler) == 152);

}  // namespace

extern "C" void torvane_test_sync(SyncCall* call);
// These take and return values in registers, not by the C convention the declarations suggest.
// They are declared only so that their addresses can be compared with the helper table.
extern "C" void ofs_enter_sync_method_int01_fp0();
extern "C" void ofs_enter_sync_method_mp_with_try_int2_fp1();
extern "C" void ofs_exit_sync_method_long();
extern "C" void ofs_exit_sync_method_mp_with_try_fp();

// The argument is at ESP+20, above four saved registers and the return address. The x87 values are
// pushed from the last to the first, so fp[0] ends on top and the pops after enter fill fpOut in
// the same order. EAX, EDX and ECX are stored before EDX becomes the loop counter. The body is
// called on a stack aligned to 16 bytes, with the old ESP kept in EBX. The frame's own exception
// record is unlinked before exit is called. A result of kind 3 is popped afterwards, leaving the
// x87 stack as it was found.
asm(R"(
    .text
    .intel_syntax noprefix
    .globl torvane_test_sync
    .type torvane_test_sync, @function
torvane_test_sync:
    push ebx
    push esi
    push edi
    push ebp
    mov esi, [esp+20]
    mov ebp, esp
    sub esp, 32
    mov [esi+100], ebp
    # A method with exception handlers has its own record above the node:
    # the environment at EBP-20, the record at EBP-16.
    cmp dword ptr [esi+12], 0
    je 1f
    mov eax, fs:[0]
    mov [ebp-16], eax
    mov edx, [esi+152]
    mov [ebp-12], edx
    mov dword ptr [ebp-8], 0
    mov eax, [eax-4]
    mov [ebp-20], eax
    lea eax, [ebp-16]
    mov fs:[0], eax
1:  mov ecx, [esi+24]
2:  test ecx, ecx
    jz 3f
    dec ecx
    fld qword ptr [esi+32+ecx*8]
    jmp 2b
3:  mov edx, [esi+16]
    mov ecx, [esi+20]
    mov eax, [esi+8]
    call [esi]
    mov [esi+88], eax
    mov [esi+92], edx
    mov [esi+96], ecx
    xor edx, edx
4:  cmp edx, [esi+24]
    jae 5f
    fstp qword ptr [esi+104+edx*8]
    inc edx
    jmp 4b
5:  cmp dword ptr [esi+80], 0
    je 6f
    mov ebx, esp
    and esp, -16
    sub esp, 12
    push esi
    call [esi+80]
    mov esp, ebx
6:  cmp dword ptr [esi+12], 0
    je 7f
    mov eax, [ebp-16]
    mov fs:[0], eax
7:  mov eax, [esi+64]
    mov edx, [esi+68]
    cmp dword ptr [esi+28], 3
    jne 8f
    fld qword ptr [esi+72]
8:  call [esi+4]
    mov [esi+136], eax
    mov [esi+140], edx
    cmp dword ptr [esi+28], 3
    jne 9f
    fstp qword ptr [esi+144]
9:  mov esp, ebp
    pop ebp
    pop edi
    pop esi
    pop ebx
    ret
    .size torvane_test_sync, .-torvane_test_sync
    .att_syntax prefix
)");

namespace {

using namespace torvane_test;
using torvane::jit_helper_table;

void* helper(int slot) { return reinterpret_cast<void*>(uintptr_t(jit_helper_table[slot])); }
// ints: 0 int01, 1 int2, 2 int3.
int enterSlot(bool mp, bool withTry, int fp, int ints) { return 63 + (2 * mp + withTry) * 15 + 3 * fp + ints; }
// Four return kinds for each mp and withTry pair, directly behind the 60 enter slots 63 to 122.
// With both flags set, kind 3 gives 123 + 8 + 4 + 3 = 138, the last slot.
int exitSlot(bool mp, bool withTry, int kind) { return 123 + 8 * mp + 4 * withTry + kind; }

// A reference to the live header word, so tests both preset it and read it. As the expected values
// show, the low byte holds flags, the next byte the recursion count and the bits above the owner.
uint32_t& lockWord(void* object) { return static_cast<jvm::HObject*>(object)->locknflags; }
uint32_t& allocWord(void* object) { return *jvm::obj_alloc_word(object); }

class MonitorTest : public AttachedMachineTest {
 protected:
  void SetUp() override {
    AttachedMachineTest::SetUp();
    // A fatal failure in the base set-up returns only from that function, so it is tested here
    // before the machine is used.
    if (HasFatalFailure()) return;
    objectClass = vm.findClass("java/lang/Object");
  }
  void* newObject() { return jvm::allocObject(vm.env(), objectClass); }
  // Builds a call of the variants that keep no extra registers or floats and return nothing. The
  // zeroed rest means no body, no x87 values and return kind 0. A test that replaces enter or exit
  // must keep the same withTry.
  SyncCall call(void* object, bool mp = false, bool withTry = false) {
    SyncCall c{};
    c.enter = helper(enterSlot(mp, withTry, 0, 0));
    c.exit = helper(exitSlot(mp, withTry, 0));
    c.object = object;
    c.withTry = withTry;
    c.tryHandler = reinterpret_cast<void*>(&passOnHandler);
    c.context = this;
    return c;
  }
  // The thread's identity already in its place in the lock word, so an expected word is simply
  // id() | count and flags.
  uint32_t id() const { return vm.env()->lock_id; }

  jvm::ClassClass* objectClass = nullptr;
  ScopedCompiledRecord* compiled = nullptr;
};

// Ties the slot arithmetic to real symbols and names: enterSlot(true, true, 1, 1) is 63 + 45 + 3 +
// 1 = 112.
TEST_F(MonitorTest, HelperSlotsHoldTheNamedVariants) {
  EXPECT_EQ(helper(63), reinterpret_cast<void*>(&ofs_enter_sync_method_int01_fp0));
  EXPECT_EQ(helper(enterSlot(true, true, 1, 1)), reinterpret_cast<void*>(&ofs_enter_sync_method_mp_with_try_int2_fp1));
  EXPECT_EQ(helper(125), reinterpret_cast<void*>(&ofs_exit_sync_method_long));
  EXPECT_EQ(helper(138), reinterpret_cast<void*>(&ofs_exit_sync_method_mp_with_try_fp));
  EXPECT_STREQ(torvane::jit_helper_names[112], "ofs_enter_sync_method_mp_with_try_int2_fp1");
  EXPECT_STREQ(torvane::jit_helper_names[138], "ofs_exit_sync_method_mp_with_try_fp");
  for (int slot = 63; slot <= 138; ++slot) EXPECT_NE(jit_helper_table[slot], 0u) << slot;
}

// What one frame of the table test expects to find while its body runs.
struct Inside {
  CompiledRecord* record;
  uint32_t lockWord;
  bool ok = false;
};

// Goes through all 60 enter variants. The return kind (fp + ints) % 4 takes every value within
// each mp and withTry pair, so all 16 exit variants run too.
TEST_F(MonitorTest, EveryVariantKeepsFlagsRegistersFloatsAndTheChain) {
  ScopedCompiledRecord rec(vm.env());
  // Values an inexact save would spoil: a negative zero, the smallest denormal and a quiet NaN
  // with a payload. They are compared as bits because -0.0 equals 0.0 and a NaN does not equal
  // itself.
  const uint64_t floatBits[4] = {std::bit_cast<uint64_t>(1.5), std::bit_cast<uint64_t>(-0.0),
                                 std::bit_cast<uint64_t>(4.9e-324), 0x7FF8000000000123ull};
  void* object = newObject();
  for (int mp = 0; mp < 2; ++mp) {
    for (int withTry = 0; withTry < 2; ++withTry) {
      for (int fp = 0; fp <= 4; ++fp) {
        for (int ints = 0; ints < 3; ++ints) {
          const int kind = (fp + ints) % 4;
          SCOPED_TRACE(testing::Message() << torvane::jit_helper_names[enterSlot(mp, withTry, fp, ints)] << " / "
                                          << torvane::jit_helper_names[exitSlot(mp, withTry, kind)]);
          // Flags only, with owner and count zero: an unlocked object whose flag bits must come
          // through both helpers unchanged.
          lockWord(object) = 0x5A;
          SyncCall c = call(object, mp, withTry);
          c.enter = helper(enterSlot(mp, withTry, fp, ints));
          c.exit = helper(exitSlot(mp, withTry, kind));
          c.edx = 0xEDEDEDED;
          c.ecx = 0xECECECEC;
          c.fpCount = uint32_t(fp);
          for (int i = 0; i < 4; ++i) c.fp[i] = std::bit_cast<double>(floatBits[i]);
          c.exitKind = uint32_t(kind);
          c.exitEax = 0x12345678;
          c.exitEdx = 0x9ABCDEF0;
          c.exitFp = -2.75;
          Inside seen{&rec.record, 0};
          c.context = &seen;
          // The stub takes a plain function pointer, so the lambda captures nothing and finds its
          // state through context.
          c.inside = [](SyncCall* c) {
            auto* seen = static_cast<Inside*>(c->context);
            seen->lockWord = lockWord(c->object);
            // The node is two words, the link to the next node and then the object. Without a try
            // record it fills EBP-8 and EBP-4; with one it sits at EBP-28 and EBP-24, below the
            // environment at EBP-20. The link is null because no other frame is on the chain.
            char* link = c->ebp - (c->withTry ? 28 : 8);
            char* slot = c->ebp - (c->withTry ? 24 : 4);
            seen->ok = seen->record->chain == link && *reinterpret_cast<void**>(link) == nullptr &&
                       *reinterpret_cast<void**>(slot) == c->object;
          };
          torvane_test_sync(&c);
          EXPECT_EQ(seen.lockWord, id() | 0x5A);
          EXPECT_TRUE(seen.ok);
          EXPECT_EQ(lockWord(object), 0x5Au);
          EXPECT_EQ(rec.record.chain, nullptr);
          EXPECT_EQ(c.eax, uint32_t(uintptr_t(object)));
          // The int01 variants promise nothing about EDX, and only int3 keeps ECX as well, so each
          // register is checked just where it counts as live.
          if (ints >= 1) {
            EXPECT_EQ(c.edxOut, 0xEDEDEDEDu);
          }
          if (ints >= 2) {
            EXPECT_EQ(c.ecxOut, 0xECECECECu);
          }
          for (int i = 0; i < fp; ++i) {
            EXPECT_EQ(std::bit_cast<uint64_t>(c.fpOut[i]), floatBits[i]) << i;
          }
          // Kind 2 returns a long in EDX:EAX, so its low half is checked together with kind 1.
          if (kind == 1 || kind == 2) {
            EXPECT_EQ(c.retEax, 0x12345678u);
          }
          if (kind == 2) {
            EXPECT_EQ(c.retEdx, 0x9ABCDEF0u);
          }
          if (kind == 3) {
            EXPECT_EQ(c.retFp, -2.75);
          }
        }
      }
    }
  }
}

// Nested synchronized frames on one object, each body entering the next.
struct Nesting {
  MonitorTest* test = nullptr;
  int depth = 0;
  int limit = 0;
  std::vector<uint32_t> words;  // the lock word seen at each depth
  char* firstLink = nullptr;
  void* secondNext = nullptr;
  CompiledRecord* record = nullptr;
};

// Each level enters the same object again until depth reaches limit. The chain head is the
// innermost node, so at depth 2 the first word of the head must be the link seen at depth 1.
void nestedBody(SyncCall* c) {
  auto* n = static_cast<Nesting*>(c->context);
  ++n->depth;
  n->words.push_back(lockWord(c->object));
  if (n->depth == 1) n->firstLink = static_cast<char*>(n->record->chain);
  if (n->depth == 2) n->secondNext = *static_cast<void**>(n->record->chain);
  if (n->depth < n->limit) {
    // A copy, because the stub writes its results and frame pointer into the call it is given; the
    // shared context still carries the depth.
    SyncCall inner = *c;
    torvane_test_sync(&inner);
  }
}

// The count is the number of entries beyond the first: words[1] shows 1 and words[255] shows 0xFF.
// Entry 257 no longer fits in the byte, which is why limit is 257.
TEST_F(MonitorTest, RecursionCountsTo255ThenTheMachineTakesOver) {
  ScopedCompiledRecord rec(vm.env());
  void* object = newObject();
  lockWord(object) = 0x03;
  Nesting n;
  n.test = this;
  n.limit = 257;
  n.record = &rec.record;
  SyncCall c = call(object);
  c.inside = &nestedBody;
  c.context = &n;
  torvane_test_sync(&c);
  ASSERT_EQ(n.words.size(), 257u);
  EXPECT_EQ(n.words[0], id() | 0x03);
  EXPECT_EQ(n.words[1], id() | 0x0103);
  EXPECT_EQ(n.words[255], id() | 0xFF03);
  EXPECT_EQ(n.words[256] & jvm::kLockOwnerMask, jvm::kInflatedLockId);  // the machine inflated it
  EXPECT_EQ(n.words[256] & 0xFF, 0x03u);
  EXPECT_EQ(n.secondNext, n.firstLink);
  EXPECT_EQ(rec.record.chain, nullptr);
  // Every exit went through: the thread holds the monitor no more.
  EXPECT_FALSE(jvm::monitorExit(vm.env(), object));
  // Clears what the refused exit left pending, so that it does not reach the tear-down.
  jvm::clearPending(vm.env());
}

TEST_F(MonitorTest, ReleaseNotifiesContentionOnlyWhenTheLockIsFreed) {
  ScopedCompiledRecord rec(vm.env());
  void* object = newObject();
  lockWord(object) = 0x5A;
  struct State {
    uint32_t innerWord = 0, afterInner = 0, flagAfterInner = 0;
  } state;
  SyncCall outer = call(object, true);
  // The variant with a result in EAX. exitKind can stay 0, since the stub loads EAX and EDX
  // regardless and looks only for kind 3.
  outer.exit = helper(exitSlot(true, false, 1));
  outer.context = &state;
  outer.inside = [](SyncCall* c) {
    auto* s = static_cast<State*>(c->context);
    SyncCall inner = *c;
    inner.inside = [](SyncCall* i) {
      static_cast<State*>(i->context)->innerWord = lockWord(i->object);
      // Sets the contention mark while both frames hold the lock. The inner exit only lowers the
      // count from 1 to 0 and must leave the mark; the outer exit frees the lock and must clear
      // it.
      allocWord(i->object) |= torvane::kSyncContentionBit;
    };
    torvane_test_sync(&inner);
    s->afterInner = lockWord(c->object);
    s->flagAfterInner = allocWord(c->object) & torvane::kSyncContentionBit;
  };
  torvane_test_sync(&outer);
  EXPECT_EQ(state.innerWord, id() | 0x15A);
  EXPECT_EQ(state.afterInner, id() | 0x5A);  // count back to 0, owner kept
  EXPECT_NE(state.flagAfterInner, 0u);       // no notification on a recursive exit
  EXPECT_EQ(lockWord(object), 0x5Au);
  EXPECT_EQ(allocWord(object) & torvane::kSyncContentionBit, 0u);  // the machine was told
}

TEST_F(MonitorTest, ExitOfAnInflatedLockGoesThroughTheMachine) {
  ScopedCompiledRecord rec(vm.env());
  void* object = newObject();
  uint32_t inside = 0;
  SyncCall c = call(object);
  c.context = &inside;
  // A failed assertion leaves only this lambda; the stub still calls exit, and inside stays 0 for
  // the check below to catch.
  c.inside = [](SyncCall* c) {
    // A timed wait inflates the lock the frame holds.
    ASSERT_TRUE(jvm::monitorWait(jvm::currentEE(), c->object, 1));
    *static_cast<uint32_t*>(c->context) = lockWord(c->object);
  };
  torvane_test_sync(&c);
  EXPECT_EQ(inside & jvm::kLockOwnerMask, jvm::kInflatedLockId);
  EXPECT_EQ(rec.record.chain, nullptr);
  EXPECT_FALSE(jvm::exceptionOccurred(vm.env()));
  EXPECT_FALSE(jvm::monitorExit(vm.env(), object));  // released by the helper
  jvm::clearPending(vm.env());
}

// Two threads run the same synchronized body many times.
struct Shared {
  void* object;
  // Deliberately not atomic: only the monitor protects it, so a lost update shows in the total.
  int counter = 0;
  std::atomic<int> holderIn{0};
  std::atomic<bool> handedOver{false};
  bool sawHandOver = false;
};

// Without exclusion both threads could read 5 and both store 6, losing one increment.
void countingBody(SyncCall* c) {
  auto* s = static_cast<Shared*>(c->context);
  int v = s->counter;
  std::this_thread::yield();  // widens the window a missing exclusion would show in
  s->counter = v + 1;
}

// A fresh call record for each round, with the mp variants. No handler is needed because withTry
// stays 0.
void runCounting(Shared* s, int times) {
  for (int i = 0; i < times; ++i) {
    SyncCall c{};
    c.enter = helper(enterSlot(true, false, 0, 0));
    c.exit = helper(exitSlot(true, false, 0));
    c.object = s->object;
    c.context = s;
    c.inside = &countingBody;
    torvane_test_sync(&c);
  }
}

TEST_F(MonitorTest, TwoThreadsExcludeEachOther) {
  ScopedCompiledRecord rec(vm.env());
  Shared shared;
  shared.object = newObject();
  constexpr int kTimes = 300;
  std::thread other([&] {
    jvm::ExecEnv* ee = jvm::attachThread();
    ASSERT_NE(ee, nullptr);
    {
      // The node chain belongs to a thread, so this one needs its own record, and the inner block
      // ends that record before the thread detaches.
      ScopedCompiledRecord otherRecord(ee);
      while (shared.holderIn.load() == 0) std::this_thread::yield();
      // Blocks in the machine until the holder's exit lets it in.
      SyncCall c{};
      c.enter = helper(enterSlot(true, false, 0, 0));
      c.exit = helper(exitSlot(true, false, 0));
      c.object = shared.object;
      c.context = &shared;
      // handedOver is set before the holder's exit, so a proper entry must see it true; one let in
      // during the holder's sleep would read false.
      c.inside = [](SyncCall* c) {
        auto* s = static_cast<Shared*>(c->context);
        s->sawHandOver = s->handedOver.load();
      };
      torvane_test_sync(&c);
      runCounting(&shared, kTimes);
    }
    jvm::detachThread(ee);
  });
  SyncCall holder = call(shared.object, true);
  holder.context = &shared;
  // holderIn is raised from within the body, so the other thread starts its entry only once the
  // lock is held. The sleep gives it time to arrive and block. The holder waits for nothing from
  // that thread, so a failed attach cannot hang the test.
  holder.inside = [](SyncCall* c) {
    auto* s = static_cast<Shared*>(c->context);
    s->holderIn.store(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    s->handedOver.store(true);
  };
  torvane_test_sync(&holder);
  runCounting(&shared, kTimes);
  // The join comes before the checks because sawHandOver and counter are plain fields the other
  // thread writes, and shared lives on this stack.
  other.join();
  EXPECT_TRUE(shared.sawHandOver);
  EXPECT_EQ(shared.counter, 2 * kTimes);
  EXPECT_EQ(rec.record.chain, nullptr);
}

}  // namespace
