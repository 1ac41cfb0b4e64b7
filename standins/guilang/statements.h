// The statements of the stand-in language: one a line, blank-separated
// words, a quoted text ('...', a quote inside written twice) one word
// without its quotes. Shared by the language library and its compiler.
#pragma once

#include <cctype>
#include <istream>
#include <map>
#include <string>
#include <utility>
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

// One BEGSR NAME ... ENDSR block of a program source or an action
// subroutines file: its statements with their line numbers.
struct Block {
  std::string name;
  long line = 0;
  bool user = false;  // right below a comment line holding "USER SUBROUTINE"
  std::vector<std::pair<long, std::string>> statements;
};

// What is wrong with the blocks of a source: the line, the message id and
// the text.
struct BlockFault {
  long line;
  const char* id;
  std::string text;
};

// Reads the blocks of a source; lines outside them are comments. A BEGSR
// inside a block ends it, a BEGSR without one name begins none.
inline std::vector<Block> readBlocks(std::istream& in, std::vector<BlockFault>& faults) {
  std::vector<Block> blocks;
  std::string line, previous;
  bool open = false;
  long number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> w = splitStatement(line);
    if (w.empty()) continue;
    if (w[0] == "BEGSR") {
      if (open) faults.push_back({number, "GUI0002", "BEGSR inside the subroutine " + blocks.back().name});
      open = w.size() == 2;
      if (!open) {
        faults.push_back({number, "GUI0001", "BEGSR needs one name"});
      } else {
        std::string above = previous;
        for (char& c : above) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        blocks.push_back({w[1], number, above.find("USER SUBROUTINE") != std::string::npos, {}});
      }
    } else if (w[0] == "ENDSR") {
      if (!open) faults.push_back({number, "GUI0003", "ENDSR without BEGSR"});
      open = false;
    } else if (open) {
      blocks.back().statements.push_back({number, line});
    }
    previous = line;
  }
  if (open)
    faults.push_back({blocks.back().line, "GUI0004", "the subroutine " + blocks.back().name + " has no ENDSR"});
  return blocks;
}

// The word with every "&VAR" (or "&VAR:N", N one or two digits: the number
// with zeros in front to N digits) of the loop variables replaced.
inline std::string expandWord(const std::string& word, const std::map<std::string, long>& variables) {
  std::string out = word;
  for (const auto& [name, number] : variables) {
    const std::string mark = "&" + name;
    std::size_t at = 0;
    while ((at = out.find(mark, at)) != std::string::npos) {
      std::size_t end = at + mark.size();
      std::string text = std::to_string(number);
      if (end < out.size() && out[end] == ':') {
        std::size_t digits = end + 1;
        while (digits < out.size() && digits < end + 3 && std::isdigit(static_cast<unsigned char>(out[digits])))
          ++digits;
        const std::size_t width = digits > end + 1 ? std::stoul(out.substr(end + 1, digits - end - 1)) : 0;
        if (text.size() < width) text.insert(0, width - text.size(), '0');
        end = digits;
      }
      out.replace(at, end - at, text);
      at += text.size();
    }
  }
  return out;
}

}  // namespace guilang
