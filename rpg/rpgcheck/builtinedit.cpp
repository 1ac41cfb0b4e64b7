// %EDITC of a numeric literal is known while verifying: the edit code places
// digits, separators, sign and currency, and the call becomes a character
// literal. A named constant whose value edits a literal under DECEDIT(*JOBRUN)
// cannot be known now and is refused. Also the null-capable fields that
// %NULLIND may name.
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "rpg/rpgcheck/builtinresult.h"
#include "rpg/rpgcheck/control.h"
#include "rpg/rpgcheck/definitions.h"
#include "rpg/rpgcheck/editwords.h"
#include "rpg/rpgcheck/literals.h"
#include "rpg/rpgcheck/messages.h"

namespace rpgcheck {

namespace {

constexpr char kEditCodeTable[] = " 1234ABCDJKLMNOPQXYZ56789";
constexpr std::uint32_t kMsgEditAtRunTime = 236;  // RNF0379

int code_index(char code) {
  if (code == ' ') return 0;
  const char* found = std::strchr(kEditCodeTable, code);
  return found != nullptr && *found != '\0' ? static_cast<int>(found - kEditCodeTable) : 0;
}

dict_entry* literal_behind(dict_entry* entry) {
  dict_entry* e = entry != nullptr ? resolve_alias_entry(entry) : nullptr;
  if (e != nullptr && e->type == CONSTANT_NAME) e = e->constant().literal;
  return e;
}

// A numeric literal's digits in text order (no sign, no decimal point), its
// decimal positions and sign; false for any other entry and for floats.
bool literal_digits(dict_entry* entry, std::string& digits, int& decimals, bool& negative) {
  dict_entry* e = literal_behind(entry);
  if (e == nullptr || e->type != NUMERIC_LITERAL || (literal_of(e).marks & kLitFloat) != 0) return false;
  digits.clear();
  decimals = 0;
  negative = false;
  bool point = false, nonzero = false;
  for (std::uint16_t i = 0; i < e->namelen; ++i) {
    const char ch = e->name[i];
    if (i == 0 && (ch == '+' || ch == '-')) {
      negative = ch == '-';
      continue;
    }
    if (ch == '.' || ch == ',') {
      if (point) return false;
      point = true;
      continue;
    }
    if (ch < '0' || ch > '9') return false;
    digits += ch;
    if (point) ++decimals;
    if (ch != '0') nonzero = true;
  }
  if (!nonzero) negative = false;
  return !digits.empty() && digits.size() <= 63;
}

}  // namespace

std::string edit_code_text(const std::string& digits, bool negative, int decimals, char code, char third) {
  const control_options& o = compile_options();
  const int n = static_cast<int>(digits.size());
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  if (code == 'X') {
    // No editing: the zoned digits, a negative value's sign in the last one.
    std::string out = digits;
    if (negative) out.back() = "}JKLMNOPQR"[out.back() - '0'];
    return out;
  }
  if (code == 'Z') {
    std::string out = digits;
    for (char& ch : out) {
      if (ch != '0') break;
      ch = ' ';
    }
    return out;
  }
  if (code_index(code) < 1 || code_index(code) > 16 || decimals > n) return {};
  const bool commas = std::strchr("12ABJKNO", code) != nullptr;
  const bool zero_shown = std::strchr("13ACJLNP", code) != nullptr;
  const bool credit = std::strchr("ABCD", code) != nullptr;
  const bool trailing_minus = std::strchr("JKLM", code) != nullptr;
  const bool floating_minus = std::strchr("NOPQ", code) != nullptr;
  const int whole = n - decimals;

  // The picture before suppression, and the index of its first character
  // that suppression may not blank.
  std::string body;
  int keep_from = -1;
  for (int i = 0; i < whole; ++i) {
    if (commas && i > 0 && (whole - i) % 3 == 0) body += o.thousands_separator;
    if (keep_from < 0 && digits[static_cast<std::size_t>(i)] != '0') keep_from = static_cast<int>(body.size());
    body += digits[static_cast<std::size_t>(i)];
  }
  if (decimals > 0) {
    if (keep_from < 0) {
      // A whole part of zeros: with DECEDIT('0.') one zero stays before the point.
      keep_from = o.decedit_mode == 2 && whole > 0 ? static_cast<int>(body.size()) - 1 : static_cast<int>(body.size());
    }
    body += o.decimal_point;
    body += digits.substr(static_cast<std::size_t>(whole));
  } else if (keep_from < 0) {
    keep_from = static_cast<int>(body.size()) - 1;
  }
  for (int i = 0; i < keep_from; ++i) body[static_cast<std::size_t>(i)] = ' ';

  std::string lead;
  if (floating_minus) lead += ' ';
  if (third != ' ' && third != '*') lead += ' ';
  std::string out = lead + body;
  if (credit) out += negative ? "CR" : "  ";
  if (trailing_minus) out += negative ? "-" : " ";
  if (zero && !zero_shown) return std::string(out.size(), third == '*' ? '*' : ' ');

  // Floating currency symbol, then the floating minus, left of the first kept character.
  int at = static_cast<int>(lead.size()) + keep_from;
  if (third != ' ' && third != '*') out[static_cast<std::size_t>(--at)] = third;
  if (floating_minus && negative) out[static_cast<std::size_t>(--at)] = '-';
  if (third == '*') {
    for (char& ch : out) {
      if (ch != ' ') break;
      ch = '*';
    }
  }
  return out;
}

dict_entry* fold_editc(const std::vector<builtin_slot>& a) {
  // With DECEDIT(*JOBRUN) the separators of codes 1-Q are known at run time only.
  if (a.size() < 2 || a[0].omitted || a[1].omitted) return nullptr;
  std::string digits, code;
  int decimals = 0;
  bool negative = false;
  if (!literal_digits(a[0].entry, digits, decimals, negative)) return nullptr;
  dict_entry* c = literal_behind(a[1].entry);
  if (c == nullptr || c->type != CHAR_LITERAL || c->namelen != 3) return nullptr;
  const char letter = c->name[1];
  const int index = code_index(letter);
  // Y (dates) is left to run time, 5-9 are described by the host.
  if (index == 0 || index == 18 || index >= 20) return nullptr;
  if (index < 17 && compile_options().decedit_mode == 4) return nullptr;
  char third = ' ';
  if (a.size() > 2 && !a[2].omitted && a[2].entry != nullptr) {
    std::string word(a[2].entry->name, a[2].entry->namelen);
    for (char& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    dict_entry* t = literal_behind(a[2].entry);
    if (a[2].figurative_name && word == "*ASTFILL") third = '*';
    else if (a[2].figurative_name && word == "*CURSYM") third = compile_options().currency;
    else if (t != nullptr && t->type == CHAR_LITERAL && t->namelen == 3) third = t->name[1];
    else return nullptr;
  }
  const std::string text = edit_code_text(digits, negative, decimals, letter, third);
  if (text.empty()) return nullptr;
  const std::uint32_t expected = edited_length(index, static_cast<std::uint32_t>(digits.size()), decimals) +
                                 (third != ' ' && third != '*' ? 1 : 0);
  if (text.size() != expected) return nullptr;
  return char_literal_entry(text);
}

namespace {

// The body (through the last digit position), sign status and expansion of
// an edit word, its zero-suppression and currency positions, and its digit
// positions (blanks, the suppression character, a floating currency symbol).
edit_word_analysis analyse_edit_word_literal(const std::string& word, char currency, int& positions) {
  edit_word_analysis a{0, 0, 0, 0, 0};
  positions = 0;
  const int size = static_cast<int>(word.size());
  for (int i = 0; i < size; ++i) {
    const char ch = word[static_cast<std::size_t>(i)];
    const bool suppress = a.zero_suppress == 0 && (ch == '0' || ch == '*');
    if (suppress) a.zero_suppress = i + 1;
    if (ch == ' ' || suppress) {
      ++positions;
      a.body = i + 1;
    }
  }
  if (a.zero_suppress > 1 && word[static_cast<std::size_t>(a.zero_suppress - 2)] == currency) {
    a.currency = a.zero_suppress - 1;
    ++positions;
  } else if (size > 0 && word[0] == currency) {
    a.currency = 1;
  }
  // The sign status (CR or -) right after the body, then the expansion.
  const std::string rest = word.substr(static_cast<std::size_t>(a.body));
  a.status = rest.rfind("CR", 0) == 0 ? 2 : rest.rfind("-", 0) == 0 ? 1 : 0;
  a.expansion = size - a.body - a.status;
  return a;
}

}  // namespace

dict_entry* fold_editw(const std::vector<builtin_slot>& a) {
  if (a.size() < 2 || a[0].omitted || a[1].omitted) return nullptr;
  std::string digits;
  int decimals = 0;
  bool negative = false;
  if (!literal_digits(a[0].entry, digits, decimals, negative)) return nullptr;
  dict_entry* w = literal_behind(a[1].entry);
  if (w == nullptr || w->type != CHAR_LITERAL || w->namelen < 3 || w->name[0] != '\'') return nullptr;
  std::string word;
  for (std::uint16_t i = 1; i + 1 < w->namelen; ++i) {
    const char ch = w->name[i];
    // Double-byte sections are left to run time.
    if (ch == 0x0E || ch == 0x0F || ch == 0x1E || ch == 0x1F) return nullptr;
    word += ch;
    if (ch == '\'' && i + 2 < w->namelen && w->name[i + 1] == '\'') ++i;
  }
  int positions = 0;
  const edit_word_analysis analysis = analyse_edit_word_literal(word, compile_options().currency, positions);
  if (analysis.body == 0 || positions < static_cast<int>(digits.size())) return nullptr;
  digits.insert(0, static_cast<std::size_t>(positions) - digits.size(), '0');
  if (negative) digits.back() = "}JKLMNOPQR"[digits.back() - '0'];
  const digit_descriptor descriptor{static_cast<std::uint32_t>(digits.size()), 'Z', static_cast<std::uint8_t>(decimals)};
  const std::string text = apply_edit_word(word, analysis, digits, descriptor);
  return text.size() == word.size() ? char_literal_entry(text) : nullptr;
}

void check_constant_edit_call(dict_entry* call, const std::vector<dict_entry*>& arguments, const source_position& at) {
  constexpr int kEditc = 19, kEditflt = 13;
  if (call == nullptr || call->type != BUILTIN_CALL || compile_options().decedit_mode != 4) return;
  const int number = call->builtin().number;
  if ((number != kEditc && number != kEditflt) || arguments.empty()) return;
  dict_entry* value = literal_behind(arguments[0]);
  if (value == nullptr || value->type != NUMERIC_LITERAL) return;
  if (number == kEditc) {
    dict_entry* c = arguments.size() > 1 ? literal_behind(arguments[1]) : nullptr;
    if (c == nullptr || c->type != CHAR_LITERAL || c->namelen != 3) return;
    const int index = code_index(c->name[1]);
    if (index == 0 || index >= 17) return;
  }
  issue_message(kMsgEditAtRunTime, at.column, at.length, at.statement, 0, nullptr);
}

namespace {
std::set<const dict_entry*>& null_capable_fields() {
  static std::set<const dict_entry*> s;
  return s;
}
}  // namespace

void note_null_capable(const dict_entry* field) { null_capable_fields().insert(field); }
bool is_null_capable(const dict_entry* field) { return null_capable_fields().count(field) != 0; }
void reset_null_capable() { null_capable_fields().clear(); }

}  // namespace rpgcheck
