// The bound of a part's place and size, in pixels, shared by the design
// editor and the run time: the design editor sizes no designed window
// beyond it, and the run time clamps into it each position and size of a
// part's record it makes a window from (the record keeps its own), so no
// window is made larger than one the designer can make.
#pragma once

#include <algorithm>
#include <cstdint>

namespace controlkit {

inline constexpr std::int32_t kLargestExtent = 3000;

// `value` clamped to -kLargestExtent .. kLargestExtent.
constexpr std::int32_t boundedExtent(std::int32_t value) {
  return std::clamp(value, -kLargestExtent, kLargestExtent);
}

}  // namespace controlkit
