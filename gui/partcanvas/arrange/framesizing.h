// Sizing of the designed window itself, by a handle of its marks or with the
// Size command. Neither runs while the window is maximized; with the
// profile's restriction on, the window keeps the parts of its client area
// inside it.
#pragma once

#include <QRect>
#include <QSize>

#include "gui/controlkit/extent.h"
#include "platform/win/exports.h"

class IDesedit;

// The smallest size a sizing leaves the designed window: `least`, raised to
// the right and bottom edges (from the window's origin) of the parts in its
// client-area canvas when the profile restricts the window's size.
PLAT_EXPORT QSize designWindowMinimum(const IDesedit& editor, QSize least);
// Whether the designed window may be sized now: not while it is maximized.
PLAT_EXPORT bool mayDesignWindowBeSized(const IDesedit& editor);
// The Size command on the designed window: the keys and the pointer size it
// in the tracking loop over its sizing frame, no smaller than 5 x 5 (or its
// parts) and no larger than 3000 x 3000; the new size is one undo entry.
PLAT_EXPORT void sizeDesignedWindow(IDesedit& editor);
// The designed window given `size` as the Size command gives it, within the
// same bounds; one undo entry.
PLAT_EXPORT void sizeDesignedWindowTo(IDesedit& editor, QSize size);
// The Move command on the designed window: the keys and the pointer move it
// in the tracking loop over its sizing frame; the move is one undo entry.
// Not while it is maximized.
PLAT_EXPORT void moveDesignedWindow(IDesedit& editor);

// The smallest sizes of a sizing by a handle and from the keyboard.
inline constexpr QSize kDesignWindowLeastByHandle{2, 2};
inline constexpr QSize kDesignWindowLeastByKeys{5, 5};
inline constexpr int kDesignWindowLargest = controlkit::kLargestExtent;
