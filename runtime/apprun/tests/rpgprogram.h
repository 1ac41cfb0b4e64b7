// Lines of a program in the language of the stand-in library, for the road
// tests' programs: calculation lines in their columns, a text set through
// the field Value in continued pieces, and the field itself.
#pragma once

#include <string>

#include "platform/testsupport/rpglines.h"

namespace apprun::testing::rpg {

// A calculation line of the program with its line end.
inline std::string calc(const std::string& factor1, const std::string& opcode, const std::string& factor2 = "",
                        const std::string& result = "") {
  return testsupport::calcLine(factor1, opcode, factor2, result) + "\n";
}

// EVAL Value = 'TEXT': the literal in pieces of at most 40 characters as
// written (a quote doubled), cut after a ";" where it can be, one
// continuation line each, so that every line ends by column 80.
inline std::string valueIs(const std::string& text) {
  std::string lines = "     C                   EVAL      Value =\n";
  bool first = true;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = at, written = 0, cut = std::string::npos;
    while (end < text.size() && written + (text[end] == '\'' ? 2 : 1) <= 40) {
      written += text[end] == '\'' ? 2 : 1;
      if (text[end] == ';') cut = end + 1;
      ++end;
    }
    if (end < text.size() && cut != std::string::npos && cut > at) end = cut;
    std::string piece;
    for (char c : text.substr(at, end - at)) piece += c == '\'' ? std::string("''") : std::string(1, c);
    lines += "     C" + std::string(29, ' ') + (first ? "" : "+ ") + "'" + piece + "'\n";
    first = false;
    at = end;
  }
  return lines;
}

// 'PART' SETATR 'ATTRIBUTE' set to the text through the field Value.
inline std::string setText(const std::string& part, const std::string& attribute, const std::string& text) {
  return valueIs(text) + calc("'" + part + "'", "SETATR", "'" + attribute + "'", "Value");
}

inline std::string get(const std::string& part, const std::string& attribute) {
  return calc("'" + part + "'", "GETATR", "'" + attribute + "'", "Value");
}

inline std::string set(const std::string& part, const std::string& attribute, const std::string& value) {
  return calc("'" + part + "'", "SETATR", "'" + attribute + "'", value);
}

inline const char* const kValue = "     D Value           S            256A\n";

// A stand-alone integer field of 10 digits that starts at 0.
inline std::string counter(const std::string& name) {
  std::string line = "     D " + name;
  line.resize(23, ' ');
  return line + "S             10I 0 INZ(0)\n";
}

// SETON LR: the application ends once the subroutine has run.
inline const char* const kEndApplication = "     C                   SETON                                        LR\n";

}  // namespace apprun::testing::rpg
