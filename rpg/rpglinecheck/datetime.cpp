// Format words and the validation of date, time and timestamp literals.
#include "rpg/rpglinecheck/datetime.h"

#include <cstring>
#include <string>

#include "rpg/rpglinecheck/checkstate.h"
#include "rpg/rpglinecheck/linemessages.h"

namespace rlc {

namespace {

// Recognises format words such as *ISO, with or without a separator character behind them, and
// validates date, time and timestamp literals. On the format side find_format_word does the
// lookup, check_format applies the caller's choice of tests, and the check_ and read_ functions
// wrap it for tokens and for fixed columns. On the literal side date_literal_valid and
// time_literal_valid keep bit masks of rejected formats in the global state, so that the literals
// of a statement must share at least one format. clear_rejected_formats has to run before the
// first literal of each statement.
struct format_word {
  const char* text;
  std::uint16_t code;
  // True for the words ending in 0, which take no separator.
  bool zero_form;
  bool century_form;
  // Bits of the literal kinds the word may describe; *EUR serves dates and times, *ISO timestamps
  // too.
  std::uint8_t kinds;
};

constexpr std::uint8_t D = kFormatDateKind, T = kFormatTimeKind, Z = kFormatTimestampKind;
// The codes reappear as bare numbers in the switches below, so a changed or added code has to be
// followed through all of them. The order of the rows does not matter, since matches are exact.
const format_word kFormatWords[] = {
    {"*CDMY", 38, false, true, D},   {"*CDMY0", 39, true, true, D},    {"*CMDY", 36, false, true, D},
    {"*CMDY0", 37, true, true, D},   {"*CYMD", 34, false, true, D},    {"*CYMD0", 35, true, true, D},
    {"*DMY", 19, false, false, D},   {"*DMY0", 24, true, false, D},    {"*EUR", 16, false, false, D | T},
    {"*EUR0", 30, true, false, D | T}, {"*HMS", 22, false, false, T},  {"*HMS0", 27, true, false, T},
    {"*ISO", 14, false, false, D | T | Z}, {"*ISO0", 29, true, false, D | T | Z},
    {"*JIS", 17, false, false, D | T}, {"*JIS0", 28, true, false, D | T},
    {"*JOBRUN", 33, false, true, D | T}, {"*JOBRUN0", 32, true, true, D | T},
    {"*JUL", 21, false, false, D},   {"*JUL0", 26, true, false, D},    {"*LONGJUL", 40, false, true, D},
    {"*LONGJUL0", 41, true, true, D}, {"*MDY", 18, false, false, D},   {"*MDY0", 23, true, false, D},
    {"*USA", 15, false, false, D | T}, {"*USA0", 31, true, false, D | T},
    {"*YMD", 20, false, false, D},   {"*YMD0", 25, true, false, D},
};

// Compares bytes, so the text must already be in upper case.
const format_word* match_exact(const char* text, int length) {
  for (const auto& w : kFormatWords)
    if (static_cast<int>(std::strlen(w.text)) == length && std::memcmp(w.text, text, length) == 0) return &w;
  return nullptr;
}

bool is_zero_form(std::uint16_t code) {
  for (const auto& w : kFormatWords)
    if (w.code == code) return w.zero_form;
  return false;
}

// The eight date formats and five time formats of literals.
struct date_format {
  const char* parts[3];  // largest value of each part; its length is the digit count
  int part_count;
  int length;
  const char* separators;
  enum { kMonthDayYear2, kDayMonthYear2, kYear2MonthDay, kJulian, kYearMonthDay, kMonthDayYear, kDayMonthYear } order;
};
// The blank is one of the accepted separators here.
const char kLooseSeparators[] = "-/., ";
// A row's index is its bit in state.rejected_date_formats: *MDY is bit 0 and *JIS bit 7.
// date_literal_valid counts on exactly eight rows.
const date_format kDateFormats[] = {
    {{"12", "31", "99"}, 3, 8, kLooseSeparators, date_format::kMonthDayYear2},   // *MDY
    {{"31", "12", "99"}, 3, 8, kLooseSeparators, date_format::kDayMonthYear2},   // *DMY
    {{"99", "12", "31"}, 3, 8, kLooseSeparators, date_format::kYear2MonthDay},   // *YMD
    {{"99", "366", nullptr}, 2, 6, kLooseSeparators, date_format::kJulian},      // *JUL
    {{"9999", "12", "31"}, 3, 10, "-", date_format::kYearMonthDay},              // *ISO
    {{"12", "31", "9999"}, 3, 10, "/", date_format::kMonthDayYear},              // *USA
    {{"31", "12", "9999"}, 3, 10, ".", date_format::kDayMonthYear},              // *EUR
    {{"9999", "12", "31"}, 3, 10, "-", date_format::kYearMonthDay},              // *JIS
};

// Expects digits alone; an empty string gives 0, which timestamp_literal_valid uses for a missing
// fraction.
int to_int(const std::string& digits) {
  int v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

bool leap_year(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Two-digit years 00-39 are 20yy, 40-99 19yy.
int full_year(const std::string& year) {
  const int y = to_int(year);
  // Four digits are taken as they stand, so 0039 is the year 39, whereas 39 is 2039.
  if (year.size() == 4) return y;
  return y <= 39 ? 2000 + y : 1900 + y;
}

bool valid_day(int year, int month, int day) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month has to be tested before it is used as an index into days.
  if (month < 1 || month > 12 || day < 1) return false;
  const int most = month == 2 && leap_year(year) ? 29 : days[month - 1];
  return day <= most;
}

bool calendar_ok(const date_format& f, const std::string* p) {
  switch (f.order) {
    case date_format::kMonthDayYear2:
    case date_format::kMonthDayYear: {
      // Year 0000 is refused in the four-digit formats. In the two-digit ones 00 means 2000 and is
      // valid, hence the test on the order.
      if (f.order == date_format::kMonthDayYear && to_int(p[2]) == 0) return false;
      return valid_day(full_year(p[2]), to_int(p[0]), to_int(p[1]));
    }
    case date_format::kDayMonthYear2:
    case date_format::kDayMonthYear:
      if (f.order == date_format::kDayMonthYear && to_int(p[2]) == 0) return false;
      return valid_day(full_year(p[2]), to_int(p[1]), to_int(p[0]));
    case date_format::kYear2MonthDay:
      return valid_day(full_year(p[0]), to_int(p[1]), to_int(p[2]));
    case date_format::kYearMonthDay:
      if (to_int(p[0]) == 0) return false;
      return valid_day(full_year(p[0]), to_int(p[1]), to_int(p[2]));
    case date_format::kJulian: {
      const int day = to_int(p[1]);
      // Day 366 depends on the year: 96/366 passes because 1996 is a leap year, 97/366 does not.
      return day >= 1 && (day <= 365 || (day == 366 && leap_year(full_year(p[0]))));
    }
  }
  return false;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Splits digits, separator, digits[, separator, digits]; false when the
// text is not of that shape.
bool split_parts(const char* text, int length, std::string* parts, int& count, char& separator) {
  // For 12/31/99 the parts become 12, 31 and 99 with separator '/'. 12/31-99 fails at the second
  // separator and 1/2/3/4 because text is left after three parts. A part can come out empty, as in
  // 12/, which still counts as two parts; the caller's length tests refuse it. parts must have
  // room for three strings.
  int i = 0;
  count = 0;
  separator = 0;
  while (count < 3) {
    std::string digits;
    while (i < length && is_digit(text[i])) digits.push_back(text[i++]);
    parts[count++] = digits;
    if (i == length) break;
    if (count == 3) return false;
    if (separator && text[i] != separator) return false;
    separator = text[i++];
  }
  return count >= 2 && i == length;
}

}  // namespace

format_word_match find_format_word(const char* text, int length) {
  format_word_match m{kNotAFormat, length, false, false, 0};
  // An empty text counts as blank too, and blank fits every kind.
  bool blank = true;
  for (int i = 0; i < length; ++i)
    if (text[i] != ' ') blank = false;
  if (blank) {
    m.code = kFormatNone;
    m.kinds = D | T | Z;
    return m;
  }
  // The whole text is tried before the text less its last character. So *MDY0 is the zero form,
  // code 23, and not *MDY with a separator 0, while *MDY/ falls to the second try and gives code
  // 18 with length 4. A caller sees the extra character by comparing the returned length with its
  // own.
  const format_word* w = match_exact(text, length);
  if (!w && length > 1) {
    w = match_exact(text, length - 1);
    if (w) m.length = length - 1;
  }
  if (!w) return m;
  m.code = w->code;
  m.zero_form = w->zero_form;
  m.century_form = w->century_form;
  m.kinds = w->kinds;
  return m;
}

// Answers 0 if the character suits the format, 1 if it is blank, 2 if the code is one this
// function does not judge, such as *HMS or *JOBRUN, and 3 if it does not suit. Code 14 takes '-'
// alone, so '/' gives 3. With message 0 the answer comes without a report.
int check_date_separator(std::uint16_t code, char c, std::uint16_t message, int start, int length) {
  if (c == ' ') return 1;
  if (code == 22 || code == 27 || code == 33 || code == 32) return 2;
  bool ok = false;
  // Zero forms leave ok false, so a nonblank character after one gives 3.
  if (!is_zero_form(code)) {
    switch (code) {
      case 14: case 17: ok = c == '-'; break;
      case 15: ok = c == '/'; break;
      case 16: ok = c == '.'; break;
      case 18: case 19: case 20: case 21: case 34: case 36: case 38: case 40:
        ok = c == '&' || c == ',' || c == '-' || c == '.' || c == '/';
        break;
      default: ok = false; break;
    }
  }
  if (ok) return 0;
  if (message) record_line_message(message, start, length);
  return 3;
}

int check_time_separator(std::uint16_t code, char c, std::uint16_t message, int start, int length) {
  if (c == ' ') return 1;
  bool ok;
  switch (code) {
    case 14: case 16: ok = c == '.'; break;
    case 15: case 17: ok = c == ':'; break;
    case 22: ok = c == '&' || c == ',' || c == '.' || c == ':'; break;
    case 27: case 28: case 29: case 30: case 31: ok = false; break;
    // Codes that are no plain time format, *MDY or *JOBRUN for example, are not judged.
    default: return 2;
  }
  if (ok) return 0;
  if (message) record_line_message(message, start, length);
  return 3;
}

// Gives 0 for *JOBRUN, whose format is not known here, and the character 0xFF for codes without an
// entry. Compare against the same cast, since char may be signed.
char default_date_separator(std::uint16_t code) {
  switch (code) {
    case 14: case 17: return '-';
    case 15: case 18: case 19: case 20: case 21: case 34: return '/';
    case 16: return '.';
    case 33: return 0;
    default: return static_cast<char>(0xFF);
  }
}

char time_separator(std::uint16_t code) {
  switch (code) {
    case 14: case 16: return '.';
    case 15: case 17: case 22: return ':';
    case 33: return 0;
    default: return static_cast<char>(0xFF);
  }
}

namespace {

void report(std::uint16_t message, const source_pos& where) {
  record_message(message, where.start, where.length, where.line, where.index, 0, nullptr);
}

// Answers 0 for a good format, 1 for blank text, 2 for a refused format, 3 for a wrong separator
// and 4 for a word that is no date format when the caller gave no message for that. format is set
// even when the answer is a failure. For *ISO- as a date the code is 14, the matched length 4 of
// 5, and '-' suits, so separator becomes '-' and the answer is 0.
int check_format(const char* text, int length, const source_pos& where, const format_messages& m,
                 std::uint8_t kind, std::uint16_t& format, char& separator) {
  const format_word_match w = find_format_word(text, length);
  format = w.code;
  separator = 0;
  if (w.code == kFormatNone) return 1;
  const bool trailing = w.code != kNotAFormat && w.length < length;
  // Comes first, so a caller that allows no separator gets this message whatever else is wrong
  // with a known word.
  if (w.code != kNotAFormat && m.no_separator && (w.zero_form || trailing)) {
    report(m.no_separator, where);
    return 2;
  }
  if (w.code == kNotAFormat || !(w.kinds & kind)) {
    if (!m.not_format) return kind == kFormatDateKind ? 4 : 2;
    report(m.not_format, where);
    return 2;
  }
  // When this test is asked for, it settles the answer: *MDY, *DMY and *YMD pass and separator
  // stays 0.
  if (kind == kFormatDateKind && m.only_two_digit) {
    if (w.code == 18 || w.code == 19 || w.code == 20) return 0;
    report(m.only_two_digit, where);
    return 2;
  }
  if (m.century && w.century_form) {
    report(m.century, where);
    return 2;
  }
  if (m.zero && w.zero_form) {
    report(m.zero, where);
    return 2;
  }
  if (trailing) {
    const char c = text[length - 1];
    const int answer = kind == kFormatDateKind ? check_date_separator(w.code, c, 0, 0, 0)
                                               : check_time_separator(w.code, c, 0, 0, 0);
    // A blank in this place, answer 1, is let through and becomes the separator.
    if (answer == 3 || answer == 2) {
      if (m.separator) report(m.separator, where);
      return 3;
    }
    separator = c;
    return 0;
  }
  separator = kind == kFormatDateKind ? default_date_separator(w.code) : time_separator(w.code);
  return 0;
}

int read_format(int column, int width, const format_messages& m, std::uint8_t kind, std::uint16_t& format,
                char& separator) {
  // column is 1-based, and the image is upper-cased, as the format table requires.
  const char* field = state.line_image + column - 1;
  int first = 0, last = width;
  while (first < width && field[first] == ' ') ++first;
  if (first == width) {
    // A blank field yields kNotAFormat with answer 1, unlike blank text in check_format, which
    // yields kFormatNone.
    format = kNotAFormat;
    separator = 0;
    return 1;
  }
  // Messages mark the whole field, not just the trimmed word.
  const source_pos where{state.walk_line, state.walk_index, static_cast<std::uint16_t>(column - 1),
                         static_cast<std::uint16_t>(width)};
  // Leading blanks are reported, yet the word is still checked, so its own faults show in the same
  // pass.
  if (first > 0) report(linemsg::kNameNotLeftAdjusted, where);
  while (last > first && field[last - 1] == ' ') --last;
  return check_format(field + first, last - first, where, m, kind, format, separator);
}

}  // namespace

int check_date_format(const char* text, int length, const source_pos& where, const format_messages& m,
                      std::uint16_t& format, char& separator) {
  return check_format(text, length, where, m, kFormatDateKind, format, separator);
}

int check_time_format(const char* text, int length, const source_pos& where, const format_messages& m,
                      std::uint16_t& format, char& separator) {
  format_messages time = m;
  time.only_two_digit = 0;
  return check_format(text, length, where, time, kFormatTimeKind, format, separator);
}

int check_timestamp_format(const char* text, int length, const source_pos& where, std::uint16_t a,
                           std::uint16_t d, std::uint16_t e, std::uint16_t& format, char& separator) {
  const format_word_match w = find_format_word(text, length);
  format = w.code;
  separator = 0;
  if (w.code == kFormatNone) return 1;
  // Timestamps know *ISO (14) and *ISO0 (29) alone. Unlike d and e, a zero for a drops the message
  // but not the refusal.
  if (w.code != 14 && w.code != 29) {
    if (a) report(a, where);
    return 2;
  }
  if (d && w.zero_form) {
    report(d, where);
    return 2;
  }
  if (e && w.length < length) {
    report(e, where);
    return 2;
  }
  separator = default_date_separator(w.code);
  return 0;
}

int read_date_format(int column, int width, const format_messages& m, std::uint16_t& format, char& separator) {
  return read_format(column, width, m, kFormatDateKind, format, separator);
}

int read_time_format(int column, int width, const format_messages& m, std::uint16_t& format, char& separator) {
  format_messages time = m;
  time.only_two_digit = 0;
  return read_format(column, width, time, kFormatTimeKind, format, separator);
}

int read_data_type(int column, int width, std::uint16_t message, int& data_class, int& form) {
  struct type_letter {
    char letter;
    int data_class;
    int form;
  };
  static const type_letter kLetters[] = {
      {' ', 0, 0}, {'A', 2, 0}, {'B', 1, 2},  {'C', 9, 0},  {'D', 5, 6}, {'F', 1, 11}, {'G', 3, 5},  {'I', 1, 9},
      {'L', 1, 3}, {'N', 2, 13}, {'P', 1, 1}, {'R', 1, 4},  {'S', 1, 0}, {'T', 6, 7},  {'U', 1, 10}, {'Z', 7, 8},
  };
  // A blank column matches the first row and answers 0 with class and form 0. For another width or
  // an unknown letter the outputs are left unchanged.
  if (width == 1) {
    for (const auto& t : kLetters) {
      if (t.letter == image_col(column)) {
        data_class = t.data_class;
        form = t.form;
        return 0;
      }
    }
  }
  if (message) record_line_message(message, column - 1, width);
  return 2;
}

// A separator adds one column at each break: *ISO has 8 digits and 10 columns with two separators,
// *JUL 5 and 6 with one. Zero forms have the bare digit count, whatever the flag says.
bool date_length_valid(std::uint16_t code, bool separator, int length) {
  switch (code) {
    case kFormatNone: return length == 6 || length == 8 || length == 10;
    case 14: case 15: case 16: case 17: return length == (separator ? 10 : 8);
    case 18: case 19: case 20: return length == (separator ? 8 : 6);
    case 28: case 29: case 30: case 31: return length == 8;
    case 21: return length == (separator ? 6 : 5);
    case 23: case 24: case 25: return length == 6;
    case 26: return length == 5;
    case 34: return length == (separator ? 9 : 7);
    case 35: return length == 7;
    default: return length == 10;
  }
}

bool time_length_valid(std::uint16_t code, bool separator, int length) {
  switch (code) {
    case kFormatNone: return length == 8;
    case 14: case 16: case 17: case 22: return length == (separator ? 8 : 6);
    case 27: case 28: case 29: case 30: return length == 6;
    default: return length == 8;
  }
}

int timestamp_length(std::uint16_t code, bool separator) {
  // *ISO has 20 digits; the six separators of the full form make 26.
  if (code == 14) return separator ? 26 : 20;
  if (code == 29) return 14;
  return 26;
}

// Without this the formats and separators settled by an earlier statement would restrict the
// literals of the next one.
void clear_rejected_formats() {
  state.rejected_date_formats = 0;
  state.rejected_time_formats = 0;
  state.date_literal_separator = 0;
  state.time_literal_separator = 0;
}

// Example: 12/31/99 fits *MDY alone, so rejected is 0xFE and is stored. If 31/12/99 follows, it
// fits *DMY alone, rejected is 0xFD, the union is 0xFF and the literal is refused, though it would
// be valid by itself.
bool date_literal_valid(const char* text, int length) {
  if (length >= 11) return false;
  std::string parts[3];
  int count = 0;
  char separator = 0;
  if (!split_parts(text, length, parts, count, separator)) return false;
  if (state.date_literal_separator && separator != state.date_literal_separator) return false;
  std::uint8_t rejected = 0;
  for (int f = 0; f < 8; ++f) {
    const date_format& d = kDateFormats[f];
    bool ok = length == d.length && count == d.part_count && std::strchr(d.separators, separator);
    // The sizes are compared first; with equal lengths the text comparison of digits orders them
    // like numbers, so 09 is below 12.
    for (int i = 0; ok && i < count; ++i)
      ok = parts[i].size() == std::strlen(d.parts[i]) && parts[i] <= d.parts[i];
    if (ok) ok = calendar_ok(d, parts);
    if (!ok) rejected |= static_cast<std::uint8_t>(1u << f);
  }
  // Tested before anything is stored, so a refused literal does not narrow the choice for those
  // after it.
  if ((rejected | state.rejected_date_formats) == 0xFF) return false;
  state.rejected_date_formats |= rejected;
  state.date_literal_separator = separator;
  return true;
}

bool time_literal_valid(const char* text, int length) {
  // The length test must stay in front, as the fixed positions 0 to 7 are read without further
  // checks.
  if (length != 8 || !is_digit(text[0]) || !is_digit(text[1]) || !is_digit(text[3]) || !is_digit(text[4]))
    return false;
  const char separator = text[2];
  if (is_digit(separator)) return false;
  if (state.time_literal_separator && separator != state.time_literal_separator) return false;
  const int hour = (text[0] - '0') * 10 + (text[1] - '0');
  const int minute = (text[3] - '0') * 10 + (text[4] - '0');
  // The suffix takes the place of the seconds, as in 09:30 AM, which is also eight characters
  // long.
  const bool usa_suffix = !std::memcmp(text + 5, " AM", 3) || !std::memcmp(text + 5, " PM", 3);
  const bool three_parts = text[5] == separator && is_digit(text[6]) && is_digit(text[7]);
  const int second = three_parts ? (text[6] - '0') * 10 + (text[7] - '0') : 0;
  struct time_format {
    const char* separators;
    bool usa;
  };
  // *HMS, *ISO, *USA, *EUR, *JIS.
  const time_format formats[] = {{":.,& ", false}, {".", false}, {":", true}, {".", false}, {":", false}};
  std::uint8_t rejected = 0;
  for (int f = 0; f < 5; ++f) {
    // '&' is in the *HMS list but is refused in a literal.
    bool ok = std::strchr(formats[f].separators, separator) != nullptr && separator != '&';
    if (formats[f].usa) {
      // Hours run to 12, and hour 0 passes as 00:00 AM and in no other way.
      ok = ok && usa_suffix && hour <= 12 && minute <= 59 && (hour != 0 || (minute == 0 && text[6] == 'A'));
    } else {
      // Hour 24 stands for the end of the day, so 24:00:00 passes and 24:00:01 does not.
      ok = ok && three_parts && hour <= 24 && minute <= 59 && second <= 59 &&
           (hour != 24 || (minute == 0 && second == 0));
    }
    if (!ok) rejected |= static_cast<std::uint8_t>(1u << f);
  }
  if ((rejected | state.rejected_time_formats) == 0x1F) return false;
  state.rejected_time_formats |= rejected;
  state.time_literal_separator = separator;
  return true;
}

bool timestamp_literal_valid(const char* text, int length) {
  // A digit in the template is the number of the field that the character at that place belongs
  // to: 0 year, 1 month, up to 6 for the fraction. Other template characters must appear as they
  // are.
  static const char kTemplate[] = "0000-11-22-33.44.55.666666";
  // 19 characters reach the end of the seconds, as in 2024-02-29-12.30.45; up to 26 add the point
  // and as many as six fraction digits.
  if (length < 19 || length > 26) return false;
  std::string fields[7];
  for (int i = 0; i < length; ++i) {
    const char t = kTemplate[i];
    if (is_digit(t)) {
      if (!is_digit(text[i])) return false;
      fields[t - '0'].push_back(text[i]);
    } else if (text[i] != t) {
      return false;
    }
  }
  const int year = to_int(fields[0]), month = to_int(fields[1]), day = to_int(fields[2]);
  const int hour = to_int(fields[3]), minute = to_int(fields[4]), second = to_int(fields[5]);
  // Used just to see whether it is zero, so it does not matter that .5 and .000005 both give 5.
  const int fraction = to_int(fields[6]);
  if (year == 0 || !valid_day(year, month, day)) return false;
  if (hour > 24 || minute > 59 || second > 59) return false;
  if (hour == 24 && (minute != 0 || second != 0 || fraction != 0)) return false;
  return true;
}

}  // namespace rlc
