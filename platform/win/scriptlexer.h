// Tokens of the tool set's text formats (resource scripts, message files):
//   # a comment runs to the end of the line
//   words      STRINGTABLE, BITMAP, IDOK ...   letters, digits, "_"
//   numbers    101, 0x65, -4                     decimal or hex
//   strings    "text" with \n \t \r \\ \" \' \0 \xHH; adjacent strings join
//   punctuation any other single character: { } , ( ) | =
// Every error names the file and line: "SAMPLE.rc:12: message".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/error.h"
#include "platform/win/exports.h"

namespace plat {

class PLAT_TEST_EXPORT ScriptError : public Error {
public:
  ScriptError(const std::string& file, int line, const std::string& message)
      : Error(file + ":" + std::to_string(line) + ": " + message), file_(file), line_(line) {}
  const std::string& file() const { return file_; }
  int line() const { return line_; }

private:
  std::string file_;
  int line_;
};

struct Token {
  enum Kind { End, Word, Number, String, Punct };
  Kind kind = End;
  std::string text;       // word, string contents (escapes resolved) or punctuation
  std::int64_t value = 0; // number
  int line = 0;
};

class PLAT_EXPORT ScriptLexer {
public:
  ScriptLexer(std::string_view source, std::string fileName);

  const Token& peek() const { return current_; }
  Token next();
  bool atEnd() const { return current_.kind == Token::End; }
  // True (and consumed) when the next token is this punctuation.
  bool accept(char punct);

  void expectPunct(char punct);
  std::string expectWord(const char* what);
  // A number between 0 and 0xFFFFFFFF (a resource or message id).
  std::uint32_t expectId(const char* what);
  std::int64_t expectNumber(const char* what);
  // One string, or several adjacent ones joined.
  std::string expectString(const char* what);

  [[noreturn]] void fail(int line, const std::string& message) const;
  [[noreturn]] void failHere(const std::string& message) const { fail(current_.line, message); }
  const std::string& fileName() const { return file_; }

private:
  Token scan();
  [[noreturn]] void unexpected(const char* what) const;

  std::string_view src_;
  std::string file_;
  size_t pos_ = 0;
  int line_ = 1;
  Token current_;
};

// The text as a string literal of these formats, so that it reads back the same.
PLAT_EXPORT std::string quoteScriptString(std::string_view text);

}  // namespace plat
