// Floating-point control words and the math and switch helpers.
#include "jit/torvane/vm/fpswitch.h"

#include <cstddef>

namespace {
// The control words, then the two 80-bit scale factors (64-bit significand
// 1.0, then the biased exponent) at their offsets.
struct alignas(16) constant_area {
  // Four entries are in use; the zero ones fill the array to 16 bytes, which puts scaleDown at its
  // published offset.
  uint16_t words[8];
  // An 80-bit value takes ten bytes; the rest of each 16-byte slot is zero padding that keeps the
  // factors aligned.
  uint8_t scaleDown[16];
  uint8_t scaleUp[16];
  uint8_t scaleSquare[16];
};
// Bytes are in little-endian order, so the exponent is the last pair given: FF 03 reads as 0x03FF,
// which is 1023, or 16383 - 15360.
constexpr constant_area kConstants = {
    {0x027F, 0x0E7F, 0x007F, 0x0C7F, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x03},  // 2^-15360: exponent 16383 - 15360
    {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7B},  // 2^+15360: exponent 16383 + 15360
    {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x21},  // 2^-7680: exponent 16383 - 7680
};
// The header's offsets are plain numbers, so reordering or resizing a member must stop the build
// here rather than let a wrong constant be loaded.
static_assert(offsetof(constant_area, scaleDown) == JIT_FP_SCALE_DOWN_OFFSET);
static_assert(offsetof(constant_area, scaleUp) == JIT_FP_SCALE_UP_OFFSET);
static_assert(offsetof(constant_area, scaleSquare) == JIT_FP_SCALE_SQUARE_OFFSET);
}  // namespace

// The words come first in the area, so this pointer is also the base to which the scale factor
// offsets are added. The area is static and stays valid for the life of the process.
const uint16_t* jit_fp_control_words() { return kConstants.words; }

// ofs_lookupswitch narrows EDI..EBX by signed compares on byte-swapped keys, then pops its return
// address as the base of the code table and jumps instead of returning. With keys 10, 20, 30 and
// key 30 it probes pair 1, then pair 2, and takes entry 3; EDX = -1 on entry goes straight to
// entry 0, the default. For a negative base ofs_powerof uses the absolute value and rounds the
// exponent to an integer, whose low bit gives the sign: -2 to the power 3 yields 8, then -8. That
// bit waits in EAX, so torvane_pow2 must preserve EAX.
asm(R"(
    .text
    .intel_syntax noprefix

    .globl ofs_lookupswitch
    .type ofs_lookupswitch, @function
ofs_lookupswitch:
    push esi
    push edi
    push ebx
    mov esi, eax
    xor edi, edi
    mov ebx, edx
1:  cmp edi, ebx
    jg 3f
    lea eax, [edi+ebx]
    sar eax, 1
    mov edx, [esi+eax*8]
    bswap edx
    cmp edx, ecx
    je 2f
    jl 4f
    lea ebx, [eax-1]
    jmp 1b
4:  lea edi, [eax+1]
    jmp 1b
2:  lea edx, [eax+1]
    jmp 5f
3:  xor edx, edx
5:  pop ebx
    pop edi
    pop esi
    pop eax
    jmp dword ptr [eax+edx*4]
    .size ofs_lookupswitch, .-ofs_lookupswitch

    # ST0 = t: ST0 = 2 to the power t, the integer part by rounding with the
    # current control word, the fraction through F2XM1. One x87 register
    # above t is used: the 1.0 is added from the machine stack.
torvane_pow2:
    fld st(0)
    frndint
    fsub st(1), st
    fxch
    f2xm1
    push 0x3f800000
    fadd dword ptr [esp]
    add esp, 4
    fscale
    fstp st(1)
    ret

    .globl ofs_powerof
    .type ofs_powerof, @function
ofs_powerof:
    push eax
    fxch
    ftst
    fnstsw ax
    sahf
    jp 3f
    jz 1f
    jc 2f
3:  fyl2x
    call torvane_pow2
    pop eax
    ret
1:  fstp st(0)
    ftst
    fnstsw ax
    fstp st(0)
    sahf
    jp 5f
    jnz 5f
    fld1
    pop eax
    ret
5:  fldz
    pop eax
    ret
2:  fabs
    fxch
    frndint
    sub esp, 8
    fld st(0)
    fistp qword ptr [esp]
    mov eax, [esp]
    add esp, 8
    fxch
    fyl2x
    call torvane_pow2
    test eax, 1
    jz 6f
    fchs
6:  pop eax
    ret
    .size ofs_powerof, .-ofs_powerof

    .globl ofs_logof
    .type ofs_logof, @function
ofs_logof:
    fldln2
    fxch
    fyl2x
    ret
    .size ofs_logof, .-ofs_logof

    .globl ofs_expof
    .type ofs_expof, @function
ofs_expof:
    fldl2e
    fmulp
    jmp torvane_pow2
    .size ofs_expof, .-ofs_expof

    # ST0 x, ST1 y: the larger (max) or smaller (min) ends on top, the
    # other below it, as Java orders them: a NaN wins, +0 is above -0. The
    # caller's comparison flags are not needed: the values decide.
    .macro MAX_MIN name, isMax
    .globl \name
    .type \name, @function
\name:
    push eax
    fucom st(0)
    fnstsw ax
    sahf
    jp 9f
    fxch
    fucom st(0)
    fnstsw ax
    fxch
    sahf
    jp 8f
    fucom st(1)
    fnstsw ax
    sahf
    .if \isMax
    jb 8f
    .else
    ja 8f
    .endif
    jne 9f
    # Equal: zeros of either sign; x's sign decides.
    fxam
    fnstsw ax
    test ah, 2
    .if \isMax
    jz 9f
    .else
    jnz 9f
    .endif
8:  fxch
9:  pop eax
    ret
    .size \name, .-\name
    .endm

    MAX_MIN ofs_maxof, 1
    MAX_MIN ofs_minof, 0

    .macro ROUND_WITH control
    sub esp, 8
    fnstcw [esp]
    mov word ptr [esp+4], \control
    fldcw [esp+4]
    frndint
    fldcw [esp]
    add esp, 8
    ret
    .endm

    .globl ofs_floorof
    .type ofs_floorof, @function
ofs_floorof:
    ROUND_WITH 0x067F
    .size ofs_floorof, .-ofs_floorof

    .globl ofs_ceilof
    .type ofs_ceilof, @function
ofs_ceilof:
    ROUND_WITH 0x0A7F
    .size ofs_ceilof, .-ofs_ceilof

    .globl ofs_get_correct_f2i
    .type ofs_get_correct_f2i, @function
ofs_get_correct_f2i:
    fxam
    fnstsw ax
    fnclex
    mov edx, eax
    and edx, 0x4500
    cmp edx, 0x0100
    je 3f
    cmp edx, 0x0400
    je 1f
    cmp edx, 0x0500
    je 1f
2:  mov eax, 0x7FFFFFFF
    mov edx, 0xFFFFFFFF
    ret
1:  test eax, 0x0200
    jz 2b
    mov eax, 0x80000000
    xor edx, edx
    ret
3:  xor eax, eax
    xor edx, edx
    ret
    .size ofs_get_correct_f2i, .-ofs_get_correct_f2i

    .att_syntax prefix
)");
