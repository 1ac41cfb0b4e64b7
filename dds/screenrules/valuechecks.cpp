// Value helpers of the field rules: the display width of a choice text, the
// search for an earlier constant with the same help identifier, and the check
// of one MAPVAL value against the field's date, time or timestamp pattern.
#include <cstring>
#include <string>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/rules.h"
#include "forms/formworkspace/formworkspace.h"

using namespace screenrules;

namespace {

std::string trimmed(const char* text) {
  std::string s = text ? text : "";
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  const size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// The text of a quoted literal without the apostrophes at either end.
std::string withoutQuotes(const char* text) {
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

bool leapYear(long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days in `month` (1-12) of `year`; a year of 0 (not in the value) allows 29
// days in February.
long daysInMonth(long month, long year) {
  static const long days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && (year == 0 || leapYear(year))) return 29;
  return days[month - 1];
}

// A date, time or timestamp value against the field's display pattern
// (letters of the format and separators): 0 when it fits, 5117 when its form
// differs, 5118 when a part is out of range. Dates run from 0001-01-01 to
// 9999-12-31 and must exist (no 30 February, day 366 only in a leap year);
// times run from 00:00:00 to 24:00:00.
unsigned ChkDateTimeValue(const std::string& value, const std::string& pattern) {
  if (value == "*BLANK" || value == "*CUR") return 0;
  if (value.size() != pattern.size()) return ddsmsg::kMsgDateValueForm;
  unsigned err = 0;
  // The number where the pattern holds `letters`, or -1 when it has none.
  auto part = [&](const char* letters) -> long {
    const size_t at = pattern.find(letters);
    return at == std::string::npos ? -1 : numberAt(value, at, std::strlen(letters));
  };
  auto require = [&](bool ok) {
    if (!ok) err = ddsmsg::kMsgDateValueRange;
  };
  // The year for the leap-day checks: a two-digit year stands for 1940-2039,
  // where every year divisible by 4 is a leap year.
  long year = 0;
  if (const long yyyy = part("YYYY"); yyyy >= 0) {
    require(inRange(yyyy, 1, 9999));
    year = yyyy;
  } else if (const long yy = part("YY"); yy >= 0) {
    require(inRange(yy, 0, 99));
    year = yy < 40 ? 2000 + yy : 1900 + yy;
  }
  long hourLow = 0, hourHigh = 24;
  const size_t am = pattern.find("AM");
  if (am != std::string::npos) {
    const std::string mark = value.substr(am, 2);
    if (mark != "AM" && mark != "PM") err = ddsmsg::kMsgDateValueRange;
    hourLow = 1;
    hourHigh = 12;
  }
  const long hour = part("HH");
  if (hour >= 0) require(inRange(hour, hourLow, hourHigh));
  const long micro = part("MMMMMM");
  if (micro >= 0) require(inRange(micro, 0, 999999));
  // MM is a month or minutes: with three or more, the first two runs are a
  // month and then minutes; otherwise minutes when there is an hour.
  size_t mmCount = 0;
  for (size_t at = pattern.find("MM"); at != std::string::npos; at = pattern.find("MM", at + 1)) ++mmCount;
  const long ranges[2][2] = {{1, 12}, {0, 59}};
  int range = mmCount < 3 && pattern.find("HH") != std::string::npos ? 1 : 0;
  const int fields = mmCount >= 3 ? 2 : 1;
  long month = 0, minutes = 0;
  size_t from = 0;
  for (int i = 0; i < fields && range < 2; ++i, ++range) {
    const size_t mm = pattern.find("MM", from);
    const size_t mmm = pattern.find("MMM", from);
    if (mm == std::string::npos) break;
    if (mm != mmm) {
      const long n = numberAt(value, mm, 2);
      require(inRange(n, ranges[range][0], ranges[range][1]));
      (range == 0 ? month : minutes) = n;
    }
    from = mm;
    while (from < pattern.size() && pattern[from] == 'M') ++from;
  }
  const long seconds = part("SS");
  if (seconds >= 0) require(inRange(seconds, 0, 59));
  // 24 o'clock is the end of the day, not an hour of it.
  if (hour == 24 && (minutes != 0 || seconds > 0 || micro > 0)) err = ddsmsg::kMsgDateValueRange;
  if (const long ddd = part("DDD"); ddd >= 0) {
    require(inRange(ddd, 1, year != 0 && !leapYear(year) ? 365 : 366));
  } else if (const long dd = part("DD"); dd >= 0) {
    require(inRange(dd, 1, inRange(month, 1, 12) ? daysInMonth(month, year) : 31));
  }
  if (err == 0) {
    static const char separators[] = ":-/ .,";
    for (size_t i = 0; i < pattern.size(); ++i)
      if (std::strchr(separators, pattern[i]) && value[i] != pattern[i]) return ddsmsg::kMsgDateValueForm;
  }
  return err;
}

// Whether the date field takes its format from the job (DATFMT(*JOB)).
bool jobDateFormat(const ND_Field* f) {
  if (!f || f->fieldKind != FT_DATE) return false;
  const ND_Keyword* k = QueryKwd(f->fieldKeywords, TK_DATFMT);
  return k && isUsable(k) && k->firstParm && k->firstParm->parmType == PAR_SPECIAL_VALUE &&
         k->firstParm->parmValue.token == TK_STAR_JOB;
}

// The pattern a literal of the field is written in: the field's text as
// shown, which spells its date or time pattern; the job's date format is
// known only at run time, so a *JOB date field's literals are written in the
// ISO form.
std::string patternOf(const ND_Field* f) {
  if (jobDateFormat(f)) return "YYYY-MM-DD";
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

int ChkCnstHlpId(ND_Field* first, ND_Field* stop, int value) {
  for (ND_Field* f = first; f && f != stop; f = f->next) {
    if (!(f->constMarks & FMK_CONSTANT) || !isUsable(f)) continue;
    if (QueryKwdTokPrmVal(f->fieldKeywords, nullptr, TK_HLPID, 1, value)) return 1;
  }
  return 0;
}

unsigned ChkMapValParm(ND_Parm* value) {
  if (!value) return 0;
  unsigned message = ddsmsg::kMsgDateValueRange;
  if (value->parmType == PAR_SPECIAL_VALUE) {
    message = value->parmValue.token == TK_STAR_BLANK || value->parmValue.token == TK_STAR_CUR ? 0 : ddsmsg::kMsgDateValueRange;
  } else if (value->parmType == PAR_CHAR_LITERAL) {
    // The format of a reference field no host resolved is not known.
    const std::string pattern =
        ddscheck::referenceUnresolved(scanRun.Gsem_FldPtr) ? std::string() : patternOf(scanRun.Gsem_FldPtr);
    message = pattern.empty() ? 0 : ChkDateTimeValue(withoutQuotes(value->parmValue.text), pattern);
  }
  if (message != 0) {
    reportOnParm(message, value);
    softFlag(value);
  }
  return message;
}

// DFT and DFTVAL of a date, time or timestamp field: the literal must fit the
// pattern the field shows. The field's text is built for the check when it
// has none, and removed again afterwards.
void Rule269(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !field || (k->token != TK_DFT && k->token != TK_DFTVAL)) return;
  if (hasFlag(k, ND_CHAIN_END | ND_IN_ERROR) || (field->constMarks & FMK_CONSTANT)) return;
  if (ddscheck::referenceUnresolved(field)) return;  // its format is the referenced field's
  if (field->fieldKind != FT_DATE && field->fieldKind != FT_TIME && field->fieldKind != FT_TIMESTAMP) return;
  ND_Parm* p = k->firstParm;
  if (!p || p->parmType != PAR_CHAR_LITERAL) return;
  ND_Fldtext* built = nullptr;
  if (!field->fieldText) {
    built = CrtFldText(file, field);
    field->fieldText = built;
    if (built) EditField(file, field);
  }
  // Without a pattern (the field's text could not be built) nothing is known
  // to compare with.
  const std::string pattern = patternOf(field);
  const unsigned message = pattern.empty() ? 0 : ChkDateTimeValue(withoutQuotes(p->parmValue.text), pattern);
  if (message != 0) {
    reportOnParm(message, p);
    softFlag(p);
  }
  if (built) {
    field->fieldText = nullptr;
    CH_Dlt(file, built, nullptr, 1);
  }
}

}  // extern "C"
