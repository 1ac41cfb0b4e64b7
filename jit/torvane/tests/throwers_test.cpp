// The throwers called as compiled code calls them: each hands the handler
// at the head of the registration chain an exception record and the
// registers of the call, and resumes where the handler says. The chain
// release of synchronized frames throws on what a leave raised.
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/vm/monitors.h"
#include "jit/torvane/vm/throwers.h"
#include "jit/torvane/driver/torvane.h"
#include "standins/jvm/vm.h"
#include "throw_harness.h"
#include "torvane_fixture.h"

#include <cstring>

namespace {

using namespace torvane_test;
using torvane::jit_helper_table;

class ThrowerTest : public AttachedMachineTest {
 protected:
  void SetUp() override {
    AttachedMachineTest::SetUp();
    if (HasFatalFailure()) return;
    objectClass = vm.findClass("java/lang/Object");
    gSeen = Seen{};
  }
  ThrowCall run(void* routine, uint32_t eax = 0, uint32_t ecx = 0, uint32_t edx = 0) {
    return runCatching(routine, eax, ecx, edx);
  }
  void* newObject() { return jvm::allocObject(vm.env(), objectClass); }
  const char* pendingClass() {
    return vm.env()->exc ? jvm::objectClass(vm.env()->exc)->name : "";
  }

  jvm::ClassClass* objectClass = nullptr;
};

TEST_F(ThrowerTest, EachThrowerHandsItsCodeAndTheCallersRegistersToTheHandler) {
  const uint32_t codes[torvane::kThrowerCount] = {
      0xE000000E, 0xE0000001, 0xE0000002, 0xE0000003, 0xE0000004, 0xE0000005, 0xE0000006, 0xE0000007,
      0xE0000007, 0xE0000007, 0xE0000007, 0xE0000007, 0xE0000008, 0xE0000009, 0xE000000A, 0xE000000B,
      0xE000000C, 0xE000000D, 0xE000000E, 0xE000000F, 0xE0000010, 0xE0000011, 0xE0000012};
  void* object = newObject();
  for (int i = 0; i < torvane::kThrowerCount; ++i) {
    const int slot = torvane::kThrowerFirstSlot + i;
    SCOPED_TRACE(torvane::jit_helper_names[slot]);
    const uint32_t eax = uint32_t(uintptr_t(object));
    ThrowCall c = run(reinterpret_cast<void*>(uintptr_t(jit_helper_table[slot])), eax, 2, 0xD0D0);
    ASSERT_EQ(gSeen.calls, 1);
    EXPECT_EQ(gSeen.record.ExceptionCode, codes[i]);
    EXPECT_EQ(gSeen.record.ExceptionFlags, 0u);
    EXPECT_EQ(uint32_t(uintptr_t(gSeen.record.ExceptionAddress)), c.returnAddress - 5);
    EXPECT_EQ(gSeen.establisher, reinterpret_cast<void*>(uintptr_t(c.record)));
    EXPECT_TRUE(gSeen.dispatcherIsContext);
    EXPECT_EQ(gSeen.context.Ebx, 0x22222222u);
    EXPECT_EQ(gSeen.context.Edi, 0x44444444u);
    EXPECT_EQ(gSeen.context.Ebp, c.resumeEbp);
    EXPECT_EQ(gSeen.context.Esp, c.resumeEsp);  // as after the call's return
    EXPECT_EQ(gSeen.context.Eip, c.returnAddress);
    EXPECT_EQ(gSeen.context.Eax, eax);
    EXPECT_EQ(gSeen.context.Ecx, slot == 40 ? eax : 2u);  // ofs_athrow passes the object on in ECX
    EXPECT_EQ(gSeen.context.Edx, 0xD0D0u);
    // Resumed where the handler said, with the registers of the context.
    EXPECT_EQ(c.returned, 0u);
    EXPECT_EQ(c.eaxAfter, 0xCA7C4u);
    EXPECT_EQ(c.headAfter, c.record);
    EXPECT_EQ(c.ebxAfter, 0x22222222u);
    EXPECT_EQ(c.ediAfter, 0x44444444u);
  }
  jvm::clearPending(vm.env());
}

TEST_F(ThrowerTest, AthrowMakesTheObjectPendingBeforeTheDispatch) {
  void* object = newObject();
  run(reinterpret_cast<void*>(uintptr_t(jit_helper_table[torvane::kThrowerFirstSlot])), uint32_t(uintptr_t(object)));
  EXPECT_EQ(gSeen.pendingKind, 1);
  EXPECT_EQ(gSeen.pending, object);
  EXPECT_EQ(gSeen.record.ExceptionCode, torvane::kExcCodeThrown);
  jvm::clearPending(vm.env());
}

TEST_F(ThrowerTest, TheStopTargetThrowsThePendingException) {
  run(reinterpret_cast<void*>(&torvane::async_throw_target));
  EXPECT_EQ(gSeen.calls, 1);
  EXPECT_EQ(gSeen.record.ExceptionCode, torvane::kExcCodeThrown);
}

// Nodes of three synchronized frames: {next, object}, innermost first.
struct Chain {
  void* nodes[3][2];
  void* head;
  Chain(void* outer, void* middle, void* inner) {
    nodes[0][0] = nullptr;
    nodes[0][1] = outer;
    nodes[1][0] = nodes[0];
    nodes[1][1] = middle;
    nodes[2][0] = nodes[1];
    nodes[2][1] = inner;
    head = nodes[2];
  }
};

TEST_F(ThrowerTest, ChainReleaseLeavesEveryMonitorAndKeepsThePendingException) {
  jvm::ExecEnv* ee = vm.env();
  void* objects[3] = {newObject(), newObject(), newObject()};
  for (void* o : objects) jvm::monitorEnter(ee, o);
  jvm::monitorEnter(ee, objects[1]);  // held twice: left once
  Chain chain(objects[0], objects[1], objects[2]);
  void* thrown = newObject();
  ee->exc = thrown;
  ee->exceptionKind = 1;
  ThrowCall c = run(reinterpret_cast<void*>(&torvane_test_release_chain), uint32_t(uintptr_t(&chain.head)), 0,
                    uint32_t(uintptr_t(ee)));
  EXPECT_EQ(c.returned, 1u);
  EXPECT_EQ(gSeen.calls, 0);
  EXPECT_EQ(chain.head, nullptr);
  EXPECT_EQ(ee->exceptionKind, 1);
  EXPECT_EQ(ee->exc, thrown);
  jvm::clearPending(ee);
  EXPECT_EQ(static_cast<jvm::HObject*>(objects[0])->locknflags, 0u);
  EXPECT_EQ(static_cast<jvm::HObject*>(objects[2])->locknflags, 0u);
  EXPECT_EQ(static_cast<jvm::HObject*>(objects[1])->locknflags, ee->lock_id);
  EXPECT_TRUE(jvm::monitorExit(ee, objects[1]));
}

TEST_F(ThrowerTest, AnExceptionRaisedWhileReleasingIsThrownOn) {
  jvm::ExecEnv* ee = vm.env();
  void* objects[3] = {newObject(), newObject(), newObject()};
  jvm::monitorEnter(ee, objects[0]);
  jvm::monitorEnter(ee, objects[2]);  // the middle one is not held
  Chain chain(objects[0], objects[1], objects[2]);
  ThrowCall c = run(reinterpret_cast<void*>(&torvane_test_release_chain), uint32_t(uintptr_t(&chain.head)), 0,
                    uint32_t(uintptr_t(ee)));
  EXPECT_EQ(c.returned, 0u);
  ASSERT_EQ(gSeen.calls, 1);
  EXPECT_EQ(gSeen.record.ExceptionCode, torvane::kExcCodeThrown);
  EXPECT_EQ(gSeen.pendingKind, 1);
  EXPECT_STREQ(pendingClass(), "java/lang/IllegalMonitorStateException");
  EXPECT_EQ(chain.head, nullptr);
  EXPECT_EQ(static_cast<jvm::HObject*>(objects[0])->locknflags, 0u);
  EXPECT_EQ(static_cast<jvm::HObject*>(objects[2])->locknflags, 0u);
  jvm::clearPending(ee);
}

}  // namespace
