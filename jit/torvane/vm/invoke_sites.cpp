// Static and non-virtual invocation site resolution.
#include "jit/torvane/vm/invoke_sites.h"

#include "jit/torvane/vm/asm_macros.h"
#include "jit/torvane/vm/catch.h"
#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/frame_operations.h"
#include "jit/torvane/vm/gates.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jitrt.h"

#include <cstdio>
#include <cstring>

namespace torvane {

// A failed check of the run-time library, in its words.
#define RT_CHECK(expr, text) ((expr) ? (void)0 : ::torvane::jit_internal_error(text, "jit86rt", __LINE__))

// Binds the site of a static or other non-virtual call, for ofs_invokestatic. The result has three
// meanings for the gate: 0, an exception is pending; 1, the site is bound; any other value is the
// method block whose static flag disagrees with the site. The gate has already moved site back by
// five, from the call's return address to the call itself, so site + 5 is the end the patch
// routine expects.
extern "C" uintptr_t _daru_ResolveClassConstant_invokestatic(uint32_t indexWord, uint8_t* r1, uint8_t* site,
                                                             methodblock* mb, void* frameValue, void* position) {
  // One resolver serves both kinds of call; the kind travels as a flag in the index word and must
  // be masked off before the word is used as a pool index.
  const bool wantStatic = indexWord & kIndexStaticInvocation;
  const int index = int(indexWord & ~kIndexStaticInvocation);
  ExecEnv* ee = jit_current_env();
  helper_frame frame(ee, frameValue, position);
  ClassClass* caller = mb->fb.clazz;
  jvm::cp_item_type* cp = caller->constantpool;
  jit_code_printf("Entering _daru_ResolveClassConstant_invokestatic index:%d cp:%8x mb:0x%x constpool:0x%x\n", index,
                  unsigned(uintptr_t(r1)), unsigned(uintptr_t(mb)), unsigned(uintptr_t(cp)));
  // Both method tags are accepted: tags 10 and 11 give the mask 0xC00.
  lvEntry<int(jvm::cp_item_type*, int, ExecEnv*, uint32_t, int)>(jvm::LV_RESOLVE_CONSTANT)(
      cp, index, ee, 1u << jvm::CONSTANT_Methodref | 1u << jvm::CONSTANT_InterfaceMethodref, 1);
  if (jvm::exceptionOccurred(ee)) return 0;
  methodblock* target = cp[index].mb;
  // Has to happen before the site is bound, because a bound call no longer passes through here and
  // nothing on that path would run the initialiser.
  if (!(target->fb.clazz->flags & jvm::CCF_Initialized)) {
    lvEntry<int(ClassClass*)>(jvm::LV_INIT_CLASS)(target->fb.clazz);
    if (jvm::exceptionOccurred(ee)) return 0;
  }
  // Returns before any byte of the site is changed, so a mismatched site comes back here and fails
  // again on its next call.
  if (wantStatic != bool(target->fb.access & jvm::ACC_STATIC)) return uintptr_t(target);
  RT_CHECK(*site == 0xe8, "*target_cp == 0xe8");
  jit_code_printf("----- Code Modification for INVOKESTATIC %s/%s %s index=%d, cp=%8x, target_cp=%8x -----\n",
                  target->fb.clazz->name, target->fb.name, target->fb.signature, index, unsigned(uintptr_t(r1)),
                  unsigned(uintptr_t(site)));
  // A super call runs the method in the direct superclass's table, which may override the one the
  // pool names. With offset 7 the target becomes the superclass's methods[7]. This precedes the
  // compiled test, which must look at the final target.
  if (!wantStatic && xvEntry<int(ClassClass*, methodblock*)>(jvm::XV_IS_SPECIAL_SUPER_CALL)(caller, target)) {
    target = caller->superclass->methodtable->methods[target->fb.u.offset];
  }
  if (target->fb.access & jvm::ACC_MACHINE_COMPILED) {
    jit_patch_call_target(site + 5, target->CompiledCode);
  } else {
    // The method block pointer lies inside the code at r1 + 3 that the call is about to reach, so
    // it is stored, with release order, before the call is retargeted. In the other order a thread
    // could run that code with the old word.
    code_write_window window(r1 + 4, sizeof(methodblock*));
    __atomic_store_n(reinterpret_cast<methodblock**>(r1 + 4), target, __ATOMIC_RELEASE);
    jit_patch_call_target(site + 5, r1 + 3);
  }
  jit_code_printf(" Code modified as ");
  for (int i = 0; i < 5; ++i) jit_code_printf("%02x", site[i]);
  jit_code_printf("\n---------- Code Modification End ---------\n");
  return 1;
}

// Looks up the slot the dispatch would use and compares names, not blocks, because an overriding
// method is a different block in the same slot. A null method table is only reported: there is
// nothing to look up.
extern "C" void ofs_check_invokevirtual(methodblock* expected, void* methodTable) {
  if (!methodTable) {
    jit_code_printf("***** check_invokevirtual: a method %s/%s is going to be called, but the object reference is "
                    "null.\n",
                    expected->fb.clazz->name, expected->fb.name);
    return;
  }
  methodblock* found = static_cast<jvm::MethodTable*>(methodTable)->methods[expected->fb.u.offset];
  const bool validity = found && strcmp(found->fb.name, expected->fb.name) == 0;
  if (!validity) {
    fprintf(stderr, "illegal invokevirtual (caller=%s/%s, callee=%s/%s)\n", expected->fb.clazz->name,
            expected->fb.name, found ? found->fb.clazz->name : "?", found ? found->fb.name : "?");
    // Flushed before the check below so that the message is out if the check ends the process.
    fflush(stderr);
  }
  JIT_CHECK(validity);
}

// Binds a virtual site by writing the dispatch sequence into the compiled code and then opening
// the way to it with a single byte. Results are read as for the static resolver: 0 for a pending
// exception, 1 for a bound site, otherwise the static method that a virtual call may not reach.
extern "C" uintptr_t _daru_ResolveClassConstant_invoke(uint32_t index, uint8_t* r1, methodblock* mb, void* frameValue,
                                                       void* position) {
  ExecEnv* ee = jit_current_env();
  helper_frame frame(ee, frameValue, position);
  jvm::cp_item_type* cp = mb->fb.clazz->constantpool;
  jit_code_printf("Entering _daru_ResolveClassConstant_invoke index:%d cp:%8x mb:0x%x constpool:0x%x\n", int(index),
                  unsigned(uintptr_t(r1)), unsigned(uintptr_t(mb)), unsigned(uintptr_t(cp)));
  lvEntry<int(jvm::cp_item_type*, int, ExecEnv*, uint32_t, int)>(jvm::LV_RESOLVE_CONSTANT)(
      cp, int(index), ee, 1u << jvm::CONSTANT_Methodref, 1);
  if (jvm::exceptionOccurred(ee)) return 0;
  // The method's class need not be initialised: the dispatch reads only the
  // receiver's method table, and a site whose receiver is null resolves
  // before its NullPointerException.
  methodblock* target = cp[index].mb;
  if (target->fb.access & jvm::ACC_STATIC) return uintptr_t(target);
  // Sites with index 0 are three bytes shorter ahead of R1. The header holds the register numbers
  // for the method block and the method table in bytes 0 and 1 and the call kind in bytes 2 and 3;
  // the byte before it is 4 until the site is bound.
  uint8_t* header = r1 - (index == 0 ? 18 : 21);
  if (header[-1] != 4) return 1;  // another thread bound the site
  int16_t kind;
  memcpy(&kind, header + 2, 2);
  RT_CHECK(kind == INVOKE_OP_VIRTUAL, "*(short *)(target_cp + 2) == INVOKE_OP_VIRTUAL");
  JIT_CHECK(!(target->fb.access & jvm::ACC_PRIVATE));
  uint8_t* dispatch = r1 + 2;
  jit_code_printf("----- Code Modification for INVOKEVIRTUAL %s/%s %s at %8x -----\n", target->fb.clazz->name,
                  target->fb.name, target->fb.signature, unsigned(uintptr_t(dispatch)));
  // The 16 spare bytes let an overlong sequence be caught by the check below while it is still in
  // this buffer and not in the site.
  uint8_t code[kVirtualDispatchBytes + 16];
  int n = emit_virtual_dispatch(code, header[1], header[0], target, mb);
  RT_CHECK(n <= kVirtualDispatchBytes, "CP <= cp_start + bufsiz");
  // With a 32-byte area and n = 6, the jump sits at 6, its displacement is 32 - 8 = 24, and just 8
  // bytes are copied. With two bytes or fewer left, no-ops fill the area.
  if (kVirtualDispatchBytes - n > 2) {
    code[n] = 0xEB;  // jmp A + 32
    code[n + 1] = uint8_t(kVirtualDispatchBytes - (n + 2));
    n += 2;
  } else {
    while (n < kVirtualDispatchBytes) code[n++] = 0x90;
  }
  // Racing resolvers write the same bytes, so a thread already running the
  // dispatch never meets a changed byte.
  code_write_window window(header - 1, size_t(dispatch + n - (header - 1)));
  memcpy(dispatch, code, size_t(n));
  jit_code_printf("----- Code Modification End -----\n");
  // Written last, with release order, so no thread is sent to the dispatch before its code is
  // complete. The byte goes from 4 to the distance from header to dispatch: 20 for index 0,
  // otherwise 23.
  __atomic_store_n(header - 1, uint8_t(dispatch - header), __ATOMIC_RELEASE);
  return 1;
}

// Finds the receiver's implementation of an interface method, trying the index cached in the guess
// byte first. The receiver must not be null; both callers test that. Null means the class does not
// implement the interface.
extern "C" methodblock* jit_interface_target(void* receiver, methodblock* imb, uint8_t* guess) {
  auto* mt = static_cast<jvm::MethodTable*>(static_cast<jvm::HObject*>(receiver)->methods);
  const jvm::IMethodTable* table = mt->classdescriptor->imethodtable;
  if (!table) return nullptr;
  ClassClass* intf = imb->fb.clazz;
  int found = *guess;
  // The guess may stem from a receiver of another class, so it is checked on each call, range
  // first. The byte keeps the low eight bits of an index: 300 is stored as 44, which at worst
  // costs a new search.
  if (found >= table->icount || table->itable[found].classdescriptor != intf) {
    found = table->icount - 1;
    while (found >= 0 && table->itable[found].classdescriptor != intf) --found;
    if (found < 0) return nullptr;
    // A racing writer leaves a valid guess or a checked one; the guess of
    // an unresolved site lies in its compiled code.
    code_write_window window(guess, 1);
    *guess = uint8_t(found);
  }
  // Two steps: the interface method's number picks an entry of offsets, and that entry is the slot
  // in the class's own table. Number 2 with offsets[2] = 9 gives methods[9].
  return mt->methods[table->itable[found].offsets[imb->fb.u.offset]];
}

extern "C" methodblock* jit_lookup_interface_method(uint8_t* guess, void* receiver, methodblock* imb,
                                                    void* frameValue, void* position) {
  RT_CHECK(position != 0, "sp != 0");
  ExecEnv* ee = jit_current_env();
  helper_frame frame(ee, frameValue, position);
  auto raise = lvEntry<void(ExecEnv*, const char*, const char*)>(jvm::LV_RAISE_ERROR);
  // Must precede jit_interface_target, which reads the receiver's header at once.
  if (!receiver) {
    raise(ee, "java/lang/NullPointerException", nullptr);
    return nullptr;
  }
  if (methodblock* target = jit_interface_target(receiver, imb, guess)) return target;
  ClassClass* cb = static_cast<jvm::MethodTable*>(static_cast<jvm::HObject*>(receiver)->methods)->classdescriptor;
  char message[kExceptionMessageBytes];
  jit_interface_message(cb, imb->fb.clazz, message);
  raise(ee, "java/lang/IncompatibleClassChangeError", message);
  return nullptr;
}

namespace {

constexpr int kRegEsp = 4;
constexpr int kRegEbp = 5;

// A memory operand [base + disp] after an opcode byte: the shortest form,
// with the SIB byte ESP needs and the displacement EBP needs.
uint8_t* memoryOperand(uint8_t* p, int reg, int base, int32_t disp) {
  const bool byteDisp = disp >= -128 && disp <= 127;
  // Mod 0 with EBP would mean an absolute address, so [ebp] is written as [ebp + 0] with a
  // displacement byte. Register 1 with base EBX and displacement 8 gives 4B 08; a displacement of
  // 128 already needs four bytes.
  const int mod = disp == 0 && base != kRegEbp ? 0 : byteDisp ? 1 : 2;
  *p++ = uint8_t(mod << 6 | reg << 3 | base);
  if (base == kRegEsp) *p++ = 0x24;
  if (mod == 1) *p++ = uint8_t(int8_t(disp));
  if (mod == 2) {
    memcpy(p, &disp, 4);
    p += 4;
  }
  return p;
}

}  // namespace

// Writes the load of the method block from the receiver's table and the call through it, and
// returns the length. The caller supplies the room; nothing is checked here.
int emit_virtual_dispatch(uint8_t* out, int table, int block, methodblock* mb, methodblock*) {
  JIT_CHECK(table != kRegEsp && block != kRegEsp);
  // Slot 5 lies at 4 + 4 * 5 = 24. From slot 31 on, at 128, the load needs a four-byte
  // displacement.
  const int32_t slot = int32_t(offsetof(jvm::MethodTable, methods) + 4 * mb->fb.u.offset);
  uint8_t* p = out;
  if (mb->fb.clazz == gStart.classJavaLangObject) {
    // An array receiver (in EAX) has no method table: Object's slot.
    *p++ = 0xF6;  // test byte ptr [eax + 4], array bit
    p = memoryOperand(p, 0, 0, 4);
    *p++ = uint8_t(jvm::kHeaderArrayBit);
    *p++ = 0x75;  // jnz to the load from Object's table
    // Both jump displacements are filled in once their targets are known. With a one-byte slot
    // displacement this one becomes 5 (a three-byte load and a two-byte jump); the other is 6, the
    // length of the absolute load.
    uint8_t* toArray = p++;
    *p++ = 0x8B;  // mov block, [table + 4 + 4 * slot]
    p = memoryOperand(p, block, table, slot);
    *p++ = 0xEB;  // jmp to the call
    uint8_t* toCall = p++;
    *toArray = uint8_t(p - (toArray + 1));
    *p++ = 0x8B;  // mov block, [Object's table + 4 + 4 * slot]
    *p++ = uint8_t(block << 3 | 5);
    // The address becomes a constant in the code, so it holds only while Object's method table
    // stays where it is.
    const uint32_t at = uint32_t(uintptr_t(gStart.classJavaLangObject->methodtable)) + uint32_t(slot);
    memcpy(p, &at, 4);
    p += 4;
    *toCall = uint8_t(p - (toCall + 1));
  } else {
    *p++ = 0x8B;  // mov block, [table + 4 + 4 * slot]
    p = memoryOperand(p, block, table, slot);
  }
  *p++ = 0xFF;  // call [block + CompiledCode]
  // The 2 is the opcode extension that makes FF a near call. CompiledCode is read at each call, so
  // a new entry takes effect without touching the site.
  p = memoryOperand(p, 2, block, int32_t(offsetof(methodblock, CompiledCode)));
  return int(p - out);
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

    # EAX the index, EBX the method block; EDX and ECX kept. Failures are
    # thrown at the call of the gate.
    .globl ofs_invokevirtual
    .type ofs_invokevirtual, @function
ofs_invokevirtual:
    GATE_ENTER
    push edx
    push ecx
    push edi
    mov edi, [ebp-4]
    mov ecx, [ebp]
    CALL_C _daru_ResolveClassConstant_invoke, eax, ecx, ebx, edi, ebp
    pop edi
    pop ecx
    pop edx
    cmp eax, 1
    jb 8f
    ja 9f
    pop ebp
    ret
8:  GATE_THROW
9:  mov edx, eax
    mov ecx, 2
    pop ebp
    jmp ofs_exc_incompatible_class_change_invokevirtual
    .size ofs_invokevirtual, .-ofs_invokevirtual
    .att_syntax prefix
)");
