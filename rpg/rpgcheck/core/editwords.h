// Numeric text services of the literal analysis and the built-in folds:
// reading a decimal text into a double, the 23-character float edit text,
// and editing a zoned digit string with an analysed edit word.
#pragma once

#include <cstdint>
#include <string>
#include "platform/win/exports.h"

namespace rpgcheck {

// Reads the first `length` characters; end receives the offset of the first
// character that is not part of the number, or -1 when the whole text was read.
PLAT_TEST_EXPORT double parse_float_text(const char* text, int length, int* end);

constexpr int kFloatEditLength = 23;
// Sign, one digit, the decimal character, fifteen digits, "E", the exponent's
// sign and three digits; digits are cut, never rounded.
PLAT_TEST_EXPORT std::string format_float8(double value, char decimal);

struct digit_descriptor {
  std::uint32_t count;
  char form;  // "Z": zoned digits
  std::uint8_t decimals;
};

// The edit word's analysis: body, status and expansion lengths, and the
// zero-suppression and currency positions in the body (from 1, 0 none).
struct edit_word_analysis {
  int body;
  int status;
  int expansion;
  int zero_suppress;
  int currency;
};

// Edits the zoned digits (sign in the last digit) with the edit word; gives
// body + status + expansion characters.
PLAT_TEST_EXPORT std::string apply_edit_word(const std::string& word, const edit_word_analysis& analysis,
                                             const std::string& digits, const digit_descriptor& descriptor);

}  // namespace rpgcheck
