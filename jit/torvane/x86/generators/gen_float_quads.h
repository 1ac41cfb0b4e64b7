// The floating-point quadruples' generators as the other families use
// them: the Java compares, the x87 stack's room for a quadruple, the
// operand-stack entries on it, and the sources, results and returned
// values brought to and from the top.
#pragma once

#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/state/gen_state.h"
#include "jit/torvane/x86/state/reg_operands.h"

#include <functional>
#include <initializer_list>

namespace torvane {

// The Java compare of two floating-point values into an int: -1, 0, 1,
// and nanResult when either is NaN.
void gen_fcmp2(instgenattribute* st, int nanResult, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quadruple);
// Compare and branch, cond the Java test of the compare's answer against
// 0 (a NaN decides as nanResult does): the x87 compare's flags, or for
// equality its status word masked and compared, and one jump through
// jumpToTarget with the x86 condition.
void gen_fcmp2_branch(instgenattribute* st, int nanResult, int cond, const oprnd& s1, const oprnd& s2,
                      const std::function<void(int)>& jumpToTarget, codeattribute** quadruple = nullptr);
// Whether the x87 stack can take a quadruple with these sources: its
// operand-stack sources are the topmost entries, the stack holds nothing
// but operand-stack entries and has room for the operation.
bool fp_stack_fits(const instgenattribute* st, std::initializer_list<const oprnd*> sources);
// Whether operand-stack values are on the x87 stack (a call, or the end of
// a block, cannot keep them yet).
bool fp_stack_entries_live(const instgenattribute* st);
// For the generators of other families: a floating source brought onto
// the top (an operand-stack entry leaves the stack), a new top register
// for a loaded value, the loaded value handed to its destination (a
// vacant one drops it), and the top popped.
int fp_source_on_top(instgenattribute* st, const oprnd& op);
int fp_new_top(instgenattribute* st);
// A store of an operand-stack source whose quadruple reuses the stack top
// (a later quadruple reads the same value from there) keeps the value: the
// pop argument for the store instruction, and after it the register p given
// back to the operand stack as its entry, or freed when it was popped.
int fp_store_pop(const oprnd& op, codeattribute** quad);
void fp_store_done(instgenattribute* st, const oprnd& op, int p, codeattribute** quad);
void fp_result_from_top(instgenattribute* st, const oprnd& t, int p, codeattribute** quad);
void fp_drop_top(instgenattribute* st, int p);
// Pops every x87 register; the register model is not changed. On a path
// that calls a thrower (it never returns), so that the frame that catches
// the exception finds the x87 stack as its own code left it (a return
// empties it through pop_fp_cache_regs, which keeps the model).
void fp_drop_all_entries(instgenattribute* st);
// The returned value brought into ST(0), the only register left on the
// x87 stack (read from a folded load where quad says so); answers its
// register.
int fp_return_value(instgenattribute* st, const oprnd& s1, codeattribute** quad = nullptr);
}  // namespace torvane
