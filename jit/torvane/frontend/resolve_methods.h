// Pre-resolution at the compile entry: the constant-pool references of the
// compiled method's reachable code are resolved before the compile lock is
// taken, and the names of those that stay unresolved are recorded.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

namespace torvane {

struct prt_table;

// Walks the method's reachable instructions and resolves what they name,
// and with inlining on those of the callees the inliner may take in, each
// in a compiled frame of its own (the compile entry's state: its frame
// record pushed, the frame mode EXECMODE_JITCOMPILE). An exception raised by
// a resolution is cleared, except java/lang/ThreadDeath, which stays
// pending and stops further resolution; the walk still names what it meets.
void resolve_methods(methodblock* mb, prt_table* prt, ExecEnv* ee);

}  // namespace torvane
