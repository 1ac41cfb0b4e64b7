// Selecting glasses in bulk: those inside a marked rectangle, all of them,
// one toggled, or a given list. The design glass is selected whenever the
// editor is active and the selection would otherwise be empty.
#pragma once

#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

#include "gui/partcanvas/arrange/trackstep.h"
#include "platform/classlib/gui/igraphics.h"
#include "platform/win/exports.h"

class IDesedit;
class IGlass;
class PWindow;
class QWidget;

// The children of `parent` whose stored rectangles (application
// coordinates of the parent, y up) lie wholly inside `marked`, edges
// included; a rectangle holding none leaves the selection as it was.
PLAT_EXPORT void selectGlassesInRectangle(IDesedit& editor, PWindow* parent, const IRectangle& marked);
// The same for a band drawn in the design window over `within`'s children.
PLAT_EXPORT void selectGlassesInBand(IDesedit& editor, IGlass* within, const QRect& band);
// Every glass that may be selected in bulk (of the parent's children, when
// a parent is given).
PLAT_EXPORT void selectAllGlasses(IDesedit& editor, PWindow* parent);
PLAT_EXPORT void toggleGlassSelection(IDesedit& editor, IGlass* glass);
PLAT_EXPORT void selectGlassList(IDesedit& editor, const std::vector<IGlass*>& glasses);

// Tracks `rect` (design coordinates) inside `limit` in the modal tracking
// loop over the design window with the tracking flags as given (a move
// snaps to `cell` and stays inside the limit with kTrackSnap); the arrow
// keys step by `cell` while the grid snaps. The final rectangle, or a null
// one when the tracking was cancelled; `endedWithCtrl` tells whether Ctrl
// was held as it ended. A sizing moves only the edges of `choosable`.
PLAT_EXPORT QRect trackInDesignWindow(IDesedit& editor, const QRect& rect, const QRect& limit, std::uint16_t flags,
                                      QSize cell, std::uint16_t choosable = kTrackMove,
                                      bool* endedWithCtrl = nullptr);
// The same over any window, in its coordinates, keeping at least `minimum`
// while sizing.
PLAT_EXPORT QRect trackInWindow(IDesedit& editor, QWidget* window, const QRect& rect, const QRect& limit,
                                std::uint16_t flags, QSize cell, QSize minimum,
                                std::uint16_t choosable = kTrackMove, bool* endedWithCtrl = nullptr);
