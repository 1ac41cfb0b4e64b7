// The database reference page of combination boxes, entry fields and
// subfile entry fields: the part's database field reference in its five
// pieces, chosen with the database reference chooser or removed. Removing
// the reference, or Undo after a change, puts back the name, text, format,
// validation and value lists the part had when the page was opened.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "gui/kapenb/notebook.h"
#include "platform/win/exports.h"

namespace kapenb {

// The pieces of a reference "?PREFIX>FIRST/MIDDLE/SECONDLAST/LAST": prefix,
// first (which may hold "/" inside double quotes), middle (every element
// between the first and the second-last), second-last, last. A text
// without ">" has no prefix; missing elements are empty.
using ReferencePieces = std::array<std::string, 5>;
PLAT_TEST_EXPORT ReferencePieces splitReference(const std::string& reference);

// The database reference chooser: it sets the part's reference (and the
// attributes it takes from the field) or leaves it. Without one set here,
// Choose runs the database reference library's. Null removes it.
using ReferenceChooser = std::function<void(PWindow* part)>;
PLAT_EXPORT void setReferenceChooser(ReferenceChooser chooser);

std::unique_ptr<PageDialog> makeDatabaseReferencePage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
