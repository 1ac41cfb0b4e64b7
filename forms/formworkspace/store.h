// Inside the node store: what its parts share.
#pragma once

#include "forms/formworkspace/formworkspace.h"

namespace nodestore {

// Records the reason of a refused request in the file's node space.
void setLastError(ND_File* file, uint32_t code);

// True when `block` is a live block of the store: of the file's node space,
// of the heap or of another node space.
bool isBlock(ND_File* file, const void* block);

// Size of a live block (isBlock must have said so).
size_t blockSize(const void* block);

// Frees the records and blocks that hang on `node` (not the node itself).
void freeDependants(ND_File* file, anynode* node);

// Takes `node` out of its chain; `previous` is its predecessor or null.
void unlinkNode(anynode* node, anynode* previous);

}  // namespace nodestore
