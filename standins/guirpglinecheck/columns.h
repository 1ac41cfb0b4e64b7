// The fields of a calculation line and the small text helpers the checks of
// this language's operations share.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

#include "standins/guirpglinecheck/actions.h"

namespace guirpg::columns {

struct Field {
  int first;  // 1-based columns
  int last;
};
constexpr Field kLevel{7, 8};
constexpr Field kConditioning{9, 11};
constexpr Field kFactor1{12, 25};
constexpr Field kOpcode{26, 35};
constexpr Field kFactor2{36, 49};
constexpr Field kResult{50, 63};
constexpr Field kLength{64, 68};
constexpr Field kDecimals{69, 70};
constexpr Field kIndicators{71, 76};
constexpr Field kExtendedFactor2{36, 80};

inline std::string_view of(std::string_view line, Field f) {
  const std::size_t from = static_cast<std::size_t>(f.first - 1);
  if (line.size() <= from) return {};
  return line.substr(from, std::min<std::size_t>(line.size() - from, f.last - f.first + 1));
}

inline bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

inline std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// `text` is `word` (upper case) in any case.
inline bool sameWord(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

inline Finding at(std::uint16_t number, Field f) {
  return {number, static_cast<std::uint16_t>(f.first - 1), static_cast<std::uint16_t>(f.last - f.first + 1)};
}

// A calculation line that is not a comment, directive or SQL line.
inline bool isCalculation(std::string_view line) {
  if (line.size() < 7) return false;
  if (line[5] != 'C' && line[5] != 'c') return false;
  return line[6] != '*' && line[6] != '/' && line[6] != '+';
}

// The operation code without its extender, and whether one follows.
inline std::string_view opcodeWord(std::string_view line, bool* extender) {
  const std::string_view field = trimmed(of(line, kOpcode));
  const std::size_t paren = field.find('(');
  *extender = paren != std::string_view::npos;
  return *extender ? trimmed(field.substr(0, paren)) : field;
}

}  // namespace guirpg::columns
