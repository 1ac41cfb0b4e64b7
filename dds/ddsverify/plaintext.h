// Whether a line of workstation text reads the same in UTF-8.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ddstext {

// ASCII only, and no shift-out opening double-byte data: such a line is
// written and read as it stands. Eight bytes at a time, inline: every source
// line read and every listing line written passes here.
inline bool sameInUtf8(std::string_view text, char shiftOut) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  const std::uint64_t shifts = kOnes * static_cast<unsigned char>(shiftOut);
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time where the processor has the instructions.
  const __m128i shift16 = _mm_set1_epi8(shiftOut);
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, shift16)))) return false;
  }
#endif
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    const std::uint64_t x = word ^ shifts;  // a zero byte where a shift-out stands
    if ((word | ((x - kOnes) & ~x)) & kHigh) return false;
  }
  for (; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c >= 0x80 || p[i] == shiftOut) return false;
  }
  return true;
}

}  // namespace ddstext
