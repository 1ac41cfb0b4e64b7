// Names packed five bits a character into 32-bit words: part type names
// (four words, 20 characters, letters folded to upper case) and attribute
// names (two words, 10 characters, as written). Different names may pack
// alike (a digit or '@' carries into the next character's bits), so every
// lookup by packed words compares the full name as well.
#pragma once

#include <array>
#include <cstdint>

#include "platform/win/exports.h"

namespace partrun {

using PackedPartName = std::array<std::uint32_t, 4>;
using PackedAttributeName = std::array<std::uint32_t, 2>;

PLAT_TEST_EXPORT void packPartName(const char* name, std::uint32_t* word1, std::uint32_t* word2,
                                   std::uint32_t* word3, std::uint32_t* word4);
PLAT_TEST_EXPORT void packAttributeName(const char* name, std::uint32_t* word1, std::uint32_t* word2);
// The characters of two packed words, malloc'ed (the caller frees), or null
// when both words are 0.
PLAT_TEST_EXPORT char* unpackPartName(std::uint32_t word1, std::uint32_t word2);

PLAT_TEST_EXPORT PackedPartName packedPartName(const char* name);
PLAT_TEST_EXPORT PackedAttributeName packedAttributeName(const char* name);

// True when `a` and `b` name the same part type: the same characters up to
// the 20th, letters in either case.
PLAT_TEST_EXPORT bool samePartName(const char* a, const char* b);
// True when `a` and `b` name the same attribute: the same characters up to
// the 10th, case counting.
PLAT_TEST_EXPORT bool sameAttributeName(const char* a, const char* b);

}  // namespace partrun
