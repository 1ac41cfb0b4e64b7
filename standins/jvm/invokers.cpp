// The invoker contracts in both directions: compiled code calling the
// interpreter (the invoker and the gate), and the interpreter calling
// compiled code.
#include "standins/jvm/invokers.h"

#include "standins/jvm/asmframe.h"
#include "jit/vmapi/linkvector.h"
#include "standins/jvm/vm.h"

#include <alloca.h>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

extern "C" char jvm_invokers_begin[];
extern "C" char jvm_invokers_end[];

namespace jvm {
namespace {

constexpr int kRegisterWords = 3;

// Which argument words of a method travel in registers: bit k set for word k.
uint32_t registerWordMask(const methodblock* mb) {
  uint32_t mask = 0;
  int word = 0;
  int used = 0;
  auto integerWord = [&] {
    if (used < kRegisterWords) {
      mask |= 1u << word;
      ++used;
    }
    ++word;
  };
  if (!(mb->fb.access & ACC_STATIC)) integerWord();
  for (const char* p = mb->fb.signature + 1; *p && *p != ')'; ++p) {
    bool array = false;
    while (*p == '[') {
      array = true;
      ++p;
    }
    if (*p == 'L') p = strchr(p, ';');
    if (!array && *p == 'D') {
      word += 2;
    } else if (!array && *p == 'F') {
      word += 1;
    } else if (!array && *p == 'J') {
      integerWord();
      integerWord();
    } else {
      integerWord();
    }
  }
  return mask;
}

// The newest compiled-frame link when an invoker was called from outside
// the machine (a compiler's gate, for a compiled caller); the invoker's
// return address lies just below its argument words.
jit_last_frame* compiledCallerOf(ExecEnv* ee, const uint32_t* lastWord) {
  const void* returnAddress = reinterpret_cast<const void* const*>(lastWord)[-1];
  return inMachineInvokers(returnAddress) ? nullptr : ee->last_frame;
}

}  // namespace

extern "C" {

// Called by jvm_interpreter_invoker: the words as the compiled caller left
// them, word 0 at the highest address.
int jvm_invoke_from_compiled(methodblock* mb, uint32_t nwords, const uint32_t* lastWord, uint64_t* result) {
  auto* args = static_cast<uint32_t*>(alloca(4u * (nwords + 1)));
  for (uint32_t k = 0; k < nwords; ++k) args[k] = lastWord[nwords - 1 - k];
  ExecEnv* ee = currentEE();
  *result = interpretMethod(ee, mb, args, compiledCallerOf(ee, lastWord));
  return mb->return_kind;
}

// Called by jvm_compiled_gate: register words from `regs`, the rest from the
// caller's argument area.
int jvm_gate_to_interpreter(methodblock* mb, const uint32_t* lastWord, const uint32_t* regs, uint64_t* result) {
  uint32_t nwords = mb->args_size;
  uint32_t mask = registerWordMask(mb);
  auto* args = static_cast<uint32_t*>(alloca(4u * (nwords + 1)));
  int reg = 0;
  for (uint32_t k = 0; k < nwords; ++k) args[k] = (mask & (1u << k)) ? regs[reg++] : lastWord[nwords - 1 - k];
  *result = interpretMethod(currentEE(), mb, args);
  return mb->return_kind;
}

// Calls machine code: copies `image` (nwords words, lowest address first) to
// the stack, loads EAX, EDX, ECX, EBX from regs, calls entry and stores the
// result as its kind (the return_kind character) says. The call runs inside
// a machine frame of the interpreter (below) whose registration record, when
// call->handler is set, the compiler's exception dispatch recognises.
// Answers 0 when the code returned, 1 when an exception was dispatched to
// this frame (GlueCall has the exception).
int jvm_call_compiled(void* entry, const uint32_t* image, uint32_t nwords, const uint32_t* regs, uint64_t* result,
                      int kind, GlueCall* call);

// jvm_call_compiled without a registration record.
void jvm_call_machine_code(void* entry, const uint32_t* image, uint32_t nwords, const uint32_t* regs, uint64_t* result,
                           int kind) {
  GlueCall call{};
  call.ee = currentEE();
  jvm_call_compiled(entry, image, nwords, regs, result, kind, &call);
}

// Calls a compiler's compile entry: EAX the method block, ESI the second
// argument; answers 1 when it set the zero flag (compiled).
int jvm_call_compile_entry(void* entry, methodblock* mb, uint32_t second);

// Called by jvm_compile_invoker: offers the method to the compiler once, then
// runs it by whatever the compile left in the method block.
int jvm_compile_then_invoke(methodblock* mb, uint32_t nwords, const uint32_t* lastWord, uint64_t* result) {
  ExecEnv* ee = currentEE();
  auto* args = static_cast<uint32_t*>(alloca(4u * (nwords + 1)));
  for (uint32_t k = 0; k < nwords; ++k) args[k] = lastWord[nwords - 1 - k];
  if (interpretedCallLeft(mb)) {
    // Mixed mode: still interpreted, the invoker stays for the next call.
    *result = interpretMethod(ee, mb, args, compiledCallerOf(ee, lastWord));
    return mb->return_kind;
  }
  if (gVm->options.compileQueue) {
    // The compiler thread compiles it; meanwhile its calls are interpreted.
    queueCompile(mb, nullptr);
    *result = interpretMethod(ee, mb, args, compiledCallerOf(ee, lastWord));
    return mb->return_kind;
  }
  // The calls left to the interpreter are used up: the gates compile it.
  mb->interp_only = 0;
  void* entry = reinterpret_cast<void*>(uintptr_t(compilerHooks().written[LV_COMPILE_ENTRY]));
  if (entry && !exceptionOccurred(ee)) jvm_call_compile_entry(entry, mb, 0);
  // A compile that left the method on this invoker would bring it back here.
  if (mb->invoker == &jvm_compile_invoker) mb->invoker = &jvm_interpreter_invoker;
  *result = exceptionOccurred(ee) ? 0 : invokeMethod(ee, mb, args);
  return mb->return_kind;
}
}

asm(ASM_FRAME_MACROS R"(
    .text
    .intel_syntax noprefix

    # The machine's code between these labels is the interpreter's side of
    # the invoker contracts.
    .globl jvm_invokers_begin
jvm_invokers_begin:
    # An invoker (register contract at invoker_t) that hands the words to a
    # C function (method block, word count, address of the last word, result).
    .macro INVOKER name, target
    .globl \name
    .type \name, @function
\name:
    FRAME_ENTER
    sub esp, 8
    lea esi, [ebp-20]
    push esi
    lea edi, [ebp+8]
    push edi
    push ecx
    push eax
    call \target
    add esp, 16
    call jvm_load_result
    FRAME_LEAVE
    ret
    .size \name, .-\name
    .endm

    INVOKER jvm_interpreter_invoker, jvm_invoke_from_compiled
    INVOKER jvm_compile_invoker, jvm_compile_then_invoke

    # Loads the 64-bit result at [ebp-20] as its kind in EAX asks: EDX:EAX,
    # or the x87 stack top for float and double.
jvm_load_result:
    cmp eax, 'F'
    je 1f
    cmp eax, 'D'
    je 2f
    mov edx, [ebp-16]
    mov eax, [ebp-20]
    ret
1:  fld dword ptr [ebp-20]
    ret
2:  fld qword ptr [ebp-20]
    ret

    .globl jvm_compiled_gate
    .type jvm_compiled_gate, @function
jvm_compiled_gate:
    # [esp] method block, [esp+4] return address, [esp+8] last argument word
    FRAME_ENTER
    sub esp, 8
    push ecx
    push edx
    push eax
    mov ebx, esp
    lea esi, [ebp-20]
    push esi
    push ebx
    lea edi, [ebp+12]
    push edi
    push dword ptr [ebp+4]
    call jvm_gate_to_interpreter
    add esp, 16
    call jvm_load_result
    FRAME_LEAVE
    add esp, 4
    ret
    .size jvm_compiled_gate, .-jvm_compiled_gate

    # Stores a result of compiled code (EDX:EAX, or the x87 stack top for
    # float and double) at ECX as the kind in ESI (a return_kind character)
    # says.
jvm_store_result:
    cmp esi, 'F'
    je 1f
    cmp esi, 'D'
    je 2f
    mov [ecx], eax
    mov [ecx+4], edx
    ret
1:  mov dword ptr [ecx+4], 0
    fstp dword ptr [ecx]
    ret
2:  fstp qword ptr [ecx]
    ret

    # The glue block below FRAME_ENTER (layout below) from the GlueCall at
    # [ebp+32]: EBX = F, the record linked when a handler is given.
    .macro GLUE_BLOCK
    sub esp, 80
    mov ebx, esp
    mov esi, [ebp+32]
    mov [ebx], ebx
    mov eax, [esi]
    mov [ebx+4], eax
    mov dword ptr [ebx+16], 0
    mov dword ptr [ebx+20], -2
    mov eax, [esi+4]
    mov [ebx+24], eax
    mov eax, [esi+8]
    mov [ebx+28], eax
    mov [ebx+36], ebp
    mov dword ptr [ebx+48], 0xDEADBEEF
    mov eax, [esi+12]
    mov [ebx+76], eax
    mov eax, [esi+16]
    mov [ebx+12], eax
    mov eax, fs:[0]
    mov [ebx+8], eax
    cmp dword ptr [ebx+12], 0
    je .Lglue_unlinked\@
    lea eax, [ebx+8]
    mov fs:[0], eax
.Lglue_unlinked\@:
    .endm

    # The interpreter's machine frame around a call of compiled code, F its
    # lowest address and EBP = F + 48 while the compiled code runs:
    #   F+4 environment, F+8 registration record {next, handler}, F+16 head
    #   of the synchronized-frame chain (0), F+20 the frame record: try
    #   identity -2, the calling method, its position; F+36 this routine's
    #   own EBP; F+48 0xDEADBEEF (entered from the interpreter); F+76 the
    #   Java frame. The record is linked only when a compiler registered its
    #   handler of compiled frames.
    .globl jvm_call_compiled
    .type jvm_call_compiled, @function
jvm_call_compiled:
    # (entry, image, nwords, regs, result, kind, call)
    FRAME_ENTER
    GLUE_BLOCK
    mov ecx, [ebp+16]
    lea eax, [ecx*4]
    sub esp, eax
    and esp, -16
    mov esi, [ebp+12]
    mov edi, esp
    cld
    rep movsd
    mov esi, [ebp+8]
    mov eax, [ebp+20]
    mov edx, [eax+4]
    mov ecx, [eax+8]
    mov ebx, [eax+12]
    mov eax, [eax]
    lea ebp, [ebp-44]
    call esi
    lea ebx, [ebp-48]
    mov ebp, [ebx+36]
    mov ecx, [ebp+24]
    mov esi, [ebp+28]
    call jvm_store_result
    mov eax, [ebx+8]
    mov fs:[0], eax
    xor eax, eax
4:  FRAME_LEAVE
    ret
    .size jvm_call_compiled, .-jvm_call_compiled

    # The interpreter's resumption routine: a compiler's exception dispatch
    # enters it with ESP = F, EBP = F + 48, ESI = the position the catch
    # lookup answered and EAX = the exception, all compiled frames above F
    # abandoned. It hands both to jvm_call_compiled's caller.
    .globl jvm_interpreter_resume
    .type jvm_interpreter_resume, @function
jvm_interpreter_resume:
    mov ebx, esp
    mov ebp, [ebx+36]
    mov ecx, [ebp+32]
    mov [ecx+20], esi
    mov [ecx+24], eax
    mov eax, [ebx+8]
    mov fs:[0], eax
    mov eax, 1
    jmp 4b
    .size jvm_interpreter_resume, .-jvm_interpreter_resume

    # The invocation's locals as the transfer finds them, local 0 highest,
    # from the routine's (locals, nlocals) at [ebp+20] and [ebp+24]; EDI
    # ends at local 0.
    .macro COPY_LOCALS
    mov ecx, [ebp+24]
    lea eax, [ecx*4]
    sub esp, eax
    mov esi, [ebp+20]
    xor edx, edx
.Lcopy_local\@:
    cmp edx, ecx
    jae .Lcopied_locals\@
    mov eax, [esi+edx*4]
    mov edi, ecx
    sub edi, edx
    mov [esp+edi*4-4], eax
    inc edx
    jmp .Lcopy_local\@
.Lcopied_locals\@:
    lea edi, [esp+ecx*4-4]
    .endm

    # Fills the frame record below EBP (28 bytes made room for) from the
    # routine's arguments (its frame pointer in \frame): try identity -2,
    # the method, the jump, the invocation's Java frame, the monitor record
    # and the environment; with an exception table the registration words
    # below it. Then calls the transfer with EAX = the method block and ESI
    # = the jump.
    .macro TRANSFER_CALL frame
    mov esi, [\frame+32]
    mov dword ptr [ebp-28], -2
    mov eax, [\frame+12]
    mov [ebp-24], eax
    mov eax, [\frame+16]
    mov [ebp-20], eax
    mov eax, [esi+32]
    mov [ebp-16], eax
    mov dword ptr [ebp-12], 0
    mov eax, [esi+28]
    mov [ebp-8], eax
    mov eax, [esi]
    mov [ebp-4], eax
    cmp dword ptr [\frame+28], 0
    je .Lrecord_made\@
    sub esp, 20
    mov dword ptr [ebp-48], 0
    mov [ebp-44], eax
    mov eax, fs:[0]
    mov [ebp-40], eax
    mov dword ptr [ebp-36], 0
    mov dword ptr [ebp-32], 0
.Lrecord_made\@:
    mov eax, [\frame+12]
    mov esi, [\frame+16]
    call dword ptr [\frame+8]
    .endm

    .globl jvm_interpreter_transfer
    .type jvm_interpreter_transfer, @function
jvm_interpreter_transfer:
    # (transfer, mb, pc, locals, nlocals, hasExceptionTable, call, result,
    #  kind)
    FRAME_ENTER
    # The glue block of jvm_call_compiled: the compiled code that takes the
    # invocation over sees it as its caller.
    GLUE_BLOCK
    COPY_LOCALS
    lea ebp, [ebx+48]
    call 3f
    # Compiled code that took the invocation over returns here with the
    # glue block's frame pointer.
    mov ebp, [ebp-12]
    lea ebx, [ebp-92]
    mov ecx, [ebx+8]
    mov fs:[0], ecx
    mov ecx, [ebp+36]
    mov esi, [ebp+40]
    call jvm_store_result
    mov eax, 2
8:  FRAME_LEAVE
    ret
    # The invocation's frame: the record below the frame pointer.
3:  push ebp
    mov ebp, esp
    sub esp, 28
    mov ecx, [ebp]
    mov ecx, [ecx-12]
    TRANSFER_CALL ecx
    # Declined: back to the interpreter.
    mov esp, ebp
    pop ebp
    add esp, 4
    mov ebp, [ebp-12]
    lea ebx, [ebp-92]
    mov eax, [ebx+8]
    mov fs:[0], eax
    xor eax, eax
    jmp 8b
    .size jvm_interpreter_transfer, .-jvm_interpreter_transfer

    .globl jvm_interpreter_transfer_direct
    .type jvm_interpreter_transfer_direct, @function
jvm_interpreter_transfer_direct:
    # (transfer, mb, pc, locals, nlocals, hasExceptionTable, call, slot)
    FRAME_ENTER
    # EBX keeps this frame: a declining transfer returns with it.
    mov ebx, ebp
    COPY_LOCALS
    # The record's return address is the compiled caller's and its caller's
    # frame pointer the slot that holds it.
    mov ecx, [ebp+36]
    push dword ptr [ecx]
    push ecx
    mov ebp, esp
    sub esp, 28
    TRANSFER_CALL ebx
    # Declined: back to the interpreter.
    mov ebp, ebx
    FRAME_LEAVE
    ret
    .size jvm_interpreter_transfer_direct, .-jvm_interpreter_transfer_direct

    .globl jvm_call_compile_entry
    .type jvm_call_compile_entry, @function
jvm_call_compile_entry:
    # (entry, method block, second argument)
    FRAME_ENTER
    mov eax, [ebp+12]
    mov esi, [ebp+16]
    call dword ptr [ebp+8]
    setz al
    movzx eax, al
    FRAME_LEAVE
    ret
    .size jvm_call_compile_entry, .-jvm_call_compile_entry
    .globl jvm_invokers_end
jvm_invokers_end:

    .att_syntax prefix
)");

// The method's count (vm_counts) has the calls it made while waiting for
// the compiler, with countTogether also its backward jumps; the top bit says
// an invocation asked for a transfer compile, the next one that the method
// went to the compiler thread. It stops at the figure it is compared with,
// so it never reaches those bits. Threads count without a lock: a count
// lost between two of them only moves the switch a step.
constexpr uint32_t kTransferAsked = 0x80000000u;
constexpr uint32_t kCompileQueued = 0x40000000u;
constexpr uint32_t kCountFlags = kTransferAsked | kCompileQueued;

uint32_t countUpTo(methodblock* mb, uint32_t limit) {
  uint32_t made = __atomic_load_n(&mb->vm_counts, __ATOMIC_RELAXED) & ~kCountFlags;
  if (made >= limit) return made;
  return __atomic_add_fetch(&mb->vm_counts, 1, __ATOMIC_RELAXED) & ~kCountFlags;
}

// Whether the method went to the compiler thread; marking it answers true
// the first time only.
static bool compileQueued(const methodblock* mb) {
  return __atomic_load_n(&mb->vm_counts, __ATOMIC_RELAXED) & kCompileQueued;
}
static bool markCompileQueued(methodblock* mb) {
  return !(__atomic_fetch_or(&mb->vm_counts, kCompileQueued, __ATOMIC_RELAXED) & kCompileQueued);
}

bool interpretedCallLeft(methodblock* mb) {
  const uint32_t calls = gVm->options.interpretedCalls;
  if (calls == 0) return false;
  // The call that finds the count at the figure is the first compiled one.
  const uint32_t before = __atomic_load_n(&mb->vm_counts, __ATOMIC_RELAXED) & ~kCountFlags;
  if (before >= calls) return false;
  countUpTo(mb, calls);
  return true;
}

bool loopJumpAsks(methodblock* mb) {
  if (__atomic_load_n(&mb->vm_counts, __ATOMIC_RELAXED) & kTransferAsked) return false;
  if (countUpTo(mb, gVm->options.loopJumps) < gVm->options.loopJumps) return false;
  return !(__atomic_fetch_or(&mb->vm_counts, kTransferAsked, __ATOMIC_RELAXED) & kTransferAsked);
}

bool requestTransferCompile(ExecEnv* ee, methodblock* mb, const uint8_t* jump) {
  startPendingCompiler();
  if (gVm->compilerStart.load(std::memory_order_acquire) == kCompilerStarting) return false;
  void* entry = reinterpret_cast<void*>(uintptr_t(compilerHooks().written[LV_COMPILE_ENTRY]));
  if (!entry || exceptionOccurred(ee)) return false;
  // A class initialiser runs once and is never offered to the compiler.
  if (strcmp(mb->fb.name, "<clinit>") == 0) return false;
  if (gVm->options.compileQueue) {
    // The invocation goes on interpreted and moves at a later pass over
    // this jump, once the compiler thread has compiled it.
    queueCompile(mb, jump);
    return false;
  }
  const uint32_t mode = ee->jit_ee.exec_mode;
  const bool compiled = jvm_call_compile_entry(entry, mb, uint32_t(uintptr_t(jump))) != 0;
  ee->jit_ee.exec_mode = mode;
  // Compiled now: the gates need not send its calls here any more.
  if (mb->fb.access & ACC_MACHINE_COMPILED) mb->interp_only = 0;
  // A refused or failed compile may leave the compile-triggering invoker
  // or the interpreter's; either way the invocation goes on interpreted.
  return compiled && (mb->CompiledCodeFlags & kCompiledTransferPoint);
}

namespace {

// The machine's compiler thread and the offers that wait for it, oldest
// first. A method is offered once (markCompileQueued); a transfer jump
// asked for while it waits joins its offer.
struct CompileOffer {
  methodblock* mb;
  const uint8_t* jump;
};

struct CompileQueue {
  std::mutex lock;
  std::condition_variable wake;
  std::condition_variable ended;
  std::deque<CompileOffer> offers;
  std::thread worker;
  bool stopping = false;
  bool finished = false;
};

// One offer, as the calling thread would have made it: a compile for the
// calls clears the gates' interpreter word first, a transfer compile once
// it has compiled.
void compileOffered(ExecEnv* ee, const CompileOffer& offer) {
  methodblock* mb = offer.mb;
  void* entry = reinterpret_cast<void*>(uintptr_t(compilerHooks().written[LV_COMPILE_ENTRY]));
  if (!entry || (mb->fb.access & ACC_MACHINE_COMPILED)) return;
  if (!offer.jump) mb->interp_only = 0;
  jvm_call_compile_entry(entry, mb, uint32_t(uintptr_t(offer.jump)));
  // An exception of the compile's own (a resolution that failed) is the
  // program's to meet where it runs that code.
  clearPending(ee);
  ee->jit_ee.exec_mode = EXECMODE_BYTECODE;
  if (mb->fb.access & ACC_MACHINE_COMPILED) mb->interp_only = 0;
  if (mb->invoker == &jvm_compile_invoker) mb->invoker = &jvm_interpreter_invoker;
}

void compilerThreadRun(CompileQueue* q, int slot) {
  ExecEnv* ee = attachThread(slot);
  for (;;) {
    CompileOffer offer{};
    {
      std::unique_lock<std::mutex> guard(q->lock);
      q->wake.wait(guard, [q] { return q->stopping || !q->offers.empty(); });
      if (q->stopping) break;
      offer = q->offers.front();
      q->offers.pop_front();
    }
    compileOffered(ee, offer);
  }
  detachThread(ee);
  std::lock_guard<std::mutex> guard(q->lock);
  q->finished = true;
  q->ended.notify_all();
}

}  // namespace

void queueCompile(methodblock* mb, const uint8_t* jump) {
  // The calls of a method that waits for its compile come here until it has
  // compiled code: they need no lock.
  if (!jump && compileQueued(mb)) return;
  std::lock_guard<std::mutex> start(gVm->compileQueueLock);
  if (gVm->compileQueueClosed) return;
  auto* q = static_cast<CompileQueue*>(gVm->compileQueue);
  if (!markCompileQueued(mb)) {
    if (!jump || !q) return;
    // Still waiting: the invocation that asked continues at this jump.
    std::lock_guard<std::mutex> guard(q->lock);
    for (CompileOffer& offer : q->offers)
      if (offer.mb == mb && !offer.jump) offer.jump = jump;
    return;
  }
  if (!q) {
    const int slot = reserveThreadSlot();
    if (slot < 0) return;  // no thread block left: the method stays interpreted
    q = new CompileQueue;
    try {
      q->worker = std::thread(compilerThreadRun, q, slot);
    } catch (const std::system_error&) {
      releaseThreadSlot(slot);
      delete q;
      return;
    }
    gVm->compileQueue = q;
  }
  std::lock_guard<std::mutex> guard(q->lock);
  q->offers.push_back({mb, jump});
  q->wake.notify_one();
}

void stopCompileQueue(bool processEnds) {
  CompileQueue* q = nullptr;
  {
    std::lock_guard<std::mutex> start(gVm->compileQueueLock);
    gVm->compileQueueClosed = true;
    q = static_cast<CompileQueue*>(gVm->compileQueue);
    if (!processEnds) gVm->compileQueue = nullptr;
  }
  if (!q) return;
  std::unique_lock<std::mutex> guard(q->lock);
  q->stopping = true;
  q->offers.clear();
  q->wake.notify_one();
  if (processEnds) {
    // The exiting thread may hold what the compile waits for: it waits a
    // while, and the process ends with the thread wherever it is.
    q->ended.wait_for(guard, std::chrono::seconds(2), [q] { return q->finished; });
    return;
  }
  guard.unlock();
  q->worker.join();
  delete q;
}

uint64_t callCompiled(ExecEnv* ee, methodblock* mb, const uint32_t* args) {
  JavaFrame* frame = ee->current_frame;
  GlueCall call{};
  call.ee = ee;
  call.caller = frame ? frame->current_method : nullptr;
  call.position = frame ? frame->lastpc : nullptr;
  call.javaFrame = frame;
  call.handler = reinterpret_cast<void*>(compilerHooks().compiledFrameHandler);
  uint32_t nwords = mb->args_size;
  uint32_t mask = registerWordMask(mb);
  uint32_t regs[4] = {0, 0, 0, 0};
  auto* image = static_cast<uint32_t*>(alloca(4u * (nwords + 1)));
  int reg = 0;
  for (uint32_t k = 0; k < nwords; ++k) {
    image[nwords - 1 - k] = args[k];
    // The mask covers the first 32 words; later ones go on the stack only.
    if (k < 32 && (mask & (1u << k))) regs[reg++] = args[k];
  }
  uint64_t result = 0;
  // The execution mode tells a compiler's stack walk and exception dispatch
  // that the thread runs compiled code.
  uint32_t mode = ee->jit_ee.exec_mode;
  ee->jit_ee.exec_mode = EXECMODE_COMPILED;
  int resumed = jvm_call_compiled(mb->CompiledCode, image, nwords, regs, &result, mb->return_kind, &call);
  ee->jit_ee.exec_mode = mode;
  if (resumed) {
    // The compiled frames were left by an exception: it is raised again at
    // the call, where the interpreter looks for its handler.
    ee->current_frame = frame;
    throwObject(ee, call.exception);
    return 0;
  }
  return exceptionOccurred(ee) ? 0 : result;
}

uint64_t callInvoker(ExecEnv* ee, methodblock* mb, invoker_t invoker, const uint32_t* args) {
  uint32_t nwords = mb->args_size;
  bool isStatic = (mb->fb.access & ACC_STATIC) != 0;
  auto* image = static_cast<uint32_t*>(alloca(4u * (nwords + 1)));
  for (uint32_t k = 0; k < nwords; ++k) image[nwords - 1 - k] = args[k];
  uint32_t receiver = isStatic ? uint32_t(uintptr_t(mb->fb.clazz)) : args[0];
  uint32_t regs[4] = {uint32_t(uintptr_t(mb)), receiver, nwords, isStatic ? 1u : 0u};
  uint64_t result = 0;
  // A compile-triggering invoker leaves the thread in compiled mode when it
  // compiled the method and ran its code; the caller's mode holds again on
  // return, else the stack walk of an exception the interpreted caller
  // throws takes the compiled frames below it for the running code.
  const uint32_t mode = ee->jit_ee.exec_mode;
  jvm_call_machine_code(reinterpret_cast<void*>(invoker), image, nwords, regs, &result, mb->return_kind);
  ee->jit_ee.exec_mode = mode;
  return exceptionOccurred(ee) ? 0 : result;
}

bool inMachineInvokers(const void* address) {
  return address >= static_cast<const void*>(jvm_invokers_begin) && address < static_cast<const void*>(jvm_invokers_end);
}

void* writeGateStub(void* code, methodblock* mb) {
  auto* p = static_cast<uint8_t*>(code);
  p[0] = 0x68;  // push imm32
  uint32_t m = uint32_t(uintptr_t(mb));
  memcpy(p + 1, &m, 4);
  p[5] = 0xE9;  // jmp rel32
  int32_t rel = int32_t(uintptr_t(&jvm_compiled_gate) - uintptr_t(p + 10));
  memcpy(p + 6, &rel, 4);
  return code;
}

}  // namespace jvm
