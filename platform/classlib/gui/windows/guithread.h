// The thread that runs the windows, and what other threads hand to it: posts
// and sends to a window by its handle, queued and waited-for calls. Free of
// the window system's headers, for the code that only talks to that thread.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/classlib/gui/iwindow.h"
#include "platform/win/exports.h"

// To a window of this process from any thread: post (false when there is no
// such window) and send (found tells whether there was one).
bool postToWindow(IWindowHandle::Value handle, unsigned long id, uintptr_t p1, uintptr_t p2);
IEventResult sendToWindow(IWindowHandle::Value handle, unsigned long id, const IEventData& p1,
                          const IEventData& p2, bool& found);

// Runs code that Qt calls back (event filters, signals, timers, queued
// calls): an exception a handler throws must not unwind through Qt, so it
// is written to the platform trace and the event counts as not handled.
bool guarded(const char* where, const std::function<bool()>& fn);

// True on the thread that runs the windows.
bool isGuiThread();
// On the GUI thread: runs the functions other threads queued with
// postToGuiThread or runOnGuiThread (sends that wait for this thread), and
// nothing else.
PLAT_EXPORT void deliverPendingSends();

// Runs fn later on the GUI thread, in its event loop.
PLAT_TEST_EXPORT void postToGuiThread(std::function<void()> fn);

// Makes sure the application object exists (windows need one).
PLAT_TEST_EXPORT void ensureApplication();
// Runs fn on the GUI thread and waits for it (at once when already there).
PLAT_EXPORT void runOnGuiThread(const std::function<void()>& fn);
