// Compile control: class preparation with compile-triggering invokers, the
// compile entry and compile function, the level loop (2, 1, 0 under
// long-jump guards), the compile lock and the class-free callback.
#pragma once

#include "jit/torvane/vm/jit_compctrl.h"

namespace torvane {

extern "C" {
// The compile entry written into the link vector: EAX = method block, ESI =
// transfer request; the zero flag is set when the method was compiled.
void compile_entry();
int ofs_jit_fast_compile(methodblock* mb, ExecEnv* ee, uint32_t transfer);
}

void prepare_class(ClassClass* cb, int atStart);
void class_prepared_callback(ClassClass* cb);
void class_free_callback(ClassClass* cb);
void compile_lock_enter(ExecEnv* ee);
void compile_lock_leave(ExecEnv* ee);
void release_method_information(methodinformation* minfo);
bool transfer_point_matches(methodblock* mb, uint32_t position);
// Allocates the compile lock (at attachment) and clears its owner.
bool compile_lock_init();
// After an abandoned compile: unwinds the environment's compiled-frame list
// to the compile context's marker, deregistering the code of every frame
// passed, and frees the thread's work memory (but for the pool `keep`).
void jit_compile_cleanup(ExecEnv* ee, w_pool_ctrl* keep = nullptr);

}  // namespace torvane
