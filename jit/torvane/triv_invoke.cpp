/*
 * Sorts methods into trivial kinds by comparing their bytecode with fixed templates, chosen first
 * by code length and then by the opcodes at fixed offsets. Operand bytes, such as the two index
 * bytes after a field or call opcode, are not compared. triv_classify_class walks a class's
 * methods, gets each kind through triv_classify_method and its per-length helpers, and merges it
 * into compile_status atomically. A body that fits no template gets 0.
 */
#include "jit/torvane/triv_invoke.h"

#include "jit/torvane/inline_traits.h"

#include <initializer_list>

namespace torvane {

namespace {

// The standard opcodes the shapes are made of.
enum : uint8_t {
  ACONST_NULL = 0x01, ICONST_0 = 0x03, ICONST_1 = 0x04, ICONST_2 = 0x05, LDC = 0x12,
  ILOAD_0 = 0x1A, ILOAD_1 = 0x1B, LLOAD_0 = 0x1E, LLOAD_1 = 0x1F, FLOAD_0 = 0x22, FLOAD_1 = 0x23,
  DLOAD_0 = 0x26, DLOAD_1 = 0x27, ALOAD_0 = 0x2A, ALOAD_1 = 0x2B,
  IRETURN = 0xAC, LRETURN = 0xAD, FRETURN = 0xAE, DRETURN = 0xAF, ARETURN = 0xB0, RETURN = 0xB1,
  GETSTATIC = 0xB2, PUTSTATIC = 0xB3, GETFIELD = 0xB4, PUTFIELD = 0xB5,
  INVOKEVIRTUAL = 0xB6, INVOKESPECIAL = 0xB7, INVOKESTATIC = 0xB8,
};

// Kinds must stay within 0 to 15 to fit bits 4-7: kind 3 is stored as 0x30.
uint32_t stored(int kind) { return uint32_t(kind) << 4; }

// Relies on the typed returns being contiguous, 0xAC to 0xB0; the void RETURN, 0xB1, falls just
// outside.
bool typedReturn(uint8_t b) { return b >= IRETURN && b <= ARETURN; }
bool invoke(uint8_t b) { return b == INVOKEVIRTUAL || b == INVOKESPECIAL || b == INVOKESTATIC; }
bool oneOf(uint8_t b, std::initializer_list<uint8_t> set) {
  for (uint8_t s : set)
    if (b == s) return true;
  return false;
}

uint32_t length2(const uint8_t* c) {
  static const uint8_t pairs[][2] = {{ICONST_0, IRETURN}, {ICONST_1, IRETURN},  {ICONST_2, IRETURN},
                                     {ACONST_NULL, ARETURN}, {ALOAD_0, ARETURN}, {ALOAD_1, ARETURN}};
  for (const auto& p : pairs)
    if (c[0] == p[0] && c[1] == p[1]) return stored(TRIV_RETURN2BYTE);
  return 0;
}

// Bytes 2 and 3 are the operand index. The mask 0xFE maps both 0x2A and 0x2B to ALOAD_0. For
// example, 2A B4 00 05 AC is a field read, while a forwarded call ending in IRETURN gets 0.
uint32_t length5(const uint8_t* c) {
  // A load of argument 0 or 1 forwarded to one call.
  if ((c[0] & 0xFE) == ALOAD_0 && invoke(c[1]) && (c[4] == RETURN || c[4] == ARETURN)) return stored(TRIV_INVOKE);
  if (c[0] == ALOAD_0 && c[1] == GETFIELD && oneOf(c[4], {IRETURN, ARETURN, FRETURN, DRETURN, LRETURN}))
    return stored(TRIV_GET_FIELD);
  if (oneOf(c[0], {ALOAD_0, ICONST_0, ICONST_1, ILOAD_0, LLOAD_0, FLOAD_0, DLOAD_0, ACONST_NULL}) && c[1] == PUTSTATIC &&
      c[4] == RETURN)
    return stored(TRIV_PUT_STATIC);
  return 0;
}

// Both shapes push the same pairs, so the opcode at offset 2 decides between them: 2A 1B B5 00 07
// B1 is a field write.
uint32_t length6(const uint8_t* c) {
  if (c[0] == ALOAD_0 && oneOf(c[1], {ILOAD_1, ALOAD_1, ACONST_NULL, ICONST_1, ICONST_0, LLOAD_1, FLOAD_1, DLOAD_1}) &&
      c[2] == PUTFIELD && c[5] == RETURN)
    return stored(TRIV_PUT_FIELD);
  if (c[0] == ALOAD_0 && oneOf(c[1], {ACONST_NULL, ICONST_0, ICONST_1, ILOAD_1, LLOAD_1, FLOAD_1, DLOAD_1, ALOAD_1}) &&
      invoke(c[2]) && (c[5] == RETURN || c[5] == ARETURN))
    return stored(TRIV_INVOKE2);
  return 0;
}

}  // namespace

uint32_t triv_classify_method(const ClassClass*, const methodblock* mb) {
  const uint32_t n = mb->code_length;
  const uint8_t* c = mb->code;
  // Null code passes only with length 0, whose case never reads c. Lengths 7 to 9 get through here
  // but end at the default case with 0.
  if (n > 9 || (!c && n != 0)) return 0;
  switch (n) {
    case 0: return stored(TRIV_NULL_METHOD);
    case 1: return c[0] == RETURN ? stored(TRIV_NULL_METHOD) : 0;
    case 2: return length2(c);
    case 3: return c[0] == LDC && oneOf(c[2], {IRETURN, FRETURN, ARETURN}) ? stored(TRIV_RETURN3BYTE) : 0;
    case 4: return c[0] == GETSTATIC && typedReturn(c[3]) ? stored(TRIV_GET_STATIC) : 0;
    case 5: return length5(c);
    case 6: return length6(c);
    default: return 0;
  }
}

void triv_classify_class(ClassClass* cb) {
  for (int i = 0; i < cb->methods_count; ++i) {
    methodblock* mb = &cb->methods[i];
    uint32_t kind = 0;
    // Without the access test, a native or abstract method of code length 0 would be classed as an
    // empty method.
    if (!(mb->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT)) && mb->code_length < 10)
      kind = triv_classify_method(cb, mb);
    uint32_t old = __atomic_load_n(&mb->compile_status, __ATOMIC_RELAXED);
    // A failed exchange reloads old, so the next try merges the kind into the current bits and
    // keeps what another thread has just set there. The previous kind is cleared first, so
    // classifying again replaces it.
    while (!__atomic_compare_exchange_n(&mb->compile_status, &old, (old & ~MB_TRIVIAL_KIND) | kind, false,
                                        __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
    }
  }
}

}  // namespace torvane
