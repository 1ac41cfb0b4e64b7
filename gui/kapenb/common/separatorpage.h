// The key separator and delimiter page of list boxes and combination boxes:
// whether the values carry a key behind a separator character and whether
// they are delimited, and by which characters.
#pragma once

#include <memory>

#include "gui/kapenb/notebook.h"
#include "gui/kapenb/pageids.h"

namespace kapenb {

inline constexpr unsigned long kMessageNoKeySeparator = nbtext::kTypeKeySeparatorCharacter;
inline constexpr unsigned long kMessageNoDelimiter = nbtext::kTypeDelimiterCharacterClear;
// The designer style bits of the two uses.
inline constexpr unsigned long kKeySeparatorUsed = 0x1000;
inline constexpr unsigned long kDelimiterUsed = 0x80000000;

std::unique_ptr<PageDialog> makeSeparatorPage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
