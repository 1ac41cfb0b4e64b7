// Compile control's records (the compile context, the pre-resolution
// table, the compiled-code flags) and what the other rooms use of it: the
// stack of compile contexts, the invokers of prepared and failed methods
// and the installation of hand-written code (compile_records.cpp). Compile
// control itself is the driver's (driver/jit_compctrl.h).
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

// The compile context of the calling thread's innermost compile (null
// outside one); a context pushed (cleared, its work-memory mark taken) and
// popped again, the thread's long-jump target going back to the outer
// compile's.
compile_context* current_compile_context();
void push_compile_context(compile_context* ctx);
void pop_compile_context(compile_context* ctx);
// The invoker of a method prepared for compiling at its first call, and of
// one whose compile failed (the machine's own).
jvm::invoker_t prepared_invoker(methodblock* mb);
jvm::invoker_t failed_invoker(methodblock* mb);
// One frame of a hand-written code range as the frame walk meets it: the
// return address of a call the range makes and the words it has pushed
// below its own return address there.
struct glue_frame {
  const void* returnAddress;
  uint8_t words;
};
// Installs a hand-written code range as the method's compiled code (method
// replacement). False when the method is compiled already or no record can
// be had. The range's stack-offset table describes the count frames given
// (any other point of the range has its return address on top); glue, when
// not 0, is its frame-description offset of the saved EBP.
bool install_glue(methodblock* mb, void* codeStart, void* codeEnd, void* compiledEntry, const glue_frame* frames,
                  int count, uint32_t glue, jvm::invoker_t invoker);

}  // namespace torvane
