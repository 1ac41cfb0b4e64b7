// The emission driver: the passes over a method (sizing and emitting) with
// the walk over its blocks, the sections after the body, the installation of the code with its frame
// description, and the glue code of native methods; what the compiler's
// other rooms call of the emitter (emission.h).
//
// The other rooms of the emitter may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/x86/emitter/emission.h"
