// Turning a constant into a named field: the constant's text is read as a
// sample of the field it stands for (a pattern such as +9(7,2), a
// floating-point literal, an edited number, a date, or any other text).
#pragma once

#include <string>

#include "forms/formworkspace/nodes.h"
#include "platform/win/exports.h"

namespace convert {

// The field kind plus one of a pattern "+u(l[,d])[E|D]" (9 character, 10
// numeric, 11 floating single, 12 floating double), with its length,
// decimals and usage; 0 when the text is no pattern.
PLAT_TEST_EXPORT int parseFieldPattern(const std::string& text, unsigned& length, unsigned& decimals, char& usage,
                                       bool printer);
// 1 for a floating-point literal with an exponent (1.5E3, -2D-4).
PLAT_TEST_EXPORT int isFloatLiteral(const std::string& text, char decimalSymbol);
// The edit code an edited number's sample shows ("1,234.56-" J), or blank.
PLAT_TEST_EXPORT char editCodeOfSample(const std::string& text);
// Y for a date sample (12/31/99), or blank.
PLAT_TEST_EXPORT char dateEditCodeOfSample(const std::string& text);
// The edit word a sample shows ("   -  -    " for 999-99-9999): digits
// become blanks, the characters around them are kept; 1 when it is not
// empty.
int editWordOfSample(const std::string& text, std::string& word);
// How a sample is edited: an edit code letter, or an edit word; empty with
// result 1 for plain digits, empty with result 0 when nothing fits.
PLAT_TEST_EXPORT int editingOfSample(const std::string& text, std::string& editing);

// Helpers for a numeric or floating sample typed over a field.
// 1 when the text holds no digit.
int hasNoDigits(const char* text);
// Rebuilds a numeric sample as digits (other characters become `fill`),
// the decimal symbol where the decimals start and a trailing "-" for a
// signed value; its length and decimals. 0 when a character other than a
// digit or blank had to be replaced.
int normaliseNumericSample(std::string& text, unsigned& length, unsigned& decimals, char fill, char decimalSymbol);
// Rebuilds a floating-point sample (blanks of the digits become `fill`, the
// exponent letter E or D); its digits, decimals and precision. 0 when the
// text is no floating-point sample.
int normaliseFloatSample(std::string& text, unsigned& digits, unsigned& decimals, int& doublePrecision, char fill,
                         char decimalSymbol);
// Edits the field text by its field's edit code or edit word; the display
// length.
int applyEditKeywords(ND_Fldtext* fieldText);

}  // namespace convert

// A text constant's text: its DFT parameter without the quotes (doubled
// quotes single); empty when it has none.
PLAT_TEST_EXPORT std::string constantText(ND_Field* constant);

// The four ways a constant becomes a named field, each giving it a
// generated name: a character field of the sample's length; a floating
// field (a character one, with message 24095, from 18 digits on); a field
// of a parsed pattern; a numeric field edited by `editing` (an edit code
// letter, an edit word, or nothing). Each returns 1.
int convertToCharacterField(ND_Field* field, const std::string& sample);
int convertToFloatField(ND_Field* field, const std::string& sample);
int convertToPatternField(ND_Field* field, unsigned length, unsigned decimals, char usage, FldTypes kind);
int convertToEditedNumericField(ND_Field* field, const std::string& sample, const std::string& editing);

// Makes the constant a named field from its text; 1 when it became one, 0
// when nothing changed (not a text constant, or a pattern that does not
// fit where the constant stands).
int convertStringToField(ND_Field* constant);
