// The values page of combination boxes: the literal values offered, one a
// line, the database field's values beside them, and the field length.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/kapenb/notebook.h"
#include "platform/win/exports.h"

namespace kapenb {

// The designer style bit of a field length of the part's own.
inline constexpr unsigned long kOwnFieldLength = 0x40000000;

// The lines of a multi-line field as values: every line one value, an
// empty one (also after a final line end) included; no text, no values.
PLAT_TEST_EXPORT std::vector<std::string> valueLines(const std::string& text);

std::unique_ptr<PageDialog> makeValuesPage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
