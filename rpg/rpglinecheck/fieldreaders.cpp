// Readers of fixed columns: the operand splitter, the single-operand
// reader, the number readers, reserved names, indicators and literal values.
#include "rpg/rpglinecheck/fieldreaders.h"

#include <cstring>

#include "rpg/rpglinecheck/linemessages.h"
#include "rpg/rpglinecheck/scanner.h"
#include "rpg/rpglinecheck/tables.h"

namespace rlc {

namespace {

// The start is an offset from 0, not a column. The length is at least 1, so the mark is never
// empty.
void report_at(std::uint16_t number, int start, int length) {
  if (length < 1) length = 1;
  record_message(number, start, length, state.walk_line, state.walk_index, 0, nullptr);
}

// Uses the line stored in the position, which can differ from the walk line once a statement is
// continued.
void report_at(std::uint16_t number, const source_pos& p) {
  record_message(number, p.start, p.length, p.line, p.index, 0, nullptr);
}

bool field_blank(int start, int width) {
  for (int i = 0; i < width; ++i)
    if (state.line_image[start + i] != ' ') return false;
  return true;
}

// Reports `number` from `from` to the end of the field that ends before `end`.
void report_rest(std::uint16_t number, int from, int end) { report_at(number, from, end - from); }

bool is_operand_token(const scan_result& r) { return r.cls == kScanToken; }
bool is_punct(const scan_result& r, int code) { return r.cls == kScanPunctuation && r.code == code; }

// The value of a numeric literal token that is a whole number (no decimal
// positions); false for any other token.
bool whole_value(const name_record* t, std::int64_t& value) {
  if (!t || t->kind != kTokenNumericLiteral) return false;
  const token_info& ti = info(const_cast<name_record*>(t));
  if (ti.decimals || ti.is_float) return false;
  value = 0;
  for (const char* p = t->text; *p; ++p) {
    // Signs and separators are skipped; the sign comes from the token's own flag.
    if (*p < '0' || *p > '9') continue;
    // Further digits are ignored once the value reaches 1000000000000, which keeps it from
    // overflowing yet far above any range tested here.
    if (value < 1000000000000LL) value = value * 10 + (*p - '0');
  }
  if (ti.negative) value = -value;
  return true;
}

}  // namespace

// Splits a field by a state machine over the scanner's tokens. Part p has its main element in slot
// 2p and its index in the slot after it: "A(1):B(2)" fills slots 0 to 3. In `machine`, 0 waits for
// a main element, 1 and 2 follow one, 3 waits for an index, 4 and 5 follow the first and second
// index, and 6 and 7 follow the ")". States 1 and 6 still allow a colon.
void split_operand(int start, int width, int parts, operand_split& out, bool subfields) {
  const int end = start + width;
  const source_pos field{state.walk_line, state.walk_index, static_cast<std::uint16_t>(start),
                         static_cast<std::uint16_t>(width)};
  // Every slot starts out absent but with the position of the whole field, so a message about a
  // missing element has something to mark.
  const operand_slot absent{kElementAbsent, field, nullptr, false};
  for (auto& s : out.slots) s = absent;
  out.colon = false;
  out.colon_start = -1;
  out.owner_count[0] = out.owner_count[1] = 0;
  if (field_blank(start, width)) return;
  if (state.line_image[start] == ' ') report_at(linemsg::kNameNotLeftAdjusted, start, width);
  start_scan(state.line_image + start, start + 1, width, kScanOneLine);

  scan_switches sw;
  sw.qualified = true;
  int part = 0;  // 0 first part, 1 second part
  int machine = 0;
  int index_count = 0;
  auto more_parts = [&] { return parts == 2 && part == 0; };
  auto base = [&] { return part * 2; };
  // Starts the second part with a fresh index count. Because part becomes 1, more_parts turns
  // false and a second colon is refused.
  auto next_part = [&](const scan_result& colon) {
    out.colon = true;
    out.colon_start = colon.pos.start;
    part = 1;
    index_count = 0;
    machine = 0;
  };
  for (;;) {
    scan_result r;
    const int answer = next_scan_result(sw, r);
    const bool error = answer != 0;
    const bool finished = !error && r.cls == kScanEnd;
    switch (machine) {
      case 0: {
        if (!error && is_operand_token(r)) {
          operand_slot& s = out.slots[base()];
          s.state = kElementGiven;
          s.pos = r.pos;
          s.token = r.token;
          s.qualified = qualified_name_seen();
          machine = more_parts() ? 1 : 2;
          continue;
        }
        // A leading colon leaves the first slot absent: ":B" gives slot 0 absent and slot 2 given.
        if (!error && is_punct(r, kColon) && more_parts()) {
          next_part(r);
          continue;
        }
        // In the second part this is "A:", where out.colon is set although slot 2 stays absent.
        if (finished) return;
        operand_slot& s = out.slots[base()];
        s.state = kElementError;
        s.pos = r.pos;
        if (!error && r.cls == kScanOperator && r.code == kOpNot) report_at(linemsg::kNotOperator, r.pos);
        return;
      }
      case 1:
      case 2:
        if (!error && is_punct(r, kLeftParen)) {
          // Index scanning is in force from "(" until the matching ")" clears it again.
          sw.in_index = true;
          machine = 3;
          continue;
        }
        if (machine == 1 && !error && is_punct(r, kColon)) {
          next_part(r);
          continue;
        }
        if (finished) return;
        report_rest(linemsg::kTextAfterEntry, r.pos.start, end);
        return;
      case 3: {
        operand_slot& main = out.slots[base()];
        // The first index follows its main element; a second one of a
        // one-part field takes the slot after it.
        const int slot_number = base() + 1 + index_count;
        if (slot_number > 3) {
          report_rest(linemsg::kIndexEndInvalid, r.pos.start, end);
          return;
        }
        operand_slot& s = out.slots[slot_number];
        if (finished) {
          // The "(" or "," that nothing follows.
          int mark = end - 1;
          while (mark > start && state.line_image[mark] == ' ') --mark;
          report_rest(index_count == 0 ? linemsg::kIndexMissing : linemsg::kSecondIndexMissing, mark, end);
          return;
        }
        if (!error && is_operand_token(r)) {
          s.pos = r.pos;
          s.token = r.token;
          s.state = kElementGiven;
          // A lone asterisk keeps its token, but its slot is marked absent. It still counts as an
          // index, so the slot after it is used for the next one.
          if (r.token->kind == kTokenSpecialWord && info(r.token).code == kWordLoneAsterisk) s.state = kElementAbsent;
          std::int64_t v = 0;
          // A literal index of *IN must be a whole number from 1 to 99: 5 is given, 100 is an
          // error, and the test below catches 1.5. An index that is a name passes, since its value
          // is not known here.
          if (main.token && std::strcmp(main.token->text, "*IN") == 0 && whole_value(r.token, v) && (v < 1 || v > 99))
            s.state = kElementError;
          if (r.token->kind == kTokenNumericLiteral && main.token && std::strcmp(main.token->text, "*IN") == 0 &&
              !whole_value(r.token, v))
            s.state = kElementError;
          ++index_count;
          machine = index_count == 1 ? 4 : 5;
          continue;
        }
        s.state = kElementError;
        s.pos = r.pos;
        return;
      }
      case 4:
      case 5: {
        // A second index is possible only in a one-part field, as "A(1,2)" in slots 0 to 2. In a
        // two-part field slot 2 belongs to the second part, so the comma falls through to
        // kIndexEndInvalid.
        if (machine == 4 && !error && is_punct(r, kComma) && base() + 2 <= 3 && parts != 2) {
          machine = 3;
          continue;
        }
        if (!error && is_punct(r, kRightParen)) {
          sw.in_index = false;
          operand_slot& main = out.slots[base()];
          if (subfields && main.token->kind == kTokenName && !(info(main.token).name_flags & kNameIndicator) &&
              take_qualifier_after_index()) {
            // A subfield of the element: the indexes read so far are the
            // structure's, and the name goes on with the subfield's.
            scan_result sub;
            // The offset right after the ")", where a message about a faulty subfield begins.
            const int period = r.pos.start + r.pos.length;
            if (next_scan_result(sw, sub) != 0 || sub.cls != kScanToken || sub.token->kind != kTokenName ||
                out.owner_count[part] + index_count > kMaxOwnerIndexes) {
              report_rest(linemsg::kTextAfterEntry, period, end);
              return;
            }
            // The joined text becomes the element's name. For "A(1,2).B(3)" it is "A(1,2).B", 1
            // and 2 move to owners, and the freed slots let 3 be stored as the index of B.
            std::string text = main.token->text;
            for (int i = 0; i < index_count; ++i) {
              operand_slot& index = out.slots[base() + 1 + i];
              text += i == 0 ? "(" : ",";
              text += index.token->text;
              out.owners[part][out.owner_count[part]++] = index;
              index = absent;
            }
            text += ").";
            text += sub.token->text;
            // The position now runs from the structure's name to the end of the subfield.
            main.pos.length = static_cast<std::uint16_t>(sub.pos.start + sub.pos.length - main.pos.start);
            main.token = lookup_name(text.data(), text.size(), kTokenName, 1);
            // Set only while empty, so a name met again keeps its first position.
            if (!info(main.token).first_seen.line) info(main.token).first_seen = main.pos;
            main.qualified = true;
            index_count = 0;
            machine = more_parts() ? 1 : 2;
            continue;
          }
          machine = more_parts() ? 6 : 7;
          continue;
        }
        if (finished) {
          const operand_slot& index = out.slots[base() + index_count];
          // Marks the column where the ")" is missing, or the last column when the index fills the
          // field.
          const int after = index.pos.start + index.pos.length;
          report_at(linemsg::kIndexEnd, after < end ? after : end - 1, 1);
          return;
        }
        report_rest(linemsg::kIndexEndInvalid, r.pos.start, end);
        return;
      }
      case 6:
        if (!error && is_punct(r, kColon)) {
          next_part(r);
          continue;
        }
        if (finished) return;
        report_rest(linemsg::kTextAfterEntry, r.pos.start, end);
        return;
      default:  // 7: after ")" of the last part
        if (finished) return;
        report_rest(linemsg::kTextAfterEntry, r.pos.start, end);
        return;
    }
  }
}

// Reads one operand and requires the rest of the field to be blank. The state tells a blank field
// (absent) from an unusable one (error), and out.token is set only when an operand was given.
void read_operand(int start, int width, bool continuation, operand_read& out) {
  const int end = start + width;
  out.state = kElementAbsent;
  out.pos = source_pos{state.walk_line, state.walk_index, static_cast<std::uint16_t>(start),
                       static_cast<std::uint16_t>(width)};
  out.token = nullptr;
  // Remembered because a continued scan can move the walk to another line.
  tele* line = state.walk_line;
  start_scan(state.line_image + start, start + 1, width, continuation ? kScanContinued : kScanOneLine);
  scan_switches sw;
  sw.qualified = true;
  scan_result r;
  const int answer = next_scan_result(sw, r);
  if (answer == 0 && r.cls == kScanEnd) return;
  out.pos = r.pos;
  if (answer != 0 || r.cls != kScanToken) {
    out.state = kElementError;
    if (answer == 0 && r.cls == kScanOperator && r.code == kOpNot) report_at(linemsg::kNotOperator, r.pos);
    return;
  }
  out.state = kElementGiven;
  out.token = r.token;
  if (state.line_image[start] == ' ') report_at(linemsg::kNameNotLeftAdjusted, start, width);
  if (state.walk_line != line) return;  // continued: the rest was read by the scanner
  source_pos rest{};
  if (rest_is_blank(r.pos.start + r.pos.length, end, &rest)) return;
  const std::uint8_t k = r.token->kind;
  if (image_col(6) == 'O') {
    const bool literal = k == kTokenCharLiteral || k == kTokenGraphicLiteral || k == kTokenHexLiteral ||
                         k == kTokenDateLiteral || k == kTokenTimeLiteral || k == kTokenTimestampLiteral;
    if (!literal) {
      // A quoted constant continued with "+" or "-" at its line's end.
      int last = 79;
      while (last >= start && state.line_image[last] == ' ') --last;
      const bool quoted = std::memchr(state.line_image + start, '\'', last - start + 1) != nullptr;
      if (quoted && last > start && (state.line_image[last] == '+' || state.line_image[last] == '-')) {
        // The whole text from the start of the field through the sign becomes one character
        // literal, replacing the token read first, and nothing is reported as trailing text.
        out.token = lookup_name(state.line_image + start, last - start + 1, kTokenCharLiteral, 1);
        return;
      }
    }
  }
  report_at(linemsg::kTextAfterEntry, rest);
}

namespace {

// Returns 0 with a value, 1 for a blank field and 2 for a faulty one. A blank field or a bad digit
// leaves `value` untouched, and a message number of 0 suppresses the report of a fault.
int read_digits(int start, int width, std::uint16_t message, std::int32_t& value, bool zero_allowed) {
  const int end = start + width;
  int i = start;
  while (i < end && state.line_image[i] == ' ') ++i;
  if (i == end) return 1;
  std::int64_t v = 0;
  const int first = i;
  while (i < end && state.line_image[i] >= '0' && state.line_image[i] <= '9') {
    // Digits are passed over but no longer added once the value reaches 1000000000, so it stays
    // below ten times that and the 64-bit sum cannot overflow.
    if (v < 1000000000) v = v * 10 + (state.line_image[i] - '0');
    ++i;
  }
  bool bad = i == first;
  bool trailing_blanks = false;
  if (!bad && i < end) {
    int j = i;
    while (j < end && state.line_image[j] == ' ') ++j;
    // Text after the blanks makes the field faulty, as in "12 3". With "12 " the number is used,
    // but it is reported as not right-adjusted.
    if (j < end) bad = true;
    else trailing_blanks = true;
  }
  if (bad) {
    if (message) report_at(message, start, width);
    return 2;
  }
  if (trailing_blanks) report_at(linemsg::kNotRightAdjusted, start, width);
  // Brings a value that is too large for 32 bits down to 2147483647.
  value = static_cast<std::int32_t>(v > 0x7fffffff ? 0x7fffffff : v);
  if (value == 0 && !zero_allowed) {
    if (message) report_at(message, start, width);
    return 2;
  }
  return 0;
}

}  // namespace

int read_positive_number(int start, int width, std::uint16_t message, std::int32_t& value) {
  return read_digits(start, width, message, value, false);
}

int read_number(int start, int width, std::uint16_t message, std::int32_t& value) {
  return read_digits(start, width, message, value, true);
}

// The sign is returned apart from the value: 0 for none, 1 for plus, 2 for minus. "-5" thus gives
// value 5 and sign 2, and the caller has to apply it.
int read_signed_number(int start, int width, std::uint16_t message, std::int32_t& value, int& sign) {
  const int end = start + width;
  sign = 0;
  int i = start;
  while (i < end && state.line_image[i] == ' ') ++i;
  if (i == end) return 1;
  if (state.line_image[i] == '+' || state.line_image[i] == '-') {
    sign = state.line_image[i] == '+' ? 1 : 2;
    ++i;
    // A sign with no number after it is a fault and not a blank field.
    if (i == end || field_blank(i, end - i)) {
      if (message) report_at(message, start, width);
      return 2;
    }
    // The rest is a number of its own: its messages mark the rest.
    return read_number(i, end - i, message, value);
  }
  return read_digits(start, width, message, value, true);
}

int reserved_name_number(const char* text, int length) {
  static const char* const kWords[17] = {nullptr, "*DATE", "*DAY",  "*MONTH", "*YEAR", "PAGE",  "PAGE1",
                                         "PAGE2", "PAGE3", "PAGE4", "PAGE5",  "PAGE6", "PAGE7", "UDATE",
                                         "UDAY",  "UMONTH", "UYEAR"};
  if (length <= 0) return 0;
  int first = 0, last = -1;
  // Each range covers the words that begin with that letter, so the ranges and the order of kWords
  // must change together. Index 0 is empty because 0 means no match.
  if (text[0] == '*') first = 1, last = 4;
  else if (text[0] == 'P') first = 5, last = 12;
  else if (text[0] == 'U') first = 13, last = 16;
  // No word is as long as 17 characters, so capping the length cannot produce a false match.
  // Lengths must be equal: "PAGE1" gives 6, not the 5 of "PAGE".
  const int n = length < 17 ? length : 17;
  for (int w = first; w <= last && w > 0; ++w) {
    const int wl = static_cast<int>(std::strlen(kWords[w]));
    if (wl == n && std::memcmp(kWords[w], text, n) == 0) return w;
  }
  return 0;
}

// Sets *rest only when it returns false, to the stretch from the first nonblank to the end of the
// field.
bool rest_is_blank(int from, int end, source_pos* rest) {
  int i = from;
  while (i < end && state.line_image[i] == ' ') ++i;
  if (i >= end) return true;
  if (rest)
    *rest = source_pos{state.walk_line, state.walk_index, static_cast<std::uint16_t>(i),
                       static_cast<std::uint16_t>(end - i)};
  return false;
}

int char_position(char c, const char* s) {
  const char* at = std::strchr(s, c);
  // Positions count from 1, so 'B' in "ABC" gives 2 and 0 means absent. A null character is
  // excluded because strchr would find the terminator.
  return at && c ? static_cast<int>(at - s) + 1 : 0;
}

// With `stop` set, length limits the characters produced; otherwise it limits the characters read.
// From "IT''S", a length of 4 gives "IT'S" with stop and "IT'" without. A null ends the value in
// both cases.
std::string literal_value(const char* text, int length, bool stop) {
  std::string value;
  bool dbcs = false;
  int i = 0;
  for (;;) {
    if (stop ? static_cast<int>(value.size()) >= length : i >= length) break;
    const char c = text[i];
    if (c == 0) break;
    // Between shift-out and shift-in a byte equal to the quote is part of a double-byte character,
    // so the one after it must not be skipped.
    if (c == 0x0E || c == 0x1E) dbcs = true;
    else if (c == 0x0F || c == 0x1F) dbcs = false;
    value.push_back(c);
    if (c == '\'' && !dbcs) ++i;  // a doubled quote stands for one
    ++i;
  }
  return value;
}

std::string literal_value(const name_record* literal) {
  // Too short to hold both quotes, so the value is empty.
  if (literal->length < 2) return std::string();
  return literal_value(literal->text + 1, literal->length - 2, false);
}

std::string hex_digits_to_bytes(const char* digits, int count) {
  auto nibble = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
  };
  std::string bytes;
  // Takes digits in pairs, and an odd last digit is dropped.
  for (int i = 0; i + 1 < count; i += 2) {
    const unsigned char b = static_cast<unsigned char>(nibble(digits[i]) * 16 + nibble(digits[i + 1]));
    // Only 61 and 40 are translated, to a slash and a blank; other bytes keep their value.
    // "F140F2" gives the byte F1, a blank and the byte F2.
    bytes.push_back(b == 0x61 ? '/' : b == 0x40 ? ' ' : static_cast<char>(b));
  }
  return bytes;
}

int indicator_at(int start) {
  // Reads two adjacent columns from an offset that counts from 0, so the second one must still lie
  // within the line.
  const char two[2] = {state.line_image[start], state.line_image[start + 1]};
  return indicator_number(two);
}

bool is_function_key_indicator(int number) {
  // Numbers below 100 are ruled out first; above that, the first letter of the indicator's name
  // decides.
  if (number < 100) return false;
  char two[2];
  indicator_name(number, two);
  return two[0] == 'K';
}

}  // namespace rlc
