// Small helpers that the keyword and field checks share: the marks they leave
// on keyword, parameter and field records, the attribute questions they ask of
// a field, and the numbers of the DDS messages they report.
#pragma once

#include <cstring>

#include "forms/formmodel/nodes.h"

namespace ddscheck {

// DDS messages reported or returned by the keyword and field checks.
constexpr unsigned kMsgNoHostToAsk = 95;             // the file has no host to ask
constexpr unsigned kMsgSevereNodeMemory = 28;        // severe: the host request failed for good
constexpr unsigned kMsgApostropheOnlyAtEnd = 5131;
constexpr unsigned kMsgBadHexLiteral = 5202;
constexpr unsigned kMsgRangeLowNotBelowHigh = 5239;
constexpr unsigned kMsgValueLongerThanField = 5240;
constexpr unsigned kMsgValueRepeated = 5241;
constexpr unsigned kMsgKeywordNeedsNoDecimals = 5242;
constexpr unsigned kMsgKeywordNeedsDecimals = 5243;
constexpr unsigned kMsgValueNotForNumericType = 5244;
constexpr unsigned kMsgValueNotForCharType = 5245;
constexpr unsigned kMsgDecimalsCut = 5253;
constexpr unsigned kMsgGraphicNotForCharType = 5255;
constexpr unsigned kMsgHexNotForDbcsType = 5259;
constexpr unsigned kMsgDefaultTooManyDigits = 5261;
constexpr unsigned kMsgTextOver50 = 5262;
constexpr unsigned kMsgGraphicMismatch = 5715;
constexpr unsigned kMsgPlusNotAllowed = 7410;
constexpr unsigned kMsgChoiceNumberRange = 7453;
constexpr unsigned kMsgWrongLevel = 7486;
constexpr unsigned kMsgKeywordTwice = 7492;
constexpr unsigned kMsgValueNotAllowed = 7494;
constexpr unsigned kMsgParameterMissing = 7498;
constexpr unsigned kMsgSignInsideNumber = 7506;
constexpr unsigned kMsgUnclosedLiteral = 7508;
constexpr unsigned kMsgWrongValueKind = 7510;
constexpr unsigned kMsgEmptyParameter = 7512;
constexpr unsigned kMsgStatementEnded = 7514;
constexpr unsigned kMsgParameterTooMany = 7516;
constexpr unsigned kMsgValueTwice = 7518;
constexpr unsigned kMsgKeywordIgnored = 7520;
constexpr unsigned kMsgCharAfterApostrophe = 7524;
constexpr unsigned kMsgEditWordLength = 7528;
constexpr unsigned kMsgTooLong = 7534;
constexpr unsigned kMsgEditCodeTakesNoOption = 7536;
constexpr unsigned kMsgValueKindsDiffer = 7546;
constexpr unsigned kMsgDefaultTooLong = 7548;
constexpr unsigned kMsgUsageNotAllowed = 7552;
constexpr unsigned kMsgTypeNotAllowed = 7554;
constexpr unsigned kMsgAllocatedLengthTooLarge = 7555;
constexpr unsigned kMsgNumberRange = 7556;
constexpr unsigned kMsgEditCodeLength = 7560;
constexpr unsigned kMsgEditCodeOption = 7598;
constexpr unsigned kMsgTwoSeparators = 7602;
constexpr unsigned kMsgEmptyLiteral = 7604;
constexpr unsigned kMsgBadResponseIndicator = 7606;
constexpr unsigned kMsgLineNumberRange = 7629;
constexpr unsigned kMsgDisplaySizeValue = 7634;
constexpr unsigned kMsgFloatLength = 7635;
constexpr unsigned kMsgDisplaySizeNotNumber = 7638;
constexpr unsigned kMsgUnbalancedShift = 7672;
constexpr unsigned kMsgDbcsMismatch = 7678;
constexpr unsigned kMsgShiftWithDecimals = 7696;
constexpr unsigned kMsgVneTooLong = 7725;
constexpr unsigned kMsgSflmsgrcdDigits = 7847;
constexpr unsigned kMsgBeyondPage = 7868;
constexpr unsigned kMsgVarlenNeedsPhysicalChar = 7928;
constexpr unsigned kMsgAllocatedLengthForType = 7931;
constexpr unsigned kMsgTypeNeedsOther = 7950;
constexpr unsigned kMsgBadCompFieldName = 7969;
constexpr unsigned kMsgPositionNumberRange = 8101;
constexpr unsigned kMsgHexByteTooLarge = 8113;
constexpr unsigned kMsgStraySlash = 8120;
constexpr unsigned kMsgTwoSlashes = 8122;
constexpr unsigned kMsgBadDecimalChar = 8144;
constexpr unsigned kMsgBadEditCode = 8163;

// Shift-out and shift-in bytes around double-byte text inside the compiler.
constexpr char kShiftOut = 0x1E;
constexpr char kShiftIn = 0x1F;

// Node marks. "In error" always brings "kept" with it; "kept" alone marks a
// node whose problem was reported but which stays usable.
inline void markInError(void* node) {
  static_cast<anynode*>(node)->nodeFlags |= ND_IN_ERROR | ND_KEPT;
}
inline void markKept(void* node) {
  auto* n = static_cast<anynode*>(node);
  if (!(n->nodeFlags & ND_IN_ERROR)) n->nodeFlags |= ND_KEPT;
}
inline bool isInError(const void* node) {
  return static_cast<const anynode*>(node)->nodeFlags & ND_IN_ERROR;
}
inline bool isDropped(const void* node) {
  return static_cast<const anynode*>(node)->nodeFlags & ND_DROPPED;
}
// A keyword or parameter that the checks pass over: dropped, inherited or in error.
inline bool isSkippedByChecks(const void* node) {
  return static_cast<const anynode*>(node)->nodeFlags & (ND_DROPPED | ND_CHAIN_END | ND_IN_ERROR);
}

// Field attributes as the checks read them. The working copy of each marker
// pair is the one the checks read; both are written together.
inline char fieldType(const ND_Field* f) { return f ? f->fieldShiftChar : 0; }
inline char lengthMark(const ND_Field* f) { return f ? f->lenMark[1] : ' '; }
inline char decimalMark(const ND_Field* f) { return f ? f->decMark[1] : ' '; }
inline bool lengthExplicit(const ND_Field* f) { return lengthMark(f) == '='; }
inline bool decimalsExplicit(const ND_Field* f) { return decimalMark(f) == '='; }
// A field with decimal positions: its decimal marker is neither blank nor invalid.
inline bool hasDecimals(const ND_Field* f) {
  const char m = decimalMark(f);
  return m != ' ' && m != 0 && m != 'I';
}
inline void setLengthMarks(ND_Field* f, char mark) { f->lenMark[0] = f->lenMark[1] = mark; }
inline void setDecimalMarks(ND_Field* f, char mark) { f->decMark[0] = f->decMark[1] = mark; }
inline bool isConstantField(const ND_Field* f) {
  return f && (f->constMarks & FMK_CONSTANT);
}
inline bool typeIn(char type, const char* set) {
  return type != 0 && std::strchr(set, type) != nullptr;
}

}  // namespace ddscheck
