// The colour page: each colour area of a part (background, foreground and
// the areas its type adds) takes the type's default colour, one of sixteen
// palette colours or its own red, green and blue value, typed or chosen in
// the platform's colour dialog. Every change is written to the part at once.
#pragma once

#include <memory>

#include "gui/kapenb/notebook.h"
#include "platform/win/exports.h"

namespace kapenb {

// The palette list's 16 entries: entry to palette code and back (an index
// out of range gives 0 either way), and a code's colour as 0x00RRGGBB.
PLAT_TEST_EXPORT unsigned long paletteCodeOfEntry(unsigned long entry);
PLAT_TEST_EXPORT unsigned long paletteEntryOfCode(unsigned long code);
PLAT_TEST_EXPORT unsigned long paletteColour(unsigned long code);
// The palette code nearest to a colour, by the nearest colour of the
// 20-colour default palette of the window system.
PLAT_TEST_EXPORT unsigned long nearestPaletteCode(unsigned long red, unsigned long green, unsigned long blue);

// The profile keys of the colour chooser.
inline constexpr const char* kChooserColoursKey = "ColourChooser Custom Colours";
inline constexpr const char* kChooserPositionKey = "ColourChooser Position";

std::unique_ptr<PageDialog> makeColourPage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
