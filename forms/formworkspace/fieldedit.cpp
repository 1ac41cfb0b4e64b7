// Field text of a design: a field's default display text, its valid input
// characters, and the editing of its samples with edit codes and edit words.
#include "forms/formworkspace/formworkspace.h"

#include <cstring>
#include <string>

namespace {

constexpr _sysinfo defaultSysinfo() {
  _sysinfo info{};
  info.decimalPoint = '.';
  info.thousandsSeparator = ',';
  info.currency = '$';
  info.dateSeparator = '/';
  return info;
}
constexpr _sysinfo kDefaultSysinfo = defaultSysinfo();

const _sysinfo& systemValues(const _sysinfo* info) { return info ? *info : kDefaultSysinfo; }

bool isNumericKind(uint8_t kind) {
  return kind == FT_ZONED || kind == FT_FLOAT_SINGLE || kind == FT_FLOAT_DOUBLE || kind == FT_PACKED ||
         kind == FT_BINARY;
}

// Characters a designer may type in a field of that kind and keyboard shift.
const char kNumericChars[] = "0123456789+-.,  ";
const char kFloatChars[] = "0123456789+-.,Ee ";
const char kDigitsOnly[] = "0123456789";
const char kSignedNumeric[] = "0123456789-";
const char kAlphabeticOnly[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz,.- ";
const char kHexChars[] = "0123456789ABCDEFabcdef";

// The value's digits right-aligned in `length` positions, and its sign. A
// value holds digits, blanks, separators and a leading or trailing sign;
// anything else makes it unusable (false).
bool readDigits(const char* value, short length, std::string& digits, bool& negative) {
  negative = false;
  std::string all;
  for (const char* p = value ? value : ""; *p; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') all += c;
    else if (c == '-') negative = true;
    else if (c != ' ' && c != '+' && c != '.' && c != ',') return false;
  }
  if (length <= 0) return false;
  if (static_cast<short>(all.size()) > length) all.erase(0, all.size() - static_cast<size_t>(length));
  digits.assign(static_cast<size_t>(length) - all.size(), '0');
  digits += all;
  return true;
}

int writeOut(const std::string& edited, char* out) {
  if (out) {
    std::memcpy(out, edited.data(), edited.size());
    out[edited.size()] = 0;
  }
  return static_cast<int>(edited.size());
}

// The edit codes with a decimal point, thousands separators and a sign.
struct CodeRule {
  char code;
  bool commas;
  bool zeroBalance;  // a zero value still shows its digits
  const char* sign;  // shown when negative: "", "CR", "-"
  bool leadingSign;
};
constexpr CodeRule kCodeRules[] = {
    {'1', true, true, "", false},    {'2', true, false, "", false},  {'3', false, true, "", false},
    {'4', false, false, "", false},  {'A', true, true, "CR", false}, {'B', true, false, "CR", false},
    {'C', false, true, "CR", false}, {'D', false, false, "CR", false}, {'J', true, true, "-", false},
    {'K', true, false, "-", false},  {'L', false, true, "-", false}, {'M', false, false, "-", false},
    {'N', true, true, "-", true},    {'O', true, false, "-", true},  {'P', false, true, "-", true},
    {'Q', false, false, "-", true},
};

const CodeRule* findRule(char code) {
  for (const CodeRule& r : kCodeRules)
    if (r.code == code) return &r;
  return nullptr;
}

// Zero suppression for the numeric codes: positions left of the first
// significant digit (or of the units position when decimals follow) become
// the fill character; a floating currency symbol goes just before.
std::string editNumber(const std::string& digits, short decimals, const CodeRule& rule, char modifier,
                       const _sysinfo& sys) {
  const size_t integer = digits.size() - static_cast<size_t>(decimals);
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  const char fill = modifier == '*' ? '*' : ' ';
  const bool currency = modifier != ' ' && modifier != '*' && modifier != 0;
  // Index of the first digit shown: the first significant one, but never
  // past the units position when there are no decimals.
  size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos || first > integer) first = integer;
  if (decimals == 0 && first == integer && integer > 0) first = integer - 1;
  std::string body;
  size_t firstShown = std::string::npos;  // index in body of the first digit shown
  for (size_t i = 0; i < integer; ++i) {
    if (i > 0 && rule.commas && (integer - i) % 3 == 0) body += i > first ? sys.thousandsSeparator : fill;
    if (i >= first && firstShown == std::string::npos) firstShown = body.size();
    body += i >= first ? digits[i] : fill;
  }
  if (currency) {
    // One more position, then the symbol just left of the first digit shown.
    body.insert(body.begin(), fill);
    body[firstShown == std::string::npos ? body.size() - 1 : firstShown] = modifier;
  }
  if (decimals > 0) {
    body += sys.decimalPoint;
    body += digits.substr(integer);
  }
  if (zero && !rule.zeroBalance) body.assign(body.size(), fill);
  return body;
}

// Date codes: the digits grouped with the date separator.
std::string editDate(const std::string& digits, char code, const _sysinfo& sys) {
  static const char* const kY[] = {"nn/n", "nn/nn", "nn/nn/n", "nn/nn/nn", "nnn/nn/nn", "nn/nn/nnnn"};
  static const char* const kW[] = {"nnnn/n", "nnnn/nn", "nnnn/nnn", "nnnn/nn/nn"};
  const size_t n = digits.size();
  const char* pattern = code == 'Y' ? kY[n - 3] : kW[n - 5];
  std::string out;
  size_t d = 0;
  for (const char* p = pattern; *p; ++p) out += *p == 'n' ? digits[d++] : sys.dateSeparator;
  // The leftmost zero is suppressed.
  if (code == 'Y' && out[0] == '0') out[0] = ' ';
  return out;
}

std::string textOfParm(const ND_Parm* parm) {
  if (!parm || !parm->parmValue.text) return std::string();
  std::string text(parm->parmValue.text, parm->parmTextLength ? parm->parmTextLength
                                                             : std::strlen(parm->parmValue.text));
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
  return text;
}

// The field's edit keywords, as QryEdtKwds finds them.
struct EditKeywords {
  char code = ' ';
  char option = ' ';
  ND_Keyword* edtwrd = nullptr;
  ND_Keyword* edtcde = nullptr;
};

// Edits a value with the field's edit word or edit code into `out`; the
// edited length, or not above 0 when it cannot be edited.
int editValue(const char* value, const ND_Field* field, const EditKeywords& kw, std::string& out) {
  const short length = static_cast<short>(field->length);
  std::string word = kw.edtwrd ? textOfParm(kw.edtwrd->firstParm) : std::string();
  // Room for the longest edited form: every edit word character, or the
  // digits with separators, sign and currency symbol.
  out.assign(word.size() + 2 * static_cast<size_t>(field->length > 0 ? field->length : 0) + 16, '\0');
  std::string in(value);
  if (kw.edtwrd) return Apply_EDTWRD(in.data(), length, field->decimals, word.data(), out.data(), nullptr);
  if (kw.edtcde)
    return Apply_EDTCDE(in.data(), length, field->decimals, kw.code, kw.option, out.data(), nullptr);
  return -1;
}

// Gives a field text its edited form (kept beside the sample as `altText`);
// the edited length, or the text's own length when it cannot be edited.
int editOneText(ND_File* file, const ND_Field* field, ND_Fldtext* text, const EditKeywords& kw) {
  if (text->altText) {
    ND_Dlt(file, text->altText);
    text->altText = nullptr;
  }
  const char* value = text->text ? text->text : "";
  std::string out;
  const int edited = editValue(value, field, kw, out);
  if (edited <= 0) return static_cast<int>(std::strlen(value));
  auto* block = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(edited + 1)));
  if (block) {
    std::memcpy(block, out.data(), static_cast<size_t>(edited));
    text->altText = block;
  }
  return edited;
}

// The first parameter's value token of the field's keyword, or 0.
unsigned keywordValue(const ND_Field* field, unsigned token) {
  for (const ND_Keyword* k = field->fieldKeywords; k; k = k->next)
    if (k->token == token && !(k->nodeFlags & ND_DROPPED) && k->firstParm &&
        k->firstParm->parmType == 2 /* special value */)
      return k->firstParm->parmValue.token;
  return 0;
}

// The separator a DATSEP or TIMSEP value stands for; `fallback` for none
// and for *JOB.
char separatorOf(unsigned value, char fallback) {
  switch (value) {
    case TK_VAL_SLASH: return '/';
    case TK_VAL_DASH: return '-';
    case TK_VAL_PERIOD: return '.';
    case TK_VAL_COMMA: return ',';
    case TK_VAL_BLANKSEP: return ' ';
    case TK_VAL_COLON: return ':';
    default: return fallback;
  }
}

// A date field shows the letters of its format with its separator
// (MM/DD/YY); without DATFMT the format is *ISO.
std::string datePattern(const ND_Field* field) {
  const char sep = separatorOf(keywordValue(field, TK_DATSEP), '/');
  const std::string s(1, sep);
  switch (keywordValue(field, TK_DATFMT)) {
    case TK_STAR_MDY:
    case TK_STAR_JOB: return "MM" + s + "DD" + s + "YY";
    case TK_STAR_DMY: return "DD" + s + "MM" + s + "YY";
    case TK_STAR_YMD: return "YY" + s + "MM" + s + "DD";
    case TK_STAR_JUL: return "YY" + s + "DDD";
    case TK_STAR_USA: return "MM/DD/YYYY";
    case TK_STAR_EUR: return "DD.MM.YYYY";
    default: return "YYYY-MM-DD";  // *ISO, *JIS
  }
}

// A time field likewise (HH:MM:SS); without TIMFMT the format is *ISO.
std::string timePattern(const ND_Field* field) {
  const std::string s(1, separatorOf(keywordValue(field, TK_TIMSEP), ':'));
  switch (keywordValue(field, TK_TIMFMT)) {
    case TK_STAR_HMS: return "HH" + s + "MM" + s + "SS";
    case TK_STAR_USA: return "HH:MM AM";
    case TK_STAR_JIS: return "HH:MM:SS";
    default: return "HH.MM.SS";  // *ISO, *EUR
  }
}

}  // namespace

extern "C" {

int Apply_EDTCDE(char* value, short length, short decimals, char code, char modifier, char* out,
                 _sysinfo* info) {
  const _sysinfo& sys = systemValues(info);
  if (decimals < 0 || decimals > length) return -1;
  std::string digits;
  bool negative = false;
  if (!readDigits(value, length, digits, negative)) return -1;
  if (modifier == 0) modifier = ' ';
  if (code == 'Y' || code == 'W') {
    const bool fits = code == 'Y' ? length >= 3 && length <= 8 : length >= 5 && length <= 8;
    if (!fits) return -1;
    return writeOut(editDate(digits, code, sys), out);
  }
  if (code == 'Z') {
    // No sign, no decimal point, leading zeros suppressed.
    size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) first = digits.size();
    std::string body(first, ' ');
    body += digits.substr(first);
    return writeOut(body, out);
  }
  const CodeRule* rule = findRule(code);
  if (!rule || length >= 32) return -1;
  std::string body = editNumber(digits, decimals, *rule, modifier, sys);
  const std::string sign = negative ? std::string(rule->sign) : std::string(std::strlen(rule->sign), ' ');
  if (rule->leadingSign) {
    // The sign floats to the left of the first character shown.
    const size_t first = body.find_first_not_of(modifier == '*' ? '*' : ' ');
    std::string edited = body;
    if (first == std::string::npos) edited.insert(0, sign);
    else edited.insert(first, sign);
    return writeOut(edited, out);
  }
  return writeOut(body + sign, out);
}

int Apply_EDTWRD(char* value, short length, short decimals, char* editWord, char* out, _sysinfo* info) {
  (void)decimals;
  const _sysinfo& sys = systemValues(info);
  if (!editWord) return -1;
  const std::string word(editWord);
  std::string digits;
  bool negative = false;
  if (!readDigits(value, length, digits, negative)) return -1;
  // The body ends with the last digit position; a status part ("CR" or "-")
  // may follow, then constant characters.
  size_t bodyEnd = 0;
  size_t positions = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (c == ' ' || c == '0' || c == '*') {
      bodyEnd = i + 1;
      ++positions;
    }
  }
  if (positions < static_cast<size_t>(length) || positions == 0) return -1;
  digits.insert(0, positions - digits.size(), '0');
  std::string edited;
  const char fill = word.find('*') < bodyEnd ? '*' : ' ';
  bool significant = false;  // a digit or the end of zero suppression was reached
  bool suppressEnds = false;
  size_t d = 0;
  for (size_t i = 0; i < bodyEnd; ++i) {
    const char c = word[i];
    if (c == ' ' || c == '0' || c == '*') {
      const char digit = digits[d++];
      if (digit != '0') significant = true;
      edited += significant ? digit : fill;
      if (c == '0' || c == '*') suppressEnds = true;
      if (suppressEnds) significant = true;
    } else if (c == '&') {
      edited += ' ';
    } else if (c == sys.currency && i + 1 < bodyEnd && word[i + 1] == '0') {
      edited += ' ';  // floating currency symbol: placed below
    } else {
      edited += significant ? c : fill;
    }
  }
  // A currency symbol before the zero-suppression position floats to the
  // left of the first character shown.
  const size_t floating = word.find(std::string(1, sys.currency) + "0");
  if (floating != std::string::npos && floating < bodyEnd) {
    const size_t first = edited.find_first_not_of(fill);
    const size_t at = first == std::string::npos ? edited.size() - 1 : (first > 0 ? first - 1 : 0);
    edited[at] = sys.currency;
  }
  std::string rest = word.substr(bodyEnd);
  size_t status = 0;
  if (rest.compare(0, 2, "CR") == 0) status = 2;
  else if (!rest.empty() && rest[0] == '-') status = 1;
  edited += negative ? rest.substr(0, status) : std::string(status, ' ');
  for (size_t i = status; i < rest.size(); ++i) edited += rest[i] == '&' ? ' ' : rest[i];
  return writeOut(edited, out);
}

const char* QryValidInpChrs(ND_Field* field) {
  if (!field) return nullptr;
  switch (field->fieldKind) {
    case FT_ZONED:
    case FT_PACKED:
    case FT_BINARY:
      return kNumericChars;
    case FT_FLOAT_SINGLE:
    case FT_FLOAT_DOUBLE:
      return kFloatChars;
    case FT_HEXADECIMAL:
      return kHexChars;
    case FT_CHARACTER:
      switch (field->fieldShiftChar) {
        case 'X':
          return kAlphabeticOnly;
        case 'D':
          return kDigitsOnly;
        case 'S':
          return kSignedNumeric;
        case 'Y':
        case 'M':
          return kNumericChars;
        default:
          return nullptr;
      }
    default:
      return nullptr;
  }
}

char* strnchr(const char* text, const char* set) {
  if (!text || !set) return nullptr;
  for (const char* p = text; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == 0x1E || c == 0x1F) continue;  // shift characters
    if (!std::strchr(set, *p)) return const_cast<char*>(p);
  }
  return nullptr;
}

char* CrtFldDspText(ND_File* file, ND_Field* field) {
  if (!field) return nullptr;
  std::string text;
  const long length = field->length > 0 ? field->length : 0;
  ND_Keyword* edtwrd = nullptr;
  ND_Keyword* edtcde = nullptr;
  QryEdtKwds(field, 0, nullptr, nullptr, &edtwrd, &edtcde);
  switch (field->fieldKind) {
    case FT_TEXT_CONSTANT:
      // A constant shows its own text (a printer constant written on a
      // line of its own keeps it as its DFT value).
      for (const ND_Keyword* k = field->fieldKeywords; k && text.empty(); k = k->next)
        if ((k->token == TK_DFT || k->token == TK_PRTF_DFT) && !(k->nodeFlags & ND_DROPPED) && k->firstParm)
          text = textOfParm(k->firstParm);
      if (text.empty()) text.assign(static_cast<size_t>(length), 'X');
      break;
    case FT_DATE:
      text = datePattern(field);
      break;
    case FT_TIME:
      text = timePattern(field);
      break;
    case FT_TIMESTAMP:
      text = "YYYY-MM-DD-HH.MM.SS.MMMMMM";
      break;
    case FT_HEXADECIMAL:
      text.assign(static_cast<size_t>(length), '0');
      break;
    default:
      if (isNumericKind(field->fieldKind)) {
        text.assign(static_cast<size_t>(length), '9');
      } else {
        const long shown = edtwrd || edtcde || field->dspLength <= 0 ? length : field->dspLength;
        text.assign(static_cast<size_t>(shown), 'X');
      }
  }
  auto* block = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(text.size() + 1)));
  if (!block) return nullptr;
  std::memcpy(block, text.data(), text.size());
  return block;
}

char* CrtEdtMsk(ND_File* file, ND_Field* field) {
  if (!field) return nullptr;
  EditKeywords kw;
  QryEdtKwds(field, 0, &kw.code, &kw.option, &kw.edtwrd, &kw.edtcde);
  std::string mask;
  if (kw.edtwrd) {
    // Digits go where the edit word has a blank, a zero or an asterisk.
    mask = textOfParm(kw.edtwrd->firstParm);
    for (char& c : mask) c = c == ' ' || c == '0' || c == '*' ? ' ' : '&';
  } else if (kw.edtcde) {
    // Digits go where the edited default digits show them.
    std::string out;
    const int edited = editValue(std::string(static_cast<size_t>(field->length > 0 ? field->length : 0), '9').c_str(),
                                 field, kw, out);
    if (edited <= 0) return nullptr;
    mask.assign(out.data(), static_cast<size_t>(edited));
    for (char& c : mask) c = c == '9' ? ' ' : '&';
  } else {
    return nullptr;
  }
  auto* block = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(mask.size() + 1)));
  if (!block) return nullptr;
  std::memcpy(block, mask.c_str(), mask.size() + 1);
  return block;
}

short EditFieldTxtCommon(ND_File* file, ND_Fldtext* text, ND_Keyword* edit) {
  ND_Field* field = text ? text->owner : nullptr;
  if (!field) return 0;
  EditKeywords kw;
  QryEdtKwds(field, 0, &kw.code, &kw.option, &kw.edtwrd, &kw.edtcde);
  // Only the keyword given edits the text.
  if (edit != kw.edtwrd) kw.edtwrd = nullptr;
  if (edit != kw.edtcde) kw.edtcde = nullptr;
  return static_cast<short>(editOneText(file, field, text, kw));
}

short EditField(ND_File* file, ND_Field* field) {
  if (!field) return 0;
  EditKeywords kw;
  QryEdtKwds(field, 0, &kw.code, &kw.option, &kw.edtwrd, &kw.edtcde);
  if (!kw.edtwrd && !kw.edtcde) return field->dspLength;
  int shown = -1;
  for (ND_Fldtext* t = field->fieldText; t; t = t->next) {
    const int edited = editOneText(file, field, t, kw);
    if (shown < 0) shown = edited;
  }
  if (shown < 0) {
    // No sample yet: the length follows from editing the default digits.
    std::string out;
    shown = editValue(std::string(static_cast<size_t>(field->length > 0 ? field->length : 0), '9').c_str(), field,
                      kw, out);
    if (shown <= 0) return field->dspLength;
  }
  field->dspLength = static_cast<int16_t>(shown);
  return field->dspLength;
}

}  // extern "C"
