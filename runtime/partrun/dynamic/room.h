// The live parts' common base: names, access, the event router and links,
// the handlers that turn window events into part events, and the deferred
// calls. What the library's part types, frame services and entries may use.
#pragma once

#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/dynamic/deferred.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/dynamic/namepack.h"
