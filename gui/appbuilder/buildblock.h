// The build block: a named shared block of two 32-bit words that the builder,
// its status window and the make launcher share. Word 0 is the stop request
// (the window writes 1), word 1 the build result (the launcher writes the
// make's exit code).
#pragma once

#include <atomic>
#include <cstdint>
#include "platform/win/sharedmemory.h"

namespace appbuilder {

inline constexpr std::size_t kBuildBlockSize = 8;

inline std::atomic_ref<std::uint32_t> buildBlockWord(const plat::SharedMemory& block, int index) {
  return std::atomic_ref<std::uint32_t>(static_cast<std::uint32_t*>(block.data())[index]);
}
inline std::atomic_ref<std::uint32_t> stopRequest(const plat::SharedMemory& block) {
  return buildBlockWord(block, 0);
}
inline std::atomic_ref<std::uint32_t> buildResult(const plat::SharedMemory& block) {
  return buildBlockWord(block, 1);
}

}  // namespace appbuilder
