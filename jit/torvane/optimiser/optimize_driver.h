// The bytecode-level optimisation driver: the optimiser's passes on the
// bytecode form in their order, and the optimisation with the entry pad.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

namespace torvane {

struct methodinformation;


// The bytecode-level passes in their order: 0 on success, 1 on failure.
int bytecode_optimization_driver(methodinformation* minfo);
// The bytecode-level optimisation with the entry pad behind block 0: 1 on
// success, 0 on failure.
int gencode_optimization(methodinformation* minfo, int flag, ExecEnv* ee);

}  // namespace torvane
