// A small design built in a fresh node space, and an allocator that refuses
// after a given number of requests: the fixtures of the node store's tests
// and of the design model's tests.
#pragma once

#include "forms/formworkspace/allocator.h"
#include "forms/formworkspace/formworkspace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace nodetest {

// Refuses every request after the first `grants` (a negative count grants all).
class RefusingAllocator {
 public:
  explicit RefusingAllocator(int grants) {
    remaining() = grants;
    ND_SetAllocator(&allocate);
  }
  ~RefusingAllocator() { ND_SetAllocator(nullptr); }
  RefusingAllocator(const RefusingAllocator&) = delete;
  RefusingAllocator& operator=(const RefusingAllocator&) = delete;

 private:
  static int& remaining() {
    static int count = -1;
    return count;
  }
  static void* allocate(size_t size) {
    if (remaining() == 0) return nullptr;
    if (remaining() > 0) --remaining();
    return std::malloc(size);
  }
};

inline void setName(char* target, const char* name) {
  size_t length = strnlen(name, ND_NAME_LEN - 1);
  std::memcpy(target, name, length);
  target[length] = '\0';
}

// file
//   RECA (fields FLDA, FLDB, FLDC; keyword CHECK(AB) at the record)
//   RECB (no fields)
struct Tree {
  ND_File* file = nullptr;
  ND_Record* recA = nullptr;
  ND_Record* recB = nullptr;
  ND_Field* fldA = nullptr;
  ND_Field* fldB = nullptr;
  ND_Field* fldC = nullptr;
  ND_Keyword* check = nullptr;

  Tree() {
    unsigned long rc = 99;
    file = SP_Crt(1u << 20, &rc, nullptr, nullptr, 0, 0, nullptr);
    EXPECT_NE(file, nullptr);
    if (!file) return;
    recA = addRecord(nullptr, "RECA");
    recB = addRecord(recA, "RECB");
    file->firstRecord = recA;
    fldA = addField(recA, nullptr, "FLDA");
    fldB = addField(recA, fldA, "FLDB");
    fldC = addField(recA, fldB, "FLDC");
    recA->recFields = fldA;
    check = static_cast<ND_Keyword*>(ND_Add(file, nullptr, NT_KEYWORD));
    check->token = TK_CHECK;
    check->kwdOwner = recA;
    recA->recKeywords = check;
  }
  ~Tree() { SP_Fre(file); }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  ND_Record* addRecord(ND_Record* after, const char* name) {
    auto* r = static_cast<ND_Record*>(ND_Add(file, after, NT_RECORD));
    setName(r->recName, name);
    return r;
  }
  ND_Field* addField(ND_Record* record, ND_Field* after, const char* name) {
    auto* f = static_cast<ND_Field*>(ND_Add(file, after, NT_FIELD));
    setName(f->fieldName, name);
    f->fieldRecord = record;
    return f;
  }
  uint32_t used() const { return file->workspace->used; }
};

}  // namespace nodetest
