// The x86 code emission with the register manager and the scheduler it
// writes through, built in rooms of its own, lowest first (the table of
// rooms in docs/architecture.md): the emission state (state), the
// instruction scheduling buffer (scheduler), the instruction encoders
// (encoder), the scheduled instruction forms (forms), the data table
// (datatable), the register manager (registers), the exception stubs
// (stubs), the x87 operations (fpu), the code at block edges (blocks), the
// branch generators (branches), the generators of the operations
// (generators), the object generators (objects), frames and returns
// (frames), the dispatch rows (rows) and the emission driver with the
// block walk and the native-method glue (emitter).
//
// The other rooms of the compiler may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/x86/branches/gen_branches.h"
#include "jit/torvane/x86/emitter/emission.h"
#include "jit/torvane/x86/frames/gen_mmi_transfer.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/registers/reg_web_propa.h"
#include "jit/torvane/x86/state/gen_state.h"
