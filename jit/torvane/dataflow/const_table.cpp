// The constant hash tables of the quadruple phase (see const_table.h).
#include "jit/torvane/dataflow/const_table.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstring>

namespace torvane {
namespace {

// Interns float, long and double constants by tag and bit pattern, so that equal constants of one
// kind share one address. const_table_init makes two tables: one that points at words inside the
// constant pools of the compiled class and of the classes whose methods appear in its blocks, and
// one that copies values into an array of its own. Entering a value looks it up first and adds an
// entry only on a miss. The init step reads the depth-first list and the blocks' method contexts,
// so these must be in place before it runs.
constexpr uint16_t kFirstValueWords = 16;
constexpr uint32_t kMaxValueWords = 0xFFFF;

int wordsOf(int tag) { return tag == jvm::CONSTANT_Float ? 1 : 2; }

bool traceOn(const methodinformation* minfo) {
  return gDebug.level >= 20 && (gDebug.status & DEBUG_STATUS_DFAO) && minfo->channels[CH_DEBUG] &&
         jit_thread_filter_passes();
}

float asFloat(uint32_t w) {
  float f;
  memcpy(&f, &w, sizeof f);
  return f;
}
// A double item's value: its words hold the high half first, as the class
// file's pool does.
double asDouble(const uint32_t* words) {
  // The words 3FF00000 and 00000000 give 1.0, whatever the byte order of the machine.
  const uint64_t bits = uint64_t(words[0]) << 32 | words[1];
  double d;
  memcpy(&d, &bits, sizeof d);
  return d;
}

}  // namespace

uint32_t const_table_hash(int tag, const uint32_t* words) {
  // The tag takes part, so a long and a double with the same bits hash apart. A float has one
  // word, and words[1] must not be read for it.
  const uint32_t h = uint32_t(tag) << 10 ^ words[0];
  return tag == jvm::CONSTANT_Float ? h : h ^ words[1];
}

const uint32_t* const_table_lookup(methodinformation*, const_hash_table* table, int tag, const uint32_t* words) {
  if (!table || table->n_words == 0) return nullptr;
  const uint32_t h = const_table_hash(tag, words);
  for (const const_hash_entry* e = table->bucket[h % kConstHashBuckets]; e; e = e->next)
    if (e->hash == h && e->tag == tag && e->value[0] == words[0] && (wordsOf(tag) == 1 || e->value[1] == words[1]))
      return e->value;
  return nullptr;
}

const uint32_t* const_table_enter(methodinformation* minfo, const_hash_table* table, int tag, const uint32_t* words) {
  JIT_CHECK(tag == jvm::CONSTANT_Float || tag == jvm::CONSTANT_Long || tag == jvm::CONSTANT_Double);
  if (const uint32_t* found = const_table_lookup(minfo, table, tag, words)) return found;
  const int n = wordsOf(tag);
  const uint32_t* address = words;
  // A table that refers keeps the caller's address, so those words have to outlive the table.
  // Otherwise the value is copied and the copy's address is given out.
  if (!(table->flags & CONST_TABLE_REFERS)) {
    if (table->n_words + n > table->max_words) {
      // The word count is 16 bits: past the last doubling the table is
      // full and the compile is given up as when work memory runs out.
      if (table->max_words > kMaxValueWords / 2) jit_work_memory_exhausted();
      // Earlier arrays stay in the pool, so addresses given out keep their values.
      const uint16_t size = table->max_words == 0 ? kFirstValueWords : uint16_t(2 * table->max_words);
      auto* grown = static_cast<uint32_t*>(wmem_alloc(minfo->wsid, uint32_t(size) * sizeof(uint32_t)));
      if (table->n_words) memcpy(grown, table->value_words, table->n_words * sizeof(uint32_t));
      table->value_words = grown;
      table->max_words = size;
    }
    uint32_t* slot = table->value_words + table->n_words;
    memcpy(slot, words, size_t(n) * sizeof(uint32_t));
    address = slot;
  }
  // An entry keeps its full hash, so a lookup can pass over most other values in the bucket
  // without reading their words. New entries go to the head of the chain.
  auto* entry = static_cast<const_hash_entry*>(wmem_alloc(minfo->wsid, sizeof(const_hash_entry)));
  entry->value = address;
  entry->hash = const_table_hash(tag, words);
  entry->tag = uint8_t(tag);
  const_hash_entry*& head = table->bucket[entry->hash % kConstHashBuckets];
  entry->next = head;
  head = entry;
  // Counted for both kinds of table: it is the next free word in one that copies, and a lookup
  // takes 0 to mean an empty table.
  table->n_words = uint16_t(table->n_words + n);
  return address;
}

void const_table_enter_pool(methodinformation* minfo, const_hash_table* table, ClassClass* cb) {
  const jvm::cp_item_type* cp = cb->constantpool;
  if (!cp) return;
  // Entry 0 of a constant pool holds no constant. A long at index 5 also takes up 6, so the next
  // index examined is 7.
  for (int i = 1; i < cb->constantpool_count; ++i) {
    const int tag = jvm::cp_tag(cp, i);
    if (tag == jvm::CONSTANT_Float) {
      const_table_enter(minfo, table, tag, &cp[i].u);
    } else if (tag == jvm::CONSTANT_Long || tag == jvm::CONSTANT_Double) {
      const_table_enter(minfo, table, tag, &cp[i].u);
      ++i;  // the value's second half
    }
  }
}

void const_table_dump_entry(methodinformation* minfo, const const_hash_entry* e) {
  FILE* s = minfo->channels[CH_DEBUG];
  switch (e->tag) {
    case jvm::CONSTANT_Float: jit_fprintf(s, "FLOAT  %08X (%f)\n", e->value[0], double(asFloat(e->value[0]))); break;
    // The high word, then the low one.
    case jvm::CONSTANT_Long: jit_fprintf(s, "LONG   %08X %08X\n", e->value[0], e->value[1]); break;
    // Entering admits just three tags, so what is left here is a double.
    default: jit_fprintf(s, "DOUBLE %08X %08X (%f)\n", e->value[0], e->value[1], asDouble(e->value)); break;
  }
}

void const_table_dump(methodinformation* minfo, const const_hash_table* table) {
  if (!traceOn(minfo)) return;
  FILE* s = minfo->channels[CH_DEBUG];
  for (int b = 0; b < kConstHashBuckets; ++b) {
    if (!table->bucket[b]) continue;
    jit_fprintf(s, " [%2d]\n", b);
    for (const const_hash_entry* e = table->bucket[b]; e; e = e->next) {
      jit_fprintf(s, "\t");
      const_table_dump_entry(minfo, e);
    }
  }
}

void const_table_init(methodinformation* minfo) {
  auto* tables = static_cast<const_hash_table*>(wmem_alloc(minfo->wsid, 2 * sizeof(const_hash_table)));
  // The zeroes matter: empty buckets end each chain, and max_words 0 makes the first copied value
  // allocate the array.
  memset(tables, 0, 2 * sizeof(const_hash_table));
  minfo->cp_const_table = &tables[0];
  minfo->lit_const_table = &tables[1];
  minfo->cp_const_table->flags = CONST_TABLE_REFERS;
  ClassClass* own = minfo->mb_back_chain->fb.clazz;
  const_table_enter_pool(minfo, minfo->cp_const_table, own);
  ClassClass* last = nullptr;
  for (int p = 0; p < minfo->n_dfs_list; ++p) {
    const int b = minfo->dfs_list[p];
    // The first and last blocks of the table are passed over.
    if (b <= 0 || b >= minfo->n_bb - 1) continue;
    const bbattribute* bb = minfo->bb_table[b];
    if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE) || !bb->mcontext) continue;
    ClassClass* cb = bb->mcontext->fb.clazz;
    // Saves scanning a pool again for neighbouring blocks of one class. A class that comes back
    // later, as in B, C, B, is scanned again, but its values are then found and not entered twice.
    if (cb == own || cb == last) continue;
    const_table_enter_pool(minfo, minfo->cp_const_table, cb);
    last = cb;
  }
  if (traceOn(minfo)) {
    jit_fprintf(minfo->channels[CH_DEBUG], "== constant pool hash table == %s %s\n", own->name,
                minfo->mb_back_chain->fb.name);
    const_table_dump(minfo, minfo->cp_const_table);
  }
}

}  // namespace torvane
