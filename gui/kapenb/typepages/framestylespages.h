// The styles pages whose controls depend on each other: the frame window's
// frame styles and icon pages, and the static text's styles page.
#pragma once

#include <memory>

#include "gui/kapenb/notebook.h"

namespace kapenb {

// Window styles of these pages that the part model has no name for, ours.
// The frame: a dialog border and a thin border (the border choices beside
// none and the sizing border), and the frame icon style, which stands in
// the extended styles (the icon of the frame's file).
inline constexpr unsigned long kFrameDialogBorder = 0x1000;
inline constexpr unsigned long kFrameThinBorder = 0x2000;
inline constexpr unsigned long kFrameIconExtStyle = 0x0002;
// The static text: word wrap (only with left and top placement) and five
// drawing styles.
inline constexpr unsigned long kTextWordWrap = 0x0100;
inline constexpr unsigned long kTextFill = 0x0200;
inline constexpr unsigned long kTextHalftone = 0x0400;
inline constexpr unsigned long kTextFrame = 0x0800;
inline constexpr unsigned long kTextMnemonic = 0x1000;
inline constexpr unsigned long kTextEllipsis = 0x2000;

// The page of dialog 17690, 17710 or 17590; null for any other.
std::unique_ptr<PageDialog> makeDependentStylesPage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
