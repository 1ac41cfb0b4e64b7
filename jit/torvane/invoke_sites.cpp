// Static and non-virtual invocation site resolution.
#include "jit/torvane/invoke_sites.h"

#include "jit/torvane/asm_macros.h"
#include "jit/torvane/frame_operations.h"
#include "jit/torvane/gates.h"
#include "jit/torvane/jit_debug.h"
#include "jit/torvane/jitrt.h"

#include <cstring>

namespace torvane {

extern "C" uintptr_t _daru_ResolveClassConstant_invokestatic(uint32_t indexWord, uint8_t* r1, uint8_t* site,
                                                             methodblock* mb, void* frameValue, void* position) {
  const bool wantStatic = indexWord & kIndexStaticInvocation;
  const int index = int(indexWord & ~kIndexStaticInvocation);
  ExecEnv* ee = jit_current_env();
  helper_frame frame(ee, frameValue, position);
  ClassClass* caller = mb->fb.clazz;
  jvm::cp_item_type* cp = caller->constantpool;
  jit_code_printf("Entering _daru_ResolveClassConstant_invokestatic index:%d cp:%8x mb:0x%x constpool:0x%x\n", index,
                  unsigned(uintptr_t(r1)), unsigned(uintptr_t(mb)), unsigned(uintptr_t(cp)));
  lvEntry<int(jvm::cp_item_type*, int, ExecEnv*, uint32_t, int)>(jvm::LV_RESOLVE_CONSTANT)(cp, index, ee, 0x400, 1);
  if (jvm::exceptionOccurred(ee)) return 0;
  methodblock* target = cp[index].mb;
  if (!(target->fb.clazz->flags & jvm::CCF_Initialized)) {
    lvEntry<int(ClassClass*)>(jvm::LV_INIT_CLASS)(target->fb.clazz);
    if (jvm::exceptionOccurred(ee)) return 0;
  }
  if (wantStatic != bool(target->fb.access & jvm::ACC_STATIC)) return uintptr_t(target);
  JIT_CHECK(*site == 0xe8);
  jit_code_printf("----- Code Modification for INVOKESTATIC %s/%s %s index=%d, cp=%8x, target_cp=%8x -----\n",
                  target->fb.clazz->name, target->fb.name, target->fb.signature, index, unsigned(uintptr_t(r1)),
                  unsigned(uintptr_t(site)));
  if (!wantStatic && xvEntry<int(ClassClass*, methodblock*)>(jvm::XV_IS_SPECIAL_SUPER_CALL)(caller, target)) {
    target = caller->superclass->methodtable->methods[target->fb.u.offset];
  }
  if (target->fb.access & jvm::ACC_MACHINE_COMPILED) {
    jit_patch_call_target(site + 5, target->CompiledCode);
  } else {
    __atomic_store_n(reinterpret_cast<methodblock**>(r1 + 4), target, __ATOMIC_RELEASE);
    jit_patch_call_target(site + 5, r1 + 3);
  }
  jit_code_printf(" Code modified as ");
  for (int i = 0; i < 5; ++i) jit_code_printf("%02x", site[i]);
  jit_code_printf("\n---------- Code Modification End ---------\n");
  return 1;
}

}  // namespace torvane

// EAX the index word, EBX the method block; EDX and ECX kept; R2 three
// words above R1.
asm(RT_ASM_MACROS R"(
    .text
    .intel_syntax noprefix
    .globl ofs_invokestatic
    .type ofs_invokestatic, @function
ofs_invokestatic:
    push ebp
    lea ebp, [esp+4]
    push edx
    push ecx
    sub dword ptr [ebp+12], 5
    CALL_SITE_RESOLVER _daru_ResolveClassConstant_invokestatic, 12
    pop ecx
    pop edx
    SITE_GATE_RESULT 12, 2, ofs_exc_incompatible_class_change_invokevirtual
    .size ofs_invokestatic, .-ofs_invokestatic
    .att_syntax prefix
)");
