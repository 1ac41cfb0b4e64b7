// The DDS message numbers that the printer-file scanner reports.
#pragma once

namespace prtmsg {

// Reference field while no host can be asked.
constexpr unsigned long kMsgHostNotAvailable = 95;
// DFNCHR literal: a digit that is not hexadecimal, or an odd count.
constexpr unsigned long kMsgBadHex = 5202;
// DFNCHR: a character code without its definition.
constexpr unsigned long kMsgCodeWithoutDefinition = 5204;
// DFNCHR: a definition without its character code.
constexpr unsigned long kMsgDefinitionWithoutCode = 5206;
// Option indicators condition nothing (file with INDARA).
constexpr unsigned long kMsgIndicatorsUnusedIndara = 5208;
// The source holds no record format.
constexpr unsigned long kMsgNoRecord = 5234;
// Record name equals the source member's name.
constexpr unsigned long kMsgRecordNameIsMember = 5235;
// Duplicate record name.
constexpr unsigned long kMsgDuplicateRecord = 5236;
// Duplicate field name.
constexpr unsigned long kMsgDuplicateField = 5237;
// Required length, line or position missing.
constexpr unsigned long kMsgMissingEntry = 7401;
// Position 0.
constexpr unsigned long kMsgZero = 7402;
// Negative position.
constexpr unsigned long kMsgNegative = 7403;
// Position without a line.
constexpr unsigned long kMsgPositionWithoutLine = 7406;
// Character not valid at the marked place.
constexpr unsigned long kMsgBadCharacter = 7410;
// Relative position with a line.
constexpr unsigned long kMsgRelativeWithLine = 7411;
// Column 18 not blank.
constexpr unsigned long kMsgColumn18 = 7415;
// Statement before the first record statement.
constexpr unsigned long kMsgNoRecordStatement = 7420;
// Two signs, or a sign without digits.
constexpr unsigned long kMsgTwoSigns = 7421;
// Number not right-aligned.
constexpr unsigned long kMsgNotRightAligned = 7422;
// Option indicators condition nothing.
constexpr unsigned long kMsgIndicatorsUnused = 7428;
// Conditioning or positional entry on a record statement.
constexpr unsigned long kMsgEntryOnRecord = 7438;
// Keyword name longer than 10 characters.
constexpr unsigned long kMsgNameTooLong = 7482;
// Keyword not valid.
constexpr unsigned long kMsgUnknownKeyword = 7484;
// Keyword or value not allowed at this level.
constexpr unsigned long kMsgLevel = 7486;
// Keyword may not be conditioned by option indicators.
constexpr unsigned long kMsgNoIndicators = 7488;
// Keyword given more than once.
constexpr unsigned long kMsgOnce = 7492;
// Value not valid for the keyword.
constexpr unsigned long kMsgValue = 7494;
// Required parameter missing.
constexpr unsigned long kMsgMissingParm = 7498;
// Closing parenthesis missing.
constexpr unsigned long kMsgMissingParen = 7502;
// Parameter list missing.
constexpr unsigned long kMsgListMissing = 7504;
// Literal not closed.
constexpr unsigned long kMsgUnclosedLiteral = 7508;
// Wrong kind of value.
constexpr unsigned long kMsgValueKind = 7510;
// Empty parameter.
constexpr unsigned long kMsgEmpty = 7512;
// List without closing parenthesis.
constexpr unsigned long kMsgNoCloseParen = 7514;
// Too many parameters.
constexpr unsigned long kMsgTooMany = 7516;
// Value given twice.
constexpr unsigned long kMsgTwice = 7518;
// Keyword ignored because of its errors.
constexpr unsigned long kMsgIgnored = 7520;
// Character after a closing apostrophe.
constexpr unsigned long kMsgAfterApostrophe = 7524;
// Value of the wrong length.
constexpr unsigned long kMsgWrongLength = 7534;
// Keyword not allowed for the usage or field kind.
constexpr unsigned long kMsgUsage = 7552;
// Keyword not allowed for the data type.
constexpr unsigned long kMsgDataType = 7554;
// Number out of range.
constexpr unsigned long kMsgRange = 7556;
// A character directly after a literal.
constexpr unsigned long kMsgBlankAfterLiteral = 7558;
// Keyword needs a reference field.
constexpr unsigned long kMsgNeedsReference = 7593;
// Empty literal.
constexpr unsigned long kMsgEmptyLiteral = 7604;
// Keyword in error puts its field or record in error.
constexpr unsigned long kMsgKeywordInError = 7616;
// Relative position without a usable previous field.
constexpr unsigned long kMsgRelativeWithoutPrevious = 7829;
// DFNLIN line leaves the page.
constexpr unsigned long kMsgOffPage = 7842;
// Conditioned field in error (file with INDARA).
constexpr unsigned long kMsgIndicatorsOnErrorFieldIndara = 7892;
// COLOR(WHT).
constexpr unsigned long kMsgWhite = 8027;
// *AST without CODE3OF9.
constexpr unsigned long kMsgAsteriskWithoutCode39 = 8105;
// *NOAST without CODE3OF9.
constexpr unsigned long kMsgNoAsteriskWithoutCode39 = 8106;
// Conflicting bar code options.
constexpr unsigned long kMsgConflict = 8112;
// Malformed parenthesized value.
constexpr unsigned long kMsgBadDecimal = 8144;

}  // namespace prtmsg
