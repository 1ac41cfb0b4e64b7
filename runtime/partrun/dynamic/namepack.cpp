/*
 * Turns names into words of five characters each and back into text, and compares names character
 * by character. The packers share one loop and the comparisons another; each wrapper only chooses
 * the length limit and whether letters are folded. The folding must stay alike in pack and
 * foldChar, or two names could agree by their words and differ in the full comparison.
 */
#include "runtime/partrun/dynamic/namepack.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace partrun {

namespace {

void pack(const char* name, std::uint32_t* words, unsigned wordCount, bool fold) {
  for (unsigned i = 0; i < wordCount; ++i) words[i] = 0;
  if (!name) return;
  for (unsigned pos = 0; pos < wordCount * 5 && name[pos] != '\0'; ++pos) {
    int value = static_cast<unsigned char>(name[pos]);
    if (fold && value > 'Z') value -= 32;
    std::uint32_t& word = words[pos / 5];
    // 'A' counts as 1, so "AB" becomes 1 * 32 + 2 = 34. '@' counts as 0, which is why "@A" and "A"
    // both give 1.
    word = word * 32u + static_cast<std::uint32_t>(value - 64);
  }
}

char foldChar(char c, bool fold) {
  int value = static_cast<unsigned char>(c);
  if (fold && value > 'Z') value -= 32;
  return static_cast<char>(value);
}

bool sameName(const char* a, const char* b, unsigned limit, bool fold) {
  // Two null names are the same name; a null name and an empty one are not.
  if (!a || !b) return a == b;
  for (unsigned i = 0; i < limit; ++i) {
    if (foldChar(a[i], fold) != foldChar(b[i], fold)) return false;
    if (a[i] == '\0') return true;
  }
  return true;
}

}  // namespace

void packPartName(const char* name, std::uint32_t* word1, std::uint32_t* word2, std::uint32_t* word3,
                  std::uint32_t* word4) {
  std::uint32_t words[4];
  pack(name, words, 4, true);
  *word1 = words[0];
  *word2 = words[1];
  *word3 = words[2];
  *word4 = words[3];
}

void packAttributeName(const char* name, std::uint32_t* word1, std::uint32_t* word2) {
  std::uint32_t words[2];
  pack(name, words, 2, false);
  *word1 = words[0];
  *word2 = words[1];
}

char* unpackPartName(std::uint32_t word1, std::uint32_t word2) {
  std::string reversed;
  for (std::uint32_t word : {word2, word1}) {
    while (word != 0) {
      // The low five bits hold the last character, so the text comes out backwards: 34 gives 'B'
      // (2), then 34 >> 5 = 1 gives 'A'.
      reversed += static_cast<char>(64 + (word & 31u));
      if (word < 32) break;
      word >>= 5;
    }
  }
  if (reversed.empty()) return nullptr;
  char* text = static_cast<char*>(std::malloc(reversed.size() + 1));
  if (!text) return nullptr;
  for (std::size_t i = 0; i < reversed.size(); ++i) text[i] = reversed[reversed.size() - 1 - i];
  text[reversed.size()] = '\0';
  return text;
}

PackedPartName packedPartName(const char* name) {
  PackedPartName words{};
  pack(name, words.data(), 4, true);
  return words;
}

PackedAttributeName packedAttributeName(const char* name) {
  PackedAttributeName words{};
  pack(name, words.data(), 2, false);
  return words;
}

bool samePartName(const char* a, const char* b) { return sameName(a, b, 20, true); }

bool sameAttributeName(const char* a, const char* b) { return sameName(a, b, 10, false); }

}  // namespace partrun
