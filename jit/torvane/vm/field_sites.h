// Lazy resolution of field, static and string-constant sites: the gates compiled code reaches
// through a site's out-of-line stub the first time the site runs, and the
// resolvers that rewrite the site into the final field access.
//
// Site S: a five-byte call of the stub, padded to the length of the final
// instruction (or pair). Stub: pushes three words, loads EAX = the index
// word, EBX = the calling method block, ECX = the floating-point descriptor,
// calls the gate; at its return address R1 four bytes that pop the words
// and return, then at R1 + 4 the templates of the final instructions
// (operand bytes zero). Index word of reads: bit 31 the value is unused
// (the site becomes a six-byte no-op), bit 30 only the low word of a long
// is wanted.
//
// The rewrite claims the site by exchanging its first two bytes from the
// call into a self-jump (EB FE) with one locked compare-and-exchange, so
// exactly one thread writes; it stores the rest behind the self-jump and
// the first two bytes last with a locked exchange, which is atomic even
// where the site straddles a cache line.
//
// String constants: the site's resolution sequence ends with the call of
// ofs_ldc (EAX the index, EBX the method block, ECX the descriptor) and
// starts 20 bytes before R1 (index 0) or 23 (any other index), behind a
// two-byte short jump; once resolved, the jump skips the sequence and goes
// on 3 bytes after R1.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

#include <cstdint>

namespace torvane {

constexpr uint32_t kIndexValueUnused = 0x80000000u;
constexpr uint32_t kIndexLowWordOnly = 0x40000000u;
constexpr uint32_t kFieldOffsetInObject = 8;

extern "C" {
// (index word, R1, S, calling method block, caller frame pointer, R1 slot):
// 0 with an exception pending; 1 when the site is (or was already)
// rewritten; else the field block whose static-ness the instruction
// contradicts.
uintptr_t _daru_ResolveClassConstant_getstatic(uint32_t index, uint8_t* r1, uint8_t* site, methodblock* mb,
                                               void* frameValue, void* position);
uintptr_t _daru_ResolveClassConstant_putstatic(uint32_t index, uint8_t* r1, uint8_t* site, methodblock* mb,
                                               void* frameValue, void* position);
uintptr_t _daru_ResolveClassConstant_getfield(uint32_t index, uint8_t* r1, uint8_t* site, methodblock* mb,
                                              void* frameValue, void* position);
uintptr_t _daru_ResolveClassConstant_putfield(uint32_t index, uint8_t* r1, uint8_t* site, methodblock* mb,
                                              void* frameValue, void* position);

// (index, R1, calling method block, caller frame pointer, R1 slot): 0
// with an exception pending, else 1.
uintptr_t _daru_ResolveClassConstant_string(uint32_t index, uint8_t* r1, methodblock* mb, void* frameValue,
                                            void* position);

void ofs_ldc();
void ofs_getstatic();
void ofs_putstatic();
void ofs_getfield();
void ofs_putfield();
}

}  // namespace torvane
