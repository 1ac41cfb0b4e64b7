// Memory below 4 GB, for blocks whose fixed layouts keep an address in a
// 32-bit field (the file control block's areas, the SNA node's work buffer).
#pragma once

#include <cstddef>
#include "platform/win/exports.h"

// Zeroed memory below 4 GB; IOutOfMemory when there is none.
PLAT_TEST_EXPORT unsigned char* lowAlloc(std::size_t size);
// Frees what lowAlloc gave (a small block is wiped and kept for the next
// request of its size); any other pointer is left alone.
PLAT_TEST_EXPORT void lowFree(void* p);
