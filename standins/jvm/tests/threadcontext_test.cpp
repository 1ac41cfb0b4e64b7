// Another thread's registers: a thread looping in machine code is
// suspended, its context read and its instruction pointer moved to the
// code's exit, and it returns from there when resumed.
#include "standins/jvm/execmem.h"
#include "jit/vmapi/threadcontext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace {

// count: inc dword [counter]; jmp count
// exit:  mov eax, 42; ret
class LoopCode {
 public:
  // The counter's address is written into the code as an absolute operand, so the object must stay
  // where it was built: a copy's code would still count in the original.
  LoopCode() : code_(static_cast<uint8_t*>(jvm::execAlloc(64))) {
    uint8_t* p = code_;
    const uint32_t counter = uint32_t(uintptr_t(&counter_));
    *p++ = 0xFF, *p++ = 0x05;
    memcpy(p, &counter, 4), p += 4;
    *p++ = 0xEB, *p++ = 0xF8;
    // The inc takes 6 bytes and the jmp 2, so exit is code_ + 8. The jump's 0xF8 is -8, counted
    // from its own end at offset 8, which leads back to offset 0.
    exit = p;
    *p++ = 0xB8, *p++ = 42, *p++ = 0, *p++ = 0, *p++ = 0;
    *p++ = 0xC3;
  }
  ~LoopCode() { jvm::execFree(code_); }
  // Returns only once the thread's instruction pointer is moved to exit. The loop pushes nothing,
  // so from any point in it the ret finds the return address on top of the stack.
  uint32_t run() const { return reinterpret_cast<uint32_t (*)()>(code_)(); }
  // An atomic load, since the compiler cannot see that machine code on another thread changes the
  // counter.
  uint32_t count() const { return __atomic_load_n(&counter_, __ATOMIC_SEQ_CST); }
  bool inLoop(uint32_t eip) const { return eip >= uint32_t(uintptr_t(code_)) && eip < uint32_t(uintptr_t(exit)); }
  uint8_t* exit = nullptr;

 private:
  uint8_t* code_;
  uint32_t counter_ = 0;
};

// Gives up silently after 20 seconds; the checks after the call must notice that the condition
// never held.
void waitUntil(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
}

TEST(ThreadContext, ASuspendedThreadResumesWhereItsNewContextPoints) {
  LoopCode code;
  jvm::thread_handle* h = jvm::createThreadHandle();
  std::atomic<bool> bound{false};
  uint32_t answer = 0;
  std::thread looper([&] {
    jvm::bindThreadHandle(h);
    bound = true;
    answer = code.run();
    jvm::unbindThreadHandle(h);
  });
  // A nonzero count shows that the thread has entered the loop, which it cannot leave by itself,
  // so the later check of Eip holds.
  waitUntil([&] { return bound && code.count() > 0; });

  jvm::x86_context context{};
  context.ContextFlags = jvm::CONTEXT_CONTROL;
  EXPECT_EQ(jvm::GetThreadContext(h, &context), 0) << "a running thread has no context to read";
  ASSERT_EQ(jvm::SuspendThread(h), 0u);
  // A nested suspension only raises the count from 1 to 2, so two resumptions are needed below.
  EXPECT_EQ(jvm::SuspendThread(h), 1u);
  const uint32_t stopped = code.count();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(code.count(), stopped);

  ASSERT_EQ(jvm::GetThreadContext(h, &context), 1);
  EXPECT_TRUE(code.inLoop(context.Eip));
  EXPECT_NE(context.Esp, 0u);
  EXPECT_EQ(context.Eax, 0u) << "only the control registers were asked for";
  // Esp goes back as it was read, so the ret at exit returns from run().
  context.Eip = uint32_t(uintptr_t(code.exit));
  ASSERT_EQ(jvm::SetThreadContext(h, &context), 1);

  EXPECT_EQ(jvm::ResumeThread(h), 2u);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(code.count(), stopped) << "still suspended once";
  EXPECT_EQ(jvm::ResumeThread(h), 1u);
  looper.join();
  EXPECT_EQ(answer, 42u);
  EXPECT_EQ(jvm::ResumeThread(h), 0u);
}

thread_local int tOwner = 0;

// A thread started after the suspended one leaves it its own thread-local
// state: each suspension finds the thread's handle again, and after its
// last resumption the thread reads its own values.
TEST(ThreadContext, AThreadResumedAfterALaterThreadStartedKeepsItsOwnState) {
  // On the heap, so that an early return does not free code the looper still executes; it is
  // deleted only after the join.
  auto* code = new LoopCode;
  jvm::thread_handle* h = jvm::createThreadHandle();
  std::atomic<bool> bound{false};
  uint32_t answer = 0;
  int ownerAfter = 0;
  std::thread looper([&] {
    tOwner = 1;
    jvm::bindThreadHandle(h);
    bound = true;
    answer = code->run();
    ownerAfter = tOwner;
    jvm::unbindThreadHandle(h);
  });
  waitUntil([&] { return bound && code->count() > 0; });
  std::thread([] { tOwner = 2; }).join();

  // A failed step leaves the looper running (and its code in place).
  auto abandon = [&](const char* what) {
    // Joining would wait forever on the endless loop, and destroying a joinable std::thread would
    // terminate the process.
    ADD_FAILURE() << what;
    looper.detach();
  };
  // Rounds 0 and 1 resume the loop where it stopped; round 2 sends it to exit.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    if (jvm::SuspendThread(h) != 0) return abandon("the thread did not answer its suspension");
    if (round == 2) {
      jvm::x86_context context{};
      context.ContextFlags = jvm::CONTEXT_CONTROL;
      if (jvm::GetThreadContext(h, &context) != 1 || !code->inLoop(context.Eip))
        return abandon("the suspended thread's context");
      context.Eip = uint32_t(uintptr_t(code->exit));
      if (jvm::SetThreadContext(h, &context) != 1) return abandon("the new context");
    }
    EXPECT_EQ(jvm::ResumeThread(h), 1u);
  }
  looper.join();
  EXPECT_EQ(answer, 42u);
  EXPECT_EQ(ownerAfter, 1);
  delete code;
}

TEST(ThreadContext, ThreadsThatCannotBeSuspendedAreRefused) {
  jvm::thread_handle* self = jvm::createThreadHandle();
  jvm::bindThreadHandle(self);
  EXPECT_EQ(jvm::SuspendThread(self), jvm::kSuspendFailed);
  jvm::unbindThreadHandle(self);

  jvm::thread_handle* gone = jvm::createThreadHandle();
  std::thread([&] {
    jvm::bindThreadHandle(gone);
    jvm::unbindThreadHandle(gone);
  }).join();
  // Unbinding cleared the handle's bound flag, so the call is refused before any signal goes to
  // the ended thread.
  EXPECT_EQ(jvm::SuspendThread(gone), jvm::kSuspendFailed);
  jvm::x86_context context{};
  context.ContextFlags = jvm::CONTEXT_CONTROL;
  EXPECT_EQ(jvm::SetThreadContext(gone, &context), 0);
}

}  // namespace
