// Class and initialisation gates, site patches and the helper table with
// the floating-point constants before it.
//
// Patches use locked exchanges: a locked access is atomic even when the
// patched bytes straddle a cache line, where a plain store could be seen
// half done by a thread fetching the instruction.
#include "jit/torvane/vm/gates.h"

#include "jit/torvane/vm/asm_macros.h"
#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/vm/throwers.h"

namespace torvane {

extern "C" {

uint32_t* get_ofs_table() { return jit_helper_table; }

extern const uint8_t jit_fp_constants[kFpConstantBytes];
void* get_fp_constants() { return const_cast<uint8_t*>(jit_fp_constants); }

// The locked stores themselves; the patches write inside a window of the
// code pages.
void jit_store_call_target(uint8_t* callEnd, const void* target);
void jit_store_clinit_site(uint8_t* site);

void jit_patch_call_target(uint8_t* callEnd, const void* target) {
  code_write_window window(callEnd - 4, 4);
  jit_store_call_target(callEnd, target);
}

void jit_patch_clinit_site(uint8_t* site) {
  code_write_window window(site, 6);
  jit_store_clinit_site(site);
}

}  // extern "C"

}  // namespace torvane

asm(RT_ASM_MACROS R"(
    .data
    .p2align 3
    .globl jit_fp_constants
    .type jit_fp_constants, @object
jit_fp_constants:
    .float 0.0, 1.0, 2.0
    .double 0.0, 1.0
    .size jit_fp_constants, .-jit_fp_constants
    .globl jit_helper_table
    .type jit_helper_table, @object
jit_helper_table:
    .zero 158*4
    .size jit_helper_table, .-jit_helper_table

    .text
    .intel_syntax noprefix

    # (call end, target): the displacement in one locked 32-bit exchange.
    .globl jit_store_call_target
    .type jit_store_call_target, @function
jit_store_call_target:
    mov edx, [esp+4]
    mov eax, [esp+8]
    sub eax, edx
    xchg [edx-4], eax
    ret
    .size jit_store_call_target, .-jit_store_call_target

    # (site): EB FE (spin), the zero operand, then 8D 80 (lea eax, [eax+0]).
    .globl jit_store_clinit_site
    .type jit_store_clinit_site, @function
jit_store_clinit_site:
    mov edx, [esp+4]
    mov ax, 0xFEEB
    xchg [edx], ax
    mov dword ptr [edx+2], 0
    mov ax, 0x808D
    xchg [edx], ax
    ret
    .size jit_store_clinit_site, .-jit_store_clinit_site

    .globl ofs_new
    .type ofs_new, @function
ofs_new:
    GATE_ENTER
    push edi
    mov edi, [ebp-4]
    CALL_C jit_new_with_checks, eax, edx, ecx, ebx, edi, ebp
    pop edi
    test eax, eax
    jz 9f
    RETARGET ofs_new_quick
    pop ebp
    ret
9:  GATE_THROW
    .size ofs_new, .-ofs_new

    .globl ofs_new_quick
    .type ofs_new_quick, @function
ofs_new_quick:
    GATE_ENTER
    mov eax, [ecx+eax*4]
    mov edx, [ebp-4]
    CALL_C ofs_jit_newobject, eax, edx, ebp
    test eax, eax
    jz 9f
    pop ebp
    ret
9:  GATE_THROW
    .size ofs_new_quick, .-ofs_new_quick

    # The class tests. kind 0 checkcast, 1 instanceof; form 0 resolving,
    # 1 quick (constant pool and index), 2 quick_quick (class block in EDX,
    # descriptor in ECX).
    .macro CLASS_GATE name, kind, form, quick
    .globl \name
    .type \name, @function
\name:
    GATE_ENTER
    push eax
    push edx
    push ecx
    .if \form == 2
    FP_SPILL
    mov edx, [ebp-12]
    .elseif \form == 0
    mov eax, [ebp-4]
    CALL_C jit_gate_resolve_class, ecx, edx, eax, ebp
    test eax, eax
    jz 9f
    mov edx, eax
    .else
    mov edx, [ecx+edx*4]
    .endif
    mov eax, [ebp-8]
    .if \kind == 0
    push edi
    mov edi, [ebp-4]
    mov ecx, ebx
    CALL_C ofs_jit_checkcast, eax, edx, edi, ebp
    pop edi
    test eax, eax
    jz 8f
    .else
    CALL_C ofs_jit_is_instance_of, eax, edx
    mov [ebp-8], eax
    .endif
    .if \form == 2
    FP_RELOAD
    .endif
    .if \form == 0
    RETARGET \quick
    .endif
    pop ecx
    pop edx
    pop eax
    pop ebp
    ret
8:
    .if \form == 2
    FP_RELOAD
    .endif
9:  GATE_THROW
    .size \name, .-\name
    .endm

    CLASS_GATE ofs_checkcast, 0, 0, ofs_checkcast_quick
    CLASS_GATE ofs_checkcast_quick, 0, 1
    CLASS_GATE ofs_checkcast_quick_quick, 0, 2
    CLASS_GATE ofs_instanceof, 1, 0, ofs_instanceof_quick
    CLASS_GATE ofs_instanceof_quick, 1, 1
    CLASS_GATE ofs_instanceof_quick_quick, 1, 2

    # EAX the class block, ECX the descriptor; the site is R2 - 5 with R2
    # three words above R1.
    .globl ofs_execute_clinit
    .type ofs_execute_clinit, @function
ofs_execute_clinit:
    GATE_ENTER
    test word ptr [eax+94], 0x10
    jnz 5f
    push edx
    FP_SPILL
    mov edx, [ebp-4]
    CALL_C ofs_daru_exe_static_init, eax, edx, ebp
    FP_RELOAD
    pop edx
    test eax, eax
    jz 9f
5:  push eax
    push ecx
    push edx
    mov eax, [ebp+12]
    sub eax, 5
    push eax
    call jit_patch_clinit_site
    add esp, 4
    add dword ptr [ebp+12], 1
    pop edx
    pop ecx
    pop eax
    pop ebp
    ret
    # Thrown at the site: R2 on top of the stack.
9:  lea esp, [ebp+12]
    mov ebp, [ebp-4]
    jmp ofs_exc_thrown
    .size ofs_execute_clinit, .-ofs_execute_clinit

    .att_syntax prefix
)");
