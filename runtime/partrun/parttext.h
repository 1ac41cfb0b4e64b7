// Small text helpers of the menu and subfile parts.
#pragma once

#include <cstring>
#include <string>

#include "platform/classlib/istring.h"

namespace partrun {

// True when `name` is `wanted`, whole and with regard to case.
inline bool isNamed(const char* name, const char* wanted) { return name && std::strcmp(name, wanted) == 0; }

// The text without white space at either end.
inline std::string strippedText(const IString& text) {
  const std::string& s = text.str();
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// True when the stripped text is a message reference ("*...").
inline bool isMessageReference(const IString& text) {
  std::string s = strippedText(text);
  return !s.empty() && s[0] == '*';
}

}  // namespace partrun
