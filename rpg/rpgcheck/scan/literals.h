// Literal and special-word tokens: the readers of character, hexadecimal,
// graphic, UCS-2, date, time, timestamp and numeric literals and of the words
// after an asterisk, with their checks and repairs; and the numeric helpers.
#pragma once

#include <cstdint>
#include <string>

#include "rpg/rpgcheck/core/dictionary.h"
#include "platform/win/exports.h"

namespace rpgcheck {

// The member of a literal entry (types 13 to 21).
struct literal_member {
  std::uint32_t value_length;  // characters, bytes, digits
  std::uint16_t digits;        // numeric: significant digits (mantissa digits of a float)
  std::uint16_t decimals;
  std::uint8_t marks;
  std::uint8_t kind_marks;     // *ALL forms: the literal's kind and digit marks
  std::uint16_t significant;   // numeric: digits after leading zeros are dropped (at least 1)
  std::uint8_t fits;           // numeric: kFitSigned/kFitUnsigned bits per integer width
  std::uint8_t integer_marks;  // numeric: kLitInteger, kLitUnsigned, kLitAnalysed
  double value;                // float literals; the value of a numeric literal
  std::uint32_t words[2];      // numeric: the 64-bit integer value (high, low) when it fits one
};
static_assert(sizeof(literal_member) <= 32, "fits the generic member of a literal entry");
constexpr std::uint8_t kLitNegative = 0x01, kLitZero = 0x02, kLitOne = 0x04, kLitFloat = 0x08,
                       kLitDouble = 0x10, kLitSingle = 0x20;
constexpr std::uint8_t kLitInteger = 0x01, kLitUnsigned = 0x02, kLitAnalysed = 0x04;
// The fit marks of the integer widths 3, 5, 10 and 20 (index 0 to 3).
constexpr std::uint8_t kFitSigned(int width_index) { return static_cast<std::uint8_t>(0x01u << (2 * width_index)); }
constexpr std::uint8_t kFitUnsigned(int width_index) { return static_cast<std::uint8_t>(0x02u << (2 * width_index)); }
constexpr int kIntegerWidths[4] = {3, 5, 10, 20};
constexpr std::uint8_t kAllChar = 0x01, kAllHex = 0x02, kAllGraphic = 0x04, kAllUcs2 = 0x08,
                       kAllDigits = 0x10, kAllZeros = 0x20;

inline literal_member& literal_of(dict_entry* e) { return *static_cast<literal_member*>(e->member()); }

// The data a named constant stands for: its class (1 numeric, 2 character,
// 3 graphic, 9 UCS-2), its length (digits, or characters) and decimals.
// False for a constant without a value or with a figurative one.
struct constant_attributes {
  int data_class = 0;
  std::uint32_t length = 0;
  int decimals = 0;
  bool is_float = false;
};
bool constant_value_attributes(dict_entry* constant, constant_attributes& out);

// Kinds of the special-word table.
enum special_kind : int {
  kSpecialAll = 0, kSpecialDataName = 3, kSpecialSubroutine = 4, kSpecialEntry = 6,
  kSpecialFigurative = 21, kSpecialValue = 22, kSpecialFormat = 24,
};
struct special_word {
  const char* name;
  int kind;
  int number;
  std::uint32_t flags;
  // A figurative constant's one character and its UCS-2 value (-1: none).
  int character = -1;
  int ucs2 = -1;
};
// The word after "*" (upper case), or none.
PLAT_TEST_EXPORT const special_word* find_special_word(const std::string& word);
PLAT_TEST_EXPORT std::size_t special_word_table_size();
constexpr int kSpecialWordCount = 154;
// Special values the scanner gives itself.
constexpr int kSpecialMessageId = 18;
constexpr int kSpecialLoneAsterisk = 19;
constexpr int kFigurativeAllLiteral = 9;

// The compilation's date and time formats for typed literals and its
// decimal point (set by the control specification; *ISO and "." at start).
struct literal_defaults {
  int date_format;
  unsigned char date_separator;
  int time_format;
  unsigned char time_separator;
  char decimal_point;
};
PLAT_TEST_EXPORT literal_defaults& compilation_literal_defaults();
PLAT_TEST_EXPORT void reset_literal_defaults();

// The float range check of a numeric literal text: 1 valid (fits double),
// 0 out of range; fits_single tells whether single precision holds it.
int check_float_literal(const std::string& text, bool* fits_single, bool* is_zero);

// The one-time analysis of a numeric literal from its text: significant
// digits, the integer widths that hold it, its integer value words.
PLAT_TEST_EXPORT void analyse_numeric_literal(dict_entry* literal);
// The fit marks of a whole digit text (no leading zeros) of a literal, by a
// text comparison with each width's limit.
PLAT_TEST_EXPORT std::uint8_t classify_integer_fit(const std::string& significant, bool negative, int decimals);
// A hexadecimal literal of at most 16 digits as the analysed numeric literal
// of its unsigned value; none for others.
PLAT_TEST_EXPORT dict_entry* hex_literal_number(dict_entry* literal);
// True when some fit mark of the kind is set.
inline bool literal_is_integer(const literal_member& m) { return (m.integer_marks & kLitInteger) != 0; }
inline bool literal_is_unsigned(const literal_member& m) { return (m.integer_marks & kLitUnsigned) != 0; }

// Numeric helpers.
// The value of a decimal text and the count of characters left unread.
PLAT_TEST_EXPORT long double parse_decimal_value(const char* text, int length, int* left);
PLAT_TEST_EXPORT void split_unsigned_value(long double value, std::uint32_t words[2]);
PLAT_TEST_EXPORT void split_signed_value(long double value, std::uint32_t words[2]);
// Start position (from 1) moved to the field's alignment.
PLAT_TEST_EXPORT std::uint32_t align_position(dict_entry* entry, std::uint32_t start, bool align);

// Ends a literal cut at its limit at a double-byte boundary: text is the
// literal's text of text_length bytes, its last byte the one that passed the
// limit (a double-byte character taken whole), whose value has value_length
// bytes. Shift characters written are the stored ones (0x1F shift-in).
// kCutCharLiteral for a character literal; kinds 1 and 2 cut a whole
// one-character section (1) or close without a shift-in (2).
constexpr int kCutCharLiteral = 0;
void cut_literal_end(char* text, int& text_length, int& value_length, int kind);

}  // namespace rpgcheck
