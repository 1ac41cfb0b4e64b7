// The frame operations table the machine calls to walk a thread's frames:
// Java frames of the interpreter, frames of compiled methods (found from
// the return address a frame address holds, sized by their stack-offset
// tables) and the machine's glue frames, whose record lies 28 bytes below
// their frame pointer (word 1 the method, 2 the position, 7 the link to the
// frame below or 0xDEADBEEF, 14 the Java frame they serve).
//
// A compiled method's frame-description word (the committed code's glue
// word): bits 0-23 the distance from the caller's frame address down to
// the save area of callee-saved registers, bits 24-31 the registers saved
// there (0x08 EBX, 0x10 EBP, 0x20 ESI, 0x40 EDI; stored as EBP, EBX, ESI,
// EDI). Its stack-offset table (the committed code's frameDescription): a
// byte key width and a byte value width (1, 2 or 4), two unused bytes, the
// address of the values, then the keys (ascending code offsets); value i is
// the frame's size in words, less one, from key i on.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

namespace torvane {

// Compiled-frame records (jit_last_frame): the environment's link points at
// a record's second word. A record pushed for a call out of compiled code
// holds the previous link, the caller's position with bit 0 set, the
// position without the flag and the caller's frame value; popping restores
// the previous link with its two low bits cleared.
void jlf_push(ExecEnv* ee, jvm::jit_last_frame* record, void* position, void* frameValue);
void jlf_pop(ExecEnv* ee, jvm::jit_last_frame* record);
// Whether a code address lies in the machine's side of the invoker contracts.
bool inGlueRange(const void* address);
jvm::jit_last_frame* jlf_of_link(jvm::jit_last_frame* link);

// Pushes the compiled caller's frame record for the time of a helper's work.
class helper_frame {
 public:
  helper_frame(ExecEnv* ee, void* frameValue, void* position) : ee_(ee) {
    // Without a caller position the helper's own frame marks the caller.
    jlf_push(ee, &record_, position ? position : __builtin_frame_address(0), frameValue);
  }
  ~helper_frame() { jlf_pop(ee_, &record_); }
  helper_frame(const helper_frame&) = delete;
  helper_frame& operator=(const helper_frame&) = delete;

 private:
  ExecEnv* ee_;
  jvm::jit_last_frame record_;
};

// A traverser started at the thread's newest frame, and its step to the
// caller.
void ft_init(ExecEnv* ee, jvm::FrameTraverser* t);
void fi_prev_in(jvm::FrameTraverser* t, ExecEnv* ee);

// Fills the machine's table (jvm::kFrameOperations entries).
void fill_frame_operations(uint32_t* table);

struct committed_code;
// The frame address of the caller of the compiled frame at `frame`.
void* get_prev_jf(committed_code* cc, void* frame);
// The size in bytes of the method's frame at a position of its code.
uint32_t get_frame_size(committed_code* cc, void* position);
uint32_t fi_set_mode(ExecEnv* ee, uint32_t mode);
uint32_t fi_get_mode(ExecEnv* ee);
methodblock* fi_current_frame_method(ExecEnv* ee);

// The handler of exceptions in compiled code registered with the machine
// (catch.cpp): it hands the thread's registration records to the dispatch
// routines until one catches the exception (EAX 0, EDX the kind of record)
// and answers non-zero when none does.
extern "C" int compiled_frame_handler(jvm::exception_record* record, void* establisher, jvm::x86_context* context,
                                      void* dispatcher);

// Loads the callee-saved registers that a compiled frame stored in its save
// area into the context: the registers named by bits 24-31 of the frame's
// description word (0x08 EBX, 0x10 EBP, 0x20 ESI, 0x40 EDI), stored as
// consecutive words in the order EBP, EBX, ESI, EDI.
void restore_callee_saved_regs(const uint32_t* saveArea, const uint32_t* description, jvm::x86_context* context);
// One of them (its bit of the mask) into `out`; `out` stays as it is when
// the frame did not save that register.
void restore_callee_saved_reg(const uint32_t* saveArea, const uint32_t* description, uint32_t bit, uint32_t* out);

// A counted list of preserved-register values: word 0 the count n, words 1
// to n the values of the registers of `mask` (bits as above) in the save
// order. copy_csr stores the n values into consecutive words from `top`, as
// a frame's save area holds them.
constexpr int kCalleeSavedListWords = 5;
void make_csr_list(uint32_t mask, uint32_t* list, uint32_t ebx, uint32_t ebp, uint32_t esi, uint32_t edi);
void copy_csr(uint32_t* top, const uint32_t* list);

}  // namespace torvane
