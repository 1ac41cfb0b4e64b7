// The notes page: a free text about the part, kept by the project in its
// notebook-text side file under the part's ID, not in the part.
#pragma once

#include <memory>
#include <string>

#include "gui/kapenb/notebook.h"
#include "platform/win/exports.h"

namespace kapenb {

// A stored text as the field shows it: one with no carriage return and line
// feed pair gets one for each bare line feed; others stay as they are.
PLAT_TEST_EXPORT std::string notesAsShown(const std::string& stored);

std::unique_ptr<PageDialog> makeNotesPage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
