// The pages of the parts that show or play a file and of the media panel:
// audio, canvas bitmap, graphic push button, image, animation and media
// panel. Each is a file field and check boxes on bits of the part's words.
#pragma once

#include <memory>

#include "gui/kapenb/notebook.h"

namespace kapenb {

// The page of a dialog id these pages own, or null for any other.
std::unique_ptr<PageDialog> makePicturePage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
