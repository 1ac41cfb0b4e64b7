// Per method, two hash tables of float, long and double constants for copy
// propagation: the constant-pool table refers to the words of every such
// entry of the constant pools of the method's classes (its own and those
// of inlined code); the literal table keeps its own copies of folded
// values that no pool holds. A value is its tag and its raw words: 0.0 and
// -0.0 differ, a long and a double with the same words differ, NaNs match
// bit for bit.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

#include <cstdint>

namespace torvane {

struct methodinformation;

constexpr int kConstHashBuckets = 67;
constexpr uint32_t CONST_TABLE_REFERS = 0x80000000u;  // entries point at the caller's words

struct const_hash_entry {
  const uint32_t* value;  // the value's first word; the second follows it
  uint32_t hash;
  uint8_t tag;            // 4 float, 5 long, 6 double
  const_hash_entry* next;
};

struct const_hash_table {
  const_hash_entry* bucket[kConstHashBuckets];
  uint32_t* value_words;  // copied values (literal table)
  uint16_t n_words;       // words entered, 1 per float, 2 per long or double
  uint16_t max_words;
  uint32_t flags;
};

uint32_t const_table_hash(int tag, const uint32_t* words);
// The stored words of an equal value, or none.
const uint32_t* const_table_lookup(methodinformation* minfo, const_hash_table* table, int tag, const uint32_t* words);
// The stored words of an equal value, entered first when missing.
const uint32_t* const_table_enter(methodinformation* minfo, const_hash_table* table, int tag, const uint32_t* words);
// Every float, long and double entry of a class's constant pool.
void const_table_enter_pool(methodinformation* minfo, const_hash_table* table, ClassClass* cb);
// Both tables of the method rebuilt, the constant-pool table dumped.
void const_table_init(methodinformation* minfo);
void const_table_dump(methodinformation* minfo, const const_hash_table* table);
void const_table_dump_entry(methodinformation* minfo, const const_hash_entry* entry);

}  // namespace torvane
