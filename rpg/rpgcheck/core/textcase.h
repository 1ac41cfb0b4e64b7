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

}  // namespace rpgcheck
