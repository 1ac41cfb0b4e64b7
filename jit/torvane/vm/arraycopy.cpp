// Array-copy movers. Every 32-bit word is loaded and stored before the next
// is read, in the direction of the copy, so that an overlap in that
// direction copies correctly.
#include "jit/torvane/vm/arraycopy.h"

// ECX counts the elements left, and a zero count leaves through label 9 without touching memory.
// The byte and halfword movers first copy single elements to bring EDI, not ESI, to a word
// boundary, then whole blocks, then the rest singly: 29 bytes with EDI one below a boundary go as
// 1, 16, 8 and four single bytes. The _r forms subtract before they load, because their pointers
// start one past the end. In the 4- and 8-byte movers the blocks leave at most one element, so a
// single test replaces the tail loop. ESI and EDI are restored on exit.
asm(R"(
    .text
    .intel_syntax noprefix

    # Copies n words upwards from ESI to EDI and advances both.
    .macro WORDS_UP n
    .set i, 0
    .rept \n
    mov eax, [esi+i]
    mov [edi+i], eax
    .set i, i+4
    .endr
    add esi, 4*\n
    add edi, 4*\n
    .endm

    # Moves both ends down by n words and copies them, the highest first.
    .macro WORDS_DOWN n
    sub esi, 4*\n
    sub edi, 4*\n
    .set i, 4*(\n-1)
    .rept \n
    mov eax, [esi+i]
    mov [edi+i], eax
    .set i, i-4
    .endr
    .endm

    # Copies one element of `bytes` (1 or 2) at ESI to EDI.
    .macro MOVE_ELEMENT bytes
    .if \bytes == 1
    mov al, [esi]
    mov [edi], al
    .else
    mov ax, [esi]
    mov [edi], ax
    .endif
    .endm

    # Copies one element upwards / downwards.
    .macro ONE_UP bytes
    MOVE_ELEMENT \bytes
    add esi, \bytes
    add edi, \bytes
    dec ecx
    .endm
    .macro ONE_DOWN bytes
    sub esi, \bytes
    sub edi, \bytes
    MOVE_ELEMENT \bytes
    dec ecx
    .endm

    # Single elements while any are left, then the end of the routine.
    .macro TAIL one, bytes
5:  test ecx, ecx
    jz 9f
    \one \bytes
    jmp 5b
    .endm

    .macro BEGIN name
    .globl \name
    .type \name, @function
\name:
    push esi
    push edi
    mov ecx, ebx
    .endm

    .macro END name
9:  pop edi
    pop esi
    ret
    .size \name, .-\name
    .endm

    # Repeats a copy of `step` elements while at least `step` are left.
    .macro BLOCKS step, copy, words
1:  cmp ecx, \step
    jb 2f
    \copy \words
    sub ecx, \step
    jmp 1b
2:
    .endm

    BEGIN ofs_system_arraycopy_1byte
3:  test edi, 3
    jz 4f
    test ecx, ecx
    jz 9f
    ONE_UP 1
    jmp 3b
4:  BLOCKS 16, WORDS_UP, 4
    BLOCKS 8, WORDS_UP, 2
    TAIL ONE_UP, 1
    END ofs_system_arraycopy_1byte

    BEGIN ofs_system_arraycopy_1byte_r
3:  test edi, 3
    jz 4f
    test ecx, ecx
    jz 9f
    ONE_DOWN 1
    jmp 3b
4:  BLOCKS 16, WORDS_DOWN, 4
    BLOCKS 8, WORDS_DOWN, 2
    TAIL ONE_DOWN, 1
    END ofs_system_arraycopy_1byte_r

    BEGIN ofs_system_arraycopy_2byte
    test edi, 3
    jz 4f
    test ecx, ecx
    jz 9f
    ONE_UP 2
4:  BLOCKS 4, WORDS_UP, 2
    TAIL ONE_UP, 2
    END ofs_system_arraycopy_2byte

    BEGIN ofs_system_arraycopy_2byte_r
    test edi, 3
    jz 4f
    test ecx, ecx
    jz 9f
    ONE_DOWN 2
4:  BLOCKS 4, WORDS_DOWN, 2
    TAIL ONE_DOWN, 2
    END ofs_system_arraycopy_2byte_r

    BEGIN ofs_system_arraycopy_4byte
    BLOCKS 4, WORDS_UP, 4
    BLOCKS 2, WORDS_UP, 2
    test ecx, ecx
    jz 9f
    WORDS_UP 1
    END ofs_system_arraycopy_4byte

    BEGIN ofs_system_arraycopy_4byte_r
    BLOCKS 4, WORDS_DOWN, 4
    BLOCKS 2, WORDS_DOWN, 2
    test ecx, ecx
    jz 9f
    WORDS_DOWN 1
    END ofs_system_arraycopy_4byte_r

    BEGIN ofs_system_arraycopy_8byte
    BLOCKS 2, WORDS_UP, 4
    test ecx, ecx
    jz 9f
    WORDS_UP 2
    END ofs_system_arraycopy_8byte

    BEGIN ofs_system_arraycopy_8byte_r
    BLOCKS 2, WORDS_DOWN, 4
    test ecx, ecx
    jz 9f
    WORDS_DOWN 2
    END ofs_system_arraycopy_8byte_r

    .att_syntax prefix
)");
