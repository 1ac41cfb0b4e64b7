// The styles pages: one check box or radio button per style bit of the part,
// each written at once when clicked, and the shortcut key list of the pages
// that have one.
#pragma once

#include <memory>

#include "gui/kapenb/notebook.h"
#include "platform/win/exports.h"

namespace kapenb {

// The shortcut key list: 37 entries, none and twelve keys plain and with
// each of two modifiers. A stored value that is none of them shows as none.
inline constexpr unsigned long kShortcutEntries = 37;
PLAT_TEST_EXPORT unsigned long shortcutIndexOfValue(unsigned long value);
// The value of a list index; 0 for an index past the list.
PLAT_TEST_EXPORT unsigned long shortcutValueOfIndex(unsigned long index);
// The text of a list entry: "(none)", "F1", "Shift+F1", "Ctrl+F1".
IString shortcutText(const CommonNotebook& notebook, unsigned long index);

std::unique_ptr<PageDialog> makeStylesPage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
