// Turning a constant into a named field: the constant's text is read as a
// sample of the field it stands for (a pattern such as +9(7,2), a
// floating-point literal, an edited number, a date, or any other text).
#pragma once

#include <string>

#include "forms/formmodel/nodes.h"

namespace convert {

// The field kind plus one of a pattern "+u(l[,d])[E|D]" (9 character, 10
// numeric, 11 floating single, 12 floating double), with its length,
// decimals and usage; 0 when the text is no pattern.
int parseFieldPattern(const std::string& text, unsigned& length, unsigned& decimals, char& usage, bool printer);
// 1 for a floating-point literal with an exponent (1.5E3, -2D-4).
int isFloatLiteral(const std::string& text, char decimalSymbol);
// The edit code an edited number's sample shows ("1,234.56-" J), or blank.
char editCodeOfSample(const std::string& text);
// Y for a date sample (12/31/99), or blank.
char dateEditCodeOfSample(const std::string& text);

}  // namespace convert

// A text constant's text: its DFT parameter without the quotes (doubled
// quotes single); empty when it has none.
std::string constantText(ND_Field* constant);

// Makes the constant a named field from its text; 1 when it became one, 0
// when nothing changed (not a text constant, or a pattern that does not
// fit where the constant stands).
int convertStringToField(ND_Field* constant);
