// Memory of generated code: chunks of pages from the platform layer, blocks
// handed out first fit. The free spans and the state of each page are kept
// beside the pages, so freeing a block never writes into code.
#include "jit/torvane/vm/code_memory.h"

#include "jit/platform/codepages.h"
#include "jit/torvane/vm/jit_debug.h"

#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

namespace torvane {
namespace {

constexpr uint32_t kHeader = 16;
constexpr uint32_t kAlign = 16;
constexpr size_t kChunkBytes = size_t(1) << 20;
constexpr uint32_t kInUse = 0x1;

struct page_state {
  bool sealed = false;   // holds installed code
  bool deferred = false; // left writable by an open batch
  uint32_t windows = 0;  // open write windows
};

struct code_chunk {
  char* base;
  size_t bytes;
  std::vector<page_state> pages;
  std::map<uintptr_t, uint32_t> free;  // span start -> bytes, headers included
};

std::mutex gLock;
std::vector<code_chunk>* gChunks = new std::vector<code_chunk>;
// Open batches, and the pages whose last window closed during them; the
// calling thread's own batches apart, for the guards that end them after a
// long jump.
uint32_t gBatches = 0;
thread_local uint32_t tBatches = 0;
// Chunks by index: a chunk added meanwhile may move them.
std::vector<std::pair<size_t, size_t>>* gDeferred = new std::vector<std::pair<size_t, size_t>>;
// The write windows the calling thread has open, in the order opened, for
// the guards that close them after a long jump.
struct open_window {
  void* start;
  size_t bytes;
};
thread_local std::vector<open_window> tWindows;

uint32_t roundAlign(uint32_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }

code_chunk* chunkOf(const void* p) {
  for (code_chunk& c : *gChunks)
    if (static_cast<const char*>(p) >= c.base && static_cast<const char*>(p) < c.base + c.bytes) return &c;
  return nullptr;
}

uint32_t& sizeWord(void* payload) { return static_cast<uint32_t*>(payload)[-1]; }

bool applyAccess(code_chunk* c, size_t i) {
  const page_state& s = c->pages[i];
  const bool writable = !s.sealed || s.windows > 0;
  jitplat::PageAccess access = !s.sealed ? jitplat::PageAccess::ReadWrite
                               : writable ? jitplat::PageAccess::ReadWriteExecute
                                          : jitplat::PageAccess::ReadExecute;
  return jitplat::setCodePageAccess(c->base + i * jitplat::codePageSize(), 1, access);
}

// Applies `change` to each page of the range and sets the access that the
// page's new state asks for.
template <class Change>
bool forPages(void* start, size_t bytes, Change change) {
  if (bytes == 0) return true;
  // Code outside these pages (the machine's own stubs) is left as it is.
  code_chunk* c = chunkOf(start);
  if (!c) return true;
  const size_t page = jitplat::codePageSize();
  size_t first = size_t(static_cast<char*>(start) - c->base) / page;
  size_t last = size_t(static_cast<char*>(start) + bytes - 1 - c->base) / page;
  JIT_CHECK(last < c->pages.size());
  bool ok = true;
  for (size_t i = first; i <= last; ++i) {
    page_state& s = c->pages[i];
    const bool wasExecutable = s.sealed;
    const bool wasWritable = !s.sealed || s.windows > 0 || s.deferred;
    change(s);
    const bool writable = !s.sealed || s.windows > 0;
    // Inside a batch a page whose last window closes stays writable until
    // the batch ends: the next block or gate on it needs no second change.
    // A page sealed for the first time becomes writable and executable.
    if (gBatches > 0 && s.sealed && wasWritable && !writable) {
      if (!wasExecutable && !jitplat::setCodePageAccess(c->base + i * page, 1, jitplat::PageAccess::ReadWriteExecute)) {
        ok = false;
        continue;
      }
      if (!s.deferred) gDeferred->emplace_back(size_t(c - gChunks->data()), i);
      s.deferred = true;
      continue;
    }
    if (wasExecutable == s.sealed && wasWritable == writable) continue;
    s.deferred = false;
    ok = applyAccess(c, i) && ok;
  }
  return ok;
}

code_chunk* addChunk(uint32_t span) {
  size_t bytes = span + kHeader > kChunkBytes ? span + kHeader : kChunkBytes;
  const size_t page = jitplat::codePageSize();
  bytes = (bytes + page - 1) & ~(page - 1);
  char* base = static_cast<char*>(jitplat::mapCodePages(bytes));
  if (!base) return nullptr;
  gChunks->push_back(code_chunk{base, bytes, std::vector<page_state>(bytes / page), {}});
  gChunks->back().free.emplace(uintptr_t(base), uint32_t(bytes));
  return &gChunks->back();
}

// Pages wholly inside a free span hold no code any more: they go back to
// writable, not executable.
void unsealFreePages(code_chunk* c, uintptr_t start, uint32_t bytes) {
  const size_t page = jitplat::codePageSize();
  uintptr_t first = (start + page - 1) & ~(page - 1);
  uintptr_t end = (start + bytes) & ~(page - 1);
  if (end <= first) return;
  forPages(reinterpret_cast<void*>(first), end - first, [](page_state& s) { s.sealed = false; });
}

void giveBack(code_chunk* c, uintptr_t start, uint32_t bytes) {
  auto next = c->free.lower_bound(start);
  if (next != c->free.end() && start + bytes == next->first) {
    bytes += next->second;
    next = c->free.erase(next);
  }
  if (next != c->free.begin()) {
    auto before = std::prev(next);
    if (before->first + before->second == start) {
      start = before->first;
      bytes += before->second;
      c->free.erase(before);
    }
  }
  c->free.emplace(start, bytes);
  unsealFreePages(c, start, bytes);
}

}  // namespace

void* jit_code_alloc(uint32_t size) {
  if (size == 0 || size > (1u << 30)) return nullptr;
  const uint32_t span = roundAlign(size) + kHeader;
  std::lock_guard<std::mutex> lock(gLock);
  code_chunk* chunk = nullptr;
  std::map<uintptr_t, uint32_t>::iterator fit;
  for (code_chunk& c : *gChunks) {
    for (auto it = c.free.begin(); it != c.free.end(); ++it)
      if (it->second >= span) {
        chunk = &c;
        fit = it;
        break;
      }
    if (chunk) break;
  }
  if (!chunk) {
    chunk = addChunk(span);
    if (!chunk) return nullptr;
    fit = chunk->free.begin();
  }
  uintptr_t start = fit->first;
  uint32_t left = fit->second - span;
  chunk->free.erase(fit);
  if (left) chunk->free.emplace(start + span, left);
  void* payload = reinterpret_cast<char*>(start) + kHeader;
  forPages(reinterpret_cast<void*>(start), kHeader, [](page_state& s) { ++s.windows; });
  sizeWord(payload) = (span - kHeader) | kInUse;
  forPages(reinterpret_cast<void*>(start), kHeader, [](page_state& s) { --s.windows; });
  return payload;
}

bool jit_code_owns(const void* payload) {
  std::lock_guard<std::mutex> lock(gLock);
  return chunkOf(payload) != nullptr;
}

void jit_code_free(void* payload) {
  if (!payload) return;
  std::lock_guard<std::mutex> lock(gLock);
  code_chunk* c = chunkOf(payload);
  JIT_CHECK(c != nullptr);
  JIT_CHECK(sizeWord(payload) & kInUse);
  const uint32_t bytes = (sizeWord(payload) & ~(kAlign - 1)) + kHeader;
  giveBack(c, uintptr_t(payload) - kHeader, bytes);
}

void jit_code_shrink(void* payload, void* end) {
  std::lock_guard<std::mutex> lock(gLock);
  code_chunk* c = chunkOf(payload);
  JIT_CHECK(c != nullptr);
  const uint32_t had = sizeWord(payload) & ~(kAlign - 1);
  JIT_CHECK(static_cast<char*>(end) >= static_cast<char*>(payload));
  const uint32_t keep = roundAlign(uint32_t(static_cast<char*>(end) - static_cast<char*>(payload)));
  JIT_CHECK(keep <= had);
  if (had - keep < kHeader) return;
  forPages(static_cast<char*>(payload) - kHeader, kHeader, [](page_state& s) { ++s.windows; });
  sizeWord(payload) = keep | kInUse;
  forPages(static_cast<char*>(payload) - kHeader, kHeader, [](page_state& s) { --s.windows; });
  giveBack(c, uintptr_t(payload) + keep, had - keep);
}

void jit_code_open_write(void* start, size_t bytes) {
  std::lock_guard<std::mutex> lock(gLock);
  forPages(start, bytes, [](page_state& s) { ++s.windows; });
  tWindows.push_back(open_window{start, bytes});
}

namespace {

void closeWindow(void* start, size_t bytes) {
  forPages(start, bytes, [](page_state& s) {
    JIT_CHECK(s.windows > 0);
    --s.windows;
  });
}

}  // namespace

void jit_code_close_write(void* start, size_t bytes) {
  std::lock_guard<std::mutex> lock(gLock);
  // Windows close in the reverse order of their opening, but the same
  // range may be open more than once: the latest of its windows closes.
  for (auto it = tWindows.rbegin(); it != tWindows.rend(); ++it)
    if (it->start == start && it->bytes == bytes) {
      tWindows.erase(std::next(it).base());
      break;
    }
  closeWindow(start, bytes);
}

size_t jit_code_window_depth() { return tWindows.size(); }

void jit_code_close_windows_above(size_t depth) {
  std::lock_guard<std::mutex> lock(gLock);
  while (tWindows.size() > depth) {
    const open_window w = tWindows.back();
    tWindows.pop_back();
    closeWindow(w.start, w.bytes);
  }
}

bool jit_code_seal(void* start, size_t bytes) {
  std::lock_guard<std::mutex> lock(gLock);
  return forPages(start, bytes, [](page_state& s) { s.sealed = true; });
}

void jit_code_begin_batch() {
  std::lock_guard<std::mutex> lock(gLock);
  ++gBatches;
  ++tBatches;
}

bool jit_code_end_batch() {
  std::lock_guard<std::mutex> lock(gLock);
  JIT_CHECK(gBatches > 0 && tBatches > 0);
  --tBatches;
  if (--gBatches > 0) return true;
  bool ok = true;
  for (auto [chunk, i] : *gDeferred) {
    code_chunk* c = &(*gChunks)[chunk];
    page_state& s = c->pages[i];
    if (!s.deferred) continue;
    s.deferred = false;
    if (s.sealed && s.windows == 0) ok = applyAccess(c, i) && ok;
  }
  gDeferred->clear();
  return ok;
}

uint32_t jit_code_batch_depth() { return tBatches; }

bool jit_code_end_batches_above(uint32_t depth) {
  bool ok = true;
  while (tBatches > depth) ok = jit_code_end_batch() && ok;
  return ok;
}

namespace {

// Whether every page of the range takes writes as it is: not yet holding
// code, left writable by an open batch, or inside an open window (a range
// outside these pages is left as it is by a window too).
bool writableNow(const void* start, size_t bytes) {
  code_chunk* c = chunkOf(start);
  if (!c) return true;
  const size_t page = jitplat::codePageSize();
  size_t first = size_t(static_cast<const char*>(start) - c->base) / page;
  size_t last = size_t(static_cast<const char*>(start) + bytes - 1 - c->base) / page;
  JIT_CHECK(last < c->pages.size());
  for (size_t i = first; i <= last; ++i) {
    const page_state& s = c->pages[i];
    if (s.sealed && s.windows == 0 && !s.deferred) return false;
  }
  return true;
}

// Copies n bytes to `at`: on pages that take writes as they are at once
// (opening and closing a window there would change nothing, as with the
// gates of a class prepared in one batch), else inside a window.
void writeCode(void* at, const void* bytes, size_t n) {
  if (n == 0) return;
  {
    std::lock_guard<std::mutex> lock(gLock);
    if (writableNow(at, n)) {
      memcpy(at, bytes, n);
      return;
    }
  }
  code_write_window window(at, n);
  memcpy(at, bytes, n);
}

}  // namespace

void jit_code_write(void* at, const void* bytes, size_t n) { writeCode(at, bytes, n); }

extern "C" void jit_code_store_word(void* at, uint32_t value) { writeCode(at, &value, 4); }

}  // namespace torvane
