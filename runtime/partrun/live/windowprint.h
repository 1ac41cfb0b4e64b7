// Printing the picture of a window: the window is drawn straight into a
// picture (no clipboard is used, so the user's clipboard keeps what it
// holds) and the picture goes onto a page of a PDF document for each copy
// the print dialog asks for, stretched over the page or scaled by a whole
// factor with a 5-pixel margin.
#pragma once

#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace partrun {

// Where a picture of `picture` lands on a page of `page`: the whole page,
// or from (5, 5) the picture times the largest whole factor that fits in
// the page less 10 (factor 0 when it does not fit).
PLAT_TEST_EXPORT IRectangle printDestination(const ISize& page, const ISize& picture, bool scaled);

// Asks with the print dialog over `owner`, then prints `width` x `height`
// of `captured` (after `owner` is repainted) once a copy, a page each, into
// one document of the chosen printer's port (printFileFor); the file
// written, or empty when the dialog was cancelled or nothing could be
// printed.
PLAT_TEST_EXPORT IString printWindowPicture(const IString& documentName, IWindow& owner, IWindow& captured,
                                            long width, long height, bool scaled);

}  // namespace partrun
