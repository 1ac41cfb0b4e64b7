// Tests on a line of workstation text: whether it reads the same in UTF-8,
// whether a stretch of it is blank.
#pragma once

#include <bit>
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

// The index of the first apostrophe, '+', '-' or ')' in [from, to) of p;
// `to` when there is none. Sixteen at a time, the rest one by one.
inline int firstOfLiteralRunEnd(const char* p, int from, int to) {
  int i = from;
  const __m128i apostrophes = _mm_set1_epi8('\'');
  const __m128i pluses = _mm_set1_epi8('+');
  const __m128i minuses = _mm_set1_epi8('-');
  const __m128i parens = _mm_set1_epi8(')');
  for (; i + 16 <= to; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, apostrophes), _mm_cmpeq_epi8(v, pluses)),
                                     _mm_or_si128(_mm_cmpeq_epi8(v, minuses), _mm_cmpeq_epi8(v, parens)));
    if (const int mask = _mm_movemask_epi8(hit)) return i + __builtin_ctz(static_cast<unsigned>(mask));
  }
  for (; i < to; ++i) {
    const char c = p[i];
    if (c == '\'' || c == '+' || c == '-' || c == ')') return i;
  }
  return to;
}

// Copies a line-number text (at most 11 characters) and its terminator
// into a 12-character buffer; a missing text copies as "".
inline void copyLineNumber(char* target, const char* source) {
  std::size_t n = 0;
  if (source)
    for (; n < 11 && source[n]; ++n) target[n] = source[n];
  target[n] = 0;
}

// Copies a line-number text between two buffers of at least eight
// characters: a text shorter than eight is found and written in one word
// (its characters and terminator; the rest of the target stays as it was),
// a longer one character by character up to `size` - 1.
template <std::size_t N, std::size_t M>
inline void copyLineNumberText(char (&target)[N], const char (&source)[M]) {
  static_assert(N >= 8 && M >= 8, "line-number buffers hold at least eight characters");
  static_assert(std::endian::native == std::endian::little, "the word copy assumes little-endian order");
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  std::uint64_t word;
  std::memcpy(&word, source, sizeof word);
  // The lowest flagged byte is the first zero byte.
  if (const std::uint64_t zeros = (word - kOnes) & ~word & kHighs) {
    const int n = __builtin_ctzll(zeros) / 8;
    const std::uint64_t keep = n == 7 ? 0 : ~0ull << (8 * (n + 1));
    std::uint64_t old;
    std::memcpy(&old, target, sizeof old);
    const std::uint64_t out = (old & keep) | (word & ~keep);
    std::memcpy(target, &out, sizeof out);
    return;
  }
  constexpr std::size_t kLimit = (N < M ? N : M) - 1;
  std::size_t n = 0;
  for (; n < kLimit && source[n]; ++n) target[n] = source[n];
  target[n] = 0;
}

// Copies n bytes (at least one word of W, at most two) as two words that
// overlap: the first at the start, the second ending at the end.
template <typename W>
inline void copyEnds(char* to, const char* from, std::size_t n) {
  W head, tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
}

// Copies n bytes between buffers that do not overlap: sixteen a step and
// the last sixteen ending at the end, shorter runs by two overlapping
// words. For the short copies of a line (at most a few hundred bytes), for
// which a compiler that knows the bound would otherwise choose the string
// instructions, slow to start.
inline void copyBytes(char* to, const char* from, std::size_t n) {
  if (n >= 16) {
#if defined(__SSE2__)
    std::size_t i = 0;
    for (; i + 16 < n; i += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 16),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 16)));
#else
    std::memcpy(to, from, n);
#endif
    return;
  }
  if (n >= 8) {
    copyEnds<std::uint64_t>(to, from, n);
  } else if (n >= 4) {
    copyEnds<std::uint32_t>(to, from, n);
  } else if (n >= 2) {
    copyEnds<std::uint16_t>(to, from, n);
  } else if (n == 1) {
    *to = *from;
  }
}

// Copies `text` to `to` when it reads the same in UTF-8 (the test of
// sameInUtf8), testing and copying in one pass; false, with `to` partly
// written, when it does not. For lines written to the listing and kept by
// the reader.
[[gnu::always_inline]] inline bool copySameInUtf8(char* to, std::string_view text, char shiftOut) {
  const char* p = text.data();
  const std::size_t n = text.size();
#if defined(__SSE2__)
  if (n >= 16) {
    const __m128i shift16 = _mm_set1_epi8(shiftOut);
    std::size_t i = 0;
    // Thirty-two at a time with one test, then one more sixteen.
    for (; i + 32 <= n; i += 32) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
      const __m128i bad = _mm_or_si128(_mm_or_si128(a, _mm_cmpeq_epi8(a, shift16)),
                                       _mm_or_si128(b, _mm_cmpeq_epi8(b, shift16)));
      if (_mm_movemask_epi8(bad)) return false;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), a);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 16), b);
    }
    if (i + 16 <= n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      if (_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, shift16)))) return false;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), v);
      i += 16;
    }
    if (i < n) {
      // The rest by one more sixteen ending at the end of the text.
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16));
      if (_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, shift16)))) return false;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 16), v);
    }
    return true;
  }
#endif
  if (!sameInUtf8(text, shiftOut)) return false;
  if (n) std::memcpy(to, p, n);
  return true;
}

// The first and the last (up to) eight characters of a text of `length`
// characters, read as two words that overlap in a short text: no byte
// outside the text is read. Names are a few characters long, so those of
// up to sixteen are wholly in their two ends.
struct TextEnds {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
};
inline TextEnds textEnds(const char* text, std::size_t length) {
  TextEnds e;
  if (length >= 8) {
    std::memcpy(&e.head, text, 8);
    std::memcpy(&e.tail, text + length - 8, 8);
  } else if (length >= 4) {
    std::uint32_t a = 0, b = 0;
    std::memcpy(&a, text, 4);
    std::memcpy(&b, text + length - 4, 4);
    e.head = a;
    e.tail = b;
  } else {
    for (std::size_t i = 0; i < length; ++i) e.head |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  }
  return e;
}

// A short text's hash, from its length and its ends.
inline std::uint32_t hashOfEnds(const TextEnds& e, std::size_t length) {
  const std::uint64_t h = (e.head * 0x9E3779B97F4A7C15ull) ^ (e.tail + length) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<std::uint32_t>(h >> 32);
}

// The decimal digits of a value, written backwards so that they end just
// before `end`, two a step from a table of the pairs 00 to 99; gives where
// they start.
inline char* decimalDigitsBefore(char* end, unsigned long long value) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  while (value >= 100) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (value >= 10) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * value, 2);
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

}  // namespace ddstext
