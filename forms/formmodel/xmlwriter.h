// The character escaping of the design's XML form.
#pragma once

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

// The XML text of one character: the five entities, the character itself
// for the safe alphabet, else a numeric reference with two hex digits.
PLAT_TEST_EXPORT IString xmlEscapeChar(char ch);
