// The gate routine of a method without compiled code: its bytes, the entry
// it gives the method and the flag it clears.
#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/torvane/vm/gen_gate.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint32_t word(const uint8_t* p) {
  uint32_t v;
  memcpy(&v, p, 4);
  return v;
}

// The helper slots the gate jumps to, set for the test and put back after.
struct HelperSlots {
  uint32_t saved[2];
  HelperSlots(uint32_t gate, uint32_t backpatchGate) {
    memcpy(saved, &torvane::jit_helper_table[147], sizeof saved);
    torvane::jit_helper_table[147] = gate;
    torvane::jit_helper_table[148] = backpatchGate;
  }
  ~HelperSlots() { memcpy(&torvane::jit_helper_table[147], saved, sizeof saved); }
};

// A method block of its own class with a gate area from code memory.
struct GatedMethod {
  jvm::methodblock mb{};
  jvm::ClassClass cb{};
  uint8_t* area = static_cast<uint8_t*>(torvane::jit_code_alloc(torvane::kGateAreaSize));
  explicit GatedMethod(uint16_t access = 0) {
    cb.name = const_cast<char*>("p/Gated");
    mb.fb.clazz = &cb;
    mb.fb.name = const_cast<char*>("run");
    mb.fb.signature = const_cast<char*>("()V");
    mb.fb.access = access;
    mb.gate_area = area;
  }
  ~GatedMethod() { torvane::jit_code_free(area); }
};

TEST(GenGate, TwoPushJumpPairsAroundTheEntry) {
  const HelperSlots slots(0x08001000u, 0x08002000u);
  for (const uint16_t access : {uint16_t(jvm::ACC_NATIVE | jvm::ACC_MACHINE_COMPILED), uint16_t(jvm::ACC_STATIC)}) {
    SCOPED_TRACE(access);
    GatedMethod gated(access);
    jvm::methodblock& mb = gated.mb;
    uint8_t* area = gated.area;
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(torvane::gen_gate(&mb), 20);
    const uint32_t self = uint32_t(uintptr_t(&mb));
    // push mb; jmp the rebinding gate helper | push mb; jmp the gate helper.
    EXPECT_EQ(area[0], 0x68);
    EXPECT_EQ(word(area + 1), self);
    EXPECT_EQ(area[5], 0xE9);
    EXPECT_EQ(word(area + 6), 0x08002000u - uint32_t(uintptr_t(area + 10)));
    EXPECT_EQ(area[10], 0x68);
    EXPECT_EQ(word(area + 11), self);
    EXPECT_EQ(area[15], 0xE9);
    EXPECT_EQ(word(area + 16), 0x08001000u - uint32_t(uintptr_t(area + 20)));
    EXPECT_EQ(word(area + 28), 0u);
    EXPECT_EQ(mb.CompiledCode, area + 10);
    EXPECT_FALSE(mb.fb.access & jvm::ACC_MACHINE_COMPILED);
  }
}

TEST(GenGate, NoGateWithoutAreaOrHelpers) {
  jvm::methodblock mb{};
  EXPECT_EQ(torvane::gen_gate(&mb), 0);
  const HelperSlots none(0, 0);
  uint8_t area[torvane::kGateAreaSize] = {};
  mb.gate_area = area;
  EXPECT_EQ(torvane::gen_gate(&mb), 0);
  EXPECT_EQ(mb.CompiledCode, nullptr);
}

// Code that is deregistered while its method lives gives the method its
// gate back: callers through CompiledCode reach the compile entry again.
TEST(GenGate, DeregisteredCodeGivesTheMethodItsGateBack) {
  const HelperSlots slots(0x08001000u, 0x08002000u);
  GatedMethod gated;
  jvm::methodblock& mb = gated.mb;
  uint8_t* area = gated.area;
  ASSERT_NE(area, nullptr);
  static uint8_t code[64];
  torvane::committed_code cc{};
  torvane::register_committed_code0(&cc, &mb, code, code + sizeof code, nullptr);
  mb.CompiledCode = code + 16;
  mb.fb.access |= jvm::ACC_MACHINE_COMPILED;
  torvane::deregister_committed_code(&cc);
  EXPECT_EQ(mb.CompiledCode, area + 10);
  EXPECT_FALSE(mb.fb.access & jvm::ACC_MACHINE_COMPILED);
  EXPECT_EQ(area[10], 0x68);
}

}  // namespace

// Entry stubs take their gate areas from shared slabs of code memory, each
// holding its method's gate, and an area given back with its class is the
// next method's; an area the compiler did not make is only forgotten.
TEST(GenGate, EntryStubsShareSlabsAndReuseFreedAreas) {
  const HelperSlots slots(0x08001000u, 0x08002000u);
  jvm::ClassClass cb{};
  cb.name = const_cast<char*>("p/Stubs");
  jvm::methodblock mbs[3]{};
  for (jvm::methodblock& mb : mbs) {
    mb.fb.clazz = &cb;
    mb.fb.name = const_cast<char*>("run");
    mb.fb.signature = const_cast<char*>("()V");
  }
  {
    torvane::code_write_batch batch;
    torvane::make_entry_stub(&mbs[0]);
    torvane::make_entry_stub(&mbs[1]);
  }
  auto* first = static_cast<uint8_t*>(mbs[0].gate_area);
  auto* second = static_cast<uint8_t*>(mbs[1].gate_area);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(torvane::jit_code_owns(first));
  // Areas given back earlier in the process may come first: the two only
  // never overlap.
  const intptr_t apart = second - first;
  EXPECT_GE(apart < 0 ? -apart : apart, torvane::kGateAreaSize);
  EXPECT_EQ(mbs[1].CompiledCode, second + 10);
  EXPECT_EQ(second[10], 0x68);
  EXPECT_EQ(word(second + 11), uint32_t(uintptr_t(&mbs[1])));

  torvane::free_entry_stub(&mbs[0]);
  EXPECT_EQ(mbs[0].gate_area, nullptr);
  torvane::make_entry_stub(&mbs[2]);
  EXPECT_EQ(mbs[2].gate_area, first);
  EXPECT_EQ(word(first + 11), uint32_t(uintptr_t(&mbs[2])));

  uint8_t own[torvane::kGateAreaSize] = {};
  mbs[0].gate_area = own;
  torvane::free_entry_stub(&mbs[0]);
  EXPECT_EQ(mbs[0].gate_area, nullptr);
  torvane::make_entry_stub(&mbs[0]);
  EXPECT_NE(mbs[0].gate_area, own);
  for (jvm::methodblock& mb : mbs) torvane::free_entry_stub(&mb);
}
