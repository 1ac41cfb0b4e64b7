// Case changes of names and texts: letters of the workstation code page
// only, everything else kept; and the shift characters of double-byte text.
#pragma once

#include <array>
#include <cctype>
#include <cstring>
#include <string>

namespace rpgcheck {

// The character classes of the process's code page, read once: a table
// look-up in place of a call for every character of a source.
struct CharClasses {
  std::array<char, 256> upper{};
  std::array<bool, 256> alpha{};
  CharClasses() {
    for (int c = 0; c < 256; ++c) {
      upper[static_cast<std::size_t>(c)] = static_cast<char>(std::toupper(c));
      alpha[static_cast<std::size_t>(c)] = std::isalpha(c) != 0;
    }
  }
};
inline const CharClasses& char_classes() {
  static const CharClasses classes;
  return classes;
}
inline char upper_char(char c) { return char_classes().upper[static_cast<unsigned char>(c)]; }
inline bool alpha_char(char c) { return char_classes().alpha[static_cast<unsigned char>(c)]; }

inline std::string upper(std::string text) {
  const CharClasses& classes = char_classes();
  for (char& c : text) c = classes.upper[static_cast<unsigned char>(c)];
  return text;
}

// The shift characters round a double-byte section: shift-out 0x0E and
// shift-in 0x0F as a source line holds them, 0x1E and 0x1F as a stored text
// does.
inline bool is_shift_out(unsigned char c) { return c == 0x0E || c == 0x1E; }
inline bool is_shift_in(unsigned char c) { return c == 0x0F || c == 0x1F; }
inline bool is_shift_char(unsigned char c) { return is_shift_out(c) || is_shift_in(c); }

inline std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The host system's characters for @ $ # (of the first run's system),
// translated once per process; with the scanner set-up.
const char* host_national_chars();

// The host's national characters of names, the characters @ $ #, and the
// national characters that stand at their code points in the job's character
// set of other countries, as a UTF-8 source read in single bytes gives them
// (Latin-1: £ ¥ § Ä Å Æ Ñ Ö Ø Ü).
inline bool special_name_char(char ch) {
  if (ch != 0 && std::strchr(host_national_chars(), ch) != nullptr) return true;
  switch (static_cast<unsigned char>(ch)) {
    case '@': case '$': case '#':
    case 0xA3: case 0xA5: case 0xA7: case 0xC4: case 0xC5: case 0xC6: case 0xD1: case 0xD6: case 0xD8: case 0xDC:
      return true;
    default:
      return false;
  }
}

}  // namespace rpgcheck
