// Machine-code entries between compiled code and the interpreter.
//
// Compiled code convention: the first three integer argument words (the
// receiver, int, reference and either half of a long, in argument order, the
// high half of a long first) travel in EAX, EDX and ECX; float and double
// arguments and further integer words travel in memory. The caller reserves
// a slot for every argument word, register-passed ones included: argument
// word k lies at [ESP + 4 * (nargs - 1 - k)] just before the call, and the
// caller removes them after it. EBX, ESI, EDI and EBP are preserved; a result
// comes back in EAX, EDX:EAX (long) or on the x87 stack top (float, double).
#pragma once

#include "jit/vmapi/jvmrecords.h"

#include <cstddef>

extern "C" {
// The interpreter's invoker, stored in every method block (register contract
// at invoker_t in jvmrecords.h).
void jvm_interpreter_invoker();
// The compile-triggering invoker: offers the method to the compile entry a
// compiler wrote into the link vector, then runs it by the invoker or
// compiled code the compile left (the interpreter when it failed).
void jvm_compile_invoker();
// A compiled-code entry that runs a method in the interpreter: entered by a
// jump with the method block on top of the stack and the caller's return
// address below it, otherwise as a compiled method is entered.
void jvm_compiled_gate();
// The interpreter's resumption routine (extended link word 38): a
// compiler's exception dispatch resumes a machine frame of the interpreter
// here with ESP = the frame's base F, EBP = F + 48, ESI = the position the
// catch lookup answered and EAX = the exception object.
void jvm_interpreter_resume();

// What jvm_call_compiled needs to make its machine frame, and what the
// resumption routine leaves there when a compiler's exception dispatch
// resumes the interpreter in it.
struct GlueCall {
  jvm::ExecEnv* ee;           //  0
  jvm::methodblock* caller;   //  4 the interpreted method making the call, or null
  void* position;             //  8 its bytecode address of the call
  jvm::JavaFrame* javaFrame;  // 12
  void* handler;              // 16 the compiler's handler of compiled frames, or null
  void* resumePosition;       // 20 set on resumption
  void* exception;            // 24 set on resumption
};
static_assert(offsetof(GlueCall, resumePosition) == 20);

// A transfer's glue call (its caller is the invocation's caller) with the
// monitor object of a synchronized method and the invocation's Java frame.
struct TransferCall {
  GlueCall glue;
  void* monitorObject;            // 28
  jvm::JavaFrame* invocation;     // 32
};
static_assert(offsetof(TransferCall, invocation) == 32);

// Offers a running interpreted invocation to the interpreter-to-compiled
// transfer that a compiler wrote (extended link word 46), at a backward jump
// with an empty operand stack: builds the invocation's machine frame
// (mmi_interp_frame, with a copy of the locals) below a glue block like
// jvm_call_compiled's, and calls the transfer with EAX = the method block,
// ESI = the bytecode address of the jump, EDI = the address of local 0 and
// ESP = the record (20 bytes lower for a method with an exception table).
// Answers 0 when the transfer declined (it returned); 2 when the compiled
// code finished the invocation, its result stored as `kind` (the
// return_kind character) says; 1 when an exception left the compiled code
// (the call has it).
int jvm_interpreter_transfer(void* transfer, jvm::methodblock* mb, const uint8_t* pc, const uint32_t* locals,
                             uint32_t nlocals, uint32_t hasExceptionTable, TransferCall* call, uint64_t* result,
                             int kind);
// The transfer for an invocation that a compiled frame called straight
// through a compiler's gate: the frame record names the compiled caller's
// return address and, as its caller's frame pointer, the slot that holds it
// (the compiled frame's base). Only a declined transfer returns; else the
// compiled code returns into the caller and every frame of the machine below
// the slot is left.
void jvm_interpreter_transfer_direct(void* transfer, jvm::methodblock* mb, const uint8_t* pc, const uint32_t* locals,
                                     uint32_t nlocals, uint32_t hasExceptionTable, TransferCall* call, void** slot);
}

namespace jvm {

// Whether a code address lies in the machine's own side of the invoker
// contracts (the range it reports as the interpreter's code).
bool inMachineInvokers(const void* address);

// Writes into `code` (at least kGateStubSize bytes of executable memory) the
// stub "push method block; jmp jvm_compiled_gate" and returns its address.
constexpr int kGateStubSize = 10;
void* writeGateStub(void* code, methodblock* mb);

}  // namespace jvm
