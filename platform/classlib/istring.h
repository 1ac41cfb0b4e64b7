// IString: the class library's string of single-byte (ANSI) characters.
//
// Positions count from 1; a search that finds nothing answers 0. The string
// holds any bytes, NULs included; the conversion to const char* ends at the
// first NUL for C callers, length() counts every byte.
//
// operator[] counts from 1 as well, like every other position of the class,
// and refuses 0 or a position past the end with IInvalidParameter.
//
// Most operations change the string in place and return it for chaining;
// the static forms (IString::upperCase(s), IString::strip(s) ...) return a
// changed copy and leave their argument alone.
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include "platform/win/exports.h"

class PLAT_EXPORT IString {
public:
  // "Up to the end" for counts and positions.
  static constexpr unsigned kMaxPos = 0xFFFFFFFFu;

  IString() = default;
  IString(const char* text) : s_(text ? text : "") {}
  IString(const unsigned char* text) : IString(reinterpret_cast<const char*>(text)) {}
  IString(const std::string& text) : s_(text) {}
  IString(std::string&& text) : s_(std::move(text)) {}
  IString(std::string_view text) : s_(text) {}
  // length bytes from buffer; a null buffer gives length pad characters.
  IString(const void* buffer, unsigned length, char pad = ' ');
  // Numbers in decimal, a character as a one-character string.
  explicit IString(int value);
  explicit IString(unsigned value);
  explicit IString(long value);
  explicit IString(unsigned long value);
  explicit IString(long long value);
  explicit IString(unsigned long long value);
  explicit IString(short value) : IString(static_cast<int>(value)) {}
  explicit IString(unsigned short value) : IString(static_cast<unsigned>(value)) {}
  // Shortest text that reads back as the same value ("1.5", "0.1", "1e+20").
  explicit IString(double value);
  explicit IString(char c) : s_(1, c) {}
  explicit IString(signed char c) : s_(1, static_cast<char>(c)) {}
  explicit IString(unsigned char c) : s_(1, static_cast<char>(c)) {}

  // --- size and access ----------------------------------------------------
  unsigned length() const { return static_cast<unsigned>(s_.size()); }
  unsigned size() const { return length(); }
  bool empty() const { return s_.empty(); }
  bool isEmpty() const { return s_.empty(); }
  const char* c_str() const { return s_.c_str(); }
  const char* data() const { return s_.data(); }
  const std::string& str() const { return s_; }
  operator const char*() const { return s_.c_str(); }
  operator const std::string&() const { return s_; }
  // A string is not a truth value: "if (s)" does not compile; ask isEmpty().
  explicit operator bool() const = delete;

  // 1-based character access (see the note at the top).
  template <std::integral T>
  char& operator[](T position) { return at(checkedIndex(static_cast<long long>(position))); }
  template <std::integral T>
  const char& operator[](T position) const { return s_[checkedIndex(static_cast<long long>(position))]; }

  // --- conversions --------------------------------------------------------
  // Leading white space and a sign are accepted, then the leading digits
  // count; a string without digits gives 0, a number out of range the
  // nearest value of the type.
  long asInt() const;
  unsigned long asUnsigned() const;
  double asDouble() const;

  // --- tests (false for the empty string) ---------------------------------
  bool isDigits() const;
  bool isAlphanumeric() const;
  bool isAlphabetic() const;
  bool isHexDigits() const;
  bool isBinaryDigits() const;
  bool isUpperCase() const;
  bool isLowerCase() const;
  bool isWhiteSpace() const;
  bool isPrintable() const;
  bool isASCII() const;
  // Double-byte characters: the tool set's texts are held in the single-byte
  // ANSI page (1252), so a string never holds any.
  bool includesDBCS() const { return false; }
  bool isDBCS() const { return false; }
  bool isSBCS() const { return true; }
  // Pattern match over the whole string: anyString matches any run of
  // characters (also none), anyChar exactly one.
  bool isLike(const IString& pattern, char anyString = '*', char anyChar = '?') const;
  // True when this string starts full and is at least minLength long
  // (0: its own length, at least 1).
  bool isAbbreviationFor(const IString& full, unsigned minLength = 0) const;

  // --- search (positions from 1, 0 when not found) ------------------------
  unsigned indexOf(const IString& text, unsigned startPos = 1) const;
  unsigned indexOf(const char* text, unsigned startPos = 1) const { return indexOf(IString(text), startPos); }
  unsigned indexOf(char c, unsigned startPos = 1) const;
  unsigned indexOfAnyOf(const IString& chars, unsigned startPos = 1) const;
  unsigned indexOfAnyBut(const IString& chars, unsigned startPos = 1) const;
  // Searches backwards from startPos (default: the end).
  unsigned lastIndexOf(const IString& text, unsigned startPos = kMaxPos) const;
  unsigned lastIndexOf(const char* text, unsigned startPos = kMaxPos) const { return lastIndexOf(IString(text), startPos); }
  unsigned lastIndexOf(char c, unsigned startPos = kMaxPos) const;
  unsigned lastIndexOfAnyOf(const IString& chars, unsigned startPos = kMaxPos) const;
  unsigned lastIndexOfAnyBut(const IString& chars, unsigned startPos = kMaxPos) const;
  // Non-overlapping occurrences from startPos on; an empty text occurs 0 times.
  unsigned occurrencesOf(const IString& text, unsigned startPos = 1) const;
  unsigned occurrencesOf(const char* text, unsigned startPos = 1) const { return occurrencesOf(IString(text), startPos); }
  unsigned occurrencesOf(char c, unsigned startPos = 1) const;
  bool includes(const IString& text) const { return indexOf(text) != 0; }
  bool includes(const char* text) const { return indexOf(text) != 0; }
  bool includes(char c) const { return indexOf(c) != 0; }

  // --- parts --------------------------------------------------------------
  // From startPos to the end; empty when startPos lies past the end.
  IString subString(unsigned startPos) const;
  // length characters from startPos, padded with pad where the string ends.
  IString subString(unsigned startPos, unsigned length, char pad = ' ') const;

  // Words are separated by white space; word numbers count from 1.
  unsigned numWords() const;
  IString word(unsigned n) const;
  IString words(unsigned first) const;
  IString words(unsigned first, unsigned count) const;
  unsigned indexOfWord(unsigned n) const;
  unsigned lengthOfWord(unsigned n) const;
  // Number of the word where the phrase (its words compared one by one)
  // starts, 0 when absent.
  unsigned wordIndexOfPhrase(const IString& phrase, unsigned startWord = 1) const;
  IString& removeWords(unsigned first, unsigned count = kMaxPos);

  // --- changes in place ---------------------------------------------------
  // White space at both ends / the start / the end.
  IString& strip();
  IString& stripLeading();
  IString& stripTrailing();
  IString& stripBlanks() { return strip(); }
  IString& stripLeadingBlanks() { return stripLeading(); }
  IString& stripTrailingBlanks() { return stripTrailing(); }
  // The given character.
  IString& strip(char c);
  IString& stripLeading(char c);
  IString& stripTrailing(char c);

  // Replaces occurrences of from by to, left to right, from startPos on, at
  // most count times; replaced text is not searched again. An empty from
  // changes nothing.
  IString& change(const IString& from, const IString& to, unsigned startPos = 1, unsigned count = kMaxPos);
  IString& upperCase();
  IString& lowerCase();
  // Inserts text behind position index (0: in front); a position past the
  // end pads with pad first.
  IString& insert(const IString& text, unsigned index = 0, char pad = ' ');
  // Removes from startPos to the end / count characters from startPos.
  IString& remove(unsigned startPos);
  IString& remove(unsigned startPos, unsigned count);
  // Writes text over the string from index on, padding a gap with pad.
  IString& overlayWith(const IString& text, unsigned index = 1, char pad = ' ');
  // Sets the length: text to the left / right / centre, cut or padded.
  // rightJustify cuts on the left, leftJustify on the right, center on both
  // sides (the extra character of an odd cut on the left).
  IString& leftJustify(unsigned length, char pad = ' ');
  IString& rightJustify(unsigned length, char pad = ' ');
  IString& center(unsigned length, char pad = ' ');
  // Every character of from found in the string becomes the character at
  // the same place in to (pad when to is shorter).
  IString& translate(const IString& from, const IString& to, char pad = ' ');
  IString& reverse();
  // The string repeated count times (0: empty).
  IString& copy(unsigned count);

  // Radix conversions in the class library's manner: c2x gives two upper
  // case hex digits per byte, x2c the reverse (an odd count gets a leading
  // 0), d2x/x2d between decimal and hex digits, c2d/d2c between bytes (big
  // endian, unsigned) and decimal. Input that is not of the stated digits
  // raises IInvalidParameter.
  IString& c2x();
  IString& x2c();
  IString& d2x();
  IString& x2d();
  IString& c2d();
  IString& d2c();

  // --- static forms: a changed copy ---------------------------------------
  // [[nodiscard]]: "s.strip(other)" would call the static form and leave s
  // as it was.
  [[nodiscard]] static IString strip(const IString& s) { return IString(s).strip(); }
  [[nodiscard]] static IString stripLeading(const IString& s) { return IString(s).stripLeading(); }
  [[nodiscard]] static IString stripTrailing(const IString& s) { return IString(s).stripTrailing(); }
  [[nodiscard]] static IString stripBlanks(const IString& s) { return IString(s).strip(); }
  [[nodiscard]] static IString stripLeadingBlanks(const IString& s) { return IString(s).stripLeading(); }
  [[nodiscard]] static IString stripTrailingBlanks(const IString& s) { return IString(s).stripTrailing(); }
  [[nodiscard]] static IString strip(const IString& s, char c) { return IString(s).strip(c); }
  [[nodiscard]] static IString upperCase(const IString& s) { return IString(s).upperCase(); }
  [[nodiscard]] static IString lowerCase(const IString& s) { return IString(s).lowerCase(); }
  [[nodiscard]] static IString change(const IString& s, const IString& from, const IString& to, unsigned startPos = 1,
                        unsigned count = kMaxPos) {
    return IString(s).change(from, to, startPos, count);
  }
  [[nodiscard]] static IString insert(const IString& s, const IString& text, unsigned index = 0, char pad = ' ') {
    return IString(s).insert(text, index, pad);
  }
  [[nodiscard]] static IString remove(const IString& s, unsigned startPos, unsigned count = kMaxPos) {
    return IString(s).remove(startPos, count);
  }
  [[nodiscard]] static IString overlayWith(const IString& s, const IString& text, unsigned index = 1, char pad = ' ') {
    return IString(s).overlayWith(text, index, pad);
  }
  [[nodiscard]] static IString leftJustify(const IString& s, unsigned length, char pad = ' ') {
    return IString(s).leftJustify(length, pad);
  }
  [[nodiscard]] static IString rightJustify(const IString& s, unsigned length, char pad = ' ') {
    return IString(s).rightJustify(length, pad);
  }
  [[nodiscard]] static IString center(const IString& s, unsigned length, char pad = ' ') { return IString(s).center(length, pad); }
  [[nodiscard]] static IString translate(const IString& s, const IString& from, const IString& to, char pad = ' ') {
    return IString(s).translate(from, to, pad);
  }
  [[nodiscard]] static IString reverse(const IString& s) { return IString(s).reverse(); }
  [[nodiscard]] static IString copy(const IString& s, unsigned count) { return IString(s).copy(count); }
  [[nodiscard]] static IString removeWords(const IString& s, unsigned first, unsigned count = kMaxPos) {
    return IString(s).removeWords(first, count);
  }
  [[nodiscard]] static IString c2x(const IString& s) { return IString(s).c2x(); }
  [[nodiscard]] static IString x2c(const IString& s) { return IString(s).x2c(); }
  [[nodiscard]] static IString d2x(const IString& s) { return IString(s).d2x(); }
  [[nodiscard]] static IString x2d(const IString& s) { return IString(s).x2d(); }
  [[nodiscard]] static IString c2d(const IString& s) { return IString(s).c2d(); }
  [[nodiscard]] static IString d2c(const IString& s) { return IString(s).d2c(); }

  // Reads up to the delimiter (not kept) or the end of the stream.
  static IString lineFrom(std::istream& in, char delimiter = '\n');

  // --- concatenation and comparison (byte by byte) ------------------------
  IString& operator+=(const IString& text) { s_ += text.s_; return *this; }
  IString& operator+=(const char* text) { if (text) s_ += text; return *this; }
  IString& operator+=(char c) { s_ += c; return *this; }
  // "s += 5" would add a character code: refused, write IString(5).
  template <std::integral T> requires(!std::same_as<T, char>)
  IString& operator+=(T) = delete;

  friend IString operator+(const IString& a, const IString& b) { return IString(a.s_ + b.s_); }
  friend IString operator+(const IString& a, const char* b) { IString r(a); r += b; return r; }
  friend IString operator+(const char* a, const IString& b) { IString r(a); r += b; return r; }
  friend IString operator+(const IString& a, char c) { IString r(a); r += c; return r; }
  friend IString operator+(char c, const IString& b) { return IString(c) + b; }
  // "s + 1" would otherwise be pointer arithmetic on the C string.
  template <std::integral T> requires(!std::same_as<T, char>)
  friend IString operator+(const IString&, T) = delete;
  template <std::integral T> requires(!std::same_as<T, char>)
  friend IString operator+(T, const IString&) = delete;

  friend bool operator==(const IString& a, const IString& b) { return a.s_ == b.s_; }
  friend bool operator==(const IString& a, const char* b) { return a.s_ == (b ? b : ""); }
  friend std::strong_ordering operator<=>(const IString& a, const IString& b) { return a.s_ <=> b.s_; }
  friend std::strong_ordering operator<=>(const IString& a, const char* b) { return a.s_ <=> std::string_view(b ? b : ""); }

private:
  size_t checkedIndex(long long position) const;
  IString& stripLeadingOf(std::string_view chars);
  IString& stripTrailingOf(std::string_view chars);
  char& at(size_t index) { return s_[index]; }
  // Zero-based start for a 1-based position (0 counts as 1).
  static size_t startIndex(unsigned startPos) { return startPos == 0 ? 0 : startPos - 1; }

  std::string s_;
};

PLAT_EXPORT std::ostream& operator<<(std::ostream& out, const IString& s);
std::istream& operator>>(std::istream& in, IString& s);

template <>
struct std::hash<IString> {
  size_t operator()(const IString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
