// Field attributes, the host's length rules and the validity checks.
#include "gui/controlkit/fields/fieldattrs.h"

#include <string>

#include "gui/controlkit/fields/regional.h"
#include "platform/classlib/iexception.h"

namespace controlkit {
namespace {

constexpr unsigned kMaxTypedNumber = 1024;  // longer typed numbers are refused

// One character of a UTF-8 text: its code point and its byte count. A
// malformed byte counts as one single-byte character.
struct Utf8Char {
  char32_t code;
  unsigned size;
};

Utf8Char decodeAt(const std::string& s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  unsigned size = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  if (i + size > s.size()) return {b, 1};
  char32_t code = size == 1 ? b : b & (0x7F >> size);
  for (unsigned k = 1; k < size; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return {b, 1};
    code = (code << 6) | (c & 0x3F);
  }
  return {code, size};
}

// Calls f(isDoubleByte) for each character of the text.
template <class F>
void forEachChar(const IString& text, F f) {
  const std::string& s = text.str();
  for (std::size_t i = 0; i < s.size();) {
    const Utf8Char c = decodeAt(s, i);
    f(isDoubleByteChar(c.code));
    i += c.size;
  }
}

struct CharCounts {
  unsigned single = 0;
  unsigned doubleByte = 0;
};

CharCounts countChars(const IString& text) {
  CharCounts n;
  forEachChar(text, [&](bool dbcs) { ++(dbcs ? n.doubleByte : n.single); });
  return n;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(const std::string& s) {
  for (char c : s)
    if (!isDigit(c)) return false;
  return true;
}

unsigned short clampShort(unsigned n) { return static_cast<unsigned short>(n > 0xFFFF ? 0xFFFF : n); }

}  // namespace

bool isDoubleByteChar(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

char userDecimalSymbol() {
  const std::string& d = regionalSymbols().decimal;
  return d.empty() ? '\0' : d[0];
}

FieldAttrs::FieldAttrs(DATATYPES dataType_, unsigned short length_, unsigned short decimals_, EDITTYPES editType_,
                       char editCode_, unsigned char editModifier_, const IString& editWord_,
                       const IString& currencyPlaceholder_, char decimalMark_, char thousandsMark_,
                       const IString& currencySymbol_, VALIDITYTYPES validityType_, COMPARISONTYPES comparisonType_,
                       const IString& compValue_, const IString& rangeMin_, const IString& rangeMax_,
                       const IString& columnName_, const IString& heading_, const IString& errorText_, int hidden_,
                       int readOnly_, unsigned char headingAlign_, unsigned char dataAlign_, int width_)
    : dataType(dataType_), length(length_), decimals(decimals_), editType(editType_), editCode(editCode_),
      editModifier(editModifier_), editWord(editWord_), currencyPlaceholder(currencyPlaceholder_),
      decimalMark(decimalMark_), thousandsMark(thousandsMark_), currencySymbol(currencySymbol_),
      validityType(validityType_), comparisonType(comparisonType_), compValue(compValue_), rangeMin(rangeMin_),
      rangeMax(rangeMax_), columnName(columnName_), heading(heading_), hidden(hidden_), readOnly(readOnly_),
      headingAlign(headingAlign_), dataAlign(dataAlign_), width(width_), errorText(errorText_) {
  values.reserve(100);
}

// --- lengths ---------------------------------------------------------------

AStringLengthValidation::AStringLengthValidation(unsigned short maxLength, FieldAttrs::DATATYPES type)
    : maxLength_(maxLength), type_(type) {}

unsigned short AStringLengthValidation::mixedCharLength(const IString& text) {
  unsigned n = 0;
  bool inRun = false;
  forEachChar(text, [&](bool dbcs) {
    if (dbcs) {
      n += inRun ? 2 : 4;
      inRun = true;
    } else {
      n += 1;
      inRun = false;
    }
  });
  return clampShort(n);
}

unsigned short AStringLengthValidation::realStrLength(const IString& text, FieldAttrs::DATATYPES type) {
  const CharCounts n = countChars(text);
  const unsigned bytes = n.single + 2 * n.doubleByte;
  switch (type) {
    case FieldAttrs::NUMERIC: {
      unsigned len = n.single + n.doubleByte;
      if (text.includes('.')) --len;
      if (text.includes('-')) --len;
      return clampShort(len);
    }
    case FieldAttrs::CHARACTER: return clampShort(n.single + n.doubleByte);
    case FieldAttrs::DBCSONLY: return clampShort(bytes + 2);
    case FieldAttrs::DBCSEITHER: return clampShort(n.doubleByte ? bytes + 2 : bytes);
    case FieldAttrs::DBCSOPEN: return mixedCharLength(text);
  }
  return clampShort(bytes);
}

unsigned short AStringLengthValidation::realStrLength(const IString& text, unsigned short type) {
  return realStrLength(text, static_cast<FieldAttrs::DATATYPES>(type));
}

int AStringLengthValidation::isLengthOfStringValid(const IString& text) const {
  return realStrLength(text, type_) <= maxLength_;
}

// --- validity checks -------------------------------------------------------

Validate::Validate(FieldAttrs::DATATYPES type, unsigned short length, unsigned short decimals,
                   FieldAttrs::VALIDITYTYPES validity, const IString& rangeMin, const IString& rangeMax,
                   const IString& compValue, FieldAttrs::COMPARISONTYPES comparison)
    : AStringLengthValidation(length, type), type_(type), length_(length), decimals_(decimals),
      validity_(validity), rangeMin_(rangeMin), rangeMax_(rangeMax), compValue_(compValue),
      comparison_(comparison) {
  setDecimalPoint();
}

void Validate::setDecimalPoint() { decimal_ = userDecimalSymbol(); }

bool Validate::processString(const IString& text, IString& number, int maxDecimals) const {
  std::string s;
  for (char c : text.str())
    if (c != ' ') s += c;
  if (s.empty() || s.size() > kMaxTypedNumber) return false;
  const char other = decimal_ == '.' ? ',' : '.';
  std::string taken;
  bool digitSeen = false;
  bool decimalSeen = false;
  bool credit = false;
  int decimalDigits = 0;
  for (char c : s) {
    if (c == decimal_ && c != '\0') {
      if (decimalSeen) break;
      decimalSeen = true;
      taken += c;
    } else if (isDigit(c)) {
      digitSeen = true;
      if (decimalSeen) {
        if (maxDecimals >= 0 && decimalDigits >= maxDecimals) continue;
        ++decimalDigits;
      }
      taken += c;
    } else if (c == '-') {
      if (!digitSeen) {
        if (taken.empty()) taken += '-';
        continue;
      }
      if (taken[0] != '-') taken += '-';
      break;
    } else if (c == 'C' || c == 'c') {
      credit = true;
    } else if (c == 'R' || c == 'r') {
      if (credit && !taken.empty() && taken[0] != '-') taken += '-';
      break;
    } else if (c == other) {
      continue;  // a thousands separator
    } else if (digitSeen) {
      break;
    }
  }
  const std::string dec(1, decimal_);
  if (taken.empty() || taken == dec || taken == "-" || taken == dec + "-" || taken == "-" + dec) return false;
  number = taken;
  return true;
}

IString Validate::makeNumericForComparison(const IString& raw) const {
  std::string s = raw.str();
  char sign = '+';
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    sign = s[0];
    s.erase(0, 1);
  }
  if (s.size() < length_) s.insert(0, length_ - s.size(), '0');
  return IString((sign == '-' ? "0" : "1") + s);
}

bool Validate::makeNumericString(const IString& value, IString& key, IString& raw) const {
  IString number;
  if (!processString(IString::strip(value), number, -1)) number = "0";
  std::string s = number.str();
  char sign = '+';
  if (const auto at = s.find_first_of("+-"); at != std::string::npos) {
    sign = s[at];
    s.erase(at, 1);
  }
  std::string integer = s;
  std::string fraction;
  if (decimal_ != '\0') {
    if (const auto at = s.find(decimal_); at != std::string::npos) {
      integer = s.substr(0, at);
      fraction = s.substr(at + 1);
    }
  }
  if (!allDigits(integer) || !allDigits(fraction)) return false;
  const unsigned intDigits = length_ >= decimals_ ? length_ - decimals_ : 0;
  if (integer.size() > intDigits || fraction.size() > decimals_) return false;
  integer.insert(0, intDigits - integer.size(), '0');
  fraction.append(decimals_ - fraction.size(), '0');
  raw = IString(std::string(1, sign) + integer + fraction);
  key = makeNumericForComparison(raw);
  return true;
}

Validate::COMPARERESULT Validate::compareNumeric(const IString& key1, const IString& key2) {
  const bool bothNegative = key1.str().starts_with('0') && key2.str().starts_with('0');
  const auto order = bothNegative ? key2 <=> key1 : key1 <=> key2;
  return order < 0 ? LESS : order > 0 ? GREATER : EQUAL;
}

bool Validate::isComparisonValid(COMPARERESULT r) const {
  switch (comparison_) {
    case FieldAttrs::EQ: return r == EQUAL;
    case FieldAttrs::NE: return r != EQUAL;
    case FieldAttrs::LT: return r == LESS;
    case FieldAttrs::NL:
    case FieldAttrs::GE: return r != LESS;
    case FieldAttrs::GT: return r == GREATER;
    case FieldAttrs::NG:
    case FieldAttrs::LE: return r != GREATER;
  }
  return false;
}

bool Validate::isNumericValid(const IString& value) const {
  IString key;
  IString raw;
  if (!makeNumericString(value, key, raw)) return false;
  if (validity_ == FieldAttrs::RANGE)
    return compareNumeric(key, makeNumericForComparison(rangeMin_)) != LESS &&
           compareNumeric(key, makeNumericForComparison(rangeMax_)) != GREATER;
  if (validity_ == FieldAttrs::COMP) return isComparisonValid(compareNumeric(key, makeNumericForComparison(compValue_)));
  return true;
}

bool Validate::isNonNumericValid(const IString& value) const {
  if (!value.isEmpty()) {
    const CharCounts n = countChars(value);
    if (type_ == FieldAttrs::DBCSONLY && n.single) return false;
    if (type_ == FieldAttrs::DBCSEITHER && n.single && n.doubleByte) return false;
  }
  return isLengthOfStringValid(value);
}

bool Validate::isNonNumericValidityCheckOK(const IString& value) const {
  if (validity_ == FieldAttrs::RANGE) return !(value < rangeMin_) && !(rangeMax_ < value);
  if (validity_ == FieldAttrs::COMP) {
    const auto order = value <=> compValue_;
    return isComparisonValid(order < 0 ? LESS : order > 0 ? GREATER : EQUAL);
  }
  return true;
}

bool Validate::isValid(const IString& value) const {
  if (type_ == FieldAttrs::NUMERIC) return isNumericValid(value);
  return isNonNumericValid(value) && isNonNumericValidityCheckOK(value);
}

bool Validate::isCompValueValid(const IString& value, IString& stored) const {
  if (type_ != FieldAttrs::NUMERIC) {
    stored = value;
    return isNonNumericValid(value);
  }
  IString key;
  return makeNumericString(value, key, stored);
}

int Validate::isRangeValid(const IString& minimum, const IString& maximum, IString& storedMin,
                           IString& storedMax) const {
  if (type_ != FieldAttrs::NUMERIC) {
    storedMin = minimum;
    storedMax = maximum;
    if (!isNonNumericValid(minimum)) return 1;
    if (!isNonNumericValid(maximum)) return 2;
    return maximum < minimum ? 3 : 0;
  }
  IString minKey;
  IString maxKey;
  if (!makeNumericString(minimum, minKey, storedMin)) return 1;
  if (!makeNumericString(maximum, maxKey, storedMax)) return 2;
  return compareNumeric(minKey, maxKey) == GREATER ? 3 : 0;
}

void Validate::displayRange(IString& minimum, IString& maximum) const {
  minimum = displayToExternalForm(rangeMin_);
  maximum = displayToExternalForm(rangeMax_);
}

IString Validate::displayToExternalForm(const IString& raw) const {
  return type_ == FieldAttrs::NUMERIC ? rawToExternal(raw) : raw;
}

IString Validate::rawToExternal(const IString& raw) const {
  if (raw.isEmpty()) return raw;
  std::string s = raw.str();
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    s.erase(0, 1);
  }
  if (decimals_ > 0) {
    if (s.size() < decimals_) s.insert(0, decimals_ - s.size(), '0');
    s.insert(s.size() - decimals_, 1, decimal_);
  }
  s.erase(0, s.find_first_not_of('0') == std::string::npos ? s.size() : s.find_first_not_of('0'));
  if (s.empty()) s.push_back('0');
  if (s[0] == decimal_) s.insert(0, 1, '0');
  if (negative && s.find_first_of("123456789") != std::string::npos) s.insert(0, 1, '-');
  return IString(s);
}

// --- default values --------------------------------------------------------

DefaultValueValidation::DefaultValueValidation(unsigned short type, unsigned short length, unsigned short decimals)
    : type_(static_cast<FieldAttrs::DATATYPES>(type)), length_(length), decimals_(decimals) {
  if (type_ == FieldAttrs::NUMERIC && (length > kMaxNumericLength || length < decimals))
    IExceptionThrow(IInvalidParameter("Invalid numerics"),
                    IExceptionLocation("defval",
                                       "DefaultValueValidation::DefaultValueValidation(unsigned short,unsigned "
                                       "short,unsigned short)",
                                       73));
  validate_ = std::make_unique<Validate>(type_, length, decimals, FieldAttrs::NOCHECK, IString(), IString(),
                                         IString(), FieldAttrs::EQ);
}

int DefaultValueValidation::isValid(const IString& value, IString& stored) const {
  if (type_ != FieldAttrs::NUMERIC) {
    if (!validate_->isValid(value)) return false;
    stored = value;
    return true;
  }
  IString v = IString::strip(value);
  if (v.isEmpty()) v = "0";
  IString key;
  IString raw;
  if (!validate_->makeNumericString(v, key, raw)) return false;
  // The raw form read back in display form is what the zoned form is made
  // of, so a credit sign or thousands separators come out right.
  ZonedDecimal zoned(length_, decimals_);
  zoned.setDecimalSymbol(validate_->decimalPoint());
  stored = zoned.numericToZonedDecimal(validate_->rawToExternal(raw));
  return true;
}

IString DefaultValueValidation::internalForm(const IString& value, char decimal) const {
  if (type_ != FieldAttrs::NUMERIC) return value;
  IString v = IString::strip(value);
  if (v.isEmpty()) v = "0";
  ZonedDecimal zoned(length_, decimals_);
  zoned.setDecimalSymbol(decimal == ' ' ? userDecimalSymbol() : decimal);
  return zoned.numericToZonedDecimal(v);
}

IString DefaultValueValidation::externalForm(const IString& stored, char decimal) const {
  if (type_ != FieldAttrs::NUMERIC) return stored;
  ZonedDecimal zoned(length_, decimals_);
  zoned.setDecimalSymbol(decimal == ' ' ? userDecimalSymbol() : decimal);
  std::string s = zoned.zonedDecimalToNumeric(stored).str();
  s.erase(0, s.find_first_not_of('0') == std::string::npos ? s.size() : s.find_first_not_of('0'));
  if (const auto plus = s.find('+'); plus != std::string::npos) s.erase(plus, 1);
  return IString(s.empty() ? std::string("0") : s);
}

// --- zoned decimal ---------------------------------------------------------

ZonedDecimal::ZonedDecimal(unsigned short length, unsigned short decimals)
    : length_(length), decimals_(decimals), decimal_(userDecimalSymbol()) {}

IString ZonedDecimal::numericToZonedDecimal(const IString& value) const {
  std::string s = value.str();
  bool negative = false;
  if (const auto at = s.find_first_of("+-"); at != std::string::npos) {
    negative = s[at] == '-';
    const char sign = s[at];
    while (!s.empty() && s.front() == sign) s.erase(0, 1);
    while (!s.empty() && s.back() == sign) s.pop_back();
  }
  if (decimals_ > 0) {
    const auto at = decimal_ ? s.find(decimal_) : std::string::npos;
    std::string fraction = at == std::string::npos ? std::string() : s.substr(at + 1);
    if (at != std::string::npos) s.erase(at);
    fraction.resize(decimals_, '0');
    s += fraction;
  } else if (const auto at = decimal_ ? s.find(decimal_) : std::string::npos; at != std::string::npos) {
    s.erase(at);
  }
  if (s.size() < length_) s.insert(0, length_ - s.size(), '0');
  if (s.size() > length_) s.erase(0, s.size() - length_);
  if (negative && !s.empty()) s.back() = static_cast<char>(s.back() | 0x70);
  return IString(s);
}

IString ZonedDecimal::zonedDecimalToNumeric(const IString& zoned) const {
  std::string s = zoned.str();
  if (s.size() < length_) s.insert(0, length_ - s.size(), '0');
  bool negative = false;
  if (!s.empty() && (static_cast<unsigned char>(s.back()) & 0x40)) {
    s.back() = static_cast<char>(s.back() & 0x3F);
    negative = true;
  }
  if (s.size() > length_) s.erase(0, s.size() - length_);
  if (decimals_ > 0 && s.size() >= decimals_) s.insert(s.size() - decimals_, 1, decimal_);
  s += negative ? '-' : '+';
  return IString(s);
}

}  // namespace controlkit
