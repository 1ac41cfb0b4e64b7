// The per-method code generation driver: the method's records set up, the
// phases run in their order at a level, and the driver's own steps between
// them.
#pragma once

#include "jit/torvane/vm/gencode_driver.h"

namespace torvane {

int gencode_driver_setup(methodinformation** pminfo, methodblock* mb, ExecEnv* ee);
int JITGenNativeCode(methodblock* mb, methodinformation** pminfo, int level);
// The driver's own steps between the phases, each over the reachable blocks
// 1 to n_bb - 2: every stack index of a method without operand stack set to
// -1; the blocks' entry stack depths and the method's stack maxima; the
// end-reachability mark of one block (cached in it: 1 when every path from
// its end reaches a return); the marks of the loop and tile records; the
// rare blocks moved behind the others in the depth-first order (the last
// entry stays last); the recompilation record copied into permanent memory.
void clear_stack_indexes(methodinformation* minfo);
void set_entry_stack_depths(methodinformation* minfo);
int mark_end_reachable(methodinformation* minfo, int b, int firstCall);
void mark_loops_and_tiles(methodinformation* minfo);
void separate_rare_path(methodinformation* minfo);
void finish_recompilation_record(methodinformation* minfo);

}  // namespace torvane
