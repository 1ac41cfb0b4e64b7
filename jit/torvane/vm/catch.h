// Exception dispatch in compiled code: the handler that compiled frames and
// the machine's glue frames register, and the three routines it hands each
// registration record to. A routine decides whether the exception is a
// Java one, makes the Java exception, asks whether the record's frame
// catches it, releases the frame's monitors and rewrites the context so
// that the thread resumes in the catching code.
//
// Registration records (the thread's environment in the word before each):
// - plain compiled-code record (handler compiled_frame_handler, fifth word
//   0), base F 8 bytes below it: F+0 resumption address, F+16 the
//   synchronized-frame chain; resumed with EBP = F+48, ESP = F;
// - method handler record (handler compiled_frame_handler, fifth word the
//   method block), base F 8 bytes below: F+0 resumption stack pointer,
//   F+16 the synchronized-frame chain, F+20 try identity -2, F+24 the
//   method, F+28 its position; resumed in the machine's resumption routine
//   with EBP = F+48. The machine's glue frames of calls it makes itself
//   carry no method but the try identity -2: they are method handler
//   records too;
// - any other record: a compiled method with exception handlers, base F 4
//   bytes below: F+8 a handler word inside the method's code, F+12 the
//   synchronized-frame chain, F+16 the current try region (-1 outside);
//   the frame ends at F+20.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

#include <cstdint>

namespace torvane {

enum exception_kind : int { EXC_FOREIGN = 0, EXC_JAVA = 1, EXC_UNKNOWN = 2 };

// The work area the handler passes to the dispatch routines: word 0 the
// exception's class once known, then a frame traverser.
struct catch_work_area {
  ClassClass* exceptionClass;
  uint32_t traverser[8];
};
static_assert(sizeof(catch_work_area) == 36);

int jit_exception_kind(uint32_t code, const void* address);

// "class R does not implement interface I" (external names) into a
// 256-byte buffer.
constexpr int kExceptionMessageBytes = 256;
void jit_interface_message(ClassClass* receiver, ClassClass* intf, char* message);

// Frame operation 14: makes a thread that the machine has suspended throw
// its pending exception when it runs again, when it is in compiled code
// (its resumption address becomes async_throw_target); other threads are
// left as they are. The thread record's first word is the thread's handle.
void ThreadPostException(ExecEnv* ee, jvm::SysThread* thread);

extern "C" {
int jit_catch_plain_record(jvm::exception_record* record, void* registration, jvm::x86_context* context,
                           catch_work_area* work);
int jit_catch_handler_record(jvm::exception_record* record, void* registration, jvm::x86_context* context,
                             catch_work_area* work);
int jit_catch_other_record(jvm::exception_record* record, void* registration, jvm::x86_context* context,
                           catch_work_area* work);
}

}  // namespace torvane
