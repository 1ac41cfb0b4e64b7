// Tests on a line of workstation text: whether it reads the same in UTF-8,
// whether a stretch of it is blank.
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
  // Sixteen bytes at a time where the processor has the instructions; the
  // rest of a longer text by one more sixteen ending at its end (the test
  // holds for every byte, so a byte seen twice does no harm).
  const __m128i shift16 = _mm_set1_epi8(shiftOut);
  if (n >= 16) {
    for (; i + 16 <= n; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      if (_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, shift16)))) return false;
    }
    if (i < n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16));
      if (_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, shift16)))) return false;
    }
    return true;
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

// Only blanks in the n characters at p: eight at a time, the rest of a
// longer stretch by one more eight ending at its end.
inline bool allBlank(const char* p, std::size_t n) {
  constexpr std::uint64_t kBlanks8 = 0x2020202020202020ull;
  if (n < 8) {
    for (std::size_t i = 0; i < n; ++i)
      if (p[i] != ' ') return false;
    return true;
  }
  std::uint64_t word;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::memcpy(&word, p + i, sizeof word);
    if (word != kBlanks8) return false;
  }
  if (i < n) {
    std::memcpy(&word, p + n - 8, sizeof word);
    if (word != kBlanks8) return false;
  }
  return true;
}

// The index of the first character in [from, to) of p that is not a blank;
// `to` when all are blank. Eight at a time.
inline int firstNonBlank(const char* p, int from, int to) {
  constexpr std::uint64_t kBlanks8 = 0x2020202020202020ull;
  int i = from;
  for (; i + 8 <= to; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    if (word != kBlanks8) break;
  }
  for (; i < to; ++i)
    if (p[i] != ' ') return i;
  return to;
}

// The index of the last character in [from, to) of p that is not a blank;
// -1 when all are blank. Eight at a time from the end.
inline int lastNonBlank(const char* p, int from, int to) {
  constexpr std::uint64_t kBlanks8 = 0x2020202020202020ull;
  int i = to;
  while (i - 8 >= from) {
    std::uint64_t word;
    std::memcpy(&word, p + i - 8, sizeof word);
    if (word != kBlanks8) break;
    i -= 8;
  }
  for (--i; i >= from; --i)
    if (p[i] != ' ') return i;
  return -1;
}

}  // namespace ddstext
