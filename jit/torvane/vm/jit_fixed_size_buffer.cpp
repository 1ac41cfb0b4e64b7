// Work memory: region blocks and work pools.
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_interface.h"
#include "jit/torvane/vm/revoke.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace torvane {
namespace {

// A block: two header words before its payload. The size word holds the
// payload size (a multiple of 8) with bit 0 in use, bit 1 last block of its
// chunk, bit 2 work region. A free block keeps the free list's links in its
// first two payload words.
struct m_block {
  m_block* prev;  // M_BLOCK_PREV: the preceding block of the block list
  uint32_t size;
};
struct m_block_freeT {
  m_block_freeT* prev;
  m_block_freeT* next;
};
static_assert(sizeof(m_block) == 8);

constexpr uint32_t kInUse = 0x1;
constexpr uint32_t kLastOfChunk = 0x2;
constexpr uint32_t kWorkRegion = 0x4;
constexpr uint32_t kFlags = 0x7;
constexpr uint32_t ALIGN8 = 8;
constexpr uint32_t kWorkChunkSize = 0x80000;
constexpr uint32_t kSplitMinimum = 24;
const char* const kSourceName = "jit_fixed_size_buffer";

std::recursive_mutex gAllocatorLock;
uint32_t gCodeChunkSize = 0;
bool gCodeChunkSizeSet = false;
bool gAssertionSeen = false;
size_t gHeapUsed = 0;
size_t gHeapLimit = 0;
char* gChunks = nullptr;      // chunk list head
char* gCodeMarker = nullptr;  // the last code chunk
m_block* m_block_list_anchor = nullptr;
m_block* m_block_list_bottom = nullptr;
m_block* fl_anchor = nullptr;
m_block* fl_bottom = nullptr;

uint32_t round8(uint32_t n) { return (n + 7) & ~7u; }
uint32_t M_BLOCK_SIZE(const m_block* b) { return b->size & ~kFlags; }
char* payloadOf(m_block* b) { return reinterpret_cast<char*>(b + 1); }
m_block* blockOf(void* payload) { return static_cast<m_block*>(payload) - 1; }
m_block_freeT* freeOf(m_block* b) { return reinterpret_cast<m_block_freeT*>(b + 1); }
m_block* blockOfFree(m_block_freeT* f) { return f ? reinterpret_cast<m_block*>(f) - 1 : nullptr; }
bool isFree(const m_block* b) { return !(b->size & kInUse); }

// Chunks: word 0 untouched, word 1 the body size S, the body, then the link.
uint32_t& chunkSize(char* chunk) { return reinterpret_cast<uint32_t*>(chunk)[1]; }
m_block* firstBlock(char* chunk) { return reinterpret_cast<m_block*>(chunk + 8); }
char*& chunkLink(char* chunk) { return *reinterpret_cast<char**>(chunk + 8 + chunkSize(chunk)); }

m_block* nextBlock(m_block* b) {
  char* after = payloadOf(b) + M_BLOCK_SIZE(b);
  if (!(b->size & kLastOfChunk)) return reinterpret_cast<m_block*>(after);
  char* next = *reinterpret_cast<char**>(after);
  return next ? firstBlock(next) : nullptr;
}
m_block* lastBlockOf(char* chunk) {
  m_block* b = firstBlock(chunk);
  while (!(b->size & kLastOfChunk)) b = reinterpret_cast<m_block*>(payloadOf(b) + M_BLOCK_SIZE(b));
  return b;
}

// Every piece taken from the process heap carries a header linking it to
// the attachment's other pieces: the next attachment gives them all back.
struct piece_header {
  piece_header* next;
  size_t bytes;
  uint32_t pad[2];  // keeps the piece 16-byte aligned as the heap gave it
};
static_assert(sizeof(piece_header) == 16);
piece_header* gPieces = nullptr;

void* obtainPiece(size_t bytes) {
  if (gHeapLimit && gHeapUsed + bytes > gHeapLimit) return nullptr;
  auto* h = static_cast<piece_header*>(malloc(sizeof(piece_header) + bytes));
  if (!h) return nullptr;
  *h = piece_header{gPieces, bytes, {}};
  gPieces = h;
  gHeapUsed += bytes;
  return h + 1;
}

void releasePieces() {
  while (piece_header* h = gPieces) {
    gPieces = h->next;
    gHeapUsed -= h->bytes;
    free(h);
  }
}

void mem_dump_locked();

// A failed check: the first is reported with a map of the blocks; one
// after that ends the process.
void memAssert(bool ok, const char* expression, int line) {
  if (ok) return;
  if (gAssertionSeen) jit_internal_error(expression, kSourceName, line);
  gAssertionSeen = true;
  fprintf(stderr, "JIT MEMORY: assertion '%s' failed at line %d of %s\n", expression, line, kSourceName);
  fflush(stderr);
  jit_code_printf("JIT MEMORY: assertion '%s' failed at line %d of %s\n", expression, line, kSourceName);
  mem_dump_locked();
}
#define MEM_ASSERT(expr) memAssert((expr), #expr, __LINE__)
// A check whose report names the expression in the allocator's own words.
#define MEM_ASSERT_TEXT(expr, text) memAssert((expr), text, __LINE__)

// Links a free block into the free list after the nearest free block before
// it in the block list.
void linkFree(m_block* b) {
  m_block* before = b->prev;
  while (before && !isFree(before)) before = before->prev;
  m_block_freeT* f = freeOf(b);
  f->prev = before ? freeOf(before) : nullptr;
  f->next = before ? freeOf(before)->next : (fl_anchor ? freeOf(fl_anchor) : nullptr);
  if (f->prev)
    f->prev->next = f;
  else
    fl_anchor = b;
  if (f->next)
    f->next->prev = f;
  else
    fl_bottom = b;
}

void unlinkFree(m_block* b) {
  m_block_freeT* f = freeOf(b);
  if (f->prev)
    f->prev->next = f->next;
  else
    fl_anchor = blockOfFree(f->next);
  if (f->next)
    f->next->prev = f->prev;
  else
    fl_bottom = blockOfFree(f->prev);
}

// `to` takes the place of `from` in the free list.
void replaceFree(m_block* from, m_block* to) {
  m_block_freeT* f = freeOf(from);
  m_block_freeT* t = freeOf(to);
  t->prev = f->prev;
  t->next = f->next;
  if (t->prev)
    t->prev->next = t;
  else
    fl_anchor = to;
  if (t->next)
    t->next->prev = t;
  else
    fl_bottom = to;
}

void setFollowerPrev(m_block* b) {
  if (m_block* n = nextBlock(b))
    n->prev = b;
  else
    m_block_list_bottom = b;
}

// Adds a piece of N bytes at `piece` as a chunk after the code-chunk marker.
void addChunk(char* piece, uint32_t n, bool work) {
  chunkSize(piece) = (n - 12) & ~7u;
  uint32_t s = chunkSize(piece);
  m_block* b = firstBlock(piece);
  b->size = (s - 8) | kLastOfChunk | (work ? kWorkRegion : 0);
  m_block* markerLast = lastBlockOf(gCodeMarker);
  char* following = chunkLink(gCodeMarker);
  chunkLink(piece) = following;
  chunkLink(gCodeMarker) = piece;
  b->prev = markerLast;
  if (following)
    firstBlock(following)->prev = b;
  else
    m_block_list_bottom = b;
  linkFree(b);
  if (!work) gCodeMarker = piece;
  jit_code_printf("done. ptr=%xh\n", unsigned(uintptr_t(piece)));
}

// Takes the whole free block b, or splits it: code requests from its front,
// work requests from its top.
m_block* takeBlock(m_block* b, uint32_t request, bool work) {
  uint32_t p = M_BLOCK_SIZE(b);
  if (p < request + kSplitMinimum) {
    unlinkFree(b);
    b->size |= kInUse;
    return b;
  }
  uint32_t region = b->size & kWorkRegion;
  uint32_t last = b->size & kLastOfChunk;
  if (!work) {
    auto* rest = reinterpret_cast<m_block*>(payloadOf(b) + request);
    rest->size = (p - request - 8) | region | last;
    rest->prev = b;
    replaceFree(b, rest);
    b->size = request | region | kInUse;
    setFollowerPrev(rest);
    return b;
  }
  auto* top = reinterpret_cast<m_block*>(payloadOf(b) + p - request - 8);
  top->size = request | region | last | kInUse;
  top->prev = b;
  b->size = (p - request - 8) | region;
  setFollowerPrev(top);
  return top;
}

m_block* findFit(uint32_t request, bool work) {
  if (!work) {
    for (m_block* b = fl_anchor; b; b = blockOfFree(freeOf(b)->next))
      if (!(b->size & (kWorkRegion | kInUse)) && M_BLOCK_SIZE(b) >= request) return b;
    return nullptr;
  }
  for (m_block* b = fl_bottom; b; b = blockOfFree(freeOf(b)->prev))
    if ((b->size & kWorkRegion) && !(b->size & kInUse) && M_BLOCK_SIZE(b) >= request) return b;
  return nullptr;
}

bool grow(uint32_t request, bool work, int tryCount) {
  if (!work) {
    uint32_t n = gCodeChunkSize;
    if (request + 8 > n - 8) return false;
    char* raw = static_cast<char*>(obtainPiece(round8(n) + 8));
    if (!raw) {
      jit_code_printf("Expansion failed!!\n");
      return false;
    }
    char* piece = reinterpret_cast<char*>((uintptr_t(raw) + 7) & ~uintptr_t(7));
    jit_code_printf("Expanding code buffer by %d bytes (try=%d)...\n", int(n), tryCount);
    addChunk(piece, round8(n), false);
    return true;
  }
  uint32_t b = round8(request + 8);
  if (b <= kWorkChunkSize) b = kWorkChunkSize;
  char* piece = static_cast<char*>(obtainPiece(b + 12));
  if (!piece) {
    jit_code_printf("Expansion failed!!\n");
    return false;
  }
  jit_code_printf("Expanding work buffer by %d bytes (try=%d)...\n", int(b + 12), tryCount);
  addChunk(piece, b + 12, true);
  return true;
}

// Overstrike: each character, then three times a backspace and the
// character again.
const char* bold(const char* text, char* out, size_t size) {
  size_t n = 0;
  for (const char* p = text; *p && n + 7 < size; ++p) {
    out[n++] = *p;
    for (int i = 0; i < 3; ++i) {
      out[n++] = '\b';
      out[n++] = *p;
    }
  }
  out[n] = 0;
  return out;
}

void mem_dump_locked() {
  std::lock_guard<std::recursive_mutex> lock(gAllocatorLock);
  if (gAssertionSeen) jit_code_printf("mem_dump:-----------------------------------------------------------------------\n");
  bool fl_anchor_match = false, fl_bottom_match = false;
  m_block* prev = nullptr;
  for (m_block* q = m_block_list_anchor; q; q = nextBlock(q)) {
    uint32_t size = M_BLOCK_SIZE(q);
    if (isFree(q)) {
      m_block_freeT* f = freeOf(q);
      if (f->prev) {
        MEM_ASSERT_TEXT((unsigned int)uintptr_t(f->prev) > 100, "(unsigned int)((m_block_freeT*)q)->prev > 100");
        MEM_ASSERT_TEXT(f->prev->next == f, "((m_block_freeT*)q)->prev->next == (m_block_freeT*)q");
      }
      if (f->next) MEM_ASSERT_TEXT(f->next->prev == f, "((m_block_freeT*)q)->next->prev == (m_block_freeT*)q");
      if (!(q->size & (kWorkRegion | kLastOfChunk))) {
        if (f->prev) MEM_ASSERT_TEXT((void*)f->prev < (void*)q, "(void*)((m_block_freeT*)q)->prev < (void*)q");
        if (f->next) MEM_ASSERT_TEXT((void*)f->next > (void*)q, "(void*)((m_block_freeT*)q)->next > (void*)q");
      }
    }
    MEM_ASSERT((int)size > 0);
    MEM_ASSERT_TEXT(prev == q->prev, "prev == M_BLOCK_PREV(q)");
    if (q == fl_anchor) fl_anchor_match = true;
    if (q == fl_bottom) fl_bottom_match = true;
    if (gAssertionSeen) {
      char address[16], sizeText[16], text[48], markers[8], shown[sizeof text * 7 + 1];
      snprintf(address, sizeof address, "%x", unsigned(uintptr_t(q)));
      snprintf(sizeText, sizeof sizeText, "%x", size);
      snprintf(markers, sizeof markers, "%s%s%s%s%s", isFree(q) ? "F" : "R", (q->size & kWorkRegion) ? "w" : "c",
               (q->size & kLastOfChunk) ? "*" : "", q == fl_anchor ? ">" : "", q == fl_bottom ? "<" : "");
      snprintf(text, sizeof text, "%s(%sh)%s", address, sizeText, markers);
      jit_code_printf("%s-", isFree(q) ? bold(text, shown, sizeof shown) : text);
    }
    prev = q;
  }
  MEM_ASSERT_TEXT(fl_anchor_match || !fl_anchor, "fl_anchor_match");
  MEM_ASSERT_TEXT(fl_bottom_match || !fl_bottom, "fl_bottom_match");
  MEM_ASSERT(prev == m_block_list_bottom);
  if (gAssertionSeen) jit_code_printf("\n--------------------------------------------------------------------------------\n");
}

// Links a new buffer of `size` bytes after the pool's current one.
bool addBuffer(w_pool_ctrl* wpc, uint32_t size) {
  auto* p = static_cast<w_pool*>(jit_mem_alloc(size + sizeof(w_pool), MEM_POOL_BUFFER));
  if (!p) return false;
  std::lock_guard<std::recursive_mutex> lock(gAllocatorLock);
  p->size = size;
  if (wpc->last) {
    p->next = wpc->last->next;
    wpc->last->next = p;
  } else {
    p->next = wpc->top;
    wpc->top = p;
  }
  wpc->last = p;
  wpc->current = W_POOL_BODY(p);
  ++wpc->num;
  return true;
}

void checkPool(w_pool_ctrl* wpc) {
  if (wpc->num == 0) return;
  MEM_ASSERT_TEXT(wpc->num != 0, "W_POOL_CTRL_NUM(wpc) != 0");
  MEM_ASSERT_TEXT(wpc->top != 0, "W_POOL_CTRL_TOP(wpc) != 0");
  MEM_ASSERT_TEXT(wpc->last != 0, "W_POOL_CTRL_LAST(wpc) != 0");
  if (!wpc->last) return;
  MEM_ASSERT_TEXT(W_POOL_BODY(wpc->last) <= wpc->current,
                  "(unsigned int)W_POOL_BODY(lastp) <= (unsigned int)W_POOL_CTRL_CURRENT(wpc)");
  MEM_ASSERT_TEXT(wpc->current <= W_POOL_BODY(wpc->last) + wpc->last->size,
                  "(unsigned int)W_POOL_CTRL_CURRENT(wpc) <= (unsigned int)((char*)W_POOL_BODY(lastp) + "
                  "W_POOL_SIZE(lastp))");
}

}  // namespace

jit_thread_memory& threadMemory() {
  thread_local jit_thread_memory state;
  return state;
}

uint32_t jit_parse_size(const char* text) {
  float integer = 0;
  float fraction = 0;
  float scale = 0.1f;
  float multiplier = 1;
  bool afterPoint = false;
  for (const char* p = text; *p; ++p) {
    if (*p >= '0' && *p <= '9') {
      if (afterPoint) {
        fraction += float(*p - '0') * scale;
        scale /= 10;
      } else {
        integer = integer * 10 + float(*p - '0');
      }
    } else if (*p == '.') {
      afterPoint = true;
    } else if (*p == 'K' || *p == 'k') {
      multiplier = 1024;
    } else if (*p == 'M' || *p == 'm') {
      multiplier = 1048576;
    } else {
      return 0;
    }
  }
  return uint32_t((integer + fraction) * multiplier);
}

uint32_t jit_set_bufsize(const char* text) {
  gCodeChunkSize = jit_parse_size(text);
  gCodeChunkSizeSet = true;
  return gCodeChunkSize;
}

void jit_mem_init() {
  std::lock_guard<std::recursive_mutex> lock(gAllocatorLock);
  if (!gCodeChunkSizeSet) {
    const char* size = getenv("DARU_BUFSIZE");
    gCodeChunkSize = size ? jit_parse_size(size) : kDefaultCodeChunkSize;
    // An unreadable or tiny size cannot hold a chunk and a block.
    if (gCodeChunkSize < 4096) {
      if (size) jit_warn_ignored("DARU_BUFSIZE", size, strlen(size));
      gCodeChunkSize = kDefaultCodeChunkSize;
    }
  }
  gAssertionSeen = false;
  // The memory of an earlier attachment goes back to the process heap (its
  // machine is gone, and with it every record kept there), and so do the
  // calling thread's pools in it: each attachment starts as if alone.
  releasePieces();
  threadMemory().pools = nullptr;
  gChunks = gCodeMarker = nullptr;
  m_block_list_anchor = m_block_list_bottom = fl_anchor = fl_bottom = nullptr;
  for (int i = 0; i < 2; ++i) {
    char* piece = static_cast<char*>(obtainPiece(kWorkChunkSize));
    if (!piece) break;
    chunkSize(piece) = (kWorkChunkSize - 12) & ~7u;
    chunkLink(piece) = gChunks;
    gChunks = piece;
  }
  if (char* raw = static_cast<char*>(obtainPiece(round8(gCodeChunkSize) + 8))) {
    char* piece = reinterpret_cast<char*>((uintptr_t(raw) + 7) & ~uintptr_t(7));
    chunkSize(piece) = (round8(gCodeChunkSize) - 12) & ~7u;
    chunkLink(piece) = gChunks;
    gChunks = piece;
    gCodeMarker = piece;
  }
  if (!gCodeMarker) {
    // Without a code chunk nothing can be registered; every compile fails.
    gChunks = nullptr;
    return;
  }
  m_block* previous = nullptr;
  bool afterMarker = false;
  for (char* chunk = gChunks; chunk; chunk = chunkLink(chunk)) {
    m_block* b = firstBlock(chunk);
    b->size = (chunkSize(chunk) - 8) | kLastOfChunk | (afterMarker ? kWorkRegion : 0);
    b->prev = previous;
    freeOf(b)->prev = previous ? freeOf(previous) : nullptr;
    freeOf(b)->next = nullptr;
    if (previous) freeOf(previous)->next = freeOf(b);
    previous = b;
    if (chunk == gCodeMarker) afterMarker = true;
  }
  m_block_list_anchor = fl_anchor = firstBlock(gChunks);
  m_block_list_bottom = fl_bottom = previous;
  jit_revoke_init();
  MEM_ASSERT_TEXT(freeOf(m_block_list_anchor)->prev == 0, "((m_block_freeT*)m_block_list_anchor)->prev == 0");
  for (m_block* p2 = m_block_list_anchor; p2; p2 = nextBlock(p2)) MEM_ASSERT(M_BLOCK_SIZE(p2) % ALIGN8 == 0);
  MEM_ASSERT_TEXT(freeOf(m_block_list_bottom)->next == 0, "((m_block_freeT*)m_block_list_bottom)->next == 0");
}

void* jit_mem_alloc(uint32_t size, int kind) {
  if (size == 0 || !gCodeMarker) return nullptr;
  jit_release_revoked();
  uint32_t request = round8(size + 4);
  bool work = kind < MEM_FRONT_END || kind > MEM_CLASS_DATA;
  m_block* b = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(gAllocatorLock);
    for (int tryCount = 1; tryCount <= 2 && !b; ++tryCount) {
      b = findFit(request, work);
      if (b) {
        b = takeBlock(b, request, work);
      } else if (tryCount == 1) {
        jit_code_printf("try_count=%d failed (size=%xh).\n", tryCount, request);
        if (!grow(request, work, tryCount)) break;
      }
    }
    if (!b) {
      jit_code_printf("jit_mem_alloc(%xh) failed. dump =>\n", request);
      mem_dump_locked();
      return nullptr;
    }
  }
  char* payload = payloadOf(b);
  reinterpret_cast<ExecEnv**>(payload + M_BLOCK_SIZE(b))[-1] = jvmCurrentEnv();
  return payload;
}

int jit_mem_free(void* payload) {
  if (!payload) return 0;
  // Machine code lives in pages of its own; its blocks are freed there.
  if (jit_code_owns(payload)) {
    jit_code_free(payload);
    return 0;
  }
  jit_release_revoked();
  std::lock_guard<std::recursive_mutex> lock(gAllocatorLock);
  m_block* b = blockOf(payload);
  if (gDebug.level >= 10 && (gDebug.status & DEBUG_STATUS_FIXB)) {
    bool found = false;
    for (m_block* q = m_block_list_anchor; q && !found; q = nextBlock(q)) found = q == b;
    MEM_ASSERT(found);
  }
  MEM_ASSERT(!isFree(b));
  m_block* before = (b->prev && !(b->prev->size & kLastOfChunk) && isFree(b->prev)) ? b->prev : nullptr;
  m_block* after = !(b->size & kLastOfChunk) ? nextBlock(b) : nullptr;
  if (after && !isFree(after)) after = nullptr;
  uint32_t region = b->size & kWorkRegion;
  m_block* merged;
  if (before && after) {
    m_block_freeT* beyond = freeOf(after)->next;
    before->size = (M_BLOCK_SIZE(before) + M_BLOCK_SIZE(b) + M_BLOCK_SIZE(after) + 16) |
                   (before->size & kWorkRegion) | (after->size & kLastOfChunk);
    freeOf(before)->next = beyond;
    if (beyond)
      beyond->prev = freeOf(before);
    else
      fl_bottom = before;
    merged = before;
  } else if (before) {
    before->size = (M_BLOCK_SIZE(before) + M_BLOCK_SIZE(b) + 8) | (before->size & kWorkRegion) |
                   (b->size & kLastOfChunk);
    merged = before;
  } else if (after) {
    replaceFree(after, b);
    b->size = (M_BLOCK_SIZE(b) + M_BLOCK_SIZE(after) + 8) | region | (after->size & kLastOfChunk);
    merged = b;
  } else {
    b->size &= ~kInUse;
    linkFree(b);
    merged = b;
  }
  merged->size &= ~kInUse;
  setFollowerPrev(merged);
  return 0;
}

void jit_mem_shrink(void* payload, void* end) {
  if (jit_code_owns(payload)) {
    jit_code_shrink(payload, end);
    return;
  }
  m_block* b = blockOf(payload);
  uint32_t e = round8(uint32_t(static_cast<char*>(end) - static_cast<char*>(payload)));
  uint32_t p = M_BLOCK_SIZE(b);
  MEM_ASSERT_TEXT(p >= e, "M_BLOCK_SIZE(p) >= new_size");
  if (p < e) return;
  uint32_t tailSize = p - e;
  MEM_ASSERT_TEXT(tailSize % ALIGN8 == 0, "ret_size % ALIGN8 == 0");
  if (tailSize < kSplitMinimum) return;
  jit_release_revoked();
  std::lock_guard<std::recursive_mutex> lock(gAllocatorLock);
  auto* tail = reinterpret_cast<m_block*>(payloadOf(b) + e);
  tail->prev = b;
  uint32_t region = b->size & kWorkRegion;
  m_block* after = !(b->size & kLastOfChunk) ? nextBlock(b) : nullptr;
  if (after && isFree(after)) {
    replaceFree(after, tail);
    tail->size = (tailSize - 8 + M_BLOCK_SIZE(after) + 8) | region | (after->size & kLastOfChunk);
  } else {
    tail->size = (tailSize - 8) | region | (b->size & kLastOfChunk);
    linkFree(tail);
  }
  b->size = e | (b->size & (kInUse | kWorkRegion));
  setFollowerPrev(tail);
}

void mem_dump() { mem_dump_locked(); }

size_t jit_mem_heap_used() { return gHeapUsed; }
void jit_mem_set_heap_limit(size_t bytes) { gHeapLimit = bytes; }

bool alloc_method_records(jvm::ClassClass* cb) {
  constexpr uint32_t kRecordWords = 9;
  int n = cb->methods_count;
  if (n == 0) return true;
  auto* records = static_cast<uint32_t*>(jit_mem_alloc(uint32_t(n) * kRecordWords * 4, MEM_CLASS_DATA));
  MEM_ASSERT_TEXT(records != nullptr, "np");
  if (!records) return false;
  memset(records, 0, size_t(n) * kRecordWords * 4);
  for (int i = 0; i < n; ++i) {
    uint32_t* r = records + i * kRecordWords;
    cb->methods[i].CompiledCodeInfo = r;
    r[6] = 0;
    if (i + 1 < n) r[8] = uint32_t(uintptr_t(r + kRecordWords));
  }
  return true;
}

w_pool_ctrl* jit_wmem_create_for(const char* failureText) {
  w_pool_ctrl* pool = jit_wmem_create(0, 0);
  if (!pool) {
    fprintf(stderr, "JIT ERROR:");
    fprintf(stderr, "%s", failureText);
    fflush(stderr);
  }
  return pool;
}

w_pool_ctrl* jit_wmem_create(uint32_t size, int makeClean) {
  MEM_ASSERT_TEXT(makeClean == 0, "make_clean == 0");
  auto* wpc = static_cast<w_pool_ctrl*>(jit_mem_alloc(sizeof(w_pool_ctrl), MEM_POOL_CONTROL));
  if (!wpc) return W_POOL_CTRL_INVALID;
  memset(wpc, 0, sizeof *wpc);
  jit_thread_memory& t = threadMemory();
  wpc->older = t.pools;
  if (t.pools) t.pools->newer = wpc;
  t.pools = wpc;
  if (!addBuffer(wpc, size ? size : kDefaultPoolBufferSize)) {
    t.pools = wpc->older;
    if (t.pools) t.pools->newer = nullptr;
    jit_mem_free(wpc);
    return W_POOL_CTRL_INVALID;
  }
  return wpc;
}

void* wmem_alloc(w_pool_ctrl* wpc, uint32_t size) {
  size = (size + 3) & ~3u;
  if (size == 0) return nullptr;
  if (wpc->last && wpc->current + size <= W_POOL_BODY(wpc->last) + wpc->last->size) {
    void* p = wpc->current;
    wpc->current += size;
    return p;
  }
  // Reuse a buffer chained after the current one; smaller ones are freed.
  w_pool* prev = wpc->last;
  w_pool* p = prev ? prev->next : wpc->top;
  while (p) {
    if (p->size >= size) {
      wpc->last = p;
      wpc->current = W_POOL_BODY(p) + size;
      return W_POOL_BODY(p);
    }
    w_pool* next = p->next;
    if (prev)
      prev->next = next;
    else
      wpc->top = next;
    jit_mem_free(p);
    p = next;
  }
  uint32_t bufferSize = size > kDefaultPoolBufferSize
                            ? (wpc->last && wpc->last->size > size ? wpc->last->size : size)
                            : kDefaultPoolBufferSize;
  if (addBuffer(wpc, bufferSize) || addBuffer(wpc, size)) {
    void* result = wpc->current;
    wpc->current += size;
    return result;
  }
  jit_code_printf("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n");
  jit_code_printf("!!!!!!!!!! 2nd mem_alloc failed in wmem_alloc !!!!!!!\n");
  jit_code_printf("!!!!!!!!!!     size = %d bytes (%.1f K bytes)\n", int(size), double(size) / 1024);
  jit_code_printf("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n");
  jit_work_memory_exhausted();
}

void jit_work_memory_exhausted() {
  jmp_buf* target = threadMemory().longJumpTarget;
  JIT_CHECK(target != nullptr);
  longjmp(*target, -1);
}

void jit_unsupported_operation(const char* generator, int op) {
  fprintf(stderr, "not support operation %d in %s\n", op, generator);
  fflush(stderr);
  jit_work_memory_exhausted();
}

void jit_wmem_reset(w_pool_ctrl* wpc) {
  wpc->last = wpc->top;
  wpc->current = wpc->top ? W_POOL_BODY(wpc->top) : nullptr;
}

void jit_wpool_release(w_pool_ctrl* wpc) {
  if (!wpc->top) return;
  for (w_pool* p = wpc->top->next; p;) {
    w_pool* next = p->next;
    jit_mem_free(p);
    p = next;
  }
  wpc->top->next = nullptr;
  wpc->last = wpc->top;
  wpc->current = W_POOL_BODY(wpc->top);
  wpc->num = 1;
}

void jit_wmem_destroy(w_pool_ctrl* wpc) {
  MEM_ASSERT_TEXT(wpc != W_POOL_CTRL_INVALID, "wpc != W_POOL_CTRL_INVALID");
  if (wpc == W_POOL_CTRL_INVALID) return;
  if (!wpc->top) MEM_ASSERT_TEXT(wpc->last == nullptr, "W_POOL_CTRL_LAST(wpc) == NULL");
  for (w_pool* p = wpc->top; p;) {
    w_pool* next = p->next;
    jit_mem_free(p);
    p = next;
  }
  jit_thread_memory& t = threadMemory();
  if (wpc->newer) wpc->newer->older = wpc->older;
  if (wpc->older) wpc->older->newer = wpc->newer;
  if (t.pools == wpc) t.pools = wpc->older;
  jit_mem_free(wpc);
}

void jit_wmem_free_all() {
  jit_thread_memory& t = threadMemory();
  ExecEnv* ee = jvmCurrentEnv();
  jit_code_printf("jit_wmem_free_all: start! (ee=%x)\n", unsigned(uintptr_t(ee)));
  for (w_pool_ctrl* wpc = t.pools; wpc; wpc = wpc->older) checkPool(wpc);
  while (t.pools) jit_wmem_destroy(t.pools);
  jit_code_printf("jit_wmem_free_all: done! (ee=%x)\n", unsigned(uintptr_t(ee)));
}

w_pool_ctrl* jit_wmem_newest() { return threadMemory().pools; }

void jit_wmem_free_newer(w_pool_ctrl* mark, w_pool_ctrl* keep) {
  jit_thread_memory& t = threadMemory();
  for (w_pool_ctrl* wpc = t.pools; wpc && wpc != mark;) {
    w_pool_ctrl* older = wpc->older;
    if (wpc != keep) jit_wmem_destroy(wpc);
    wpc = older;
  }
}

}  // namespace torvane
