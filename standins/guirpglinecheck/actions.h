// The operations GUI-application RPG adds to the RPG it shares: the action
// subroutine lines (operation code BEGACT or ENDACT in columns 26-35) and the
// part attribute lines (SETATR, GETATR).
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

enum class AttributeCode { None, Set, Get };

// SETATR or GETATR when the line is a calculation line with that operation
// code (an extender too); None otherwise.
AttributeCode attributeCodeOf(std::string_view line);

// The faults of a SETATR or GETATR line.
std::vector<Finding> checkAttributeLine(std::string_view line, AttributeCode code);

}  // namespace guirpg
