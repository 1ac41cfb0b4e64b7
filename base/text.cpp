/*
 * Trims, converts, matches and copies text byte by byte, keeping nothing between calls.
 */
#include "base/text.h"

#include <cctype>
#include <cstring>

namespace toolbase {

std::string strip(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && isWhite(s[b])) ++b;
  while (e > b && isWhite(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string withBackslashes(std::string s) {
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

std::string upper(std::string_view s) {
  std::string r(s);
  // toupper is undefined for negative values other than EOF, so a char above 127 must become
  // unsigned first.
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

bool matchesPattern(std::string_view text, std::string_view pattern) {
  // Greedy match with one back-track point for the last "*" seen.
  std::size_t t = 0, p = 0, starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starT = t;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++t;
      ++p;
    } else if (starP != std::string_view::npos) {
      // The last star takes one more character and the rest is tried again: for "abbc" and "a*bc",
      // the star first takes nothing, then "b".
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool copyToBuffer(std::string_view text, char* buffer, unsigned short size) {
  if (!buffer || size == 0) return false;
  buffer[0] = '\0';
  // Equal length fails too, as the NUL needs a byte: size 4 holds at most 3 characters.
  if (text.size() >= size) return false;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return true;
}

}  // namespace toolbase
