// Leaving a run: the fatal exit and the checks that take it (memory
// exhausted, stack too deep), and the verifier's memory of one run.
#pragma once

#include <cstddef>
#include <string>
#include "platform/win/exports.h"

namespace rpgcheck {

// Exit values of the fatal exit; they become the run's result. An internal
// error ends with kFatalInternal, as a message-file failure does: the
// result 1 says that the run verified the source and found errors, which
// an internal error must not pass for.
enum fatal_value : int {
  kFatalSourceLimit = 1,
  kFatalInternal = 2,
  kFatalListing = 5,
  kFatalExhausted = 7,
  kFatalHostMissing = 8,
  kFatalStopped = 10,
};

// Thrown by leave_run and caught only by the main driver: it unwinds every
// frame in between, so destructors run and nothing of the run leaks.
struct PLAT_TEST_EXPORT run_exit {
  int code;
};

[[noreturn]] void leave_run(int code);
// Says in one line what failed (a file that cannot be read or written, an
// output refused); run_failure_text gives it when the run ends with result.
void note_run_failure(int result, const std::string& text);
[[noreturn]] inline void fatal_exit(int code) { leave_run(code); }

// Ends the run with 7 when more than kStackLimit bytes of stack are in use
// below the driver's frame. Recursive routines call it.
constexpr std::size_t kStackLimit = 30000;
void check_stack_depth();
void set_stack_base(const void* base);

// Memory of one run: always zero-filled and never empty; when the heap is
// exhausted the run reports it once and ends with 7. Blocks still held at
// the end of a run are released by release_run_memory.
PLAT_TEST_EXPORT void* verifier_alloc(std::size_t size, int zero_switch = 0);
void verifier_free(void* block);
PLAT_TEST_EXPORT void release_run_memory();
// Allocations of the current run.
PLAT_TEST_EXPORT unsigned long allocation_count();
// The counted primitives under verifier_alloc: a zero-filled block, or null
// (also when count times size does not fit a size); each block is counted.
void* counted_malloc(std::size_t size);
PLAT_TEST_EXPORT void* counted_calloc(std::size_t count, std::size_t size);

}  // namespace rpgcheck
