// The compiler's drivers: attachment to the virtual machine (its two
// exports, torvane.h), compile control, the per-method code generation
// driver, the quadruple phase and the pipeline's entries; they call every
// other room.
//
// The other rooms of the compiler may use the headers included here and
// nothing else of this folder.
// Internal to the room: quadruple_driver.h.
#pragma once

#include "jit/torvane/driver/gencode_driver.h"
#include "jit/torvane/driver/jit_compctrl.h"
#include "jit/torvane/driver/pipeline.h"
#include "jit/torvane/driver/torvane.h"
