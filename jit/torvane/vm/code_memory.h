// Memory of generated code: blocks in pages of their own, apart from the
// records of the code region. A page holding installed code is readable and
// executable only; a write into it (a block placed beside code already
// installed, a call site patched at run time) opens a write window, during
// which the page is also writable, and closing the last window makes it
// executable only again. Pages that never held installed code stay
// writable and are not executable.
#pragma once

#include <cstddef>
#include <cstdint>

namespace torvane {

// A block of at least `size` bytes, 16-byte aligned, its payload size (a
// multiple of 16) in the word before it as the code region's blocks keep
// it; null when no pages can be had. The block is not yet writable when it
// lies on a page with installed code: write through a window.
void* jit_code_alloc(uint32_t size);
// Whether `payload` is a block of this memory.
bool jit_code_owns(const void* payload);
void jit_code_free(void* payload);
// Gives back the tail of a block beyond `end`.
void jit_code_shrink(void* payload, void* end);

// Write windows over [start, start + bytes); windows nest and may overlap.
void jit_code_open_write(void* start, size_t bytes);
void jit_code_close_write(void* start, size_t bytes);
// The range holds installed code: its pages become executable (and stop
// being writable once no window is open on them). False when the system
// refused.
bool jit_code_seal(void* start, size_t bytes);
// A batch of writes (the stubs and gates of a class's methods): until the
// outermost batch ends, a page whose last window closes stays writable as
// well as executable, so that each page changes access once per batch and
// not once per write. False from the end when the system refused.
void jit_code_begin_batch();
bool jit_code_end_batch();
// The batches the calling thread has open. A long jump back to a guard
// skips the ends of the batches begun below it: the guard's failure branch
// ends them with jit_code_end_batches_above(the depth it saw when it was
// set). False when the system refused.
uint32_t jit_code_batch_depth();
bool jit_code_end_batches_above(uint32_t depth);

// The write windows the calling thread has open. A long jump back to a
// guard skips the closes of the windows opened below it (the buffer of the
// code being made): the guard's failure branch closes them with
// jit_code_close_windows_above(the depth it saw when it was set).
size_t jit_code_window_depth();
void jit_code_close_windows_above(size_t depth);

// Copies n bytes to `at` inside a write window of its own.
void jit_code_write(void* at, const void* bytes, size_t n);

// One aligned word stored inside a window (for the hand-written run-time
// routines).
extern "C" void jit_code_store_word(void* at, uint32_t value);

// The window of one scope.
class code_write_window {
 public:
  code_write_window(void* start, size_t bytes) : start_(start), bytes_(bytes) { jit_code_open_write(start, bytes); }
  ~code_write_window() { jit_code_close_write(start_, bytes_); }
  code_write_window(const code_write_window&) = delete;
  code_write_window& operator=(const code_write_window&) = delete;

 private:
  void* start_;
  size_t bytes_;
};

// The batch of one scope.
class code_write_batch {
 public:
  code_write_batch() { jit_code_begin_batch(); }
  ~code_write_batch() { jit_code_end_batch(); }
  code_write_batch(const code_write_batch&) = delete;
  code_write_batch& operator=(const code_write_batch&) = delete;
};

}  // namespace torvane
