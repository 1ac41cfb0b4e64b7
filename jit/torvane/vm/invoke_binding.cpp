// Invocation binders, the interface-call routines and the interpreter gate.
#include "jit/torvane/vm/invoke_binding.h"

#include "jit/torvane/vm/asm_macros.h"
#include "jit/torvane/vm/frame_operations.h"
#include "jit/torvane/vm/gates.h"
#include "jit/torvane/vm/invoke_sites.h"
#include "jit/torvane/vm/jitrt.h"

#include <cstring>

namespace torvane {

namespace {

// First byte of a near jump with a 32-bit displacement, five bytes in all, the displacement
// counted from the byte after it. A near call has the same shape behind its own opcode, which is
// why install_interpreter_gate can aim these jumps with the routine that retargets calls.
constexpr uint8_t kJumpOpcode = 0xE9;

}  // namespace

// Walks the signature once and takes each argument word, in order, from a register or from the
// caller's slot. The caller keeps a slot for register words too, so a word's number alone finds
// its slot. Example, a static (IJF)V with args_size 4: the int goes from EAX to area[3], the long
// from EDX and ECX to area[2] and area[1], the float from callerLastWord[0] to area[0].
// interpreter_gate reserves the area on its stack just before it calls the method's invoker.
extern "C" void copy_compiled_args(methodblock* mb, uint32_t* area, const uint32_t* saved,
                                   const uint32_t* callerLastWord) {
  // Has to count the receiver and both words of a long or double: the index words - 1 - word is
  // unsigned and wraps if the signature yields more words than this.
  const uint32_t words = mb->args_size;
  // In order of use, while saved runs by ascending address, the reverse of the gate's pushes of
  // EAX, EDX and ECX. A change to those pushes must be matched here.
  const uint32_t registers[3] = {saved[2], saved[1], saved[0]};  // EAX, EDX, ECX
  // Registers handed out so far. It advances apart from word, since a float or double word fills a
  // slot but uses no register.
  int used = 0;
  uint32_t word = 0;  // argument word number: also the caller's slot of that word
  auto take = [&](bool fromRegister) {
    // With the three registers gone, further words come from memory, so a long can be split: in a
    // static (IIJ)V its first word is in ECX and its second in callerLastWord[0].
    uint32_t value = fromRegister && used < 3 ? registers[used++] : callerLastWord[words - 1 - word];
    area[words - 1 - word] = value;
    ++word;
  };
  // The receiver appears in no signature, so it is taken by hand, and first: it is word 0 and
  // arrives in EAX.
  if (!(mb->fb.access & jvm::ACC_STATIC)) take(true);
  // Starts past the opening parenthesis. Each turn handles one whole argument and leaves p on its
  // last character, which the increment then steps over.
  for (const char* p = mb->fb.signature + 1; *p && *p != ')' && word < words; ++p) {
    // An array is one reference word whatever its elements are.
    bool array = false;
    while (*p == '[') {
      array = true;
      ++p;
    }
    // The class name is skipped for arrays of objects too; otherwise its letters would be read as
    // further arguments. Ljava/lang/String; leaves p on the semicolon.
    if (*p == 'L') {
      p = strchr(p, ';');
      if (!p) break;
    }
    // Tested ahead of the letters because they now name the element: [D is one reference word that
    // may use a register, D alone is two stack words.
    if (array) {
      take(true);
    } else if (*p == 'D') {
      take(false);
      take(false);
    } else if (*p == 'F') {
      take(false);
    } else if (*p == 'J') {
      take(true);
      take(true);
    } else {
      take(true);
    }
  }
}

// Slow path of ofs_invokeinterface. On a non-null result the gate stores the method block in word
// 0 of the site's inline data and only then retargets the site's call to
// ofs_invokeinterface_quick, so later calls skip the resolution. On null the site is left as it
// was and the gate throws.
extern "C" methodblock* jit_resolve_interface_method(jvm::cp_item_type* cp, int index, void* frameValue,
                                                     void* position) {
  ExecEnv* ee = jit_current_env();
  helper_frame frame(ee, frameValue, position);
  // The fourth argument is a mask of constant-pool tags, here the InterfaceMethodref bit alone:
  // tag 11 gives 0x800.
  lvEntry<int(jvm::cp_item_type*, int, ExecEnv*, uint32_t, int)>(jvm::LV_RESOLVE_CONSTANT)(
      cp, index, ee, 1u << jvm::CONSTANT_InterfaceMethodref, 1);
  if (jvm::exceptionOccurred(ee)) return nullptr;
  // The resolver leaves its answer in the pool entry, which holds a method block only after the
  // exception test above has passed.
  return cp[index].mb;
}

// The gate stores the address of the return-address slot itself, and a word-aligned stack address
// has bit 0 clear. No record at all counts as no marker.
bool is_gate_marker(const jvm::jit_last_frame* record) { return record && !(uintptr_t(record->ret_slot) & 1); }

// Call this only for a record is_gate_marker accepts, and while the gate's frame is still on the
// stack, since the values are read straight from that frame.
void gate_caller_registers(const jvm::jit_last_frame* marker, uint32_t values[4]) {
  // The gate's frame pointer lies 8 bytes below the slot of the caller's
  // return address (the method block between them); the gate saved EBX,
  // ESI and EDI at -4, -20 and -24 from it, the caller's EBP at 0.
  const auto* fp = static_cast<const uint32_t*>(marker->ret_slot) - 2;
  // With ret_slot 0x1008, fp is 0x1000 and EBX, ESI and EDI are read at 0xFFC, 0xFEC and 0xFE8.
  // The three words skipped between EBX and ESI are the argument registers EAX, EDX and ECX. These
  // indexes follow the push order at the top of interpreter_gate.
  values[0] = fp[0];
  values[1] = fp[-1];
  values[2] = fp[-5];
  values[3] = fp[-6];
}

void install_interpreter_gate(methodblock* mb) {
  auto* entry = static_cast<uint8_t*>(mb->CompiledCode);
  // Only an entry laid out with its two jumps is rewritten: anything else at
  // the entry (no code yet, a hand-written body) is left alone.
  if (!entry || entry[-5] != kJumpOpcode || entry[5] != kJumpOpcode) return;
  // The patch routine takes the address just past the five-byte instruction: the jump at E-5 ends
  // at E, the one at E+5 at E+10.
  jit_patch_call_target(entry, reinterpret_cast<void*>(&interpreter_gate));
  jit_patch_call_target(entry + 10, reinterpret_cast<void*>(&interpreter_gate));
}

}  // namespace torvane

// The field offsets in this block are written as numbers and must follow the C++ layouts: in a
// method block, +12 is the access flags, +56 args_size and +68 CompiledCode. Several routines
// finish by overwriting a stack word with their destination and returning into it, so that no
// register is needed for the jump; EAX, EDX and ECX may hold arguments and are restored first.
// Pushes and the stack offsets after them therefore have to change together.
asm(RT_ASM_MACROS R"(
    .text
    .intel_syntax noprefix

    # Retargets the direct call that ends at the address in EDX to EAX; a
    # call of another form (through a register or memory) is left alone.
    # ECX is used.
    .macro REBIND_CALL
    cmp byte ptr [edx-5], 0xE8
    jne 0f
    push eax
    push edx
    CALL_C jit_patch_call_target, edx, eax
    pop edx
    pop eax
0:
    .endm

    # [esp] the method block M, [esp+4] the caller's return address R.
    .macro GATE_CODE name, rebind
    .globl \name
    .type \name, @function
\name:
    push eax
    push edx
    push ecx
    mov eax, [esp+12]
    cmp word ptr [eax+54], 0
    jne 8f
    # Commit the guard pages before the compile needs them.
    mov ecx, [esp-0x1000]
    mov ecx, [esp-0x2000]
    mov ecx, [esp-0x3000]
    mov ecx, [esp-0x4000]
    lea ecx, [esp+16]
    xor edx, edx
    CALL_C jit_compile_entry_c, eax, edx, ecx, ebp
    test eax, eax
    jnz 8f
    mov eax, [esp+12]
    mov eax, [eax+68]
    .if \rebind
    mov edx, [esp+16]
    REBIND_CALL
    .endif
    # The compiled entry takes M's slot: the return enters it with R on top.
    mov [esp+12], eax
    pop ecx
    pop edx
    pop eax
    ret
8:  pop ecx
    pop edx
    pop eax
    jmp interpreter_gate
    .size \name, .-\name
    .endm

    GATE_CODE ofs_gate_code, 0
    GATE_CODE ofs_bp_gate_code, 1

    # [esp] the pre-entry's return address (E-5), [esp+4] the return address
    # A of the call to rebind; every register is kept.
    .globl ofs_backpatch_invocation
    .type ofs_backpatch_invocation, @function
ofs_backpatch_invocation:
    pushfd
    push eax
    push ecx
    push edx
    mov eax, [esp+16]
    add eax, 5
    mov edx, [esp+20]
    REBIND_CALL
    pop edx
    pop ecx
    pop eax
    popfd
    ret
    .size ofs_backpatch_invocation, .-ofs_backpatch_invocation

    .globl ofs_invokestatic_initial_target
    .type ofs_invokestatic_initial_target, @function
ofs_invokestatic_initial_target:
    push eax
    mov eax, [esp+4]
    mov eax, [eax+68]
    sub eax, 10
    mov [esp+4], eax
    pop eax
    ret
    .size ofs_invokestatic_initial_target, .-ofs_invokestatic_initial_target

    # EAX the receiver, [esp] a method-table index, [esp+4] the caller's
    # return address. The index's slot takes E-10 of the receiver's method
    # and the return enters it with the caller's return address on top, as
    # a pre-entry (or a gate) is entered.
    .globl ofs_invokevirtual_initial_target
    .type ofs_invokevirtual_initial_target, @function
    .globl ofs_correct_direct_binding
    .type ofs_correct_direct_binding, @function
ofs_invokevirtual_initial_target:
ofs_correct_direct_binding:
    push edx
    push ecx
    mov edx, [eax]
    mov ecx, [esp+8]
    mov edx, [edx+4+ecx*4]
    mov edx, [edx+68]
    sub edx, 10
    mov [esp+8], edx
    pop ecx
    pop edx
    ret
    .size ofs_invokevirtual_initial_target, .-ofs_invokevirtual_initial_target
    .size ofs_correct_direct_binding, .-ofs_correct_direct_binding

    # EAX receiver, EBX constant pool, EDI index; the call is followed by
    # the site's inline data (R1 points at it).
    .globl ofs_invokeinterface
    .type ofs_invokeinterface, @function
ofs_invokeinterface:
    GATE_ENTER
    push eax
    push edx
    push ecx
    mov ecx, [ebp-4]
    CALL_C jit_resolve_interface_method, ebx, edi, ecx, ebp
    test eax, eax
    jz 9f
    mov edx, [ebp]
    CALL_C jit_code_store_word, edx, eax
    RETARGET ofs_invokeinterface_quick
    pop ecx
    pop edx
    pop eax
    pop ebp
    jmp ofs_invokeinterface_quick
9:  GATE_THROW
    .size ofs_invokeinterface, .-ofs_invokeinterface

    # EAX receiver; R1 points at the site's inline data.
    .globl ofs_invokeinterface_quick
    .type ofs_invokeinterface_quick, @function
ofs_invokeinterface_quick:
    GATE_ENTER
    push eax
    push edx
    push ecx
    push edi
    mov ecx, [ebp]
    add dword ptr [ebp], 12
    lea edx, [ecx+4]
    mov ecx, [ecx]
    mov edi, [ebp-4]
    CALL_C jit_lookup_interface_method, edx, eax, ecx, edi, ebp
    pop edi
    test eax, eax
    jz 9f
    # Leave with E in the receiver's slot above the saved EBP: the return
    # enters E and drops that word, R (past the data) on top.
    mov eax, [eax+68]
    mov ecx, [ebp-16]
    mov edx, [ebp-12]
    xchg eax, [ebp-8]
    lea esp, [ebp-8]
    mov ebp, [esp+4]
    ret 4
    # Thrown at the call: its return address back at the inline data.
9:  sub dword ptr [ebp], 12
    GATE_THROW
    .size ofs_invokeinterface_quick, .-ofs_invokeinterface_quick

    # EAX receiver, EDX interface method block, ECX the guess byte.
    .globl ofs_get_invokeinterf_mb_and_set_guess
    .type ofs_get_invokeinterf_mb_and_set_guess, @function
ofs_get_invokeinterf_mb_and_set_guess:
    test eax, eax
    jz ofs_exc_null_pointer
    push edx
    push eax
    CALL_C jit_interface_target, eax, edx, ecx
    test eax, eax
    jz 9f
    add esp, 8
    ret
9:  pop eax
    pop edx
    mov ecx, [edx]
    or ecx, 2
    mov edx, [eax]
    mov edx, [edx]
    or edx, 1
    jmp ofs_exc_incompatible_class_change_invokeinterface
    .size ofs_get_invokeinterf_mb_and_set_guess, .-ofs_get_invokeinterf_mb_and_set_guess

    # [esp] the method block M, [esp+4] the caller's return address R, the
    # caller's argument slots above it.
    .globl interpreter_gate
    .type interpreter_gate, @function
interpreter_gate:
    push ebp
    mov ebp, esp
    push ebx
    push eax
    push edx
    push ecx
    push esi
    push edi
    # The gate's marker at [ebp-40]: previous link, the slot of R (bit 0
    # clear), M, the saved EBX.
    sub esp, 16
    call jit_current_env
    mov edi, eax
    lea ecx, [ebp+8]
    mov [ebp-36], ecx
    mov ecx, [ebp+4]
    mov [ebp-32], ecx
    mov ecx, [ebp-4]
    mov [ebp-28], ecx
    mov ecx, [edi+0xB0]
    mov [ebp-40], ecx
    lea ecx, [ebp-36]
    mov [edi+0xB0], ecx
    mov esi, [ebp+4]
    test word ptr [esi+12], 0x100
    jnz 1f
    mov dword ptr [edi+0xC0], 0
1:  movzx ecx, word ptr [esi+56]
    lea eax, [ecx*4]
    sub esp, eax
    and esp, -16
    mov ebx, esp
    mov eax, esi
    lea ecx, [ebp-16]
    lea edx, [ebp+12]
    CALL_C copy_compiled_args, eax, ebx, ecx, edx
    mov eax, esi
    movzx ecx, word ptr [eax+56]
    xor ebx, ebx
    mov edx, [ebp-8]
    test word ptr [eax+12], 0x8
    jz 2f
    mov ebx, 1
    mov edx, [eax]
2:  call dword ptr [eax+48]
    mov dword ptr [edi+0xC0], 1
    mov ecx, [ebp-40]
    and ecx, -4
    mov [edi+0xB0], ecx
    cmp byte ptr [edi+0x10], 0
    mov ebx, [ebp-4]
    mov esi, [ebp-20]
    mov edi, [ebp-24]
    mov esp, ebp
    pop ebp
    lea esp, [esp+4]
    jne 9f
    ret
9:  jmp ofs_exc_thrown
    .size interpreter_gate, .-interpreter_gate

    .globl interpreter_to_compiled_transfer
    .type interpreter_to_compiled_transfer, @function
interpreter_to_compiled_transfer:
    # EAX = method block, ESI = bytecode address of the backward jump,
    # EDI = address of local 0, EBP = the interpreter's frame pointer (its
    # frame record 28 bytes below), the return address on top of the
    # record (of its registration words with an exception table).
    push ebx
    push esi
    push edi
    lea ecx, [esp+16]
    lea edx, [ebp-28]
    mov ebx, esp
    and esp, -16
    sub esp, 12
    push ecx
    push esi
    push edi
    push edx
    push eax
    call mmi_transfer_frame_base
    mov esp, ebx
    test eax, eax
    jnz 1f
    call jit_current_env
    mov dword ptr [eax+0xAC], 0
    pop edi
    pop esi
    pop ebx
    ret
    # The frame is rewritten from a stack below everything it touches,
    # then entered: EBX points at the machine's EDI, ESI and EBX.
1:  mov esp, eax
    mov eax, [ebp-24]
    lea edx, [ebp-28]
    mov ecx, fs:[0]
    sub esp, 8
    push ebx
    push esi
    push edi
    push edx
    push ecx
    push eax
    call mmiGenerateJitFrame
    mov esp, eax
    pop ebx
    pop esi
    pop edi
    pop eax
    mov fs:[0], eax
    pop ebp
    ret
    .size interpreter_to_compiled_transfer, .-interpreter_to_compiled_transfer

    .att_syntax prefix
)");
