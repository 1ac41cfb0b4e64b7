// The table of built-in functions (name, number, argument counts, result
// classes) with its look-ups, the record the expression builder counts
// arguments against, the text of a statement number and the comparison of
// two definitions' type attributes.
#include "rpg/rpgcheck/builtin/builtins.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/tokens.h"
#include "rpg/rpglang/builtins.h"

namespace rpgcheck {

namespace {

// The verifier's rows, encoded from the language table.
constexpr builtin_entry encode(const rpglang::Builtin& b) {
  return {b.name.data(), b.verifier_number, b.name_argument ? 1 : 0, b.min_arguments, b.max_arguments,
          b.result, b.usage_class, b.element_argument};
}
constexpr std::array<builtin_entry, kBuiltinCount> build() {
  std::array<builtin_entry, kBuiltinCount> table{};
  for (int i = 0; i < kBuiltinCount; ++i) table[i] = encode(rpglang::kBuiltins[i]);
  return table;
}
static_assert(rpglang::kBuiltinCount == kBuiltinCount, "the verifier knows 69 built-in functions");
constexpr std::array<builtin_entry, kBuiltinCount> kTable = build();

// The records the expression builder reads, one per row, in row order.
struct record_table {
  builtin_record records[kBuiltinCount];
  record_table() {
    for (int i = 0; i < kBuiltinCount; ++i)
      records[i] = {kTable[i].name, kTable[i].number, kTable[i].min_args, kTable[i].max_args};
  }
};
const record_table& records() {
  static const record_table table;
  return table;
}

constexpr int kBuiltinThis = 69;

bool is_punct(const verifier_token& t, std::uint32_t value) { return t.kind == kTokenPunctuation && t.value == value; }

void message_at(std::uint32_t message, const verifier_token& t) {
  issue_message(message, t.position, t.length, t.statement, 0, nullptr);
}

// The token after an element of the call; a statement end of free form is
// pushed back so that the statement parser still sees it.
int next_builtin_token(const scan_options& options, verifier_token& token) {
  token = verifier_token{};
  return next_token(options, token);
}

void put_back(const verifier_token& token, int result) {
  if (token.kind != kTokenEnd) push_back_token(token, result);
}

bool name_start_char(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || special_name_char(c);
}
bool name_part_char(char c) {
  return name_start_char(c) || std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// True when the scan stands before "(index).name" on this line: an element
// of a structure array followed by one of its subfields.
bool indexed_subfield_follows() {
  const scanner_state& s = scanner();
  int at = s.offset;
  while (at < s.length && scan_char(at) == ' ') ++at;
  if (at >= s.length || scan_char(at) != '(') return false;
  int depth = 0;
  bool quoted = false;
  for (; at < s.length; ++at) {
    const char c = scan_char(at);
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) break;
  }
  return at < s.length && scan_char(at + 1) == '.' && name_start_char(scan_char(at + 2));
}

// Reads "(index).name" after a name argument ("Orders(i).Lines"): the index's
// names are references; the argument becomes the qualified subfield, whose
// element count and size do not depend on the index. The token is widened
// over the whole argument.
void read_indexed_subfield(const scan_options& options, verifier_token& operand) {
  scanner_state& s = scanner();
  std::string name(operand.entry->name, operand.entry->namelen);
  // Bounded: each turn reads at least "(...)." and a name character.
  for (int turn = 0; turn < 64 && indexed_subfield_follows(); ++turn) {
    verifier_token t;
    int depth = 0;
    for (int guard = 0; guard < 100000; ++guard) {
      next_builtin_token(options, t);
      if (t.kind == kTokenEnd) return;
      if (is_punct(t, kPunctOpen)) ++depth;
      if (is_punct(t, kPunctClose) && --depth == 0) break;
      if (t.kind == kTokenOperand && t.entry != nullptr) t.entry->flags |= REFERENCED;
    }
    const int from = s.offset;
    while (s.offset < s.length) {
      const char c = scan_char(s.offset);
      if (!(name_part_char(c) || (c == '.' && name_start_char(scan_char(s.offset + 1))))) break;
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      ++s.offset;
    }
    if (s.offset == from) return;
    const int end = std::max(0, s.start + s.offset);
    if (end > operand.position) operand.length = static_cast<std::uint16_t>(end - operand.position);
  }
  dict_entry* e = lookup_symbol(name.c_str(), static_cast<std::uint16_t>(std::min<std::size_t>(name.size(), 65535)),
                                FIELD_NAME);
  if (e == nullptr) return;
  if (e->ref_stmt == 0) {
    e->ref_stmt = operand.statement;
    e->ref_col = operand.position;
    e->ref_len = operand.length;
  }
  report_undefined_subfield(e, source_position{operand.statement, operand.position, operand.length});
  operand.entry = e;
}

}  // namespace

int analyse_builtin_call(const builtin_entry& row, const scan_options& request, verifier_token& token) {
  std::string text = row.name;
  scan_options options = request;
  options.expression_mode = 0;  // arguments are operands
  options.qualified_names = 1;
  options.raw_names = 0;
  options.keyword_list = 0;
  const std::uint32_t call_statement = token.statement;
  const std::uint16_t call_column = token.position;
  std::uint16_t call_end = static_cast<std::uint16_t>(token.position + token.length);
  int arguments = 0;
  std::vector<dict_entry*> argument_entries;
  std::vector<source_position> argument_places;
  bool in_error = false;
  // The call's span ends at its last token on the line of its name.
  auto extend = [&](const verifier_token& last) {
    if (last.statement == call_statement && last.position >= call_column) {
      call_end = static_cast<std::uint16_t>(last.position + last.length);
    }
  };

  verifier_token next;
  int result = kTokenRead;
  // Only a "(" on the same line opens the argument list; anything else is
  // left for the caller to read in its own context (an operator word such as
  // OR after %ERROR is an operator there, a name here).
  scanner_state& s = scanner();
  int peek = s.offset;
  while (peek < s.length && scan_char(peek) == ' ') ++peek;
  if (peek >= s.length || scan_char(peek) != '(') {
    if (row.min_args >= 1) {
      next.statement = s.statement;
      next.position = static_cast<std::uint16_t>(std::max(0, s.start + std::min(peek, s.length)));
      next.length = 1;
      message_at(rpgmsg::kOpenParenExpected, next);
      in_error = true;
    }
  } else {
    result = next_builtin_token(options, next);  // the "("
    text += '(';
    bool closed = false;
    bool expect_operand = true;
    // Bounded: every turn reads a token of the statement.
    for (int guard = 0; guard < 100000; ++guard) {
      result = next_builtin_token(options, next);
      if (next.kind == kTokenEnd || result != kTokenRead) break;
      if (is_punct(next, kPunctClose)) {
        closed = true;
        extend(next);
        break;
      }
      if (!expect_operand) break;
      if (next.kind != kTokenOperand || next.entry == nullptr) {
        if (arguments < row.min_args) {
          token.statement = next.statement;
          token.position = next.position;
          token.length = next.length;
          return kTokenBad;
        }
        message_at(rpgmsg::kEntryNotValid, next);
        continue;
      }
      if (next.entry->namelen > 0 && next.entry->type == FIELD_NAME && indexed_subfield_follows())
        read_indexed_subfield(options, next);
      ++arguments;
      argument_entries.push_back(next.entry);
      argument_places.push_back({next.statement, next.position, next.length});
      next.entry->flags |= REFERENCED;
      // A named argument is a use of the name in the cross-reference.
      if (xref_wanted() && next.entry->namelen > 0 && next.entry->type != FIGURATIVE_NAME)
        add_xref_reference(next.entry, next.statement, XREF_PLAIN);
      if (next.entry->namelen > 0) text.append(next.entry->name, next.entry->namelen);
      extend(next);
      if (arguments >= row.max_args) {
        expect_operand = false;
        continue;  // only ")" may follow
      }
      verifier_token separator;
      const int separator_result = next_builtin_token(options, separator);
      if (is_punct(separator, kPunctColon)) {
        text += ':';
        continue;
      }
      next = separator;
      result = separator_result;
      if (is_punct(separator, kPunctClose)) {
        closed = true;
        extend(separator);
      }
      break;
    }
    if (!closed) {
      const bool operand_follows = next.kind == kTokenOperand && arguments < row.max_args;
      message_at(operand_follows ? rpgmsg::kColonExpected : rpgmsg::kCloseParenExpected, next);
      in_error = true;
      put_back(next, result);
    }
    text += ')';
  }
  if (arguments < row.min_args && is_punct(next, kPunctClose)) {
    issue_message(rpgmsg::kBuiltinTooFewArguments, call_column, static_cast<std::uint16_t>(call_end - call_column),
                  call_statement, 0, nullptr);
    in_error = true;
  }

  dict_entry* call = lookup_symbol(text.c_str(), static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), 65535)),
                                   BUILTIN_CALL);
  if (call == nullptr || call->type != BUILTIN_CALL) {
    const char* values[] = {"SSCN CC1"};
    issue_message(rpgmsg::kInternalError, call_column, static_cast<std::uint16_t>(call_end - call_column), call_statement, 1,
                  values);
    return kTokenBad;
  }
  if ((call->flags & ANALYSED) == 0) {
    call->flags |= REFERENCED | DECLARED | ANALYSED | (in_error ? IN_ERROR : 0);
    call->builtin().number = static_cast<std::int16_t>(row.number);
    call->builtin().words[0] = static_cast<std::uint32_t>(arguments);
    call->ref_stmt = call_statement;
    call->ref_col = call_column;
    call->ref_len = static_cast<std::uint16_t>(call_end - call_column);
    if (!in_error) {
      const source_position at{call_statement, call_column, static_cast<std::uint16_t>(call_end - call_column)};
      complete_builtin_call(call, argument_entries, argument_places, nullptr, at);
    }
  }
  // %THIS names the instance of a Java method: only inside a procedure whose
  // prototype is such a method and not STATIC.
  if (row.number == kBuiltinThis) {
    dict_entry* scope = get_current_scope();
    if (scope == nullptr || !prototype_is_java_instance_method(scope)) {
      issue_message(rpgmsg::kThisOutsideMethod, call_column, static_cast<std::uint16_t>(call_end - call_column),
                    call_statement, 0, nullptr);
    }
  }
  token.kind = kTokenOperand;
  token.entry = call;
  token.statement = call_statement;
  token.position = call_column;
  token.length = static_cast<std::uint16_t>(call_end - call_column);
  return kTokenRead;
}

// A "%" name: an unknown name is an error token; a built-in whose argument
// is a name (file, structure, procedure) is read whole with its arguments,
// so that the same call is one dictionary entry; any other built-in is an
// entry named by the built-in's name whose arguments the statement parser reads.
int scan_percent_token(const scan_options& options, verifier_token& token) {
  scanner_state& s = scanner();
  const int from = s.offset;
  std::string name = "%";
  ++s.offset;
  while (s.offset < s.length) {
    const char c = scan_char(s.offset);
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '@' || c == '$' || c == '#' || c == '_')) break;
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ++s.offset;
  }
  token.statement = s.statement;
  token.position = static_cast<std::uint16_t>(std::max(0, s.start + from));
  token.length = static_cast<std::uint16_t>(s.offset - from);
  if (name.size() == 1) return kTokenBad;
  const builtin_entry* row = find_builtin(name.data(), name.size());
  if (row == nullptr) {
    token.kind = kTokenEnd;
    return kTokenBad;
  }
  if (row->name_argument != 0) return analyse_builtin_call(*row, options, token);
  token.kind = kTokenOperand;
  dict_entry* call = lookup_symbol(name.c_str(), static_cast<std::uint16_t>(name.size()), BUILTIN_CALL);
  if (call != nullptr && call->type == BUILTIN_CALL) {
    call->builtin().number = static_cast<std::int16_t>(row->number);
    if (call->ref_stmt == 0) {
      call->ref_stmt = token.statement;
      call->ref_col = token.position;
      call->ref_len = token.length;
    }
  }
  token.entry = call;
  return kTokenRead;
}

const builtin_entry* find_builtin(const char* name, std::size_t length) {
  if (length < 2 || name[0] != '%') return nullptr;
  std::string word(name + 1, length - 1);
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const builtin_entry& row : kTable) {
    if (word == row.name + 1) return &row;
  }
  return nullptr;
}

const builtin_entry* builtin_by_number(int number) {
  for (const builtin_entry& row : kTable) {
    if (row.number == number) return &row;
  }
  return nullptr;
}

const builtin_record* find_builtin_record(int code) {
  for (int i = 0; i < kBuiltinCount; ++i) {
    if (kTable[i].number == code) return &records().records[i];
  }
  return nullptr;
}

std::string statement_text(std::uint32_t statement, int* source_number) {
  char text[16];
  std::snprintf(text, sizeof text, "%08u", statement % 1000000u);
  std::string out(text);
  const int source = static_cast<int>(statement / 1000000u);
  if (source > 0) out.replace(0, 2, "+ ");
  if (source_number) *source_number = source;
  return out;
}

std::size_t trailing_blanks_cut(const char* text, std::size_t length) {
  while (length > 0 && text[length - 1] == ' ') --length;
  return length;
}

std::string hex_literal_text(const unsigned char* bytes, std::size_t length) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out = "X'";
  for (std::size_t i = 0; i < length; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0xF];
  }
  out += "'";
  return out;
}

int compare_type_attributes(int data_class, std::uint32_t length, int decimals, std::int32_t ccsid,
                            int other_class, std::uint32_t other_length, int other_decimals,
                            std::int32_t other_ccsid, bool character_form) {
  auto given = [](std::int32_t c) { return c != 0 && c != 65535 && c != -1; };
  switch (data_class) {
    case 1:
      if (other_class != data_class) return 2;
      if (length != other_length) return 1;
      return decimals != other_decimals ? 3 : 0;
    case 3:
    case 9:
      if (other_class == data_class) {
        if (length != other_length) return 1;
        return given(ccsid) && given(other_ccsid) && ccsid != other_ccsid ? 4 : 0;
      }
      if (other_class == 2 && character_form) return other_length == 2 * length ? 0 : 1;
      return 2;
    case 5:
    case 6:
    case 7:
      if (other_class == data_class) return 0;
      if (other_class == 2 && character_form) return length == other_length ? 0 : 1;
      return 2;
    default:
      if (other_class != data_class) return 2;
      return length != other_length ? 1 : 0;
  }
}

}  // namespace rpgcheck
