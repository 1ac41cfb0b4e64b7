// The character escaping of the design's XML form.
#pragma once

#include "platform/classlib/istring.h"

// The XML text of one character: the five entities, the character itself
// for the safe alphabet, else a numeric reference with two hex digits.
IString xmlEscapeChar(char ch);
