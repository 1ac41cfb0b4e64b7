// The first line of compile-time data: "** " or "**CTDATA", "**ALTSEQ",
// "**FTRANS" in any case. Its records and those after it are no statements.
#pragma once

#include <cctype>
#include <string>

namespace linechecktest {

inline bool starts_data(const std::string& line) {
  if (line.rfind("**", 0) != 0) return false;
  if (line.size() < 3 || line[2] == ' ') return true;
  std::string word = line.substr(2, 6);
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word == "CTDATA" || word == "ALTSEQ" || word == "FTRANS";
}

}  // namespace linechecktest
