// Date, time and timestamp formats (the format numbers, words, separators,
// value lengths and part layouts) and the checks, comparisons and limit
// values of date, time and timestamp texts.
#pragma once

#include <cstdint>
#include <string>

#include "rpg/rpgcheck/core/dictionary.h"
#include "platform/win/exports.h"

namespace rpgcheck {

// Format numbers.
enum datetime_format : std::uint8_t {
  FMT_ISO = 9, FMT_USA = 10, FMT_EUR = 11, FMT_JIS = 12, FMT_MDY = 13, FMT_DMY = 14, FMT_YMD = 15,
  FMT_JUL = 16, FMT_HMS = 17, FMT_ISO0 = 18, FMT_USA0 = 19, FMT_EUR0 = 20, FMT_JIS0 = 21, FMT_MDY0 = 22,
  FMT_DMY0 = 23, FMT_YMD0 = 24, FMT_JUL0 = 25, FMT_HMS0 = 26, FMT_JOBRUN = 27, FMT_JOBRUN0 = 28,
  FMT_CYMD = 29, FMT_CYMD0 = 30, FMT_CMDY = 31, FMT_CMDY0 = 32, FMT_CDMY = 33, FMT_CDMY0 = 34,
  FMT_LONGJUL = 35, FMT_LONGJUL0 = 36, FMT_NONE = 37,
};

constexpr unsigned char kNoSeparator = 0xFF;
// Data classes of date, time and timestamp values.
constexpr int kClassDate = 5;
constexpr int kClassTime = 6;
constexpr int kClassTimestamp = 7;

// The member of a date/time format word entry (type 24).
struct format_word_member {
  std::uint8_t format;
  std::uint8_t flags;
  unsigned char written_separator;  // 0 none, 0xFF no-separator variant
  unsigned char date_separator;
  unsigned char time_separator;
};
constexpr std::uint8_t kWordDate = 0x01, kWordDateSepValid = 0x02, kWordTime = 0x04, kWordTimeSepValid = 0x08,
                       kWordNoSeparator = 0x10, kWordCenturyGroup = 0x20;

PLAT_TEST_EXPORT unsigned char default_date_sep(int format);
unsigned char default_time_sep(int format);
PLAT_TEST_EXPORT int date_length(int format, unsigned char separator);
PLAT_TEST_EXPORT int time_length(int format, unsigned char separator);
int timestamp_length(int format, unsigned char separator);
PLAT_TEST_EXPORT int value_length(int data_class, int format, unsigned char separator);
PLAT_TEST_EXPORT int value_length_jobrun(int data_class, int format, unsigned char separator);
int date_numeric_digits(int format);
int time_numeric_digits(int format);
int timestamp_numeric_digits();
int numeric_digits(int data_class, int format);

// Positions (from 0) and lengths of the three parts of a value, and the
// positions of its two separators; -1 where absent.
struct format_layout {
  int format;
  int position[3];
  int length[3];
  int separator[2];
};
// Fills layout for the class and format; a format without a row leaves it.
PLAT_TEST_EXPORT void format_layout_of(int data_class, int format, format_layout& layout);
PLAT_TEST_EXPORT int base_of_no_sep_format(int format);
bool is_no_separator_format(int format);
bool is_century_group(int format);
bool separator_may_follow(int format);
// The format word ("*ISO"), or "UNDEF".
PLAT_TEST_EXPORT std::string format_name_text(int format);
// The word and its separator ("&" for a blank; none for 0 and 0xFF).
PLAT_TEST_EXPORT std::string date_format_text(int format, unsigned char separator);

// 1 valid, 2 blank (default taken), 3 no separator allowed, 4 wrong
// separator (default taken, message issued when given).
PLAT_TEST_EXPORT int check_date_separator(int format, unsigned char c, std::uint32_t message, const source_position& at,
                                          unsigned char* out);
PLAT_TEST_EXPORT int check_time_separator(int format, unsigned char c, std::uint32_t message, const source_position& at,
                                          unsigned char* out);

// Messages a format parameter check issues; 0 leaves the case unchecked.
struct format_param_messages {
  std::uint32_t not_format;
  std::uint32_t bad_separator;
  std::uint32_t century_group;
  std::uint32_t no_separator;
};
void check_date_format_param(dict_entry* entry, const source_position& at, const format_param_messages& m,
                             int* format, unsigned char* separator);
// The same for a format word read from text (none when the text is no
// format word).
void check_format_word(bool for_date, const format_word_member* word, const source_position& at,
                       const format_param_messages& m, int* format, unsigned char* separator);
void check_time_format_param(dict_entry* entry, const source_position& at, const format_param_messages& m,
                             int* format, unsigned char* separator);
// A format in fixed columns (width 4 or 5); the defaults are the
// compilation's. 1 valid, 2 blank, 3 invalid, 4 wrong separator.
PLAT_TEST_EXPORT int parse_date_format_field(const char* text, int width, std::uint32_t message,
                                             const source_position& at, int default_format,
                                             unsigned char default_separator, int* format, unsigned char* separator);
PLAT_TEST_EXPORT int parse_time_format_field(const char* text, int width, std::uint32_t message,
                                             const source_position& at, int default_format,
                                             unsigned char default_separator, int* format, unsigned char* separator);

// Fills a format word entry from its word number and the character after the
// word (0 when none): gives whether that character was taken as separator.
PLAT_TEST_EXPORT bool fill_format_word(format_word_member& word, int format, std::uint32_t word_flags,
                                       unsigned char following);
// 1 suits, 3 wrong format, 4 wrong separator.
PLAT_TEST_EXPORT int format_suits_class(const format_word_member& word, int data_class);

// Durations: the special-word numbers 11 (*MSECONDS) to 17 (*YEARS).
enum duration_word : int { kDurMSeconds = 11, kDurSeconds, kDurMinutes, kDurHours, kDurDays, kDurMonths, kDurYears };
PLAT_TEST_EXPORT int duration_suits_class(int duration, int data_class);
PLAT_TEST_EXPORT int duration_digits(int duration, int format);
// Class and internal format of a data-type letter; 1 known, 3 unknown.
PLAT_TEST_EXPORT int data_type_letter_class(char letter, int* data_class, int* format);

// Values.
struct parsed_date {
  int year = 0, month = 0, day = 0, year_written = 0, day_written = 0;
  bool leap = false;
};
struct parsed_time {
  int hour = 0, minute = 0, second = 0, hour_written = 0;
};
struct parsed_timestamp {
  parsed_date date;
  parsed_time time;
  std::uint32_t microseconds = 0;
};
PLAT_TEST_EXPORT int parse_date_parts(const std::string& text, parsed_date& out, const format_layout& layout);
PLAT_TEST_EXPORT int parse_time_parts(const std::string& text, parsed_time& out, const format_layout& layout);
int parse_timestamp_parts(const std::string& text, parsed_timestamp& out);
PLAT_TEST_EXPORT int check_date_text(const std::string& text, int format, unsigned char separator, int expected_length);
int check_time_text(const std::string& text, int format, unsigned char separator, int expected_length);
int check_timestamp_text(const std::string& text, int format, unsigned char separator, int expected_length);
PLAT_TEST_EXPORT int check_datetime_text(const std::string& text, int data_class, int format, unsigned char separator,
                                         int expected_length);
// 1 when the first value is later, -1 when earlier, 0 when equal.
PLAT_TEST_EXPORT int compare_datetime_text(const std::string& first, int data_class, int format1,
                                           unsigned char separator1, const std::string& second, int format2,
                                           unsigned char separator2);
PLAT_TEST_EXPORT std::string lowest_value_text(int data_class, int format, unsigned char separator);
PLAT_TEST_EXPORT std::string highest_value_text(int data_class, int format, unsigned char separator);
// A date (time) text of one format and separator written in another: 1
// with out set, 3 when the source is no value of its format.
int convert_to_date(const std::string& source, int format, unsigned char separator, std::string& out,
                    int target_format, unsigned char target_separator);
int convert_to_time(const std::string& source, int format, unsigned char separator, std::string& out,
                    int target_format, unsigned char target_separator);
// Checks the source (against the expected length when not 0) and, when it
// is valid, gives its value in the target's class, format and separator;
// a source of another class gives the target's lowest value. The check
// result; out is left alone when the source is invalid.
int convert_datetime_text(const std::string& source, int source_class, int format, unsigned char separator,
                          int expected_length, std::string& out, int target_class, int target_format,
                          unsigned char target_separator);
// The same, copying the text as it is when source and target agree in
// class, format, separator and length.
int copy_or_convert_datetime(const std::string& source, int source_class, int format, unsigned char separator,
                             int source_length, std::string& out, int target_class, int target_format,
                             unsigned char target_separator, int target_length);

}  // namespace rpgcheck
