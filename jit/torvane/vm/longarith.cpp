// Long multiply, divide and remainder for compiled code.
#include "jit/torvane/vm/longarith.h"

// Negates the 64-bit value hi:lo held in two registers.
#define NEG64(hi, lo) "neg " #hi "\n neg " #lo "\n sbb " #hi ", 0\n"

asm(R"(
    .text
    .intel_syntax noprefix

    .globl ofs_ll_mul
    .type ofs_ll_mul, @function
ofs_ll_mul:
    # [esp+4] a low, [esp+8] a high, [esp+12] b low, [esp+16] b high
    mov eax, [esp+8]
    or eax, [esp+16]
    jnz 1f
    mov eax, [esp+4]
    mul dword ptr [esp+12]
    ret
1:  push ecx
    mov eax, [esp+12]
    imul eax, [esp+16]
    mov ecx, [esp+8]
    imul ecx, [esp+20]
    add ecx, eax
    mov eax, [esp+8]
    mul dword ptr [esp+16]
    add edx, ecx
    pop ecx
    ret
    .size ofs_ll_mul, .-ofs_ll_mul

    # When the 64-bit argument cell [esp+lo], [esp+hi] is negative, negates
    # it in place and, when `count`, counts it in EDI.
    .macro NEGATE_CELL lo, hi, count
    mov eax, [esp+\hi]
    or eax, eax
    jge 7f
    .if \count
    inc edi
    .endif
    mov edx, [esp+\lo]
    )" NEG64(eax, edx) R"(
    mov [esp+\hi], eax
    mov [esp+\lo], edx
7:
    .endm

    # ll_div and ll_rem: after the four saves the dividend is at [esp+20]
    # (low) and [esp+24] (high), the divisor at [esp+28] and [esp+32].
    .macro LL_PROLOGUE countDivisor
    push edi
    push esi
    push ebx
    push ecx
    xor edi, edi
    NEGATE_CELL 20, 24, 1
    NEGATE_CELL 28, 32, \countDivisor
    .endm

    # Shifts divisor (EBX:ECX) and dividend (EDX:EAX) right together until
    # the divisor's high word is zero, then divides: EAX = the estimate.
    .macro LL_ESTIMATE
    mov ebx, [esp+32]
    mov ecx, [esp+28]
    mov edx, [esp+24]
    mov eax, [esp+20]
5:  shr ebx, 1
    rcr ecx, 1
    shr edx, 1
    rcr eax, 1
    or ebx, ebx
    jnz 5b
    div ecx
    .endm

    .macro LL_EPILOGUE
    dec edi
    jnz 8f
    )" NEG64(edx, eax) R"(
8:  pop ecx
    pop ebx
    pop esi
    pop edi
    ret
    .endm

    # A divisor below 2^32 (EBX, ECX changed): two unsigned 64/32 steps, the
    # high word first; EBX = the high quotient, EAX the low one, EDX the
    # remainder. Jumps to 3f for a larger divisor.
    .macro LL_SMALL_DIVISOR
    mov eax, [esp+32]
    or eax, eax
    jnz 3f
    mov ecx, [esp+28]
    mov eax, [esp+24]
    xor edx, edx
    div ecx
    mov ebx, eax
    mov eax, [esp+20]
    div ecx
    .endm

    # EDX:EAX the estimate times the divisor with the carry of its high
    # word: jumps to 6f when that overflows or exceeds the dividend, else
    # to 7f.
    .macro LL_CHECK_PRODUCT
    add edx, ecx
    jc 6f
    cmp edx, [esp+24]
    ja 6f
    jb 7f
    cmp eax, [esp+20]
    jbe 7f
    .endm

    .globl ofs_ll_div
    .type ofs_ll_div, @function
ofs_ll_div:
    LL_PROLOGUE 1
    LL_SMALL_DIVISOR
    mov edx, ebx
    jmp 4f
3:  LL_ESTIMATE
    mov esi, eax
    # The estimate times the divisor; one too many when that overflows or
    # exceeds the dividend.
    mul dword ptr [esp+32]
    mov ecx, eax
    mov eax, [esp+28]
    mul esi
    LL_CHECK_PRODUCT
6:  dec esi
7:  xor edx, edx
    mov eax, esi
4:  LL_EPILOGUE
    .size ofs_ll_div, .-ofs_ll_div

    .globl ofs_ll_rem
    .type ofs_ll_rem, @function
ofs_ll_rem:
    LL_PROLOGUE 0
    LL_SMALL_DIVISOR
    mov eax, edx
    xor edx, edx
    jmp 4f
3:  LL_ESTIMATE
    mov ecx, eax
    mul dword ptr [esp+32]
    xchg ecx, eax
    mul dword ptr [esp+28]
    LL_CHECK_PRODUCT
6:  sub eax, [esp+28]
    sbb edx, [esp+32]
    # product - dividend, negated: the remainder.
7:  sub eax, [esp+20]
    sbb edx, [esp+24]
    )" NEG64(edx, eax) R"(
4:  LL_EPILOGUE
    .size ofs_ll_rem, .-ofs_ll_rem

    # li_div and li_rem: after the three saves the dividend is at [esp+16]
    # and [esp+20], the 32-bit divisor at [esp+24]; ECX = |divisor|.
    .macro LI_PROLOGUE countDivisor
    push edi
    push ebx
    push ecx
    xor edi, edi
    NEGATE_CELL 16, 20, 1
    mov ecx, [esp+24]
    or ecx, ecx
    jge 2f
    .if \countDivisor
    inc edi
    .endif
    neg ecx
2:  mov eax, [esp+20]
    xor edx, edx
    div ecx
    mov ebx, eax
    mov eax, [esp+16]
    div ecx
    .endm

    .macro LI_EPILOGUE
    dec edi
    jnz 8f
    )" NEG64(edx, eax) R"(
8:  pop ecx
    pop ebx
    pop edi
    ret
    .endm

    .globl ofs_li_div
    .type ofs_li_div, @function
ofs_li_div:
    LI_PROLOGUE 1
    mov edx, ebx
    LI_EPILOGUE
    .size ofs_li_div, .-ofs_li_div

    .globl ofs_li_rem
    .type ofs_li_rem, @function
ofs_li_rem:
    LI_PROLOGUE 0
    mov eax, edx
    xor edx, edx
    LI_EPILOGUE
    .size ofs_li_rem, .-ofs_li_rem

    .att_syntax prefix
)");
