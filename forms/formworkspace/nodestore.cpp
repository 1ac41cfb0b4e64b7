// Node spaces and the blocks in them.
//
// Every block carries a small header in front of it (its node space and its
// size), and the store knows every live block, so that a block is freed once
// only and a pointer that is not a block of the store is never handed to
// free().
//
// A node space takes the memory of its small blocks a slab at a time and
// hands it out in order; each slab marks where its live blocks begin. A freed
// small block goes to a list of its size class and is handed out again from
// there; the slabs go back together when the space is freed. The records of
// one design are used by one thread at a time, so a small block is had
// without a lock.
//
// Large blocks, blocks of files without a node space (the process heap), and
// every block asked for while a host's allocation function is installed are
// taken one at a time, so that such a function sees one request per block.
// A registry per node space, and one of the heap, knows these; one lock
// guards the registries and the lists of slabs, so that designs of different
// threads may share the process.
#include "forms/formworkspace/allocator.h"
#include "forms/formworkspace/sourceimage.h"
#include "forms/formworkspace/store.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

ND_AllocFunction gAlloc = nullptr;  // null: malloc

void* rawAlloc(size_t size) {
  ND_AllocFunction f = gAlloc;
  return f ? f(size) : std::malloc(size);
}

// Allocator of the registries: their memory comes from the same source as
// the blocks, so running out of memory there is a refusal too.
template <class T>
struct HookAllocator {
  using value_type = T;
  HookAllocator() = default;
  template <class U>
  HookAllocator(const HookAllocator<U>&) {}
  T* allocate(size_t n) {
    void* p = rawAlloc(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) { std::free(p); }
  template <class U>
  bool operator==(const HookAllocator<U>&) const { return true; }
};

// The live blocks of a registry: a set of pointers held in one table (open
// addressing with linear probing; an erase shifts the entries behind it
// back), whose memory comes from the same source as the blocks. Inserting
// may throw std::bad_alloc and then leaves the set as it was.
class BlockSet {
public:
  BlockSet() = default;
  BlockSet(const BlockSet&) = delete;
  BlockSet& operator=(const BlockSet&) = delete;
  ~BlockSet() { std::free(slots_); }

  void insert(void* block) {
    if ((size_ + 1) * 4 > capacity_ * 3) grow();
    size_t i = home(block);
    while (slots_[i]) {
      if (slots_[i] == block) return;
      i = next(i);
    }
    slots_[i] = block;
    ++size_;
  }
  size_t count(const void* block) const { return find(block) != kNone ? 1 : 0; }
  void erase(const void* block) {
    size_t hole = find(block);
    if (hole == kNone) return;
    // Each entry behind the hole whose probe path runs through the hole
    // moves into it, so that every entry stays reachable from its home.
    for (size_t j = next(hole); slots_[j]; j = next(j)) {
      const size_t mask = capacity_ - 1;
      if (((j - home(slots_[j])) & mask) >= ((j - hole) & mask)) {
        slots_[hole] = slots_[j];
        hole = j;
      }
    }
    slots_[hole] = nullptr;
    --size_;
  }
  template <class F>
  void forEach(F f) const {
    for (size_t i = 0; i < capacity_; ++i)
      if (slots_[i]) f(slots_[i]);
  }

private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  size_t home(const void* block) const {
    // Fibonacci hashing of the address (blocks are aligned: the low bits say little).
    const uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(block) >> 4);
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  size_t next(size_t i) const { return (i + 1) & (capacity_ - 1); }
  size_t find(const void* block) const {
    if (!size_ || !block) return kNone;
    for (size_t i = home(block); slots_[i]; i = next(i))
      if (slots_[i] == block) return i;
    return kNone;
  }
  void grow() {
    const size_t capacity = capacity_ ? capacity_ * 2 : 64;
    auto** slots = static_cast<void**>(rawAlloc(capacity * sizeof(void*)));
    if (!slots) throw std::bad_alloc();
    std::memset(slots, 0, capacity * sizeof(void*));
    void** old = slots_;
    const size_t oldCapacity = capacity_;
    slots_ = slots;
    capacity_ = capacity;
    shift_ = 64;
    for (size_t c = capacity; c > 1; c >>= 1) --shift_;
    size_ = 0;
    for (size_t i = 0; i < oldCapacity; ++i)
      if (old[i]) insert(old[i]);
    std::free(old);
  }

  void** slots_ = nullptr;
  size_t capacity_ = 0;  // a power of two, or 0
  size_t size_ = 0;
  unsigned shift_ = 64;
};

using Registry = BlockSet;

struct alignas(std::max_align_t) BlockHeader {
  ND_WrkSpc* space;
  uint32_t size;
};

// Small blocks: their room is rounded up to a multiple of kGrain and comes
// from the slabs of the space.
constexpr size_t kGrain = 16;
constexpr size_t kSmallMax = 4096;
constexpr size_t kClasses = kSmallMax / kGrain + 1;
constexpr size_t kSlabBytes = 64 * 1024;  // also the alignment of a slab
constexpr size_t kSlabWords = kSlabBytes / kGrain / 64;

// At least one grain, so that a freed block has room for its list link.
size_t classOf(size_t size) { return size ? (size + kGrain - 1) / kGrain : 1; }

// One slab, aligned to its size: the list link and a bit per grain that is
// set where a live block begins, then the blocks. The bits are atomic so that
// a lookup of another thread (under the store's lock) may read them while the
// owner of the space allocates.
struct alignas(std::max_align_t) Slab {
  Slab* next;
  std::atomic<uint64_t> starts[kSlabWords];
};

Slab* slabOf(const void* block) {
  return reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t{kSlabBytes} - 1));
}
size_t grainOf(const void* block) {
  return (reinterpret_cast<uintptr_t>(block) & (kSlabBytes - 1)) / kGrain;
}
// Only the thread that uses the space writes its bits (as it alone takes
// and gives back its blocks), so a plain load and store do: a locked
// read-modify-write would cost every new node a pipeline stall, and a reader
// of another thread still sees each word whole.
void markStart(const void* block, bool live) {
  const size_t g = grainOf(block);
  const uint64_t bit = uint64_t{1} << (g % 64);
  std::atomic<uint64_t>& word = slabOf(block)->starts[g / 64];
  const uint64_t bits = word.load(std::memory_order_relaxed);
  word.store(live ? bits | bit : bits & ~bit, std::memory_order_relaxed);
}

// The bookkeeping of one node space: its live blocks with memory of their
// own, its slabs and the freed small blocks by size class.
struct SpaceBook {
  BlockSet live;
  Slab* slabs = nullptr;  // changed under the store's lock
  char* cursor = nullptr;
  char* limit = nullptr;
  BlockHeader* freed[kClasses] = {};
  uint64_t serial = 0;  // the space's number among all spaces made
};

// Whether `block` is a live block of the slabs of `book`.
bool inSlabs(const SpaceBook& book, const void* block) {
  if (reinterpret_cast<uintptr_t>(block) % kGrain) return false;
  const Slab* slab = slabOf(block);
  for (const Slab* s = book.slabs; s; s = s->next)
    if (s == slab) {
      const size_t g = grainOf(block);
      return slab->starts[g / 64].load(std::memory_order_relaxed) >> (g % 64) & 1;
    }
  return false;
}

BlockHeader* headerOf(void* block) { return static_cast<BlockHeader*>(block) - 1; }

ND_WrkSpc* gCurrent = nullptr;

// The live node spaces, and the blocks of files without a node space.
struct Store {
  std::mutex lock;
  Registry heapBlocks;
  std::vector<ND_WrkSpc*, HookAllocator<ND_WrkSpc*>> spaces;
};
Store& store() {
  static Store* s = new Store;  // lives as long as the process
  return *s;
}

ND_WrkSpc* spaceOf(ND_File* file) { return file ? file->workspace : nullptr; }
SpaceBook& bookOf(ND_WrkSpc* space) { return *static_cast<SpaceBook*>(space->blocks); }
Registry& registryOf(ND_WrkSpc* space) { return bookOf(space).live; }

// Slabs of freed node spaces kept for the next spaces (under the store's
// lock), up to a bound: a verify after the first then finds its memory in
// place instead of having the system map and clear it again. A kept slab is
// set up afresh when it is taken, and every block is cleared when it is
// handed out, so nothing of a freed space shows in the next.
constexpr size_t kKeptSlabsMax = 256;  // 16 MB
Slab* gKeptSlabs = nullptr;
size_t gKeptSlabCount = 0;

// Room for a small block of `size` bytes (header included) in a new slab of
// `book`. Null when the system refuses the slab.
[[gnu::noinline]] BlockHeader* newSlabRoom(SpaceBook& book, size_t size) {
  const size_t bytes = sizeof(BlockHeader) + classOf(size) * kGrain;
  void* memory = nullptr;
  {
    std::lock_guard<std::mutex> guard(store().lock);
    if (gKeptSlabs) {
      memory = gKeptSlabs;
      gKeptSlabs = gKeptSlabs->next;
      --gKeptSlabCount;
    }
  }
  if (!memory) memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
  if (!memory) return nullptr;
  auto* slab = new (memory) Slab{};
  {
    std::lock_guard<std::mutex> guard(store().lock);
    slab->next = book.slabs;
    book.slabs = slab;
  }
  auto* h = reinterpret_cast<BlockHeader*>(slab + 1);
  book.cursor = reinterpret_cast<char*>(h) + bytes;
  book.limit = static_cast<char*>(memory) + kSlabBytes;
  return h;
}

// Room for a small block of `size` bytes (header included) in the slabs of
// `book`: a freed block of its class, or the next room of the last slab.
// Null when the system refuses a new slab.
inline BlockHeader* slabRoom(SpaceBook& book, size_t size) {
  const size_t c = classOf(size);
  if (BlockHeader* h = book.freed[c]) {
    book.freed[c] = *reinterpret_cast<BlockHeader**>(h + 1);
    return h;
  }
  const size_t bytes = sizeof(BlockHeader) + c * kGrain;
  if (static_cast<size_t>(book.limit - book.cursor) < bytes) [[unlikely]]
    return newSlabRoom(book, size);
  auto* h = reinterpret_cast<BlockHeader*>(book.cursor);
  book.cursor += bytes;
  return h;
}

// Puts the room of the small block `h` on the list of its size class.
void giveBack(SpaceBook& book, BlockHeader* h) {
  const size_t c = classOf(h->size);
  *reinterpret_cast<BlockHeader**>(h + 1) = book.freed[c];
  book.freed[c] = h;
}

uint32_t blockBytes(size_t size) { return static_cast<uint32_t>(sizeof(BlockHeader) + size); }

// A zero-filled block of `size` bytes with memory of its own, known to the
// registry of `space` (the heap's when null).
[[gnu::noinline]] void* allocOwnBlock(ND_WrkSpc* space, size_t size, uint32_t* error) {
  auto* raw = static_cast<BlockHeader*>(rawAlloc(sizeof(BlockHeader) + size));
  if (!raw) {
    *error = ND_RC_NO_MEMORY;
    return nullptr;
  }
  std::memset(raw, 0, sizeof(BlockHeader) + size);
  raw->space = space;
  raw->size = static_cast<uint32_t>(size);
  void* block = raw + 1;
  try {
    std::lock_guard<std::mutex> guard(store().lock);
    (space ? registryOf(space) : store().heapBlocks).insert(block);
  } catch (...) {
    std::free(raw);
    *error = ND_RC_NO_MEMORY;
    return nullptr;
  }
  if (space) space->used += blockBytes(size);
  return block;
}

// The small block at `raw` of `space`, marked, counted and zero-filled. The
// clearing comes last, so that the allocation ends in the call that clears
// and keeps nothing to restore after it.
inline void* readySmallBlock(ND_WrkSpc* space, BlockHeader* raw, size_t size) {
  raw->space = space;
  raw->size = static_cast<uint32_t>(size);
  markStart(raw + 1, true);
  space->used += blockBytes(size);
  return std::memset(raw + 1, 0, size);
}

// A zero-filled block of `size` bytes in `space` (the heap when null).
// Small blocks of a node space come from its slabs and need no lock: the
// space is used by one thread at a time.
inline void* allocBlock(ND_WrkSpc* space, size_t size, uint32_t* error) {
  if (space && blockBytes(size) > space->capacity - space->used) {
    *error = ND_RC_SPACE_FULL;
    return nullptr;
  }
  if (space && size <= kSmallMax && !gAlloc) [[likely]] {
    BlockHeader* raw = slabRoom(bookOf(space), size);
    if (!raw) [[unlikely]] {
      *error = ND_RC_NO_MEMORY;
      return nullptr;
    }
    return readySmallBlock(space, raw, size);
  }
  return allocOwnBlock(space, size, error);
}

// What nearly every node takes: a small block of a node space with room,
// from a freed block of its class or the room left in the last slab. Null
// (nothing taken) where allocBlock has more to do: no room in the space, a
// large block, a host's allocation function, a new slab.
inline void* takeSmallBlock(ND_WrkSpc* space, size_t size) {
  if (!space || size > kSmallMax || gAlloc || blockBytes(size) > space->capacity - space->used) return nullptr;
  SpaceBook& book = bookOf(space);
  const size_t c = classOf(size);
  BlockHeader* raw = book.freed[c];
  if (raw) {
    book.freed[c] = *reinterpret_cast<BlockHeader**>(raw + 1);
  } else {
    const size_t bytes = sizeof(BlockHeader) + c * kGrain;
    if (static_cast<size_t>(book.limit - book.cursor) < bytes) return nullptr;
    raw = reinterpret_cast<BlockHeader*>(book.cursor);
    book.cursor += bytes;
  }
  return readySmallBlock(space, raw, size);
}

[[gnu::noinline]] void* createBlock(ND_File* file, unsigned short size) {
  uint32_t error = ND_RC_OK;
  void* block = allocBlock(spaceOf(file), size, &error);
  if (!block) nodestore::setLastError(file, error);
  return block;
}

// Where a live block was found: the registry of a block with memory of its
// own, or the book of the space whose slabs hold it.
struct Found {
  Registry* registry = nullptr;
  SpaceBook* slabs = nullptr;
  explicit operator bool() const { return registry || slabs; }
};

// Finds the live block `block`: first in the file's own node space, then on
// the heap, then in the other node spaces (a copy may cross spaces).
Found findBlock(ND_File* file, const void* block) {
  Found found;
  void* key = const_cast<void*>(block);
  if (!key) return found;
  ND_WrkSpc* own = spaceOf(file);
  if (own && inSlabs(bookOf(own), key)) {
    found.slabs = &bookOf(own);
    return found;
  }
  std::lock_guard<std::mutex> guard(store().lock);
  if (own && registryOf(own).count(key)) {
    found.registry = &registryOf(own);
  } else if (store().heapBlocks.count(key)) {
    found.registry = &store().heapBlocks;
  } else {
    for (ND_WrkSpc* space : store().spaces) {
      if (inSlabs(bookOf(space), key)) {
        found.slabs = &bookOf(space);
        break;
      }
      if (registryOf(space).count(key)) {
        found.registry = &registryOf(space);
        break;
      }
    }
  }
  return found;
}

void releaseBlock(const Found& where, void* block) {
  BlockHeader* h = headerOf(block);
  ND_WrkSpc* space = h->space;
  if (where.slabs) {
    markStart(block, false);
    space->used -= blockBytes(h->size);
    giveBack(*where.slabs, h);
    return;
  }
  {
    std::lock_guard<std::mutex> guard(store().lock);
    where.registry->erase(block);
  }
  if (space) space->used -= blockBytes(h->size);
  std::free(h);
}

void destroySpace(ND_WrkSpc* space) {
  std::lock_guard<std::mutex> guard(store().lock);
  auto& spaces = store().spaces;
  for (auto it = spaces.begin(); it != spaces.end(); ++it)
    if (*it == space) {
      spaces.erase(it);
      break;
    }
  if (space->blocks) {
    SpaceBook* book = static_cast<SpaceBook*>(space->blocks);
    book->live.forEach([](void* block) { std::free(headerOf(block)); });
    for (Slab* slab = book->slabs; slab;) {
      Slab* next = slab->next;
      if (gKeptSlabCount < kKeptSlabsMax) {
        slab->next = gKeptSlabs;
        gKeptSlabs = slab;
        ++gKeptSlabCount;
      } else {
        std::free(slab);
      }
      slab = next;
    }
    book->~SpaceBook();
    std::free(book);
  }
  std::free(space);
}

}  // namespace

namespace nodestore {

void setLastError(ND_File* file, uint32_t code) {
  if (ND_WrkSpc* space = spaceOf(file)) space->lastError = code;
}

bool isBlock(ND_File* file, const void* block) {
  try {
    return static_cast<bool>(findBlock(file, block));
  } catch (...) {
    return false;
  }
}

size_t blockSize(const void* block) { return headerOf(const_cast<void*>(block))->size; }

}  // namespace nodestore

extern "C" {

ND_AllocFunction ND_SetAllocator(ND_AllocFunction alloc) {
  ND_AllocFunction previous = gAlloc ? gAlloc : &std::malloc;
  gAlloc = alloc;
  return previous;
}

ND_File* SP_Crt(unsigned long size, unsigned long* returnCode, char* buffer1, char* buffer2, int, int,
                void*) {
  if (buffer1) buffer1[0] = '\0';
  if (buffer2) buffer2[0] = '\0';
  if (returnCode) *returnCode = ND_RC_OK;
  uint32_t error = ND_RC_NO_MEMORY;
  ND_WrkSpc* space = nullptr;
  try {
    space = static_cast<ND_WrkSpc*>(rawAlloc(sizeof(ND_WrkSpc)));
    if (space) {
      std::memset(space, 0, sizeof(ND_WrkSpc));
      // Sizes are asked in the measure of records with 32-bit pointers; with
      // 64-bit pointers and block headers a record takes up to twice that.
      space->capacity = size > UINT32_MAX / 2 ? UINT32_MAX : static_cast<uint32_t>(size * 2);
      if (void* memory = rawAlloc(sizeof(SpaceBook))) space->blocks = new (memory) SpaceBook();
      static std::atomic<uint64_t> spacesMade{0};
      if (space->blocks) bookOf(space).serial = ++spacesMade;
      if (space->blocks) {
        auto* file = static_cast<ND_File*>(allocBlock(space, sizeof(ND_File), &error));
        if (file) {
          {
            std::lock_guard<std::mutex> guard(store().lock);
            store().spaces.push_back(space);  // may refuse: then no space
          }
          file->nodeType = NT_FILE;
          file->workspace = space;
          space->file = file;
          gCurrent = space;
          return file;
        }
      }
    }
  } catch (...) {
    error = ND_RC_NO_MEMORY;
  }
  if (space) destroySpace(space);
  // A refusal always carries a reason, so that no caller takes it for success.
  if (returnCode) *returnCode = error;
  return nullptr;
}

void SP_Fre(ND_File* file) {
  ND_WrkSpc* space = spaceOf(file);
  if (!space) return;
  wsimage::forget(file);
  if (gCurrent == space) gCurrent = nullptr;
  destroySpace(space);
}

ND_WrkSpc* QryCurWrkSpc(void) { return gCurrent; }

unsigned long long SP_Serial(const ND_File* file) {
  if (!file) return 0;
  // The file pointer may be stale: it is compared, never read.
  std::lock_guard<std::mutex> guard(store().lock);
  for (ND_WrkSpc* space : store().spaces)
    if (space->file == file && space->blocks) return bookOf(space).serial;
  return 0;
}

void WSAbortProcess(ND_File* file) {
  if (ND_WrkSpc* space = spaceOf(file)) space->abortFlag = 1;
}

unsigned short GetRequestResult(ND_File* file) {
  ND_WrkSpc* space = spaceOf(file);
  return space ? space->requestResult : 0;
}

void* ND_Crt(ND_File* file, unsigned short size) {
  if (void* block = takeSmallBlock(spaceOf(file), size)) [[likely]] return block;
  return createBlock(file, size);
}

void ND_Dlt(ND_File* file, void* block) {
  try {
    if (const Found where = findBlock(file, block)) releaseBlock(where, block);
  } catch (...) {
  }
}

void* ND_Rsz(ND_File* file, void* block, unsigned short newSize) {
  if (!block) return ND_Crt(file, newSize);
  try {
    const Found where = findBlock(file, block);
    if (!where) {
      nodestore::setLastError(file, ND_RC_BAD_REQUEST);
      return nullptr;
    }
    // The block stays in its own space; the old block stays in place until
    // the new one is had, so a refusal leaves the caller's data as it was.
    BlockHeader* old = headerOf(block);
    ND_WrkSpc* space = old->space;
    uint32_t error = ND_RC_OK;
    if (space) space->capacity += blockBytes(old->size);  // the new block may use the old one's room
    void* moved = allocBlock(space, newSize, &error);
    if (space) space->capacity -= blockBytes(old->size);
    if (!moved) {
      nodestore::setLastError(file, error);
      return nullptr;
    }
    std::memcpy(moved, block, old->size < newSize ? old->size : newSize);
    releaseBlock(where, block);
    return moved;
  } catch (...) {
    nodestore::setLastError(file, ND_RC_NO_MEMORY);
    return nullptr;
  }
}

}  // extern "C"
