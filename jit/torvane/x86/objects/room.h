// The object generators above the operations: monitors and synchronised
// methods, class initialisation, the sites of unresolved fields and
// statics, the memory copy an arraycopy call became, and read-modify-write
// of memory.
//
// The other rooms of the emitter may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/x86/objects/gen_clinit.h"
#include "jit/torvane/x86/objects/gen_monitor.h"
#include "jit/torvane/x86/objects/gen_objects.h"
