// The window library's side of the per-user message bus (internal).
#pragma once
#include "platform/classlib/gui/windows/iwindow.h"

// For handles that no window of this process has.
IEventResult messageBusSend(IWindowHandle::Value handle, unsigned long eventId,
                            const IEventData& p1, const IEventData& p2);
bool messageBusPost(IWindowHandle::Value handle, unsigned long eventId, const IEventData& p1,
                    const IEventData& p2);
bool messageBusIsWindow(IWindowHandle::Value handle);
// A window of this process is going away: stop listening for it.
void messageBusForget(IWindowHandle::Value handle);
