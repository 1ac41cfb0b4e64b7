// The frame of a compiled method: calling-convention summary, entry code,
// frame allocation and release, preserved registers, returns.
#pragma once

#include "jit/torvane/x86/state/gen_state.h"
#include "jit/torvane/x86/state/reg_operands.h"

namespace torvane {

int n_callee_saved_regs(const instgenattribute* st);
// No floating-point argument travels in a register.
constexpr int N_PASSED_FP_REG = 0;
// The encoder register of integer argument word arg_idx (0 EAX, 1 EDX,
// 2 ECX); an index above 2 fails a check.
int int_arg_reg(int arg_idx);
// The start of each pass: block 0 keeps no saved register state.
void init_optlink(instgenattribute* st);
// The per-method register summary, at the start of every pass.
void init_use_regs(instgenattribute* st);
void align_method_entry_point(instgenattribute* st, int pre_entry_size);
// The interpreter's entry: the register argument words loaded from the
// interpreter's argument area, then a jump past the gate. Its length.
int gen_interpreter_entry(instgenattribute* st, int size);
// The 10-byte gate: the back-patching helper's call and a no-op after it.
void gen_backpatch_gate(instgenattribute* st);
void gen_entry_gate(instgenattribute* st);
void gen_save_callee_saved(instgenattribute* st);
void gen_restore_callee_saved(instgenattribute* st);
// The preserved registers of mask (manager bits) stored into, or loaded
// from, consecutive words from frame offset `offset` in the save order
// EBP, EBX, ESI, EDI.
void gen_store_callee_saved_at(instgenattribute* st, int32_t offset, uint32_t mask);
void gen_load_callee_saved_at(instgenattribute* st, int32_t offset, uint32_t mask);
int gen_frame_allocate(instgenattribute* st);
// The exit hook, then the frame's release.
void gen_frame_deallocate(instgenattribute* st);
// Whether the machine asked for the method entry and exit notifications.
bool jit_method_entry_notify();
// The machine's method hooks, called as (environment, receiver or class,
// method block) after the prologue and (environment, method block) before
// each release; nothing unless bit 0 of its hook flags is set.
void gen_method_entry_hook(instgenattribute* st);
void gen_method_exit_hook(instgenattribute* st);
void gen_seh_unregister(instgenattribute* st);
// Interpreter entry, gate, frame and stack probes; in pass 1 stores the
// interpreter entry's size when *pre_entry_size is 0.
void gen_method_prologue(instgenattribute* st, int* pre_entry_size);
// The start of a handler block: the x87 stack emptied with the method's
// control word, the block's try region stored and the exception object,
// which arrives in EAX, taken as t.
void gen_catch_entry(instgenattribute* st, oprnd* t);
// The handler word of the method's registration record points here: a
// jump to the common handler of compiled frames.
void gen_handler_trampoline(instgenattribute* st);
// athrow of the object operand.
void gen_athrow(instgenattribute* st, oprnd* object);

// ---------------------------------------------------------------- returns
void gen_return_void(instgenattribute* st);
void gen_return_int(instgenattribute* st, oprnd* s1);
// The same for a value folded from the load before it.
void gen_return_int_memop(instgenattribute* st, oprnd* s1, codeattribute** quadruple);
void gen_return_long(instgenattribute* st, oprnd* low, oprnd* high);
// A long return read straight from the folded field, static or element.
void gen_return_long_memop(instgenattribute* st, oprnd* low, codeattribute** quadruple);
void gen_return_fp(instgenattribute* st, oprnd* s1, codeattribute** quadruple = nullptr);

}  // namespace torvane
