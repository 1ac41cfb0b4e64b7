// Pages for generated code over mmap and mprotect.
#include "jit/platform/codepages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace jitplat {
namespace {

size_t roundUp(size_t n, size_t page) { return (n + page - 1) & ~(page - 1); }

int protection(PageAccess access) {
  switch (access) {
    case PageAccess::ReadWrite:
      return PROT_READ | PROT_WRITE;
    case PageAccess::ReadExecute:
      return PROT_READ | PROT_EXEC;
    case PageAccess::ReadWriteExecute:
      return PROT_READ | PROT_WRITE | PROT_EXEC;
  }
  return PROT_READ;
}

}  // namespace

size_t codePageSize() {
  static const size_t page = [] {
    long n = sysconf(_SC_PAGESIZE);
    return n > 0 ? size_t(n) : size_t(4096);
  }();
  return page;
}

void* mapCodePages(size_t bytes) {
  if (bytes == 0) return nullptr;
  void* p = mmap(nullptr, roundUp(bytes, codePageSize()), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void unmapCodePages(void* start, size_t bytes) {
  if (start) munmap(start, roundUp(bytes, codePageSize()));
}

bool setCodePageAccess(void* start, size_t bytes, PageAccess access) {
  if (bytes == 0) return true;
  const size_t page = codePageSize();
  uintptr_t first = uintptr_t(start) & ~(page - 1);
  uintptr_t end = roundUp(uintptr_t(start) + bytes, page);
  return mprotect(reinterpret_cast<void*>(first), end - first, protection(access)) == 0;
}

}  // namespace jitplat
