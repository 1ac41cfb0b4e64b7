// The entries of the code generation pipeline that attachment and the
// per-method driver call besides the phases' own drivers: processor
// identification, the front end's first path, the stack-to-register mapping
// and its finishing step.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

namespace torvane {

struct methodinformation;
struct bbattribute;

// Processor identification: whether the identification flag of the flags
// register toggles, and leaf 1's family and model bits with the feature
// bits 15 (conditional moves) and 23 (multimedia extension).
int has_cpuid();
uint32_t get_cpu_signature();

// The method's blocks, code attributes, loop and subroutine tables; 0 on
// success, 1 on failure.
int first_path(methodinformation* minfo, ExecEnv* ee, int flag);
// Maps the operand stack of every block to registers; 1 on failure.
int stack_regs_driver(methodinformation* minfo);
// The finishing step after a successful emission (its trace lines only).
void free_stack_register_allocation(methodinformation* minfo, int n_bb);

}  // namespace torvane
