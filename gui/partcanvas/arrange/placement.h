// Where a new design window goes on the desktop, and the screen point of a
// paste taken into a window. The first window is centred; every further one
// goes to the first point of a fixed grid of candidates that lies far
// enough from every open design window.
#pragma once

#include <vector>

#include "platform/classlib/gui/igraphics.h"
#include "platform/win/exports.h"

class IWindow;
class QWidget;

// 1 when the two points lie at least desktop width / 12 apart.
PLAT_EXPORT int farEnough(const IPoint& p, const IPoint& q, const ISize& desktop);
// 1 when the point is far enough from every point of the set (1 when empty).
PLAT_EXPORT int farEnough(const IPoint& p, const std::vector<IPoint>& points, const ISize& desktop);

// The position of a new window of the size. editorCount is the number of
// registered design editors, openWindows the positions of their design
// windows (without duplicates).
PLAT_EXPORT IPoint newWindowPosition(const ISize& size, const ISize& desktop, unsigned long editorCount,
                                     const std::vector<IPoint>& openWindows);

// The position for a new design window of the size among the design
// windows of the registered editors, on this desktop.
PLAT_EXPORT IPoint NewDEPosition(const ISize& size);

// The screen point mapped into the window when it lies in rect (minimum
// corner inclusive, maximum exclusive), else the fallback point; with a null
// window the fallback point.
PLAT_EXPORT IPoint positionINWindow(const IRectangle& rect, IWindow* window, const IPoint& screenPoint,
                                    const IPoint& fallbackPoint);
// The same for a window of the editor's own.
PLAT_EXPORT IPoint positionINWindow(const IRectangle& rect, const QWidget* window, const IPoint& screenPoint,
                                    const IPoint& fallbackPoint);
