/*
 * Loads the library "ddsverify" on the first call and looks names up in it under one lock; a
 * failed load is remembered, so later calls return null without retrying.
 */
#include "forms/formworkspace/compilerlink.h"

#include <memory>
#include <mutex>

#include "platform/win/library.h"

namespace wscompiler {

void* entry(const char* name) {
  static std::mutex guard;
  static std::unique_ptr<plat::Library> library;
  static bool tried = false;
  std::lock_guard<std::mutex> lock(guard);
  if (!tried) {
    tried = true;
    try {
      library = std::make_unique<plat::Library>("ddsverify");
    } catch (...) {
      library.reset();
    }
  }
  if (!library) return nullptr;
  try {
    return library->proc(name);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace wscompiler
