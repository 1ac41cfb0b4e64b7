// The pages of single part types that live in files of their own: the
// factory asks each family in turn.
#pragma once

#include <memory>

#include "gui/kapenb/notebook.h"

namespace kapenb {

// The page of the entry's dialog id, or null when no family owns it.
std::unique_ptr<PageDialog> makePartTypePage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
