// The integer generators' building blocks and the forms of the two- and
// one-source operations that answer whether they could generate the
// quadruple (an operation whose code needs a part not built yet answers
// QUAD_NOT_BUILT before emitting anything).
#pragma once

#include "jit/torvane/x86/state/gen_state.h"
#include "jit/torvane/x86/state/reg_operands.h"

namespace torvane {

// register op= immediate, register op= register (manager indexes).
void gen_op_gr_i4(instgenattribute* st, int op, int reg, int32_t value);
void gen_op_gr_gr(instgenattribute* st, int op, int reg1, int reg2);
int gen_iop2_checked(instgenattribute* st, int op, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quad);
int gen_iop1_checked(instgenattribute* st, int op, oprnd* t, oprnd* s1, codeattribute** quad = nullptr);
// An argument copy into its register, and the direct call of a compiled
// method with its result in t (none for a void call).
int gen_argcopy_checked(instgenattribute* st, oprnd* t, oprnd* s1, codeattribute** quad = nullptr);
// A float or double argument from its local into its outgoing slots.
int gen_fp_argcopy(instgenattribute* st, oprnd* t, oprnd* s1, int is_double, codeattribute** quad = nullptr);
// The call of any invoke kind: s1 the callee's method block (virtual
// kinds), t and t_high the result (a long's halves), each null when absent.
int gen_invoke_any(instgenattribute* st, codeattribute** quad, oprnd* s1, oprnd* t, oprnd* t_high);
// The class of a super call's target when it is not initialised yet (but
// loaded and linked): the call is preceded by its class-initialisation
// site. Null for any other call.
jvm::ClassClass* super_call_class_to_initialise(instgenattribute* st, const codeattribute* c);
// The method's interface table: made before the sizing pass (none without
// interface calls, the driver's buffer of this many records for a few, a
// pool of its own for more; 1 when that pool cannot be made), rewound
// before the emission pass.
constexpr int kInterfaceBufferRecords = 4;
int init_invokeinterface_before_1st_pass(instgenattribute* st, interface_site* buffer);
void init_invokeinterface_before_2nd_pass(instgenattribute* st);
// The slow paths of the interface sites registered since the last section.
void gen_interface_jump_section(instgenattribute* st);
// The stubs of the call sites that the pass registered, after the body.
void gen_invocation_jump_sections(instgenattribute* st);
// Method-table and method-block loads (nothing when the guard after them
// reads the word as its memory operand).
int gen_methodtableload(instgenattribute* st, oprnd* t, oprnd* s1, codeattribute** quad = nullptr);
int gen_methodblockload(instgenattribute* st, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quad);

}  // namespace torvane
