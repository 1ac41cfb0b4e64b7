// Class-file bytes written by hand, for the shapes javac no longer writes
// (old versions, subroutines): big-endian words and constant-pool texts.
#pragma once

#include "jit/vmapi/jvmrecords.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace jvm_test {

struct class_bytes {
  std::vector<uint8_t> b;
  void u1(int v) { b.push_back(uint8_t(v)); }
  void u2(int v) { u1(v >> 8), u1(v); }
  void u4(uint32_t v) { u2(int(v >> 16)), u2(int(v & 0xFFFF)); }
  void utf8(const char* text) {
    u1(jvm::CONSTANT_Utf8);
    u2(int(strlen(text)));
    for (const char* p = text; *p; ++p) u1(*p);
  }
  void append(const std::vector<uint8_t>& bytes) { b.insert(b.end(), bytes.begin(), bytes.end()); }
};

}  // namespace jvm_test
