// The instruction scheduling buffer and the patch sites it moves as its
// instructions reach the code (the check records of the exception stubs,
// the data-table entries).
//
// The other rooms of the emitter may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/scheduler/patch_sites.h"
