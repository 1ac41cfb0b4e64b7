// The two pages of a component reference part: the reference (the other
// component, the part, parent and attribute referred to in it) and the
// notification (the window, part and event to be told).
#pragma once

#include <memory>

#include "gui/kapenb/notebook.h"

namespace kapenb {

// The reference page (17910) or the notification page (17909), or null.
std::unique_ptr<PageDialog> makeComponentReferencePage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
