// Calling a routine that may throw as compiled code calls it, under a
// registration record whose handler catches the throwers' exceptions and
// resumes the caller.
#pragma once

#include "jit/vmapi/jvmrecords.h"

#include <cstddef>
#include <cstdint>

// The chain release of synchronized frames called as the exception dispatch
// calls it: EAX the head cell, EDX the environment.
extern "C" void torvane_test_release_chain();

namespace torvane_test {

// A call of `routine` with EAX, ECX and EDX set, EBX and EDI marked and
// ESI pointing at this record, under a registration record of its own whose
// handler is `handler`.
struct ThrowCall {
  void* routine;
  uint32_t eax, ecx, edx;
  void* handler;
  // Where a catch resumes, and the call's return address (set by the caller).
  uint32_t resumeEip, resumeEsp, resumeEbp;
  uint32_t returnAddress;
  // After the call.
  uint32_t eaxAfter;
  uint32_t returned;
  uint32_t headAfter;
  uint32_t record;
  uint32_t ebxAfter, ediAfter;
};
static_assert(offsetof(ThrowCall, resumeEip) == 20 && offsetof(ThrowCall, returnAddress) == 32);
static_assert(offsetof(ThrowCall, record) == 48 && offsetof(ThrowCall, ediAfter) == 56);

// What the catching handler was handed.
struct Seen {
  int calls = 0;
  jvm::exception_record record{};
  jvm::x86_context context{};
  void* establisher = nullptr;
  bool dispatcherIsContext = false;
  uint8_t pendingKind = 0;
  void* pending = nullptr;
};
extern Seen gSeen;

// Runs the call with the catching handler; gSeen is reset first.
ThrowCall runCatching(void* routine, uint32_t eax = 0, uint32_t ecx = 0, uint32_t edx = 0);

}  // namespace torvane_test
