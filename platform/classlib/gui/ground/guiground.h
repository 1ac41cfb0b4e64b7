// The ground every window stands on: the application object, the thread
// that runs the windows and the calls other threads hand to it. Free of the
// window system's headers, for the code that only talks to that thread.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win/exports.h"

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

// True while IApplication::run() is in its event loop.
bool isRunLoopActive();

// The windows' posted events ride on the GUI thread's queue: the window
// layer keeps each window's events and names the function that delivers the
// next one of a window; waking the thread for a window's event fails while
// there is no application yet.
using PostedEventDelivery = void (*)(std::uint32_t windowHandle);
void setPostedEventDelivery(PostedEventDelivery deliver);
bool wakeGuiThreadFor(std::uint32_t windowHandle);
