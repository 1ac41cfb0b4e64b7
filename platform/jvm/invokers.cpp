// The invoker contracts in both directions: compiled code calling the
// interpreter (the invoker and the gate), and the interpreter calling
// compiled code.
#include "platform/jvm/invokers.h"

#include "platform/jvm/linkvector.h"
#include "platform/jvm/vm.h"

#include <alloca.h>
#include <cstring>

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

}  // namespace

extern "C" {

// Called by jvm_interpreter_invoker: the words as the compiled caller left
// them, word 0 at the highest address.
int jvm_invoke_from_compiled(methodblock* mb, uint32_t nwords, const uint32_t* lastWord, uint64_t* result) {
  auto* args = static_cast<uint32_t*>(alloca(4u * (nwords + 1)));
  for (uint32_t k = 0; k < nwords; ++k) args[k] = lastWord[nwords - 1 - k];
  *result = interpretMethod(currentEE(), mb, args);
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
// result as its kind (the return_kind character) says.
void jvm_call_machine_code(void* entry, const uint32_t* image, uint32_t nwords, const uint32_t* regs, uint64_t* result,
                           int kind);

// Calls a compiler's compile entry: EAX the method block, ESI the second
// argument; answers 1 when it set the zero flag (compiled).
int jvm_call_compile_entry(void* entry, methodblock* mb, uint32_t second);

// Called by jvm_compile_invoker: offers the method to the compiler once, then
// runs it by whatever the compile left in the method block.
int jvm_compile_then_invoke(methodblock* mb, uint32_t nwords, const uint32_t* lastWord, uint64_t* result) {
  ExecEnv* ee = currentEE();
  void* entry = reinterpret_cast<void*>(uintptr_t(compilerHooks().written[LV_COMPILE_ENTRY]));
  if (entry && !exceptionOccurred(ee)) jvm_call_compile_entry(entry, mb, 0);
  // A compile that left the method on this invoker would bring it back here.
  if (mb->invoker == &jvm_compile_invoker) mb->invoker = &jvm_interpreter_invoker;
  auto* args = static_cast<uint32_t*>(alloca(4u * (nwords + 1)));
  for (uint32_t k = 0; k < nwords; ++k) args[k] = lastWord[nwords - 1 - k];
  *result = exceptionOccurred(ee) ? 0 : invokeMethod(ee, mb, args);
  return mb->return_kind;
}
}

asm(R"(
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
    push ebp
    mov ebp, esp
    push ebx
    push esi
    push edi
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
    lea esp, [ebp-12]
    pop edi
    pop esi
    pop ebx
    pop ebp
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
    push ebp
    mov ebp, esp
    push ebx
    push esi
    push edi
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
    lea esp, [ebp-12]
    pop edi
    pop esi
    pop ebx
    pop ebp
    add esp, 4
    ret
    .size jvm_compiled_gate, .-jvm_compiled_gate

    .globl jvm_call_machine_code
    .type jvm_call_machine_code, @function
jvm_call_machine_code:
    # (entry, image, nwords, regs, result, kind)
    push ebp
    mov ebp, esp
    push ebx
    push esi
    push edi
    mov ecx, [ebp+16]
    lea eax, [ecx*4]
    sub esp, eax
    and esp, -16
    mov esi, [ebp+12]
    mov edi, esp
    cld
    rep movsd
    mov eax, [ebp+20]
    mov edx, [eax+4]
    mov ecx, [eax+8]
    mov ebx, [eax+12]
    mov eax, [eax]
    call dword ptr [ebp+8]
    mov ecx, [ebp+24]
    mov ebx, [ebp+28]
    cmp ebx, 'F'
    je 1f
    cmp ebx, 'D'
    je 2f
    mov [ecx], eax
    mov [ecx+4], edx
    jmp 3f
1:  mov dword ptr [ecx+4], 0
    fstp dword ptr [ecx]
    jmp 3f
2:  fstp qword ptr [ecx]
3:  lea esp, [ebp-12]
    pop edi
    pop esi
    pop ebx
    pop ebp
    ret
    .size jvm_call_machine_code, .-jvm_call_machine_code

    .globl jvm_call_compile_entry
    .type jvm_call_compile_entry, @function
jvm_call_compile_entry:
    # (entry, method block, second argument)
    push ebp
    mov ebp, esp
    push ebx
    push esi
    push edi
    mov eax, [ebp+12]
    mov esi, [ebp+16]
    call dword ptr [ebp+8]
    setz al
    movzx eax, al
    pop edi
    pop esi
    pop ebx
    pop ebp
    ret
    .size jvm_call_compile_entry, .-jvm_call_compile_entry
    .globl jvm_invokers_end
jvm_invokers_end:

    .att_syntax prefix
)");

uint64_t callCompiled(ExecEnv* ee, methodblock* mb, const uint32_t* args) {
  uint32_t nwords = mb->args_size;
  uint32_t mask = registerWordMask(mb);
  uint32_t regs[4] = {0, 0, 0, 0};
  auto* image = static_cast<uint32_t*>(alloca(4u * (nwords + 1)));
  int reg = 0;
  for (uint32_t k = 0; k < nwords; ++k) {
    image[nwords - 1 - k] = args[k];
    if (mask & (1u << k)) regs[reg++] = args[k];
  }
  uint64_t result = 0;
  jvm_call_machine_code(mb->CompiledCode, image, nwords, regs, &result, mb->return_kind);
  return exceptionOccurred(ee) ? 0 : result;
}

uint64_t callInvoker(ExecEnv* ee, methodblock* mb, const uint32_t* args) {
  uint32_t nwords = mb->args_size;
  bool isStatic = (mb->fb.access & ACC_STATIC) != 0;
  auto* image = static_cast<uint32_t*>(alloca(4u * (nwords + 1)));
  for (uint32_t k = 0; k < nwords; ++k) image[nwords - 1 - k] = args[k];
  uint32_t receiver = isStatic ? uint32_t(uintptr_t(mb->fb.clazz)) : args[0];
  uint32_t regs[4] = {uint32_t(uintptr_t(mb)), receiver, nwords, isStatic ? 1u : 0u};
  uint64_t result = 0;
  jvm_call_machine_code(reinterpret_cast<void*>(mb->invoker), image, nwords, regs, &result, mb->return_kind);
  return exceptionOccurred(ee) ? 0 : result;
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
