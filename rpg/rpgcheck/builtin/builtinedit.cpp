// %EDITC of a numeric literal is known while verifying: the edit code places
// digits, separators, sign and currency, and the call becomes a character
// literal. A named constant whose value edits a literal under DECEDIT(*JOBRUN)
// cannot be known now and is refused. Also the null-capable fields that
// %NULLIND may name.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "rpg/rpgcheck/builtin/builtinresult.h"
#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/builtin/editcodes.h"
#include "rpg/rpgcheck/core/editwords.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/core/textcase.h"

namespace rpgcheck {

namespace {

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
  const int index = edit_code_index(letter);
  // Codes 5-9 are described on the host, which gives their length only.
  if (index == 0 || index >= kEditUserFirst) return nullptr;
  if (index < kEditX && compile_options().decedit_mode == 4) return nullptr;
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
  const control_options& o = compile_options();
  edit_options options;
  options.fill = third;
  options.date_separator = o.datedit_separator;
  options.decimal_format = o.decedit_mode == 2 ? 'J' : ' ';
  options.decimal_point = o.decimal_point;
  options.thousands = o.thousands_separator;
  // The digits in zoned form, a negative value's sign in the last one.
  std::string zoned = digits;
  if (negative) zoned.back() = static_cast<char>(0x70 | (zoned.back() & 0x0F));
  const numeric_descriptor value{static_cast<std::uint32_t>(digits.size()), static_cast<std::uint8_t>(decimals), 'Z'};
  std::string text;
  if (format_with_edit_code(reinterpret_cast<const std::uint8_t*>(zoned.data()), value, 1, text, letter, options) != 0)
    return nullptr;
  const std::uint32_t expected = edited_length(value.digits, decimals, index, false, nullptr) +
                                 (third != ' ' && third != '*' ? 1 : 0);
  if (text.size() != expected) return nullptr;
  return char_literal_entry(text);
}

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
    if (is_shift_char(ch)) return nullptr;
    word += ch;
    if (ch == '\'' && i + 2 < w->namelen && w->name[i + 1] == '\'') ++i;
  }
  edit_word_description d;
  if (describe_edit_word(word, compile_options().currency, d) != 0) return nullptr;
  const int positions = d.digits;
  if (positions < static_cast<int>(digits.size())) return nullptr;
  const edit_word_analysis analysis{d.body, d.status, d.expansion, d.zero_suppress, d.currency};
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
    const int index = edit_code_index(c->name[1]);
    if (index == 0 || index >= 17) return;
  }
  issue_message(rpgmsg::kEditAtRunTime, at.column, at.length, at.statement, 0, nullptr);
}
}  // namespace rpgcheck
