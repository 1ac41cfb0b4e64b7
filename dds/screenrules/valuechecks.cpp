// Value helpers of the field rules: the display width of a choice text, the
// search for an earlier constant with the same help identifier, and the check
// of one MAPVAL value against the field's date, time or timestamp pattern.
#include <cstring>
#include <string>

#include "dds/screenrules/rules.h"

using namespace screenrules;

namespace {

constexpr unsigned kMsgValueForm = 5117;   // the value does not match the pattern's form
constexpr unsigned kMsgValueRange = 5118;  // a part of the value is out of range

std::string trimmed(const char* text) {
  std::string s = text ? text : "";
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  const size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// The text of a quoted literal without the apostrophes at either end.
std::string unquoted(const char* text) {
  std::string s = text ? text : "";
  if (!s.empty() && s.front() == '\'') s.erase(0, 1);
  if (!s.empty() && s.back() == '\'') s.pop_back();
  return s;
}

// The number in `value` where `pattern` holds `letters` (as many characters
// as the letters): leading blanks allowed, up to the first non-digit.
long numberAt(const std::string& value, size_t at, size_t count) {
  long n = 0;
  size_t i = at;
  const size_t end = std::min(value.size(), at + count);
  while (i < end && value[i] == ' ') ++i;
  for (; i < end && value[i] >= '0' && value[i] <= '9'; ++i) n = n * 10 + (value[i] - '0');
  return n;
}

bool inRange(long n, long low, long high) { return n >= low && n <= high; }

// A date, time or timestamp value against the field's display pattern
// (letters of the format and separators): 0 when it fits, 5117 when its form
// differs, 5118 when a part is out of range.
unsigned ChkDateTimeValue(const std::string& value, const std::string& pattern) {
  if (value == "*BLANK" || value == "*CUR") return 0;
  if (value.size() != pattern.size()) return kMsgValueForm;
  unsigned err = 0;
  auto check = [&](const char* letters, long low, long high) {
    const size_t at = pattern.find(letters);
    if (at == std::string::npos) return false;
    if (!inRange(numberAt(value, at, std::strlen(letters)), low, high)) err = kMsgValueRange;
    return true;
  };
  if (!check("DDD", 1, 365)) check("DD", 1, 31);
  if (!check("YYYY", 1, 3000)) check("YY", 0, 99);
  long hourLow = 0, hourHigh = 23;
  const size_t am = pattern.find("AM");
  if (am != std::string::npos) {
    const std::string mark = value.substr(am, 2);
    if (mark != "AM" && mark != "PM") err = kMsgValueRange;
    hourLow = 1;
    hourHigh = 12;
  }
  check("HH", hourLow, hourHigh);
  check("MMMMMM", 0, 999999);
  // MM is a month or minutes: with three or more, the first two runs are a
  // month and then minutes; otherwise minutes when there is an hour.
  size_t mmCount = 0;
  for (size_t at = pattern.find("MM"); at != std::string::npos; at = pattern.find("MM", at + 1)) ++mmCount;
  const long ranges[2][2] = {{1, 12}, {0, 60}};
  int range = mmCount < 3 && pattern.find("HH") != std::string::npos ? 1 : 0;
  const int fields = mmCount >= 3 ? 2 : 1;
  size_t from = 0;
  for (int i = 0; i < fields && range < 2; ++i, ++range) {
    const size_t mm = pattern.find("MM", from);
    const size_t mmm = pattern.find("MMM", from);
    if (mm == std::string::npos) break;
    if (mm != mmm && !inRange(numberAt(value, mm, 2), ranges[range][0], ranges[range][1]))
      err = kMsgValueRange;
    from = mm;
    while (from < pattern.size() && pattern[from] == 'M') ++from;
  }
  check("SS", 0, 60);
  if (err == 0) {
    static const char separators[] = ":-/ .,";
    for (size_t i = 0; i < pattern.size(); ++i)
      if (std::strchr(separators, pattern[i]) && value[i] != pattern[i]) return kMsgValueForm;
  }
  return err;
}

// The field's text as shown, which spells its date or time pattern.
std::string patternOf(const ND_Field* f) {
  const ND_Fldtext* t = f ? f->fieldText : nullptr;
  if (!t) return std::string();
  return trimmed(t->altText ? t->altText : t->text);
}

}  // namespace

extern "C" {

int ChoiceTextWidth(const char* quotedText) {
  if (!quotedText) return 0;
  int length = static_cast<int>(std::strlen(quotedText));
  const char* text = quotedText;
  if (length >= 2 && text[0] == '\'' && text[length - 1] == '\'') {
    ++text;
    length -= 2;
  }
  // A mark and the character after it take one position.
  int width = length;
  for (int i = 0; i < length; ++i) {
    if (text[i] == '>') {
      --width;
      ++i;
    }
  }
  return width;
}

int HasEarlierHlpid(ND_Field* first, ND_Field* stop, int value) {
  for (ND_Field* f = first; f && f != stop; f = f->next) {
    if (!(f->constMarks & FMK_CONSTANT) || !isUsable(f)) continue;
    if (QueryKwdTokPrmVal(f->fieldKeywords, nullptr, TK_HLPID, 1, value)) return 1;
  }
  return 0;
}

unsigned CheckMapvalValue(ND_Parm* value) {
  if (!value) return 0;
  unsigned message = kMsgValueRange;
  if (value->parmType == PAR_SPECIAL_VALUE) {
    message = value->parmValue.token == TK_STAR_BLANK || value->parmValue.token == TK_STAR_CUR ? 0 : kMsgValueRange;
  } else if (value->parmType == PAR_CHAR_LITERAL) {
    const std::string pattern = patternOf(Gsem_FldPtr);
    message = pattern.empty() ? 0 : ChkDateTimeValue(unquoted(value->parmValue.text), pattern);
  }
  if (message != 0) {
    reportOnParm(message, value);
    softFlag(value);
  }
  return message;
}

}  // extern "C"
