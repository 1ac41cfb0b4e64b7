// The token scanner: turns the keyword areas, extended factor 2, free-form
// statements and operands into tokens.
#include "rpg/rpgcheck/scan/tokens.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/textcase.h"

namespace rpgcheck {
namespace {

constexpr int kNameFieldEnd = 80;

// What may start and what may go on a name, by a table made once from the
// code page's letters: every character of a statement is looked at.
struct NameClasses {
  std::array<bool, 256> start{};
  std::array<bool, 256> inside{};
  NameClasses() {
    for (int code = 0; code < 256; ++code) {
      const char c = static_cast<char>(code);
      start[static_cast<std::size_t>(code)] = alpha_char(c) || special_name_char(c);
      inside[static_cast<std::size_t>(code)] = start[static_cast<std::size_t>(code)] || (c >= '0' && c <= '9') || c == '_';
    }
  }
};
const NameClasses& name_classes() {
  static const NameClasses classes;
  return classes;
}
bool name_start(char c) { return name_classes().start[static_cast<unsigned char>(c)]; }
bool name_char(char c) { return name_classes().inside[static_cast<unsigned char>(c)]; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool literal_prefix(char c) {
  switch (c) {
    case 'X': case 'x': case 'G': case 'g': case 'U': case 'u':
    case 'D': case 'd': case 'T': case 't': case 'Z': case 'z':
      return true;
    default:
      return false;
  }
}
// Characters of no class end an invalid token only at a blank or a classed character.
bool has_class(char c) {
  switch (c) {
    case 0: case '\'': case '(': case ')': case '+': case '-': case '*': case '/': case '=':
    case '<': case '>': case '.': case ',': case ':': case ';': case '%':
      return true;
    default:
      return name_char(c);
  }
}

struct word_operator {
  std::string_view word;
  operator_code code;
};
constexpr word_operator kWordOperators[] = {
    {"AND", kOpAnd}, {"BY", kOpBy}, {"DOWNTO", kOpDownto}, {"NOT", kOpNot}, {"OR", kOpOr}, {"TO", kOpTo},
};

// End of the text the scan may read in the current line (offset relative to start).
int field_end() {
  const scanner_state& s = scanner();
  return s.length;
}

void set_position(verifier_token& token, int from_offset, int length) {
  const scanner_state& s = scanner();
  token.statement = s.statement;
  token.position = static_cast<std::uint16_t>(std::max(0, s.start + from_offset));
  token.length = static_cast<std::uint16_t>(std::max(0, length));
}

// A free-form statement goes on over columns 8-80 only: what stands in
// columns 81-100 of a line it leaves may be a "//" comment, nothing else.
void check_beyond_column_80() {
  const char* line = state().line;
  constexpr int kLastStatementColumn = 80, kLineEnd = 100;
  for (int at = kLastStatementColumn; at < kLineEnd && line[at] != 0 && line[at] != '\n'; ++at) {
    if (line[at] == ' ') continue;
    if (line[at] == '/' && at + 1 < kLineEnd && line[at + 1] == '/') return;
    issue_message(rpgmsg::kTextBeyondFreeForm, static_cast<std::uint16_t>(at), 1, current_statement_number(), 0, nullptr);
    return;
  }
}

// Moves over blanks (and, in free form, a "//" comment to the end of the
// line), onto continuation lines where the mode allows. False at the end of
// the statement.
bool skip_blanks(int mode) {
  scanner_state& s = scanner();
  for (;;) {
    while (s.offset < field_end()) {
      const char c = scan_char(s.offset);
      if (c == ' ' || c == 0) {
        ++s.offset;
        continue;
      }
      if (s.mode == kScanFreeForm && c == '/' && scan_char(s.offset + 1) == '/') {
        s.offset = field_end();
        break;
      }
      return true;
    }
    if (mode == kScanField) return false;
    if (s.mode == kScanFreeForm) check_beyond_column_80();
    if (s.continuation != nullptr) {
      if (s.continuation() == 0) return false;
    } else if (read_continuation_line(mode) == 0) {
      return false;
    }
  }
}

dict_entry* note_first_appearance(dict_entry* entry, const verifier_token& token) {
  if (entry != nullptr && entry->ref_stmt == 0) {
    entry->ref_stmt = token.statement;
    entry->ref_col = token.position;
    entry->ref_len = token.length;
  }
  return entry;
}

}  // namespace

int entry_kind(const dict_entry* entry) { return entry != nullptr ? entry->type : 0; }

int entry_code(const dict_entry* entry) {
  if (entry == nullptr) return 0;
  if (entry->type == BUILTIN_CALL) return const_cast<dict_entry*>(entry)->builtin().number;
  return static_cast<int>(entry->words[0] & 0xFFFF);
}

void set_entry_code(dict_entry* entry, int code) {
  if (entry == nullptr) return;
  if (entry->type == BUILTIN_CALL) {
    entry->builtin().number = static_cast<std::int16_t>(code);
  } else {
    entry->words[0] = (entry->words[0] & 0xFFFF0000u) | static_cast<std::uint32_t>(code & 0xFFFF);
  }
}

bool entry_has_name(const dict_entry* entry) { return entry != nullptr && entry->namelen > 0; }

namespace scan_detail {
constinit scanner_state current_scanner;
}  // namespace scan_detail

void init_line_scanner(const char* text, continuation_reader continuation, int start, int length, int mode) {
  scanner_state& s = scanner();
  if (text == nullptr) {
    s.text = state().line;
    s.text_length = kLineColumns;
    s.continuation = nullptr;
  } else {
    s.text = text;
    s.text_length = static_cast<int>(strnlen(text, static_cast<std::size_t>(start + length)));
    s.continuation = continuation;
  }
  s.start = std::max(start, 0);
  s.length = std::max(length, 0);
  s.offset = 0;
  s.mode = static_cast<std::uint16_t>(mode);
  s.statement = current_statement_number();
  s.spec_letter = spec_type_letter();
  s.free_form = is_free_form_statement();
  s.end = false;
  s.last = verifier_token{};
  s.last.statement = s.statement;
  s.last.position = static_cast<std::uint16_t>(s.start);
  s.qualified = false;
  s.has_pushed = false;
}

int remaining_source_text(source_position& span) {
  const scanner_state& sc = scanner();
  if (sc.has_pushed) return 1;
  int at = sc.offset;
  auto char_at = [&sc](int i) { return sc.text != nullptr && i < sc.text_length ? sc.text[i] : ' '; };
  // Columns past the line's text read as blanks.
  while (at < sc.length && (char_at(sc.start + at) == ' ' || char_at(sc.start + at) == 0)) ++at;
  if (at >= sc.length) return 1;
  if (sc.free_form && char_at(sc.start + at) == '/' && at + 1 < sc.length && char_at(sc.start + at + 1) == '/')
    return 1;
  span.statement = sc.statement;
  span.column = static_cast<std::uint16_t>(sc.start + at);
  span.length = static_cast<std::uint16_t>(sc.length - at);
  return 0;
}

void push_back_token(const verifier_token& token, int result) {
  scanner_state& s = scanner();
  s.pushed = token;
  s.pushed_result = result;
  s.has_pushed = true;
}

int next_token(const scan_options& options, verifier_token& token) {
  scanner_state& s = scanner();
  if (s.has_pushed) {
    s.has_pushed = false;
    token = s.pushed;
    return s.pushed_result;
  }
  token = verifier_token{};
  set_position(token, s.offset, 1);
  s.qualified = false;
  if (s.end) {
    token.statement = s.last.statement;
    token.position = s.last.position;
    token.length = s.last.length;
    return kTokenRead;
  }
  s.last = token;
  if (!skip_blanks(s.mode == kScanNameField ? static_cast<int>(kScanField) : s.mode)) {
    s.end = true;
    return kTokenRead;
  }
  set_position(token, s.offset, 1);
  const char c = scan_char(s.offset);
  const char next = scan_char(s.offset + 1);
  int result = kTokenRead;
  if (name_start(c)) {
    if (literal_prefix(c) && field_end() - s.offset > 2 && next == '\'') {
      if (s.mode == kScanNameField) s.mode = kScanField;
      result = scan_prefixed_literal(options, token);
    } else {
      result = scan_name_token(options, token);
    }
  } else {
    if (s.mode == kScanNameField) s.mode = kScanField;
    const bool at_field_end = s.offset + 1 >= field_end();
    const bool number_follows = is_digit(next) || next == ',' || next == '.';
    if (c == '\'') {
      result = scan_quoted_literal(options, token);
    } else if (c == ',') {
      if (options.comma_separator != 0 || !is_digit(next)) {
        token.kind = kTokenPunctuation;
        token.value = kPunctComma;
        ++s.offset;
      } else {
        result = scan_number_token(options, token);
      }
    } else if (c == '+' || c == '-') {
      if (options.expression_mode != 0 || (!at_field_end && !number_follows)) {
        token.kind = kTokenOperator;
        token.value = c == '+' ? kOpPlus : kOpMinus;
        ++s.offset;
      } else {
        result = scan_number_token(options, token);
      }
    } else if (is_digit(c) || c == '.') {
      result = scan_number_token(options, token);
    } else if (c == '<' || c == '>') {
      token.kind = kTokenOperator;
      if (c == '<' && next == '=') {
        token.value = kOpLessEqual;
      } else if (c == '<' && next == '>') {
        token.value = kOpNotEqual;
      } else if (c == '>' && next == '=') {
        token.value = kOpGreaterEqual;
      } else {
        token.value = c == '<' ? kOpLess : kOpGreater;
      }
      token.length = token.value == kOpLess || token.value == kOpGreater ? 1 : 2;
      s.offset += token.length;
    } else if (c == '*') {
      result = scan_star_token(options, token);
    } else if (c == '(' || c == ')' || c == ':' || c == ';') {
      token.kind = kTokenPunctuation;
      token.value = c == '(' ? kPunctOpen : c == ')' ? kPunctClose : c == ':' ? kPunctColon : kPunctSemicolon;
      ++s.offset;
    } else if (c == '=' || c == '/') {
      token.kind = kTokenOperator;
      token.value = c == '=' ? kOpEqual : kOpDivide;
      ++s.offset;
    } else if (c == '%') {
      result = scan_percent_token(options, token);
    } else {
      const int from = s.offset;
      ++s.offset;
      while (s.offset < field_end() && scan_char(s.offset) != ' ' && scan_char(s.offset) != 0 &&
             !has_class(scan_char(s.offset))) {
        ++s.offset;
      }
      set_position(token, from, s.offset - from);
      token.kind = kTokenEnd;
      result = kTokenBad;
    }
  }
  return result;
}

void skip_rest_of_statement() {
  scanner_state& s = scanner();
  if (s.end) return;
  if (s.mode == kScanFreeForm) {
    const scan_options none{};
    verifier_token token;
    // Bounded: a statement has at most as many tokens as characters.
    for (int guard = 0; guard < 1000000 && !s.end; ++guard) {
      const int result = next_token(none, token);
      if (token.kind == kTokenPunctuation && token.value == kPunctSemicolon) {
        push_back_token(token, result);
        return;
      }
    }
    return;
  }
  if (s.mode != kScanField) {
    while (read_continuation_line(s.mode) != 0) {
    }
  }
  s.offset = field_end();
  s.end = true;
}

void report_misplaced_not(const verifier_token& token) {
  if (token.kind == kTokenOperator && token.value == kOpNot) {
    issue_message(rpgmsg::kMisplacedNot, token.position, token.length, token.statement, 0, nullptr);
  }
}

// ---- Token readers -------------------------------------------------------
// The reader of names, and a plain reader of built-in names that the
// built-in functions' reader with its checks replaces where it is linked in.

// "..." followed by blanks to the end of the field (in free form, or by a
// "//" comment) continues a name on the next line.
bool continues_name(int at, int limit) {
  if (scan_char(at + 1) != '.' || scan_char(at + 2) != '.') return false;
  for (int i = at + 3; i < limit; ++i) {
    const char c = scan_char(i);
    if (c == '/' && scanner().mode == kScanFreeForm && scan_char(i + 1) == '/') return true;
    if (c != ' ' && c != 0) return false;
  }
  return true;
}

namespace {

// The end of the text a name may take in the current line.
int name_limit() {
  const scanner_state& s = scanner();
  return s.mode == kScanNameField ? std::max(field_end(), kNameFieldEnd - s.start) : field_end();
}

// Past the "..." of a continued name, onto the first character of the next
// line that holds one. False at the end of the statement, which then ends
// the scan.
bool continue_name_on_next_line() {
  scanner_state& s = scanner();
  s.offset = field_end();
  if (skip_blanks(s.mode)) return true;
  s.end = true;
  return false;
}

}  // namespace

__attribute__((weak)) int scan_name_token(const scan_options& options, verifier_token& token) {
  scanner_state& s = scanner();
  int limit = name_limit();
  // Where the name stands: a name continued over lines stands on the last
  // line that holds a part of it, so that what follows it is measured on
  // that line. piece_end < 0: the part ends at the scan offset.
  std::uint32_t piece_statement = s.statement;
  int piece_from = s.start + s.offset, piece_end = -1;
  // The name upper-cased in a buffer of its longest length: no string is
  // made for the many names of a statement.
  char text[kMaxNameLength + 1];
  std::size_t size = 0;
  bool cut = false;
  source_position cut_at{};  // the first character past the longest name
  while (s.offset < limit) {
    const char c = scan_char(s.offset);
    if (c == '.' && name_start(scan_char(s.offset + 1))) {
      s.qualified = true;
    } else if (c == '.' && size != 0 && continues_name(s.offset, limit)) {
      // The name goes on at the first character of the next line; one
      // fixed field has none.
      if (s.mode == kScanField) break;
      const int dots_end = s.start + s.offset + 3;
      if (!continue_name_on_next_line() || !name_char(scan_char(s.offset))) {
        piece_end = dots_end;  // nothing of it follows: it ends with the dots
        break;
      }
      piece_statement = s.statement;
      piece_from = s.start + s.offset;
      limit = name_limit();
      continue;
    } else if (c == '.' && size != 0) {
      // A name ends with a period, or two periods stand in a row: the
      // period is taken and reported.
      issue_message(rpgmsg::kMisplacedPeriod, static_cast<std::uint16_t>(s.start + s.offset), 1, s.statement, 0, nullptr);
      ++s.offset;
      if (scan_char(s.offset) != '.') break;
      continue;
    } else if (!name_char(c)) {
      break;
    }
    if (size < kMaxNameLength) text[size++] = upper_char(c);
    else if (!cut) {
      cut = true;
      cut_at = {s.statement, static_cast<std::uint16_t>(s.start + s.offset), 1};
    }
    ++s.offset;
  }
  text[size] = 0;
  // Reported once the whole name is read; the name is cut to its longest length.
  if (cut) issue_message(rpgmsg::kNameOverMaximum, cut_at.column, cut_at.length, cut_at.statement, 0, nullptr);
  const std::string_view name(text, size);
  token.statement = piece_statement;
  token.position = static_cast<std::uint16_t>(piece_from);
  token.length = static_cast<std::uint16_t>((piece_end >= 0 ? piece_end : s.start + s.offset) - piece_from);
  if (s.qualified && options.qualified_names == 0) {
    issue_message(rpgmsg::kQualifiedNotAllowed, token.position, token.length, token.statement, 0, nullptr);
  }
  if (name.size() <= 6 && options.new_name_kind != PLACEHOLDER_NAME) {
    for (const auto& w : kWordOperators) {
      if (name == w.word && (options.expression_mode != 0 || w.code == kOpNot)) {
        token.kind = kTokenOperator;
        token.value = w.code;
        return kTokenRead;
      }
    }
  }
  if (options.raw_names != 0) {
    token.kind = kTokenRawName;
    if (options.name_buffer != nullptr) {
      std::memcpy(options.name_buffer, text, size + 1);
    }
    return kTokenRead;
  }
  if (options.keyword_list != 0) {
    for (std::uint32_t i = 0; options.keywords != nullptr && i < options.keyword_count; ++i) {
      // The first letter decides most: no length is taken of a keyword that
      // starts otherwise.
      const char* keyword = options.keywords[i];
      if (keyword != nullptr && keyword[0] == text[0] && name == keyword) {
        token.kind = kTokenKeyword;
        token.value = i;
        return kTokenRead;
      }
    }
  }
  token.kind = kTokenOperand;
  const int kind = options.new_name_kind != 0 ? static_cast<int>(options.new_name_kind) : static_cast<int>(FIELD_NAME);
  token.entry = note_first_appearance(
      lookup_symbol(text, static_cast<std::uint16_t>(size), kind), token);
  return kTokenRead;
}

__attribute__((weak)) int scan_percent_token(const scan_options&, verifier_token& token) {
  scanner_state& s = scanner();
  const int from = s.offset;
  std::string name = "%";
  ++s.offset;
  while (s.offset < field_end() && name_char(scan_char(s.offset))) {
    name += upper_char(scan_char(s.offset++));
  }
  set_position(token, from, s.offset - from);
  if (name.size() == 1) return kTokenBad;
  token.kind = kTokenOperand;
  token.entry = note_first_appearance(
      lookup_symbol(name.c_str(), static_cast<std::uint16_t>(name.size()), BUILTIN_CALL), token);
  return kTokenRead;
}

}  // namespace rpgcheck
