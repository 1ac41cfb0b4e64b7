// Assembler macros (Intel syntax) shared by the hand-written run-time
// routines: C calls from them and the spill of live x87 values around a
// call as a floating-point descriptor names them. Put RT_ASM_MACROS at the
// start of a file's first asm block (a macro is defined once per file).
#pragma once

#define RT_ASM_MACROS                                                          \
  /* Calls a C function with up to six arguments taken from registers */      \
  /* other than ESI, on a 16-byte aligned stack; ESI is kept, EAX, ECX and */ \
  /* EDX are not. */                                                          \
  ".macro CALL_C fn, a0, a1, a2=0, a3=0, a4=0, a5=0\n"                         \
  "push esi\n"                                                                 \
  "mov esi, esp\n"                                                             \
  "sub esp, 32\n"                                                              \
  "and esp, -16\n"                                                             \
  "mov [esp], \\a0\n"                                                          \
  "mov [esp+4], \\a1\n"                                                        \
  ".ifnc \\a2,0\n"                                                             \
  "mov [esp+8], \\a2\n"                                                        \
  ".endif\n"                                                                   \
  ".ifnc \\a3,0\n"                                                             \
  "mov [esp+12], \\a3\n"                                                       \
  ".endif\n"                                                                   \
  ".ifnc \\a4,0\n"                                                             \
  "mov [esp+16], \\a4\n"                                                       \
  ".endif\n"                                                                   \
  ".ifnc \\a5,0\n"                                                             \
  "mov [esp+20], \\a5\n"                                                       \
  ".endif\n"                                                                   \
  "call \\fn\n"                                                                \
  "mov esp, esi\n"                                                             \
  "pop esi\n"                                                                  \
  ".endm\n"                                                                    \
  /* A gate's frame: EBP points at its return-address slot R1, so the */    \
  /* compiled caller's frame pointer is at EBP-4. */                          \
  ".macro GATE_ENTER\n"                                                        \
  "push ebp\n"                                                                 \
  "lea ebp, [esp+4]\n"                                                         \
  ".endm\n"                                                                    \
  /* Throws the pending exception at the call that ends at R1. */             \
  ".macro GATE_THROW\n"                                                        \
  "lea esp, [ebp-4]\n"                                                         \
  "pop ebp\n"                                                                  \
  "jmp ofs_exc_thrown\n"                                                       \
  ".endm\n"                                                                    \
  /* Retargets the call ending at R1 to `target` with one locked exchange */  \
  /* of its displacement (jit_patch_call_target, inside a write window of */  \
  /* the code pages); EAX, ECX and EDX are kept. */                           \
  ".macro RETARGET target\n"                                                   \
  "push eax\n"                                                                 \
  "push ecx\n"                                                                 \
  "push edx\n"                                                                 \
  "call 0f\n"                                                                  \
  "0:  pop eax\n"                                                              \
  "lea eax, [eax+(\\target-0b)]\n"                                            \
  "mov edx, [ebp]\n"                                                           \
  "CALL_C jit_patch_call_target, edx, eax\n"                                  \
  "pop edx\n"                                                                  \
  "pop ecx\n"                                                                  \
  "pop eax\n"                                                                  \
  ".endm\n"                                                                    \
  /* A gate's failure at the compiled site whose call returns to [EBP+r2] */ \
  /* (taken back by 5 on entry): restores it, drops the gate's and stub's */   \
  /* words and throws the pending exception there, or (answer in EAX a */      \
  /* block) raises the incompatible class change of `kind`. */                 \
  ".macro GATE_THROW_AT_SITE r2\n"                                             \
  "add dword ptr [ebp+\\r2], 5\n"                                              \
  "mov ecx, [ebp-4]\n"                                                         \
  "lea esp, [ebp+\\r2]\n"                                                       \
  "mov ebp, ecx\n"                                                             \
  "jmp ofs_exc_thrown\n"                                                       \
  ".endm\n"                                                                    \
  ".macro GATE_INCOMPATIBLE r2, kind, thrower\n"                               \
  "add dword ptr [ebp+\\r2], 5\n"                                              \
  "mov edx, eax\n"                                                             \
  "mov eax, [ebp-4]\n"                                                         \
  "lea esp, [ebp+\\r2]\n"                                                       \
  "mov ebp, eax\n"                                                             \
  "mov ecx, \\kind\n"                                                          \
  "jmp \\thrower\n"                                                            \
  ".endm\n"                                                                    \
  /* Calls a site resolver with (EAX index word, R1, the site: [EBP+r2], */  \
  /* EBX method block, caller frame pointer, R1 slot). */                      \
  ".macro CALL_SITE_RESOLVER resolver, r2\n"                                   \
  "push edi\n"                                                                 \
  "mov edi, [ebp-4]\n"                                                         \
  "mov ecx, [ebp]\n"                                                           \
  "mov edx, [ebp+\\r2]\n"                                                       \
  "CALL_C \\resolver, eax, ecx, edx, ebx, edi, ebp\n"                           \
  "pop edi\n"                                                                  \
  ".endm\n"                                                                    \
  /* After a site resolver (answer in EAX): 1 returns into the stub, 0 */      \
  /* throws at the site, a block is an incompatible class change. */           \
  ".macro SITE_GATE_RESULT r2, kind, thrower\n"                                \
  "cmp eax, 1\n"                                                               \
  "jb 8f\n"                                                                    \
  "ja 9f\n"                                                                    \
  "pop ebp\n"                                                                  \
  "ret\n"                                                                      \
  "8: GATE_THROW_AT_SITE \\r2\n"                                                \
  "9: GATE_INCOMPATIBLE \\r2, \\kind, \\thrower\n"                              \
  ".endm\n"                                                                    \
  /* Pops the x87 values the descriptor in ECX names into fresh cells and */  \
  /* pushes the descriptor; EDX is used. */                                   \
  ".macro FP_SPILL\n"                                                         \
  "mov edx, ecx\n"                                                            \
  "1:  test dh, dh\n"                                                         \
  "jz 4f\n"                                                                   \
  "test dl, 1\n"                                                              \
  "jz 2f\n"                                                                   \
  "sub esp, 8\n"                                                              \
  "fstp qword ptr [esp]\n"                                                    \
  "jmp 3f\n"                                                                  \
  "2:  sub esp, 4\n"                                                          \
  "fstp dword ptr [esp]\n"                                                    \
  "3:  shr dl, 1\n"                                                           \
  "dec dh\n"                                                                  \
  "jmp 1b\n"                                                                  \
  "4:  push ecx\n"                                                            \
  ".endm\n"                                                                   \
  /* Pops the descriptor into ECX and reloads the values; EDX is used. */     \
  ".macro FP_RELOAD\n"                                                        \
  "pop ecx\n"                                                                 \
  "mov edx, ecx\n"                                                            \
  "shr edx, 16\n"                                                             \
  "1:  test dh, dh\n"                                                         \
  "jz 4f\n"                                                                   \
  "test dl, 0x80\n"                                                           \
  "jz 2f\n"                                                                   \
  "fld qword ptr [esp]\n"                                                     \
  "add esp, 8\n"                                                              \
  "jmp 3f\n"                                                                  \
  "2:  fld dword ptr [esp]\n"                                                 \
  "add esp, 4\n"                                                              \
  "3:  shl dl, 1\n"                                                           \
  "dec dh\n"                                                                  \
  "jmp 1b\n"                                                                  \
  "4:\n"                                                                      \
  ".endm\n"
