// The characters of a design text: single-byte characters and the runs of
// double-byte characters between the shift markers 0x1E and 0x1F.
#pragma once

#include <string>
#include <vector>

#include "platform/win/exports.h"

namespace textclass {

enum Class : int { singleByte = 0, leadByte = 1, trailByte = 2, shiftOut = 3, shiftIn = 4 };

// The class of the text's k-th character, counted from 1; single-byte for
// position 0 and past the end.
PLAT_TEST_EXPORT int at(const std::string& text, int k);

// The column separators of a text of n characters: n + 1 "|", blank at
// each double-byte character's first byte (no line between its two bytes).
// Character k (from 1) is the line at the right edge of text character k.
PLAT_TEST_EXPORT std::string separators(const std::string& text);

// The text as the cells that draw it, each cell's character in UTF-8: a
// text that is UTF-8 throughout (and holds no shift markers) one cell per
// character; any other text, in the records' form, one cell per byte: a
// byte of the workstation's code page as its character, a double-byte
// run's markers as blanks and each of its characters on its first cell
// (the second left empty), bytes the double-byte page has no character
// for as they are.
PLAT_TEST_EXPORT std::vector<std::string> cells(const std::string& text);
// The cells joined: the text as the window system shows it.
PLAT_TEST_EXPORT std::string shown(const std::string& text);

}  // namespace textclass
