// Date, time and timestamp formats and values.
#include <gtest/gtest.h>

#include "rpg/rpgcheck/core/datetime.h"

namespace datetime_test {
namespace {

using namespace rpgcheck;

// The result is 1 for a value that stands and 3 for one that is refused. The rows sit on calendar
// edges: 2000 is divisible by 400 and has a 29 February, 1900 is not and has none; day 366 passes
// in year 00, read as 2000, and fails in 01. Hour 24 passes only with zero minutes, seconds and
// microseconds.
TEST(DateTimeValues, ChecksOfTexts) {
  struct value_case {
    const char* text;
    int data_class;
    int format;
    // Zero selects the format's own separator, which is why 12/31/99 passes with 0 while 12-31-99
    // has to name its hyphen.
    unsigned char separator;
    int result;
  };
  const value_case cases[] = {
      {"2000-02-29", kClassDate, FMT_ISO, 0, 1},
      {"1900-02-29", kClassDate, FMT_ISO, 0, 3},
      {"2001-02-31", kClassDate, FMT_ISO, 0, 3},
      {"2001-04-31", kClassDate, FMT_ISO, 0, 3},
      {"2001-04-30", kClassDate, FMT_ISO, 0, 1},
      {"0000-01-01", kClassDate, FMT_ISO, 0, 3},
      {"2001/04/30", kClassDate, FMT_ISO, 0, 3},
      {"12/31/99", kClassDate, FMT_MDY, 0, 1},
      {"12-31-99", kClassDate, FMT_MDY, '-', 1},
      {"39/12/31", kClassDate, FMT_YMD, 0, 1},
      {"00/366", kClassDate, FMT_JUL, 0, 1},
      {"01/366", kClassDate, FMT_JUL, 0, 3},
      {"31.12.2024", kClassDate, FMT_EUR, 0, 1},
      {"12/31/2024", kClassDate, FMT_USA, 0, 1},
      {"1x/31/2024", kClassDate, FMT_USA, 0, 3},
      {"24.00.00", kClassTime, FMT_ISO, 0, 1},
      {"24.00.01", kClassTime, FMT_ISO, 0, 3},
      {"23.59.60", kClassTime, FMT_ISO, 0, 3},
      {"12:00 AM", kClassTime, FMT_USA, 0, 1},
      {"00:00 AM", kClassTime, FMT_USA, 0, 1},
      {"00:30 AM", kClassTime, FMT_USA, 0, 3},
      {"01:00 PM", kClassTime, FMT_USA, 0, 1},
      {"13:00 PM", kClassTime, FMT_USA, 0, 3},
      {"01:00 XM", kClassTime, FMT_USA, 0, 3},
      {"2000-01-01-24.00.00.000000", kClassTimestamp, FMT_ISO, 0, 1},
      {"2000-01-01-24.00.00.000001", kClassTimestamp, FMT_ISO, 0, 3},
      {"2000-01-01-12.30.00.12345x", kClassTimestamp, FMT_ISO, 0, 3},
      {"2000-01-01 12.30.00.123456", kClassTimestamp, FMT_ISO, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(check_datetime_text(c.text, c.data_class, c.format, c.separator, 0), c.result);
  }
}

// Two-digit years fall in a window from 1940 to 2039: 39 becomes 2039 and 40 becomes 1940. The
// layout has to be filled by format_layout_of first, since the parsers take the layout and not the
// format number.
TEST(DateTimeValues, TwoDigitYearsAndJulianDaysAndUsaHours) {
  format_layout ymd{};
  format_layout_of(kClassDate, FMT_YMD, ymd);
  parsed_date d;
  ASSERT_EQ(parse_date_parts("39/12/31", d, ymd), 1);
  EXPECT_EQ(d.year, 2039);
  ASSERT_EQ(parse_date_parts("40/01/01", d, ymd), 1);
  EXPECT_EQ(d.year, 1940);
  format_layout jul{};
  format_layout_of(kClassDate, FMT_JUL, jul);
  // Day 60 of 2000 is 29 February, as January takes 31 days and leaves 29.
  ASSERT_EQ(parse_date_parts("00/060", d, jul), 1);
  EXPECT_EQ(d.month, 2);
  EXPECT_EQ(d.day, 29);
  format_layout usa{};
  format_layout_of(kClassTime, FMT_USA, usa);
  parsed_time t;
  // Midnight in the USA form comes back as hour 24 and not 0, so code that computes with parsed
  // hours must expect 24.
  ASSERT_EQ(parse_time_parts("12:00 AM", t, usa), 1);
  EXPECT_EQ(t.hour, 24);
  ASSERT_EQ(parse_time_parts("01:00 PM", t, usa), 1);
  EXPECT_EQ(t.hour, 13);
}

// compare_datetime_text gives -1, 0 or 1 by the moment named and not by the characters, so the two
// sides may differ in format: 01/01/40 in *MDY equals 1940-01-01 in ISO.
TEST(DateTimeValues, ComparisonAcrossFormatsAndLimits) {
  EXPECT_EQ(compare_datetime_text("12/31/99", kClassDate, FMT_MDY, 0, "2000-01-01", FMT_ISO, 0), -1);
  EXPECT_EQ(compare_datetime_text("01/01/40", kClassDate, FMT_MDY, 0, "1940-01-01", FMT_ISO, 0), 0);
  EXPECT_EQ(compare_datetime_text("12.00.01", kClassTime, FMT_ISO, 0, "12:00:00", FMT_JIS, 0), 1);
  EXPECT_EQ(lowest_value_text(kClassDate, FMT_MDY, '-'), "01-01-40");
  // The last year of the window is 2039, no leap year, so its last Julian day is 365.
  EXPECT_EQ(highest_value_text(kClassDate, FMT_JUL, 0), "39/365");
  EXPECT_EQ(lowest_value_text(kClassTime, FMT_USA, 0), "00:00 AM");
  EXPECT_EQ(highest_value_text(kClassTimestamp, FMT_ISO, 0), "9999-12-31-24.00.00.000000");
  // Every limit is itself a valid value of its format.
  for (int f : {FMT_ISO, FMT_USA, FMT_EUR, FMT_JIS, FMT_MDY, FMT_DMY, FMT_YMD, FMT_JUL}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(check_date_text(lowest_value_text(kClassDate, f, 0), f, 0, 0), 1);
    EXPECT_EQ(check_date_text(highest_value_text(kClassDate, f, 0), f, 0, 0), 1);
  }
}

TEST(DateTimeFormats, LengthsAndSeparators) {
  EXPECT_EQ(date_length(FMT_JUL0, kNoSeparator), 5);
  EXPECT_EQ(date_length(FMT_ISO, '-'), 10);
  EXPECT_EQ(time_length(FMT_USA, kNoSeparator), 4);
  EXPECT_EQ(value_length(kClassTimestamp, FMT_ISO, '-'), 26);
  // Without separators the timestamp loses six characters, three hyphens and three periods: 26 - 6
  // = 20.
  EXPECT_EQ(value_length(kClassTimestamp, FMT_ISO, kNoSeparator), 20);
  EXPECT_EQ(value_length_jobrun(kClassDate, FMT_JOBRUN, '/'), 6);
  EXPECT_EQ(date_format_text(FMT_DMY, ' '), "*DMY&");
  EXPECT_EQ(date_format_text(FMT_ISO0, kNoSeparator), "*ISO0");
  EXPECT_EQ(format_name_text(99), "UNDEF");
  EXPECT_EQ(base_of_no_sep_format(FMT_JUL0), FMT_JUL);
  EXPECT_EQ(base_of_no_sep_format(FMT_CDMY0), FMT_CDMY);
  EXPECT_EQ(base_of_no_sep_format(FMT_ISO), FMT_ISO);

  struct sep_case {
    bool date;
    int format;
    unsigned char c;
    int result;
    unsigned char out;
  };
  const source_position nowhere{};
  // The codes are 1 for accepted, 2 for a blank where the format's own separator is used instead,
  // 3 for a format of the other class, which sets out to 0, and 4 for a character the format does
  // not take, again replaced by its own separator. An ampersand stands for a blank.
  const sep_case cases[] = {
      {true, FMT_MDY, '-', 1, '-'},  {true, FMT_MDY, ':', 4, '/'}, {true, FMT_MDY, '&', 1, ' '},
      {true, FMT_ISO, '.', 4, '-'},  {true, FMT_ISO, ' ', 2, '-'}, {true, FMT_HMS, '/', 3, 0},
      {false, FMT_HMS, '&', 1, ' '}, {false, FMT_ISO, ':', 4, '.'}, {false, FMT_MDY, ':', 3, 0},
      {false, FMT_JIS, 0, 1, ':'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.c)) + " format " + std::to_string(c.format));
    // The start value is in no expected result, so a call that leaves out unwritten fails its row.
    unsigned char out = 'x';
    const int r = c.date ? check_date_separator(c.format, c.c, 0, nowhere, &out)
                         : check_time_separator(c.format, c.c, 0, nowhere, &out);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(out, c.out);
  }
}

TEST(DateTimeFormats, FormatWordsAndFixedColumns) {
  format_word_member w;
  EXPECT_TRUE(fill_format_word(w, FMT_MDY, 0x40, '-'));
  EXPECT_EQ(format_suits_class(w, kClassDate), 1);
  EXPECT_EQ(w.date_separator, '-');
  fill_format_word(w, FMT_MDY, 0x40, ':');
  EXPECT_EQ(format_suits_class(w, kClassDate), 4);
  // The fill reports the unusable separator by false, yet leaves the word usable: ISO still suits
  // both classes and the time separator is its own period.
  EXPECT_FALSE(fill_format_word(w, FMT_ISO, 0x60, ')'));
  EXPECT_EQ(format_suits_class(w, kClassTimestamp), 1);
  EXPECT_EQ(format_suits_class(w, kClassTime), 1);
  EXPECT_EQ(w.time_separator, '.');
  fill_format_word(w, FMT_HMS, 0x20, 0);
  EXPECT_EQ(format_suits_class(w, kClassDate), 3);

  const source_position at{};
  struct field_case {
    const char* text;
    int width;
    bool date;
    int result;
    int format;
    unsigned char separator;
  };
  // A blank field gives 2 and a refused word gives 3, and both leave the defaults passed in, JIS
  // with a hyphen. Code 4 keeps the format but replaces the separator: *ISO. gives ISO with a
  // hyphen.
  const field_case cases[] = {
      {"*mdy", 4, true, 1, FMT_MDY, '/'},   {"*MDY-", 5, true, 1, FMT_MDY, '-'},
      {"*ISO.", 5, true, 4, FMT_ISO, '-'},  {"    ", 4, true, 2, FMT_JIS, '-'},
      {"    X", 5, true, 3, FMT_JIS, '-'},  {"*HMS", 4, true, 3, FMT_JIS, '-'},
      {"*HMS", 4, false, 1, FMT_HMS, ':'},  {"*MDY", 4, false, 3, FMT_JIS, '-'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int format = 0;
    unsigned char sep = 0;
    const int r = c.date ? parse_date_format_field(c.text, c.width, 0, at, FMT_JIS, '-', &format, &sep)
                         : parse_time_format_field(c.text, c.width, 0, at, FMT_JIS, '-', &format, &sep);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(format, c.format);
    EXPECT_EQ(sep, c.separator);
  }
}

// A duration has to exist in the class: days and microseconds get 3 for a time, while class 0
// accepts years.
TEST(DateTimeFormats, DurationsAndTypeLetters) {
  EXPECT_EQ(duration_suits_class(kDurMSeconds, kClassTime), 3);
  EXPECT_EQ(duration_suits_class(kDurHours, kClassTimestamp), 1);
  EXPECT_EQ(duration_suits_class(kDurDays, kClassTime), 3);
  EXPECT_EQ(duration_suits_class(kDurYears, 0), 1);
  EXPECT_EQ(duration_digits(kDurYears, FMT_ISO), 4);
  EXPECT_EQ(duration_digits(kDurYears, FMT_MDY), 2);
  EXPECT_EQ(duration_digits(kDurMSeconds, FMT_MDY), 6);
  int cls = -1, fmt = -1;
  EXPECT_EQ(data_type_letter_class('p', &cls, &fmt), 1);
  EXPECT_EQ(cls, 1);
  EXPECT_EQ(fmt, 1);
  EXPECT_EQ(data_type_letter_class('Q', &cls, &fmt), 3);
}

}  // namespace

}  // namespace datetime_test
