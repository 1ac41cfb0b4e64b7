// Object-name check under the host's naming rules, and the host system's
// national characters.
#include <cctype>
#include <cstring>

#include "comm/hostquery/verifyhost.h"

namespace {

bool national(char c) { return c == '$' || c == '#' || c == '@'; }
bool upper_letter(char c) { return c >= 'A' && c <= 'Z'; }
bool letter(char c) { return upper_letter(c) || (c >= 'a' && c <= 'z'); }

int answer(short* detail, short value) {
  if (detail) *detail = value;
  return value == 0 ? 0 : 1;
}

}  // namespace

extern "C" int VfyCdxName(const char*, const char* name, int kind, short* detail) {
  constexpr int kObjectName = 1, kMemberName = 2;
  if (kind != kObjectName && kind != kMemberName) return answer(detail, 4);
  if (!name || !*name) return answer(detail, 1);
  const std::size_t n = std::strlen(name);
  if (n > 10) return answer(detail, 2);
  if (name[0] == '"') {
    // A quoted name: its characters between the quotation marks, no blank,
    // no quotation mark, at least one.
    if (n < 3 || name[n - 1] != '"') return answer(detail, 3);
    for (std::size_t i = 1; i + 1 < n; ++i)
      if (name[i] == '"' || name[i] == ' ' || static_cast<unsigned char>(name[i]) < 0x20) return answer(detail, 3);
    return answer(detail, 0);
  }
  if (!letter(name[0]) && !national(name[0])) return answer(detail, 3);
  for (std::size_t i = 1; i < n; ++i) {
    const char c = name[i];
    if (!letter(c) && !std::isdigit(static_cast<unsigned char>(c)) && !national(c) && c != '_')
      return answer(detail, 3);
  }
  return answer(detail, 0);
}

extern "C" int SpecialCharsXlate(const char*, int count, char* text1, char* text2, char* text3) {
  if (count < 1 || count > 3) return 1;
  // The stand-in's host systems use @ $ # themselves: nothing to replace.
  (void)text1;
  (void)text2;
  (void)text3;
  return 0;
}
