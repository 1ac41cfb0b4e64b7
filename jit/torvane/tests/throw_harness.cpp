// The throwing-call harness of the tests (see throw_harness.h).
#include "throw_harness.h"

#include "standins/jvm/vm.h"

extern "C" void torvane_test_throw(torvane_test::ThrowCall* call);

asm(R"(
    .text
    .intel_syntax noprefix
    .globl torvane_test_throw
    .type torvane_test_throw, @function
torvane_test_throw:
    push ebx
    push esi
    push edi
    push ebp
    mov esi, [esp+20]
    push 0
    push dword ptr [esi+16]
    mov eax, fs:[0]
    push eax
    push dword ptr [eax-4]
    lea eax, [esp+4]
    mov [esi+48], eax
    mov fs:[0], eax
    call 0f
0:  pop eax
    lea edx, [eax+(8f-0b)]
    mov [esi+20], edx
    lea edx, [eax+(7f-0b)]
    mov [esi+32], edx
    mov ebp, esp
    mov [esi+24], esp
    mov [esi+28], ebp
    mov ebx, 0x22222222
    mov edi, 0x44444444
    mov eax, [esi+4]
    mov ecx, [esi+8]
    mov edx, [esi+12]
    call [esi]
7:  mov dword ptr [esi+40], 1
8:  mov [esi+36], eax
    mov eax, fs:[0]
    mov [esi+44], eax
    mov [esi+52], ebx
    mov [esi+56], edi
    mov eax, [esi+48]
    mov eax, [eax]
    mov fs:[0], eax
    mov esp, ebp
    add esp, 16
    pop ebp
    pop edi
    pop esi
    pop ebx
    ret
    .size torvane_test_throw, .-torvane_test_throw

    # The chain release as the exception dispatch calls it: EAX the head
    # cell, EDX the environment.
    .globl torvane_test_release_chain
torvane_test_release_chain:
    push edx
    push eax
    call sync_chain_release
    add esp, 8
    ret
    .att_syntax prefix
)");

namespace torvane_test {

Seen gSeen;

namespace {

ThrowCall* gCall = nullptr;

// Catches the throwers' exceptions (others, such as the compiler's own
// guards while the machine runs Java code, go on): resumes the call's
// caller with EAX = 0xCA7C4.
int catchingHandler(jvm::exception_record* r, void* establisher, jvm::x86_context* c, void* dispatcher) {
  if (r->ExceptionCode < 0xE0000001 || r->ExceptionCode > 0xE0000012) return jvm::ExceptionContinueSearch;
  ++gSeen.calls;
  gSeen.record = *r;
  gSeen.context = *c;
  gSeen.establisher = establisher;
  gSeen.dispatcherIsContext = dispatcher == c;
  jvm::ExecEnv* ee = jvm::currentEE();
  gSeen.pendingKind = ee->exceptionKind;
  gSeen.pending = ee->exc;
  c->Eip = gCall->resumeEip;
  c->Esp = gCall->resumeEsp;
  c->Ebp = gCall->resumeEbp;
  c->Esi = uint32_t(uintptr_t(gCall));  // the catching code's register, as a dispatch restores it
  c->Eax = 0xCA7C4;
  return jvm::ExceptionContinueExecution;
}

}  // namespace

ThrowCall runCatching(void* routine, uint32_t eax, uint32_t ecx, uint32_t edx) {
  gSeen = Seen{};
  ThrowCall c{};
  c.routine = routine;
  c.eax = eax;
  c.ecx = ecx;
  c.edx = edx;
  c.handler = reinterpret_cast<void*>(&catchingHandler);
  gCall = &c;
  torvane_test_throw(&c);
  gCall = nullptr;
  return c;
}

}  // namespace torvane_test
