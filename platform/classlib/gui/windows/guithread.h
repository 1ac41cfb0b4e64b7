// The thread that runs the windows, and what other threads hand to it: posts
// and sends to a window by its handle, and (from the ground) queued and
// waited-for calls. Free of the window system's headers, for the code that
// only talks to that thread.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/classlib/gui/ground/guiground.h"
#include "platform/classlib/gui/windows/iwindow.h"
#include "platform/win/exports.h"

// To a window of this process from any thread: post (false when there is no
// such window) and send (found tells whether there was one).
bool postToWindow(IWindowHandle::Value handle, unsigned long id, uintptr_t p1, uintptr_t p2);
IEventResult sendToWindow(IWindowHandle::Value handle, unsigned long id, const IEventData& p1,
                          const IEventData& p2, bool& found);
