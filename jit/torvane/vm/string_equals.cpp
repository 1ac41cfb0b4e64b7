// String.equals in machine code: identity, null, a class cache of the
// argument's class, then the characters two at a time.
#include "jit/torvane/vm/string_equals.h"

#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jitrt.h"

extern "C" {
// Stored by the installer.
jvm::methodblock* string_equals_method = nullptr;
jvm::ClassClass* string_equals_class = nullptr;
// One class block each that is / is not a String; an odd value never is.
jvm::ClassClass* string_equals_positive = reinterpret_cast<jvm::ClassClass*>(0xDEADBEEF);
jvm::ClassClass* string_equals_negative = reinterpret_cast<jvm::ClassClass*>(0xDEADBEEF);

void string_equals_install_c(jvm::methodblock* mb) {
  string_equals_method = mb;
  string_equals_class = mb->fb.clazz;
  string_equals_positive = string_equals_negative = reinterpret_cast<jvm::ClassClass*>(0xDEADBEEF);
  torvane::install_glue(mb, reinterpret_cast<void*>(&string_equals_invoker),
                        reinterpret_cast<void*>(&string_equals_install), reinterpret_cast<void*>(&string_equals_body),
                        nullptr, 0, 0, &string_equals_invoker);
}
}

// The invoker, the pre-entry, the body and the installer lie in this
// order: the registered code range runs from the invoker to the installer.
asm(R"(
    .text
    .intel_syntax noprefix
    .globl string_equals_invoker
    .type string_equals_invoker, @function
string_equals_invoker:
    # [esp+4] the argument, [esp+8] the receiver
    call jit_current_env
    mov dword ptr [eax+0xC0], 1
    mov edx, [esp+4]
    mov eax, [esp+8]
    jmp string_equals_body
    .size string_equals_invoker, .-string_equals_invoker

    # The pre-entry of a compiled method, the ten bytes before the entry:
    # a call that binds a caller's site to the entry, and a five-byte nop.
    call ofs_backpatch_invocation
    .byte 0x0F, 0x1F, 0x44, 0x00, 0x00

    .globl string_equals_body
    .type string_equals_body, @function
string_equals_body:
    cmp eax, edx
    je 21f
    test edx, edx
    jz 20f
    # An array is never a String.
    test dword ptr [edx+4], 2
    jnz 20f
    push ebx
    push esi
    push edi
    mov ebx, [edx]
    mov ebx, [ebx]
    cmp ebx, [string_equals_positive]
    je 3f
    cmp ebx, [string_equals_negative]
    je 10f
    push eax
    push edx
    push ecx
    push dword ptr [string_equals_class]
    push edx
    call ofs_jit_is_instance_of
    add esp, 8
    mov esi, eax
    pop ecx
    pop edx
    pop eax
    test esi, esi
    jz 2f
    mov [string_equals_positive], ebx
    jmp 3f
2:  mov [string_equals_negative], ebx
    jmp 10f
    # Lengths, then the characters from the end.
3:  mov ecx, [eax+16]
    cmp ecx, [edx+16]
    jne 10f
    test ecx, ecx
    jz 11f
    mov esi, [eax+8]
    mov edi, [eax+12]
    lea esi, [esi+8+edi*2]
    mov edi, [edx+8]
    mov ebx, [edx+12]
    lea edi, [edi+8+ebx*2]
    test ecx, 1
    jz 4f
    mov bx, [esi+ecx*2-2]
    cmp bx, [edi+ecx*2-2]
    jne 10f
    dec ecx
4:  shr ecx, 1
5:  test ecx, ecx
    jz 11f
    mov ebx, [esi+ecx*4-4]
    cmp ebx, [edi+ecx*4-4]
    jne 10f
    dec ecx
    jmp 5b
10: pop edi
    pop esi
    pop ebx
20: xor eax, eax
    ret
11: pop edi
    pop esi
    pop ebx
21: mov eax, 1
    ret
    .size string_equals_body, .-string_equals_body

    .globl string_equals_install
    .type string_equals_install, @function
string_equals_install:
    jmp string_equals_install_c
    .size string_equals_install, .-string_equals_install
    .att_syntax prefix
)");
