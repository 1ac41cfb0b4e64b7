// Monitor code of compiled synchronized methods.
#pragma once

#include "jit/torvane/gen_state.h"

namespace torvane {

// Which entry helper keeps the argument registers: 0 (none besides EAX), 1
// (EDX) or 2 (EDX and ECX), from the integer argument words.
int sync_enter_arg_variant(const methodblock* mb);
// The exit helper's kind by the return type: 0 void, 1 int or reference,
// 2 long, 3 floating point.
int sync_exit_kind_index(const methodblock* mb);
// The lock in the prologue and the release before each return.
void gen_sync_method_enter(instgenattribute* st);
void gen_sync_method_exit(instgenattribute* st);

}  // namespace torvane
