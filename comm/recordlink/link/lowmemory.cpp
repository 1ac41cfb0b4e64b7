#include "comm/recordlink/link/lowmemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/classlib/iexception.h"

namespace {

// Blocks given back are kept, wiped, for the next request of the same size:
// a file opened and closed again and again does not map and unmap its areas
// each time (every unmapping interrupts each processor the process ran on,
// and the first use of a new low mapping builds its page tables afresh).
// Only small blocks are kept, up to a bound for the whole process.
constexpr std::size_t kLargestKept = 64 * 1024;
constexpr std::size_t kKeptLimit = 2 * 1024 * 1024;

std::mutex lowLock;
std::map<void*, std::size_t>& lowBlocks() {
  static auto* blocks = new std::map<void*, std::size_t>;
  return *blocks;
}
std::multimap<std::size_t, void*>& keptBlocks() {
  static auto* blocks = new std::multimap<std::size_t, void*>;
  return *blocks;
}
std::size_t keptBytes = 0;

std::size_t pageRounded(std::size_t size) {
  static const std::size_t page = [] {
    const long n = sysconf(_SC_PAGESIZE);
    return n > 0 ? static_cast<std::size_t>(n) : std::size_t{4096};
  }();
  return (size + page - 1) / page * page;
}

}  // namespace

unsigned char* lowAlloc(std::size_t size) {
  size = pageRounded(size == 0 ? 1 : size);
  {
    const std::lock_guard<std::mutex> hold(lowLock);
    const auto kept = keptBlocks().find(size);
    if (kept != keptBlocks().end()) {
      void* p = kept->second;
      keptBlocks().erase(kept);
      keptBytes -= size;
      lowBlocks()[p] = size;
      return static_cast<unsigned char*>(p);  // wiped as it was given back
    }
  }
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
  if (size <= kLargestKept) {
    // What the block held (records among it) does not outlive the free.
    std::memset(p, 0, size);
    const std::lock_guard<std::mutex> hold(lowLock);
    if (keptBytes + size <= kKeptLimit) {
      keptBlocks().emplace(size, p);
      keptBytes += size;
      return;
    }
  }
  munmap(p, size);
}
