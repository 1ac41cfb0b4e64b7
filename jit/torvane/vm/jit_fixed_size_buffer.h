// Work memory of the compiler: blocks of the code region (compiled code and
// the records kept beside it) and of the work region (data of one compile),
// and the work pools, bump allocators released as a whole. A work pool that
// cannot grow abandons the compile attempt by a long jump to compile control.
#pragma once

#include "jit/vmapi/jvmrecords.h"

#include <csetjmp>
#include <cstddef>
#include <cstdint>

namespace torvane {

// Allocation kinds: 1 to 3 the code region, any other the work region.
enum MemKind : int {
  MEM_FRONT_END = 1,
  MEM_COMPILED_METHOD = 2,
  MEM_CLASS_DATA = 3,
  MEM_ATTACH = 4,
  MEM_POOL_CONTROL = 5,
  MEM_POOL_BUFFER = 6,
};

constexpr uint32_t kDefaultCodeChunkSize = 4194304;
constexpr uint32_t kDefaultPoolBufferSize = 16376;

struct w_pool {
  w_pool* next;
  uint32_t size;  // W_POOL_SIZE
  // body follows (W_POOL_BODY)
};
inline char* W_POOL_BODY(w_pool* p) { return reinterpret_cast<char*>(p + 1); }

struct w_pool_ctrl {
  w_pool_ctrl* newer;
  w_pool_ctrl* older;
  uint32_t num;    // buffers added since creation or release
  char* current;   // next free byte of the current buffer
  w_pool* top;     // first buffer
  w_pool* last;    // current buffer
};
static_assert(sizeof(w_pool_ctrl) == 24);
#define W_POOL_CTRL_INVALID nullptr

// What one thread's compile keeps: its pools and where an abandoned attempt
// jumps back to.
struct jit_thread_memory {
  w_pool_ctrl* pools = nullptr;    // newest first
  jmp_buf* longJumpTarget = nullptr;
};
jit_thread_memory& threadMemory();

uint32_t jit_parse_size(const char* text);
uint32_t jit_set_bufsize(const char* text);
void jit_mem_init();
void* jit_mem_alloc(uint32_t size, int kind);
int jit_mem_free(void* payload);
// Gives back the tail of a block beyond `end`.
void jit_mem_shrink(void* payload, void* end);
// Walks and checks the whole block list (and prints it after a failed
// check).
void mem_dump();
// Bytes of the process heap the attachment holds; and a ceiling on it (0:
// none) beyond which the heap refuses further pieces, as an exhausted heap
// does.
size_t jit_mem_heap_used();
void jit_mem_set_heap_limit(size_t bytes);

// Per-method records of a class's methods (36 bytes each); false when the
// memory for them cannot be had. Word 1 of a record holds the method's
// recompilation record in permanent memory (or 0), word 6 is cleared at
// allocation and word 8 links the class's next record.
bool alloc_method_records(jvm::ClassClass* cb);
constexpr int kMethodRecordRejitWord = 1;
// Word 7: the transfer descriptor of compiled code that a running
// interpreted invocation can continue in (or 0).
constexpr int kMethodRecordTransferWord = 7;

// Abandons the compile in progress on this thread by the long jump to
// compile control's guard (value -1).
[[noreturn]] void jit_work_memory_exhausted();

// A generator given an operation code it has no case for (the compiler's own
// defect): "not support operation CODE in GENERATOR" on the standard error
// stream, then the compile is abandoned and the method runs interpreted.
[[noreturn]] void jit_unsupported_operation(const char* generator, int op);

w_pool_ctrl* jit_wmem_create(uint32_t size, int makeClean);
// A fresh default pool for a pass; without one, "JIT ERROR:" and the pass's
// text go to the standard error stream and the answer is none.
w_pool_ctrl* jit_wmem_create_for(const char* failureText);
void* wmem_alloc(w_pool_ctrl* wpc, uint32_t size);
void jit_wmem_reset(w_pool_ctrl* wpc);
void jit_wpool_release(w_pool_ctrl* wpc);
void jit_wmem_destroy(w_pool_ctrl* wpc);
void jit_wmem_free_all();
// The thread's newest pool (null when it has none).
w_pool_ctrl* jit_wmem_newest();
// Destroys the pools made after `mark`, but for `keep`, which stays usable;
// the older ones belong to a compile that this one runs inside.
void jit_wmem_free_newer(w_pool_ctrl* mark, w_pool_ctrl* keep);

}  // namespace torvane
