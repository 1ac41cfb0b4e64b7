// Hand-assembled callers for the run-time routines: machine code laid down
// in executable memory and run the way compiled code runs.
#pragma once

#include "jit/torvane/vm/jitrt.h"
#include "standins/jvm/execmem.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Calls code with EBX, ESI, EDI and EBP kept; answers its EAX.
extern "C" uint32_t torvane_test_run_code(const void* code);

namespace torvane_test {

// Machine code laid down in executable memory.
class Code {
 public:
  Code() : start_(static_cast<uint8_t*>(jvm::execAlloc(256))), p_(start_) {}
  ~Code() { jvm::execFree(start_); }
  Code(const Code&) = delete;
  Code& operator=(const Code&) = delete;
  uint8_t* here() const { return p_; }
  uint8_t* start() const { return start_; }
  void byte(uint8_t b) { *p_++ = b; }
  void word(uint32_t w) {
    memcpy(p_, &w, 4);
    p_ += 4;
  }
  // mov reg, imm32 (0 EAX, 1 ECX, 2 EDX, 3 EBX, 7 EDI)
  void mov(int reg, uint32_t imm) {
    byte(uint8_t(0xB8 + reg));
    word(imm);
  }
  void mov(int reg, const void* p) { mov(reg, uint32_t(uintptr_t(p))); }
  void push(uint32_t imm) {
    byte(0x68);
    word(imm);
  }
  void push(const void* p) { push(uint32_t(uintptr_t(p))); }
  // A five-byte call; answers its address.
  uint8_t* call(const void* target) {
    uint8_t* at = p_;
    byte(0xE8);
    word(uint32_t(uintptr_t(target) - uintptr_t(p_ + 4)));
    return at;
  }
  // A five-byte jump; answers its address.
  uint8_t* jmp(const void* target) {
    uint8_t* at = p_;
    byte(0xE9);
    word(uint32_t(uintptr_t(target) - uintptr_t(p_ + 4)));
    return at;
  }
  void fldDouble(const double* d) { byte(0xDD), byte(0x05), word(uint32_t(uintptr_t(d))); }
  void fldFloat(const float* f) { byte(0xD9), byte(0x05), word(uint32_t(uintptr_t(f))); }
  void fstpDouble(double* d) { byte(0xDD), byte(0x1D), word(uint32_t(uintptr_t(d))); }
  void ret() { byte(0xC3); }
  // Where the call or jump at `site` leads now.
  static const void* target(const uint8_t* site) {
    int32_t disp;
    memcpy(&disp, site + 1, 4);
    return reinterpret_cast<const void*>(uintptr_t(site) + 5 + uintptr_t(disp));
  }

 private:
  uint8_t* start_;
  uint8_t* p_;
};

constexpr int EAX = 0, ECX = 1, EDX = 2, EBX = 3, EDI = 7;

// Runs the code on this thread and a second one released together; answers
// each one's EAX.
std::array<uint32_t, 2> raceThrough(const void* code);

// The access letters of the mapping that holds `p` ("rw-", "r-x", "rwx"),
// as the process's memory map lists them; empty when no mapping holds it.
std::string mappingAccess(const void* p);

// The instruction texts of a code listing (the text before each line's
// "; ", blanks trimmed), in order.
std::vector<std::string> listedInstructions(const std::string& listing);

// The mnemonics the system's disassembler reads from the code, in order.
std::vector<std::string> disassembledMnemonics(const uint8_t* code, size_t length);

inline void* helper(int slot) { return reinterpret_cast<void*>(uintptr_t(torvane::jit_helper_table[slot])); }

}  // namespace torvane_test
