// The statements of the stand-in language: one a line, blank-separated
// words, a quoted text ('...', a quote inside written twice) one word
// without its quotes. Shared by the language library and its compiler.
#pragma once

#include <string>
#include <vector>

namespace guilang {

inline std::vector<std::string> splitStatement(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(" \t", at)) != std::string::npos) {
    if (line[at] == '\'') {
      // A quote inside the text is written twice.
      std::string word;
      std::size_t end = at + 1;
      for (; end < line.size(); ++end) {
        if (line[end] != '\'') {
          word += line[end];
        } else if (end + 1 < line.size() && line[end + 1] == '\'') {
          word += '\'';
          ++end;
        } else {
          break;
        }
      }
      words.push_back(word);
      at = end >= line.size() ? line.size() : end + 1;
    } else {
      const std::size_t end = line.find_first_of(" \t", at);
      words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end == std::string::npos ? line.size() : end;
    }
  }
  return words;
}

// A statement's verb and how many words it takes (0: at least `least`).
struct StatementShape {
  const char* verb;
  std::size_t words;
  std::size_t least;
};
inline constexpr StatementShape kStatementShapes[] = {
    {"SET", 4, 0},     {"GET", 3, 0},    {"MSGBOX", 2, 0}, {"MSGNO", 0, 2},    {"READ", 6, 0},
    {"CHOOSE", 0, 5},  {"LOG", 2, 0},    {"CLOSE", 1, 0},  {"END", 1, 0},      {"GETEVENT", 2, 0},
    {"GETALL", 3, 0},  {"DO", 4, 0},     {"ENDDO", 1, 0},  {"OPEN", 2, 0}};

}  // namespace guilang
