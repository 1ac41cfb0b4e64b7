// BEGACT starts the action subroutine of one event of one part of a window:
// factor 1 names the part, factor 2 the event and the result field the
// window (together the subroutine's name). ENDACT ends it and takes no
// operands. Neither is conditioned or takes an extender, a length or
// resulting indicators.
#include "standins/guirpglinecheck/actions.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "rpg/rpglinecheck/linemessages.h"

namespace guirpg {

namespace linemsg = rlc::linemsg;

namespace {

struct Field {
  int first;  // 1-based columns
  int last;
};
constexpr Field kLevel{7, 8};
constexpr Field kConditioning{9, 11};
constexpr Field kFactor1{12, 25};
constexpr Field kOpcode{26, 35};
constexpr Field kFactor2{36, 49};
constexpr Field kResult{50, 63};
constexpr Field kLength{64, 68};
constexpr Field kDecimals{69, 70};
constexpr Field kIndicators{71, 76};

std::string_view columns(std::string_view line, Field f) {
  const std::size_t from = static_cast<std::size_t>(f.first - 1);
  if (line.size() <= from) return {};
  return line.substr(from, std::min<std::size_t>(line.size() - from, f.last - f.first + 1));
}

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool sameWord(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

Finding at(std::uint16_t number, Field f) {
  return {number, static_cast<std::uint16_t>(f.first - 1), static_cast<std::uint16_t>(f.last - f.first + 1)};
}

// The operation code without its extender, and whether one follows.
std::string_view opcodeWord(std::string_view line, bool* extender) {
  const std::string_view field = trimmed(columns(line, kOpcode));
  const std::size_t paren = field.find('(');
  *extender = paren != std::string_view::npos;
  return *extender ? trimmed(field.substr(0, paren)) : field;
}

// A required name operand: present, left-adjusted, one word.
void checkNameOperand(std::string_view line, Field f, std::uint16_t required, std::uint16_t notName,
                      std::vector<Finding>& out) {
  const std::string_view text = columns(line, f);
  if (blank(text)) {
    out.push_back(at(required, f));
  } else if (text[0] == ' ') {
    out.push_back(at(linemsg::kNameNotLeftAdjusted, f));
  } else if (trimmed(text).find(' ') != std::string_view::npos) {
    out.push_back(at(notName, f));
  }
}

void checkEmpty(std::string_view line, Field f, std::vector<Finding>& out) {
  if (!blank(columns(line, f))) out.push_back(at(linemsg::kDsplyNeedsOperand, f));
}

}  // namespace

ActionCode actionCodeOf(std::string_view line) {
  if (line.size() < static_cast<std::size_t>(kOpcode.first)) return ActionCode::None;
  if (line[5] != 'C' && line[5] != 'c') return ActionCode::None;
  if (line[6] == '*' || line[6] == '/' || line[6] == '+') return ActionCode::None;
  bool extender = false;
  const std::string_view word = opcodeWord(line, &extender);
  if (sameWord(word, "BEGACT")) return ActionCode::Begin;
  if (sameWord(word, "ENDACT")) return ActionCode::End;
  return ActionCode::None;
}

std::vector<Finding> checkActionLine(std::string_view line, ActionCode code) {
  std::vector<Finding> out;
  const std::string_view level = trimmed(columns(line, kLevel));
  if (!level.empty() && !sameWord(level, "SR")) out.push_back(at(linemsg::kLevelOnSubroutine, kLevel));
  if (!blank(columns(line, kConditioning))) out.push_back(at(linemsg::kConditioningNotAllowed, kConditioning));
  if (code == ActionCode::Begin) checkNameOperand(line, kFactor1, linemsg::kFactor1Required, linemsg::kFactor1RequiredInvalid, out);
  else checkEmpty(line, kFactor1, out);
  bool extender = false;
  opcodeWord(line, &extender);
  if (extender) out.push_back(at(linemsg::kNoExtenders, kOpcode));
  if (code == ActionCode::Begin) {
    checkNameOperand(line, kFactor2, linemsg::kFactor2Required, linemsg::kFactor2RequiredInvalid, out);
    checkNameOperand(line, kResult, linemsg::kResultRequired, linemsg::kResultNameInvalid, out);
  } else {
    checkEmpty(line, kFactor2, out);
    checkEmpty(line, kResult, out);
  }
  for (const Field f : {kLength, kDecimals, kIndicators}) checkEmpty(line, f, out);
  return out;
}

}  // namespace guirpg
