// Lines of a program source as the designer's templates write them and a
// user types them: fixed-form calculation specifications.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/testsupport/rpglines.h"

using testsupport::calcLine;

// The text of an action subroutine's BEGACT line from its part on, as the
// editor shows it: a part longer than factor 1 shifts the rest on, one
// blank after it.
inline std::string actionLine(const std::string& part, const std::string& event, const std::string& window) {
  std::string line = part.size() <= 14 ? part + std::string(14 - part.size(), ' ') : part + " ";
  std::string eventField = event;
  if (eventField.size() < 14) eventField.resize(14, ' ');
  return line + "BEGACT    " + eventField + window;
}

// The script's keys that type the lines in the editor, each on a new line
// after the cursor's.
inline std::string typed(std::initializer_list<std::string> lines) {
  std::string keys;
  for (const std::string& line : lines) keys += "key Enter\ntype " + line + "\n";
  return keys;
}
