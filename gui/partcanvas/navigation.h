// Cursor navigation between glasses: to the geometrically next sibling,
// down into a part's children and up to its parent, between the regions of
// the window (frame, frame extension, menu, client area) and along the tab
// stops of the client area. A glass's position is its part's stored
// position (left, bottom; y up).
#pragma once

#include <vector>

#include "platform/win/exports.h"

class IDesedit;
class IGlass;

namespace navcmd {
inline constexpr unsigned long kNextPart = 16650;
inline constexpr unsigned long kPreviousPart = 16651;
inline constexpr unsigned long kNextPartByColumn = 16652;
inline constexpr unsigned long kPreviousPartByColumn = 16653;
inline constexpr unsigned long kLevelDown = 16654;
inline constexpr unsigned long kLevelUp = 16655;
inline constexpr unsigned long kNextRegion = 16656;
inline constexpr unsigned long kPreviousRegion = 16657;
inline constexpr unsigned long kNextTabStop = 16658;
inline constexpr unsigned long kPreviousTabStop = 16659;
}  // namespace navcmd

// The regions of a design window, in the order the region keys visit them.
enum class Region : int { kFrame = 0, kFrameExtension = 1, kMenu = 2, kClientArea = 3 };

// Mode 1 orders by x, then y; mode 0 by y, then x. Both 0 for a null glass.
PLAT_EXPORT int greater(const IGlass* a, const IGlass* b, int mode);
PLAT_EXPORT int less(const IGlass* a, const IGlass* b, int mode);
// 1 when both glasses stand at one position.
PLAT_EXPORT int GlassesAreEqual(const IGlass* a, const IGlass* b);
PLAT_EXPORT int isDescendantOf(const IGlass* glass, const IGlass* ancestor);
PLAT_EXPORT int isDescendantOfGlass(const IGlass* glass, const std::vector<IGlass*>& glasses);

using GlassComparer = int (*)(const IGlass* a, const IGlass* b, int mode);
// The sibling of `glass` under `parent` that follows it in the order of the
// comparers (forward: choose `less`, after `greater`; backward the other
// way round), wrapping around at the ends.
PLAT_EXPORT IGlass* FindNextWithParent(GlassComparer choose, GlassComparer after, int mode, IGlass* glass,
                                       IGlass* parent, int backward);

PLAT_EXPORT void setNextControl(IDesedit& editor, int forward, int mode);
PLAT_EXPORT void setNextLevel(IDesedit& editor, int down);
PLAT_EXPORT void setNextRegion(IDesedit& editor, int forward);
PLAT_EXPORT void setNextTabStop(IDesedit& editor, int forward);
// The region the editor's cursor was last moved into by region.
PLAT_EXPORT Region currentRegion(const IDesedit& editor);
