// Small text helpers shared by the utilities. The public interfaces speak
// IString; the work inside is done on std::string.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/toolbase.h"
#include "platform/win/exports.h"

namespace toolbase {

inline std::string str(const IString& s) { return std::string(s.c_str(), s.length()); }
inline IString istr(std::string_view s) { return IString(std::string(s)); }

inline bool isWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// White space removed at both ends.
PLAT_EXPORT std::string strip(std::string_view s);
PLAT_EXPORT std::string upper(std::string_view s);
// Every "/" turned into "\\" (the form the settings store keeps paths in).
PLAT_EXPORT std::string withBackslashes(std::string s);

// "*" any run of characters (also none), "?" exactly one; case counts.
bool matchesPattern(std::string_view text, std::string_view pattern);

// Splits a command line into arguments as the system does: blank-separated
// words; a word that starts with a double quote runs to the next single
// double quote, with "" inside standing for one. keepQuotes gives a quoted
// argument back in its quotes (inner quotes doubled again).
PLAT_EXPORT std::vector<std::string> splitArguments(std::string_view line, bool keepQuotes);

// Copies text into a caller's buffer of `size` bytes; false (buffer emptied)
// when it does not fit with its NUL.
bool copyToBuffer(std::string_view text, char* buffer, unsigned short size);

}  // namespace toolbase
