/*
 * Implements a string of arbitrary bytes on top of std::string. Searches answer positions counted
 * from 1, with 0 for not found, while the code inside works with zero-based indexes and converts
 * at the edges. The word functions share wordSpans, which scans the string anew at each call, so
 * no word list has to be kept in step with changes. Changes in place return the string itself and
 * can be chained. The number readers stop at the first character that does not fit, whereas the
 * hex and decimal converters throw IInvalidParameter and leave the string as it was.
 */
#include "platform/classlib/istring.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <vector>

#include "platform/classlib/iexception.h"

namespace {

// These tests compare characters directly instead of using <cctype>, so they do not depend on the
// locale, and bytes above 0x7F belong to no class.
bool isSpaceChar(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigitChar(char c) { return c >= '0' && c <= '9'; }
bool isUpperChar(char c) { return c >= 'A' && c <= 'Z'; }
bool isLowerChar(char c) { return c >= 'a' && c <= 'z'; }
bool isAlphaChar(char c) { return isUpperChar(c) || isLowerChar(c); }
bool isHexChar(char c) { return isDigitChar(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
// Needs a character that passes isHexChar. Setting bit 0x20 folds upper case into lower: 'B'
// (0x42) becomes 'b' (0x62), which gives 11.
int hexValue(char c) { return isDigitChar(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// An empty string fails, unlike with std::all_of, so the is... tests answer false for it.
template <class Pred>
bool allOf(const std::string& s, Pred pred) {
  return !s.empty() && std::all_of(s.begin(), s.end(), pred);
}

// The same six characters as in isSpaceChar; the two must stay alike, or stripping and word
// splitting would disagree.
const char* const kWhiteSpace = " \t\n\r\v\f";

// Start and end (exclusive) of each white-space separated word.
std::vector<std::pair<size_t, size_t>> wordSpans(const std::string& s) {
  std::vector<std::pair<size_t, size_t>> spans;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isSpaceChar(s[i]))
      ++i;
    // White space at the end must not start another word: "ab  c " gives the spans 0-2 and 4-5 and
    // no more.
    if (i == s.size())
      break;
    size_t start = i;
    while (i < s.size() && !isSpaceChar(s[i]))
      ++i;
    spans.emplace_back(start, i);
  }
  return spans;
}

// Skips white space; answers the index of the first character after it.
size_t skipSpace(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && isSpaceChar(s[i]))
    ++i;
  return i;
}

// Decimal digits to an unsigned value; false when there are none or the
// value does not fit.
bool parseDecimal(const std::string& s, unsigned long long& value) {
  if (s.empty())
    return false;
  // The whole string has to be used up, so "12 " and "1.5" fail, and so does 18446744073709551616,
  // which is one too large for 64 bits.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size() && isDigitChar(s[0]);
}

[[noreturn]] void invalidDigits(const char* conversion) {
  ITHROW(IInvalidParameter((std::string("IString::") + conversion + ": the string holds characters of another kind").c_str()));
}

}  // namespace

// A buffer must hold at least length bytes; they are copied as they are, zero bytes included, and
// pad is ignored. With a null buffer the string is length copies of pad.
IString::IString(const void* buffer, unsigned length, char pad) {
  if (buffer)
    s_.assign(static_cast<const char*>(buffer), length);
  else
    s_.assign(length, pad);
}

IString::IString(int value) : s_(std::to_string(value)) {}
IString::IString(unsigned value) : s_(std::to_string(value)) {}
IString::IString(long value) : s_(std::to_string(value)) {}
IString::IString(unsigned long value) : s_(std::to_string(value)) {}
IString::IString(long long value) : s_(std::to_string(value)) {}
IString::IString(unsigned long long value) : s_(std::to_string(value)) {}

IString::IString(double value) {
  char buffer[64];
  // Writes the shortest text that reads back as the same double, so 0.1 gives "0.1"; 64 characters
  // are more than that form needs.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  s_.assign(buffer, ec == std::errc() ? end : buffer);
}

// Turns a position from 1 to the length into an index. The signed parameter lets 0 and negative
// positions be caught before the cast; an empty string has no valid position.
size_t IString::checkedIndex(long long position) const {
  if (position < 1 || static_cast<unsigned long long>(position) > s_.size())
    ITHROW(IInvalidParameter(("IString position " + std::to_string(position) + " is outside 1 to " +
                              std::to_string(s_.size()))
                                 .c_str()));
  return static_cast<size_t>(position - 1);
}

// --- conversions ------------------------------------------------------------

long IString::asInt() const {
  // Reads optional white space, one sign and then digits up to the first other character: "12abc"
  // gives 12, and a text without leading digits gives 0.
  size_t i = skipSpace(s_);
  bool negative = false;
  if (i < s_.size() && (s_[i] == '+' || s_[i] == '-'))
    negative = s_[i++] == '-';
  unsigned long long magnitude = 0;
  // The negative range reaches one further than the positive one, hence the extra 1.
  const unsigned long long limit = negative ? static_cast<unsigned long long>(LONG_MAX) + 1 : LONG_MAX;
  for (; i < s_.size() && isDigitChar(s_[i]); ++i) {
    magnitude = magnitude * 10 + static_cast<unsigned>(s_[i] - '0');
    if (magnitude >= limit) {
      magnitude = limit;
      break;
    }
  }
  // The magnitude LONG_MAX + 1 has no positive long that could be negated, so LONG_MIN is returned
  // directly.
  if (negative)
    return magnitude > static_cast<unsigned long long>(LONG_MAX) ? LONG_MIN : -static_cast<long>(magnitude);
  return static_cast<long>(magnitude);
}

unsigned long IString::asUnsigned() const {
  // A minus sign gives 0 whatever digits follow.
  size_t i = skipSpace(s_);
  if (i < s_.size() && s_[i] == '-')
    return 0;
  if (i < s_.size() && s_[i] == '+')
    ++i;
  unsigned long value = 0;
  for (; i < s_.size() && isDigitChar(s_[i]); ++i) {
    unsigned digit = static_cast<unsigned>(s_[i] - '0');
    // Tested before multiplying, because the product itself could wrap. With a 32-bit long and
    // value 429496729, the digit 5 still fits (4294967295) and the digit 6 answers ULONG_MAX.
    if (value > (ULONG_MAX - digit) / 10)
      return ULONG_MAX;
    value = value * 10 + digit;
  }
  return value;
}

double IString::asDouble() const {
  size_t i = skipSpace(s_);
  // from_chars does not accept a plus sign, so it is skipped here. It stays in front of a minus,
  // so that "+-5" gives 0 and not -5.
  if (i < s_.size() && s_[i] == '+' && i + 1 < s_.size() && s_[i + 1] != '-')
    ++i;
  double value = 0;
  auto [end, ec] = std::from_chars(s_.data() + i, s_.data() + s_.size(), value);
  // from_chars leaves value untouched when the number is out of range, which would make a huge
  // number look like 0; strtod tells the two cases apart.
  if (ec == std::errc::result_out_of_range)
    return std::strtod(s_.c_str() + i, nullptr);  // the nearest: a huge value or 0
  return ec == std::errc() ? value : 0.0;
}

// --- tests --------------------------------------------------------------------

bool IString::isDigits() const { return allOf(s_, isDigitChar); }
bool IString::isAlphanumeric() const { return allOf(s_, [](char c) { return isAlphaChar(c) || isDigitChar(c); }); }
bool IString::isAlphabetic() const { return allOf(s_, isAlphaChar); }
bool IString::isHexDigits() const { return allOf(s_, isHexChar); }
bool IString::isBinaryDigits() const { return allOf(s_, [](char c) { return c == '0' || c == '1'; }); }
bool IString::isUpperCase() const { return allOf(s_, isUpperChar); }
bool IString::isLowerCase() const { return allOf(s_, isLowerChar); }
bool IString::isWhiteSpace() const { return allOf(s_, isSpaceChar); }
bool IString::isPrintable() const { return allOf(s_, [](char c) { return c >= 0x20 && c < 0x7F; }); }
// The cast is needed where char is signed: bytes from 0x80 up would be negative there and pass the
// test.
bool IString::isASCII() const { return allOf(s_, [](char c) { return static_cast<unsigned char>(c) < 0x80; }); }

// Matches from left to right and remembers the latest anyString, which is enough to go back to. On
// a mismatch that wildcard takes one more character and matching resumes behind it. For "abcbc"
// and "a*bc", the first "bc" leaves text over, so the wildcard grows to "bc" and the last "bc"
// matches.
bool IString::isLike(const IString& pattern, char anyString, char anyChar) const {
  const std::string& p = pattern.s_;
  size_t si = 0, pi = 0;
  size_t starP = std::string::npos, starS = 0;
  while (si < s_.size()) {
    // Tested before the literal comparison, so that a wildcard character occurring in the text
    // does not use up the wildcard.
    if (pi < p.size() && p[pi] == anyString) {
      starP = pi++;
      starS = si;
    } else if (pi < p.size() && (p[pi] == anyChar || p[pi] == s_[si])) {
      ++pi;
      ++si;
    } else if (starP != std::string::npos) {
      pi = starP + 1;
      si = ++starS;
    } else {
      return false;
    }
  }
  // Wildcards left at the end of the pattern may stand for nothing.
  while (pi < p.size() && p[pi] == anyString)
    ++pi;
  return pi == p.size();
}

bool IString::isAbbreviationFor(const IString& full, unsigned minLength) const {
  // A minLength of 0 accepts any length from 1 up; an empty string is no abbreviation. With
  // minLength 3, "REP" stands for "REPLACE" but "RE" does not. Case counts.
  size_t needed = std::max<size_t>(minLength == 0 ? s_.size() : minLength, 1);
  return s_.size() >= needed && s_.size() <= full.s_.size() && full.s_.compare(0, s_.size(), s_) == 0;
}

// --- search -------------------------------------------------------------------

namespace {
unsigned toPosition(size_t index) { return index == std::string::npos ? 0 : static_cast<unsigned>(index + 1); }
}  // namespace

unsigned IString::indexOf(const IString& text, unsigned startPos) const {
  size_t from = startIndex(startPos);
  // std::string would find an empty text at once; here it counts as not found.
  if (text.s_.empty() || from >= s_.size())
    return 0;
  return toPosition(s_.find(text.s_, from));
}

unsigned IString::indexOf(char c, unsigned startPos) const {
  size_t from = startIndex(startPos);
  return from >= s_.size() ? 0 : toPosition(s_.find(c, from));
}

unsigned IString::indexOfAnyOf(const IString& chars, unsigned startPos) const {
  size_t from = startIndex(startPos);
  return from >= s_.size() ? 0 : toPosition(s_.find_first_of(chars.s_, from));
}

unsigned IString::indexOfAnyBut(const IString& chars, unsigned startPos) const {
  size_t from = startIndex(startPos);
  return from >= s_.size() ? 0 : toPosition(s_.find_first_not_of(chars.s_, from));
}

// The last zero-based index a backward search may start at; npos when the
// search cannot find anything.
static size_t lastStart(const std::string& s, unsigned startPos) {
  if (startPos == 0 || s.empty())
    return std::string::npos;
  // A start beyond the end means the last character: in a string of 5, position 9 gives index 4.
  return std::min<size_t>(startPos, s.size()) - 1;
}

unsigned IString::lastIndexOf(const IString& text, unsigned startPos) const {
  size_t from = lastStart(s_, startPos);
  if (text.s_.empty() || from == std::string::npos)
    return 0;
  // The start position limits where a match begins, not where it ends: "abc" in "abcabc" from
  // position 4 is found at 4 and runs to 6.
  return toPosition(s_.rfind(text.s_, from));
}

unsigned IString::lastIndexOf(char c, unsigned startPos) const {
  size_t from = lastStart(s_, startPos);
  return from == std::string::npos ? 0 : toPosition(s_.rfind(c, from));
}

unsigned IString::lastIndexOfAnyOf(const IString& chars, unsigned startPos) const {
  size_t from = lastStart(s_, startPos);
  return from == std::string::npos ? 0 : toPosition(s_.find_last_of(chars.s_, from));
}

unsigned IString::lastIndexOfAnyBut(const IString& chars, unsigned startPos) const {
  size_t from = lastStart(s_, startPos);
  return from == std::string::npos ? 0 : toPosition(s_.find_last_not_of(chars.s_, from));
}

unsigned IString::occurrencesOf(const IString& text, unsigned startPos) const {
  // An empty text would match at the same place again and again, and the loop below would not end.
  if (text.s_.empty())
    return 0;
  unsigned count = 0;
  // The search goes on behind each match, so overlapping ones are not counted: "aa" occurs twice
  // in "aaaa".
  for (size_t at = s_.find(text.s_, startIndex(startPos)); at != std::string::npos;
       at = s_.find(text.s_, at + text.s_.size()))
    ++count;
  return count;
}

unsigned IString::occurrencesOf(char c, unsigned startPos) const {
  size_t from = startIndex(startPos);
  // The check on from keeps the iterator within the string.
  return from >= s_.size() ? 0 : static_cast<unsigned>(std::count(s_.begin() + from, s_.end(), c));
}

// --- parts --------------------------------------------------------------------

IString IString::subString(unsigned startPos) const {
  size_t from = startIndex(startPos);
  return from >= s_.size() ? IString() : IString(s_.substr(from));
}

// The result has exactly length characters, padded if the string ends early: 5 from position 3 of
// "abcd" with '.' gives "cd...". The check on from is needed because substr throws for a start
// past the end.
IString IString::subString(unsigned startPos, unsigned length, char pad) const {
  size_t from = startIndex(startPos);
  std::string result = from >= s_.size() ? std::string() : s_.substr(from, length);
  result.resize(length, pad);
  return IString(std::move(result));
}

unsigned IString::numWords() const { return static_cast<unsigned>(wordSpans(s_).size()); }

IString IString::word(unsigned n) const { return words(n, 1); }

IString IString::words(unsigned first) const { return words(first, kMaxPos); }

IString IString::words(unsigned first, unsigned count) const {
  auto spans = wordSpans(s_);
  if (first == 0 || first > spans.size() || count == 0)
    return IString();
  // Computed as size_t because words(first) passes kMaxPos as count, and the sum could wrap in
  // unsigned. The spacing between the chosen words is kept: words 2 and 3 of "a b   c d" are "b
  // c".
  size_t last = std::min<size_t>(spans.size(), static_cast<size_t>(first) - 1 + count) - 1;
  size_t start = spans[first - 1].first;
  return IString(s_.substr(start, spans[last].second - start));
}

unsigned IString::indexOfWord(unsigned n) const {
  auto spans = wordSpans(s_);
  return n == 0 || n > spans.size() ? 0 : static_cast<unsigned>(spans[n - 1].first + 1);
}

unsigned IString::lengthOfWord(unsigned n) const {
  auto spans = wordSpans(s_);
  return n == 0 || n > spans.size() ? 0 : static_cast<unsigned>(spans[n - 1].second - spans[n - 1].first);
}

unsigned IString::wordIndexOfPhrase(const IString& phrase, unsigned startWord) const {
  auto spans = wordSpans(s_);
  auto phraseSpans = wordSpans(phrase.s_);
  if (phraseSpans.empty())
    return 0;
  auto wordAt = [](const std::string& s, std::pair<size_t, size_t> span) {
    return std::string_view(s).substr(span.first, span.second - span.first);
  };
  // Adding on the left avoids an unsigned subtraction that would wrap when the phrase has more
  // words than the string. Words are compared one by one, so "b c" is found in "a b   c" at word
  // 2.
  for (size_t i = startWord == 0 ? 0 : startWord - 1; i + phraseSpans.size() <= spans.size(); ++i) {
    bool match = true;
    for (size_t k = 0; k < phraseSpans.size() && match; ++k)
      match = wordAt(s_, spans[i + k]) == wordAt(phrase.s_, phraseSpans[k]);
    if (match)
      return static_cast<unsigned>(i + 1);
  }
  return 0;
}

IString& IString::removeWords(unsigned first, unsigned count) {
  auto spans = wordSpans(s_);
  if (first == 0 || first > spans.size() || count == 0)
    return *this;
  // Index of the first word that stays after the removed ones. Removing 2 words from word 2 of "a
  // b c d" gives 1 + 2 = 3; the text from "b" up to "d" goes, which leaves "a d".
  size_t afterLast = static_cast<size_t>(first) - 1 + std::min<size_t>(count, spans.size() - first + 1);
  size_t start = spans[first - 1].first;
  if (afterLast < spans.size()) {
    s_.erase(start, spans[afterLast].first - start);
  } else {
    s_.erase(start);
    // With no word left behind the gap, the white space before the first removed word would remain
    // at the end.
    stripTrailing();
  }
  return *this;
}

// --- changes in place -----------------------------------------------------------

IString& IString::strip() { return stripLeading().stripTrailing(); }

IString& IString::stripLeading() { return stripLeadingOf(kWhiteSpace); }

IString& IString::stripTrailing() { return stripTrailingOf(kWhiteSpace); }

IString& IString::strip(char c) { return stripLeading(c).stripTrailing(c); }

// The view has an explicit length of 1, so a zero character can be stripped too.
IString& IString::stripLeading(char c) { return stripLeadingOf(std::string_view(&c, 1)); }

IString& IString::stripTrailing(char c) { return stripTrailingOf(std::string_view(&c, 1)); }

IString& IString::stripLeadingOf(std::string_view chars) {
  // When the string consists of these characters alone, the search gives npos, which is cut to the
  // size, and everything is erased.
  s_.erase(0, std::min(s_.find_first_not_of(chars), s_.size()));
  return *this;
}

IString& IString::stripTrailingOf(std::string_view chars) {
  size_t last = s_.find_last_not_of(chars);
  s_.erase(last == std::string::npos ? 0 : last + 1);
  return *this;
}

IString& IString::change(const IString& from, const IString& to, unsigned startPos, unsigned count) {
  if (from.s_.empty())
    return *this;
  // Goes on behind the inserted text, so replacements are not searched again: changing "a" to "aa"
  // in "aba" gives "aabaa" and ends. count limits the number of replacements.
  for (size_t at = s_.find(from.s_, startIndex(startPos)); at != std::string::npos && count > 0;
       at = s_.find(from.s_, at + to.s_.size()), --count)
    s_.replace(at, from.s_.size(), to.s_);
  return *this;
}

IString& IString::upperCase() {
  for (char& c : s_)
    if (isLowerChar(c))
      c = static_cast<char>(c - 'a' + 'A');
  return *this;
}

IString& IString::lowerCase() {
  for (char& c : s_)
    if (isUpperChar(c))
      c = static_cast<char>(c - 'A' + 'a');
  return *this;
}

// index is the number of characters that stay in front, so 0 inserts at the start. Beyond the end
// the gap is padded: "x" at 4 in "ab" gives "ab  x" with a blank as pad.
IString& IString::insert(const IString& text, unsigned index, char pad) {
  if (index > s_.size())
    s_.resize(index, pad);
  s_.insert(index, text.s_);
  return *this;
}

IString& IString::remove(unsigned startPos) { return remove(startPos, kMaxPos); }

IString& IString::remove(unsigned startPos, unsigned count) {
  size_t from = startIndex(startPos);
  // erase throws for a start past the end, so that case is left out; a count that is too large
  // just reaches the end.
  if (from < s_.size())
    s_.erase(from, count);
  return *this;
}

IString& IString::overlayWith(const IString& text, unsigned index, char pad) {
  size_t from = startIndex(index);
  // Grows the string first, so that replace finds its whole range; pad shows only in a gap before
  // the text. "XY" at 3 over "abcdef" gives "abXYef".
  if (s_.size() < from + text.s_.size())
    s_.resize(from + text.s_.size(), pad);
  s_.replace(from, text.s_.size(), text.s_);
  return *this;
}

IString& IString::leftJustify(unsigned length, char pad) {
  s_.resize(length, pad);
  return *this;
}

// A string that is too long loses its start, where leftJustify cuts the end: "abcdef" to 4 gives
// "cdef".
IString& IString::rightJustify(unsigned length, char pad) {
  if (s_.size() > length)
    s_.erase(0, s_.size() - length);
  else
    s_.insert(0, length - s_.size(), pad);
  return *this;
}

IString& IString::center(unsigned length, char pad) {
  if (s_.size() > length) {
    size_t cut = s_.size() - length;
    // An odd character to cut comes off the left: "abcdef" to 3 drops two there and one on the
    // right, giving "cde".
    s_ = s_.substr(cut - cut / 2, length);
  } else {
    size_t fill = length - s_.size();
    // An odd pad character goes to the right: "ab" to 5 with '.' gives ".ab..".
    s_.insert(0, fill / 2, pad);
    s_.append(fill - fill / 2, pad);
  }
  return *this;
}

IString& IString::translate(const IString& from, const IString& to, char pad) {
  for (char& c : s_) {
    // The first occurrence in from decides when it holds a character twice. Characters without a
    // partner in to become pad: "abc" with from "abc", to "xy" and pad '-' gives "xy-".
    size_t at = from.s_.find(c);
    if (at != std::string::npos)
      c = at < to.s_.size() ? to.s_[at] : pad;
  }
  return *this;
}

IString& IString::reverse() {
  std::reverse(s_.begin(), s_.end());
  return *this;
}

// A count of 0 empties the string.
IString& IString::copy(unsigned count) {
  std::string result;
  result.reserve(s_.size() * count);
  for (unsigned i = 0; i < count; ++i)
    result += s_;
  s_ = std::move(result);
  return *this;
}

IString& IString::c2x() {
  static const char digits[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(s_.size() * 2);
  // Read as unsigned char, because a negative value would index outside digits. "AZ" becomes
  // "415A".
  for (unsigned char c : s_) {
    result += digits[c >> 4];
    result += digits[c & 0xF];
  }
  s_ = std::move(result);
  return *this;
}

IString& IString::x2c() {
  // An empty string fails isHexDigits but is accepted here and stays empty.
  if (!s_.empty() && !isHexDigits())
    invalidDigits("x2c");
  // An odd number of digits gets a leading 0, so "F41" is read as the bytes 0F and 41.
  std::string digits = (s_.size() % 2 ? "0" : "") + s_;
  std::string result;
  for (size_t i = 0; i < digits.size(); i += 2)
    result += static_cast<char>(hexValue(digits[i]) * 16 + hexValue(digits[i + 1]));
  s_ = std::move(result);
  return *this;
}

IString& IString::d2x() {
  unsigned long long value = 0;
  if (!parseDecimal(s_, value))
    invalidDigits("d2x");
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
  s_.assign(buffer, end);
  // to_chars writes lower-case hex digits, while these conversions answer upper case: "255" gives
  // "FF".
  return upperCase();
}

IString& IString::x2d() {
  unsigned long long value = 0;
  auto [end, ec] = std::from_chars(s_.data(), s_.data() + s_.size(), value, 16);
  // isHexDigits rejects signs and a "0x" prefix; the from_chars result rejects values above 64
  // bits.
  if (s_.empty() || !isHexDigits() || ec != std::errc() || end != s_.data() + s_.size())
    invalidDigits("x2d");
  s_ = std::to_string(value);
  return *this;
}

IString& IString::c2d() {
  if (s_.size() > sizeof(unsigned long long))
    invalidDigits("c2d");
  unsigned long long value = 0;
  // The first byte is the most significant: "AB" is 0x4142, which gives "16706". An empty string
  // gives "0".
  for (unsigned char c : s_)
    value = value << 8 | c;
  s_ = std::to_string(value);
  return *this;
}

IString& IString::d2c() {
  unsigned long long value = 0;
  if (!parseDecimal(s_, value))
    invalidDigits("d2c");
  std::string result;
  // The body runs at least once, so "0" gives one zero byte and not an empty string. Low bytes
  // come out first and are put in front, so "16706" gives "AB".
  do {
    result.insert(result.begin(), static_cast<char>(value & 0xFF));
    value >>= 8;
  } while (value != 0);
  s_ = std::move(result);
  return *this;
}

IString IString::lineFrom(std::istream& in, char delimiter) {
  std::string line;
  // The delimiter is read but not kept. At the end of the input the result is empty, as for a
  // blank line; the stream's state tells them apart.
  std::getline(in, line, delimiter);
  return IString(std::move(line));
}

// Writes the bytes unformatted, zero bytes included, so a field width set on the stream has no
// effect.
std::ostream& operator<<(std::ostream& out, const IString& s) { return out.write(s.data(), s.length()); }

std::istream& operator>>(std::istream& in, IString& s) {
  std::string word;
  in >> word;
  // Assigned even when nothing could be read, which leaves s empty.
  s = IString(std::move(word));
  return in;
}
