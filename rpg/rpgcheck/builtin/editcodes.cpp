/*
 * Checks edit words, works out how long a number becomes under an edit code, and formats numeric
 * values with one. An edit word is split into body, status and expansion, and its description is
 * kept in the current run under the literal's entry, where later look-ups find it if the check
 * passed. Edit codes are handled as positions in one code table, with 0 for none. User-defined
 * codes get their length from the host and are not formatted here. For the other codes the
 * formatter lays digits over a mask from right to left, so the length rules and the mask rules
 * describe the same layouts.
 */
#include "rpg/rpgcheck/builtin/editcodes.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/host/hostservices.h"
#include "rpg/rpgcheck/scan/extnames.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

// Verifier statuses of a user-defined edit code's look-up.
constexpr int kStatusNoHost = 1, kStatusNotDescribed = 22, kStatusNotUsable = 24;

// Keyed by the address of the entry, not by its text. An entry has a description here only while
// its last validation succeeded.
std::map<const dict_entry*, edit_word_description>& edit_words() {
  return current_run().part<std::map<const dict_entry*, edit_word_description>>();
}

constexpr char kShiftOut = 0x0E, kShiftOutDouble = 0x1E, kShiftIn = 0x0F, kShiftInDouble = 0x1F;

// From a double-byte section's opening at i: the offset of its closing
// character (0x1F looked for first, then 0x0F), or npos.
std::size_t section_end(const std::string& text, std::size_t i) {
  // The search starts behind the opening character, so an empty section closes at i + 1.
  std::size_t end = text.find(kShiftInDouble, i + 1);
  if (end == std::string::npos) end = text.find(kShiftIn, i + 1);
  return end;
}

bool opens_section(char c) { return c == kShiftOut || c == kShiftOutDouble; }

}  // namespace

// Blank, null and unknown characters all give 0. The null needs its own test because strchr would
// find the table's terminator and return an index past the last code.
int edit_code_index(char code) {
  if (code == ' ' || code == '\0') return 0;
  const char* found = std::strchr(kEditCodeTable, code);
  return found != nullptr ? static_cast<int>(found - kEditCodeTable) : 0;
}

// Splits the word in three passes, each starting where the one before ended, and returns 0 or a
// message number. "   ,  0.  CR" has 5 + 1 + 2 = 8 digits, zero suppression at position 7, a body
// of 10, a status of 2 and an expansion of 0. Positions in d count from 1, so 0 means that the
// mark is absent. After a failure d is only partly filled.
std::uint32_t describe_edit_word(const std::string& text, char currency, edit_word_description& d) {
  d = edit_word_description{};
  bool valid = true;
  // The body: digit positions and the zero-suppression and currency marks.
  for (std::size_t i = 0; i < text.size() && valid; ++i) {
    const char c = text[i];
    if (opens_section(c)) {
      const std::size_t end = section_end(text, i);
      if (end == std::string::npos) valid = false;
      else i = end;
      continue;
    }
    if (c == ' ') {
      ++d.digits;
      // The body grows to the last blank, zero or asterisk found, so constants between digit
      // positions belong to it and those behind the last one do not.
      d.body = static_cast<int>(i) + 1;
    } else if (c == '0' || c == '*') {
      d.body = static_cast<int>(i) + 1;
      // A currency symbol directly before the first zero floats. Its offset is i - 1, hence its
      // position is i.
      if (c == '0' && i > 0 && text[i - 1] == currency && d.zero_suppress == 0 && d.currency == 0)
        d.currency = static_cast<int>(i);
      // Only the first zero or asterisk marks zero suppression and counts as a digit; later ones
      // merely extend the body.
      if (d.zero_suppress == 0) {
        ++d.digits;
        d.zero_suppress = static_cast<int>(i) + 1;
      }
    } else if (i == 0 && c == currency) {
      d.currency = 1;
    }
  }
  if (d.digits == 0) valid = false;
  // The status runs from the body to the first sign ("-" or "CR") after it.
  if (valid) {
    // Without a sign the status stays 0 and everything behind the body becomes expansion.
    for (std::size_t i = static_cast<std::size_t>(d.body); i < text.size(); ++i) {
      const char c = text[i];
      if (opens_section(c)) {
        const std::size_t end = section_end(text, i);
        if (end == std::string::npos) {
          valid = false;
          break;
        }
        i = end;
        continue;
      }
      if (c == '-') {
        d.status = static_cast<int>(i) + 1 - d.body;
        break;
      }
      if (c == 'C' && i + 1 < text.size() && text[i + 1] == 'R') {
        d.status = static_cast<int>(i) + 2 - d.body;
        break;
      }
    }
  }
  // The expansion: the rest, whose double-byte sections must be closed.
  if (valid) {
    const std::size_t from = static_cast<std::size_t>(d.body + d.status);
    for (std::size_t i = from; i < text.size(); ++i) {
      if (!opens_section(text[i])) continue;
      const std::size_t end = section_end(text, i);
      if (end == std::string::npos) {
        valid = false;
        break;
      }
      i = end;
    }
    d.expansion = static_cast<int>(text.size()) - d.body - d.status;
  }
  const bool digits_ok = d.digits >= 1 && d.digits <= kEditWordMaxDigits;
  // A malformed word with an unusable digit count gets the digits message, so a word with no digit
  // position at all is reported that way.
  if (!valid) return digits_ok ? rpgmsg::kEditWordInvalid : rpgmsg::kEditWordDigits;
  // For a valid word the three parts add up to the whole text, so this limits its total length. It
  // is tested before the digit count and wins when both are exceeded.
  if (d.body + d.status + d.expansion > kEditWordMaxLength) return rpgmsg::kEditWordLong;
  if (!digits_ok) return rpgmsg::kEditWordDigits;
  return 0;
}

// Returns 1 when the word is valid and its description stored, 0 otherwise.
int validate_edit_word(dict_entry* literal, bool report, const source_position& span) {
  if (literal == nullptr) return 0;
  // The old description goes first, so that a word which now fails cannot still be found as
  // validated.
  edit_words().erase(literal);
  edit_word_description d;
  const std::uint32_t message = describe_edit_word(literal_value(literal), compile_options().currency, d);
  if (message != 0) {
    if (report)
      issue_message(message, span.column, span.length, span.statement != 0 ? span.statement : current_statement_number(),
                    0, nullptr);
    return 0;
  }
  edit_words()[literal] = d;
  return 1;
}

// The pointer leads into the map and holds until the same literal is validated again, which erases
// the element.
const edit_word_description* validated_edit_word(const dict_entry* literal) {
  const auto found = edit_words().find(literal);
  return found != edit_words().end() ? &found->second : nullptr;
}

// Falls back to the plain digit count when there is no code, for X, for an index outside the table
// and when the host look-up fails. Only that last case sets *error.
std::uint32_t edited_length(std::uint32_t digits, int decimals, int index, bool report, int* error) {
  if (error != nullptr) *error = 0;
  const int L = static_cast<int>(digits), D = decimals;
  if (index <= 0 || index == kEditX || index >= static_cast<int>(sizeof kEditCodeTable) - 1) return digits;
  if (index >= kEditUserFirst) {
    const char code = kEditCodeTable[index];
    // A local run has no host to describe its edit codes.
    const std::string& server = state().system_name;
    int length = 0;
    const int status = server.empty() || server == "LOCAL"
                           ? kStatusNoHost
                           : host_edit_length(server, code, static_cast<int>(digits), decimals, {}, length);
    if (status == 0) return static_cast<std::uint32_t>(std::max(length, 0));
    if (error != nullptr) *error = 1;
    if (report) {
      const std::uint32_t statement = current_statement_number();
      const std::string value(1, code);
      const char* values[1] = {value.c_str()};
      // An unusable code gets a single message. Otherwise the unknown-code message is issued,
      // preceded by the host's trouble unless the host simply does not describe the code.
      if (status == kStatusNotUsable) {
        issue_message(rpgmsg::kEditCodeNotUsable, 0, 0, statement, 0, nullptr);
      } else {
        if (status == kStatusNoHost) issue_message(rpgmsg::kHostUnreachable, 0, 0, statement, 0, nullptr);
        else if (status != kStatusNotDescribed) issue_message(rpgmsg::kHostFailure, 0, 0, statement, 0, nullptr);
        issue_message(rpgmsg::kEditCodeUnknown, 0, 0, statement, 1, values);
      }
    }
    return digits;
  }
  // Y adds two separators above four digits and one for three or four: 6 digits give 8, 4 give 5.
  if (index == kEditY) return static_cast<std::uint32_t>(L == 0 || L > 4 ? L + 2 : L <= 2 ? L : L + 1);
  const char code = kEditCodeTable[index];
  int length = L;
  if (std::strchr("ABCD", code) != nullptr) length += 2;
  if (std::strchr("JKLMNOPQ", code) != nullptr) length += 1;
  if (index <= 16 && D != 0) length += 1;
  // Nine digits with two decimals under J: 9, plus 1 for the sign, 1 for the point and (9 - 2 - 1)
  // / 3 = 2 separators, give 13, as in "1,234,567.89-".
  if (std::strchr("12ABJKNO", code) != nullptr && L != D) length += std::max(L - D - 1, 0) / 3;
  return static_cast<std::uint32_t>(length);
}

std::uint32_t edited_length_quiet(std::uint32_t digits, int decimals, int index) {
  return edited_length(digits, decimals, index, true, nullptr);
}

namespace {

// The decimal point has a fixed offset in the mask; the units digit stands at 43 and fractions
// start at 45.
constexpr int kMaskSize = 80, kPointAt = 44;

struct code_shape {
  bool separators;
  const char* sign;        // after the number
  // This minus stands before the number and takes a position of the field's width, while the
  // trailing sign is appended after the field.
  bool floating_minus;
  bool blank_zero;         // a zero value prints as blanks
};

// The code must not be null, since strchr would match the terminator of each list; the caller
// refuses index 0 beforehand.
code_shape shape_of(char code) {
  code_shape s{};
  s.separators = std::strchr("12ABJKNO", code) != nullptr;
  s.sign = std::strchr("ABCD", code) != nullptr ? "CR" : std::strchr("JKLM", code) != nullptr ? "-" : "";
  s.floating_minus = std::strchr("NOPQ", code) != nullptr;
  s.blank_zero = std::strchr("24BDKMOQ", code) != nullptr;
  return s;
}

// Bytes from one array element to the next: packed digits go two to a byte with a half byte for
// the sign, so 5 digits take 3 bytes.
std::uint32_t value_size(const numeric_descriptor& d) {
  switch (d.type) {
    case 'D': return d.digits / 2 + 1;
    case 'B': return d.digits < 6 ? 2 : 4;
    default: return d.digits;
  }
}

}  // namespace

// Appends to out, with two blanks between values, and returns 0 on success, 1 for a request it
// cannot format, or the packed conversion's own status. If a later value fails, the earlier ones
// are already in out.
std::uint32_t format_with_edit_code(const std::uint8_t* source, const numeric_descriptor& value, int count,
                                    std::string& out, char code, const edit_options& options) {
  const int index = edit_code_index(code);
  if (index == 0 || index >= kEditUserFirst || source == nullptr) return 1;
  if (value.type != 'D' && value.type != 'Z' && value.type != 'B') return 1;
  // Having at least as many digits as decimals keeps the whole part from going negative in the
  // width and limit sums below.
  if (value.digits == 0 || value.digits < value.decimals || (value.type == 'B' && value.digits > kMaxBinaryDigits))
    return 1;
  const int n = static_cast<int>(value.digits);
  const bool no_point = index >= kEditX;  // X, Y, Z
  const int dec = no_point ? 0 : value.decimals;
  const int whole = n - dec;
  const code_shape shape = shape_of(code);
  // Any fill other than blank or asterisk is itself the currency symbol to float.
  const bool floating_currency = options.fill != ' ' && options.fill != '*' && index <= 16;

  // The mask: integer digit positions left of the point, fraction digits
  // right of it, separators every fourth position.
  std::string mask(kMaskSize, ' ');
  // Mask positions from limit rightwards print even where no significant digit is left; those
  // before it are suppressed.
  int limit = kPointAt;
  int width = 0;
  if (index == kEditY) {
    // With an odd count of 3 or 5 digits the separators move one to the right, so the short group
    // comes last: 12/3 and 12/34/5. Eight digits give 12/34/5678.
    const int move = n == 3 || n == 5 ? 1 : 0;
    const int first = n >= 8 ? 36 : 38 + move, second = n >= 8 ? 39 : 41 + move;
    mask[static_cast<std::size_t>(first)] = options.date_separator;
    mask[static_cast<std::size_t>(second)] = options.date_separator;
    limit = n >= 8 ? 35 : (n < 5 ? 40 : 37) + move;
    width = n + (n > 4 ? 2 : 1);
  } else {
    if (dec > 0) mask[kPointAt] = options.decimal_point;
    if (shape.separators)
      for (int p = 8; p <= 40; p += 4) mask[static_cast<std::size_t>(p)] = options.thousands;
    // Without separators, a group of 30 makes the quotient 0 for up to 30 whole digits.
    const int group = shape.separators ? 3 : 30;
    width = n + (whole > 0 ? (whole - 1) / group : 0) + (dec > 0 ? 1 : 0) + (shape.floating_minus ? 1 : 0) +
            (floating_currency ? 1 : 0);
    // X prints all its digits and Z suppresses every leading zero. Starting at 43 instead of 44
    // makes the units digit print, so 0.05 becomes "0,05" in format J but ".05" otherwise.
    if (index == kEditX) limit = kPointAt - whole;
    else if (index == kEditZ) limit = kMaskSize;
    else if ((dec == 0 && n > 0) || (options.decimal_format == 'J' && whole > 0)) limit = kPointAt - 1;
  }
  const int last = dec > 0 ? kPointAt + dec : kPointAt - 1;
  const int start = last - width + 1;
  // Keeps every later index into the mask and the field within their 80 characters.
  if (start < 0 || last >= kMaskSize) return 1;
  const std::size_t step = value_size(value);

  for (int v = 0; v < count; ++v) {
    const std::uint8_t* at = source + step * static_cast<std::size_t>(v);
    const int sign = sign_of_value(at, value);
    std::string digits(static_cast<std::size_t>(n), '0');
    std::uint32_t result = 0;
    if (value.type == 'D') result = packed_to_zoned(at, digits.data(), value.digits, n, 0);
    else if (value.type == 'B') binary_to_zoned(at, digits.data(), value.digits, n, 0);
    else digits.assign(reinterpret_cast<const char*>(at), static_cast<std::size_t>(n));
    if (result != 0) return result;
    // A zoned digit may carry the sign in its upper half, so only the lower half is used.
    for (char& c : digits) c = static_cast<char>('0' + (c & 0x0F) % 10);
    const bool negative = sign < 0;
    int leading = 0;
    while (leading < n && digits[static_cast<std::size_t>(leading)] == '0') ++leading;
    const bool zero = leading == n;

    std::string field(static_cast<std::size_t>(kMaskSize), ' ');
    const char fill = options.fill == '*' ? '*' : ' ';
    if (zero && shape.blank_zero) {
      for (int p = start; p <= last; ++p) field[static_cast<std::size_t>(p)] = fill;
    } else {
      int p = last, next = n - 1;
      // Leading zeros are left out, so the loop ends at the first significant digit with p just
      // left of it.
      int remaining = n - leading;
      while (p >= start && remaining > 0) {
        const char m = mask[static_cast<std::size_t>(p)];
        if (m == ' ' || (p < limit && (m == '0' || m == '*'))) {
          field[static_cast<std::size_t>(p)] = digits[static_cast<std::size_t>(next--)];
          --remaining;
        } else {
          field[static_cast<std::size_t>(p)] = m == '&' ? ' ' : m;
        }
        --p;
      }
      // Positions that always print: a zero for each digit position left.
      for (; p >= limit && p >= start; --p) {
        const char m = mask[static_cast<std::size_t>(p)];
        field[static_cast<std::size_t>(p)] = m == ' ' ? '0' : m == '&' ? ' ' : m;
      }
      // The order matters: the symbol goes next to the number and the minus before it, as in
      // "-$12.34".
      if (floating_currency && p >= start) field[static_cast<std::size_t>(p--)] = options.fill;
      if (shape.floating_minus && negative && p >= start) field[static_cast<std::size_t>(p--)] = '-';
      for (; p >= start; --p) field[static_cast<std::size_t>(p)] = fill;
    }
    std::string text = field.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(width));
    // Blanks of the same length replace the sign of a value that is not negative, so all values of
    // an array keep one width.
    for (const char* s = shape.sign; *s != '\0'; ++s) text += negative && !zero ? (*s == '&' ? ' ' : *s) : ' ';
    if (index == kEditX) {
      for (char& c : text) {
        if (c != ' ') break;
        c = '0';
      }
      // The sign is merged into the last digit: "}" for 0 and J to R for 1 to 9, so -123 gives
      // "12L".
      if (negative && !text.empty()) text.back() = "}JKLMNOPQR"[text.back() - '0'];
    }
    if (v > 0) out += "  ";
    out += text;
  }
  return 0;
}

}  // namespace rpgcheck
