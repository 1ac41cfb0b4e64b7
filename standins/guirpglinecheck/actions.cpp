// BEGACT starts the action subroutine of one event of one part of a window:
// factor 1 names the part, factor 2 the event and the result field the
// window (together the subroutine's name, the fields joined by "+"; the
// event and the window may be left out from the end). ENDACT ends it and takes no
// operands. Neither is conditioned or takes an extender, a length or
// resulting indicators.
//
// SETATR sets an attribute of a part, GETATR reads one: factor 1 names the
// part and factor 2 the attribute, each a quoted name or a field; the
// result field holds SETATR's value (a field or a literal) or GETATR's
// receiving field, which the line may define with a length. Both may be
// conditioned; neither takes an extender or resulting indicators.
#include "standins/guirpglinecheck/actions.h"

#include "rpg/rpglinecheck/linemessages.h"
#include "standins/guirpglinecheck/columns.h"

namespace guirpg {

namespace linemsg = rlc::linemsg;

namespace {

using namespace columns;

// A required name operand: present, left-adjusted, one word.
void checkNameOperand(std::string_view line, Field f, std::uint16_t required, std::uint16_t notName,
                      std::vector<Finding>& out) {
  const std::string_view text = of(line, f);
  if (blank(text)) {
    out.push_back(at(required, f));
  } else if (text[0] == ' ') {
    out.push_back(at(linemsg::kNameNotLeftAdjusted, f));
  } else if (trimmed(text).find(' ') != std::string_view::npos) {
    out.push_back(at(notName, f));
  }
}

// A quoted literal that closes at its end.
bool closedLiteral(std::string_view text) {
  return text.size() >= 2 && text.front() == '\'' && text.back() == '\'';
}

// A part, attribute or value operand: a field name, or a literal that
// closes (a value literal may hold blanks).
void checkAttributeOperand(std::string_view line, Field f, std::uint16_t required, std::uint16_t notName,
                           bool valueLiteral, std::vector<Finding>& out) {
  const std::string_view text = of(line, f);
  const std::string_view word = trimmed(text);
  if (!word.empty() && text[0] != ' ' && word.front() == '\'') {
    if (!closedLiteral(word) || (!valueLiteral && word.find(' ') != std::string_view::npos))
      out.push_back(at(notName, f));
    return;
  }
  checkNameOperand(line, f, required, notName, out);
}

void checkEmpty(std::string_view line, Field f, std::vector<Finding>& out) {
  if (!blank(of(line, f))) out.push_back(at(linemsg::kDsplyNeedsOperand, f));
}

}  // namespace

ActionCode actionCodeOf(std::string_view line) {
  if (line.size() < static_cast<std::size_t>(kOpcode.first) || !isCalculation(line)) return ActionCode::None;
  bool extender = false;
  const std::string_view word = opcodeWord(line, &extender);
  if (sameWord(word, "BEGACT")) return ActionCode::Begin;
  if (sameWord(word, "ENDACT")) return ActionCode::End;
  return ActionCode::None;
}

std::vector<Finding> checkActionLine(std::string_view line, ActionCode code) {
  std::vector<Finding> out;
  const std::string_view level = trimmed(of(line, kLevel));
  if (!level.empty() && !sameWord(level, "SR")) out.push_back(at(linemsg::kLevelOnSubroutine, kLevel));
  if (!blank(of(line, kConditioning))) out.push_back(at(linemsg::kConditioningNotAllowed, kConditioning));
  if (code == ActionCode::Begin) checkNameOperand(line, kFactor1, linemsg::kFactor1Required, linemsg::kFactor1RequiredInvalid, out);
  else checkEmpty(line, kFactor1, out);
  bool extender = false;
  opcodeWord(line, &extender);
  if (extender) out.push_back(at(linemsg::kNoExtenders, kOpcode));
  if (code == ActionCode::Begin) {
    // The name's empty fields stand at its end: a window needs its event.
    const bool window = !blank(of(line, kResult));
    if (window || !blank(of(line, kFactor2)))
      checkNameOperand(line, kFactor2, linemsg::kFactor2Required, linemsg::kFactor2RequiredInvalid, out);
    if (window) checkNameOperand(line, kResult, linemsg::kResultRequired, linemsg::kResultNameInvalid, out);
  } else {
    checkEmpty(line, kFactor2, out);
    checkEmpty(line, kResult, out);
  }
  for (const Field f : {kLength, kDecimals, kIndicators}) checkEmpty(line, f, out);
  return out;
}

AttributeCode attributeCodeOf(std::string_view line) {
  if (line.size() < static_cast<std::size_t>(kOpcode.first) || !isCalculation(line)) return AttributeCode::None;
  bool extender = false;
  const std::string_view word = opcodeWord(line, &extender);
  if (sameWord(word, "SETATR")) return AttributeCode::Set;
  if (sameWord(word, "GETATR")) return AttributeCode::Get;
  return AttributeCode::None;
}

std::vector<Finding> checkAttributeLine(std::string_view line, AttributeCode code) {
  std::vector<Finding> out;
  checkAttributeOperand(line, kFactor1, linemsg::kFactor1Required, linemsg::kFactor1RequiredInvalid, false, out);
  bool extender = false;
  opcodeWord(line, &extender);
  if (extender) out.push_back(at(linemsg::kNoExtenders, kOpcode));
  checkAttributeOperand(line, kFactor2, linemsg::kFactor2Required, linemsg::kFactor2RequiredInvalid, false, out);
  const std::string_view result = trimmed(of(line, kResult));
  if (code == AttributeCode::Get && !result.empty() && result.front() == '\'')
    out.push_back(at(linemsg::kResultNameInvalid, kResult));
  else
    checkAttributeOperand(line, kResult, linemsg::kResultRequired, linemsg::kResultNameInvalid,
                          code == AttributeCode::Set, out);
  if (code == AttributeCode::Set)
    for (const Field f : {kLength, kDecimals}) checkEmpty(line, f, out);
  checkEmpty(line, kIndicators, out);
  return out;
}

}  // namespace guirpg
