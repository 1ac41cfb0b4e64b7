// The facts of the array bound-check analyses: sets of array numbers as one
// 64-bit word (array j at bit 63 - j) and, per (index, array) pair, a range
// of offsets kept in a signed byte. A range that would leave the byte is not
// stored as another range: the fact is dropped and its check stays.
#pragma once

#include <cstdint>

namespace torvane {

constexpr int32_t kRangeLow = -128, kRangeHigh = 127;

inline bool rangeFits(int32_t v) { return v >= kRangeLow && v <= kRangeHigh; }
inline uint64_t arrayBit(int32_t j) { return uint64_t(1) << (63 - j); }

}  // namespace torvane
