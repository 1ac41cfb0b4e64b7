// Lazy resolution of static and non-virtual invocation sites. The site is a
// five-byte call of its stub; the stub pushes two words, loads EAX = the
// index word (bit 31 set: a static invocation, clear: non-virtual), EBX =
// the calling method block, and calls ofs_invokestatic (which keeps EDX and
// ECX). At R1 the stub has three bytes that pop the words and return, then
// at R1 + 3 a `mov eax, imm32` whose immediate (R1 + 4) receives the method
// block of a method that is not compiled yet, followed by the stub's way
// into the machine's invocation.
//
// The resolver retargets the site's call, with one locked exchange of its
// displacement, to the compiled code or to R1 + 3; the gate then returns
// into the stub, whose return re-executes the site.
#pragma once

#include "jit/torvane/jit_interface.h"

#include <cstdint>

namespace torvane {

constexpr uint32_t kIndexStaticInvocation = 0x80000000u;

extern "C" {
// (index word, R1, S, calling method block, caller frame pointer, R1 slot):
// 0 with an exception pending; 1 when the site is retargeted; else the
// method block whose static-ness the instruction contradicts.
uintptr_t _daru_ResolveClassConstant_invokestatic(uint32_t index, uint8_t* r1, uint8_t* site, methodblock* mb,
                                                  void* frameValue, void* position);
void ofs_invokestatic();
}

}  // namespace torvane
