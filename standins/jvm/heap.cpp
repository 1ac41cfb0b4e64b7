// The metadata arena and the object heap: a bump allocator without a
// collector; allocation past the heap's size raises OutOfMemoryError.
#include "standins/jvm/vm.h"

#include <cstdlib>
#include <cstring>

namespace jvm {

namespace {
// Hands out two kinds of storage from the shared gVm state, both by moving a position forward and
// never back. Metadata (class blocks, copied names) comes from calloc'ed arena chunks under
// arenaLock; Java objects come from one fixed range whose fill mark is advanced by
// compare-and-swap without a lock. The object and array allocators write headers on top of
// heapAllocate, and the string functions build on those, converting between UTF-8 and 16-bit
// characters. Allocators return null on failure, with the exception pending on the given
// environment, so callers have to test the result before using it.
constexpr size_t kArenaChunk = 1u << 20;
}

void* vmAlloc(size_t size) {
  // Rounds up to a multiple of 8, so 13 bytes become 16 and the cursor stays 8-aligned for the
  // next caller.
  size = (size + 7) & ~size_t(7);
  std::lock_guard<std::mutex> lock(gVm->arenaLock);
  // A request that does not fit starts a new chunk, and the tail of the old one is given up. A
  // request above 1 MB gets a chunk of exactly its own size. The memory is zero because chunks
  // come from calloc and no piece is handed out twice.
  if (size > gVm->arenaLeft) {
    size_t chunk = size > kArenaChunk ? size : kArenaChunk;
    void* block = calloc(1, chunk);
    if (!block) abort();
    gVm->arenaBlocks.push_back(block);
    gVm->arenaCursor = static_cast<char*>(block);
    gVm->arenaLeft = chunk;
  }
  void* p = gVm->arenaCursor;
  gVm->arenaCursor += size;
  gVm->arenaLeft -= size;
  return p;
}

ClassClass* newClassBlock() {
  // The 8 bytes in front leave room for the allocation word, so a class block can be treated as an
  // object, for example as the lock of a static synchronized method.
  auto* block = static_cast<char*>(vmAlloc(8 + sizeof(ClassClass)));
  auto* cb = reinterpret_cast<ClassClass*>(block + 8);
  *obj_alloc_word(cb) = uint32_t(sizeof(ClassClass));
  return cb;
}

char* vmStrdup(const char* text) {
  size_t n = strlen(text) + 1;
  char* copy = static_cast<char*>(vmAlloc(n));
  memcpy(copy, text, n);
  return copy;
}

int typeCodeElementSize(int typeCode) {
  switch (typeCode) {
    case T_BOOLEAN:
    case T_BYTE: return 1;
    case T_CHAR:
    case T_SHORT: return 2;
    case T_LONG:
    case T_DOUBLE: return 8;
    default: return 4;  // int, float, references
  }
}

uint32_t arrayBodySize(int typeCode, int32_t length) {
  // Three references take 3 * 4 + 4 = 16 bytes, while three chars take 6; the header is added by
  // allocArray.
  uint32_t bytes = uint32_t(length) * uint32_t(typeCodeElementSize(typeCode));
  if (typeCode == T_CLASS) bytes += 4;  // the element class after the last element
  return bytes;
}

// Returns zeroed storage for an object of `bytes` (header included) with the
// allocation word in front, or null with OutOfMemoryError pending (nothing
// pending when ee is null).
void* heapAllocate(ExecEnv* ee, uint64_t bytes) {
  uint64_t total = (bytes + 4 + 7) & ~uint64_t(7);
  // Tested before the loop so that the total is known to be bounded by the heap size when it is
  // added to start and narrowed to 32 bits.
  if (total > gVm->heapSize) {
    if (ee) throwObject(ee, gVm->outOfMemory);
    return nullptr;
  }
  uint32_t start = gVm->heapUsed.load();
  do {
    // A failed exchange reloads start with the value another thread stored, so the limit has to be
    // tested again on each round before retrying.
    if (uint64_t(start) + total > gVm->heapSize) {
      if (ee) throwObject(ee, gVm->outOfMemory);
      return nullptr;
    }
  } while (!gVm->heapUsed.compare_exchange_weak(start, start + uint32_t(total)));
  // Objects start 4 bytes into the block so that their data is 8-aligned.
  char* block = gVm->heapBase + start;
  *reinterpret_cast<uint32_t*>(block) = uint32_t(bytes) & kAllocSizeMask;
  return block + 4;
}

void* allocObject(ExecEnv* ee, ClassClass* cb) {
  if (cb->access & (ACC_INTERFACE | ACC_ABSTRACT)) {
    raiseByName(ee, "java/lang/InstantiationError", cb->name);
    return nullptr;
  }
  auto* o = static_cast<HObject*>(heapAllocate(ee, kObjectHeaderSize + cb->instance_size));
  if (!o) return nullptr;
  o->methods = cb->methodtable;
  o->locknflags = 0;
  return o;
}

void* allocArray(ExecEnv* ee, int typeCode, int32_t length) {
  if (length < 0) {
    raiseByName(ee, "java/lang/NegativeArraySizeException", std::to_string(length).c_str());
    return nullptr;
  }
  auto* a = static_cast<HObject*>(heapAllocate(ee, uint64_t(kObjectHeaderSize) + arrayBodySize(typeCode, length)));
  if (!a) return nullptr;
  // An array has no method table: the word that holds it in plain objects carries the length
  // instead, and the type word in locknflags tells the two apart.
  a->methods = reinterpret_cast<void*>(uintptr_t(length));
  a->locknflags = array_type_word(typeCode);
  return a;
}

void* allocObjectArray(ExecEnv* ee, ClassClass* elem, int32_t length) {
  void* a = allocArray(ee, T_CLASS, length);
  if (a) array_elem_class(a) = elem;
  return a;
}

void* allocMultiArray(ExecEnv* ee, ClassClass* arrayClass, int dims, const int32_t* lengths) {
  // The lengths are checked before anything is allocated, so {0, -1} raises although the outer
  // array would have no elements to fill.
  for (int i = 0; i < dims; ++i) {
    if (lengths[i] < 0) {
      raiseByName(ee, "java/lang/NegativeArraySizeException", std::to_string(lengths[i]).c_str());
      return nullptr;
    }
  }
  // No element class means a primitive array, where the recursion ends. For an int[][] with
  // lengths {2, 3}, the outer array gets two references and each recursive call makes an int array
  // of 3. With fewer dims than the class has, the innermost elements stay null.
  ClassClass* elem = arrayClass->elem_class;
  if (!elem) return allocArray(ee, arrayClass->type_code, lengths[0]);
  void* a = allocObjectArray(ee, elem, lengths[0]);
  if (!a || dims == 1) return a;
  for (int32_t i = 0; i < lengths[0]; ++i) {
    void* sub = allocMultiArray(ee, elem, dims - 1, lengths + 1);
    if (!sub) return nullptr;
    array_body<void*>(a)[i] = sub;
  }
  return a;
}

uint32_t objectSize(void* obj) { return *obj_alloc_word(obj) & kAllocSizeMask; }

ClassClass* objectClass(void* obj) {
  if (!obj_is_array(obj)) return static_cast<MethodTable*>(static_cast<HObject*>(obj)->methods)->classdescriptor;
  int type = obj_type_code(obj);
  if (type == T_CLASS) return arrayClassOf(nullptr, array_elem_class(obj));
  // An array allocated before anything named its class makes the class now.
  if (!gVm->primitiveArrays[type] && type >= T_BOOLEAN && type <= T_LONG) {
    static const char* const names[] = {"[Z", "[C", "[F", "[D", "[B", "[S", "[I", "[J"};
    // The names stand in type code order from T_BOOLEAN, so T_INT, 10, picks entry 10 - 4 = 6,
    // "[I". The table is read again after the lookup.
    findClass(nullptr, names[type - T_BOOLEAN]);
  }
  return gVm->primitiveArrays[type];
}

void* newString(ExecEnv* ee, const char16_t* chars, int32_t length) {
  void* value = allocArray(ee, T_CHAR, length);
  if (!value) return nullptr;
  memcpy(array_body<char16_t>(value), chars, sizeof(char16_t) * size_t(length));
  auto* s = static_cast<HString*>(allocObject(ee, gVm->classString));
  if (!s) return nullptr;
  s->value = value;
  s->offset = 0;
  s->count = length;
  return s;
}

std::u16string stringChars(void* string) {
  auto* s = static_cast<HString*>(string);
  if (!s->value) return {};
  return std::u16string(array_body<char16_t>(s->value) + s->offset, size_t(s->count));
}

std::u16string decodeUtf8(const char* text) {
  // Modified UTF-8 as class files hold it (also plain UTF-8 of the BMP).
  std::u16string chars;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    unsigned c = *p++;
    // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9. A zero character has to arrive as C0 80,
    // because a plain zero byte ends the loop. Testing p[0] and p[1] keeps a cut-off sequence from
    // reading past the terminator.
    if (c >= 0xE0 && p[0] && p[1]) {
      c = (c & 0x0F) << 12 | (p[0] & 0x3F) << 6 | (p[1] & 0x3F);
      p += 2;
    } else if (c >= 0xC0 && p[0]) {
      c = (c & 0x1F) << 6 | (p[0] & 0x3F);
      p += 1;
    }
    chars.push_back(char16_t(c));
  }
  return chars;
}

void* newStringUtf8(ExecEnv* ee, const char* text) {
  std::u16string chars = decodeUtf8(text);
  return newString(ee, chars.data(), int32_t(chars.size()));
}

std::string stringToUtf8(void* string) {
  std::string out;
  if (!string) return "null";
  for (char16_t c : stringChars(string)) {
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

void* findInterned(const char16_t* chars, size_t length) {
  std::lock_guard<std::mutex> lock(gVm->internLock);
  auto it = gVm->interned.find(std::u16string(chars, length));
  return it == gVm->interned.end() ? nullptr : it->second;
}

void* internString(ExecEnv* ee, void* string) {
  if (!string) return nullptr;
  std::u16string key = stringChars(string);
  // The lock covers both the search and the insertion, so two threads interning equal text get the
  // same object, the one that was entered first.
  std::lock_guard<std::mutex> lock(gVm->internLock);
  auto it = gVm->interned.find(key);
  if (it != gVm->interned.end()) return it->second;
  gVm->interned.emplace(std::move(key), string);
  return string;
}

}  // namespace jvm
