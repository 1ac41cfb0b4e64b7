// Faults turned into structured exceptions: the signal handlers build the
// exception record and the register context, call the handlers of the
// faulting thread's registration chain, newest first, and resume the thread
// with the registers as the accepting handler left them.
#include "standins/jvm/seh.h"

#include "jit/vmapi/linkvector.h"
#include "jit/vmapi/threadcontext.h"
#include "standins/jvm/vm.h"

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" void jvm_raise_trap();

namespace jvm {

namespace {

constexpr int kUd2Length = 2;
constexpr uintptr_t kStackSlack = 4096;        // the last page of the stack itself
constexpr uintptr_t kGuardReach = 64 * 1024;   // guard pages below it

// The exception a thread is raising, read by the SIGILL handler.
struct PendingRaise {
  uint32_t code, flags, nparams;
  uint32_t params[kMaxExceptionParameters];
};
thread_local PendingRaise tRaise;

// The fault's registers, all of them, in the context its handlers see; the
// accepting handler's context is written back the same way.
constexpr uint32_t kAllRegisters = CONTEXT_CONTROL | CONTEXT_INTEGER | CONTEXT_FLOATING_POINT;

void toContext(const mcontext_t& m, x86_context* c) {
  c->ContextFlags = 0;
  readRegisters(m, kAllRegisters, c);
}

void fromContext(const x86_context& c, mcontext_t* m) { writeRegisters(c, kAllRegisters, m); }

// A divide fault is an overflow when the divisor was not zero. The divisor is
// read for the register forms of div and idiv (F7 /6, F7 /7); a memory
// divisor counts as zero.
uint32_t divideStatus(const mcontext_t& m) {
  const auto* p = reinterpret_cast<const uint8_t*>(m.gregs[REG_EIP]);
  if (p[0] != 0xF7 || (p[1] & 0xC0) != 0xC0) return STATUS_INTEGER_DIVIDE_BY_ZERO;
  static const int regs[8] = {REG_EAX, REG_ECX, REG_EDX, REG_EBX, REG_ESP, REG_EBP, REG_ESI, REG_EDI};
  uint32_t divisor = uint32_t(m.gregs[regs[p[1] & 7]]);
  return divisor ? STATUS_INTEGER_OVERFLOW : STATUS_INTEGER_DIVIDE_BY_ZERO;
}

// A fault just below the thread's stack (its guard area) is the stack's end.
bool isStackOverflow(void* address) {
  thread_block* tb = currentThreadBlock();
  if (!tb || !tb->StackLimit) return false;
  auto a = uintptr_t(address), limit = uintptr_t(tb->StackLimit);
  return a < limit + kStackSlack && a + kGuardReach >= limit;
}

void unhandled(int sig, const exception_record& record) {
  char line[160];
  int n = snprintf(line, sizeof line, "jvm: unhandled exception 0x%08x at %p\n", record.ExceptionCode, record.ExceptionAddress);
  if (write(2, line, size_t(n)) < 0) {
  }
  signal(sig, SIG_DFL);
  if (sig == SIGILL) abort();
  // Returning re-runs the faulting instruction under the default action.
}

void onSignal(int sig, siginfo_t* info, void* ucontext) {
  auto* uc = static_cast<ucontext_t*>(ucontext);
  mcontext_t& m = uc->uc_mcontext;
  exception_record record{};
  record.ExceptionAddress = reinterpret_cast<void*>(m.gregs[REG_EIP]);
  bool raised = false;
  switch (sig) {
    case SIGSEGV:
    case SIGBUS:
      record.ExceptionCode = isStackOverflow(info->si_addr) ? STATUS_STACK_OVERFLOW : STATUS_ACCESS_VIOLATION;
      record.NumberParameters = 2;
      record.ExceptionInformation[0] = (m.gregs[REG_ERR] & 2) ? 1 : 0;
      record.ExceptionInformation[1] = uint32_t(uintptr_t(info->si_addr));
      break;
    case SIGFPE:
      record.ExceptionCode = divideStatus(m);
      break;
    case SIGILL:
      if (record.ExceptionAddress == reinterpret_cast<void*>(&jvm_raise_trap)) {
        raised = true;
        record.ExceptionCode = tRaise.code;
        record.ExceptionFlags = tRaise.flags;
        record.NumberParameters = tRaise.nparams;
        memcpy(record.ExceptionInformation, tRaise.params, sizeof tRaise.params);
      } else {
        record.ExceptionCode = STATUS_ILLEGAL_INSTRUCTION;
      }
      break;
  }
  thread_block* tb = currentThreadBlock();
  if (!tb) {
    unhandled(sig, record);
    return;
  }
  x86_context context;
  toContext(m, &context);
  uint32_t faultEip = context.Eip;
  for (exception_registration* r = tb->ExceptionList; r && r != kRegistrationEnd; r = r->prev) {
    if (r->handler(&record, r, &context, nullptr) == ExceptionContinueExecution) {
      // A raised exception that is continued in place returns from the raise.
      if (raised && context.Eip == faultEip) context.Eip += kUd2Length;
      fromContext(context, &m);
      resumeFromSignal(uc);
    }
  }
  unhandled(sig, record);
}

}  // namespace

asm(R"(
    .text
    .globl jvm_raise_trap
    .type jvm_raise_trap, @function
jvm_raise_trap:
    ud2
    ret
    .size jvm_raise_trap, .-jvm_raise_trap
)");

// The handler of every thread's base registration record: faults in compiled
// code go to the handler the compiler registered.
int vmTopHandler(exception_record* record, void* establisher, x86_context* context, void* dispatcher) {
  exception_handler_t compiled = compilerHooks().compiledFrameHandler;
  return compiled ? compiled(record, establisher, context, dispatcher) : ExceptionContinueSearch;
}

thread_block* currentThreadBlock() {
  if (!currentEE()) return nullptr;
  thread_block* self;
  __asm__ volatile("movl %%fs:0x18, %0" : "=r"(self));
  return self;
}

void pushRegistration(exception_registration* record, exception_handler_t handler) {
  thread_block* tb = currentThreadBlock();
  record->handler = handler;
  record->prev = tb->ExceptionList;
  tb->ExceptionList = record;
}

void popRegistration(exception_registration* record) { currentThreadBlock()->ExceptionList = record->prev; }

void raiseException(uint32_t code, uint32_t flags, uint32_t nparams, const uint32_t* params) {
  tRaise.code = code;
  tRaise.flags = flags;
  tRaise.nparams = nparams < uint32_t(kMaxExceptionParameters) ? nparams : uint32_t(kMaxExceptionParameters);
  for (uint32_t i = 0; i < tRaise.nparams; ++i) tRaise.params[i] = params[i];
  jvm_raise_trap();
}

void installFaultHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction sa {};
  sa.sa_sigaction = onSignal;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigaction(sig, &sa, nullptr);
}

}  // namespace jvm
