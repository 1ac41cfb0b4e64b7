// Thread contexts of other threads: a machine thread is suspended by a
// signal whose handler parks it with its register state in hand; while it is
// parked another thread reads and rewrites those registers, and on resumption
// the thread runs on from the (possibly changed) state. Every wait is bounded:
// a suspension that gets no answer fails, and a parked thread that is never
// resumed runs on by itself after kParkLimitMs.
#pragma once

#include "jit/vmapi/jvmrecords.h"

#include <ucontext.h>

#include <cstdint>

namespace jvm {

// Context flags: the control registers (EBP, EIP, EFLAGS, ESP), the
// integer registers (EDI, ESI, EBX, EDX, ECX, EAX) and the floating-point
// control word.
constexpr uint32_t CONTEXT_i386 = 0x10000;
constexpr uint32_t CONTEXT_CONTROL = CONTEXT_i386 | 0x1;
constexpr uint32_t CONTEXT_INTEGER = CONTEXT_i386 | 0x2;
constexpr uint32_t CONTEXT_FLOATING_POINT = CONTEXT_i386 | 0x8;
// Set in a rewritten context's own flags: execution resumes with the x87
// register stack empty (a handler that resumes at a catcher drops the values
// the faulting code had on it).
constexpr uint32_t CONTEXT_EMPTY_X87 = CONTEXT_i386 | 0x40;

constexpr uint32_t kSuspendFailed = 0xFFFFFFFFu;
constexpr int kSuspendAnswerMs = 5000;
constexpr int kParkLimitMs = 10000;

struct thread_handle;

// A handle, bound to no thread yet. Binding makes it the calling thread's;
// after the thread unbinds it, suspending it fails. A handle is never freed:
// it may be bound again by a later thread.
thread_handle* createThreadHandle();
void bindThreadHandle(thread_handle* thread);
void unbindThreadHandle(thread_handle* thread);

// The previous suspend count, or kSuspendFailed (the caller's own thread, a
// closed handle, or no answer within kSuspendAnswerMs).
uint32_t SuspendThread(thread_handle* thread);
// The previous suspend count (0 when the thread was not suspended); the
// thread runs again when the count reaches 0.
uint32_t ResumeThread(thread_handle* thread);

// Non-zero on success; only for a suspended thread. The registers chosen by
// ContextFlags are read or written, the other fields are left alone.
int GetThreadContext(thread_handle* thread, x86_context* context);
int SetThreadContext(thread_handle* thread, const x86_context* context);

// The registers of a signal's machine context copied into a context or back,
// those that `flags` chooses as ContextFlags does; the others are left alone.
void readRegisters(const mcontext_t& machine, uint32_t flags, x86_context* context);
void writeRegisters(const x86_context& context, uint32_t flags, mcontext_t* machine);

// Ends a signal handler of a machine thread: the thread runs on from the
// handler's ucontext (its registers as the handler left them, its
// floating-point state and signal mask as they were) without the signal
// return, which would load the segment registers again from their tables.
// The emulator the machine runs under keeps one global descriptor table for
// all threads, so the thread-pointer entry that gs selects holds the base of
// the thread started last: a thread that returned from a handler through
// the signal return would run on with another thread's local storage. The
// nine words below the stack pointer the thread resumes at are written.
[[noreturn]] void resumeFromSignal(ucontext_t* context);

}  // namespace jvm
