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
// The stubs of the call sites that the pass registered, after the body:
// the interface, virtualobject and static/super sections. False when a
// record of the work pool cannot be had.
bool gen_invocation_jump_sections(instgenattribute* st);

// Static and special calls. A site of the static/super section is
// unresolved (its index resolved by the stub's first run), resolved and
// compiled (called straight away; its stub serves a call reset through the
// call-site table), or resolved and not compiled yet (called through its
// stub into the callee's gate).
enum : uint16_t { SITE_UNRESOLVED = 3, SITE_COMPILED = 4, SITE_NOT_COMPILED = 5 };
// How a call binds: by the callee known now, or by a constant-pool index at
// its first run.
enum : int { CODE_RESOLVED = 2, CODE_UNRESOLVED = 3 };
// Records a site at the next instruction (the call), with the current
// stack-pointer offset; null when the work pool has no room.
struct static_super_site* register_static_super_site(instgenattribute* st, uint16_t kind, uint32_t word,
                                                     methodblock* record);
// Empty the site lists at the start of a pass.
void init_static_super_sites(instgenattribute* st);
void init_virtualobject_sites(instgenattribute* st);
// The call of mb (CODE_RESOLVED) or of the method that index names in mb's
// constant pool (CODE_UNRESOLVED, bit 31 of index for a static call).
// False when the site record cannot be made.
bool gen_call_method(instgenattribute* st, methodblock* mb, uint32_t index, int which);
// gen_call_method of a known callee, outside the scheduling scope.
bool gen_invoke_direct(instgenattribute* st, methodblock* target);
// The stubs of the static/super sites and, when the compile asks for it in
// methodinformation::want_call_site_table, the call-site table of the
// emission pass in methodinformation::call_site_table. False when the work
// pool has no room for the table.
bool gen_static_super_jump_section(instgenattribute* st);

// Virtual calls: the callee's method block already in mbreg, or loaded
// from slot index of the method table in mtreg.
enum : int { DISPATCH_BLOCK_IN_REGISTER = 0, DISPATCH_THROUGH_TABLE = 1 };
void gen_dispatch_call(instgenattribute* st, int mtreg, int mbreg, uint32_t index, int mode);
// gen_dispatch_call after checking index against the method table of the
// callee's class (when the callee is known).
void gen_virtual_dispatch(instgenattribute* st, int mtreg, int mbreg, uint32_t index, const methodblock* target,
                          int mode);
// The quick virtual call through the method block in mbreg, outside the
// scheduling scope.
void gen_invoke_virtual(instgenattribute* st, const methodblock* target, uint32_t index, int mbreg);
// One of Object's methods on a receiver in EAX that may be an array (mode
// DARU_RUNTIME: an array's call goes through the virtualobject section);
// gen_invoke_virtualobject emits it outside the scheduling scope. False
// when the site record cannot be made.
enum : int { DARU_RUNTIME = 0 };
bool gen_virtualobject_dispatch(instgenattribute* st, int mtreg, int mbreg, uint32_t index, methodblock* target,
                                int mode);
bool gen_invoke_virtualobject(instgenattribute* st, int mtreg, int mbreg, uint32_t index, methodblock* target,
                              int mode);
struct virtualobject_site* register_invokevirtualobject(instgenattribute* st, uint8_t* jump_end, uint8_t* resume,
                                                        uint32_t index, methodblock* target, uint16_t mode);
// An array receiver's call of Object's method at slot index (mb), through
// a static/super site.
bool gen_object_method_call(instgenattribute* st, uint32_t index, methodblock* mb, int mode);
// Method-table and method-block loads (nothing when the guard after them
// reads the word as its memory operand).
int gen_methodtableload(instgenattribute* st, oprnd* t, oprnd* s1, codeattribute** quad = nullptr);
int gen_methodblockload(instgenattribute* st, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quad);

}  // namespace torvane
