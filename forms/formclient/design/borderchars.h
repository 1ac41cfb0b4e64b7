// The characters a window's border and a menu bar's separator line are
// drawn with, and the menu bar's choice of a separator line at all.
#pragma once

#include <string>

#include "forms/formmodel/formmodel.h"
#include "platform/win/exports.h"

class DesignGraphic;

namespace borderchars {
// The border of a window without characters of its own once one of them
// is given: top left, top, top right, left, right, bottom left, bottom,
// bottom right.
inline constexpr char kDefaultBorder[] = "...:::.:";
// The separator line's character where the menu bar gives none.
inline constexpr char kDefaultSeparator = '-';
}  // namespace borderchars

// 0 when the keyword chain's MNUBAR has *NOSEPARATOR, else 1.
PLAT_TEST_EXPORT int menuBarHasSeparator(ND_Keyword* chain);
// The menu field a menu bar record's separator keyword belongs to: its
// first field with choices, else its first field; null for none.
ND_Field* firstMenuField(ND_Record* menuBar);
// The character the menu bar's separator line is drawn with, and with
// `color` its colour code (left alone when the menu bar gives none).
PLAT_TEST_EXPORT char menuBarSeparatorCharacter(ND_Record* menuBar, short* color = nullptr);
// Gives a window record's border the character at the index (0 to 7, in
// the order of kDefaultBorder), or a menu bar record its separator's
// character (the index is not looked at): the character of the keyword's
// *CHAR value is replaced, and the keyword is told as changed; a keyword
// or a value not there yet is made. 0 for any other record, an index out
// of range or a character that cannot be a border's.
int setBorderCharacter(ND_Record* record, int index, char c);
// Makes the border keyword of the record (WDWBORDER, or MNUBARSEP on a menu
// bar's first menu field) with a `parameter` value holding one
// sub-parameter of `subKind` with the quoted text; null when the record has
// no place for it.
ND_Keyword* createBorderKeyword(ND_Record* record, tokens parameter, par_type subKind, const std::string& quoted);
// The index of the border character a cell of a window's border ring shows
// (as setBorderCharacter counts), -1 for a cell off the ring.
PLAT_TEST_EXPORT int borderCharacterIndex(const DesignGraphic& border, int row, int col);
// The same for a window's outer rectangle (its border ring).
int borderCharacterIndex(const RECTRC& ring, int row, int col);
