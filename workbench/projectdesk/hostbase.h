// What the organizer uses of the tool set's outside base library: the
// product information and the host command window. The organizer relies on
// nothing they return.
#pragma once

#include "platform/win/exports.h"

extern "C" {
// Mode 0: the product logo while a window is being built (nothing on this
// machine); mode 1: the product information, modal over `owner` (a window
// handle, 0 for none), naming `version`.
PLAT_EXPORT int QreLogo(int mode, unsigned long owner, const char* version);
// Opens the host command window (a second call brings it to the front).
PLAT_EXPORT int QreCmdWindow(int mode);
}
