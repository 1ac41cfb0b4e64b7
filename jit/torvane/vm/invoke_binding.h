// Invocation binding: the routines between a Java call in compiled code and
// its target while the target is not compiled or the call not yet bound,
// and the interpreter gate that runs a method in the interpreter for a
// compiled caller.
//
// Compiled method entry E (laid out by the emitter): E-10 is the
// pre-entry, a five-byte call of ofs_backpatch_invocation and a five-byte
// no-op, entered by a jump with the caller's return address on top, so that
// the caller's call is rebound to E. A method that runs in the interpreter
// has five-byte jumps at E-5 and E+5 that install_interpreter_gate aims at
// interpreter_gate.
//
// Interface call site: a five-byte call of ofs_invokeinterface followed by
// 12 bytes of inline data: word 0 the interface method block (filled by the
// first call), byte 4 the guess cell, word 2 unused.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

#include <cstdint>

namespace torvane {

constexpr int kInterfaceSiteDataBytes = 12;
constexpr int kPreEntryBytes = 10;

// Whether a compiled-frame record is the marker interpreter_gate links while
// the method runs for its compiled caller (its slot word has bit 0 clear).
bool is_gate_marker(const jvm::jit_last_frame* record);
// The preserved registers the compiled caller had when it entered the gate
// that linked `marker`: EBP, EBX, ESI and EDI, in that order.
void gate_caller_registers(const jvm::jit_last_frame* marker, uint32_t values[4]);

extern "C" {
// Jumped to with the method block on top of the stack and the caller's
// return address below it: compiles the method (unless the machine keeps
// it interpreted) and continues in the compiled code, else runs it through
// interpreter_gate. ofs_bp_gate_code also rebinds the caller's call.
void ofs_gate_code();
void ofs_bp_gate_code();
// Called by a pre-entry with the caller's return address as its argument:
// retargets that call to five bytes past its own return address.
void ofs_backpatch_invocation();
// Jumped to with the method block on top: enters its pre-entry.
void ofs_invokestatic_initial_target();
// Jumped to with EAX the receiver and a method-table index on top: drops the
// index and enters the pre-entry of the receiver's method there with the
// caller's return address on top; EDX and ECX are kept.
void ofs_invokevirtual_initial_target();
void ofs_correct_direct_binding();
// EAX receiver, EBX constant pool, EDI the InterfaceMethodref index; EDX and
// ECX are kept for the callee.
void ofs_invokeinterface();
// EAX receiver; EDX and ECX are kept for the callee.
void ofs_invokeinterface_quick();
// EAX receiver, EDX interface method block, ECX address of the guess byte:
// EAX the implementing method block.
void ofs_get_invokeinterf_mb_and_set_guess();
// Jumped to with the method block on top of the stack, the caller's return
// address below it and the arguments as a compiled callee receives them:
// runs the method through its invoker and returns its result to the caller.
void interpreter_gate();
// Written into the machine as its transfer (extended word 46); called at a
// backward jump with EBP the interpreter's frame (its record 28 bytes
// below), EAX the method block, ESI the bytecode position, EDI the address
// of local 0. Returns (execution mode back to bytecode) when the invocation
// stays in the interpreter; otherwise continues in the compiled code.
void interpreter_to_compiled_transfer();

// Copies the arguments of a compiled call into the invoker's order: area
// gets args_size words, word 0 highest; saved holds the call's ECX, EDX and
// EAX (ascending addresses) and callerLastWord the lowest of the caller's
// argument slots.
void copy_compiled_args(methodblock* mb, uint32_t* area, const uint32_t* saved, const uint32_t* callerLastWord);

// (constant pool, index, caller frame pointer, return slot): the resolved
// interface method block, or 0 with an exception pending.
methodblock* jit_resolve_interface_method(jvm::cp_item_type* cp, int index, void* frameValue, void* position);
}

// Aims the two jumps of a method's entry (at E-5 and E+5) at
// interpreter_gate.
void install_interpreter_gate(methodblock* mb);

}  // namespace torvane
