// Suspension and thread contexts through a signal: the handler of the target
// thread publishes its ucontext and waits, parked, until it is resumed.
#include "jit/vmapi/threadcontext.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <ucontext.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace jvm {

namespace {

constexpr int kSuspendSignal = SIGUSR2;
constexpr long kPollNs = 200 * 1000;

// Park states: the thread runs, is parked in the handler (its context may be
// read), is being read or written by the suspender, or has been told to go.
enum ParkState : int { kRunning, kParked, kBusy, kReleased };

}  // namespace

struct thread_handle {
  std::mutex lock;  // suspenders and resumers, one at a time
  pthread_t thread{};
  bool bound = false;
  uint32_t suspendCount = 0;
  std::atomic<int> state{kRunning};
  ucontext_t* context = nullptr;
};

namespace {

thread_local thread_handle* tHandle = nullptr;

void pause() {
  timespec t{0, kPollNs};
  nanosleep(&t, nullptr);
}

constexpr int pollsFor(int ms) { return int(ms * 1000000LL / kPollNs); }

// Parks the thread until it is released, or runs on by itself after the
// park limit (a read or write in progress is waited for).
void onSuspendSignal(int, siginfo_t*, void* ucontext) {
  thread_handle* h = tHandle;
  if (!h) return;
  h->context = static_cast<ucontext_t*>(ucontext);
  int running = kRunning;
  if (!h->state.compare_exchange_strong(running, kParked, std::memory_order_acq_rel)) {
    // The suspender gave up waiting for this answer.
    h->context = nullptr;
    h->state.store(kRunning, std::memory_order_release);
    resumeFromSignal(static_cast<ucontext_t*>(ucontext));
  }
  for (int polls = 0;; ++polls) {
    int s = h->state.load(std::memory_order_acquire);
    if (s == kReleased) break;
    if (polls >= pollsFor(kParkLimitMs) && s == kParked &&
        h->state.compare_exchange_strong(s, kRunning, std::memory_order_acq_rel))
      break;
    pause();
  }
  h->context = nullptr;
  h->state.store(kRunning, std::memory_order_release);
  resumeFromSignal(static_cast<ucontext_t*>(ucontext));
}

void installSuspendHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction sa {};
    sa.sa_sigaction = onSuspendSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(kSuspendSignal, &sa, nullptr);
  });
}

// Runs `access` on the parked thread's registers; false when it is not
// parked (not suspended, or it ran on by itself).
template <typename F>
bool withParkedContext(thread_handle* h, F access) {
  std::lock_guard<std::mutex> guard(h->lock);
  int parked = kParked;
  if (h->suspendCount == 0 || !h->state.compare_exchange_strong(parked, kBusy, std::memory_order_acq_rel))
    return false;
  access(h->context->uc_mcontext);
  h->state.store(kParked, std::memory_order_release);
  return true;
}

}  // namespace

thread_handle* createThreadHandle() {
  installSuspendHandler();
  return new thread_handle;
}

void bindThreadHandle(thread_handle* h) {
  std::lock_guard<std::mutex> guard(h->lock);
  h->thread = pthread_self();
  h->bound = true;
  h->suspendCount = 0;
  h->state.store(kRunning);
  tHandle = h;
}

void unbindThreadHandle(thread_handle* h) {
  std::lock_guard<std::mutex> guard(h->lock);
  h->bound = false;
  if (tHandle == h) tHandle = nullptr;
}

uint32_t SuspendThread(thread_handle* h) {
  std::lock_guard<std::mutex> guard(h->lock);
  if (!h->bound || pthread_equal(h->thread, pthread_self())) return kSuspendFailed;
  if (h->suspendCount > 0) return h->suspendCount++;
  // A thread that ran on by itself after an earlier suspension is let go.
  h->state.store(kRunning, std::memory_order_release);
  if (pthread_kill(h->thread, kSuspendSignal) != 0) return kSuspendFailed;
  for (int polls = 0; polls < pollsFor(kSuspendAnswerMs); ++polls) {
    if (h->state.load(std::memory_order_acquire) == kParked) {
      h->suspendCount = 1;
      return 0;
    }
    pause();
  }
  // No answer: a handler that parks later is released at once.
  h->state.store(kReleased, std::memory_order_release);
  return kSuspendFailed;
}

uint32_t ResumeThread(thread_handle* h) {
  std::lock_guard<std::mutex> guard(h->lock);
  if (h->suspendCount == 0) return 0;
  const uint32_t previous = h->suspendCount--;
  if (h->suspendCount == 0) {
    int parked = kParked;
    h->state.compare_exchange_strong(parked, kReleased, std::memory_order_acq_rel);
    // Wait for the handler to leave, so that a following suspension finds
    // the thread running.
    for (int polls = 0; polls < pollsFor(kSuspendAnswerMs) && h->state.load() == kReleased; ++polls) pause();
  }
  return previous;
}

int GetThreadContext(thread_handle* h, x86_context* c) {
  const uint32_t flags = c->ContextFlags;
  return withParkedContext(h, [&](const mcontext_t& m) { readRegisters(m, flags, c); }) ? 1 : 0;
}

int SetThreadContext(thread_handle* h, const x86_context* c) {
  const uint32_t flags = c->ContextFlags;
  return withParkedContext(h, [&](mcontext_t& m) { writeRegisters(*c, flags, &m); }) ? 1 : 0;
}

namespace {

// A signal frame's floating-point state: the fsave image, its status and
// magic words, then the fxsave image when the magic word is 0.
constexpr size_t kFsaveBytes = 108;
constexpr size_t kFxsaveOffset = 112;
constexpr size_t kFxsaveBytes = 512;
enum FpImage : uint32_t { kNoFpImage, kFsaveImage, kFxsaveImage };

bool hasFxsaveImage(const mcontext_t& m) { return (m.fpregs->status >> 16) == 0; }

// Both images with every x87 register empty and the stack top at 0.
void emptyX87(mcontext_t* m) {
  constexpr uint16_t kTopBits = 0x3800;
  m->fpregs->sw &= ~unsigned(kTopBits);
  m->fpregs->tag = 0xFFFF;
  if (!hasFxsaveImage(*m)) return;
  uint8_t* fx = reinterpret_cast<uint8_t*>(m->fpregs) + kFxsaveOffset;
  uint16_t status;
  memcpy(&status, fx + 2, sizeof status);
  status = uint16_t(status & ~kTopBits);
  memcpy(fx + 2, &status, sizeof status);
  fx[4] = 0;  // the abridged tag byte: no register valid
}

}  // namespace

void readRegisters(const mcontext_t& m, uint32_t flags, x86_context* c) {
  if ((flags & CONTEXT_FLOATING_POINT) == CONTEXT_FLOATING_POINT && m.fpregs)
    c->ControlWord = uint32_t(m.fpregs->cw) & 0xFFFF;
  if ((flags & CONTEXT_CONTROL) == CONTEXT_CONTROL) {
    c->Ebp = uint32_t(m.gregs[REG_EBP]);
    c->Eip = uint32_t(m.gregs[REG_EIP]);
    c->EFlags = uint32_t(m.gregs[REG_EFL]);
    c->Esp = uint32_t(m.gregs[REG_ESP]);
  }
  if ((flags & CONTEXT_INTEGER) == CONTEXT_INTEGER) {
    c->Edi = uint32_t(m.gregs[REG_EDI]);
    c->Esi = uint32_t(m.gregs[REG_ESI]);
    c->Ebx = uint32_t(m.gregs[REG_EBX]);
    c->Edx = uint32_t(m.gregs[REG_EDX]);
    c->Ecx = uint32_t(m.gregs[REG_ECX]);
    c->Eax = uint32_t(m.gregs[REG_EAX]);
  }
}

void writeRegisters(const x86_context& c, uint32_t flags, mcontext_t* m) {
  if ((flags & CONTEXT_FLOATING_POINT) == CONTEXT_FLOATING_POINT && m->fpregs) {
    // Both images carry the word; the resumption loads the fxsave one when
    // there is one.
    const uint16_t word = uint16_t(c.ControlWord);
    m->fpregs->cw = word;
    if (hasFxsaveImage(*m)) memcpy(reinterpret_cast<uint8_t*>(m->fpregs) + kFxsaveOffset, &word, sizeof word);
  }
  if ((c.ContextFlags & CONTEXT_EMPTY_X87) == CONTEXT_EMPTY_X87 && m->fpregs) emptyX87(m);
  if ((flags & CONTEXT_CONTROL) == CONTEXT_CONTROL) {
    m->gregs[REG_EBP] = greg_t(c.Ebp);
    m->gregs[REG_EIP] = greg_t(c.Eip);
    m->gregs[REG_EFL] = greg_t(c.EFlags);
    // The stack pointer is restored from REG_ESP; REG_UESP only reports it.
    m->gregs[REG_ESP] = greg_t(c.Esp);
    m->gregs[REG_UESP] = greg_t(c.Esp);
  }
  if ((flags & CONTEXT_INTEGER) == CONTEXT_INTEGER) {
    m->gregs[REG_EDI] = greg_t(c.Edi);
    m->gregs[REG_ESI] = greg_t(c.Esi);
    m->gregs[REG_EBX] = greg_t(c.Ebx);
    m->gregs[REG_EDX] = greg_t(c.Edx);
    m->gregs[REG_ECX] = greg_t(c.Ecx);
    m->gregs[REG_EAX] = greg_t(c.Eax);
  }
}

namespace {
static_assert(kFsaveImage == 1 && kFxsaveImage == 2, "the kinds jvm_resume_words compares with");

// The words the resume takes off the thread's stack, lowest first.
enum ResumeWord { kEdi, kEsi, kEbp, kEbx, kEdx, kEcx, kEax, kEflags, kEip, kResumeWords };

}  // namespace

// Loads the floating-point image, switches to the resume words on the
// thread's stack and pops them: the integer registers, the flags, and the
// instruction pointer by a return, which leaves the stack pointer where the
// words ended.
extern "C" [[noreturn]] void jvm_resume_words(uint32_t* words, const void* fpImage, uint32_t kind);

asm(R"(
    .text
    .globl jvm_resume_words
    .type jvm_resume_words, @function
jvm_resume_words:
    movl 8(%esp), %eax
    movl 12(%esp), %ecx
    cmpl $2, %ecx
    jne 1f
    fxrstor (%eax)
    jmp 2f
1:  cmpl $1, %ecx
    jne 2f
    frstor (%eax)
2:  movl 4(%esp), %esp
    popl %edi
    popl %esi
    popl %ebp
    popl %ebx
    popl %edx
    popl %ecx
    popl %eax
    popfl
    ret
    .size jvm_resume_words, .-jvm_resume_words
)");

void resumeFromSignal(ucontext_t* context) {
  // Everything is copied out of the signal frame first: on the thread's own
  // stack the frame lies just below the stack pointer the words go under.
  const mcontext_t& m = context->uc_mcontext;
  uint8_t image[kFxsaveBytes + 16];
  auto* fp = reinterpret_cast<uint8_t*>((uintptr_t(image) + 15) & ~uintptr_t(15));  // fxrstor wants 16
  uint32_t kind = kNoFpImage;
  if (m.fpregs) {
    const auto* state = reinterpret_cast<const uint8_t*>(m.fpregs);
    if (hasFxsaveImage(m)) {
      memcpy(fp, state + kFxsaveOffset, kFxsaveBytes);
      kind = kFxsaveImage;
    } else {
      memcpy(fp, state, kFsaveBytes);
      kind = kFsaveImage;
    }
  }
  uint32_t words[kResumeWords];
  words[kEdi] = uint32_t(m.gregs[REG_EDI]);
  words[kEsi] = uint32_t(m.gregs[REG_ESI]);
  words[kEbp] = uint32_t(m.gregs[REG_EBP]);
  words[kEbx] = uint32_t(m.gregs[REG_EBX]);
  words[kEdx] = uint32_t(m.gregs[REG_EDX]);
  words[kEcx] = uint32_t(m.gregs[REG_ECX]);
  words[kEax] = uint32_t(m.gregs[REG_EAX]);
  words[kEflags] = uint32_t(m.gregs[REG_EFL]);
  words[kEip] = uint32_t(m.gregs[REG_EIP]);
  const sigset_t mask = context->uc_sigmask;
  auto* target = reinterpret_cast<uint32_t*>(m.gregs[REG_ESP]) - kResumeWords;
  memcpy(target, words, sizeof words);
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  jvm_resume_words(target, fp, kind);
}

}  // namespace jvm
