// Named shared blocks: a mapping of the caller's bytes behind two header
// words (the creator's handle and process id). The creator keeps the block
// alive until it releases it or its process ends.
#pragma once

#include <cstddef>
#include <cstdint>

namespace actioneditor {

// The data of a new block of `size` bytes, or null when it cannot be made.
void* createSharedBlock(const char* name, std::size_t size);
// The data of the live block of that name, or null when none exists.
void* openSharedBlock(const char* name);
// Unmaps a block from either call; the creator's release ends the block
// once no other process maps it. Null does nothing.
void releaseSharedBlock(void* data);

}  // namespace actioneditor
