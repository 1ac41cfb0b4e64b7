// Text the user typed, on its way into the design's records.
#pragma once

#include <string>

#include "platform/win/exports.h"

// The typed text (UTF-8, as the windows hand it on) in the workstation's
// code page that the records hold, one byte a character, so that columns
// count characters. A character the page has no form for is refused where it
// is typed: false, with the message shown, and `text` left as it was. Text
// that is not UTF-8 is taken to be in the page already.
PLAT_EXPORT bool typedTextForRecords(const char* typed, std::string& text);
