// Edit codes and edit words.
#include "gui/controlkit/fields/editword.h"

#include <string>
#include <string_view>

#include "gui/controlkit/fields/regional.h"

namespace controlkit {
namespace {

// A regional symbol without the NUL and line-feed characters a setting may
// carry at its ends.
IString cleanSymbol(const std::string& s) {
  // Only the ends are cleaned; such characters inside the symbol stay, and a symbol made of
  // nothing else becomes empty.
  const auto junk = [](char c) { return c == '\0' || c == '\n'; };
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && junk(s[b])) ++b;
  while (e > b && junk(s[e - 1])) --e;
  return IString(s.substr(b, e - b));
}

bool oneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// Positions in the word count from 1 so that 0 can stand for "none" in the position fields.
// Subtract 1 before indexing the string.
unsigned short pos(std::size_t zeroBased) { return static_cast<unsigned short>(zeroBased + 1); }

// 1-based position of the first of the characters, 0 when none.
unsigned short firstOf(const std::string& s, const char* chars) {
  const auto at = s.find_first_of(chars);
  return at == std::string::npos ? 0 : pos(at);
}

}  // namespace

EditWord::EditWord(unsigned short length, unsigned short decimals) : digits_(length), decimals_(decimals) {}

// Builds the word from an edit code, right to left. Length 7 with 2 decimals and code '1' has 5
// integer places: blanks with a comma after the third give "  ,   ", the zero stop makes it "  ,
// 0", and the decimals complete "  ,  0.  ".
EditWord::EditWord(unsigned short length, unsigned short decimals, char code, const IString& currencySymbol,
                   unsigned short modifier)
    : digits_(length), decimals_(decimals), currency_(IString::strip(currencySymbol)) {
  const bool date = code == 'Y';
  const int n = date ? (length <= 4 ? length + 1 : length + 2) : length - decimals;
  const bool separators = oneOf(code, "12ABJKNO");
  std::string w;
  for (int i = 1; i <= n; ++i) {
    w.insert(0, 1, ' ');
    if (i % 3 == 0 && i < n && separators) w.insert(0, 1, ',');
  }
  if (date) {
    const std::size_t len = w.size();
    // From 7 digits on, the group before the first slash is longer. Length 6 gives "0 /  /  " and
    // length 8 gives " 0  /  /  ".
    if (length >= 7) {
      w[1] = '0';
      w[len - 6] = '/';
      w[len - 3] = '/';
    } else if (length >= 3) {
      w[0] = '0';
      for (std::size_t k = 3; k <= len; k += 3) w[len - k] = '/';
    }
  } else {
    // Without decimals the zero stop stands one place before the last digit, otherwise on the last
    // integer digit.
    const std::size_t z = decimals == 0 && !w.empty() ? w.size() - 1 : w.size();
    if (z > 0) {
      w[z - 1] = modifier == 1 ? '*' : '0';
      if (modifier == 2) w.insert(z - 1, "$");
    }
    if (modifier == 1) asteriskFill_ = 1;
    if (decimals > 0) w += "." + std::string(decimals, ' ');
  }
  blankWhenZero_ = oneOf(code, "24BDKMOQY");
  date_ = date;
  if (oneOf(code, "ABCD")) {
    // The status starts just behind the body, so its position is taken before the mark is
    // appended.
    statusStart_ = pos(w.size());
    w += "CR";
  } else if (oneOf(code, "JKLM")) {
    statusStart_ = pos(w.size());
    w += "-";
  } else if (oneOf(code, "NOPQ")) {
    floatingMinus_ = 1;
  } else if (code == 'Z') {
    // An empty word sends formatDisplayValue down its path without a word; editing_ at 0 makes it
    // drop the sign and leading zeros there.
    w.clear();
    editing_ = 0;
  } else if (!oneOf(code, "1234Y")) {
    w.clear();
  }
  word_ = w;
  currencyPos_ = modifier == 2 && !w.empty() ? firstOf(w, "$") : 0;
  zeroStop_ = firstOf(w, "0*");
}

// Splits a given word into body, status and expansion. In "  0.  CR&NET" the last blank is at 6,
// so the status "CR" starts at 7 and the expansion "&NET" at 9; the four blanks and the zero stop
// make 5 digits, 2 of them decimals.
EditWord::EditWord(const IString& word, const IString& currencyPlaceholder, char decimalMark, char thousandsMark,
                   const IString& currencySymbol)
    : placeholder_(currencyPlaceholder), decimalMark_(decimalMark), thousandsMark_(thousandsMark),
      currency_(IString::strip(currencySymbol)) {
  std::string w = word.str();
  if (w.size() > 1 && ((w.front() == '\'' && w.back() == '\'') || (w.front() == '"' && w.back() == '"')))
    w = w.substr(1, w.size() - 2);
  word_ = w;
  zeroStop_ = firstOf(w, "0*");
  const unsigned phLen = placeholder_.length();
  if (phLen > 0) {
    const auto at = w.find(placeholder_.str());
    const unsigned cur = at == std::string::npos ? 0 : pos(at);
    // The placeholder counts only at position 1, as a fixed symbol, or directly before the zero
    // stop, as a floating one. Elsewhere it is plain text.
    if (cur == 1 || (cur > 0 && zeroStop_ > 0 && cur + phLen == zeroStop_)) currencyPos_ = static_cast<unsigned short>(cur);
  }
  const auto lastBlankAt = w.find_last_of(' ');
  const unsigned lastBlank = lastBlankAt == std::string::npos ? 0 : pos(lastBlankAt);
  if ((zeroStop_ > 0 && zeroStop_ == lastBlank + 1) || (currencyPos_ > 1 && currencyPos_ - phLen == lastBlank))
    statusStart_ = static_cast<unsigned short>(zeroStop_ + 1);
  else
    statusStart_ = static_cast<unsigned short>(lastBlank + 1);
  // A "0", "*" or placeholder behind the body is literal text. In "   CR0" the status starts at 4,
  // so the "0" at 6 is no zero stop.
  if (zeroStop_ >= statusStart_) zeroStop_ = 0;
  if (currencyPos_ >= statusStart_) currencyPos_ = 0;
  if (w.size() < statusStart_) {
    statusStart_ = 0;
  } else {
    const auto minus = w.find('-', statusStart_ - 1);
    const auto cr = w.find("CR", statusStart_ - 1);
    // Without "-" or "CR" nothing depends on the sign, so all text behind the body is expansion.
    if (minus == std::string::npos && cr == std::string::npos) {
      expansionStart_ = statusStart_;
      statusStart_ = 0;
    } else {
      // The earlier mark ends the status; a missing one is npos, the largest value, and loses the
      // comparison.
      expansionStart_ = minus < cr ? pos(minus) + 1 : pos(cr) + 2;
      if (expansionStart_ > w.size()) expansionStart_ = 0;
    }
  }
  asteriskFill_ = zeroStop_ > 0 && w[zeroStop_ - 1] == '*';
  unsigned digits = 0;
  for (char c : w) digits += c == ' ';
  // The zero stop takes the place of a blank, so it counts as a digit too.
  digits_ = static_cast<unsigned short>(digits + (zeroStop_ > 0));
  const auto markAt = w.rfind(decimalMark_);
  if (markAt != std::string::npos) {
    unsigned decimals = 0;
    for (std::size_t i = markAt; i < w.size(); ++i) decimals += w[i] == ' ';
    decimals_ = static_cast<unsigned short>(decimals + (zeroStop_ > pos(markAt)));
  }
}

bool EditWord::isDigitPosition(unsigned p) const { return p >= 1 && p <= word_.length() && word_.str()[p - 1] == ' '; }

IString EditWord::shownCurrency() const {
  return currency_.isEmpty() ? cleanSymbol(regionalSymbols().currency) : currency_;
}

// Gives the digits without a decimal symbol, padded to the field's size, and always one sign at
// the end, on which makeBody relies. With 5 digits and 2 decimals, "-12.5" becomes "01250-".
IString EditWord::formatToNumeric(const IString& value, const IString& decimalSymbol) const {
  std::string s = value.str();
  char sign = '+';
  if (const auto at = s.find_first_of("+-"); at != std::string::npos) {
    sign = s[at];
    s.erase(at, 1);
  }
  std::string fraction;
  if (!decimalSymbol.isEmpty()) {
    if (const auto at = s.find(decimalSymbol.str()); at != std::string::npos) {
      fraction = s.substr(at + decimalSymbol.length());
      s.erase(at);
    }
  }
  if (fraction.size() < decimals_) fraction.append(decimals_ - fraction.size(), '0');
  s += fraction;
  if (s.size() < digits_) s.insert(0, digits_ - s.size(), '0');
  return IString(s + sign);
}

// Puts one character of the word before the result, since the body grows from right to left. A
// slash becomes the date symbol only in words made for a date code.
void EditWord::insertChar(int p, char c, IString& result, const IString& decimalSymbol, const IString& thousandSymbol,
                          const IString& dateSymbol) const {
  IString put;
  if (p == 0)
    put = IString(c);
  else if (c == '&')
    put = " ";
  else if (c == decimalMark_)
    put = decimalSymbol;
  else if (c == thousandsMark_)
    put = thousandSymbol;
  else if (c == '/' && date_)
    put = dateSymbol;
  else
    put = IString(c);
  result = put + result;
}

// Matches word and digits from the right. For "  0.  CR&NET" and "01250-", the leading zero is
// left out, "12.50" is built, and one position remains for the fill: " 12.50".
IString EditWord::makeBody(char fill, int negative, const IString& decimalSymbol, const IString& numeric) const {
  const RegionalSymbols& regional = regionalSymbols();
  const IString thousand = cleanSymbol(regional.thousand);
  const IString dateSep = cleanSymbol(regional.date);
  const IString currency = shownCurrency();
  const std::string& w = word_.str();
  const std::string& num = numeric.str();
  // The digits of numeric, without its trailing sign.
  const int numDigits = static_cast<int>(num.size()) - 1;
  int leadingZeros = 0;
  if (digits_ != decimals_) {
    while (leadingZeros < numDigits && num[leadingZeros] == '0') ++leadingZeros;
    // A zero value without decimals keeps its last zero, so that one digit is shown.
    if (decimals_ == 0 && leadingZeros == digits_) --leadingZeros;
  }
  const int bodyEnd = (statusStart_ ? statusStart_ : expansionStart_ ? expansionStart_ : w.size() + 1) - 1;
  // Positions right of the limit are always written, even when the value has run out. Without a
  // zero stop the limit is the end of the body, so nothing is forced.
  const int limit = digits_ == decimals_ ? bodyEnd - decimals_ - 1 : zeroStop_ ? zeroStop_ : bodyEnd;
  const int phLen = static_cast<int>(placeholder_.length());
  IString result;
  int p = bodyEnd;
  int d = numDigits;
  for (; p > 0 && d > leadingZeros; --p) {
    const char c = w[p - 1];
    if (p > limit) {
      if (isDigitPosition(p))
        result = IString(num[--d]) + result;
      else
        insertChar(p, c, result, decimalSymbol, thousand, dateSep);
    } else if (currencyPos_ && p == currencyPos_ + phLen - 1) {
      // Steps over the whole placeholder without using a digit; the symbol itself is added once
      // the digits are done.
      p = currencyPos_;
    } else if (c == ' ' || c == '*' || c == '0') {
      result = IString(num[--d]) + result;
    } else {
      insertChar(p, c, result, decimalSymbol, thousand, dateSep);
    }
  }
  // Writes the zeros and marks the value did not reach. For 0.05 in "  0.  " the loop above writes
  // "5" and this one completes ".05".
  for (; p > limit; --p) {
    if (isDigitPosition(p))
      result = IString("0") + result;
    else
      insertChar(p, w[p - 1], result, decimalSymbol, thousand, dateSep);
  }
  // A floating symbol goes directly before the first character shown, so it must be added before
  // the fill.
  if ((currencyPos_ > 1 || (currencyPos_ == 1 && digits_ - decimals_ <= 1)) && !result.isEmpty())
    result = currency + result;
  if (floatingMinus_) result = IString(negative && !result.isEmpty() ? '-' : fill) + result;
  int fillTo = p;
  // A placeholder not yet passed is part of p, but its symbol is already in the result. "  $0.  "
  // with 0.05 stops at 4 and fills 3, giving "   $.05".
  if (currencyPos_ > 1 && currencyPos_ <= p) fillTo -= phLen;
  if (currencyPos_ == 1) fillTo -= phLen;
  if (fillTo > 0) result = IString(std::string(static_cast<std::size_t>(fillTo), fill)) + result;
  // A fixed symbol stays at the left edge, before the fill: "$  0.  " with 12.5 gives "$ 12.50".
  if (currencyPos_ == 1 && digits_ - decimals_ > 1) result = currency + result;
  return result;
}

IString EditWord::makeStatus(int negative) const {
  if (!statusStart_) return IString();
  const std::string& w = word_.str();
  const std::size_t end = expansionStart_ ? expansionStart_ - 1 : w.size();
  std::string s = w.substr(statusStart_ - 1, end - (statusStart_ - 1));
  // A value that is not negative gets blanks of the same width, so an expansion behind the status
  // keeps its place.
  for (char& c : s) c = !negative || c == '&' ? ' ' : c;
  return IString(s);
}

IString EditWord::makeExpansion() const {
  if (!expansionStart_) return IString();
  std::string s = word_.str().substr(expansionStart_ - 1);
  for (char& c : s)
    if (c == '&') c = ' ';
  return IString(s);
}

IString EditWord::formatDisplayValue(const IString& value) const {
  const IString decimal = cleanSymbol(regionalSymbols().decimal);
  const IString numeric = formatToNumeric(value, decimal);
  if (word_.isEmpty()) {
    std::string s = numeric.str();
    // The decimal symbol goes before the last decimals_ digits and the sign: "01250-" with 2
    // decimals becomes "012.50-".
    if (editing_ && decimals_ > 0 && s.size() >= decimals_ + 1u) s.insert(s.size() - decimals_ - 1, decimal.str());
    if (!s.empty() && s.back() == '+') s.pop_back();
    if (!editing_) {
      if (!s.empty() && s.back() == '-') s.pop_back();
      // Leading zeros turn into blanks at the same width, "00120" into "  120"; a zero value
      // becomes all blanks.
      s.erase(0, s.find_first_not_of('0') == std::string::npos ? s.size() : s.find_first_not_of('0'));
      if (s.size() < digits_) s.insert(0, digits_ - s.size(), ' ');
    }
    return IString(s);
  }
  const bool negative = numeric.str().ends_with('-');
  const char fill = asteriskFill_ ? '*' : ' ';
  IString result = makeBody(fill, negative, decimal, numeric) + makeStatus(negative) + makeExpansion();
  if (blankWhenZero_) {
    const std::string& num = numeric.str();
    // When the first character other than "0" is the final sign, the value is zero. Status and
    // expansion are overwritten as well, and a blank fill is then stripped to an empty text.
    if (num.find_first_not_of('0') == num.size() - 1)
      result = IString(std::string(result.length(), fill));
  }
  return result.stripTrailing();
}

int EditWord::displayLength() const {
  // Without a word there is room for the digits, a sign and, if there are decimals, a
  // one-character decimal symbol.
  if (word_.isEmpty()) return digits_ + 1 + (decimals_ > 0);
  int n = static_cast<int>(word_.length()) + floatingMinus_;
  // The symbol replaces the placeholder, so a three-character symbol for "$" adds 2.
  if (currencyPos_) n += static_cast<int>(shownCurrency().length()) - static_cast<int>(placeholder_.length());
  return n;
}

int EditWord::isValid(unsigned short length, unsigned short decimals) const {
  return digits_ == length && decimals_ == decimals;
}

}  // namespace controlkit
