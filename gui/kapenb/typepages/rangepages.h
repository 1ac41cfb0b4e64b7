// The pages of whole-number settings: the progress bar's range and step
// size, the scroll bars' range and visible items with their tab stop and
// group styles, the timer's interval and multiplier, the multi-line edit's
// styles and maximum size, and the graph's axis labels.
#pragma once

#include <memory>

#include "gui/kapenb/notebook.h"

namespace kapenb {

// The page of a dialog id these pages own, or null for any other.
std::unique_ptr<PageDialog> makeRangePage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
