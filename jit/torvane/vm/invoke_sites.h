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
//
// Virtual invocation sites: a two-byte short jump with displacement 4 over
// a four-byte header H (bytes 0 and 1 the method-block register and the
// register holding the receiver's method table,
// then the 16-bit site kind INVOKE_OP_VIRTUAL), then the resolution
// sequence, which loads EAX = the index, EBX = the calling method block and
// calls ofs_invokevirtual (EDX and ECX kept); H lies 18 bytes before R1 for
// index 0 and 21 for any other. The 32 bytes from A = R1 + 2 receive the
// dispatch through the receiver's method table, after which the jump's
// displacement becomes A - H: later executions go straight to the dispatch,
// and a thread that returns from the gate reaches it through R1.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

#include <cstdint>

namespace torvane {

// Invocation kinds: the kind nibble of an invocation attribute, and the
// kind a lazy virtual site keeps in its header.
enum : int16_t {
  INVOKE_OP_STATIC = 1,
  INVOKE_OP_STATIC_QUICK = 2,
  INVOKE_OP_NONVIRTUAL = 3,
  INVOKE_OP_NONVIRTUAL_QUICK = 4,
  INVOKE_OP_SUPER_QUICK = 5,
  INVOKE_OP_VIRTUAL = 6,
  INVOKE_OP_VIRTUAL_QUICK = 7,
  INVOKE_OP_VIRTUAL_QUICK_W = 8,
  INVOKE_OP_VIRTUAL_OBJECT_QUICK = 9,
  INVOKE_OP_INTERFACE = 10,
  INVOKE_OP_INTERFACE_QUICK = 11,
  INVOKE_OP_PREPARED = 12,  // needs no preparation by the transformation
};

constexpr uint32_t kIndexStaticInvocation = 0x80000000u;
constexpr int kVirtualDispatchBytes = 32;

extern "C" {
// (index word, R1, S, calling method block, caller frame pointer, R1 slot):
// 0 with an exception pending; 1 when the site is retargeted; else the
// method block whose static-ness the instruction contradicts.
uintptr_t _daru_ResolveClassConstant_invokestatic(uint32_t index, uint8_t* r1, uint8_t* site, methodblock* mb,
                                                  void* frameValue, void* position);
void ofs_invokestatic();

// (index, R1, calling method block, caller frame pointer, R1 slot): 0 with
// an exception pending; 1 when the site dispatches (now or already); else
// the static method block the instruction contradicts.
uintptr_t _daru_ResolveClassConstant_invoke(uint32_t index, uint8_t* r1, methodblock* mb, void* frameValue,
                                            void* position);
void ofs_invokevirtual();

// The method that implements interface method `imb` for `receiver`, found
// in the receiver class's interface table: the pair the site's guess byte
// names when it is in range and names imb's interface, else the pairs from
// the last to the first (the position found is stored as the new guess).
// Null when the class does not implement the interface.
methodblock* jit_interface_target(void* receiver, methodblock* imb, uint8_t* guess);

// (guess byte, receiver, interface method block, caller frame pointer, R1
// slot): the implementing method block, or 0 with NullPointerException or
// IncompatibleClassChangeError pending.
methodblock* jit_lookup_interface_method(uint8_t* guess, void* receiver, methodblock* imb, void* frameValue,
                                         void* position);

// Checks a virtual call (helper slot 157): the receiver's method table must
// hold, at the expected method's index, a method of the same name; another
// name is reported and ends the process. A null method table is only traced.
void ofs_check_invokevirtual(methodblock* expected, void* methodTable);
}

// The dispatch of a virtual call through the receiver's method table, held
// in `table` (x86 register numbers; the receiver itself in EAX), generated
// into out: `mov block, [table + 4 + 4 * slot]`, `call [block +
// CompiledCode]` (for a method declared by java/lang/Object an array
// receiver takes the slot of Object's method table). Answers the bytes
// written.
int emit_virtual_dispatch(uint8_t* out, int table, int block, methodblock* mb, methodblock* caller);

}  // namespace torvane
