// Argument words and results of the boot library's native methods.
#pragma once

#include "standins/jvm/vm.h"

#include <bit>

namespace jvm::native {

inline void* ref(uint32_t w) { return reinterpret_cast<void*>(uintptr_t(w)); }
inline uint64_t refResult(const void* p) { return uint32_t(uintptr_t(p)); }
inline double argDouble(const uint32_t* a) { return std::bit_cast<double>(slotsToU64(a)); }
inline uint64_t doubleResult(double d) { return std::bit_cast<uint64_t>(d); }

}  // namespace jvm::native
