// Threads of the machine: each has an execution environment and a thread
// block that its fs segment addresses. The local descriptor table gets one
// entry per thread block when the first machine starts, on the thread that
// makes it, before any other thread runs; a thread later only loads fs.
#include "standins/jvm/jvmnative.h"
#include "jit/vmapi/linkvector.h"
#include "jit/vmapi/threadcontext.h"
#include "standins/jvm/vm.h"

#include <asm/ldt.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

namespace jvm {

int vmTopHandler(exception_record*, void*, x86_context*, void*);

namespace {

constexpr int kMaxThreads = 64;
constexpr size_t kSignalStackSize = 64 * 1024;

// One thread's block, the word before its base registration record (the
// environment, where compiled code looks for it) and the environment itself.
struct ThreadSlot {
  thread_block tb;
  void* signalStack;
  ExecEnv* eeWord;
  exception_registration base;
  ExecEnv ee;
  // The thread's base Java frame: compiled code and native glue always find
  // a current frame (its reference list and stack words) in the environment.
  JavaFrame baseFrame;
  SysThread* sys;
  std::atomic<bool> used;
};
static_assert(offsetof(ThreadSlot, base) - offsetof(ThreadSlot, eeWord) == 4);

ThreadSlot* gSlots = nullptr;
std::mutex gThreadsLock;
std::vector<std::thread> gThreads;
thread_local ExecEnv* tEE = nullptr;

uint16_t selectorOf(int slot) { return uint16_t(slot << 3 | 4 | 3); }  // LDT, privilege 3

void loadFs(uint16_t selector) { __asm__ volatile("movw %0, %%fs" : : "r"(selector) : "memory"); }

}  // namespace

// The system thread record: its first word is the thread's handle.
struct SysThread {
  thread_handle* handle;
  int slot;
};
static_assert(offsetof(SysThread, handle) == 0);

void setupThreadBlocks() {
  if (gSlots) return;
  gSlots = new ThreadSlot[kMaxThreads]();
  for (int i = 0; i < kMaxThreads; ++i) {
    user_desc d{};
    d.entry_number = unsigned(i);
    d.base_addr = unsigned(uintptr_t(&gSlots[i].tb));
    d.limit = sizeof(thread_block) - 1;
    d.seg_32bit = 1;
    d.useable = 1;
    if (syscall(SYS_modify_ldt, 1, &d, sizeof d) != 0) {
      perror("jvm: modify_ldt");
      abort();
    }
  }
}

ExecEnv* currentEE() { return tEE; }

int reserveThreadSlot() {
  setupThreadBlocks();
  for (int i = 0; i < kMaxThreads; ++i) {
    bool expected = false;
    if (gSlots[i].used.compare_exchange_strong(expected, true)) return i;
  }
  return -1;
}

void releaseThreadSlot(int slot) { gSlots[slot].used.store(false); }

ExecEnv* attachThread() { return attachThread(reserveThreadSlot()); }

ExecEnv* attachThread(int slot) {
  if (slot < 0) return nullptr;
  ThreadSlot& s = gSlots[slot];
  s.tb = thread_block{};
  s.ee = ExecEnv{};
  s.baseFrame = JavaFrame{};
  s.ee.current_frame = &s.baseFrame;
  s.tb.Self = &s.tb;
  s.tb.ExceptionList = &s.base;
  s.base.prev = kRegistrationEnd;
  s.base.handler = &vmTopHandler;
  s.eeWord = &s.ee;
  s.ee.lock_id = uint32_t(slot + 1) << 16;  // never 0 (free) nor 0xFFFF (inflated)
  s.ee.jit_ee.exec_mode = EXECMODE_BYTECODE;
  s.ee.jni_env = const_cast<JniFunctions*>(jniFunctionTable());
  if (!s.sys) s.sys = new SysThread{createThreadHandle(), slot};
  bindThreadHandle(s.sys->handle);
  s.ee.sys_thread = s.sys;
  // The stack's bounds, and a stack of its own for the fault handlers, so
  // that a thread that ran out of stack still gets its exception.
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    void* low = nullptr;
    size_t size = 0;
    pthread_attr_getstack(&attr, &low, &size);
    pthread_attr_destroy(&attr);
    s.tb.StackLimit = low;
    s.tb.StackBase = static_cast<char*>(low) + size;
  }
  if (!s.signalStack) s.signalStack = malloc(kSignalStackSize);
  stack_t ss{};
  ss.ss_sp = s.signalStack;
  ss.ss_size = kSignalStackSize;
  sigaltstack(&ss, nullptr);
  loadFs(selectorOf(slot));
  // Compiled code runs with double precision and all x87 exceptions masked.
  uint16_t cw = 0x027F;
  __asm__ volatile("fldcw %0" : : "m"(cw));
  tEE = &s.ee;
  return &s.ee;
}

void detachThread(ExecEnv* ee) {
  if (!ee) return;
  int slot = ee->sys_thread->slot;
  unbindThreadHandle(ee->sys_thread->handle);
  stack_t ss{};
  ss.ss_flags = SS_DISABLE;
  sigaltstack(&ss, nullptr);
  loadFs(0);
  tEE = nullptr;
  gSlots[slot].used.store(false);
}

bool startJavaThread(ExecEnv* ee, void* threadObject) {
  // A compiler waiting for its first switch point attaches before the
  // program's second thread runs: its start prepares every class under the
  // class's monitor, which a running thread may hold.
  startPendingCompiler();
  // The new thread's block is taken here, so that a full table is an error
  // of start() and never a thread that cannot run.
  int slot = reserveThreadSlot();
  if (slot < 0) {
    raiseByName(ee, "java/lang/OutOfMemoryError", "unable to create new native thread");
    return false;
  }
  std::unique_lock<std::mutex> guard(gThreadsLock);
  try {
    gThreads.emplace_back([threadObject, slot] {
      ExecEnv* self = attachThread(slot);
      self->thread = threadObject;
      ClassClass* cb = objectClass(threadObject);
      uint32_t args[1] = {uint32_t(uintptr_t(threadObject))};
      if (methodblock* run = lookupMethod(cb, "run", "()V")) invokeMethod(self, run, args);
      if (exceptionOccurred(self)) {
        void* exc = self->exc;
        clearPending(self);
        std::string name;
        methodblock* getName = lookupMethod(cb, "getName", "()Ljava/lang/String;");
        if (getName) name = stringToUtf8(reinterpret_cast<void*>(uintptr_t(uint32_t(invokeMethod(self, getName, args)))));
        clearPending(self);
        reportUncaught(self, exc, name);
      }
      if (methodblock* exit = findDeclaredMethod(gVm->classThread, "exit", "()V")) invokeMethod(self, exit, args);
      clearPending(self);
      detachThread(self);
    });
  } catch (const std::system_error&) {
    // The system made no thread (its stacks may fill the address space):
    // the slot goes back and start() fails as with a full table.
    guard.unlock();
    releaseThreadSlot(slot);
    raiseByName(ee, "java/lang/OutOfMemoryError", "unable to create new native thread");
    return false;
  }
  return true;
}

bool postException(ExecEnv* target, void* throwable) {
  thread_handle* h = target->sys_thread->handle;
  if (SuspendThread(h) == kSuspendFailed) return false;
  throwObject(target, throwable);
  postExceptionToCompiler(target);
  ResumeThread(h);
  return true;
}

void joinAllThreads() {
  for (;;) {
    std::thread t;
    {
      std::lock_guard<std::mutex> guard(gThreadsLock);
      if (gThreads.empty()) return;
      t = std::move(gThreads.back());
      gThreads.pop_back();
    }
    t.join();
  }
}

}  // namespace jvm
