// Monitor code of compiled synchronized methods and synchronized blocks.
#pragma once

#include "jit/torvane/x86/state/gen_state.h"
#include "jit/torvane/x86/state/reg_operands.h"

namespace torvane {

// The integer argument words of a signature, the receiver counted, at most
// 3; an unknown signature character fails a check.
int sync_int_arg_words(const methodblock* mb);
// Which entry helper keeps the argument registers: 0 (none besides EAX), 1
// (EDX) or 2 (EDX and ECX), from the integer argument words.
int sync_enter_arg_variant(const methodblock* mb);
// The exit helper's return kind of a return type: B, C, L, S, Z and [ come
// back as I, F as D; V, I, J and D stay.
char sync_exit_return_kind(char type);
// The exit helper's index of a return kind: 0 V, 1 I, 2 J, 3 D; any other
// kind fails a check.
int sync_exit_kind_index(char kind);
// The lock in the prologue and the release before each return of a method
// whose return kind is `kind`.
void gen_sync_method_enter(instgenattribute* st);
void gen_sync_method_exit(instgenattribute* st, char kind);
// Enter and exit of a synchronized block on the object in EAX, EDX or ECX
// (encoder numbers). The caller has written back and released EAX, EDX,
// ECX and the x87 stack, and closed the scheduling window.
void gen_monitorenter(instgenattribute* st, int reg);
void gen_monitorexit(instgenattribute* st, int reg);
// The monitor quadruple (kind 0 enter, 1 exit) on a local object: a null
// object raises NullPointerException, an exit of a monitor this thread
// does not hold IllegalMonitorStateException.
void gen_monitor_op(instgenattribute* st, uint32_t kind, const oprnd& object);
// The monitor of an inlined synchronized region (its id numbers its node
// in the frame): the enter locks the local object (null raises
// NullPointerException) or the class and links the node on the thread's
// chain of held monitors; the exit unlinks it and releases the object the
// node holds. The in-line code takes and releases a thin lock; the other
// cases jump to the pass's slow paths.
void gen_inline_sync_enter(instgenattribute* st, int id, const oprnd* object, const void* lockedClass);
void gen_inline_sync_exit(instgenattribute* st, int id);
// The pass's slow paths of inlined regions: emptied at the start of each
// pass, emitted after the body (the code jumps back after the call).
void gen_slow_sync_init(instgenattribute* st);
void gen_slow_sync(instgenattribute* st);

}  // namespace torvane
