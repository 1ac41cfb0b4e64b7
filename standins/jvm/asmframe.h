// Assembler macros (Intel syntax) for hand-written 32-bit routines that keep
// the C calling convention: the frame that saves EBX, ESI and EDI below EBP,
// and copying argument words onto the stack. Put ASM_FRAME_MACROS at the start
// of the one asm block of a file that uses them (a macro is defined once per
// file).
#pragma once

#define ASM_FRAME_MACROS                                                       \
  /* EBP = the frame; EBX, ESI and EDI saved at [ebp-4] to [ebp-12]. */        \
  ".macro FRAME_ENTER\n"                                                       \
  "push ebp\n"                                                                 \
  "mov ebp, esp\n"                                                             \
  "push ebx\n"                                                                 \
  "push esi\n"                                                                 \
  "push edi\n"                                                                 \
  ".endm\n"                                                                    \
  /* Back to the caller's ESP, EBX, ESI, EDI and EBP (not returned yet). */    \
  ".macro FRAME_LEAVE\n"                                                       \
  "lea esp, [ebp-12]\n"                                                        \
  "pop edi\n"                                                                  \
  "pop esi\n"                                                                  \
  "pop ebx\n"                                                                  \
  "pop ebp\n"                                                                  \
  ".endm\n"                                                                    \
  /* Pushes count words from the address words, lowest address first, as */   \
  /* one block: ESP ends at the first word. */                                 \
  ".macro PUSH_WORDS count, words\n"                                           \
  "mov ecx, \\count\n"                                                         \
  "lea eax, [ecx*4]\n"                                                         \
  "sub esp, eax\n"                                                             \
  "mov esi, \\words\n"                                                         \
  "mov edi, esp\n"                                                             \
  "cld\n"                                                                      \
  "rep movsd\n"                                                                \
  ".endm\n"
