// Drop targets of a glass: the part's live window and its further windows
// take the drags over them with the glass's drop rules. A scroll bar inside
// a part (a list box's) stays an ordinary scroll bar; the own window of a
// scroll-bar part is a target; a part that is no scroll bar but whose own
// window is one gets no drop target at all.
#pragma once

#include <vector>

#include "platform/win/exports.h"

class IGlass;
class QWidget;

// Whether the window is of the scroll-bar class.
PLAT_EXPORT bool isScrollBarWindow(const QWidget* window);
// Makes the glass's windows drop targets (again after its window was built
// anew); the windows registered.
PLAT_EXPORT std::vector<QWidget*> registerGlassDropTargets(IGlass& glass);
// The glass lets go of its windows: they are drop targets no longer.
PLAT_EXPORT void revokeGlassDropTargets(const IGlass& glass);
