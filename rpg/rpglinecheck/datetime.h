// Date, time and timestamp format words, their separators, and the values
// of date, time and timestamp literals.
#pragma once

#include <cstdint>

#include "rpg/rpglinecheck/checkstate.h"
#include "platform/win/exports.h"

namespace rlc {

// Format-word codes (also the codes of these words in the scanner).
constexpr std::uint16_t kFormatNone = 42;     // a blank text
constexpr std::uint16_t kNotAFormat = 43;
constexpr std::uint8_t kFormatDateKind = 0x20;
constexpr std::uint8_t kFormatTimeKind = 0x40;
constexpr std::uint8_t kFormatTimestampKind = 0x80;

struct format_word_match {
  std::uint16_t code;
  int length;  // characters matched; one less than the text with a trailing separator
  bool zero_form;
  bool century_form;
  std::uint8_t kinds;
};
PLAT_TEST_EXPORT format_word_match find_format_word(const char* text, int length);

// Separator checks: 0 accepted, 1 blank (the default separator), 2 not a
// format of this kind, 3 not accepted (with the message when not 0).
PLAT_TEST_EXPORT int check_date_separator(std::uint16_t code, char separator, std::uint16_t message, int start,
                                          int length);
PLAT_TEST_EXPORT int check_time_separator(std::uint16_t code, char separator, std::uint16_t message, int start,
                                          int length);
char default_date_separator(std::uint16_t code);
char time_separator(std::uint16_t code);

// Messages of the format checks; 0: the step gives no message and is not
// checked.
struct format_messages {
  std::uint16_t not_format;    // a: not a format of this kind
  std::uint16_t separator;     // d: a separator not accepted
  std::uint16_t century;       // e: a century form
  std::uint16_t zero;          // f: a zero form
  std::uint16_t no_separator;  // g: a separator or zero form not allowed here
  std::uint16_t only_two_digit;  // h: only *MDY, *DMY, *YMD allowed
};
// Results: 0 valid, 1 blank, 2 reported, 3 separator not accepted, 4 not a
// date format (no message asked for). `separator` is the trailing one or
// the format's default.
PLAT_TEST_EXPORT int check_date_format(const char* text, int length, const source_pos& where, const format_messages& m,
                                       std::uint16_t& format, char& separator);
PLAT_TEST_EXPORT int check_time_format(const char* text, int length, const source_pos& where, const format_messages& m,
                                       std::uint16_t& format, char& separator);
// Messages: a not *ISO or *ISO0, d a zero form, e a trailing separator.
PLAT_TEST_EXPORT int check_timestamp_format(const char* text, int length, const source_pos& where, std::uint16_t a,
                                            std::uint16_t d, std::uint16_t e, std::uint16_t& format, char& separator);

// A format from fixed columns: blank gives code 43 and result 1; leading
// blanks are message 95 over the field.
PLAT_TEST_EXPORT int read_date_format(int column, int width, const format_messages& m, std::uint16_t& format,
                                      char& separator);
PLAT_TEST_EXPORT int read_time_format(int column, int width, const format_messages& m, std::uint16_t& format,
                                      char& separator);

// The data-type letter of a definition or input field: its class and
// storage form; 0 valid, 2 a width other than 1 or an unknown letter (with
// the message when not 0).
PLAT_TEST_EXPORT int read_data_type(int column, int width, std::uint16_t message, int& data_class, int& form);

// The length a date, time or timestamp field of the format must have
// (`separator` false: the format is written without one); a date or time
// field without a format (code 42) accepts several lengths.
PLAT_TEST_EXPORT bool date_length_valid(std::uint16_t code, bool separator, int length);
PLAT_TEST_EXPORT bool time_length_valid(std::uint16_t code, bool separator, int length);
PLAT_TEST_EXPORT int timestamp_length(std::uint16_t code, bool separator);

// The statement's literal state, cleared before each statement check.
void clear_rejected_formats();
// True when the literal's text (between its quotes) is a valid value; a
// date or time literal must also suit a format that every earlier literal
// of its kind in the statement suits.
bool date_literal_valid(const char* text, int length);
bool time_literal_valid(const char* text, int length);
bool timestamp_literal_valid(const char* text, int length);

}  // namespace rlc
