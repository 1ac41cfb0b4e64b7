// A watch on the events the components route: a program that stands in for
// a generated application prints them. One watcher per process; null ends it.
#pragma once

#include "platform/win/exports.h"

namespace apprun {

using EventWatcher = void (*)(const char* partName, const char* eventName);
PLAT_EXPORT void setEventWatcher(EventWatcher watcher);
void watchEvent(const char* partName, const char* eventName);

}  // namespace apprun
