// The deferred request window: one hidden object window of the process
// through which a part asks for the input focus to move after the current
// message has been processed (event 3000 with the window's handle); a
// window destroyed in between is left alone.
#pragma once

#include "platform/win/exports.h"

class IWindow;

namespace partrun {

inline constexpr unsigned long kDeferredFocusEvent = 3000;
inline constexpr unsigned long kDeferredPageEvent = 3001;

// Posts the focus request for the window; it moves when the loop reaches it.
PLAT_TEST_EXPORT void postDeferredFocus(IWindow* window);
// Posts a page request (event 3001): `page` and the notebook's window as
// the event's two parameters; when the loop reaches it, the turner set
// below is called with them, unless the notebook's window is gone.
PLAT_TEST_EXPORT void postDeferredPage(void* page, IWindow* notebook);
using DeferredPageTurner = void (*)(void* page, IWindow* notebook);
PLAT_TEST_EXPORT void setDeferredPageTurner(DeferredPageTurner turner);
// Made on the first request; ends before the library goes.
PLAT_TEST_EXPORT IWindow* deferredRequestWindow();

}  // namespace partrun
