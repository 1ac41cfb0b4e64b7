// Text the user typed, on its way into the design's records.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/exports.h"

// The typed text (UTF-8, as the windows hand it on) in the workstation's
// code page that the records hold, one byte a character, so that columns
// count characters. A character the page has no form for is refused where it
// is typed: false, with the message shown, and `text` left as it was. Text
// that is not UTF-8, or that holds the records' shift-out marker, is taken
// to be in the page already.
PLAT_EXPORT bool typedTextForRecords(const char* typed, std::string& text);

// A text a window shows (UTF-8) that holds double-byte characters, in the
// records' form: every character in the workstation's page, its double-byte
// runs between the shift markers (as textForWindows shows them). A text
// without a double-byte character, or with one that neither page has, comes
// back as it was given (typedTextForRecords then takes or refuses it).
PLAT_EXPORT std::string doubleByteRunsForRecords(const std::string& shown);

// One typed character (UTF-8) in the records' form: a byte of the
// workstation's code page, or (`doubleByte` set) the two bytes of a
// character of its double-byte page, without the shift markers. A
// character neither page has is refused as typedTextForRecords refuses.
PLAT_EXPORT bool typedCharacterForRecords(const std::string& typed, std::string& key, bool& doubleByte);

// A text of the records as the windows show it (UTF-8): a character of the
// workstation's code page as its own, a double-byte run by its characters.
// With `markersAsBlanks` each shift marker stands as a blank, as it takes a
// column on the host. A text that is UTF-8 throughout and has no double-byte
// run (one typed but not yet taken into the records) is shown as it is.
PLAT_EXPORT std::string textForWindows(std::string_view held, bool markersAsBlanks = false);
