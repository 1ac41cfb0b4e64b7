/*
 * Checks, measures, compares and converts date, time and timestamp texts, and validates the format
 * words and separators that describe them. Two tables drive the work: one gives each format's
 * separators, lengths and digit counts, the other the places of the parts within a text.
 * Converters first check the source, then parse it into numbers, then write those digits over the
 * target format's lowest value, so the separators are already in place. Apart from the constant
 * tables no state is kept. Checks return 1 for accepted and larger numbers for the ways of
 * failing; messages go out through one helper that stays silent for message 0.
 */
#include "rpg/rpgcheck/core/datetime.h"

#include <cctype>
#include <cstring>

#include "rpg/rpgcheck/core/reports.h"

namespace rpgcheck {

namespace {

// One row per format number. A separator of 0 means the format has no default of that kind,
// kNoSeparator that its values are written without any. Each length comes twice, with and without
// separators, as 10 and 8 for *ISO dates.
struct format_row {
  const char* word;
  unsigned char date_sep, time_sep;
  std::uint8_t date_len, date_len_nosep, time_len, time_len_nosep, date_digits, time_digits;
};
// Short name that keeps the table rows readable.
constexpr unsigned char N = kNoSeparator;
// Rows for the numbers 9 to 36.
const format_row kFormats[] = {
    {"*ISO", '-', '.', 10, 8, 8, 6, 8, 6},     {"*USA", '/', ':', 10, 8, 8, 4, 8, 4},
    {"*EUR", '.', '.', 10, 8, 8, 6, 8, 6},     {"*JIS", '-', ':', 10, 8, 8, 6, 8, 6},
    {"*MDY", '/', 0, 8, 6, 8, 6, 6, 6},        {"*DMY", '/', 0, 8, 6, 8, 6, 6, 6},
    {"*YMD", '/', 0, 8, 6, 8, 6, 6, 6},        {"*JUL", '/', 0, 6, 5, 8, 6, 5, 6},
    {"*HMS", 0, ':', 10, 8, 8, 6, 8, 6},       {"*ISO0", N, N, 10, 8, 8, 6, 8, 6},
    {"*USA0", N, N, 10, 8, 8, 4, 8, 6},        {"*EUR0", N, N, 10, 8, 8, 6, 8, 6},
    {"*JIS0", N, N, 10, 8, 8, 6, 8, 6},        {"*MDY0", N, 0, 8, 6, 8, 6, 8, 6},
    {"*DMY0", N, 0, 8, 6, 8, 6, 8, 6},         {"*YMD0", N, 0, 8, 6, 8, 6, 8, 6},
    {"*JUL0", N, 0, 6, 5, 8, 6, 8, 6},         {"*HMS0", N, N, 10, 8, 8, 6, 8, 6},
    {"*JOBRUN", 0, 0, 8, 6, 8, 6, 8, 6},       {"*JOBRUN0", N, N, 8, 6, 8, 6, 8, 6},
    {"*CYMD", '/', 0, 9, 7, 8, 6, 8, 6},       {"*CYMD0", N, 0, 7, 7, 8, 6, 8, 6},
    {"*CMDY", '/', 0, 9, 7, 8, 6, 8, 6},       {"*CMDY0", N, 0, 7, 7, 8, 6, 8, 6},
    {"*CDMY", '/', 0, 9, 7, 8, 6, 8, 6},       {"*CDMY0", N, 0, 7, 7, 8, 6, 8, 6},
    {"*LONGJUL", '/', 0, 8, 7, 8, 6, 8, 6},    {"*LONGJUL0", N, 0, 8, 7, 8, 6, 8, 6},
};
// Stands in for any number outside the table. Its lengths are those of *ISO, and its null word is
// what format_name_text turns into UNDEF.
const format_row kOther = {nullptr, 0, 0, 10, 8, 8, 6, 8, 6};

// The index is the distance from FMT_ISO, so the rows must stay in the order of the format
// numbers; a row added or moved alone shifts every later format.
const format_row& row(int format) {
  return format >= FMT_ISO && format <= FMT_LONGJUL0 ? kFormats[format - FMT_ISO] : kOther;
}

// Places of the parts for one class and format. The inner braces hold the positions, the lengths
// and the separator positions, counted from 0. Parts are ordered year, month, day or hour, minute,
// second whatever their order in the text; -1 marks a part or separator that is absent.
struct layout_row {
  int data_class;
  int format;
  format_layout layout;
};
// Example: *USA dates have {6, 0, 3}, so 12/31/2024 yields year 2024 from position 6, month 12
// from 0 and day 31 from 3. *JUL has no month, and its day is a three-digit day of the year at
// position 3.
const layout_row kLayouts[] = {
    {kClassDate, FMT_DMY, {FMT_DMY, {6, 3, 0}, {2, 2, 2}, {2, 5}}},
    {kClassDate, FMT_EUR, {FMT_EUR, {6, 3, 0}, {4, 2, 2}, {2, 5}}},
    {kClassDate, FMT_ISO, {FMT_ISO, {0, 5, 8}, {4, 2, 2}, {4, 7}}},
    {kClassDate, FMT_JIS, {FMT_JIS, {0, 5, 8}, {4, 2, 2}, {4, 7}}},
    {kClassDate, FMT_JUL, {FMT_JUL, {0, -1, 3}, {2, -1, 3}, {2, -1}}},
    {kClassDate, FMT_MDY, {FMT_MDY, {6, 0, 3}, {2, 2, 2}, {2, 5}}},
    {kClassDate, FMT_YMD, {FMT_YMD, {0, 3, 6}, {2, 2, 2}, {2, 5}}},
    {kClassDate, FMT_USA, {FMT_USA, {6, 0, 3}, {4, 2, 2}, {2, 5}}},
    {kClassTime, FMT_EUR, {FMT_EUR, {0, 3, 6}, {2, 2, 2}, {2, 5}}},
    {kClassTime, FMT_HMS, {FMT_HMS, {0, 3, 6}, {2, 2, 2}, {2, 5}}},
    {kClassTime, FMT_ISO, {FMT_ISO, {0, 3, 6}, {2, 2, 2}, {2, 5}}},
    {kClassTime, FMT_JIS, {FMT_JIS, {0, 3, 6}, {2, 2, 2}, {2, 5}}},
    {kClassTime, FMT_USA, {FMT_USA, {0, 3, -1}, {2, 2, -1}, {2, -1}}},
    {kClassTimestamp, FMT_ISO, {FMT_ISO, {0, 11, 20}, {10, 8, 6}, {10, 19}}},
};

// Entry m is the number of days up to the end of month m, so entry m - 1 is what precedes month m
// and entry 12 is the length of the year.
const int kCumulative[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
const int kCumulativeLeap[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// Message 0 means no report; fill_format_word relies on that to test a separator quietly.
void report(std::uint32_t message, const source_position& at) {
  if (message) issue_message(message, at.column, at.length, at.statement, 0, nullptr);
}

// The part of text at the layout's place as a number; -1 when a character
// is no digit or the text is too short; 0 for an absent part.
int part_value(const std::string& text, const format_layout& layout, int part) {
  // A length below 0 also counts as absent, so *JUL months and *USA seconds come back as 0 and not
  // as an error.
  const int pos = layout.position[part], len = layout.length[part];
  if (pos < 0 || len < 0) return 0;
  // This length test must come before the loop, which indexes the text without further checks.
  if (static_cast<int>(text.size()) < pos + len) return -1;
  int value = 0;
  for (int i = pos; i < pos + len; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Loads the ISO layout first and then the wanted one over it. format_layout_of leaves its argument
// alone when it finds no row, so a format without a row, such as *CYMD, is read and written with
// the ISO places.
format_layout layout_for(int data_class, int format) {
  format_layout layout{};
  format_layout_of(data_class, FMT_ISO, layout);
  format_layout_of(data_class, format, layout);
  return layout;
}

// The characters at the layout's separator positions are the separator.
bool separators_match(const std::string& text, const format_layout& layout, unsigned char sep) {
  // Negative positions are skipped; a text too short to reach a separator does not match.
  for (int s : layout.separator)
    if (s >= 0 && (static_cast<int>(text.size()) <= s || static_cast<unsigned char>(text[s]) != sep)) return false;
  return true;
}

// Century years are leap years only when divisible by 400: 2000 is one, 1900 is not.
bool is_leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Replaces each lowercase s, so a pattern may not use that letter for anything else; the AM in the
// *USA time patterns is uppercase for this reason too.
std::string with_separator(const char* pattern, unsigned char s) {
  std::string out(pattern);
  for (auto& c : out)
    if (c == 's') c = static_cast<char>(s);
  return out;
}

}  // namespace

unsigned char default_date_sep(int format) { return row(format).date_sep; }
unsigned char default_time_sep(int format) { return row(format).time_sep; }

// Only kNoSeparator selects the short length. A separator of 0 stands for the format's default and
// so gets the long one: 8 for *MDY, against 6 without separators.
int date_length(int format, unsigned char separator) {
  return separator == kNoSeparator ? row(format).date_len_nosep : row(format).date_len;
}
int time_length(int format, unsigned char separator) {
  return separator == kNoSeparator ? row(format).time_len_nosep : row(format).time_len;
}
// The format plays no part. The 26 characters hold 20 digits and 6 separators, and the short form
// drops those six.
int timestamp_length(int, unsigned char separator) { return separator == kNoSeparator ? 20 : 26; }

int value_length(int data_class, int format, unsigned char separator) {
  switch (data_class) {
    case kClassDate: return date_length(format, separator);
    case kClassTime: return time_length(format, separator);
    case kClassTimestamp: return timestamp_length(format, separator);
    default: return 26;
  }
}

// Differs from value_length for *JOBRUN dates alone: 6 or 5 characters here, where the format's
// row says 8 or 6.
int value_length_jobrun(int data_class, int format, unsigned char separator) {
  if (data_class == kClassDate && format == FMT_JOBRUN) return separator == kNoSeparator ? 5 : 6;
  return value_length(data_class, format, separator);
}

int date_numeric_digits(int format) { return row(format).date_digits; }
int time_numeric_digits(int format) { return row(format).time_digits; }
int timestamp_numeric_digits() { return 20; }
// Any class other than date and time gets the 20 digits of a timestamp.
int numeric_digits(int data_class, int format) {
  switch (data_class) {
    case kClassDate: return date_numeric_digits(format);
    case kClassTime: return time_numeric_digits(format);
    default: return timestamp_numeric_digits();
  }
}

// Leaves layout untouched when the class and format have no row. layout_for depends on this for
// its ISO fallback, so clearing the argument here would break it.
void format_layout_of(int data_class, int format, format_layout& layout) {
  for (const auto& r : kLayouts) {
    if (r.data_class == data_class && r.format == format) {
      layout = r.layout;
      return;
    }
  }
}

bool is_no_separator_format(int format) {
  return (format >= FMT_ISO0 && format <= FMT_HMS0) || format == FMT_JOBRUN0 || format == FMT_CYMD0 ||
         format == FMT_CMDY0 || format == FMT_CDMY0 || format == FMT_LONGJUL0;
}
// A plain range test: it also takes in *JOBRUN and *JOBRUN0, which stand at the start of the
// range.
bool is_century_group(int format) { return format >= FMT_JOBRUN && format <= FMT_LONGJUL0; }
// *JOBRUN is left out although it is no separator-free format, so a character after it is never
// taken as its separator.
bool separator_may_follow(int format) {
  return (format >= FMT_ISO && format <= FMT_HMS) || format == FMT_CYMD || format == FMT_CMDY ||
         format == FMT_CDMY || format == FMT_LONGJUL;
}

// Undoes the trailing 0 of a format word. The first group lies a constant distance behind its
// plain formats, while the later ones follow theirs directly, hence the two computations: *MDY0
// gives *MDY and *CYMD0 gives *CYMD. A number that is in neither group gives *ISO.
int base_of_no_sep_format(int format) {
  if (format >= FMT_ISO0 && format <= FMT_HMS0) return format - (FMT_ISO0 - FMT_ISO);
  if (format == FMT_JOBRUN0 || format == FMT_CYMD0 || format == FMT_CMDY0 || format == FMT_CDMY0 ||
      format == FMT_LONGJUL0)
    return format - 1;
  return FMT_ISO;
}

std::string format_name_text(int format) {
  const char* word = row(format).word;
  return word ? word : "UNDEF";
}

// Builds the word as it would be written in source, where a blank separator is spelled &. *MDY
// with a blank becomes *MDY&, while 0 and kNoSeparator add nothing.
std::string date_format_text(int format, unsigned char separator) {
  std::string out = format_name_text(format);
  if (separator == ' ') out += '&';
  else if (separator != 0 && separator != kNoSeparator) out += static_cast<char>(separator);
  return out;
}

// Returns 1 for a usable separator, 2 for a blank, 3 when the format takes no separator, 4 when
// the character is refused. Every path sets out; only 4 reports, and it leaves the format's
// default there so the caller can go on.
int check_date_separator(int format, unsigned char c, std::uint32_t message, const source_position& at,
                         unsigned char* out) {
  const unsigned char dflt = default_date_sep(format);
  if (c == ' ') { *out = dflt; return 2; }
  // Zero has to be handled before the search below, because strchr also finds the terminating zero
  // and would accept it for every format.
  if (c == 0) { *out = dflt; return 1; }
  // The absence of separators is accepted here for every format; whether a caller permits it is
  // decided elsewhere, as in check_format_word.
  if (c == kNoSeparator) { *out = c; return 1; }
  const char* allowed = nullptr;
  switch (format) {
    case FMT_ISO: case FMT_JIS: allowed = "-"; break;
    case FMT_USA: allowed = "/"; break;
    case FMT_EUR: allowed = "."; break;
    case FMT_MDY: case FMT_DMY: case FMT_YMD: case FMT_JUL: case FMT_CYMD: case FMT_CMDY: case FMT_CDMY:
    case FMT_LONGJUL: allowed = "/-.,&"; break;
    default: *out = 0; return 3;
  }
  // An accepted & is handed back as a real blank. A blank itself never gets this far, since above
  // it means that nothing was written.
  if (std::strchr(allowed, c)) {
    *out = c == '&' ? ' ' : c;
    return 1;
  }
  *out = dflt;
  report(message, at);
  return 4;
}

// The counterpart of check_date_separator, with the same result numbers and the same use of out.
// Only *HMS leaves a choice of separator; the other four formats permit just their own.
int check_time_separator(int format, unsigned char c, std::uint32_t message, const source_position& at,
                         unsigned char* out) {
  const unsigned char dflt = default_time_sep(format);
  if (c == ' ') { *out = dflt; return 2; }
  if (c == 0) { *out = dflt; return 1; }
  if (c == kNoSeparator) { *out = c; return 1; }
  const char* allowed = nullptr;
  switch (format) {
    case FMT_ISO: case FMT_EUR: allowed = "."; break;
    case FMT_JIS: case FMT_USA: allowed = ":"; break;
    case FMT_HMS: allowed = ":.,&"; break;
    default: *out = 0; return 3;
  }
  if (std::strchr(allowed, c)) {
    *out = c == '&' ? ' ' : c;
    return 1;
  }
  *out = dflt;
  report(message, at);
  return 4;
}

// Fills word from a format number and the character after it, and returns true when that character
// was consumed as a separator. In word_flags 0x40 allows use as a date format and 0x20 as a time
// format. The caller must skip the character exactly when the result is true.
bool fill_format_word(format_word_member& word, int format, std::uint32_t word_flags, unsigned char following) {
  const bool date = (word_flags & 0x40) != 0, time = (word_flags & 0x20) != 0;
  const bool no_sep = is_no_separator_format(format);
  unsigned char written = 0;
  bool taken = false;
  // A blank, a closing parenthesis or the end ends the word and is not a separator. Anything else
  // is taken, even one the format refuses: *ISO followed by / consumes the slash and fails the
  // check below.
  if ((date || time) && separator_may_follow(format) && !no_sep && following != 0 && following != ' ' &&
      following != ')') {
    written = following;
    taken = true;
  }
  // Resets the whole member, so nothing of an earlier use survives; the flags below are only ever
  // added.
  word = format_word_member{};
  word.format = static_cast<std::uint8_t>(format);
  // For these formats the separator is fixed by the word itself, so the checks below receive
  // kNoSeparator and accept it.
  if (no_sep) {
    word.flags |= kWordNoSeparator;
    written = kNoSeparator;
  }
  if (is_century_group(format)) word.flags |= kWordCenturyGroup;
  word.written_separator = written;
  const source_position nowhere{};
  if (date) {
    word.flags |= kWordDate;
    unsigned char sep = 0;
    // Checked without a message, as it is not yet known how the word will be used. A refusal only
    // leaves the valid flag off, which check_format_word and format_suits_class turn into an error
    // later. Date and time are tested apart because one character may suit just one of them: a
    // colon suits *HMS times only.
    if (check_date_separator(format, written, 0, nowhere, &sep) == 1) {
      word.flags |= kWordDateSepValid;
      word.date_separator = sep;
    }
  }
  if (time) {
    word.flags |= kWordTime;
    unsigned char sep = 0;
    if (check_time_separator(format, written, 0, nowhere, &sep) == 1) {
      word.flags |= kWordTimeSepValid;
      word.time_separator = sep;
    }
  }
  return taken;
}

namespace {
// Resolves an alias and hands on the format word behind it. An entry of another type is passed as
// null, so it is reported as not being a format.
void check_format_param(bool for_date, dict_entry* entry, const source_position& at, const format_param_messages& m,
                        int* format, unsigned char* separator) {
  entry = resolve_alias_entry(entry);
  const format_word_member* word =
      entry != nullptr && entry->type == DATETIME_FORMAT_WORD ? static_cast<format_word_member*>(entry->member()) : nullptr;
  check_format_word(for_date, word, at, m, format, separator);
}

// Reads a fixed-width field: a format word of four characters and, when width is not 4, a
// separator in the fifth. Returns 1 when accepted, 2 when blank, 3 for an unusable word and 4 for
// a refused separator. The text must hold four characters, or five for the wider field, as no
// length is checked.
int parse_format_field(bool for_date, const char* text, int width, std::uint32_t message, const source_position& at,
                       int default_format, unsigned char default_separator, int* format, unsigned char* separator) {
  // Both arrays run in step: the word at offset 4 * i has the number kNumbers[i]. The four leading
  // blanks form word 0, the empty field.
  static const char kWords[] = "    *MDY*DMY*YMD*JUL*HMS*ISO*USA*EUR*JIS";
  static const int kNumbers[] = {0, FMT_MDY, FMT_DMY, FMT_YMD, FMT_JUL, FMT_HMS, FMT_ISO, FMT_USA, FMT_EUR, FMT_JIS};
  char word[4];
  for (int i = 0; i < 4; ++i) word[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  int index = -1;
  // Comparing only at multiples of four keeps a match from straddling two words.
  for (int i = 0; i < 10; ++i)
    if (std::memcmp(kWords + 4 * i, word, 4) == 0) index = i;
  *format = default_format;
  *separator = default_separator;
  // An empty word is valid only if the separator column is blank as well; the defaults set above
  // then stay in force.
  if (index == 0) {
    if (width == 4 || text[4] == ' ') return 2;
    report(message, at);
    return 3;
  }
  const int number = index > 0 ? kNumbers[index] : 0;
  // Dates take every listed word but *HMS. Times take *HMS and the run from FMT_ISO to FMT_JIS, so
  // *MDY is refused there.
  const bool accepted = for_date ? (number != 0 && number != FMT_HMS)
                                 : (number == FMT_HMS || (number >= FMT_ISO && number <= FMT_JIS));
  if (!accepted) {
    report(message, at);
    return 3;
  }
  *format = number;
  if (width == 4) {
    *separator = for_date ? default_date_sep(number) : default_time_sep(number);
    return 1;
  }
  // With a blank fifth column the result is 2 although a format was found: format then holds the
  // written word and separator its default.
  const auto c = static_cast<unsigned char>(text[4]);
  return for_date ? check_date_separator(number, c, message, at, separator)
                  : check_time_separator(number, c, message, at, separator);
}
}  // namespace

// Turns a format word into a format and separator for the wanted use. Both outputs are set on
// every path, so callers can carry on after a report. Century and no-separator formats are refused
// only when the caller supplies a message for them; with 0 there they are accepted as written.
void check_format_word(bool for_date, const format_word_member* word, const source_position& at,
                       const format_param_messages& m, int* format, unsigned char* separator) {
  const std::uint8_t kind = for_date ? kWordDate : kWordTime;
  const std::uint8_t valid = for_date ? kWordDateSepValid : kWordTimeSepValid;
  auto dflt = [for_date](int f) { return for_date ? default_date_sep(f) : default_time_sep(f); };
  if (word == nullptr || !(word->flags & kind)) {
    report(m.not_format, at);
    *format = FMT_ISO;
    *separator = dflt(FMT_ISO);
    return;
  }
  const format_word_member& w = *word;
  // For dates this test stands before the separator test, for times after it. A century word with
  // a bad separator therefore gets the century message as a date and the separator message as a
  // time.
  if (for_date && (w.flags & kWordCenturyGroup) && m.century_group) {
    report(m.century_group, at);
    *format = FMT_ISO;
    *separator = dflt(FMT_ISO);
    return;
  }
  // The format is kept and only the separator falls back to its default.
  if (!(w.flags & valid)) {
    report(m.bad_separator, at);
    *format = w.format;
    *separator = dflt(w.format);
    return;
  }
  if (!for_date && (w.flags & kWordCenturyGroup) && m.century_group) {
    report(m.century_group, at);
    *format = FMT_ISO;
    *separator = dflt(FMT_ISO);
    return;
  }
  // Falls back to the plain form of the same format: *MDY0 becomes *MDY with a slash.
  if ((w.flags & kWordNoSeparator) && m.no_separator) {
    report(m.no_separator, at);
    *format = base_of_no_sep_format(w.format);
    *separator = dflt(*format);
    return;
  }
  *format = w.format;
  *separator = for_date ? w.date_separator : w.time_separator;
}


void check_date_format_param(dict_entry* entry, const source_position& at, const format_param_messages& m,
                             int* format, unsigned char* separator) {
  check_format_param(true, entry, at, m, format, separator);
}
void check_time_format_param(dict_entry* entry, const source_position& at, const format_param_messages& m,
                             int* format, unsigned char* separator) {
  check_format_param(false, entry, at, m, format, separator);
}

int parse_date_format_field(const char* text, int width, std::uint32_t message, const source_position& at,
                            int default_format, unsigned char default_separator, int* format,
                            unsigned char* separator) {
  return parse_format_field(true, text, width, message, at, default_format, default_separator, format, separator);
}
int parse_time_format_field(const char* text, int width, std::uint32_t message, const source_position& at,
                            int default_format, unsigned char default_separator, int* format,
                            unsigned char* separator) {
  return parse_format_field(false, text, width, message, at, default_format, default_separator, format, separator);
}

// Returns 1 when the word suits the class, 3 when it is the wrong kind and 4 when only its
// separator is wrong. Timestamps do not use the validity flags but look at the written separator,
// since just *ISO and *ISO0 with a dash, none or the default will do.
int format_suits_class(const format_word_member& word, int data_class) {
  switch (data_class) {
    case kClassDate:
      if (!(word.flags & kWordDate)) return 3;
      return (word.flags & kWordDateSepValid) ? 1 : 4;
    case kClassTime:
      if (!(word.flags & kWordTime)) return 3;
      return (word.flags & kWordTimeSepValid) ? 1 : 4;
    case kClassTimestamp:
      if (word.format != FMT_ISO && word.format != FMT_ISO0) return 3;
      return (word.written_separator == 0 || word.written_separator == kNoSeparator || word.written_separator == '-')
                 ? 1 : 4;
    default:
      return 3;
  }
}

int duration_suits_class(int duration, int data_class) {
  // Class 0 passes with every duration, tested before the duration itself, so even an unknown
  // duration code gives 1 here.
  if (data_class == 0) return 1;
  switch (duration) {
    case kDurMSeconds: return data_class == kClassTimestamp ? 1 : 3;
    case kDurSeconds: case kDurMinutes: case kDurHours:
      return data_class == kClassTime || data_class == kClassTimestamp ? 1 : 3;
    case kDurDays: case kDurMonths: case kDurYears:
      return data_class == kClassDate || data_class == kClassTimestamp ? 1 : 3;
    default: return 3;
  }
}

// Digits of the part that a duration names: 6 for microseconds, 4 or 2 for years depending on the
// format, 2 for the codes between, 0 for anything else. The range test relies on the codes of the
// other units lying between kDurMSeconds and kDurYears.
int duration_digits(int duration, int format) {
  if (duration == kDurMSeconds) return 6;
  if (duration == kDurYears)
    return format == FMT_ISO || format == FMT_USA || format == FMT_EUR || format == FMT_JIS ? 4 : 2;
  if (duration > kDurMSeconds && duration < kDurYears) return 2;
  return 0;
}

// Looks the letter up without regard to case. A letter not in the table returns 3 and leaves both
// outputs as they were.
int data_type_letter_class(char letter, int* data_class, int* format) {
  struct entry { char letter; int data_class; int format; };
  static const entry kLetters[] = {{' ', 0, 0}, {'A', 2, 0}, {'B', 1, 2}, {'C', 9, 0}, {'D', 5, 0}, {'F', 1, 5},
                                   {'G', 3, 0}, {'I', 1, 6}, {'L', 1, 3}, {'N', 2, 53}, {'P', 1, 1}, {'R', 1, 4},
                                   {'S', 1, 0}, {'T', 6, 0}, {'U', 1, 7}, {'Z', 7, 9}};
  const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (const auto& e : kLetters) {
    if (e.letter == u) {
      *data_class = e.data_class;
      *format = e.format;
      return 1;
    }
  }
  return 3;
}

// Turns text into year, month and day and returns 1, or 3 when a part is not numeric or out of
// range. It does not look at the separators; check_date_text does that. After a 3, out may be
// partly filled and must not be used.
int parse_date_parts(const std::string& text, parsed_date& out, const format_layout& layout) {
  out = parsed_date{};
  int values[3];
  for (int i = 0; i < 3; ++i) {
    values[i] = part_value(text, layout, i);
    if (values[i] < 0) return 3;
  }
  int year = values[0];
  out.year_written = year;
  // Two-digit years cover 1940 to 2039: 39 becomes 2039 and 40 becomes 1940. year_written keeps
  // the number as it stood. Year 0 is an error only for four digits, since 00 means 2000.
  if (layout.length[0] == 2) year += year < 40 ? 2000 : 1900;
  else if (year < 1) return 3;
  out.year = year;
  out.leap = is_leap(year);
  // A layout without a month position means that the day part counts from the start of the year.
  const bool julian = layout.position[1] < 0;
  out.day_written = values[2];
  if (values[2] < 1) return 3;
  if (julian) {
    const int* table = out.leap ? kCumulativeLeap : kCumulative;
    // This limit also keeps the search below inside the table, as entry 12 is never less than the
    // day.
    if (values[2] > table[12]) return 3;
    // Finds the first month whose end is not before the day. Day 060 of 2024 stops at month 2,
    // whose end is 60, and gives 60 - 31 = 29 February; in 2023 month 2 ends at 59, so it becomes
    // 1 March.
    int month = 1;
    while (table[month] < values[2]) ++month;
    out.month = month;
    out.day = values[2] - table[month - 1];
    return 1;
  }
  if (values[1] < 1 || values[1] > 12) return 3;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int limit = values[1] == 2 && out.leap ? 29 : kDays[values[1] - 1];
  if (values[2] > limit) return 3;
  out.month = values[1];
  out.day = values[2];
  return 1;
}

// Turns text into hour, minute and second on a 24-hour scale, with 1 for success and 3 for
// failure. Separators are left to check_time_text. The *USA layout has no seconds, so they come
// out as 0.
int parse_time_parts(const std::string& text, parsed_time& out, const format_layout& layout) {
  out = parsed_time{};
  int values[3];
  for (int i = 0; i < 3; ++i) {
    values[i] = part_value(text, layout, i);
    if (values[i] < 0) return 3;
  }
  out.hour_written = values[0];
  int hour = values[0];
  const int minute = values[1], second = values[2];
  if (layout.format == FMT_USA) {
    // The size test allows texts that stop before the AM or PM mark; they are read as AM, and
    // check_time_text refuses them afterwards.
    const bool pm = text.size() > 6 && (text[6] == 'P' || text[6] == 'p');
    if (hour > 12) return 3;
    if (hour == 0 && (pm || minute != 0)) return 3;
    // 03:15 PM becomes 15:15 and 12:00 PM stays 12:00. 12:00 AM becomes hour 24, the end of the
    // day, which keeps it above 00:00 AM and matches the highest value listed for *USA times.
    if (pm && hour >= 1 && hour <= 11) hour += 12;
    else if (!pm && hour == 12 && minute == 0) hour = 24;
    if (minute >= 60) return 3;
  } else {
    // Hour 24 exists only as 24.00.00, the highest time.
    if (hour > 24 || (hour == 24 && (minute != 0 || second != 0))) return 3;
    if (minute >= 60 || second >= 60) return 3;
  }
  out.hour = hour;
  out.minute = minute;
  out.second = second;
  return 1;
}

// Accepts a text only if its parts form a real date and its separators are right. An
// expected_length of 0 skips the length test; otherwise it is compared with the format's length,
// not with the text. A separator of 0 stands for the format's default.
int check_date_text(const std::string& text, int format, unsigned char separator, int expected_length) {
  if (expected_length && expected_length != date_length(format, separator)) return 3;
  const format_layout layout = layout_for(kClassDate, format);
  parsed_date parts;
  if (parse_date_parts(text, parts, layout) != 1) return 3;
  const unsigned char sep = separator == 0 ? default_date_sep(format) : separator;
  if (!separators_match(text, layout, sep)) return 3;
  return 1;
}

int check_time_text(const std::string& text, int format, unsigned char separator, int expected_length) {
  if (expected_length && expected_length != time_length(format, separator)) return 3;
  const format_layout layout = layout_for(kClassTime, format);
  parsed_time parts;
  if (parse_time_parts(text, parts, layout) != 1) return 3;
  const unsigned char sep = separator == 0 ? default_time_sep(format) : separator;
  if (!separators_match(text, layout, sep)) return 3;
  // The *USA layout records only the colon, so the blank in column 5 and the AM or PM mark are
  // checked here. The size test comes first because the others index up to 7.
  if (format == FMT_USA) {
    if (text.size() < 8 || text[5] != ' ' || !std::strchr("APap", text[6]) || (text[7] != 'M' && text[7] != 'm'))
      return 3;
  }
  return 1;
}

// The form is yyyy-mm-dd-hh.mm.ss.uuuuuu. Only the two separators within the date may vary; the
// dash at 10 and the dots are fixed.
int check_timestamp_text(const std::string& text, int format, unsigned char separator, int expected_length) {
  if (expected_length && expected_length != timestamp_length(format, separator)) return 3;
  if (text.size() < 26 || text[10] != '-' || text[19] != '.') return 3;
  const unsigned char date_sep = separator == 0 ? '-' : separator;
  // The pieces are checked as plain *ISO values, with length 0 because the substrings already have
  // the right size.
  if (check_date_text(text.substr(0, 10), FMT_ISO, date_sep, 0) != 1) return 3;
  if (check_time_text(text.substr(11, 8), FMT_ISO, '.', 0) != 1) return 3;
  for (int i = 20; i < 26; ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 3;
  // The time check has already refused hour 24 with minutes or seconds, so only the microseconds
  // remain to be tested.
  if (text.compare(11, 2, "24") == 0 && text.compare(20, 6, "000000") != 0) return 3;
  return 1;
}

int check_datetime_text(const std::string& text, int data_class, int format, unsigned char separator,
                        int expected_length) {
  switch (data_class) {
    case kClassDate: return check_date_text(text, format, separator, expected_length);
    case kClassTime: return check_time_text(text, format, separator, expected_length);
    case kClassTimestamp: return check_timestamp_text(text, format, separator, expected_length);
    default: return 3;
  }
}

// Reads the numbers from their fixed places without checking the separators, which is the task of
// check_timestamp_text. Needs at least 26 characters.
int parse_timestamp_parts(const std::string& text, parsed_timestamp& out) {
  out = parsed_timestamp{};
  if (text.size() < 26) return 3;
  const format_layout date = layout_for(kClassDate, FMT_ISO);
  const format_layout time = layout_for(kClassTime, FMT_ISO);
  if (parse_date_parts(text.substr(0, 10), out.date, date) != 1) return 3;
  const std::string t = text.substr(11, 8);
  // These are the digit places of hh.mm.ss; 2 and 5 hold the separators.
  for (int i : {0, 1, 3, 4, 6, 7})
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return 3;
  out.time.hour = (t[0] - '0') * 10 + (t[1] - '0');
  out.time.minute = (t[3] - '0') * 10 + (t[4] - '0');
  out.time.second = (t[6] - '0') * 10 + (t[7] - '0');
  // Six digits give at most 999999, which fits the 32-bit type.
  std::uint32_t micro = 0;
  for (int i = 20; i < 26; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 3;
    micro = micro * 10 + static_cast<std::uint32_t>(text[i] - '0');
  }
  out.microseconds = micro;
  (void)time;
  if (out.time.hour > 24 || out.time.minute >= 60 || out.time.second >= 60) return 3;
  if (out.time.hour == 24 && (out.time.minute || out.time.second || micro)) return 3;
  return 1;
}

// Compares by value and returns 1, 0 or -1, so texts in different formats can be compared:
// 12/31/39 in *MDY equals 2039-12-31 in *ISO. The parse results are not examined, so the order is
// meaningful only for texts that parse.
int compare_datetime_text(const std::string& first, int data_class, int format1, unsigned char,
                          const std::string& second, int format2, unsigned char) {
  // Parts are stored from the most significant down, so the first difference decides. Dates and
  // times fill three places and the rest stay equal at 0.
  long long a[7] = {}, b[7] = {};
  if (data_class == kClassDate) {
    parsed_date x, y;
    parse_date_parts(first, x, layout_for(kClassDate, format1));
    parse_date_parts(second, y, layout_for(kClassDate, format2));
    a[0] = x.year; a[1] = x.month; a[2] = x.day;
    b[0] = y.year; b[1] = y.month; b[2] = y.day;
  } else if (data_class == kClassTime) {
    parsed_time x, y;
    parse_time_parts(first, x, layout_for(kClassTime, format1));
    parse_time_parts(second, y, layout_for(kClassTime, format2));
    a[0] = x.hour; a[1] = x.minute; a[2] = x.second;
    b[0] = y.hour; b[1] = y.minute; b[2] = y.second;
  } else {
    parsed_timestamp x, y;
    parse_timestamp_parts(first, x);
    parse_timestamp_parts(second, y);
    const long long xa[7] = {x.date.year, x.date.month, x.date.day, x.time.hour, x.time.minute, x.time.second,
                             x.microseconds};
    const long long yb[7] = {y.date.year, y.date.month, y.date.day, y.time.hour, y.time.minute, y.time.second,
                             y.microseconds};
    std::memcpy(a, xa, sizeof a);
    std::memcpy(b, yb, sizeof b);
  }
  for (int i = 0; i < 7; ++i)
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
  return 0;
}

namespace {

// Lowest and highest values by class and format; "s" stands for the
// separator. A format of 0 is the row of every other format of the class.
struct limit_row {
  int data_class;
  int format;
  const char* lowest;
  const char* highest;
};
// With two-digit years the limits follow the window of parse_date_parts: year 40 is 1940, the
// lowest, and 39 is 2039, the highest. The fallback rows hold fixed separators instead of s, so a
// requested separator has no effect on them.
const limit_row kLimits[] = {
    {kClassDate, FMT_ISO, "0001s01s01", "9999s12s31"}, {kClassDate, FMT_JIS, "0001s01s01", "9999s12s31"},
    {kClassDate, FMT_USA, "01s01s0001", "12s31s9999"}, {kClassDate, FMT_EUR, "01s01s0001", "31s12s9999"},
    {kClassDate, FMT_MDY, "01s01s40", "12s31s39"},     {kClassDate, FMT_DMY, "01s01s40", "31s12s39"},
    {kClassDate, FMT_YMD, "40s01s01", "39s12s31"},     {kClassDate, FMT_JUL, "40s001", "39s365"},
    {kClassDate, 0, "0001-01-01", "9999-12-31"},
    {kClassTime, FMT_ISO, "00s00s00", "24s00s00"},     {kClassTime, FMT_EUR, "00s00s00", "24s00s00"},
    {kClassTime, FMT_JIS, "00s00s00", "24s00s00"},     {kClassTime, FMT_HMS, "00s00s00", "24s00s00"},
    {kClassTime, FMT_USA, "00s00 AM", "12s00 AM"},     {kClassTime, 0, "00.00.00", "24.00.00"},
};

std::string limit_text(int data_class, int format, unsigned char separator, bool highest) {
  // Timestamps have one fixed text, whatever the format and separator.
  if (data_class == kClassTimestamp) return highest ? "9999-12-31-24.00.00.000000" : "0001-01-01-00.00.00.000000";
  const int cls = data_class == kClassTime ? kClassTime : kClassDate;
  const limit_row* found = nullptr;
  for (const auto& r : kLimits) {
    if (r.data_class != cls) continue;
    // The fallback row is remembered only while nothing else was found, and an exact match ends
    // the search. Each of the two classes must keep its row with format 0, because found is used
    // below without a null test.
    if (r.format == format || (r.format == 0 && !found)) found = &r;
    if (r.format == format) break;
  }
  const unsigned char dflt = cls == kClassTime ? default_time_sep(format) : default_date_sep(format);
  return with_separator(highest ? found->highest : found->lowest, separator == 0 ? dflt : separator);
}

}  // namespace

std::string lowest_value_text(int data_class, int format, unsigned char separator) {
  return limit_text(data_class, format, separator, false);
}

std::string highest_value_text(int data_class, int format, unsigned char separator) {
  return limit_text(data_class, format, separator, true);
}

namespace {

// Writes value as length digits at position (the low-order digits).
void put_digits(std::string& text, int position, int length, int value) {
  // An absent part or a text too short for it is skipped silently. This lets the converters write
  // a month for *JUL without a special case.
  if (position < 0 || length <= 0 || static_cast<int>(text.size()) < position + length) return;
  for (int i = position + length - 1; i >= position; --i) {
    // Filling from the right pads with zeros: 7 in two places becomes 07.
    text[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

// Rewrites a date in another format and returns 3, leaving out untouched, when the source is not
// valid. Text and layout of the target both fall back to the ISO form for a format without its own
// rows, so the two must be kept in agreement.
int convert_to_date(const std::string& source, int format, unsigned char separator, std::string& out,
                    int target_format, unsigned char target_separator) {
  parsed_date date;
  if (check_date_text(source, format, separator, 0) != 1 ||
      parse_date_parts(source, date, layout_for(kClassDate, format)) != 1)
    return 3;
  // The lowest value serves as a template of the right length with its separators in place; all
  // its digits are overwritten below.
  out = lowest_value_text(kClassDate, target_format, target_separator);
  const format_layout to = layout_for(kClassDate, target_format);
  put_digits(out, to.position[0], to.length[0], to.length[0] == 2 ? date.year % 100 : date.year);
  const bool julian = to.position[1] < 0;
  put_digits(out, to.position[1], to.length[1], date.month);
  const int* days = date.leap ? kCumulativeLeap : kCumulative;
  // For *JUL the day of the year is rebuilt from the table: 1 March 2024 is 60 + 1 = 61 and gives
  // 24/061.
  put_digits(out, to.position[2], to.length[2], julian ? days[date.month - 1] + date.day : date.day);
  return 1;
}

// Rewrites a time in another format, again over the target's lowest value. A *USA target has no
// room for seconds, so they are dropped; a *USA source delivers 00 for them.
int convert_to_time(const std::string& source, int format, unsigned char separator, std::string& out,
                    int target_format, unsigned char target_separator) {
  parsed_time time;
  if (check_time_text(source, format, separator, 0) != 1 ||
      parse_time_parts(source, time, layout_for(kClassTime, format)) != 1)
    return 3;
  out = lowest_value_text(kClassTime, target_format, target_separator);
  const format_layout to = layout_for(kClassTime, target_format);
  if (target_format == FMT_USA) {
    // A 12-hour clock: 00.xx is 12:xx AM, 12.xx 12:xx PM, 24.00 12:00 AM.
    const int hour = time.hour % 24;
    // Hour 15 is written as 03, and hours 0 and 12 both as 12.
    put_digits(out, to.position[0], to.length[0], hour % 12 == 0 ? 12 : hour % 12);
    put_digits(out, to.position[1], to.length[1], time.minute);
    // Only the A or P is set, since the blank and the M come with the template.
    if (out.size() >= 8) out[6] = hour < 12 ? 'A' : 'P';
    return 1;
  }
  put_digits(out, to.position[0], to.length[0], time.hour);
  put_digits(out, to.position[1], to.length[1], time.minute);
  put_digits(out, to.position[2], to.length[2], time.second);
  return 1;
}

// Checks the source, then converts it. The result is that of the check: on a failure out is left
// unchanged, and a differing class still returns 1 with the target's lowest value in out.
int convert_datetime_text(const std::string& source, int source_class, int format, unsigned char separator,
                          int expected_length, std::string& out, int target_class, int target_format,
                          unsigned char target_separator) {
  const int result = check_datetime_text(source, source_class, format, separator, expected_length);
  if (result != 1) return result;
  // The value is carried into the target's format; a value of another
  // class gives the target's lowest value.
  std::string carried;
  bool done = false;
  if (source_class == target_class) {
    if (target_class == kClassDate)
      done = convert_to_date(source, format, separator, carried, target_format, target_separator) == 1;
    else if (target_class == kClassTime)
      done = convert_to_time(source, format, separator, carried, target_format, target_separator) == 1;
    else if (target_class == kClassTimestamp)
      done = (carried = source, true);
  }
  out = done ? carried : lowest_value_text(target_class, target_format, target_separator);
  return result;
}

// Copies when class, format, separator and length all agree, and converts otherwise. The
// separators are compared as given, so 0 and the explicit default count as different and take the
// conversion. target_length serves only for this choice.
int copy_or_convert_datetime(const std::string& source, int source_class, int format, unsigned char separator,
                             int source_length, std::string& out, int target_class, int target_format,
                             unsigned char target_separator, int target_length) {
  if (source_class == target_class && format == target_format && separator == target_separator &&
      source_length == target_length) {
    const int result = check_datetime_text(source, source_class, format, separator, source_length);
    // The copy is made even if the check failed, so out always receives the source here, unlike in
    // the conversion below. Callers must go by the result.
    out = source;
    return result;
  }
  return convert_datetime_text(source, source_class, format, separator, source_length, out, target_class,
                               target_format, target_separator);
}

}  // namespace rpgcheck
