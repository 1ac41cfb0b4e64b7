// Calling the run-time library as compiled code does: a registration record
// of the compiled-code kind (the environment word before it, the
// synchronized-frame chain as its third word) and a compiled frame whose
// synchronized node slots lie below EBP.
#pragma once

#include "jit/vmapi/jvmrecords.h"
#include "standins/jvm/seh.h"

#include <cstddef>
#include <cstdint>

namespace torvane_test {

// The record the machine's invoker of compiled code lays down.
struct CompiledRecord {
  jvm::ExecEnv* env;
  jvm::exception_registration reg;
  void* chain = nullptr;
};

inline int passOnHandler(jvm::exception_record*, void*, jvm::x86_context*, void*) {
  return jvm::ExceptionContinueSearch;
}

// Installs a compiled-code record for the life of the object.
class ScopedCompiledRecord {
 public:
  explicit ScopedCompiledRecord(jvm::ExecEnv* ee, jvm::exception_handler_t handler = &passOnHandler) {
    record.env = ee;
    jvm::pushRegistration(&record.reg, handler);
  }
  ~ScopedCompiledRecord() { jvm::popRegistration(&record.reg); }
  ScopedCompiledRecord(const ScopedCompiledRecord&) = delete;
  ScopedCompiledRecord& operator=(const ScopedCompiledRecord&) = delete;
  CompiledRecord record;
};

}  // namespace torvane_test
