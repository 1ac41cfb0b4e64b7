/*
 * Create and open both map a named block and park the mapping in one process-wide table under the
 * pointer they return, which is the key release needs to drop it.
 */
#include "workbench/actioneditor/sharedblock.h"

#include <unistd.h>

#include <map>
#include <mutex>

#include "platform/win/sharedmemory.h"

namespace actioneditor {

namespace {

// Two 4-byte words, so a request for 100 bytes maps 108 and the caller's pointer starts at byte 8.
constexpr std::size_t kHeader = 2 * sizeof(uint32_t);

// The mappings this process holds, by the data pointer handed out.
std::mutex& mappingsLock() {
  static std::mutex lock;
  return lock;
}
std::map<void*, plat::SharedMemory>& mappings() {
  static std::map<void*, plat::SharedMemory> held;
  return held;
}

void* keep(plat::SharedMemory memory) {
  // Taken before the move below, which empties `memory`.
  void* data = static_cast<char*>(memory.data()) + kHeader;
  std::lock_guard<std::mutex> guard(mappingsLock());
  mappings().emplace(data, std::move(memory));
  return data;
}

}  // namespace

void* createSharedBlock(const char* name, std::size_t size) {
  try {
    plat::SharedMemory memory = plat::SharedMemory::create(name, size + kHeader);
    // A name already in use yields null before the header is written, so the first creator's words
    // stay intact.
    if (memory.alreadyExisted() || memory.size() < size + kHeader) return nullptr;
    auto* header = static_cast<uint32_t*>(memory.data());
    static uint32_t serial = 0;
    // Counts from 1 in each process.
    header[0] = ++serial;
    header[1] = uint32_t(::getpid());
    return keep(std::move(memory));
  } catch (const std::exception&) {
    return nullptr;
  }
}

void* openSharedBlock(const char* name) {
  try {
    std::optional<plat::SharedMemory> memory = plat::SharedMemory::open(name);
    if (!memory || memory->size() < kHeader) return nullptr;
    return keep(std::move(*memory));
  } catch (const std::exception&) {
    return nullptr;
  }
}

void releaseSharedBlock(void* data) {
  if (data == nullptr) return;
  std::lock_guard<std::mutex> guard(mappingsLock());
  // A pointer not in the table erases nothing.
  mappings().erase(data);
}

}  // namespace actioneditor
