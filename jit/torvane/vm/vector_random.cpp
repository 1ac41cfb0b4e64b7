// Vector and Random bodies in machine code. The atomic instructions are
// always bus-locked: on one processor that costs a few cycles and keeps the
// code the same on every machine.
#include "jit/torvane/vm/vector_random.h"

#include "jit/torvane/vm/asm_macros.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/vm/string_equals.h"
#include "jit/torvane/vm/throwers.h"

#include <iterator>

extern "C" {
void ofs_enter_sync_method_int2_fp0();
void ofs_enter_sync_method_int3_fp0();
void ofs_exit_sync_method_int();
void ofs_enter_sync_method_mp_int2_fp0();
void ofs_enter_sync_method_mp_int3_fp0();
void ofs_exit_sync_method_mp_int();

// The monitor helpers the search and slow paths call, chosen at
// installation for the number of processors.
void* vector_enter_int2 = reinterpret_cast<void*>(&ofs_enter_sync_method_int2_fp0);
void* vector_enter_int3 = reinterpret_cast<void*>(&ofs_enter_sync_method_int3_fp0);
void* vector_exit_int = reinterpret_cast<void*>(&ofs_exit_sync_method_int);
jvm::ClassClass* vector_class = nullptr;
jvm::ClassClass* random_class = nullptr;
jvm::methodblock* vector_methods[6] = {};
jvm::methodblock* random_next_method = nullptr;
extern jvm::methodblock* string_equals_method;

// Calls a compiled entry with EAX and EDX set; answers its EAX.
uint32_t torvane_call_entry2(const void* entry, void* eax, void* edx);
// Calls a method's invoker with a receiver and one argument; answers EAX.
uint32_t torvane_call_invoker2(jvm::methodblock* mb, void* receiver, void* argument);
}

namespace torvane {
namespace {

constexpr int kEqualsSlot = 2;  // equals(Object) in every method table

void chooseHelpers() {
  const bool mp = gStart.processors > 1;
  vector_enter_int2 = mp ? reinterpret_cast<void*>(&ofs_enter_sync_method_mp_int2_fp0)
                         : reinterpret_cast<void*>(&ofs_enter_sync_method_int2_fp0);
  vector_enter_int3 = mp ? reinterpret_cast<void*>(&ofs_enter_sync_method_mp_int3_fp0)
                         : reinterpret_cast<void*>(&ofs_enter_sync_method_int3_fp0);
  vector_exit_int = mp ? reinterpret_cast<void*>(&ofs_exit_sync_method_mp_int)
                       : reinterpret_cast<void*>(&ofs_exit_sync_method_int);
}

// Installs a body as the method's compiled code: the registered range runs
// from its invoker entry to its installer.
void installBody(methodblock* mb, void (*invoker)(), void (*installer)(methodblock*), void (*body)(),
                 const glue_frame* frames, int count, uint32_t glue) {
  install_glue(mb, reinterpret_cast<void*>(invoker), reinterpret_cast<void*>(installer),
               reinterpret_cast<void*>(body), frames, count, glue, invoker);
}

// Words a body has pushed below its return address at the calls the frame
// walk meets: the invoker's frame round the body, and the monitor frame
// (EBP and the helpers' node) round the calls of the monitor helpers.
constexpr uint8_t kInvokerFrameWords = 13;
constexpr uint8_t kMonitorFrameWords = 3;
// Every frame a walk meets keeps the caller's EBP right below its return
// address.
constexpr uint32_t kSavedEbpOffset = 4;

}  // namespace
}  // namespace torvane

extern "C" {
void vector_element_at_invoker();
void vector_index_of_invoker();
void vector_index_of_from_invoker();
void vector_remove_element_at_invoker();
void vector_remove_element_invoker();
void vector_contains_invoker();
void random_next_invoker();

int32_t vector_search(void* vector, int32_t start, void* sought) {
  const auto* words = static_cast<const uint32_t*>(vector);
  const int32_t count = int32_t(words[torvane::kVectorCount / 4]);
  auto* elements = jvm::array_body<void*>(reinterpret_cast<void*>(uintptr_t(words[torvane::kVectorElements / 4])));
  // A negative start searches from the first element, as the library does.
  for (int32_t i = start < 0 ? 0 : start; !sought || jvm::obj_is_array(sought); ++i) {
    if (i >= count) return -1;
    if (elements[i] == sought) return i;
  }
  auto* table = static_cast<jvm::MethodTable*>(static_cast<jvm::HObject*>(sought)->methods);
  jvm::methodblock* equals = table->methods[torvane::kEqualsSlot];
  torvane::ExecEnv* ee = torvane::jit_current_env();
  for (int32_t i = start < 0 ? 0 : start; i < count; ++i) {
    uint32_t same;
    if (equals == string_equals_method)
      same = torvane_call_entry2(reinterpret_cast<void*>(&string_equals_body), sought, elements[i]);
    else if ((equals->fb.access & jvm::ACC_MACHINE_COMPILED) && equals->CompiledCode)
      same = torvane_call_entry2(equals->CompiledCode, sought, elements[i]);
    else
      same = torvane_call_invoker2(equals, sought, elements[i]);
    if (jvm::exceptionOccurred(ee)) return -2;
    if (same) return i;
  }
  return -1;
}

// The return addresses of the calls out of the bodies that a frame walk
// may meet (a monitor exit through the machine walks from its helper).
#define VECTOR_FRAME_LABELS(name) \
  void name##_ret_invoker();      \
  void name##_ret_enter();        \
  void name##_ret_exit();
VECTOR_FRAME_LABELS(vector_element_at)
VECTOR_FRAME_LABELS(vector_remove_element_at)
VECTOR_FRAME_LABELS(vector_index_of)
VECTOR_FRAME_LABELS(vector_index_of_from)
VECTOR_FRAME_LABELS(vector_remove_element)
VECTOR_FRAME_LABELS(vector_contains)
#undef VECTOR_FRAME_LABELS
void vector_element_at_ret_exit_oob();
void vector_remove_element_at_ret_exit_oob();
void vector_index_of_ret_exit_thrown();
void vector_index_of_from_ret_exit_thrown();
void vector_remove_element_ret_exit_thrown();
void vector_contains_ret_exit_thrown();

#define VECTOR_INSTALLER(name, index, enterWords, last, lastWords)                                               \
  void name##_install_c(jvm::methodblock* mb) {                                                                   \
    using torvane::glue_frame;                                                                                    \
    const glue_frame frames[] = {                                                                                 \
        {reinterpret_cast<const void*>(&name##_ret_invoker), torvane::kInvokerFrameWords},                        \
        {reinterpret_cast<const void*>(&name##_ret_enter), enterWords},                                           \
        {reinterpret_cast<const void*>(&name##_ret_exit), torvane::kMonitorFrameWords},                           \
        {reinterpret_cast<const void*>(&name##last), lastWords},                                                  \
    };                                                                                                            \
    torvane::chooseHelpers();                                                                                     \
    vector_class = mb->fb.clazz;                                                                                  \
    vector_methods[index] = mb;                                                                                   \
    torvane::installBody(mb, &name##_invoker, &name##_install, &name##_body, frames, int(std::size(frames)),     \
                         torvane::kSavedEbpOffset);                                                               \
  }
// The bounds errors leave the monitor with the index pushed; the search
// bodies leave it the same way whether or not equals threw.
VECTOR_INSTALLER(vector_element_at, 0, 3, _ret_exit_oob, 4)
VECTOR_INSTALLER(vector_index_of, 1, 3, _ret_exit_thrown, 3)
VECTOR_INSTALLER(vector_index_of_from, 2, 3, _ret_exit_thrown, 3)
VECTOR_INSTALLER(vector_remove_element_at, 3, 4, _ret_exit_oob, 4)
VECTOR_INSTALLER(vector_remove_element, 4, 3, _ret_exit_thrown, 3)
VECTOR_INSTALLER(vector_contains, 5, 3, _ret_exit_thrown, 3)
#undef VECTOR_INSTALLER

void random_next_install_c(jvm::methodblock* mb) {
  random_class = mb->fb.clazz;
  random_next_method = mb;
  // The generator calls nothing: no frame of it is ever walked.
  torvane::installBody(mb, &random_next_invoker, &random_next_install, &random_next_body, nullptr, 0, 0);
}
}

static_assert(torvane::kIndexOutOfRange == 0xFFFFFFFEu && torvane::kElementCountFlag == 0x80000000u,
              "the bodies' index errors give these values");

asm(RT_ASM_MACROS R"(
    .text
    .intel_syntax noprefix

    .globl torvane_call_entry2
    .type torvane_call_entry2, @function
torvane_call_entry2:
    push ebx
    push esi
    push edi
    push ebp
    mov eax, [esp+24]
    mov edx, [esp+28]
    call dword ptr [esp+20]
    pop ebp
    pop edi
    pop esi
    pop ebx
    ret
    .size torvane_call_entry2, .-torvane_call_entry2

    # The invoker contract: EAX the method, EDX the receiver, ECX the word
    # count, EBX 0 (not static), the receiver deepest on the stack.
    .globl torvane_call_invoker2
    .type torvane_call_invoker2, @function
torvane_call_invoker2:
    push ebx
    push esi
    push edi
    push ebp
    mov eax, [esp+20]
    mov edx, [esp+24]
    push edx
    push dword ptr [esp+32]
    mov ecx, 2
    xor ebx, ebx
    call dword ptr [eax+48]
    add esp, 8
    pop ebp
    pop edi
    pop esi
    pop ebx
    ret
    .size torvane_call_invoker2, .-torvane_call_invoker2

    # The invoker entry of a body taking `args` words after the receiver
    # (the machine's invoker contract), then the pre-entry of compiled
    # methods. The invoker runs the body inside a frame with a plain
    # compiled-code registration record, base F = EBP - 48: F+0 where an
    # exception resumes, F+4 the environment, F+8 the record {next,
    # handler}, F+16 the synchronized-frame chain the monitor helpers use,
    # F+20 the caller's execution mode, F+24 0 (no method: a plain record).
    # An exception leaves the body pending
    # for the machine, as from any compiled frame.
    # A return address the frame walk may meet in a body (its stack-offset
    # table names it).
    .macro FRAME_LABEL label
    .globl \label
\label:
    .endm

    .macro BODY_START name, args
    .globl \name\()_invoker
    .type \name\()_invoker, @function
\name\()_invoker:
    push ebp
    mov ebp, esp
    push ebx
    push esi
    push edi
    sub esp, 36
    mov dword ptr [esp], offset \name\()_ret_invoker
    call jit_current_env
    mov [esp+4], eax
    mov ecx, [eax+0xC0]
    mov [esp+20], ecx
    mov dword ptr [eax+0xC0], 1
    mov ecx, fs:[0]
    mov [esp+8], ecx
    mov dword ptr [esp+12], offset compiled_frame_handler
    mov dword ptr [esp+16], 0
    mov dword ptr [esp+24], 0
    lea ecx, [esp+8]
    mov fs:[0], ecx
    .if \args == 1
    mov edx, [ebp+8]
    mov eax, [ebp+12]
    .else
    mov ecx, [ebp+8]
    mov edx, [ebp+12]
    mov eax, [ebp+16]
    .endif
    call \name\()_body
    .globl \name\()_ret_invoker
\name\()_ret_invoker:
    mov ecx, [esp+8]
    mov fs:[0], ecx
    mov ecx, [esp+4]
    mov esi, [esp+20]
    mov [ecx+0xC0], esi
    lea esp, [ebp-12]
    pop edi
    pop esi
    pop ebx
    pop ebp
    ret
    .size \name\()_invoker, .-\name\()_invoker
    call ofs_backpatch_invocation
    .byte 0x0F, 0x1F, 0x44, 0x00, 0x00
    .globl \name\()_body
    .type \name\()_body, @function
\name\()_body:
    .endm

    .macro BODY_END name
    .size \name\()_body, .-\name\()_body
    .globl \name\()_install
    .type \name\()_install, @function
\name\()_install:
    jmp \name\()_install_c
    .size \name\()_install, .-\name\()_install
    .endm

    # Takes the short hold of the Vector in EAX (kept in EBX; EBX and ECX
    # saved): ZF set when it was free.
    .macro SHORT_HOLD
    push ebx
    push ecx
    mov ebx, eax
    mov eax, [ebx+4]
    and eax, 0xFF
    lea ecx, [eax+0x7FFF0000]
    lock cmpxchg [ebx+4], ecx
    .endm

    # Releases the short hold of the Vector in EBX, telling the machine
    # when a thread waits for it; EAX kept.
    .macro SHORT_RELEASE
    lock and dword ptr [ebx+4], 0xFF
    test dword ptr [ebx-4], 0x40000000
    jz 0f
    push eax
    push edx
    call jit_current_env
    CALL_C jit_sync_contended_release, eax, ebx
    pop edx
    pop eax
0:
    .endm

    # ECX the index error's second value for the index in EDX of the Vector
    # in `vector`, as the library's texts need: the element count for an
    # index at or past it; for a negative one the element array's length
    # (`array` 1: the array's own check) or the library's own text.
    .macro INDEX_VALUE vector, array
    test edx, edx
    js 1f
    mov ecx, [\vector+16]
    or ecx, 0x80000000
    jmp 2f
1:
    .if \array
    mov ecx, [\vector+12]
    mov ecx, [ecx]
    .else
    mov ecx, 0xFFFFFFFE
    .endif
2:
    .endm

    # The short hold's index out of bounds: released without the contention
    # test, thrown with the index in EDX.
    .macro SHORT_OUT_OF_BOUNDS array
    INDEX_VALUE ebx, \array
    and dword ptr [ebx+4], 0xFF
    mov eax, ecx
    pop ecx
    pop ebx
    mov ecx, eax
    jmp ofs_exc_array_outofbounds
    .endm

    # The Vector was held: back to the entry registers and into a frame
    # whose EBP-4 and EBP-8 take the monitor helpers' node.
    .macro MONITOR_FRAME
    mov eax, ebx
    pop ecx
    pop ebx
    push ebp
    mov ebp, esp
    sub esp, 8
    .endm

    # EBX the Vector, EDX the index: removes the element and counts the
    # change (EAX, ECX used).
vector_remove_work:
    push esi
    push edx
    inc dword ptr [ebx+8]
    mov ecx, [ebx+16]
    dec ecx
    mov [ebx+16], ecx
    mov eax, [ebx+12]
1:  cmp edx, ecx
    jae 2f
    mov esi, [eax+12+edx*4]
    mov [eax+8+edx*4], esi
    inc edx
    jmp 1b
2:  mov dword ptr [eax+8+ecx*4], 0
    pop edx
    pop esi
    ret

    BODY_START vector_element_at, 1
    SHORT_HOLD
    jne 5f
    cmp edx, [ebx+16]
    jae 4f
    mov eax, [ebx+12]
    mov eax, [eax+8+edx*4]
    SHORT_RELEASE
    pop ecx
    pop ebx
    ret
4:  SHORT_OUT_OF_BOUNDS 1
    # Held (by anybody, this thread too): the machine's monitor.
5:  MONITOR_FRAME
    call [vector_enter_int2]
    FRAME_LABEL vector_element_at_ret_enter
    cmp edx, [eax+16]
    jae 6f
    mov ecx, [eax+12]
    mov eax, [ecx+8+edx*4]
    call [vector_exit_int]
    FRAME_LABEL vector_element_at_ret_exit
    leave
    ret
    # Out of bounds: the monitor is left before the throw, whose records
    # would otherwise overwrite the frame's node on the monitor chain.
6:  push edx
    call [vector_exit_int]
    FRAME_LABEL vector_element_at_ret_exit_oob
    pop edx
    leave
    INDEX_VALUE eax, 1
    jmp ofs_exc_array_outofbounds
    BODY_END vector_element_at

    BODY_START vector_remove_element_at, 1
    SHORT_HOLD
    jne 5f
    # Only a removal counts a change: an index out of bounds leaves the
    # count as it was.
    cmp edx, [ebx+16]
    jae 4f
    call vector_remove_work
    SHORT_RELEASE
    pop ecx
    pop ebx
    ret
4:  SHORT_OUT_OF_BOUNDS 0
5:  MONITOR_FRAME
    push ebx
    call [vector_enter_int2]
    FRAME_LABEL vector_remove_element_at_ret_enter
    mov ebx, eax
    cmp edx, [ebx+16]
    jae 6f
    call vector_remove_work
    pop ebx
    call [vector_exit_int]
    FRAME_LABEL vector_remove_element_at_ret_exit
    leave
    ret
6:  pop ebx
    push edx
    call [vector_exit_int]
    FRAME_LABEL vector_remove_element_at_ret_exit_oob
    pop edx
    leave
    INDEX_VALUE eax, 0
    jmp ofs_exc_array_outofbounds
    BODY_END vector_remove_element_at

    # The search bodies: EAX the Vector, EDX the sought object, ECX the start
    # (indexOf from); the monitor is held through the machine's helpers for
    # the whole search, since equals may run any code. `kind` 0 index, 1
    # contains, 2 remove.
    .macro SEARCH_BODY name, kind, from
    BODY_START \name, 1+\from
    push ebp
    mov ebp, esp
    sub esp, 8
    .if \from
    call [vector_enter_int3]
    FRAME_LABEL \name\()_ret_enter
    .else
    call [vector_enter_int2]
    FRAME_LABEL \name\()_ret_enter
    xor ecx, ecx
    .endif
    # removeElement counts a change found or not; a removal counts
    # another, as the removeElementAt it stands for would.
    .if \kind == 2
    inc dword ptr [eax+8]
    .endif
    CALL_C vector_search, eax, ecx, edx
    cmp eax, -2
    je 9f
    .if \kind == 1
    not eax
    shr eax, 31
    .elseif \kind == 2
    test eax, eax
    js 7f
    push ebx
    push edx
    mov edx, eax
    mov ebx, [ebp-4]
    call vector_remove_work
    pop edx
    pop ebx
    mov eax, 1
    jmp 8f
7:  xor eax, eax
8:
    .endif
    call [vector_exit_int]
    FRAME_LABEL \name\()_ret_exit
    leave
    ret
9:  call [vector_exit_int]
    FRAME_LABEL \name\()_ret_exit_thrown
    leave
    jmp ofs_exc_thrown
    BODY_END \name
    .endm

    SEARCH_BODY vector_index_of, 0, 0
    SEARCH_BODY vector_index_of_from, 0, 1
    SEARCH_BODY vector_contains, 1, 0
    SEARCH_BODY vector_remove_element, 2, 0

    # EAX the Random, EDX bits: the seed stepped with one 64-bit
    # compare-and-exchange, retried when another thread stepped it first.
    BODY_START random_next, 1
    push ebx
    push esi
    push edi
    push ebp
    mov esi, eax
    mov ebp, edx
1:  mov eax, [esi+8]
    mov edx, [esi+12]
    push edx
    push eax
    imul edi, edx, 0xDEECE66D
    lea ebx, [eax+eax*4]
    add edi, ebx
    mov ecx, 0xDEECE66D
    mul ecx
    add edx, edi
    add eax, 0xB
    adc edx, 0
    and edx, 0xFFFF
    mov ebx, eax
    mov ecx, edx
    pop eax
    pop edx
    lock cmpxchg8b qword ptr [esi+8]
    jne 1b
    mov eax, ebx
    mov edx, ecx
    mov ecx, 48
    sub ecx, ebp
    and ecx, 63
    shrd eax, edx, cl
    shr edx, cl
    test cl, 32
    jz 2f
    mov eax, edx
2:  pop ebp
    pop edi
    pop esi
    pop ebx
    ret
    BODY_END random_next

    .att_syntax prefix
)");
