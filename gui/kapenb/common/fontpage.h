// The font page: each font area of a part takes the default font or a font
// of its own, chosen in the platform's font dialog; every change is written
// to the part and its live control at once.
#pragma once

#include <memory>
#include <string>

#include "gui/kapenb/notebook.h"
#include "platform/win/exports.h"

namespace kapenb {

// The font as the page's font text shows it: "size . face".
PLAT_TEST_EXPORT std::string fontText(unsigned long pointSize, const std::string& face);

std::unique_ptr<PageDialog> makeFontPage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
