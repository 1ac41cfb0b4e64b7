// Compile control: class preparation with compile-triggering invokers, the
// compile entry and compile function, the level loop (2, 1, 0 under
// long-jump guards), the compile lock and the class-free callback.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

#include <csetjmp>

namespace torvane {

struct methodinformation;
struct committed_code;
struct w_pool_ctrl;

// The twelve-word record compile control keeps per environment for one
// compile.
struct compile_context {
  compile_context* prev;
  jmp_buf* jumpBuffer;            // where an abandoned attempt returns
  jvm::jit_last_frame* frameMarker;  // the environment's compiled-frame link at entry
  methodblock* mb;
  void* codeStart;
  void* codeEnd;
  void* compiledEntry;
  jvm::invoker_t invoker;
  uint32_t glue;                  // low 24 bits a value, high byte 0x10
  void* frameDescription;
  uint32_t reserved[2];
};
static_assert(sizeof(compile_context) == 48);

// The pre-resolution table: a pool and eight hash chains each for field and
// method references.
struct prt_table {
  void* pool;
  void* fieldChains[8];
  void* methodChains[8];
};
static_assert(sizeof(prt_table) == 17 * 4);

// Compiled-code flags of a method block.
constexpr uint32_t CCF_COMPILED = 0x1;
constexpr uint32_t CCF_GLUE_KIND_MASK = 0xFF00;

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
// Installs a hand-written code range as the method's compiled code (method
// replacement). False when the method is compiled already or no record can
// be had.
bool install_glue(methodblock* mb, void* codeStart, void* codeEnd, void* compiledEntry, int frameDescriptions,
                  uint32_t glue, jvm::invoker_t invoker);
jvm::invoker_t prepared_invoker(methodblock* mb);
jvm::invoker_t failed_invoker(methodblock* mb);
bool transfer_point_matches(methodblock* mb, uint32_t position);
// Allocates the compile lock (at attachment) and clears its owner.
bool compile_lock_init();
// After an abandoned compile: unwinds the environment's compiled-frame list
// to the compile context's marker, deregistering the code of every frame
// passed, and frees the thread's work memory (but for the pool `keep`).
void jit_compile_cleanup(ExecEnv* ee, w_pool_ctrl* keep = nullptr);
compile_context* current_compile_context();

}  // namespace torvane
