/*
 * Splits script text into tokens and always holds one token of lookahead in current_. The
 * constructor scans the first token and next hands out the current one while scanning its
 * successor; the accept and expect methods test current_ and advance only on a match, so an error
 * can still name the token it found. scan alone moves pos_ and line_, and only forward. Tokens own
 * their text, but the lexer only views the source, which must outlive it.
 */
#include "platform/win/scriptlexer.h"

#include <cctype>
#include <cstdio>

namespace plat {

namespace {

bool isWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)); }

// Returns -1 for anything but a hex digit; both the number scan and the \x escape use that to
// detect the end or an error.
int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string describe(const Token& t) {
  switch (t.kind) {
    case Token::End: return "end of file";
    case Token::Word: return "\"" + t.text + "\"";
    case Token::Number: return "number " + std::to_string(t.value);
    case Token::String: return "a string";
    case Token::Punct: return "\"" + t.text + "\"";
  }
  return "?";
}

}  // namespace

ScriptLexer::ScriptLexer(std::string_view source, std::string fileName)
    : src_(source), file_(std::move(fileName)) {
  // Scanning can already throw, so construction fails if the first token is malformed.
  current_ = scan();
}

void ScriptLexer::fail(int line, const std::string& message) const {
  throw ScriptError(file_, line, message);
}

void ScriptLexer::unexpected(const char* what) const {
  failHere(std::string("expected ") + what + ", found " + describe(current_));
}

Token ScriptLexer::next() {
  Token t = std::move(current_);
  // A malformed token throws when the one before it is consumed: in "{ 12ab" the error comes from
  // accepting the brace.
  current_ = scan();
  return t;
}

bool ScriptLexer::accept(char punct) {
  // text[0] exists because scan gives each Punct token exactly one character.
  if (current_.kind != Token::Punct || current_.text[0] != punct) return false;
  next();
  return true;
}

void ScriptLexer::expectPunct(char punct) {
  if (!accept(punct)) {
    const std::string what = std::string("\"") + punct + "\"";
    unexpected(what.c_str());
  }
}

std::string ScriptLexer::expectWord(const char* what) {
  if (current_.kind != Token::Word) unexpected(what);
  return next().text;
}

std::int64_t ScriptLexer::expectNumber(const char* what) {
  if (current_.kind != Token::Number) unexpected(what);
  return next().value;
}

std::uint32_t ScriptLexer::expectId(const char* what) {
  if (current_.kind != Token::Number) unexpected(what);
  // Tested before next, while current_ is still the number, so the error carries the number's
  // line.
  if (current_.value < 0 || current_.value > 0xFFFFFFFFLL)
    failHere(std::string(what) + " out of range (0 to 4294967295)");
  return static_cast<std::uint32_t>(next().value);
}

std::string ScriptLexer::expectString(const char* what) {
  if (current_.kind != Token::String) unexpected(what);
  // Pieces join with nothing between them, even across lines: "a " followed by "b" gives "a b".
  std::string text = next().text;
  while (current_.kind == Token::String) text += next().text;
  return text;
}

Token ScriptLexer::scan() {
  // Skip blanks and comments.
  while (pos_ < src_.size()) {
    const char c = src_[pos_];
    if (c == '\n') {
      // The only place that counts lines. That suffices because no token can span a line end, not
      // even a string.
      ++line_;
      ++pos_;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++pos_;
    } else if (c == '#') {
      while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
    } else {
      break;
    }
  }
  Token t;
  t.line = line_;
  // The default kind is End, and pos_ stays put, so further calls keep returning End.
  if (pos_ >= src_.size()) return t;

  const char c = src_[pos_];
  if (isWordStart(c)) {
    const size_t start = pos_;
    while (pos_ < src_.size() && isWordChar(src_[pos_])) ++pos_;
    t.kind = Token::Word;
    t.text = std::string(src_.substr(start, pos_ - start));
    return t;
  }
  // A minus belongs to a number only when a digit follows directly; otherwise it becomes
  // punctuation.
  if (isDigit(c) || (c == '-' && pos_ + 1 < src_.size() && isDigit(src_[pos_ + 1]))) {
    const bool negative = c == '-';
    if (negative) ++pos_;
    const size_t start = pos_;
    int base = 10;
    if (src_[pos_] == '0' && pos_ + 1 < src_.size() && (src_[pos_ + 1] == 'x' || src_[pos_ + 1] == 'X')) {
      base = 16;
      pos_ += 2;
    }
    std::int64_t value = 0;
    size_t digits = 0;
    // Runs over all word characters, not just digits, so "12ab" is an error rather than the number
    // 12 and a word "ab". For 0x65 the value goes 6, then 6 * 16 + 5 = 101.
    for (; pos_ < src_.size() && isWordChar(src_[pos_]); ++pos_, ++digits) {
      const int d = hexValue(src_[pos_]);
      if (d < 0 || d >= base)
        fail(line_, "bad number \"" + std::string(src_.substr(start, pos_ + 1 - start)) + "\"");
      value = value * base + d;
      // Testing after every digit stops the value long before 64 bits could overflow. The sign is
      // applied later, so the lowest number is -4294967295.
      if (value > 0xFFFFFFFFLL) fail(line_, "number too large");
    }
    // Reached with no digits for a bare "0x".
    if (digits == 0) fail(line_, "bad number \"" + std::string(src_.substr(start, pos_ - start)) + "\"");
    t.kind = Token::Number;
    t.value = negative ? -value : value;
    return t;
  }
  if (c == '"') {
    ++pos_;
    t.kind = Token::String;
    for (;;) {
      // The plain characters up to the next quote, escape or line end in
      // one piece: message files hold thousands of strings.
      size_t end = pos_;
      while (end < src_.size() && src_[end] != '"' && src_[end] != '\\' && src_[end] != '\n') ++end;
      t.text.append(src_.data() + pos_, end - pos_);
      pos_ = end;
      if (pos_ >= src_.size() || src_[pos_] == '\n') fail(t.line, "unterminated string");
      // Only a quote or a backslash can stand here, since the scan above stops at nothing else
      // that has not failed already.
      char ch = src_[pos_++];
      if (ch == '"') break;
      if (pos_ >= src_.size()) fail(t.line, "unterminated string");
      ch = src_[pos_++];
      switch (ch) {
        case 'n': t.text += '\n'; break;
        case 't': t.text += '\t'; break;
        case 'r': t.text += '\r'; break;
        // Not an octal escape: "\012" gives a zero byte followed by the characters 12.
        case '0': t.text += '\0'; break;
        case '\\': case '"': case '\'': t.text += ch; break;
        case 'x': {
          int v = 0, n = 0;
          // Takes at most two digits, so "\x414" is the byte 0x41 followed by the character 4.
          for (; n < 2 && pos_ < src_.size() && hexValue(src_[pos_]) >= 0; ++n) v = v * 16 + hexValue(src_[pos_++]);
          if (n == 0) fail(line_, "\\x needs hex digits");
          t.text += static_cast<char>(v);
          break;
        }
        default: fail(line_, std::string("unknown escape \\") + ch);
      }
    }
    return t;
  }
  if (std::ispunct(static_cast<unsigned char>(c))) {
    ++pos_;
    t.kind = Token::Punct;
    t.text = std::string(1, c);
    return t;
  }
  fail(line_, "unexpected character (code " + std::to_string(static_cast<unsigned char>(c)) + ")");
}

std::string quoteScriptString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      default:
        // Other control bytes always get two hex digits. As scan reads no more than two, byte 1
        // followed by "a" becomes \x01a and reads back unchanged. The cast keeps bytes from 0x80
        // up out of this branch where char is signed; they are copied as they are.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

}  // namespace plat
