// The virtual-machine interface and memory: the compiler's copy of the
// machine's interface, the method information record and its work memory,
// the memory of generated code and the registry of compiled code, compile
// control's records and entries, options, constant-pool resolution, the
// trace channels and the debug control file; and the run time of compiled
// code: its helpers, the hand-written machine code (monitors, throwers,
// long arithmetic, array copies, String.equals, Vector and Random), the
// gates, invocation binding, lazy site resolution, exception dispatch,
// frame walking and revocation.
//
// The other rooms of the compiler may use the headers included here and
// nothing else of this folder.
// Internal to the room: arraycopy.h, asm_macros.h, catch.h, field_sites.h,
// longarith.h, string_equals.h, vector_random.h.
#pragma once

#include "jit/torvane/vm/bytecodes.h"
#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/code_positions.h"
#include "jit/torvane/vm/fpswitch.h"
#include "jit/torvane/vm/frame_operations.h"
#include "jit/torvane/vm/gates.h"
#include "jit/torvane/vm/gen_gate.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/invoke_binding.h"
#include "jit/torvane/vm/invoke_sites.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_debug_control.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_interface.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/jit_resolver.h"
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/vm/monitors.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/torvane/vm/revoke.h"
#include "jit/torvane/vm/throwers.h"
