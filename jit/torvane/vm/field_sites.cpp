// Field and static site resolution and rewriting.
#include "jit/torvane/vm/field_sites.h"

#include "jit/torvane/vm/asm_macros.h"
#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/frame_operations.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_interface.h"
#include "jit/torvane/vm/jitrt.h"

#include <cstring>

namespace torvane {
namespace {

// resolveFieldSite indexes its lower-case name table by these values, so the order must be the
// same in both places.
enum class FieldSite { getstatic, putstatic, getfield, putfield };

const char* siteName(FieldSite kind) {
  switch (kind) {
    case FieldSite::getstatic: return "GETSTATIC";
    case FieldSite::putstatic: return "PUTSTATIC";
    case FieldSite::getfield: return "GETFIELD";
    case FieldSite::putfield: return "PUTFIELD";
  }
  return "?";
}

// A failed check of the run-time library, in its words.
#define RT_CHECK(expr, text) ((expr) ? (void)0 : ::torvane::jit_internal_error(text, "jit86rt", __LINE__))

// Goes through memcpy because operands sit at arbitrary alignment inside the instruction stream,
// for example at site + 2.
void put32(uint8_t* at, uint32_t value) { memcpy(at, &value, 4); }

// Takes the site from its call to the self-jump; false when another thread
// has done so (or finished) first.
bool claimSite(uint8_t* site) {
  // The site's first two bytes are handled as one little-endian word: the low byte 0xE8 is the
  // opcode of a near call, the high byte the start of its displacement.
  auto* head = reinterpret_cast<uint16_t*>(site);
  uint16_t current = __atomic_load_n(head, __ATOMIC_ACQUIRE);
  if ((current & 0xFF) != 0xE8) return false;
  // The exchange succeeds only if both bytes are still those just read, so of several threads that
  // saw the call one wins and the others get false. 0xFEEB lies in memory as EB FE.
  return __atomic_compare_exchange_n(head, &current, uint16_t(0xFEEB), false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

// Ends the self-jump by publishing the real first two bytes, for example 0x8D and 0x80 as the word
// 0x808D. A thread spinning on the site runs on into the following bytes at once, so those must be
// complete before this call.
void releaseSite(uint8_t* site, uint8_t first, uint8_t second) {
  __atomic_exchange_n(reinterpret_cast<uint16_t*>(site), uint16_t(first | second << 8), __ATOMIC_SEQ_CST);
}

void traceBytes(const uint8_t* at, int count) {
  for (int i = 0; i < count; ++i) jit_code_printf("%02x", at[i]);
}

// Writes the final instruction(s) over a claimed site. `shift` is 1 when
// each template instruction carries a prefix byte that the site leaves out:
// the second instruction of a pair then lies one byte further.
void rewriteSite(FieldSite kind, uint32_t indexWord, const uint8_t* t, int shift, uint8_t* site, char type,
                 uint32_t operand) {
  const bool read = kind == FieldSite::getstatic || kind == FieldSite::getfield;
  // A long needs two 32-bit moves, except for a read that wants just the low word. Doubles and
  // floats go through a single x87 instruction.
  const bool pair = type == 'J' && !(read && (indexWord & kIndexLowWordOnly));
  uint8_t first = t[0], second = t[1];
  // Opcode, ModRM byte and 32-bit displacement make six bytes; the C7 store below adds a four-byte
  // immediate and sets ten.
  int length = 6;
  // 8D 80 with a zero displacement is lea eax, [eax+0], which changes neither registers nor flags.
  // The test comes before the type cases because the template's opcode does not matter here.
  if (read && (indexWord & kIndexValueUnused)) {
    put32(site + 2, 0);
    first = 0x8D;
    second = 0x80;
  } else if (type == 'D') {
    RT_CHECK(*t == 0xdd, "*cp == 0xdd");
    put32(site + 2, operand);
  } else if (type == 'F') {
    RT_CHECK(*t == 0xd9, "*cp == 0xd9");
    put32(site + 2, operand);
  } else if (read) {
    RT_CHECK(*t == 0x8b, "*cp == 0x8b");
    if (pair) {
      // The high word lies four bytes above the low one: with operand 20 the first load reads at
      // 20 and the second at 24. The second instruction starts at site + 6, hence its displacement
      // at site + 8.
      put32(site + 8, operand + 4);
      memcpy(site + 6, t + 6 + shift, 2);
    }
    put32(site + 2, operand);
  } else {
    RT_CHECK((*t == 0xc7) || (*t == 0x89), "(*cp == 0xc7) || (*cp == 0x89)");
    if (*t == 0xC7) length = 10;
    // Each C7 store is ten bytes, so the second one has its opcode at site + 10, its displacement
    // at + 12 and its immediate at + 16. The displacement is computed here, while the opcode bytes
    // and immediate come from the template.
    if (pair && *t == 0xC7) {
      memcpy(site + 16, t + 16 + shift, 4);
      put32(site + 12, operand + 4);
      memcpy(site + 10, t + 10 + shift, 2);
    } else if (pair) {
      put32(site + 8, operand + 4);
      memcpy(site + 6, t + 6 + shift, 2);
    }
    if (*t == 0xC7) memcpy(site + 6, t + 6, 4);
    put32(site + 2, operand);
  }
  // Has to stay the last write to the site: until then any thread arriving here loops on its first
  // two bytes and cannot run a half-written instruction.
  releaseSite(site, first, second);
  jit_code_printf(" Code modified as ");
  traceBytes(site, length);
  if (pair) {
    jit_code_printf("\n                  ");
    traceBytes(site + length, length);
  }
  jit_code_printf("\n---------- Code Modification End ---------\n");
}

uintptr_t resolveFieldSite(FieldSite kind, uint32_t indexWord, uint8_t* r1, uint8_t* site, methodblock* mb,
                           void* frameValue, void* position) {
  static const char* const names[] = {"getstatic", "putstatic", "getfield", "putfield"};
  const bool read = kind == FieldSite::getstatic || kind == FieldSite::getfield;
  const bool isStatic = kind == FieldSite::getstatic || kind == FieldSite::putstatic;
  // Reads carry two flag bits above the constant pool index, so 0x80000012 gives index 18 here,
  // while rewriteSite still receives the whole word. Writes have no flags and use the word as it
  // is.
  const int index = int(read ? indexWord & 0x3FFFFFFF : indexWord);
  ExecEnv* ee = jit_current_env();
  helper_frame frame(ee, frameValue, position);
  jit_code_printf("Entering _daru_ResolveClassConstant_%s index:%d cp:%8x\n", names[int(kind)], index,
                  unsigned(uintptr_t(r1)));
  jvm::cp_item_type* cp = mb->fb.clazz->constantpool;
  lvEntry<int(jvm::cp_item_type*, int, ExecEnv*, uint32_t, int)>(jvm::LV_RESOLVE_CONSTANT)(cp, index, ee, 0x200, 1);
  // The pool entry is taken as a field block only after resolution has returned without a pending
  // exception.
  if (jvm::exceptionOccurred(ee)) return 0;
  jvm::fieldblock* fb = cp[index].fb;
  if (isStatic) {
    // A static access can be what triggers class initialization, so it runs before the site is
    // rewritten; the final instruction has no such check. An initializer that throws leaves the
    // site a call, and a later run tries again.
    if (!(fb->clazz->flags & jvm::CCF_Initialized)) {
      lvEntry<int(ClassClass*)>(jvm::LV_INIT_CLASS)(fb->clazz);
      if (jvm::exceptionOccurred(ee)) return 0;
    }
    // The field block's address serves as the third kind of result, distinct from 0 and 1, and
    // tells the gate to raise the incompatible-change error.
    if (!(fb->access & jvm::ACC_STATIC)) return uintptr_t(fb);
  } else {
    JIT_CHECK(fb->clazz->flags & jvm::CCF_Initialized);
    if (fb->access & jvm::ACC_STATIC) return uintptr_t(fb);
  }
  // A write to a final field passes only when there is a current frame method and the compiled
  // method belongs to the class that declares the field. Otherwise IllegalAccessError is left
  // pending and the site is not touched.
  if (!read && (fb->access & jvm::ACC_FINAL) && !(fi_current_frame_method(ee) && mb->fb.clazz == fb->clazz)) {
    char message[256];
    lvEntry<void(const char*, char*, int)>(jvm::LV_EXTERNAL_NAME)(fb->clazz->name, message, int(sizeof message));
    size_t used = strlen(message);
    // Appends behind the class name within the space left: a name of 3 characters leaves 253 of
    // the 256 bytes.
    lvEntry<int(char*, int, const char*, uint32_t)>(jvm::LV_SNPRINTF)(
        message + used, int(sizeof message - used), ": field %s is final", uint32_t(uintptr_t(fb->name)));
    lvEntry<void(ExecEnv*, const char*, const char*)>(jvm::LV_RAISE_ERROR)(ee, "java/lang/IllegalAccessError", message);
    return 0;
  }
  const char type = fb->signature[0];
  uint32_t operand;
  if (isStatic) {
    // Long and double statics live at a separate address held in the field block; other types are
    // stored in the block itself, so the instruction addresses the block's own slot.
    operand = (type == 'J' || type == 'D') ? uint32_t(uintptr_t(fb->u.static_address))
                                           : uint32_t(uintptr_t(&fb->u.static_value));
  } else {
    // A field at offset 12 is accessed at displacement 20 from the object pointer.
    operand = fb->u.offset + kFieldOffsetInObject;
  }
  const uint8_t* t = r1 + 4;
  int shift = 0;
  // The emitter gives data operands a ds prefix on that system; the site
  // has none.
  if (!isStatic && gStart.osType == 2 && *t == 0x3E) {
    // Now t points at the first opcode, at r1 + 5. A six-byte instruction ends at r1 + 10, the
    // second prefix is at r1 + 11 and the second opcode at r1 + 12, which is t + 6 + shift.
    ++t;
    shift = 1;
  }
  // The site's bytes (at most two ten-byte instructions) are written in a
  // window of the code pages.
  code_write_window window(site, 20);
  if (claimSite(site)) {
    jit_code_printf("----- Code Modification Start for %s at index=%d cp=%8x target_cp=%8x -----\n", siteName(kind), index,
                    unsigned(uintptr_t(t)), unsigned(uintptr_t(site)));
    rewriteSite(kind, indexWord, t, shift, site, type, operand);
  }
  // A thread that lost the claim also reports 1. The gate has moved the return address back by
  // five, to the start of the site, so the thread executes the site again and spins there until
  // the winner releases it.
  return 1;
}

}  // namespace

extern "C" {

uintptr_t _daru_ResolveClassConstant_string(uint32_t index, uint8_t* r1, methodblock* mb, void* frameValue,
                                            void* position) {
  ExecEnv* ee = jit_current_env();
  helper_frame frame(ee, frameValue, position);
  jit_code_printf("Entering _daru_ResolveClassConstant_string index:%d cp:%8x\n", int(index), unsigned(uintptr_t(r1)));
  jvm::cp_item_type* cp = mb->fb.clazz->constantpool;
  lvEntry<int(jvm::cp_item_type*, int, ExecEnv*, uint32_t, int)>(jvm::LV_RESOLVE_CONSTANT)(cp, int(index), ee, 0x100, 1);
  if (jvm::exceptionOccurred(ee)) return 0;
  ClassClass* stringClass = *reinterpret_cast<ClassClass**>(uintptr_t(gInterface.lv[jvm::LV_CLASS_STRING]));
  JIT_CHECK(stringClass->flags & jvm::CCF_Initialized);
  // The byte just before the sequence is the displacement of the short jump, and it counts from
  // the sequence's start.
  uint8_t* sequence = r1 - (index == 0 ? 20 : 23);
  code_write_window window(sequence - 1, 1);
  // The jump must land on r1 + 3, so the displacement becomes 23 for index 0 and 26 for any other
  // index. A single-byte store cannot be seen half done; a thread that still reads the old value
  // resolves again and stores the same byte.
  __atomic_store_n(sequence - 1, uint8_t(r1 + 3 - sequence), __ATOMIC_RELEASE);
  return 1;
}

// The field entries differ only in the kind they pass on. They have C linkage because the assembly
// gates below call them by name.
uintptr_t _daru_ResolveClassConstant_getstatic(uint32_t index, uint8_t* r1, uint8_t* site, methodblock* mb,
                                               void* frameValue, void* position) {
  return resolveFieldSite(FieldSite::getstatic, index, r1, site, mb, frameValue, position);
}
uintptr_t _daru_ResolveClassConstant_putstatic(uint32_t index, uint8_t* r1, uint8_t* site, methodblock* mb,
                                               void* frameValue, void* position) {
  return resolveFieldSite(FieldSite::putstatic, index, r1, site, mb, frameValue, position);
}
uintptr_t _daru_ResolveClassConstant_getfield(uint32_t index, uint8_t* r1, uint8_t* site, methodblock* mb,
                                              void* frameValue, void* position) {
  return resolveFieldSite(FieldSite::getfield, index, r1, site, mb, frameValue, position);
}
uintptr_t _daru_ResolveClassConstant_putfield(uint32_t index, uint8_t* r1, uint8_t* site, methodblock* mb,
                                              void* frameValue, void* position) {
  return resolveFieldSite(FieldSite::putfield, index, r1, site, mb, frameValue, position);
}

}  // extern "C"

}  // namespace torvane

// The gates: EBP at the gate's return-address slot (R1), the compiled
// call's return address R2 four words above it.
asm(RT_ASM_MACROS R"(
    .text
    .intel_syntax noprefix

    .macro FIELD_GATE name, resolver, incompatible, kind
    .globl \name
    .type \name, @function
\name:
    push ebp
    lea ebp, [esp+4]
    push edx
    push esi
    sub dword ptr [ebp+16], 5
    FP_SPILL
    CALL_SITE_RESOLVER \resolver, 16
    FP_RELOAD
    pop esi
    pop edx
    SITE_GATE_RESULT 16, \kind, \incompatible
    .size \name, .-\name
    .endm

    # The string gate: no site adjustment; the answer goes back in EAX.
    .globl ofs_ldc
    .type ofs_ldc, @function
ofs_ldc:
    push ebp
    lea ebp, [esp+4]
    push edx
    FP_SPILL
    push edi
    mov edi, [ebp-4]
    mov ecx, [ebp]
    CALL_C _daru_ResolveClassConstant_string, eax, ecx, ebx, edi, ebp
    pop edi
    FP_RELOAD
    pop edx
    test eax, eax
    jz 8f
    pop ebp
    ret
8:  lea esp, [ebp-4]
    pop ebp
    jmp ofs_exc_thrown
    .size ofs_ldc, .-ofs_ldc

    FIELD_GATE ofs_getstatic, _daru_ResolveClassConstant_getstatic, ofs_exc_incompatible_class_change_static, 1
    FIELD_GATE ofs_putstatic, _daru_ResolveClassConstant_putstatic, ofs_exc_incompatible_class_change_static, 1
    FIELD_GATE ofs_getfield, _daru_ResolveClassConstant_getfield, ofs_exc_incompatible_class_change_field, 0
    FIELD_GATE ofs_putfield, _daru_ResolveClassConstant_putfield, ofs_exc_incompatible_class_change_field, 0

    .att_syntax prefix
)");
