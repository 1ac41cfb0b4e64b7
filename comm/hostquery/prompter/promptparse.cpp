// The parameter string of a command as the prompter pages read it:
// parameters separated by blanks, KEYWORD(value) or a bare positional value;
// double quotes protect their content.
#include <algorithm>

#include "comm/hostquery/prompter/prompter.h"

namespace {

IString withoutTrailingBlanks(IString s) { return s.stripTrailing(); }

}  // namespace

PromptParm::PromptParm(const IString& s) : text(withoutTrailingBlanks(s)) {
  const std::string& raw = s.str();
  bool quoted = false;
  bool found = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (c == '(' && !quoted) {
      keyword = IString(raw.substr(0, i));
      if (!raw.empty() && raw.back() == ')')
        value = IString(raw.substr(i + 1, raw.size() - 1 - (i + 1)));
      else
        value = IString(raw.substr(i + 1));
      found = true;
      break;
    }
  }
  if (!found) value = s;
  keyword.upperCase();
  value.stripTrailing();
  if (keyword != "EXPDATE") value.change("/", " ");
}

// Parentheses count here inside double quotes too, and every blank outside
// quotes and parentheses counts, so two blanks make an empty parameter.
int countPromptParms(const IString& s) {
  if (s.empty()) return 0;
  int count = 1;
  bool quoted = false, inParens = false;
  for (char c : s.str()) {
    if (c == '"')
      quoted = !quoted;
    else if (c == '(')
      inParens = true;
    else if (c == ')')
      inParens = false;
    else if (c == ' ' && !quoted && !inParens)
      ++count;
  }
  return count;
}

IString nthPromptParm(const IString& s, int n) {
  const std::string& raw = s.str();
  bool quoted = false, inParens = false, afterBlank = false;
  int current = 1;
  size_t start = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == ')' && !quoted) {
      if (current == n) return IString(raw.substr(start, i + 1 - start));
      inParens = false;
    } else if (c == '(' && !quoted) {
      inParens = true;
      // A parameter that begins with "(" starts behind it.
      if (afterBlank) start = i + 1;
    } else if (c == ' ' && !quoted && !inParens) {
      if (current == n) return IString(raw.substr(start, i - start));
      start = i + 1;
      ++current;
      afterBlank = true;
      continue;
    } else if (c == '"') {
      quoted = !quoted;
    }
    afterBlank = false;
  }
  return current == n ? IString(raw.substr(std::min(start, raw.size()))) : IString();
}

int isSimpleValue(const PromptParm& p) {
  bool quoted = false;
  for (char c : p.value.str()) {
    if (c == '"')
      quoted = !quoted;
    else if (c == '(' && !quoted)
      return 0;
  }
  return 1;
}

int leadingNumber(const IString& word) {
  const std::string& s = word.str();
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long n = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) n = std::min(n * 10 + (s[i] - '0'), 2147483647LL);
  return int(negative ? -n : n);
}

ISize promptNotebookSize(const IFont& font) {
  const long w = long(font.avgCharWidth()), h = long(font.maxCharHeight());
  return ISize(std::min(33 * w, 512L), std::min(29 * h, 450L));
}
