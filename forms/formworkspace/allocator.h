// Where the node store takes its memory from. Every byte of a node space
// (its bookkeeping included) and every heap block of the store is asked of
// this function; the store gives it back with free(). A host that embeds the
// store, or a test that shows what happens when memory runs out, installs a
// function of its own that returns memory of malloc() or null.
#pragma once

#include <stddef.h>
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void* (*ND_AllocFunction)(size_t size);

/* Installs `alloc`; null puts malloc() back. Returns the previous function. */
PLAT_TEST_EXPORT ND_AllocFunction ND_SetAllocator(ND_AllocFunction alloc);

#ifdef __cplusplus
}
#endif
