// The token readers of literals and special words, called by the token
// scanner with the scan offset on the token's first character. Every fault is
// reported at the offending character and the literal is repaired, so that
// the analysis goes on; only unknown special words and unreadable graphic
// literals give an error token.
#include "rpg/rpgcheck/scan/literals.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/core/editwords.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {

namespace {

constexpr std::size_t kMaxCharValue = 1024;
// The three limits agree in bytes: 2048 hexadecimal digits make 1024 bytes, and 512 graphic
// characters of two bytes each make 1024 as well.
constexpr std::size_t kMaxHexDigits = 2048;
constexpr std::size_t kMaxGraphicChars = 512;
constexpr int kMaxNumericDigits = 30;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int field_end() { return scanner().length; }

void set_position(verifier_token& token, int from, int length) {
  const scanner_state& s = scanner();
  token.statement = s.statement;
  // A negative column is raised to 0 before the narrowing to 16 bits, which would otherwise turn
  // it into a large one.
  token.position = static_cast<std::uint16_t>(std::max(0, s.start + from));
  token.length = static_cast<std::uint16_t>(std::max(0, length));
}

// A message at one character of the scan.
void report_char(std::uint32_t message, int offset, int length = 1) {
  const scanner_state& s = scanner();
  issue_message(message, static_cast<std::uint16_t>(std::max(0, s.start + offset)),
                static_cast<std::uint16_t>(length), s.statement, 0, nullptr);
}

dict_entry* enter_literal(const std::string& text, int type) {
  dict_entry* e = lookup_symbol(text.data(), static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), 0xFFFF)), type);
  e->flags |= DEFINED;
  return e;
}

// Where a literal began. A literal continued on later lines is placed on its
// first line, from its first character to the end of that line's area.
struct literal_origin {
  // Reading a continuation line changes the scanner's statement, start and offset, so what is
  // needed to place the token later is copied here before the first character is consumed.
  std::uint32_t statement;
  int from;      // scan offset of the first character
  int position;  // its 0-based column
  int area_end;
};
literal_origin origin_here() {
  const scanner_state& s = scanner();
  return literal_origin{s.statement, s.offset, std::max(0, s.start + s.offset), field_end()};
}

// The placed token becomes the operand of the entry; an entry seen first
// here takes the token's place as its reference.
int operand_token(verifier_token& token, dict_entry* e) {
  token.kind = kTokenOperand;
  token.entry = e;
  // The token must already be placed, because its statement, column and length are copied into the
  // entry. A statement of 0 marks an entry that has no reference yet.
  if (e && e->ref_stmt == 0) {
    e->ref_stmt = token.statement;
    e->ref_col = token.position;
    e->ref_len = token.length;
  }
  return kTokenRead;
}

// Suits tokens that end on the line they began on, as the length is the distance from the starting
// offset to the current one.
int give_operand(verifier_token& token, int from, dict_entry* e) {
  set_position(token, from, scanner().offset - from);
  return operand_token(token, e);
}

// Places the token on the literal read since the origin.
void place_literal(verifier_token& token, const literal_origin& origin) {
  const scanner_state& s = scanner();
  // A literal within one statement line is measured by offsets. One that went on is measured to
  // the end of its first line: begun at offset 10 in an area of 38, it gets length 28.
  if (s.statement == origin.statement) {
    set_position(token, origin.from, s.offset - origin.from);
    return;
  }
  token.statement = origin.statement;
  token.position = static_cast<std::uint16_t>(origin.position);
  token.length = static_cast<std::uint16_t>(std::max(0, origin.area_end - origin.from));
}

int give_literal(verifier_token& token, const literal_origin& origin, dict_entry* e) {
  place_literal(token, origin);
  return operand_token(token, e);
}

// Results of continue_literal.
enum class literal_step { data, continued, statement_ended };

// A "+" or "-" as the last non-blank character of the line's area inside a
// literal continues the literal on the statement's next line: "+" with that
// line's first non-blank character, "-" with its first position. Only areas
// that may continue on later lines (keyword areas, extended factor 2, free
// form, and the literals of a field whose scanner names a reader of further
// lines) do so; in a single fixed field the mark is a character of the value.
literal_step continue_literal(std::uint32_t not_closed) {
  scanner_state& s = scanner();
  const char mark = scan_char(s.offset);
  if (mark != '+' && mark != '-') return literal_step::data;
  if ((s.mode == kScanField || s.mode == kScanNameField) && s.continuation == nullptr) return literal_step::data;
  // The mark continues the literal only if blanks or null characters alone follow it, so the '-'
  // in 'A-B' and a '+' directly before the closing apostrophe are data.
  for (int i = s.offset + 1; i < field_end(); ++i)
    if (scan_char(i) != ' ' && scan_char(i) != 0) return literal_step::data;
  const int at = s.offset;
  // The flag is set only around the read of the next line and is cleared whether or not a line was
  // found.
  state().literal_continues = true;
  const bool more = s.continuation != nullptr ? s.continuation() != 0 : read_continuation_line(s.mode) != 0;
  state().literal_continues = false;
  if (!more) {
    // The line buffer may hold the next statement now: nothing more is read.
    s.end = true;
    // The mark's saved offset is used for the message. The offset then moves to the end of the
    // area so that the callers' loops stop; they must not report the open literal a second time.
    report_char(not_closed, at);
    s.offset = field_end();
    return literal_step::statement_ended;
  }
  // With "AB" before the mark and "   CD" on the next line, '+' skips the three blanks and gives
  // ABCD, while '-' stays at the first position and keeps them.
  s.offset = 0;
  if (mark == '+')
    while (s.offset < field_end() && (scan_char(s.offset) == ' ' || scan_char(s.offset) == 0)) ++s.offset;
  return literal_step::continued;
}

// Passes over the rest of a character literal on its line, up to and past
// its closing apostrophe; a doubled apostrophe is part of the value.
void pass_rest_of_char_literal() {
  // Reports nothing if the apostrophe is missing; the callers have already issued a message for
  // this literal.
  scanner_state& s = scanner();
  while (s.offset < field_end()) {
    if (scan_char(s.offset) != '\'') {
      ++s.offset;
    } else if (scan_char(s.offset + 1) == '\'') {
      s.offset += 2;
    } else {
      ++s.offset;
      return;
    }
  }
}

// Reads a character literal from the apostrophe at the offset into text (as
// written); gives the value length.
std::size_t read_char_literal(std::string& text) {
  scanner_state& s = scanner();
  text += '\'';
  ++s.offset;
  // Counts the bytes of the value, shift characters included, while text keeps the written form.
  // 'it''s' gives 7 characters of text and a value of 4, because the doubled apostrophe counts
  // once.
  std::size_t value = 0;
  bool dbcs = false;
  // A line that ends in shift-in and continues with shift-out on the next
  // line goes on in the same section: the pair is dropped.
  bool after_shift_in = false;
  // Bytes taken since the section's shift-out.
  std::size_t section_bytes = 0;
  // The character at the offset would pass the limit. Outside a double-byte
  // section the literal ends before it. A shift-out, or a cut inside a
  // section, is ended at a double-byte boundary: a character is taken whole
  // and the cut drops what the closing shift-in needs; a section that holds
  // no whole character yet is dropped with its shift-out.
  auto too_long = [&] {
    report_char(rpgmsg::kLiteralCharTooLong, s.offset);
    const char c = scan_char(s.offset);
    if (!dbcs && !is_shift_out(c)) {
      text += '\'';
    } else {
      // The section's only byte is half a character, so it is removed and the shift-out becomes
      // the last byte, which cut_literal_end then replaces with the apostrophe.
      if (dbcs && section_bytes < 2) {
        text.resize(text.size() - section_bytes);
        value -= section_bytes;
      } else {
        text += c;
        ++value;
        // An even count means that the byte just added begins a character, so its second byte is
        // taken too. After an odd count it was the second byte itself.
        if (dbcs && !is_shift_in(c) && section_bytes % 2 == 0) {
          text += scan_char(s.offset + 1);
          ++value;
        }
      }
      // The text has no closing apostrophe at this point; cut_literal_end writes it and adjusts
      // both lengths, which are copied back afterwards.
      int text_length = static_cast<int>(text.size());
      int value_length = static_cast<int>(value);
      cut_literal_end(text.data(), text_length, value_length, kCutCharLiteral);
      text.resize(static_cast<std::size_t>(text_length));
      value = static_cast<std::size_t>(value_length);
    }
    pass_rest_of_char_literal();
    return value;
  };
  while (s.offset < field_end()) {
    const char c = scan_char(s.offset);
    if (!dbcs && c == '\'') {
      if (scan_char(s.offset + 1) == '\'') {
        // The limit is tested before the pair is added, so the apostrophe that would be value byte
        // 1025 is not taken.
        if (value >= kMaxCharValue) return too_long();
        text += "''";
        s.offset += 2;
        ++value;
        after_shift_in = false;
        continue;
      }
      text += '\'';
      ++s.offset;
      return value;
    }
    // Inside a double-byte section a byte equal to '+' or '-' may be half of a character, so
    // continuation is looked for only outside one.
    if (!dbcs) {
      const literal_step step = continue_literal(rpgmsg::kCharNotClosed);
      if (step == literal_step::continued) {
        // The stored shift-in is taken back and the new line's shift-out is skipped, which joins
        // the two parts into one section. The byte count is not reset, so it still tells character
        // boundaries across the join.
        if (after_shift_in && is_shift_out(scan_char(s.offset))) {
          text.pop_back();
          --value;
          ++s.offset;
          dbcs = true;
        }
        after_shift_in = false;
        continue;
      }
      // The message has been issued by continue_literal; the literal only needs its closing
      // apostrophe.
      if (step == literal_step::statement_ended) {
        text += '\'';
        return value;
      }
    }
    if (value >= kMaxCharValue) return too_long();
    if (dbcs && is_shift_out(c)) {
      // A shift-out inside a double-byte section: the section and the
      // literal are closed there, and the rest of the literal is passed over.
      report_char(rpgmsg::kDbcsSectionCut, s.offset);
      text += "\x1F'";
      pass_rest_of_char_literal();
      return value;
    }
    if (is_shift_out(c)) {
      dbcs = true;
      section_bytes = 0;
    } else if (is_shift_in(c)) {
      dbcs = false;
    } else if (dbcs) {
      ++section_bytes;
    }
    // Remembers whether the last stored byte was a shift-in, which the next continuation needs to
    // know before it may drop the pair.
    after_shift_in = is_shift_in(c);
    text += c;
    ++s.offset;
    ++value;
  }
  // The offset is at the end of the area here, so the message is placed one character back, on the
  // last one.
  report_char(rpgmsg::kCharNotClosed, std::max(s.offset - 1, 0));
  if (dbcs) text += '\x1F';
  text += '\'';
  return value;
}

// Hexadecimal digits of X'...' or U'...' from the apostrophe at the offset.
std::size_t read_hex_digits(std::string& text, bool ucs2) {
  scanner_state& s = scanner();
  text += '\'';
  ++s.offset;
  std::size_t digits = 0;
  bool closed = false;
  while (s.offset < field_end()) {
    const char raw = scan_char(s.offset);
    if (raw == '\'') {
      ++s.offset;
      closed = true;
      break;
    }
    const literal_step step = continue_literal(ucs2 ? rpgmsg::kUcs2NotClosed : rpgmsg::kHexNotClosed);
    // After a continuation the loop starts over, because the character in hand belongs to the
    // previous line.
    if (step == literal_step::continued) continue;
    if (step == literal_step::statement_ended) {
      closed = true;  // reported as a literal that is not closed
      break;
    }
    // A blank, ')' or ':' ends an unclosed literal without being consumed, so the closing
    // parenthesis or separator is still there for the next token.
    if (raw == ' ' || raw == ')' || raw == ':') break;
    // The surplus digits are skipped up to and past the apostrophe, and the first 2048 are kept.
    // The literal then counts as closed, so this is not followed by a second message.
    if (digits >= kMaxHexDigits) {
      report_char(ucs2 ? rpgmsg::kLiteralUcs2TooLong : rpgmsg::kHexTooLong, s.offset);
      while (s.offset < field_end() && scan_char(s.offset) != '\'') ++s.offset;
      if (s.offset < field_end()) ++s.offset;
      closed = true;
      break;
    }
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
    if (std::isxdigit(static_cast<unsigned char>(c))) {
      text += c;
    } else {
      report_char(ucs2 ? rpgmsg::kUcs2Digit : rpgmsg::kHexDigit, s.offset);
      // A zero stands in for the wrong character so that the digit count, and with it the padding
      // below, matches what was written.
      text += '0';
    }
    ++digits;
    ++s.offset;
  }
  if (!closed) report_char(ucs2 ? rpgmsg::kUcs2NotClosed : rpgmsg::kHexNotClosed, std::max(s.offset - 1, 0));
  if (ucs2) {
    // A UCS-2 character takes four digits, so six digits are reported and padded with zeros to
    // eight.
    if (digits % 4 != 0) {
      report_char(rpgmsg::kUcs2NotFour, std::max(s.offset - 1, 0));
      while (digits % 4 != 0) {
        text += '0';
        ++digits;
      }
    }
  } else if (digits % 2 != 0) {
    // Two digits make a byte: X'ABC' is reported and stored as X'ABC0' with a count of 4.
    report_char(rpgmsg::kHexOdd, std::max(s.offset - 1, 0));
    text += '0';
    ++digits;
  }
  text += '\'';
  return digits;
}

// G'...': shift-out, double-byte characters, shift-in, apostrophe. 0 when
// the literal cannot be read.
bool read_graphic(std::string& text, std::size_t* chars) {
  scanner_state& s = scanner();
  text += '\'';
  ++s.offset;
  // Without a shift-out there is nothing to repair, and the caller gives an error token.
  if (!is_shift_out(scan_char(s.offset))) return false;
  text += '\x1E';
  ++s.offset;
  *chars = 0;
  for (;;) {
    while (s.offset < field_end()) {
      const char c = scan_char(s.offset);
      if (is_shift_in(c)) break;
      const char c2 = scan_char(s.offset + 1);
      // A shift character in a character's place, or a line that ends in
      // the middle of a character.
      if (s.offset + 1 >= field_end() || is_shift_out(c) || is_shift_in(c2) || is_shift_out(c2)) {
        report_char(rpgmsg::kGraphicShift, s.offset);
        // A fault before the first whole character makes the literal unreadable; after that the
        // characters read so far are kept.
        if (*chars == 0) return false;
        break;
      }
      if (*chars >= kMaxGraphicChars) {
        report_char(rpgmsg::kLiteralGraphicTooLong, s.offset);
        break;
      }
      text += c;
      text += c2;
      s.offset += 2;
      ++*chars;
    }
    // After the shift-in a continuation character takes the literal onto
    // the next line, which goes on with a shift-out.
    if (s.offset >= field_end() || !is_shift_in(scan_char(s.offset))) break;
    // The shift-in's place is kept because the characters after it may turn out not to be a
    // continuation. The offset is then put back, and the code after the loop passes the shift-in
    // and looks for the apostrophe.
    const int shift_in = s.offset++;
    if (scan_char(s.offset) == '\'') break;
    const literal_step step = continue_literal(rpgmsg::kGraphicNotClosed);
    if (step == literal_step::statement_ended) {
      text += "\x1F'";
      return *chars > 0;
    }
    if (step == literal_step::data) {
      s.offset = shift_in;
      break;
    }
    // The next line must open its own double-byte section; if it does not, the literal is closed
    // with the characters collected so far.
    if (!is_shift_out(scan_char(s.offset))) {
      report_char(rpgmsg::kGraphicTextAfterContinuation, s.offset);
      text += "\x1F'";
      return *chars > 0;
    }
    // Neither the shift-in of the old line nor the shift-out of the new one was stored, so the
    // text holds a single section however many lines it spans.
    ++s.offset;
  }
  while (s.offset < field_end() && !is_shift_in(scan_char(s.offset)) && scan_char(s.offset) != '\'') ++s.offset;
  if (s.offset < field_end() && is_shift_in(scan_char(s.offset))) ++s.offset;
  // The shift-in and apostrophe are stored even if the source lacks them, so the entry's text is
  // always complete when it is used.
  text += '\x1F';
  if (scan_char(s.offset) == '\'') {
    ++s.offset;
  } else {
    report_char(rpgmsg::kGraphicNotClosed, std::max(s.offset - 1, 0));
  }
  text += '\'';
  return *chars > 0;
}

// Reads the quoted value, checks it against the format in force, and enters it. D and T use the
// run's default formats, Z the fixed ISO timestamp format; prefixes other than T and Z are handled
// as a date.
int scan_datetime_literal(char prefix, const literal_origin& origin, verifier_token& token) {
  scanner_state& s = scanner();
  std::string value;
  ++s.offset;  // the apostrophe
  bool closed = false;
  while (s.offset < field_end()) {
    const literal_step step = continue_literal(rpgmsg::kDateNotClosed);
    if (step == literal_step::continued) continue;
    if (step == literal_step::statement_ended) {
      closed = true;  // reported as a literal that is not closed
      break;
    }
    const char c = scan_char(s.offset++);
    if (c == '\'') {
      // The offset is already past the first apostrophe, so this looks at the character after it
      // to tell a doubled apostrophe from the closing one.
      if (scan_char(s.offset) == '\'') {
        value += '\'';
        ++s.offset;
        continue;
      }
      closed = true;
      break;
    }
    value += c;
  }
  if (!closed) report_char(rpgmsg::kDateNotClosed, std::max(s.offset - 1, 0));
  const literal_defaults& d = compilation_literal_defaults();
  int data_class = kClassDate, format = d.date_format, type = DATE_LITERAL;
  unsigned char separator = d.date_separator;
  std::uint32_t message = rpgmsg::kLiteralBadDate;
  if (prefix == 'T') {
    data_class = kClassTime;
    format = d.time_format;
    separator = d.time_separator;
    type = TIME_LITERAL;
    message = rpgmsg::kLiteralBadTime;
  } else if (prefix == 'Z') {
    data_class = kClassTimestamp;
    format = FMT_ISO;
    separator = 0;
    type = TIMESTAMP_LITERAL;
    message = rpgmsg::kLiteralBadTimestamp;
  }
  const int expected = value_length(data_class, format, separator == 0 ? 'x' : separator);
  // The value has to have exactly the format's length as well as pass the check, so a text that is
  // merely a valid beginning is refused.
  bool valid = static_cast<int>(value.size()) <= expected &&
               check_datetime_text(value, data_class, format, separator, 0) == 1 &&
               static_cast<int>(value.size()) == expected;
  std::string written = std::string(1, prefix) + "'" + value + "'";
  if (!valid) {
    const std::string format_text = data_class == kClassTimestamp ? std::string("*ISO")
                                                                  : date_format_text(format, separator);
    const char* values[2] = {written.c_str(), format_text.c_str()};
    // The message takes its position from the token, so the token is placed before the message is
    // issued.
    place_literal(token, origin);
    issue_message(message, token.position, token.length, token.statement, 2, values);
    // The lowest value of the format replaces the bad one, so later analysis works on a value that
    // fits the format. The written text is rebuilt only now because the message's values point
    // into the old one.
    value = lowest_value_text(data_class, format, separator);
    written = std::string(1, prefix) + "'" + value + "'";
  }
  dict_entry* e = enter_literal(written, type);
  // The prefix and the two apostrophes are not part of the value: D'2024-01-31' has 13 characters
  // and a value length of 10.
  literal_of(e).value_length = static_cast<std::uint32_t>(written.size() - 3);
  return give_literal(token, origin, e);
}

// Compares a normalised mantissa with a limit text: a mantissa that matches
// the limit and goes on is the greater.
int compare_mantissa(const std::string& m, const char* limit) {
  // Character order equals numeric order here because both texts have one digit before the point.
  // "2.5" is above "2.225073858507201" at the first decimal, and "1.7" is below a longer limit
  // that begins with it.
  const std::size_t n = std::strlen(limit);
  for (std::size_t i = 0; i < std::min(m.size(), n); ++i)
    if (m[i] != limit[i]) return m[i] < limit[i] ? -1 : 1;
  if (m.size() == n) return 0;
  return m.size() > n ? 1 : -1;
}

std::vector<special_word> build_special_words() {
  // An entry holds the name without its asterisk, the kind that scan_star_token switches on, a
  // number within the kind, and flags; some figurative constants also carry two fill values.
  std::vector<special_word> w = {
      {"ALL", 0, 2, 0}, {"ALLX", 0, 3, 0}, {"ALLG", 0, 4, 0}, {"ALLU", 0, 5, 0},
      {"DATE", 3, 0, 0}, {"DAY", 3, 0, 0}, {"MONTH", 3, 0, 0}, {"YEAR", 3, 0, 0}, {"IN", 3, 1, 0},
      {"INZSR", 4, 0, 0}, {"PSSR", 4, 1, 0}, {"ENTRY", 6, 0, 0},
      {"BLANK", 21, 0, 0x107, ' ', 0x0020}, {"BLANKS", 21, 0, 0x107, ' ', 0x0020},
      {"HIVAL", 21, 2, 0x1e7, 0xFF, 0xFFFF}, {"LOVAL", 21, 3, 0x1e7, 0x00, 0x0000},
      {"ZERO", 21, 4, 0x3, '0', 0x0030}, {"ZEROS", 21, 4, 0x3, '0', 0x0030},
      {"ON", 21, 6, 0x1, '1'}, {"OFF", 21, 7, 0x1, '0'}, {"NULL", 21, 8, 0x18},
  };
  static const char* const values[] = {
      "LIKE", "DTAARA", "LOCK", "PLACE", nullptr, "NOIND", "OMIT", "LDA", "PDA", "NOKEY"};
  // The number is the place in the list plus one, and the null entry keeps its number unused:
  // PLACE is 4 and NOIND is 6. Removing the gap would renumber the words after it.
  for (int i = 0; i < 10; ++i)
    if (values[i]) w.push_back({values[i], 22, i + 1, 0});
  const special_word durations[] = {{"MS", 22, 11, 0}, {"MSECONDS", 22, 11, 0}, {"S", 22, 12, 0},
                                    {"SECONDS", 22, 12, 0}, {"MN", 22, 13, 0}, {"MINUTES", 22, 13, 0},
                                    {"H", 22, 14, 0}, {"HOURS", 22, 14, 0}, {"D", 22, 15, 0},
                                    {"DAYS", 22, 15, 0}, {"M", 22, 16, 0}, {"MONTHS", 22, 16, 0},
                                    {"Y", 22, 17, 0}, {"YEARS", 22, 17, 0}};
  w.insert(w.end(), std::begin(durations), std::end(durations));
  static const char* const more[] = {
      "NONE", "SRC", "EXT", "NO", "YES", "START", "END", "ASTFILL", "CURSYM", "MAXDIGITS", "RESDECPOS", "JOB",
      "SYS", "INPUTONLY", "USRCTL", "DATETIME", "GRAPHIC", "VARCHAR", "VARGRAPHIC", "HEX", nullptr, "LANGIDUNQ",
      "LANGIDSHR", "OWNER", "USER", "LIBCRTAUT", "CHANGE", "USE", "EXCLUDE", "XREF", "NOXREF", "GEN", "NOGEN",
      "SECLVL", "NOSECLVL", "SHOWCPY", "NOSHOWCPY", "EXPDDS", "NOEXPDDS", "NOEXT", "SHOWSKP", "NOSHOWSKP", "NEW",
      "CALLER", "BASIC", "FULL", "ZONED", "INPUTPACKED", "PEP", "ENTRYEXIT", "COL", "NOCOL", "SRCMBRTXT",
      "NODATETIME", "NOGRAPHIC", "NOVARCHAR", "NOVARGRAPHIC", "NOZONED", "NOINPUTPACKED", "SRCSTMT", "NOSRCSTMT",
      "DEBUGIO", "NODEBUGIO", "RIGHTADJ", "NEXT", "SERIALIZE", "GRAPH", "UCS2", "IGNORE", "DFT", "EXTDFT",
      "NOINZOFL", "INZOFL", "FILE", "PROGRAM", "JAVA", nullptr, "CNOWIDEN", "CWIDEN", "CL", "CONSTRUCTOR", "KEY",
      "LIKEDS"};
  // Numbers run on from 20 and are raised for null entries as well, so HEX is 39 and LANGIDUNQ is
  // 41. New names belong at the end, or the following words change their numbers.
  int number = 20;
  for (const char* name : more) {
    if (name) w.push_back({name, 22, number, 0});
    ++number;
  }
  const special_word formats[] = {
      {"ISO", 24, 9, 0x60}, {"USA", 24, 10, 0x60}, {"EUR", 24, 11, 0x60}, {"JIS", 24, 12, 0x60},
      {"ISO0", 24, 18, 0x60}, {"USA0", 24, 19, 0x60}, {"EUR0", 24, 20, 0x60}, {"JIS0", 24, 21, 0x60},
      {"JOBRUN", 24, 27, 0x60}, {"JOBRUN0", 24, 28, 0x60}, {"MDY", 24, 13, 0x40}, {"DMY", 24, 14, 0x40},
      {"YMD", 24, 15, 0x40}, {"JUL", 24, 16, 0x40}, {"MDY0", 24, 22, 0x40}, {"DMY0", 24, 23, 0x40},
      {"YMD0", 24, 24, 0x40}, {"JUL0", 24, 25, 0x40}, {"CYMD", 24, 29, 0x40}, {"CYMD0", 24, 30, 0x40},
      {"CMDY", 24, 31, 0x40}, {"CMDY0", 24, 32, 0x40}, {"CDMY", 24, 33, 0x40}, {"CDMY0", 24, 34, 0x40},
      {"LONGJUL", 24, 35, 0x40}, {"LONGJUL0", 24, 36, 0x40}, {"HMS", 24, 17, 0x20}, {"HMS0", 24, 26, 0x20},
      {"VAR", 24, 52, 0}};
  w.insert(w.end(), std::begin(formats), std::end(formats));
  // find_special_word searches by halving with strcmp, so the table must be sorted by the same
  // comparison.
  std::sort(w.begin(), w.end(), [](const special_word& a, const special_word& b) { return std::strcmp(a.name, b.name) < 0; });
  return w;
}

const std::vector<special_word>& special_words() {
  // The table is built on the first call and not changed afterwards, which keeps the pointers
  // given out by find_special_word valid.
  static const std::vector<special_word> table = build_special_words();
  return table;
}

}  // namespace

namespace {
// The run's defaults (a part of the run context): *ISO and "." until the
// control specification says otherwise.
struct literal_defaults_part {
  literal_defaults defaults{FMT_ISO, '-', FMT_ISO, '.', '.'};
};
}  // namespace

void cut_literal_end(char* text, int& text_length, int& value_length, int kind) {
  // Shortens a text that has no closing apostrophe yet and writes one at the new end. The byte at
  // the end and the kind decide how much goes, and both lengths are updated; texts under five
  // characters are left as they are.
  if (text == nullptr || text_length < 5) return;
  const auto last = static_cast<unsigned char>(text[text_length - 1]);
  const char shift_in_byte = 0x1F;  // the stored text's shift-in
  // The section has just been opened, so its shift-out gives way to the apostrophe and the text
  // keeps its length.
  if (is_shift_out(last)) {
    text[text_length - 1] = '\'';
    value_length -= 1;
  } else if (is_shift_in(last)) {
    if (kind == 1) {
      text[text_length - 4] = '\'';
      value_length -= 4;
      text_length -= 3;
    } else {
      text[text_length - 3] = shift_in_byte;
      text[text_length - 2] = '\'';
      value_length -= 2;
      text_length -= 1;
    }
  } else if (value_length == 1025) {
    text[text_length - 2] = shift_in_byte;
    text[text_length - 1] = '\'';
    value_length -= 1;
  } else if (kind == 2) {
    text[text_length - 5] = '\'';
    value_length -= 5;
    text_length -= 4;
  } else {
    // Two characters make room: from a value of 1026 this leaves 1023, made up of the earlier
    // bytes and the new shift-in.
    text[text_length - 4] = shift_in_byte;
    text[text_length - 3] = '\'';
    value_length -= 3;
    text_length -= 2;
  }
}

// The defaults belong to the current run and are returned by reference, so a change made through
// the result applies to the literals scanned after it.
literal_defaults& compilation_literal_defaults() { return current_run().part<literal_defaults_part>().defaults; }

std::size_t special_word_table_size() { return special_words().size(); }

void reset_literal_defaults() { current_run().part<literal_defaults_part>() = literal_defaults_part{}; }

// The word is given in upper case and without its asterisk; null means that it is not in the
// table.
const special_word* find_special_word(const std::string& word) {
  const auto& table = special_words();
  std::size_t low = 0, high = table.size();
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    const int c = std::strcmp(table[mid].name, word.c_str());
    if (c == 0) return &table[mid];
    if (c < 0) low = mid + 1;
    else high = mid;
  }
  return nullptr;
}

// Gives 1 if the number is within the range of a double and 0 if not, working on the text so that
// an extreme exponent is judged before conversion. Both output pointers may be null.
int check_float_literal(const std::string& text, bool* fits_single, bool* is_zero) {
  std::string digits;
  int int_digits = 0;
  bool point = false;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  for (; i < text.size() && text[i] != 'E' && text[i] != 'e'; ++i) {
    if (is_digit(text[i])) {
      digits += text[i];
      if (!point) ++int_digits;
    } else if (text[i] == '.' || text[i] == ',') {
      point = true;
    }
  }
  long exponent = 0;
  if (i < text.size()) exponent = std::strtol(text.c_str() + i + 1, nullptr, 10);
  const std::size_t first = digits.find_first_not_of('0');
  if (is_zero) *is_zero = first == std::string::npos;
  // Zero is in range whatever its exponent, and it has no leading digit to normalise by.
  if (first == std::string::npos) {
    if (fits_single) *fits_single = true;
    return 1;
  }
  std::string mantissa(1, digits[first]);
  mantissa += '.';
  mantissa += digits.substr(first + 1);
  // The exponent once the point is moved behind the first significant digit. "0.0125E3" has digits
  // 00125, one of them before the point, and two leading zeros: 3 + 1 - 2 - 1 = 1, which is
  // 1.25E1.
  const long x = exponent + int_digits - static_cast<long>(first) - 1;
  // The mantissa matters only at the outermost exponents, -308 and 308; between them any mantissa
  // is in range.
  const bool valid = (x >= -307 && x <= 307) || (x == -308 && compare_mantissa(mantissa, "2.225073858507201") >= 0) ||
                     (x == 308 && compare_mantissa(mantissa, "1.797693134862315") <= 0);
  if (fits_single) {
    *fits_single = valid && ((x >= -37 && x <= 37) || (x == -38 && compare_mantissa(mantissa, "1.1754944") >= 0) ||
                             (x == 38 && compare_mantissa(mantissa, "3.4028235") <= 0));
  }
  return valid ? 1 : 0;
}

// Reads leading blanks, a sign and digits, and stops at the first other character. left tells how
// much was not read: "-12.50" gives -12 with 3 characters left.
long double parse_decimal_value(const char* text, int length, int* left) {
  int i = 0;
  while (i < length && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < length && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long double value = 0;
  while (i < length && is_digit(text[i])) value = value * 10 + (text[i++] - '0');
  if (left) *left = length - i;
  return negative ? -value : value;
}

// The high half goes to words[0] and the low half to words[1], so 4294967297 gives 1 and 1. fmod
// keeps the high half within 32 bits before it is converted.
void split_unsigned_value(long double value, std::uint32_t words[2]) {
  const long double base = 4294967296.0L;
  const long double high = std::trunc(value / base);
  words[0] = static_cast<std::uint32_t>(static_cast<unsigned long long>(std::fmod(high, base)));
  words[1] = static_cast<std::uint32_t>(static_cast<unsigned long long>(std::trunc(value - high * base)));
}

void split_signed_value(long double value, std::uint32_t words[2]) {
  // The value must fit a 64-bit signed integer, since converting a larger one is undefined;
  // analyse_numeric_literal calls this only for literals marked as such. -2 gives 0xFFFFFFFF and
  // 0xFFFFFFFE.
  const auto v = static_cast<long long>(std::trunc(value));
  const auto u = static_cast<unsigned long long>(v);  // two's complement
  words[0] = static_cast<std::uint32_t>(u >> 32);
  words[1] = static_cast<std::uint32_t>(u & 0xFFFFFFFFu);
}

std::uint8_t classify_integer_fit(const std::string& significant, bool negative, int decimals) {
  // The largest limit, 18446744073709551615, has 20 digits, so a longer text cannot fit. A value
  // with decimals does not count as an integer at all.
  if (decimals > 0 || significant.empty() || significant.size() > 20) return 0;
  struct limits {
    const char* signed_max;
    const char* signed_min;
    const char* unsigned_max;
  };
  static constexpr limits kLimits[4] = {
      {"127", "128", "255"},
      {"32767", "32768", "65535"},
      {"2147483647", "2147483648", "4294967295"},
      {"9223372036854775807", "9223372036854775808", "18446744073709551615"},
  };
  // Equal or lower fits; a shorter text is lower, a longer one higher.
  const auto within = [&](const char* limit) {
    const std::size_t n = std::strlen(limit);
    return significant.size() < n || (significant.size() == n && significant.compare(limit) <= 0);
  };
  std::uint8_t fits = 0;
  for (int w = 0; w < 4; ++w) {
    if (within(negative ? kLimits[w].signed_min : kLimits[w].signed_max)) fits |= kFitSigned(w);
    if (!negative && within(kLimits[w].unsigned_max)) fits |= kFitUnsigned(w);
  }
  return fits;
}

void analyse_numeric_literal(dict_entry* literal) {
  literal_member& m = literal_of(literal);
  // The work is done once for each entry. The marks must be set before the first call, because the
  // float mark decides how the text is read.
  if ((m.integer_marks & kLitAnalysed) != 0) return;
  const std::string text(literal->name, literal->namelen);
  const bool negative = !text.empty() && text[0] == '-';
  std::string digits;
  const std::size_t point = (m.marks & kLitFloat) != 0 ? std::string::npos : text.find_first_of(".,");
  // The digits after the point, counted from the text: in "12.50" the length 5 less the point's
  // place 2 less 1 gives 2.
  if (point != std::string::npos) m.decimals = static_cast<std::uint16_t>(text.size() - point - 1);
  for (char c : text)
    if (is_digit(c)) digits += c;
  // A text of zeros alone keeps a single "0", so it still has one significant digit and fits every
  // width.
  const std::size_t first = digits.find_first_not_of('0');
  const std::string significant = first == std::string::npos ? std::string("0") : digits.substr(first);
  m.significant = static_cast<std::uint16_t>(std::min<std::size_t>(significant.size(), 0xFFFF));
  m.fits = (m.marks & kLitFloat) != 0 ? 0 : classify_integer_fit(significant, negative, m.decimals);
  m.integer_marks = kLitAnalysed;
  for (int w = 0; w < 4; ++w) {
    if (m.fits & kFitSigned(w)) m.integer_marks |= kLitInteger;
    if (m.fits & kFitUnsigned(w)) m.integer_marks |= kLitUnsigned;
  }
  // A float literal's value was read where it was scanned.
  if ((m.marks & kLitFloat) != 0) return;
  int end = 0;
  m.value = parse_float_text(text.data(), static_cast<int>(text.size()), &end);
  // The two words are filled only for a value that fits some integer width; for others they are
  // left as they were.
  if ((m.integer_marks & (kLitInteger | kLitUnsigned)) == 0) return;
  int left = 0;
  const long double value = parse_decimal_value(text.data(), static_cast<int>(text.size()), &left);
  // The signed form is preferred. Only values above the largest signed one, such as
  // 18446744073709551615, use the unsigned split.
  if ((m.integer_marks & kLitInteger) != 0) split_signed_value(value, m.words);
  else split_unsigned_value(value, m.words);
}

dict_entry* hex_literal_number(dict_entry* literal) {
  // The name includes the X and two apostrophes, so fewer than 20 characters allows at most 16
  // digits, which is 64 bits.
  if (literal == nullptr || literal->type != HEX_LITERAL || literal->namelen >= 20) return nullptr;
  const std::string name(literal->name, literal->namelen);
  std::string hex;
  for (std::size_t i = 1; i < name.size(); ++i)
    if (std::isxdigit(static_cast<unsigned char>(name[i]))) hex += name[i];
  // Beyond 8 digits the value is a high part and the last 8 digits.
  const std::size_t split = hex.size() > 8 ? hex.size() - 8 : 0;
  const auto part = [](const std::string& h) { return h.empty() ? 0.0L : static_cast<long double>(std::stoull(h, nullptr, 16)); };
  const long double value = part(hex.substr(0, split)) * 4294967296.0L + part(hex.substr(split));
  char text[32];
  std::snprintf(text, sizeof text, "%.0Lf", value);
  dict_entry* e = enter_literal(text, NUMERIC_LITERAL);
  literal_member& m = literal_of(e);
  // The same number may already have been entered from the source, and its attributes are then
  // kept. The zero and one marks are set here because analyse_numeric_literal does not derive
  // them.
  if ((e->flags & ANALYSED) == 0) {
    const std::string t(text);
    m = literal_member{};
    m.marks = t == "0" ? kLitZero : t == "1" ? kLitOne : 0;
    m.digits = static_cast<std::uint16_t>(t.size());
    m.value_length = m.digits;
    e->flags |= ANALYSED;
  }
  analyse_numeric_literal(e);
  return e;
}

std::uint32_t align_position(dict_entry* entry, std::uint32_t start, bool align) {
  if (!entry || entry->type != FIELD_NAME || start == 0) return start;
  const field_member& f = entry->field();
  // A unit of 0 means that the entry needs no alignment and the start is given back unchanged.
  std::uint32_t unit = 0;
  if (f.data_class == 4 || f.data_class == 8) unit = 16;
  else if (align && f.data_class == 1 && (f.intfmt == 5 || f.intfmt == 6 || f.intfmt == 7)) unit = f.byte_size;
  if (unit == 0) return start;
  // Positions count from 1, so 1, 17 and 33 are the boundaries for a unit of 16. Start 18 leaves 1
  // and moves on by 15 to 33, while 17 stays.
  const std::uint32_t rest = (start - 1) % unit;
  return rest == 0 ? start : start + (unit - rest);
}

// ---- token readers ------------------------------------------------------

int scan_quoted_literal(const scan_options&, verifier_token& token) {
  // Taken before reading, since the literal may go on to another line and lose its starting place.
  const literal_origin origin = origin_here();
  std::string text;
  const std::size_t value = read_char_literal(text);
  dict_entry* e = enter_literal(text, CHAR_LITERAL);
  literal_of(e).value_length = static_cast<std::uint32_t>(value);
  return give_literal(token, origin, e);
}

int scan_prefixed_literal(const scan_options&, verifier_token& token) {
  scanner_state& s = scanner();
  const int from = s.offset;
  const literal_origin origin = origin_here();
  // The prefix is stored in upper case, so x'c1' and X'C1' are entered under the same text.
  const char prefix = static_cast<char>(std::toupper(static_cast<unsigned char>(scan_char(s.offset))));
  ++s.offset;
  std::string text(1, prefix);
  switch (prefix) {
    case 'X':
    case 'U': {
      const std::size_t digits = read_hex_digits(text, prefix == 'U');
      dict_entry* e = enter_literal(text, prefix == 'X' ? HEX_LITERAL : UCS2_LITERAL);
      // The length recorded for both kinds is the number of digits after padding, not the number
      // of bytes or characters.
      literal_of(e).value_length = static_cast<std::uint32_t>(digits);
      return give_literal(token, origin, e);
    }
    case 'G': {
      std::size_t chars = 0;
      if (!read_graphic(text, &chars)) {
        // The token still gets its place so that the caller can report where the unreadable
        // literal stands.
        set_position(token, from, s.offset - from);
        return kTokenBad;
      }
      dict_entry* e = enter_literal(text, GRAPHIC_LITERAL);
      literal_of(e).value_length = static_cast<std::uint32_t>(chars);
      return give_operand(token, from, e);
    }
    default:
      return scan_datetime_literal(prefix, origin, token);
  }
}

// In a fixed-form area that continues on the next line a number goes on
// there past the blanks that end its line; true when the scan is set on the
// continuation line.
bool number_continues() {
  scanner_state& s = scanner();
  if (s.mode != kScanContinued && s.mode != kScanNameField) return false;
  // The blank must be the first of nothing but blanks up to the end of the area; a blank with
  // something behind it ends the number.
  for (int i = s.offset; i < field_end(); ++i)
    if (scan_char(i) != ' ' && scan_char(i) != 0) return false;
  const bool more = s.continuation != nullptr ? s.continuation() != 0 : read_continuation_line(s.mode) != 0;
  if (!more) {
    // The offset passes the blanks to the end of the area, which ends the caller's loop and tells
    // it to measure the number from the saved blank.
    s.offset = field_end();
    return false;
  }
  s.offset = 0;
  return true;
}

int scan_number_token(const scan_options& options, verifier_token& token) {
  scanner_state& s = scanner();
  const int from = s.offset;
  const literal_origin origin = origin_here();
  std::string text;
  std::uint8_t marks = 0;
  // A plus sign is dropped from the text and a minus sign kept, so +5 and 5 are entered under the
  // same text.
  if (scan_char(s.offset) == '+') ++s.offset;
  else if (scan_char(s.offset) == '-') {
    marks |= kLitNegative;
    text += '-';
    ++s.offset;
  }
  int digits = 0, decimals = 0;
  bool point = false, reported = false, exponent = false;
  int blank_at = -1;
  std::string significant;
  while (s.offset < field_end()) {
    const char c = scan_char(s.offset);
    if (is_digit(c)) {
      // Reported once, at the 31st digit; the digits after it are still collected so that the scan
      // gets past the whole number.
      if (++digits == kMaxNumericDigits + 1 && !reported) {
        report_char(rpgmsg::kTooManyDigits, s.offset);
        reported = true;
      }
      if (point) ++decimals;
      text += c;
      significant += c;
      ++s.offset;
    } else if ((c == '.' || (c == ',' && options.comma_separator == 0)) && !point) {
      point = true;
      // Whichever character was written, the run's decimal point is stored, so 1.5 and 1,5 give
      // the same text where a comma is accepted as the point.
      text += compilation_literal_defaults().decimal_point;
      ++s.offset;
    } else if (c == 'E' || c == 'e') {
      exponent = true;
      text += 'E';
      ++s.offset;
      if (scan_char(s.offset) == '+' || scan_char(s.offset) == '-') text += scan_char(s.offset++);
      const int exp_from = s.offset;
      while (s.offset < field_end() && is_digit(scan_char(s.offset))) text += scan_char(s.offset++);
      // An E without digits is reported at the last character read.
      if (s.offset == exp_from) report_char(rpgmsg::kLiteralBadFloat, std::max(s.offset - 1, 0));
      break;
    } else if (c == ' ' && (blank_at = s.offset, number_continues())) {
      continue;
    } else {
      break;
    }
  }
  // A number that ends its line ends at its last character, not at the end
  // of the area the scan has passed over.
  const int end = blank_at >= 0 && s.offset == field_end() ? blank_at : s.offset;
  if (digits == 0) {
    set_position(token, from, s.offset - from);
    return kTokenBad;
  }
  const std::size_t first = significant.find_first_not_of('0');
  if (first == std::string::npos) marks |= kLitZero;
  else {
    // The decimals count splits the digits again: "01.00" gives 01 and 00, and with leading zeros
    // ignored and no decimals other than zeros it is marked as one.
    const std::string int_part = significant.substr(0, significant.size() - static_cast<std::size_t>(decimals));
    const std::string dec_part = significant.substr(int_part.size());
    const std::size_t int_first = int_part.find_first_not_of('0');
    if (int_first != std::string::npos && int_part.substr(int_first) == "1" &&
        dec_part.find_first_not_of('0') == std::string::npos)
      marks |= kLitOne;
  }
  literal_member lit{};
  if (exponent) {
    bool single = false, zero = false;
    marks |= kLitFloat;
    if (check_float_literal(text, &single, &zero) == 1) {
      marks |= kLitDouble;
      if (single) marks |= kLitSingle;
      std::string c_text = text;
      // strtod is given a period even where the run's decimal point is a comma.
      std::replace(c_text.begin(), c_text.end(), ',', '.');
      lit.value = std::strtod(c_text.c_str(), nullptr);
    } else {
      report_char(rpgmsg::kLiteralBadFloat, from, s.offset - from);
      // A number out of range is treated as a zero that fits both float sizes, so the analysis can
      // go on; its text is entered as written.
      marks |= kLitZero | kLitDouble | kLitSingle;
      lit.value = 0;
      digits = 1;
    }
  }
  dict_entry* e = enter_literal(text, NUMERIC_LITERAL);
  literal_member& m = literal_of(e);
  // An entry that has been analysed keeps its attributes when the same number is met again.
  if (!(e->flags & ANALYSED)) {
    m = lit;
    m.marks = marks;
    m.digits = static_cast<std::uint16_t>(digits);
    m.decimals = static_cast<std::uint16_t>(decimals);
    m.value_length = static_cast<std::uint32_t>(digits);
    e->flags |= ANALYSED;
  }
  analyse_numeric_literal(e);
  place_literal(token, origin);
  // Sets the length again for a number on one line, as place_literal measures to the scan offset
  // and would include the blanks that were passed.
  if (s.statement == origin.statement) set_position(token, from, end - from);
  return operand_token(token, e);
}

int scan_star_token(const scan_options& options, verifier_token& token) {
  scanner_state& s = scanner();
  const int from = s.offset;
  // In an expression an asterisk is an operator: two in a row are the power operator and one is
  // multiplication, so no special word is read there.
  if (options.expression_mode != 0) {
    token.kind = kTokenOperator;
    if (scan_char(s.offset + 1) == '*') {
      token.value = kOpPower;
      s.offset += 2;
    } else {
      token.value = kOpTimes;
      ++s.offset;
    }
    set_position(token, from, s.offset - from);
    return kTokenRead;
  }
  ++s.offset;
  std::string word;
  if (std::isalpha(static_cast<unsigned char>(scan_char(s.offset)))) {
    while (s.offset < field_end() && std::isalnum(static_cast<unsigned char>(scan_char(s.offset))))
      word += static_cast<char>(std::toupper(static_cast<unsigned char>(scan_char(s.offset++))));
  }
  auto enter_word = [&](const std::string& name, int type, int code) {
    dict_entry* e = lookup_symbol(name.data(), static_cast<std::uint16_t>(name.size()), type);
    set_entry_code(e, code);
    e->flags |= DEFINED;
    return e;
  };
  auto lone_asterisk = [&] {
    // Any letters read after the asterisk are given back, so the next token starts right behind
    // it.
    s.offset = from + 1;
    return give_operand(token, from, enter_word("*", FIGURATIVE_NAME, kSpecialLoneAsterisk));
  };
  if (word.empty()) return lone_asterisk();
  const special_word* w = find_special_word(word);
  if (!w) {
    // Any other four-character word beginning with IN is taken as an indicator, so *IN50 becomes a
    // field entry of five characters. The last two characters are not checked here.
    if (word.size() == 4 && word.compare(0, 2, "IN") == 0) {
      dict_entry* e = lookup_symbol(("*" + word).c_str(), 5, FIELD_NAME);
      e->field().item_flags |= ITEM_NAMED_INDICATOR;
      return give_operand(token, from, e);
    }
    if (word[0] == 'M') {
      // The form is M, three letters and four digits, as in *MABC1234.
      const bool id = word.size() == 8 && std::isalpha(static_cast<unsigned char>(word[1])) &&
                      std::isalpha(static_cast<unsigned char>(word[2])) && std::isalpha(static_cast<unsigned char>(word[3])) &&
                      std::all_of(word.begin() + 4, word.end(), [](char c) { return is_digit(c); });
      if (id) return give_operand(token, from, enter_word("*" + word, FIGURATIVE_NAME, kSpecialMessageId));
    } else if (options.lone_asterisk != 0) {
      return lone_asterisk();
    }
    set_position(token, from, s.offset - from);
    return kTokenBad;
  }
  const std::string name = "*" + word;
  switch (w->kind) {
    case kSpecialAll: {
      if (scan_char(s.offset) != '\'') {
        // Only plain *ALL may stand without a literal; the X, G and U forms need one.
        if (w->number != 2) {
          set_position(token, from, s.offset - from);
          return kTokenBad;
        }
        return give_operand(token, from, enter_word("*ALL", FIGURATIVE_NAME, 0));
      }
      std::string text = name;
      std::uint8_t kind_marks = 0;
      if (w->number == 2) {
        std::string lit;
        read_char_literal(lit);
        text += lit;
        kind_marks = kAllChar;
        // The apostrophes are taken off before the digits are tested. *ALL'00' is marked as
        // characters, digits and zeros, while an empty literal gets the character mark alone.
        const std::string inner = lit.substr(1, lit.size() >= 2 ? lit.size() - 2 : 0);
        if (!inner.empty() && std::all_of(inner.begin(), inner.end(), [](char c) { return is_digit(c); })) {
          kind_marks |= kAllDigits;
          if (inner.find_first_not_of('0') == std::string::npos) kind_marks |= kAllZeros;
        }
      } else if (w->number == 4) {
        std::size_t chars = 0;
        std::string lit;
        if (!read_graphic(lit, &chars)) {
          set_position(token, from, s.offset - from);
          return kTokenBad;
        }
        text += lit;
        kind_marks = kAllGraphic;
      } else {
        std::string lit;
        read_hex_digits(lit, w->number == 5);
        text += lit;
        kind_marks = w->number == 5 ? kAllUcs2 : kAllHex;
      }
      dict_entry* e = enter_word(text, FIGURATIVE_CONSTANT, kFigurativeAllLiteral);
      literal_of(e).kind_marks = kind_marks;
      return give_operand(token, from, e);
    }
    case kSpecialDataName: {
      dict_entry* e = lookup_symbol(name.data(), static_cast<std::uint16_t>(name.size()), FIELD_NAME);
      // Number 1 is *IN, whose attributes are filled in when it is first met; the other words of
      // this kind are only looked up.
      if (w->number == 1 && !(e->flags & ANALYSED)) {
        field_member& f = e->field();
        f.shape = 1;
        f.data_class = 2;
        f.intfmt = 53;
        f.length = 1;
        f.byte_size = 1;
        f.item_flags |= ITEM_NAMED_INDICATOR;
        set_entry_code(e, 1);
        e->flags |= ANALYSED | DEFINED;
      }
      return give_operand(token, from, e);
    }
    case kSpecialSubroutine: {
      // The subroutine name is reported when a scope is current, but it is still given as an
      // operand so that the scan can continue.
      if (w->number == 0 && get_current_scope() != nullptr) report_char(rpgmsg::kInzsrInProcedure, from, s.offset - from);
      dict_entry* e = lookup_symbol(name.data(), static_cast<std::uint16_t>(name.size()), SUBROUTINE_NAME);
      return give_operand(token, from, e);
    }
    case kSpecialEntry:
      return give_operand(token, from, lookup_symbol(name.data(), static_cast<std::uint16_t>(name.size()), PLIST_NAME));
    case kSpecialFigurative: {
      dict_entry* e = enter_word(name, FIGURATIVE_CONSTANT, w->number);
      e->words[1] = w->flags;
      return give_operand(token, from, e);
    }
    case kSpecialFormat: {
      format_word_member member{};
      const char following = scan_char(s.offset);
      // The character after the word may be the format's separator, and fill_format_word decides
      // whether it is. At the end of the area 0 is passed, so nothing beyond the area is
      // considered.
      const bool taken = fill_format_word(member, w->number, w->flags,
                                          s.offset < field_end() ? static_cast<unsigned char>(following) : 0);
      std::string text = name;
      if (taken) {
        text += following;
        ++s.offset;
      }
      // The separator is part of the name looked up, so one format written with different
      // separators has separate entries, each with its own member.
      dict_entry* e = lookup_symbol(text.data(), static_cast<std::uint16_t>(text.size()), DATETIME_FORMAT_WORD);
      *static_cast<format_word_member*>(e->member()) = member;
      set_entry_code(e, w->number);
      e->flags |= DEFINED;
      return give_operand(token, from, e);
    }
    default:
      return give_operand(token, from, enter_word(name, FIGURATIVE_NAME, w->number));
  }
}

bool constant_value_attributes(dict_entry* constant, constant_attributes& out) {
  // The result is cleared first, so it holds default values whenever false is returned. That
  // happens for an entry that is not a named constant, has no literal, or stands for a figurative
  // constant.
  out = constant_attributes{};
  dict_entry* value = constant != nullptr && constant->type == CONSTANT_NAME ? constant->constant().literal : nullptr;
  if (value == nullptr || value->type == FIGURATIVE_CONSTANT) return false;
  const literal_member& m = literal_of(value);
  if (value->type == NUMERIC_LITERAL) {
    out.data_class = 1;
    out.is_float = (m.marks & kLitFloat) != 0;
    // A float constant has length 8 and no decimals, whatever digits were written; other numbers
    // use their digit count and the decimals found by analyse_numeric_literal.
    out.length = out.is_float ? 8 : m.value_length;
    out.decimals = out.is_float ? 0 : m.decimals;
  } else {
    out.data_class = value->type == GRAPHIC_LITERAL ? 3 : value->type == UCS2_LITERAL ? 9 : 2;
    out.length = out.data_class == 2 ? m.value_length : m.value_length / 2;
  }
  return true;
}

}  // namespace rpgcheck
