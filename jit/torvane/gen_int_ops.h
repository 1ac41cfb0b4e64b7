// The integer generators' building blocks and the forms of the two- and
// one-source operations that answer whether they could generate the
// quadruple (an operation whose code needs a part not built yet answers
// QUAD_NOT_BUILT before emitting anything).
#pragma once

#include "jit/torvane/gen_state.h"
#include "jit/torvane/reg_operands.h"

namespace torvane {

// register op= immediate, register op= register (manager indexes).
void gen_op_gr_i4(instgenattribute* st, int op, int reg, int32_t value);
void gen_op_gr_gr(instgenattribute* st, int op, int reg1, int reg2);
int gen_iop2_checked(instgenattribute* st, int op, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quad);
int gen_iop1_checked(instgenattribute* st, int op, oprnd* t, oprnd* s1);
// An argument copy into its register, and the direct call of a compiled
// method with its result in t (none for a void call).
int gen_argcopy_checked(instgenattribute* st, oprnd* t, oprnd* s1);
int gen_invoke_checked(instgenattribute* st, codeattribute** quad, oprnd* t);

}  // namespace torvane
