// Executable memory for generated code: readable, writable and executable,
// never moved; a block lives until it is freed or the process ends.
#pragma once

#include <cstddef>

namespace jvm {

// A block of at least `size` bytes, 16-byte aligned, or null when no memory
// can be had.
void* execAlloc(size_t size);
void execFree(void* block);

}  // namespace jvm
