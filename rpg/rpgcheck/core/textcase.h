// Case changes of names and texts: letters of the workstation code page
// only, everything else kept.
#pragma once

#include <cctype>
#include <string>

namespace rpgcheck {

inline std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

inline std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The characters @ $ # of names, and the national characters that stand at
// their code points in the job's character set of other countries, as a
// UTF-8 source read in single bytes gives them (Latin-1: £ ¥ § Ä Å Æ Ñ Ö Ø Ü).
inline bool special_name_char(char ch) {
  switch (static_cast<unsigned char>(ch)) {
    case '@': case '$': case '#':
    case 0xA3: case 0xA5: case 0xA7: case 0xC4: case 0xC5: case 0xC6: case 0xD1: case 0xD6: case 0xD8: case 0xDC:
      return true;
    default:
      return false;
  }
}

}  // namespace rpgcheck
