// Pages for generated code: mapped readable and writable, later made
// readable and executable. A page is writable and executable at once only
// inside a write window, for a write into code that may already run.
#pragma once

#include <cstddef>

namespace jitplat {

enum class PageAccess {
  ReadWrite,         // being written, not yet run
  ReadExecute,       // installed code
  ReadWriteExecute,  // a write into code that may be running
};

// The system's page size.
size_t codePageSize();

// `bytes` rounded up to whole pages, mapped read-write; null when the
// system gives no memory.
void* mapCodePages(size_t bytes);
void unmapCodePages(void* start, size_t bytes);

// Sets the access of every page that [start, start + bytes) touches; false
// when the system refuses.
bool setCodePageAccess(void* start, size_t bytes, PageAccess access);

}  // namespace jitplat
