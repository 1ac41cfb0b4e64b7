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
// Made on the first request; ends before the library goes.
PLAT_TEST_EXPORT IWindow* deferredRequestWindow();

}  // namespace partrun
