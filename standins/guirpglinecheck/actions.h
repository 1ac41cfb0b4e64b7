// The action subroutine lines of GUI-application RPG: a calculation line
// whose operation code (columns 26-35) is BEGACT or ENDACT.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace guirpg {

enum class ActionCode { None, Begin, End };

// BEGACT or ENDACT when the line is a calculation line (not a comment) with
// that operation code, alone or with an extender; None otherwise.
ActionCode actionCodeOf(std::string_view line);

struct Finding {
  std::uint16_t number;  // message number, as rpglinecheck numbers its messages
  std::uint16_t start;   // 0-based column
  std::uint16_t length;
};

// The faults of an action line (actionCodeOf(line) != None).
std::vector<Finding> checkActionLine(std::string_view line, ActionCode code);

}  // namespace guirpg
