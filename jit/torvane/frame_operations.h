// The frame operations table the machine calls to walk a thread's frames.
// Until compiled code exists the walk sees only the interpreter's Java
// frames; the execution-mode operations are complete.
#pragma once

#include "jit/torvane/jit_interface.h"

namespace torvane {

// Compiled-frame records (jit_last_frame): the environment's link points at
// a record's second word. A record pushed for a call out of compiled code
// holds the previous link, the caller's position with bit 0 set and the
// caller's frame value; popping restores the previous link with its two low
// bits cleared.
void jlf_push(ExecEnv* ee, jvm::jit_last_frame* record, void* position, void* frameValue);
void jlf_pop(ExecEnv* ee, jvm::jit_last_frame* record);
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

// Fills the machine's table (jvm::kFrameOperations entries).
void fill_frame_operations(uint32_t* table);
uint32_t fi_set_mode(ExecEnv* ee, uint32_t mode);
uint32_t fi_get_mode(ExecEnv* ee);
methodblock* fi_current_frame_method(ExecEnv* ee);

// The handler of exceptions in compiled code registered with the machine;
// with no compiled frames on any stack it passes every exception on.
int compiled_frame_handler(jvm::exception_record* record, void* establisher, jvm::x86_context* context,
                           void* dispatcher);

}  // namespace torvane
