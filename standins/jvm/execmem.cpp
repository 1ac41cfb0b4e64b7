// Executable memory: chunks mapped read-write-execute, handed out in 16-byte
// aligned blocks with a size word in front; freed blocks are kept on a list
// by size and reused.
#include "standins/jvm/execmem.h"

#include <sys/mman.h>

#include <cstdint>
#include <map>
#include <mutex>

namespace jvm {
namespace {

constexpr size_t kChunk = 1u << 20;
constexpr size_t kHeader = 16;

std::mutex gLock;
char* gCursor = nullptr;
size_t gLeft = 0;
std::multimap<size_t, char*>* gFree = new std::multimap<size_t, char*>;

}  // namespace

void* execAlloc(size_t size) {
  if (size == 0 || size > (size_t(1) << 30)) return nullptr;
  size_t total = (size + kHeader + 15) & ~size_t(15);
  std::lock_guard<std::mutex> guard(gLock);
  auto reuse = gFree->lower_bound(total);
  if (reuse != gFree->end()) {
    char* block = reuse->second;
    gFree->erase(reuse);
    return block + kHeader;
  }
  if (total > gLeft) {
    size_t chunk = total > kChunk ? total : kChunk;
    void* p = mmap(nullptr, chunk, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    gCursor = static_cast<char*>(p);
    gLeft = chunk;
  }
  char* block = gCursor;
  *reinterpret_cast<size_t*>(block) = total;
  gCursor += total;
  gLeft -= total;
  return block + kHeader;
}

void execFree(void* p) {
  if (!p) return;
  char* block = static_cast<char*>(p) - kHeader;
  std::lock_guard<std::mutex> guard(gLock);
  gFree->emplace(*reinterpret_cast<size_t*>(block), block);
}

}  // namespace jvm
