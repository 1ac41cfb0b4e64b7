// The number format page of entry fields, subfile entry fields and static
// texts: no editing, an edit code with its parameter, or an edit word with
// its currency symbol and separators; the output currency symbol; a sample
// value formatted as the part would show it, and (entry fields) how the
// referenced database field is formatted.
#pragma once

#include <memory>
#include <string>

#include "gui/kapenb/notebook.h"
#include "platform/win/exports.h"

namespace kapenb {

// The sample input of a field: length nines, the decimal separator before
// the last `decimals` of them.
PLAT_TEST_EXPORT std::string formatSampleInput(unsigned short length, unsigned short decimals, char separator);
// The edit word the edit word kind starts with: length blanks (the
// separator before the last `decimals`), in quotes.
PLAT_TEST_EXPORT std::string defaultEditWord(unsigned short length, unsigned short decimals, char separator);

std::unique_ptr<PageDialog> makeFormatPage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
