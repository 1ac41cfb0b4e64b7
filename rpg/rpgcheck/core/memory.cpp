// The verifier's memory: every block of a run is zero-filled and chained, so
// that the end of the run (normal or by the fatal exit) releases what its
// owners did not.
#include <cstdint>
#include <cstdlib>

#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/core/reports.h"
#include "rpg/rpglang/rpgmessages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

struct block_header {
  block_header* prev;
  block_header* next;
  std::max_align_t align[1];  // keeps the user part aligned for any type
};
constexpr std::size_t kHeaderSize = offsetof(block_header, align);

void free_chain(block_header*& chain) {
  while (chain) {
    block_header* next = chain->next;
    std::free(chain);
    chain = next;
  }
}

// The blocks of one run (a part of the run context): what is still chained
// when the context ends is released with it.
struct run_memory {
  block_header* chain = nullptr;
  unsigned long allocations = 0;
  bool out_of_memory_reported = false;

  run_memory() = default;
  ~run_memory() { free_chain(chain); }
  run_memory(const run_memory&) = delete;
  run_memory& operator=(const run_memory&) = delete;
};

run_memory& memory() { return current_run().part<run_memory>(); }

const char* stack_base = nullptr;

}  // namespace

void leave_run(int code) { throw run_exit{code}; }

// Depths are measured between frame addresses: the address of a local
// variable may lie off the stack (AddressSanitizer keeps locals on a heap of
// its own to find uses after return), which reads as a vast depth.
void set_stack_base(const void* base) {
  stack_base = base ? static_cast<const char*>(__builtin_frame_address(0)) : nullptr;
}

void check_stack_depth() {
  if (!stack_base) return;
  const char* now = static_cast<const char*>(__builtin_frame_address(0));
  const std::size_t used = now < stack_base ? static_cast<std::size_t>(stack_base - now)
                                             : static_cast<std::size_t>(now - stack_base);
  if (used > kStackLimit) leave_run(kFatalExhausted);
}

void* counted_malloc(std::size_t size) {
  void* block = std::calloc(1, size != 0 ? size : 1);
  if (block != nullptr) ++memory().allocations;
  return block;
}

void* counted_calloc(std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  return counted_malloc(count * size);
}

void* verifier_alloc(std::size_t size, int zero_switch) {
  (void)zero_switch;  // both forms zero-fill
  void* raw = nullptr;
  if (size <= SIZE_MAX - kHeaderSize) raw = counted_calloc(1, kHeaderSize + size);
  run_memory& m = memory();
  if (!raw) {
    if (!m.out_of_memory_reported) {
      m.out_of_memory_reported = true;
      issue_message(rpgmsg::kOutOfMemory, 0, 0, current_statement_number(), 0, nullptr);
      list_pending_messages();
    }
    leave_run(kFatalExhausted);
  }
  auto* header = static_cast<block_header*>(raw);
  header->prev = nullptr;
  header->next = m.chain;
  if (m.chain) m.chain->prev = header;
  m.chain = header;
  return reinterpret_cast<char*>(raw) + kHeaderSize;
}

void verifier_free(void* block) {
  if (!block) return;
  auto* header = reinterpret_cast<block_header*>(static_cast<char*>(block) - kHeaderSize);
  if (header->prev) header->prev->next = header->next;
  else memory().chain = header->next;
  if (header->next) header->next->prev = header->prev;
  std::free(header);
}

void release_run_memory() {
  run_memory& m = memory();
  free_chain(m.chain);
  m.allocations = 0;
  m.out_of_memory_reported = false;
}

unsigned long allocation_count() { return memory().allocations; }

}  // namespace rpgcheck
