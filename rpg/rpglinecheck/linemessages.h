// Message numbers of the line checker (texts are in the caller's message file).
#pragma once

#include <cstdint>

namespace linemsg {
constexpr std::uint16_t kUnknownSpecification = 88;   // column 6 holds no specification letter
constexpr std::uint16_t kNameNotLeftAdjusted = 95;    // leading blanks before a name
constexpr std::uint16_t kNotADirective = 106;         // "/" in column 7 but no directive word
constexpr std::uint16_t kDirectiveTextAfter = 107;    // text where the directive wants blanks
constexpr std::uint16_t kSpaceCountInvalid = 111;     // /SPACE count not 1-112
constexpr std::uint16_t kLeftParenMissing = 142;      // "(" expected
constexpr std::uint16_t kRightParenMissing = 143;     // ")" expected
constexpr std::uint16_t kConditionExpected = 474;     // [NOT] DEFINED(name) expected
constexpr std::uint16_t kConditionNameMissing = 475;  // /DEFINE, /UNDEFINE without a name
constexpr std::uint16_t kDefinedNameMissing = 476;    // DEFINED() without a name
constexpr std::uint16_t kConditionNameInvalid = 477;  // not a valid condition name
// Token scanner.
constexpr std::uint16_t kNameTooLong = 97;             // a name of more than 4,096 characters
constexpr std::uint16_t kTooManyDigits = 99;           // a numeric literal of more than 30 digits
constexpr std::uint16_t kQuoteMissing = 100;           // character literal without its closing quote
constexpr std::uint16_t kLiteralTooLong = 101;         // character literal of more than 1,024 characters
constexpr std::uint16_t kGraphicQuoteMissing = 117;    // no quote after the shift-in of a graphic literal
constexpr std::uint16_t kGraphicTooLong = 118;         // graphic literal of more than 512 characters
constexpr std::uint16_t kHexTooLong = 126;             // hexadecimal literal of more than 2,048 characters
constexpr std::uint16_t kHexQuoteMissing = 127;
constexpr std::uint16_t kHexOddDigits = 128;
constexpr std::uint16_t kHexNotDigit = 129;
constexpr std::uint16_t kDateQuoteMissing = 130;       // date, time or timestamp literal without its quote
constexpr std::uint16_t kDateLiteralInvalid = 131;
constexpr std::uint16_t kTimeLiteralInvalid = 133;
constexpr std::uint16_t kTimestampLiteralInvalid = 135;
constexpr std::uint16_t kFloatInvalid = 137;           // float out of range or without exponent digits
constexpr std::uint16_t kUcs2QuoteMissing = 353;
constexpr std::uint16_t kUcs2DigitCount = 354;         // not a multiple of 4 digits
constexpr std::uint16_t kUcs2NotDigit = 355;
constexpr std::uint16_t kUcs2TooLong = 356;
constexpr std::uint16_t kQualifierNotAllowed = 452;    // "." in a name where no qualified name may stand
constexpr std::uint16_t kPeriodMisplaced = 453;        // a "." that cannot stand there
constexpr std::uint16_t kGraphicTextAfterContinuation = 481;
constexpr std::uint16_t kGraphicInvalid = 482;         // shift characters or odd length in a graphic literal
constexpr std::uint16_t kShiftInvalid = 483;           // misplaced shift-out or shift-in in a literal
constexpr std::uint16_t kContinuedIntoDirective = 486; // a literal continued onto a directive line
// Keyword areas.
constexpr std::uint16_t kKeywordNeedsParens = 428;     // "(" required after the keyword
constexpr std::uint16_t kKeywordRecovery = 434;        // further text after a keyword error
constexpr std::uint16_t kKeywordTooFewAtEnd = 437;     // area ended before the required parameters
constexpr std::uint16_t kKeywordParamEmpty = 440;      // empty parameter of an unknown keyword
constexpr std::uint16_t kKeywordParamMissing = 441;    // parameter n of the keyword missing
constexpr std::uint16_t kKeywordUnclosedAtEnd = 446;   // area ended before ")"
constexpr std::uint16_t kKeywordParenUnexpected = 456; // ")" where it cannot stand
constexpr std::uint16_t kColonExpected = 144;          // ":" required between parameters
constexpr std::uint16_t kKeywordNameExpected = 427;    // a name that may be a misplaced keyword
}  // namespace linemsg
