// Monitor enter and exit helpers of synchronized compiled methods: the
// uncontended thin-lock paths in a few instructions, everything else through
// the machine's monitor operations.
#include "jit/torvane/vm/monitors.h"

#include "jit/torvane/vm/asm_macros.h"
#include "jit/torvane/vm/jit_resolver.h"
#include "jit/torvane/vm/throwers.h"

namespace torvane {

extern "C" {

// The out-of-line cases of the helpers, called with the C convention.
void jit_sync_enter_slow(ExecEnv* ee, void* object) {
  lvEntry<void(ExecEnv*, void*)>(jvm::LV_MONITOR_ENTER)(ee, object);
}

void jit_sync_contended_release(ExecEnv* ee, void* object) {
  xvEntry<void(ExecEnv*, void*)>(jvm::XV_MONITOR_FLAT_EXIT)(ee, object);
}

void jit_sync_exit_slow(void* object, ExecEnv* ee, void* frameValue, void* position) {
  monitor_exit_with_frame(object, ee, frameValue, position);
}

void sync_chain_release(void** head, ExecEnv* ee) {
  uint8_t kind = ee->exceptionKind;
  void* exc = ee->exc;
  ee->exceptionKind = 0;
  auto leave = lvEntry<int(ExecEnv*, void*)>(jvm::LV_MONITOR_EXIT);
  // A node is the link slot of a frame: {next node, object}.
  for (auto* node = static_cast<void**>(*head); node; node = static_cast<void**>(node[0])) leave(ee, node[1]);
  *head = nullptr;
  if (jvm::exceptionOccurred(ee)) ofs_exc_thrown();
  ee->exceptionKind = kind;
  ee->exc = exc;
}

}  // extern "C"

}  // namespace torvane

// Offsets: lock word +4 in the object, lock identity +0x80 and the
// environment -4 below the registration record, chain head +8 in it.
asm(RT_ASM_MACROS R"(
    .text
    .intel_syntax noprefix

    .pushsection .data.rel.ro.torvane_sync, "aw"
    .p2align 2
    .globl jit_sync_helper_addresses
jit_sync_helper_addresses:
    .popsection

    .macro HELPER name
    .globl \name
    .type \name, @function
    .pushsection .data.rel.ro.torvane_sync, "aw"
    .long \name
    .popsection
\name:
    .endm

    # mp: bus-locked compare-and-exchange; try: node at EBP-24/-28 and the
    # chain in the second registration record; ints 1, 2 or 3; fp 0 to 4.
    .macro SYNC_ENTER prefix, mp, try, ints, intname, fp
    HELPER \prefix\()_\intname\()_fp\fp
    .if \ints >= 2
    push edx
    .endif
    .if \ints >= 3
    push ecx
    .endif
    .if \fp
    sub esp, 8*\fp
    fstp qword ptr [esp]
    .endif
    .if \fp >= 2
    fstp qword ptr [esp+8]
    .endif
    .if \fp >= 3
    fstp qword ptr [esp+16]
    .endif
    .if \fp >= 4
    fstp qword ptr [esp+24]
    .endif
    push ebx
    mov ebx, eax
    mov [ebp-4-20*\try], eax
    mov edx, fs:[0]
    mov edx, [edx-4]
    mov ecx, [edx+0x80]
    movzx eax, byte ptr [ebx+4]
    or ecx, eax
    .if \mp
    lock cmpxchg [ebx+4], ecx
    .else
    cmpxchg [ebx+4], ecx
    .endif
    jz 2f
    # Held: by this thread with a count below 255 when only bits 8-15 differ.
    xor eax, ecx
    cmp eax, 0xFF00
    jae 1f
    add dword ptr [ebx+4], 0x100
    jmp 2f
1:  CALL_C jit_sync_enter_slow, edx, ebx
2:  mov ecx, fs:[0]
    .if \try
    mov ecx, [ecx]
    .endif
    mov edx, [ecx+8]
    mov [ebp-8-20*\try], edx
    lea edx, [ebp-8-20*\try]
    mov [ecx+8], edx
    pop ebx
    .if \fp >= 4
    fld qword ptr [esp+24]
    .endif
    .if \fp >= 3
    fld qword ptr [esp+16]
    .endif
    .if \fp >= 2
    fld qword ptr [esp+8]
    .endif
    .if \fp
    fld qword ptr [esp]
    add esp, 8*\fp
    .endif
    .if \ints >= 3
    pop ecx
    .endif
    .if \ints >= 2
    pop edx
    .endif
    mov eax, [ebp-4-20*\try]
    ret
    .endm

    .macro SYNC_ENTER_GROUP prefix, mp, try
    .irp fp, 0, 1, 2, 3, 4
    SYNC_ENTER \prefix, \mp, \try, 1, int01, \fp
    SYNC_ENTER \prefix, \mp, \try, 2, int2, \fp
    SYNC_ENTER \prefix, \mp, \try, 3, int3, \fp
    .endr
    .endm

    # kind: 0 nothing, 4 EAX, 8 EDX:EAX, 9 the top x87 value; size: the
    # bytes the saved value takes.
    .macro SYNC_EXIT name, mp, try, kind, size
    HELPER \name
    .if \kind == 4
    push eax
    .elseif \kind == 8
    push edx
    push eax
    .elseif \kind == 9
    sub esp, 8
    fstp qword ptr [esp]
    .endif
    push ebx
    mov ecx, fs:[0]
    mov edx, [ebp-8-20*\try]
    mov [ecx+8], edx
    mov ebx, [ebp-4-20*\try]
    mov edx, [ecx-4]
    mov eax, [ebx+4]
    xor eax, [edx+0x80]
    cmp eax, 0xFF
    ja 3f
    .if \mp
    lock and dword ptr [ebx+4], 0xFF
    .else
    mov word ptr [ebx+6], 0
    .endif
    test dword ptr [ebx-4], 0x40000000
    jz 9f
    CALL_C jit_sync_contended_release, edx, ebx
    jmp 9f
3:  cmp eax, 0xFFFF
    ja 4f
    dec byte ptr [ebx+5]
    jmp 9f
    # Not the owner of a thin lock: the machine leaves it, with the compiled
    # caller marked (EBP and this helper's return-address slot).
4:  lea eax, [esp+4+\size]
    CALL_C jit_sync_exit_slow, ebx, edx, ebp, eax
9:  pop ebx
    .if \kind == 4
    pop eax
    .elseif \kind == 8
    pop eax
    pop edx
    .elseif \kind == 9
    fld qword ptr [esp]
    add esp, 8
    .endif
    ret
    .endm

    .macro SYNC_EXIT_GROUP prefix, mp
    SYNC_EXIT \prefix, \mp, 0, 0, 0
    SYNC_EXIT \prefix\()_int, \mp, 0, 4, 4
    SYNC_EXIT \prefix\()_long, \mp, 0, 8, 8
    SYNC_EXIT \prefix\()_fp, \mp, 0, 9, 8
    SYNC_EXIT \prefix\()_with_try, \mp, 1, 0, 0
    SYNC_EXIT \prefix\()_with_try_int, \mp, 1, 4, 4
    SYNC_EXIT \prefix\()_with_try_long, \mp, 1, 8, 8
    SYNC_EXIT \prefix\()_with_try_fp, \mp, 1, 9, 8
    .endm

    SYNC_ENTER_GROUP ofs_enter_sync_method, 0, 0
    SYNC_ENTER_GROUP ofs_enter_sync_method_with_try, 0, 1
    SYNC_ENTER_GROUP ofs_enter_sync_method_mp, 1, 0
    SYNC_ENTER_GROUP ofs_enter_sync_method_mp_with_try, 1, 1
    SYNC_EXIT_GROUP ofs_exit_sync_method, 0
    SYNC_EXIT_GROUP ofs_exit_sync_method_mp, 1

    # Synchronized blocks' slow paths: stack arguments to C calls.
    .macro STACK_TWO name, fn
    .globl \name
    .type \name, @function
\name:
    mov eax, [esp+4]
    mov edx, [esp+8]
    CALL_C \fn, eax, edx
    ret
    .endm

    STACK_TWO jit_block_monitor_enter, jit_sync_enter_slow
    STACK_TWO jit_block_monitor_flat_exit, jit_sync_contended_release

    .globl jit_block_monitor_exit_quicker
    .type jit_block_monitor_exit_quicker, @function
jit_block_monitor_exit_quicker:
    push ebx
    mov eax, [esp+8]
    mov edx, [esp+12]
    mov ecx, [esp+16]
    mov ebx, [esp+20]
    CALL_C jit_sync_exit_slow, eax, edx, ecx, ebx
    pop ebx
    ret

    .att_syntax prefix
)");
