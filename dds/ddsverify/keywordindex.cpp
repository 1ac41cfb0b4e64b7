// The keyword tables by hash (see keywordindex.h).
#include "dds/ddsverify/keywordindex.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "dds/ddsverify/plaintext.h"

namespace ddskeywords {
namespace {

// The ordered search over the table: the answer every index gives back, so
// that a table holding a name twice answers as it always did.
const keyword_table* orderedSearch(const char* name, const keyword_table* table, int count) {
  int low = 0;
  int high = count - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int diff = std::strcmp(name, table[mid].name);
    if (diff == 0) return &table[mid];
    if (diff < 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  return nullptr;
}

using Ends = ddstext::TextEnds;

// Names are a few characters long: those up to sixteen are wholly in their
// two ends; a longer one is compared character by character.
inline bool sameText(const Ends& ea, const char* a, const Ends& eb, const char* b, std::size_t length) {
  if (ea.head != eb.head || ea.tail != eb.tail) return false;
  for (std::size_t i = 8; i + 8 < length; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

struct Slot {
  const keyword_table* entry = nullptr;  // null: empty
  Ends ends;
  std::uint32_t hash = 0;
  std::uint32_t length = 0;
};

// One table's index: at most a quarter of its slots are taken, so that a
// look-up nearly always ends at its first slot.
struct Index {
  const keyword_table* table = nullptr;
  int count = 0;
  std::uint32_t mask = 0;
  std::vector<Slot> slots;

  void build() {
    std::uint32_t size = 16;
    while (size < static_cast<std::uint32_t>(count) * 4) size *= 2;
    mask = size - 1;
    slots.assign(size, Slot{});
    for (int i = 0; i < count; ++i) {
      const char* name = table[i].name;
      if (!name) continue;
      const keyword_table* found = orderedSearch(name, table, count);
      if (!found) continue;  // an entry out of order: the search never finds it
      const std::size_t length = std::strlen(name);
      const Ends ends = ddstext::textEnds(name, length);
      const std::uint32_t hash = ddstext::hashOfEnds(ends, length);
      std::uint32_t at = hash & mask;
      bool present = false;
      for (; slots[at].entry; at = (at + 1) & mask)
        if (slots[at].hash == hash && std::strcmp(slots[at].entry->name, name) == 0) present = true;
      if (!present) slots[at] = Slot{found, ends, hash, static_cast<std::uint32_t>(length)};
    }
  }

  const keyword_table* find(const char* name) const {
    std::size_t length = 0;
    while (name[length]) ++length;
    const Ends ends = ddstext::textEnds(name, length);
    const std::uint32_t hash = ddstext::hashOfEnds(ends, length);
    for (std::uint32_t at = hash & mask; slots[at].entry; at = (at + 1) & mask) {
      const Slot& s = slots[at];
      if (s.hash == hash && s.length == length && sameText(s.ends, s.entry->name, ends, name, length)) return s.entry;
    }
    return nullptr;
  }
};

// The indexes made so far, in place: their memory goes with the library.
// A table beyond them is searched in order.
constexpr int kMaxIndexes = 16;
struct Registry {
  std::mutex lock;
  std::atomic<int> made{0};
  Index indexes[kMaxIndexes];
};
constinit Registry gRegistry;

const Index* indexOf(const keyword_table* table, int count) {
  Registry& r = gRegistry;
  const int made = r.made.load(std::memory_order_acquire);
  for (int i = 0; i < made; ++i)
    if (r.indexes[i].table == table && r.indexes[i].count == count) return &r.indexes[i];
  std::lock_guard<std::mutex> guard(r.lock);
  const int now = r.made.load(std::memory_order_relaxed);
  for (int i = 0; i < now; ++i)
    if (r.indexes[i].table == table && r.indexes[i].count == count) return &r.indexes[i];
  if (now == kMaxIndexes) return nullptr;
  Index& index = r.indexes[now];
  index.table = table;
  index.count = count;
  index.build();
  r.made.store(now + 1, std::memory_order_release);
  return &index;
}

}  // namespace

const keyword_table* findInTable(const char* name, const keyword_table* table, int count) {
  if (!name || !table || count <= 0) return nullptr;
  if (const Index* index = indexOf(table, count)) return index->find(name);
  return orderedSearch(name, table, count);
}

}  // namespace ddskeywords
