// Printing the picture of a window: the window is drawn straight into a
// picture (no clipboard is used, so the user's clipboard keeps what it
// holds) and the picture goes onto one page of a PDF document, stretched
// over the page or scaled by a whole factor with a 5-pixel margin.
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

// The PDF file a document of `documentName` is printed into: in `folder`,
// the name with every character but letters, digits, '.', '_' and '-'
// made '_', ".pdf" added, and a number added before it while such a file
// exists (an earlier print is never replaced).
PLAT_TEST_EXPORT IString printFileFor(const IString& folder, const IString& documentName);

// Prints `width` x `height` of `captured` (after `owner` is repainted) into
// printFileFor(the current directory, documentName); the file written, or
// empty when nothing could be printed.
PLAT_TEST_EXPORT IString printWindowPicture(const IString& documentName, IWindow& owner, IWindow& captured,
                                            long width, long height, bool scaled);

}  // namespace partrun
