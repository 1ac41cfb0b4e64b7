// Structured exceptions on Linux: processor faults (access violation, stack
// overflow, integer divide) and raised exceptions walk the calling thread's
// exception-registration chain (fs:[0]); a handler may rewrite the thread's
// registers and resume it.
#pragma once

#include "jit/vmapi/jvmrecords.h"

namespace jvm {

// The calling thread's block (read through fs:[0x18]); null on a thread the
// machine has not attached.
thread_block* currentThreadBlock();

// Links a record at the head of the calling thread's chain, and unlinks it.
void pushRegistration(exception_registration* record, exception_handler_t handler);
void popRegistration(exception_registration* record);

// Raises an exception with the given code and parameters through the chain.
// Returns when a handler continues execution without moving the instruction
// pointer; a handler may instead resume elsewhere. An exception no handler
// takes ends the process with a message.
void raiseException(uint32_t code, uint32_t flags, uint32_t nparams, const uint32_t* params);

// Installs the signal handlers (once per process).
void installFaultHandlers();

}  // namespace jvm
