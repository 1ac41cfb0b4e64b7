#include "comm/recordlink/link/lowmemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <map>
#include <mutex>

#include "platform/classlib/iexception.h"

namespace {

std::mutex lowLock;
std::map<void*, std::size_t>& lowBlocks() {
  static auto* blocks = new std::map<void*, std::size_t>;
  return *blocks;
}

}  // namespace

unsigned char* lowAlloc(std::size_t size) {
  if (size == 0) size = 1;
#ifdef MAP_32BIT
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
#else
  void* p = mmap(reinterpret_cast<void*>(0x40000000), size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p != MAP_FAILED && reinterpret_cast<std::uintptr_t>(p) + size > 0xFFFFFFFFu) {
    munmap(p, size);
    p = MAP_FAILED;
  }
#endif
  if (p == MAP_FAILED) ITHROW(IOutOfMemory("no memory below 4 GB for the file's areas", 0));
  const std::lock_guard<std::mutex> hold(lowLock);
  lowBlocks()[p] = size;
  return static_cast<unsigned char*>(p);
}

void lowFree(void* p) {
  if (!p) return;
  std::size_t size = 0;
  {
    const std::lock_guard<std::mutex> hold(lowLock);
    const auto it = lowBlocks().find(p);
    if (it == lowBlocks().end()) return;  // not ours: never unmapped
    size = it->second;
    lowBlocks().erase(it);
  }
  munmap(p, size);
}
