// Edit codes and edit words: the edit-code table, the validation of an edit
// word literal, the length an edit gives a number (the user-defined codes 5-9
// asked of the host) and the editing of numeric values with an edit code.
// Internal to rpgcheck.
#pragma once

#include <cstdint>
#include <string>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/numconv.h"
#include "platform/win/exports.h"

namespace rpgcheck {

// The codes by index: 0 none, 1-16 1-4 A-D J-Q, 17 X, 18 Y, 19 Z, 20-24 5-9.
constexpr char kEditCodeTable[] = " 1234ABCDJKLMNOPQXYZ56789";
constexpr int kEditX = 17, kEditY = 18, kEditZ = 19, kEditUserFirst = 20;
// The index of a code character; 0 for a blank or a character not in the table.
PLAT_TEST_EXPORT int edit_code_index(char code);

// The parts of an edit word: body (through the last digit position), sign
// status and expansion lengths, the 1-based zero-suppression position and
// currency position (0 none), and the digit positions.
struct edit_word_description {
  int body = 0;
  int status = 0;
  int expansion = 0;
  int zero_suppress = 0;
  int currency = 0;
  int digits = 0;
};
constexpr int kEditWordMaxLength = 115, kEditWordMaxDigits = 30;

// Describes an edit word text; 0 when valid, else the message it earns
// (RNF6029 malformed, RNF6034 no or too many digit positions, RNF6040 too long).
PLAT_TEST_EXPORT std::uint32_t describe_edit_word(const std::string& text, char currency, edit_word_description& d);
// Validates a character literal as an edit word and keeps its description
// with the entry; with report, a fault is issued at span. 1 valid, 0 not.
int validate_edit_word(dict_entry* literal, bool report, const source_position& span);
// The description kept by validate_edit_word, or none.
const edit_word_description* validated_edit_word(const dict_entry* literal);

// The characters a number of `digits` with `decimals` takes edited with the
// code of `index`. Codes 5-9 are asked of the host; a failed request gives
// its messages (with report, at the current statement), sets *error to 1 and
// gives the unedited length.
PLAT_TEST_EXPORT std::uint32_t edited_length(std::uint32_t digits, int decimals, int index, bool report, int* error);
std::uint32_t edited_length_quiet(std::uint32_t digits, int decimals, int index);

// Edit options of format_with_edit_code.
struct edit_options {
  char fill = ' ';            // '*' asterisk fill, ' ' none, else a floating currency symbol
  char date_separator = '/';  // code Y; '&' prints a blank
  char decimal_format = ' ';  // 'J': a zero before the decimal point
  char decimal_point = '.';
  char thousands = ',';
};
// Edits `count` values that follow each other in source (each of its
// storage size: packed digits / 2 + 1, zoned one byte a digit, binary 2 bytes
// up to 5 digits else 4) into out, two blanks between values. 0, or
// kMsgPackedNotValid for a bad packed value; 1 for a code this routine does
// not edit (5-9, none) or a value too wide for an edit.
PLAT_TEST_EXPORT std::uint32_t format_with_edit_code(const std::uint8_t* source, const numeric_descriptor& value,
                                                     int count, std::string& out, char code,
                                                     const edit_options& options);

}  // namespace rpgcheck
