// The exception throwers of compiled code (helper slots 40 to 62) and the
// stop target of a thread whose pending exception is thrown when it runs
// again. Each builds an exception record and a context of the registers at
// its call on the stack and calls the handler at the head of the thread's
// registration chain directly; when the handler has rewritten the context
// (a frame caught the exception) the thrower resumes there. They never
// return to their caller.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

#include <cstdint>

namespace torvane {

constexpr int kThrowerFirstSlot = 40;
constexpr int kThrowerCount = 23;

// Exception codes the throwers raise (ofs_athrow and ofs_exc_thrown share
// the code of a thrown object).
constexpr uint32_t kExcCodeAbstractMethod = 0xE0000001;
constexpr uint32_t kExcCodeThrown = 0xE000000E;

// The name of an exception code for traces (printed as "EXCEPTION_%s"):
// the compiler's own codes and the system's exception codes; "UNKNOWN"
// for any other.
const char* exception_code_name(uint32_t code);

extern "C" {
// Addresses of the throwers in slot order (slot 40 first).
extern const uint32_t jit_thrower_addresses[kThrowerCount];
// Throws the environment's pending exception; used outside compiled code by
// the run-time routines that find an exception raised.
[[noreturn]] void ofs_exc_thrown();
void async_throw_target();
}

}  // namespace torvane
