// The token scanner. It reads an area of the statement line (and, for a
// fixed-form statement, the same area of its continuation lines), checks the
// literals it meets and interns every token in the name table.
#include "rpg/rpglinecheck/scanner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "comm/hostquery/verifyhost.h"
#include "rpg/rpglinecheck/builtins.h"
#include "rpg/rpglinecheck/datetime.h"
#include "rpg/rpglinecheck/linemessages.h"
#include "rpg/rpglinecheck/statements.h"
#include "rpg/rpglinecheck/tables.h"

namespace rlc {

namespace {

// Character classes.
constexpr std::uint16_t kNameStart = 0x0001;
constexpr std::uint16_t kNameChar = 0x0002;
constexpr std::uint16_t kNumericStart = 0x0004;
constexpr std::uint16_t kPunctuation = 0x0008;
constexpr std::uint16_t kOperator = 0x0010;
constexpr std::uint16_t kOperatorStart = 0x0020;
constexpr std::uint16_t kQuote = 0x0040;
// Prefix letters carry name bits as well. Such a letter opens a literal only when a quote follows
// it directly: X'C1' is a hexadecimal literal, while X or XVAL is a name.
constexpr std::uint16_t kHexPrefix = 0x0080;
constexpr std::uint16_t kGraphicPrefix = 0x0100;
constexpr std::uint16_t kDatePrefix = 0x0200;
constexpr std::uint16_t kTimePrefix = 0x0400;
constexpr std::uint16_t kTimestampPrefix = 0x0800;
constexpr std::uint16_t kUcs2Prefix = 0x4000;
constexpr std::uint16_t kLiteralPrefixes =
    kHexPrefix | kGraphicPrefix | kDatePrefix | kTimePrefix | kTimestampPrefix | kUcs2Prefix;

constexpr int kMaxNameLength = 4096;
constexpr int kMaxCharLiteral = 1024;
// Counted in digits, not bytes: 2048 digits are 1024 bytes of an X literal or 512 characters of a
// U literal. As a multiple of both 2 and 4, the limit never causes a digit-count message when a
// literal is cut there.
constexpr int kMaxHexLiteral = 2048;
constexpr int kMaxDateLiteral = 134;
constexpr int kMaxDigits = 30;

bool is_shift_out(char c) { return c == 0x0E || c == 0x1E; }
bool is_shift_in(char c) { return c == 0x0F || c == 0x1F; }

// Everything one scan remembers between calls. text points at the area's first character and pos
// is a 0-based offset into it, while start is a 1-based column. When the scan moves to another
// line, line, index and pos change but text does not, so the next line has to arrive in the same
// buffer.
struct scanner_state {
  const char* text = nullptr;
  int start = 1;  // 1-based column of the area's first character
  int size = 0;
  int pos = 0;
  int mode = kScanOneLine;
  char letter = ' ';
  bool ended = false;
  bool on_image = false;
  tele* line = nullptr;
  std::int32_t index = 0;
  bool pushed = false;
  scan_result pushed_result{};
  bool qualified_seen = false;
  tele* item_line = nullptr;  // where the item being scanned began
  std::int32_t item_index = 0;
};

// One scan exists at a time: start_scan replaces this whole object, so starting a second area
// drops the first one's position, its pushed result and its qualified_seen flag.
scanner_state sc;

// The cast keeps bytes above 0x7F, such as national characters, from becoming negative indexes
// where char is signed.
std::uint16_t cls(char c) { return state.char_classes[static_cast<unsigned char>(c)]; }
// Past the area a blank is returned, so looking one or two characters ahead needs no bounds test.
// A blank alone therefore does not tell a real blank from the end; at_area_end does.
char at(int offset) { return offset < sc.size ? sc.text[offset] : ' '; }
char cur() { return at(sc.pos); }
bool at_area_end() { return sc.pos >= sc.size; }
// Message columns are 0-based: in an area that starts at column 7, offset 0 gives 6.
int column0(int offset) { return sc.start - 1 + offset; }
// The character as typed: literals keep their case although the line image
// is upper-cased.
char typed(int offset) {
  if (offset >= sc.size) return ' ';
  return sc.on_image ? state.raw_line[column0(offset)] : sc.text[offset];
}

source_pos place(int offset, int length) {
  return source_pos{sc.line, sc.index, static_cast<std::uint16_t>(column0(offset)), static_cast<std::uint16_t>(length)};
}

// The place of the item that began at `first`: an item continued on later
// lines is placed on its first line, up to the end of the area.
source_pos span_from(int first) {
  // The current pos belongs to the later line here and says nothing about the length on the first
  // one, so the length is taken from the area instead.
  if (sc.line != sc.item_line)
    return source_pos{sc.item_line, sc.item_index, static_cast<std::uint16_t>(column0(first)),
                      static_cast<std::uint16_t>(sc.size - first)};
  return place(first, sc.pos - first);
}

void message_at(std::uint16_t number, int offset, int length) {
  record_message(number, column0(offset), length, sc.line, sc.index, 0, nullptr);
}

bool rest_blank(int offset) {
  for (int i = offset; i < sc.size; ++i)
    if (sc.text[i] != ' ') return false;
  return true;
}

// Reads the statement's next line; true when it continues the statement
// (the scanner then stands at the area's start of that line).
bool read_continuation(int reader_mode) {
  // The single-line flag (set by the editor parser for each statement of a
  // range it checks from the statement's first line) does not cut a
  // statement short: its continuation lines are still read.
  if (!sc.on_image || sc.mode == kScanOneLine || state.statement_ended) return false;
  // Cleared before the read and again once the line is accepted. A line that turns out to belong
  // to the next statement keeps the value the line reader gave it.
  state.read_ahead = false;
  next_statement_line(reader_mode);
  if (state.end_of_source) return false;
  if (reader_mode == 2 && image_col(7) == '/') return true;  // the caller reports the directive
  // A continuation repeats the letter in column 6 and leaves the columns before the area blank.
  // With an area that starts in column 44, text anywhere in columns 7 to 43 makes the line a new
  // statement.
  bool continues = image_col(6) == sc.letter;
  for (int c = 7; continues && c < sc.start; ++c)
    if (image_col(c) != ' ') continues = false;
  if (!continues) {
    // Read again, the statement would step over this line, the next one's.
    state.statement_ended = true;
    return false;
  }
  state.read_ahead = false;  // this line is now being read
  sc.line = state.walk_line;
  sc.index = state.walk_index;
  sc.pos = 0;
  return true;
}

// Equal text of the same kind shares one record, so whatever callers store in its info applies to
// every use of that token. first_seen is filled once and keeps the place of the first use.
name_record* intern(const std::string& text, std::uint8_t kind, const source_pos& where) {
  name_record* r = lookup_name(text.data(), text.size(), kind, 1);
  token_info& t = info(r);
  if (!t.first_seen.line) t.first_seen = where;
  return r;
}

void set_token(scan_result& r, name_record* token, const source_pos& where) {
  r.cls = kScanToken;
  r.token = token;
  r.pos = where;
}

// Reserved names: (word, length given to the name, flag).
struct reserved_name {
  const char* word;
  std::uint16_t length;
  std::uint8_t flag;
};
const reserved_name kReservedNames[] = {
    {"*DATE", 8, kNameDateWord}, {"*DAY", 2, kNameDateWord},   {"*MONTH", 2, kNameDateWord},
    {"*YEAR", 4, kNameDateWord}, {"PAGE", 4, kNamePageWord},   {"PAGE1", 4, kNamePageWord},
    {"PAGE2", 4, kNamePageWord}, {"PAGE3", 4, kNamePageWord},  {"PAGE4", 4, kNamePageWord},
    {"PAGE5", 4, kNamePageWord}, {"PAGE6", 4, kNamePageWord},  {"PAGE7", 4, kNamePageWord},
    {"UDATE", 6, kNameDateWord}, {"UDAY", 2, kNameDateWord},   {"UMONTH", 2, kNameDateWord},
    {"UYEAR", 2, kNameDateWord},
};

// Compares the complete upper-cased text, so the entries with an asterisk can match only names
// interned by scan_asterisk_word. A name that is not in the table is left unchanged.
void mark_reserved(name_record* r) {
  for (const auto& w : kReservedNames) {
    if (std::strcmp(w.word, r->text) == 0) {
      info(r).name_flags |= w.flag;
      info(r).reserved_length = w.length;
      return;
    }
  }
}

// ---------------------------------------------------------------- names

std::string scan_name(const scan_switches& sw, int& first_offset) {
  std::string name;
  first_offset = sc.pos;
  bool reported_length = false, reported_qualifier = false, reported_period = false;
  auto period_fault = [&](int offset) {
    if (!reported_period) message_at(linemsg::kPeriodMisplaced, offset, 1);
    reported_period = true;
  };
  auto append = [&](char c) {
    // Characters over the limit are dropped but still passed over, so an overlong name stays one
    // token with one message and its tail is not scanned as another item.
    if (static_cast<int>(name.size()) >= kMaxNameLength) {
      if (!reported_length) message_at(linemsg::kNameTooLong, sc.pos, 1);
      reported_length = true;
      return;
    }
    name.push_back(upper_char(c));
  };
  for (;;) {
    const char c = cur();
    if (at_area_end()) break;
    if (c == '.') {
      // "..." with blanks after it continues the name on the next line.
      if (at(sc.pos + 1) == '.' && at(sc.pos + 2) == '.' && rest_blank(sc.pos + 3) && sc.mode != kScanOneLine) {
        // The three periods do not enter the name: DAILY... with TOTAL on the next line gives
        // DAILYTOTAL. Reading the next line moves the scanner to its first name column.
        if (!read_continuation(1)) break;
        // A D or P name goes on in columns 7-21 of the next line (to column
        // 80 when that line continues it again): the rest of that line holds
        // the statement's other fields, and blank name columns end the name.
        if (sc.mode == kScanLongName) sc.size = name_area_size();
        while (!at_area_end() && cur() == ' ') ++sc.pos;
        continue;
      }
      // Two periods in a row, or one at the very start, have no name part between them. The period
      // is appended in each case, which lets this test see it on the next turn.
      const bool after_period = !name.empty() && name.back() == '.';
      if (name.empty() || after_period) {
        period_fault(sc.pos);
      } else if (sw.qualified) {
        // A subfield of a subfield is qualified once more (DS.S1.S2).
        if (!(cls(at(sc.pos + 1)) & kNameStart)) period_fault(sc.pos);
        sc.qualified_seen = true;
      } else if (!reported_qualifier) {
        message_at(linemsg::kQualifierNotAllowed, sc.pos, 1);
        reported_qualifier = true;
      }
      append(c);
      ++sc.pos;
      continue;
    }
    if (!(cls(c) & kNameChar)) break;
    append(c);
    ++sc.pos;
  }
  if (!name.empty() && name.back() == '.') period_fault(sc.pos - 1);
  return name;
}

// ---------------------------------------------------------------- literals

// Where a literal continues when "+" or "-" ends the line's area: true and
// the scanner on the continuation text; false with the message given.
bool continue_literal(char mark, int mark_offset, std::uint16_t missing_quote) {
  // Saved before the next line is read, since reading moves the scanner there and a missing quote
  // has to be reported at the mark on the old line.
  const source_pos mark_place = place(mark_offset, 1);
  if (!read_continuation(2)) {
    record_message(missing_quote, mark_place.start, 1, mark_place.line, mark_place.index, 0, nullptr);
    return false;
  }
  if (image_col(7) == '/') {
    record_message(linemsg::kContinuedIntoDirective, sc.start - 1, 1, state.walk_line, state.walk_index, 0, nullptr);
    state.read_ahead = true;  // the directive line is not part of the statement
    sc.ended = true;
    return false;
  }
  // With "+" the text goes on at the first non-blank character, with "-" at the first column of
  // the area. 'ABC+ followed by a line with three blanks and DEF' gives ABCDEF; with "-" the three
  // blanks stay in the value.
  if (mark == '+')
    while (!at_area_end() && cur() == ' ') ++sc.pos;
  return true;
}

// The mark counts only as the last non-blank character of the area. In 'A+B' the plus is data,
// because B follows it.
bool continuation_mark_here() {
  const char c = cur();
  return (c == '+' || c == '-') && sc.mode == kScanContinued && rest_blank(sc.pos + 1);
}

// A character literal from its opening quote: the value's characters and
// whether it was closed.
struct char_literal {
  std::string value;
  bool closed = false;
};

// Called with the scanner on the opening quote. Characters beyond max_chars are dropped while the
// scan goes on to the closing quote; a too_long of 0 drops them without a message, as the date and
// time literals ask for.
char_literal read_char_literal(int max_chars, std::uint16_t missing_quote, std::uint16_t too_long) {
  char_literal lit;
  ++sc.pos;  // the opening quote
  bool reported_long = false;
  bool in_dbcs = false;
  auto take = [&](char c) {
    if (static_cast<int>(lit.value.size()) >= max_chars) {
      if (!reported_long && too_long) message_at(too_long, sc.pos, 1);
      reported_long = true;
      return;
    }
    lit.value.push_back(c);
  };
  for (;;) {
    if (at_area_end()) {
      message_at(missing_quote, sc.size - 1, 1);
      return lit;
    }
    const char c = cur();
    // Tested before quotes and continuation marks: between the shift characters a byte that
    // happens to equal a quote or a plus is half of a pair, not syntax.
    if (in_dbcs) {
      if (is_shift_in(c)) {
        take(c);
        ++sc.pos;
        in_dbcs = false;
        continue;
      }
      // A pair needs two bytes in this area, neither of them a shift character; a shift-in as
      // first byte has already ended the run above. The message goes to the first byte when that
      // is a shift-out or the area's last character, otherwise to the second.
      if (sc.pos + 1 >= sc.size || is_shift_out(c) || is_shift_out(at(sc.pos + 1)) || is_shift_in(at(sc.pos + 1))) {
        const int bad = is_shift_out(c) || sc.pos + 1 >= sc.size ? sc.pos : sc.pos + 1;
        message_at(linemsg::kShiftInvalid, bad, 1);
        // Closes the double-byte run in the value, so the interned text has a shift-in for its
        // shift-out.
        lit.value.push_back(0x0F);
        sc.pos = bad + 1;
        lit.closed = true;
        return lit;
      }
      take(typed(sc.pos));
      take(typed(sc.pos + 1));
      sc.pos += 2;
      continue;
    }
    if (is_shift_out(c)) {
      if (is_shift_in(at(sc.pos + 1))) {
        message_at(linemsg::kShiftInvalid, sc.pos, 2);
        sc.pos += 2;
        lit.closed = true;
        return lit;
      }
      take(c);
      ++sc.pos;
      in_dbcs = true;
      continue;
    }
    // A doubled quote stands for one quote in the value: 'IT''S' yields IT'S. A single quote ends
    // the literal.
    if (c == '\'') {
      if (at(sc.pos + 1) == '\'' && sc.pos + 1 < sc.size) {
        take('\'');
        sc.pos += 2;
        continue;
      }
      ++sc.pos;
      lit.closed = true;
      return lit;
    }
    if (continuation_mark_here()) {
      const int mark_offset = sc.pos;
      if (!continue_literal(c, mark_offset, missing_quote)) return lit;
      continue;
    }
    // Tests use the upper-cased image but the value takes the character as typed, so 'Abc' and
    // 'ABC' become different tokens.
    take(typed(sc.pos));
    ++sc.pos;
  }
}

// Hexadecimal and UCS-2 literals: hexadecimal digits up to the quote.
struct hex_messages {
  std::uint16_t not_digit, missing_quote, digit_count, too_long;
  int multiple;
};

// Starts on the quote and returns the digits in upper case, filled up to a whole number of units:
// m.multiple is 2 for bytes and 4 for UCS-2 characters. The messages come from the caller because
// the two kinds of literal report under different numbers.
std::string read_hex_literal(const hex_messages& m) {
  std::string digits;
  ++sc.pos;  // the quote
  bool reported_long = false;
  for (;;) {
    if (at_area_end()) {
      message_at(m.missing_quote, sc.size - 1, 1);
      break;
    }
    const char c = cur();
    if (c == '\'') {
      ++sc.pos;
      break;
    }
    // None of these can stand inside the literal, so they show that the quote was left out. The
    // scanner stays on the character, and a parenthesis or colon is then read as the caller's own
    // punctuation.
    if (c == ' ' || c == ')' || c == ':') {
      message_at(m.missing_quote, sc.pos, 1);
      break;
    }
    if (continuation_mark_here()) {
      if (!continue_literal(c, sc.pos, m.missing_quote)) break;
      continue;
    }
    char digit = upper_char(c);
    // A wrong character counts as a zero digit, which keeps the number of digits as typed and
    // avoids a second message about the count.
    if (!std::isxdigit(static_cast<unsigned char>(digit))) {
      message_at(m.not_digit, sc.pos, 1);
      digit = '0';
    }
    if (static_cast<int>(digits.size()) >= kMaxHexLiteral) {
      if (!reported_long) message_at(m.too_long, sc.pos, 1);
      reported_long = true;
    } else {
      digits.push_back(digit);
    }
    ++sc.pos;
  }
  // X'ABC' is reported and then treated as ABC0, so dividing the digit count by the multiple gives
  // whole units: 4 / 2 = 2 bytes.
  if (digits.size() % m.multiple != 0) {
    message_at(m.digit_count, sc.pos - 1, 1);
    while (digits.size() % m.multiple != 0) digits.push_back('0');
  }
  return digits;
}

// G'...': a shift-out, pairs of bytes, a shift-in and the quote. False when
// the literal does not begin with a shift-out (no message).
bool read_graphic_literal(std::string& value, int prefix_offset) {
  ++sc.pos;  // the quote
  if (!is_shift_out(cur())) return false;
  // Places for the whole literal start at the prefix, not at the quote.
  const int first = prefix_offset;
  value.push_back(cur());
  ++sc.pos;
  int pairs = 0;
  bool fault = false;
  bool after_text_reported = false;
  for (;;) {
    if (at_area_end()) {
      message_at(linemsg::kGraphicQuoteMissing, sc.size - 1, 1);
      return true;
    }
    const char c = cur();
    if (is_shift_in(c)) {
      value.push_back(c);
      ++sc.pos;
      // Nothing may stand between the shift-in and the closing quote. On a fault the scanner stays
      // on the character found, which becomes the start of the next item.
      if (cur() != '\'' || at_area_end()) {
        message_at(linemsg::kGraphicQuoteMissing, sc.pos, 1);
        return true;
      }
      ++sc.pos;
      break;
    }
    if (continuation_mark_here()) {
      if (!continue_literal(c, sc.pos, linemsg::kGraphicQuoteMissing)) return true;
      continue;
    }
    // A continuation character with text after it on its line: the text
    // is reported once and read as the literal's data.
    if ((c == '+' || c == '-') && sc.mode == kScanContinued && !after_text_reported) {
      int text = sc.pos + 1;
      while (text < sc.size && sc.text[text] == ' ') ++text;
      message_at(linemsg::kGraphicTextAfterContinuation, text, 1);
      after_text_reported = true;
    }
    // The first bad pair is reported and later ones pass silently. A lone byte in the last column
    // is skipped, so the next turn reports the missing quote; a byte just before a shift-in is
    // taken alone, so the shift-in can still end the literal; other bad pairs are kept as data.
    if (is_shift_out(c) || sc.pos + 1 >= sc.size || is_shift_in(at(sc.pos + 1)) || is_shift_out(at(sc.pos + 1))) {
      if (!fault) message_at(linemsg::kGraphicInvalid, sc.pos, 1);
      fault = true;
      if (sc.pos + 1 >= sc.size) {
        ++sc.pos;
        continue;
      }
      if (is_shift_in(at(sc.pos + 1))) {
        value.push_back(c);
        ++sc.pos;
        continue;
      }
    }
    value.push_back(c);
    value.push_back(at(sc.pos + 1));
    sc.pos += 2;
    ++pairs;
  }
  const source_pos whole = span_from(first);
  // An empty literal is invalid too, but when a bad pair was reported the message has already been
  // given.
  if (pairs == 0 && !fault)
    record_message(linemsg::kGraphicInvalid, whole.start, whole.length, whole.line, whole.index, 0, nullptr);
  if (pairs > 512)
    record_message(linemsg::kGraphicTooLong, whole.start, whole.length, whole.line, whole.index, 0, nullptr);
  return true;
}

// ---------------------------------------------------------------- numbers

void scan_number(scan_result& r) {
  const int first = sc.pos;
  // The attributes are collected here and copied into the token's info at the end, so a number
  // scanned again gets a complete set and no leftovers.
  token_info t{};
  if (cur() == '-') {
    t.negative = 1;
    ++sc.pos;
  } else if (cur() == '+') {
    ++sc.pos;
  }
  bool decimal_mark = false, too_many = false;
  int digits = 0, decimals = 0, significant = 0;
  bool nonzero_seen = false;
  std::string mantissa;  // digits only
  int point_at = -1;     // digits before the decimal mark
  // A second decimal mark ends the number: 1.2.3 is read as 1.2, and .3 starts the next item. For
  // 007.50 the counts are 5 digits, 2 decimals and 3 significant digits, since leading zeros are
  // not significant.
  for (; !at_area_end(); ++sc.pos) {
    const char c = cur();
    if (c >= '0' && c <= '9') {
      // The message stands on the 31st digit and the number ends before it; the exponent is not
      // looked for after that.
      if (digits == kMaxDigits) {
        message_at(linemsg::kTooManyDigits, sc.pos, 1);
        too_many = true;
        break;
      }
      ++digits;
      if (decimal_mark) ++decimals;
      if (c != '0') nonzero_seen = true;
      if (nonzero_seen) ++significant;
      mantissa.push_back(c);
      continue;
    }
    if ((c == '.' || c == ',') && !decimal_mark) {
      decimal_mark = true;
      point_at = digits;
      continue;
    }
    break;
  }
  if (!too_many && !at_area_end() && (cur() == 'E' || cur() == 'e')) {
    const int e_offset = sc.pos;
    ++sc.pos;
    int sign = 1;
    if (cur() == '+' || cur() == '-') {
      if (cur() == '-') sign = -1;
      ++sc.pos;
    }
    int exponent = 0, exponent_digits = 0;
    while (!at_area_end() && cur() >= '0' && cur() <= '9') {
      // Stops growing once it reaches 100000, so it never exceeds 999999 however many digits are
      // typed. That is far outside both ranges and still well within an int.
      if (exponent < 100000) exponent = exponent * 10 + (cur() - '0');
      ++exponent_digits;
      ++sc.pos;
    }
    t.is_float = 1;
    if (!exponent_digits) {
      message_at(linemsg::kFloatInvalid, e_offset, 1);
    } else {
      // Normalise to one digit before the point.
      const int before = point_at < 0 ? digits : point_at;
      // 123.45E2 has mantissa 12345 with 3 digits before the mark, so the power is 2 + 3 - 0 - 1 =
      // 4 and m is 1.2345. For 0.005E0 the lead is 3, giving 0 + 1 - 3 - 1 = -3 and m = 5. An
      // all-zero mantissa has no lead and keeps m at 0.
      std::size_t lead = mantissa.find_first_not_of('0');
      double m = 0;
      int e10 = sign * exponent;
      if (lead != std::string::npos) {
        e10 += before - static_cast<int>(lead) - 1;
        m = std::stod(mantissa.substr(lead, 1) + "." + mantissa.substr(lead + 1) + "0");
      }
      // Compares power and leading part separately, so a number too large for a double is never
      // computed. Zero fits whatever its exponent; at the outermost powers m decides: 3.5E38 fails
      // the 4-byte test because 3.5 is above 3.4028235.
      auto fits = [&](int low, double low_limit, int high, double high_limit) {
        if (m == 0) return true;
        if (e10 > low && e10 < high) return true;
        if (e10 == low) return m >= low_limit;
        if (e10 == high) return m <= high_limit;
        return false;
      };
      t.fits8 = fits(-308, 2.225073858507201, 308, 1.797693134862315);
      t.fits4 = fits(-38, 1.1754944, 38, 3.4028235);
      if (!t.fits8) message_at(linemsg::kFloatInvalid, first, sc.pos - first);
      else decimals = 1;
    }
  }
  t.digits = static_cast<std::uint16_t>(digits);
  t.decimals = static_cast<std::uint16_t>(decimals);
  t.significant = static_cast<std::uint16_t>(significant);
  t.zero = nonzero_seen ? 0 : 1;
  const source_pos where = span_from(first);
  std::string text(sc.text + first, sc.pos - first);
  for (char& c : text) c = upper_char(c);
  name_record* token = intern(text, kTokenNumericLiteral, where);
  token_info& ti = info(token);
  // The assignment below replaces the entire info, so the place of the first use has to be carried
  // over.
  const source_pos seen = ti.first_seen;
  ti = t;
  ti.first_seen = seen;
  set_token(r, token, where);
}

// ---------------------------------------------------------------- date and time

// ---------------------------------------------------------------- asterisk words

int scan_asterisk_word(const scan_switches& sw, scan_result& r) {
  const int first = sc.pos;
  ++sc.pos;
  // The period is a name character by class but is left out here, so in a word such as *YMD. it
  // remains for the separator test below.
  int end = sc.pos;
  while (end < sc.size && (cls(sc.text[end]) & kNameChar) && sc.text[end] != '.') ++end;
  std::string word;
  for (int i = sc.pos; i < end; ++i) word.push_back(upper_char(sc.text[i]));
  const special_word* w = word.empty() ? nullptr : find_special_word(word.data(), static_cast<int>(word.size()));
  if (w) {
    sc.pos = end;
    std::string text = "*" + word;
    // Words of this kind take a literal directly after them: code 2 a character literal, 3 a
    // hexadecimal one, 4 a graphic one, any other a UCS-2 one. Without a quote, code 2 alone is
    // accepted as a word by itself; the rest give answer 2.
    if (w->kind == 0) {
      if (cur() != '\'') {
        if (w->code != 2) {
          r.pos = span_from(first);
          return 2;
        }
        name_record* token = intern(text, kTokenSpecialWord, span_from(first));
        info(token).code = 0;
        set_token(r, token, span_from(first));
        return 0;
      }
      std::uint16_t compat = 0x1;
      bool all_digits = false, all_zeros = false;
      std::string written = text;
      if (w->code == 2) {
        const char_literal lit = read_char_literal(kMaxCharLiteral, linemsg::kQuoteMissing, linemsg::kLiteralTooLong);
        // An empty literal counts as neither. *ALL'00' sets both flags, *ALL'10' only all_digits.
        all_digits = !lit.value.empty();
        all_zeros = !lit.value.empty();
        for (char c : lit.value) {
          if (c < '0' || c > '9') all_digits = false;
          if (c != '0') all_zeros = false;
        }
        written += "'" + lit.value + "'";
      } else if (w->code == 3) {
        written += "'" + read_hex_literal({linemsg::kHexNotDigit, linemsg::kHexQuoteMissing, linemsg::kHexOddDigits,
                                           linemsg::kHexTooLong, 2}) + "'";
      } else if (w->code == 4) {
        std::string value;
        read_graphic_literal(value, first);
        written += "'" + value + "'";
        compat = 0x4;
      } else {
        written += "'" + read_hex_literal({linemsg::kUcs2NotDigit, linemsg::kUcs2QuoteMissing,
                                           linemsg::kUcs2DigitCount, linemsg::kUcs2TooLong, 4}) + "'";
        compat = 0x100;
      }
      const source_pos where = span_from(first);
      name_record* token = intern(written, kTokenFigurative, where);
      info(token).code = 9;
      info(token).compat = compat;
      info(token).all_digits = all_digits;
      info(token).all_zeros = all_zeros;
      set_token(r, token, where);
      return 0;
    }
    if (w->kind == kTokenFormatWord) {
      char separator = 0;
      const char c = cur();
      // The character is taken as a separator when either the date or the time check accepts it
      // for this format. It joins the interned text, so the word with and without a separator are
      // two records, each with its own separator value.
      if (!at_area_end() && c != ' ' && w->code != 12 &&
          (check_date_separator(w->code, c, 0, 0, 0) == 0 || check_time_separator(w->code, c, 0, 0, 0) == 0)) {
        separator = c;
        text.push_back(c);
        ++sc.pos;
      }
      const source_pos where = span_from(first);
      name_record* token = intern(text, kTokenFormatWord, where);
      info(token).code = w->code;
      info(token).separator = static_cast<std::uint8_t>(separator);
      set_token(r, token, where);
      return 0;
    }
    const source_pos where = span_from(first);
    name_record* token = intern(text, w->kind, where);
    token_info& t = info(token);
    t.code = w->code;
    if (w->kind == kTokenName) {
      if (w->code == 1) {
        t.name_flags |= kNameIndicator;
      } else {
        mark_reserved(token);
      }
    } else if (w->kind == kTokenFigurative) {
      t.compat = w->flags;
    }
    set_token(r, token, where);
    return 0;
  }
  // *INxx: an indicator by number or name.
  if (word.size() == 4 && word.compare(0, 2, "IN") == 0) {
    // Reached for words that find_special_word does not know. The two characters after IN must
    // name an indicator, as in *IN25; a result of 0 rejects the word as a whole.
    const int n = indicator_number(word.data() + 2);
    sc.pos = end;
    if (n == 0) {
      r.pos = span_from(first);
      return 2;
    }
    const source_pos where = span_from(first);
    name_record* token = intern("*" + word, kTokenName, where);
    info(token).name_flags |= kNameIndicator;
    info(token).reserved_length = 1;
    set_token(r, token, where);
    return 0;
  }
  // A message identifier: *M followed by three capitals and four digits.
  if (!word.empty() && word[0] == 'M') {
    sc.pos = end;
    // Eight characters after the asterisk, as in *MCPF1234. The loop tests the scanned text, not
    // the upper-cased copy, so lower-case letters do not pass when the text is not the line image.
    bool id = word.size() == 8;
    for (int i = 1; id && i < 8; ++i) {
      const char c = sc.text[first + 1 + i];
      id = i <= 3 ? (c >= 'A' && c <= 'Z') : (c >= '0' && c <= '9');
    }
    const source_pos where = span_from(first);
    if (!id) {
      r.pos = where;
      return 2;
    }
    name_record* token = intern("*" + word, kTokenSpecialWord, where);
    info(token).code = kWordMessageId;
    set_token(r, token, where);
    return 0;
  }
  // Just the asterisk is consumed here. In an index, an unknown word such as *FOO gives a lone
  // asterisk, and FOO is the next result.
  if (word.empty() || sw.in_index) {
    const source_pos where = place(first, 1);
    name_record* token = intern("*", kTokenSpecialWord, where);
    info(token).code = kWordLoneAsterisk;
    set_token(r, token, where);
    return 0;
  }
  sc.pos = end;
  r.pos = span_from(first);
  return 2;
}

// ---------------------------------------------------------------- typed literals

int scan_typed_literal(scan_result& r) {
  const int first = sc.pos;
  // Taken before the scanner moves, because the class of the prefix letter decides which reader
  // and which token kind apply.
  const std::uint16_t prefix = cls(cur());
  ++sc.pos;  // the prefix; the scanner now stands on the quote
  std::uint8_t kind = kTokenCharLiteral;
  std::string written;
  if (prefix & kHexPrefix) {
    const std::string digits =
        read_hex_literal({linemsg::kHexNotDigit, linemsg::kHexQuoteMissing, linemsg::kHexOddDigits, linemsg::kHexTooLong, 2});
    kind = kTokenHexLiteral;
    written = "X'" + digits + "'";
    const source_pos where = span_from(first);
    name_record* token = intern(written, kind, where);
    info(token).char_count = static_cast<std::uint32_t>(digits.size() / 2);
    set_token(r, token, where);
    return 0;
  }
  if (prefix & kUcs2Prefix) {
    const std::string digits = read_hex_literal(
        {linemsg::kUcs2NotDigit, linemsg::kUcs2QuoteMissing, linemsg::kUcs2DigitCount, linemsg::kUcs2TooLong, 4});
    written = "U'" + digits + "'";
    const source_pos where = span_from(first);
    name_record* token = intern(written, kTokenUcs2Literal, where);
    info(token).char_count = static_cast<std::uint32_t>(digits.size() / 4);
    set_token(r, token, where);
    return 0;
  }
  if (prefix & kGraphicPrefix) {
    std::string value;
    if (!read_graphic_literal(value, first)) {
      r.pos = span_from(first);
      return 2;
    }
    const source_pos where = span_from(first);
    name_record* token = intern("G'" + value + "'", kTokenGraphicLiteral, where);
    info(token).char_count = static_cast<std::uint32_t>(value.size());
    set_token(r, token, where);
    return 0;
  }
  // Date, time and timestamp literals are read like character literals.
  const char_literal lit = read_char_literal(kMaxDateLiteral, linemsg::kDateQuoteMissing, 0);
  kind = (prefix & kDatePrefix) ? kTokenDateLiteral : (prefix & kTimePrefix) ? kTokenTimeLiteral : kTokenTimestampLiteral;
  const char letter = (prefix & kDatePrefix) ? 'D' : (prefix & kTimePrefix) ? 'T' : 'Z';
  const source_pos where = span_from(first);
  // An unclosed literal has already been reported, so its incomplete value is not checked for
  // being a real date or time. The token is interned either way, and the caller can go on with the
  // statement.
  if (lit.closed) {
    const int n = static_cast<int>(lit.value.size());
    const bool valid = kind == kTokenDateLiteral   ? date_literal_valid(lit.value.data(), n)
                       : kind == kTokenTimeLiteral ? time_literal_valid(lit.value.data(), n)
                                                   : timestamp_literal_valid(lit.value.data(), n);
    if (!valid) {
      const std::uint16_t message = kind == kTokenDateLiteral   ? linemsg::kDateLiteralInvalid
                                    : kind == kTokenTimeLiteral ? linemsg::kTimeLiteralInvalid
                                                                : linemsg::kTimestampLiteralInvalid;
      record_message(message, where.start, where.length, where.line, where.index, 0, nullptr);
    }
  }
  name_record* token = intern(std::string(1, letter) + "'" + lit.value + "'", kind, where);
  info(token).char_count = static_cast<std::uint32_t>(lit.value.size());
  set_token(r, token, where);
  return 0;
}

// Classifies the item at the scanner, which must stand on a non-blank character inside the area.
// Answer 0 comes with a filled result; answer 2 means the text fits no item and only r.pos is set.
// Built-in calls pass on the answer of parse_builtin_call.
int scan_item(const scan_switches& sw, scan_result& r) {
  // span_from compares these with the current line to notice that the item ran on to another one,
  // so they are set before anything is read.
  sc.item_line = sc.line;
  sc.item_index = sc.index;
  const char c = cur();
  const std::uint16_t k = cls(c);
  const int first = sc.pos;
  r = scan_result{};
  if (k & kNameStart) {
    if ((k & kLiteralPrefixes) && at(sc.pos + 1) == '\'' && sc.pos + 1 < sc.size) return scan_typed_literal(r);
    int name_first = 0;
    const std::string name = scan_name(sw, name_first);
    const source_pos where = span_from(name_first);
    // A binary search: the caller's list must be in strcmp order and in upper case, since
    // scan_name returns upper case. It comes before operators and names, so a listed word is
    // always returned as a keyword, with its position in the list as index.
    if (sw.keywords_given) {
      int low = 0, high = sw.keyword_count - 1;
      while (low <= high) {
        const int mid = (low + high) / 2;
        const int order = std::strcmp(sw.keywords[mid], name.c_str());
        if (order == 0) {
          r.cls = kScanKeyword;
          r.index = mid;
          r.pos = where;
          return 0;
        }
        if (order < 0) low = mid + 1;
        else high = mid - 1;
      }
    }
    // Outside an expression a word operator counts only if it is marked as always one; otherwise
    // the same word is an ordinary name.
    if (const word_operator* op = find_word_operator(name.data(), static_cast<int>(name.size()))) {
      if (sw.expression || op->always) {
        r.cls = kScanOperator;
        r.code = op->code;
        r.pos = where;
        return 0;
      }
    }
    name_record* token = intern(name, kTokenName, where);
    mark_reserved(token);
    set_token(r, token, where);
    return 0;
  }
  if (c == '\'') {
    const char_literal lit = read_char_literal(kMaxCharLiteral, linemsg::kQuoteMissing, linemsg::kLiteralTooLong);
    const source_pos where = (sc.pos > first || sc.line != sc.item_line ? span_from(first) : place(first, 1));
    // Quotes are doubled again in the interned text, while char_count takes the value: 'O''N' is
    // stored as typed and counts 3 characters.
    std::string written = "'";
    for (char v : lit.value) {
      written.push_back(v);
      if (v == '\'') written.push_back('\'');
    }
    written.push_back('\'');
    name_record* token = intern(written, kTokenCharLiteral, where);
    info(token).char_count = static_cast<std::uint32_t>(lit.value.size());
    set_token(r, token, where);
    return 0;
  }
  const bool last_in_area = sc.pos + 1 >= sc.size;
  const char next = at(sc.pos + 1);
  const bool next_digit = next >= '0' && next <= '9';
  if ((c >= '0' && c <= '9') || c == '.') {
    scan_number(r);
    return 0;
  }
  // A comma can be a decimal mark, as in ,5, or a separator. In an index it is always a separator,
  // so there ,5 gives a comma and then the number 5.
  if (c == ',') {
    if (!sw.in_index && (next_digit || last_in_area)) {
      scan_number(r);
      return 0;
    }
    ++sc.pos;
    r.cls = kScanPunctuation;
    r.code = kComma;
    r.pos = place(first, 1);
    return 0;
  }
  // The expression switch decides what a sign is: without it -5 is one negative number, with it a
  // minus operator followed by the number 5.
  if (c == '+' || c == '-') {
    if (!sw.expression && (next_digit || next == ',' || next == '.' || last_in_area)) {
      scan_number(r);
      return 0;
    }
    ++sc.pos;
    r.cls = kScanOperator;
    r.code = c == '+' ? kOpPlus : kOpMinus;
    r.pos = place(first, 1);
    return 0;
  }
  auto op = [&](int code, int length) {
    sc.pos += length;
    r.cls = kScanOperator;
    r.code = code;
    r.pos = place(first, length);
    return 0;
  };
  switch (c) {
    case '/': return op(kOpDivide, 1);
    case '<':
      if (next == '=') return op(kOpLessEqual, 2);
      if (next == '>') return op(kOpNotEqual, 2);
      return op(kOpLess, 1);
    case '>':
      if (next == '=') return op(kOpGreaterEqual, 2);
      return op(kOpGreater, 1);
    case '=': return op(kOpEqual, 1);
    case '*':
      // With the expression switch on, an asterisk is always an operator. A word such as *ON is
      // therefore read as one item only by a scan with the switch off.
      if (sw.expression) return next == '*' ? op(kOpPower, 2) : op(kOpTimes, 1);
      return scan_asterisk_word(sw, r);
    case '(':
    case ')':
    case ':':
      ++sc.pos;
      r.cls = kScanPunctuation;
      r.code = c == '(' ? kLeftParen : c == ')' ? kRightParen : kColon;
      r.pos = place(first, 1);
      return 0;
    case '%': {
      int end = sc.pos + 1;
      while (end < sc.size && (cls(sc.text[end]) & kNameChar) && sc.text[end] != '.') ++end;
      std::string name = "%";
      for (int i = sc.pos + 1; i < end; ++i) name.push_back(upper_char(sc.text[i]));
      // Moved past the name first, because parse_builtin_call continues with this same scanner, at
      // the text after the name.
      sc.pos = end;
      const source_pos where = place(first, end - first);
      const builtin_function* b = find_builtin(name.data(), static_cast<int>(name.size()));
      if (!b) {
        r.pos = where;
        return 2;
      }
      // When no call is wanted the name alone becomes a token that carries the function's number
      // and result classes, and its parenthesis is left for the next scan.
      if (sw.builtin_calls || b->always_call) {
        const int answer = parse_builtin_call(b, where, r, sw.expression);
        if (answer != 0) r.pos = where;
        return answer;
      }
      name_record* token = intern(name, kTokenBuiltin, where);
      info(token).builtin = b->number;
      info(token).result_classes = b->result_classes;
      set_token(r, token, where);
      return 0;
    }
    default: break;
  }
  // Anything else: skipped with the unclassified characters after it.
  int end = sc.pos + 1;
  while (end < sc.size && sc.text[end] != ' ' && cls(sc.text[end]) == 0) ++end;
  // At least one character is consumed, so a caller that scans on after answer 2 does not meet the
  // same text again.
  sc.pos = end;
  r.pos = span_from(first);
  return 2;
}

}  // namespace

// Fills the table behind cls, so it has to run before the first scan. Classes are bits, and a
// character can have several: D is a name start, a name character and a date prefix.
void build_char_classes(const char* system_name) {
  std::uint16_t* t = state.char_classes;
  // Class 0 means unclassified, and scan_item skips a run of such characters as one item. Giving a
  // character any bit also makes it end such a run.
  for (int c = 0; c < 256; ++c) t[c] = 0;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] |= kNameStart | kNameChar;
  for (int c = 'a'; c <= 'z'; ++c) t[c] |= kNameStart | kNameChar;
  // The host system's national characters, as it writes @ $ #.
  char national[] = "@$#";
  char none[] = "";
  SpecialCharsXlate(system_name ? system_name : "", 1, national, none, none);
  // The three characters are read back from the array after the call, so the names follow what the
  // call left there and not the literal above.
  for (int i = 0; i < 3; ++i) t[static_cast<unsigned char>(national[i])] |= kNameStart | kNameChar;
  for (int c = '0'; c <= '9'; ++c) t[c] |= kNameChar | kNumericStart;
  t[static_cast<unsigned char>('_')] |= kNameChar;
  // As a name character the period lets scan_name handle qualified names and "..."; scans that
  // must stop at a period test for it themselves.
  t[static_cast<unsigned char>('.')] |= kNameChar | kNumericStart | kOperatorStart;
  for (unsigned char c : {'+', '-', ','}) t[c] |= kNumericStart;
  for (unsigned char c : {'(', ')', ':', ','}) t[c] |= kPunctuation;
  for (unsigned char c : {'=', '+', '-', '<', '>', '/'}) t[c] |= kOperator;
  for (unsigned char c : {'*', '/', '<', '>', '+', '-', ','}) t[c] |= kOperatorStart;
  t[static_cast<unsigned char>('\'')] |= kQuote;
  for (unsigned char c : {'X', 'x'}) t[c] |= kHexPrefix;
  for (unsigned char c : {'G', 'g'}) t[c] |= kGraphicPrefix;
  for (unsigned char c : {'D', 'd'}) t[c] |= kDatePrefix;
  for (unsigned char c : {'T', 't'}) t[c] |= kTimePrefix;
  for (unsigned char c : {'Z', 'z'}) t[c] |= kTimestampPrefix;
  for (unsigned char c : {'U', 'u'}) t[c] |= kUcs2Prefix;
  for (unsigned char c : {'-', '/', ',', '.', '&'}) t[c] |= 0x1000;
  for (unsigned char c : {':', ',', '.', '&'}) t[c] |= 0x2000;
}

void start_scan(const char* text, int start_column, int size, int mode) {
  sc = scanner_state{};
  sc.text = text;
  sc.start = start_column;
  sc.size = size;
  // The pointer tells whether the area lies on the line image, so text and start_column must
  // match: column 7 goes with line_image + 6. Any other text is scanned as one line whatever mode
  // is given, and its characters are taken from the text itself instead of the raw line.
  sc.on_image = text == state.line_image + start_column - 1;
  sc.mode = sc.on_image ? mode : kScanOneLine;
  sc.letter = image_col(6);
  sc.line = state.walk_line;
  sc.index = state.walk_index;
}

int next_scan_result(const scan_switches& switches, scan_result& result) {
  // A pushed result comes back as it was first classified, with answer 0. The switches of this
  // call do not apply to it, so a name pushed back is not looked up again as a keyword.
  if (sc.pushed) {
    sc.pushed = false;
    result = sc.pushed_result;
    return 0;
  }
  result = scan_result{};
  if (sc.ended) {
    // The end again, at the same place as the first time.
    result.cls = kScanEnd;
    result.pos = place(sc.size, 0);
    return 0;
  }
  for (;;) {
    while (!at_area_end() && cur() == ' ') ++sc.pos;
    if (!at_area_end()) break;
    // Only a continued scan looks for its next item on further lines; in the other modes a blank
    // rest of the area is the end. The loop also steps over continuation lines whose area is
    // blank.
    if (sc.mode != kScanContinued || !read_continuation(1)) {
      sc.ended = true;
      result.cls = kScanEnd;
      result.pos = place(sc.size, 0);
      return 0;
    }
  }
  const int answer = scan_item(switches, result);
  // A long-name scan holds for one name only.
  if (sc.mode == kScanLongName) sc.mode = kScanOneLine;
  return answer;
}

// There is room for one result: a second push before the next scan replaces the first.
void push_back(const scan_result& result) {
  sc.pushed = true;
  sc.pushed_result = result;
}

// Reads the remaining continuation lines without looking at their text, so the line walk gets past
// the statement. Later scans then report the end. A one-line scan, or a long-name scan that has
// delivered its name, reads no line here.
void pass_over_statement() {
  if (sc.mode != kScanOneLine)
    while (read_continuation(1)) {
    }
  sc.ended = true;
}

// The flag stays set until the next start_scan, so it speaks for the whole scan and not for the
// last name alone.
bool qualified_name_seen() { return sc.qualified_seen; }

// For names such as DS(3).SUB: after the closing parenthesis the period is consumed here and SUB
// is the next item. Left in place, the period would be scanned as the start of a number. No blank
// may stand around it, and with a result pushed back the scanner is already too far on to tell.
bool take_qualifier_after_index() {
  if (sc.pushed || sc.ended || at_area_end() || cur() != '.' || !(cls(at(sc.pos + 1)) & kNameStart)) return false;
  ++sc.pos;
  sc.qualified_seen = true;
  return true;
}

// Looks ahead without moving the scanner and stays on the current line's area. The answer is 0 for
// nothing more, 1 for an opening parenthesis and 2 for other text.
int text_after_call(source_pos& where) {
  if (sc.pushed || sc.ended) return 0;
  int p = sc.pos;
  while (p < sc.size && at(p) == ' ') ++p;
  if (p >= sc.size) return 0;
  where = place(p, 1);
  return at(p) == '(' ? 1 : 2;
}

// Used to get past text that is not to be classified. A pushed result is dropped, because skipping
// continues from the scanner's own position. Blanks before the text are skipped first, on to
// continuation lines if the mode allows.
bool skip_to(source_pos& where, const char* stops) {
  sc.pushed = false;
  for (;;) {
    while (!at_area_end() && cur() == ' ') ++sc.pos;
    if (!at_area_end()) break;
    if (sc.mode != kScanContinued || !read_continuation(1)) {
      sc.ended = true;
      where = place(sc.size, 0);
      return false;
    }
  }
  const int first = sc.pos;
  while (!at_area_end()) {
    const char c = cur();
    // With stops given, blanks and punctuation are passed over unless listed. Without them, the
    // first blank, parenthesis, colon or comma ends the skip. The stopping character itself is not
    // consumed.
    if (stops && *stops ? std::strchr(stops, c) != nullptr : (c == ' ' || (cls(c) & kPunctuation))) break;
    ++sc.pos;
  }
  where = span_from(first);
  // Running into the area's end is a failure only when a stop character was asked for; a plain
  // skip over one word may end there.
  return !at_area_end() || (stops && *stops ? false : true);
}

}  // namespace rlc
