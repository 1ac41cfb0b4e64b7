// What attachment, compile control and the driver call of the code
// generation pipeline (front end, optimiser, stack mapping, quadruple
// generation, register allocation and x86 emission) and of the invocation
// gates. The stages after the quadruple phase are here in their smallest
// forms: they fail, so that each compile attempt ends cleanly and the method
// keeps running in the interpreter.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

namespace torvane {

struct methodinformation;
struct prt_table;
struct compile_context;

// Processor identification.
int has_cpuid();
uint32_t cpu_signature();

// Start-up tables and locks.
// Whether an instruction's quadruple calls out of line: allocations, class
// initialisation, invocations, long multiply and divide of non-int
// operands, pow, exp and log.
struct codeattribute;
int is_call_quadruple(const codeattribute* cattr);
void init_emitter_tables();
void read_inline_limits();
// The inlining limits read at start-up: DARU_INLINEDEPTH, DARU_EMPTYDEPTH,
// DARU_SMCDEPTH, DARU_SMCBCSIZE.
enum InlineLimit : int { kInlineDepth, kEmptyDepth, kSmcDepth, kSmcBytecodeSize };
int inline_limit(InlineLimit which);

// Classes.

// Methods.
void make_entry_stub(methodblock* mb);
void new_inline_analysis(methodinformation* minfo, ExecEnv* ee);
int first_path(methodinformation* minfo, ExecEnv* ee, int flag);
int JITGenNativeCode_glue(methodblock* mb, methodinformation** pminfo);
// The phases after the front end, in the driver's order: the optimiser's
// stage (non-zero on success), register mapping,
// the quadruple phase (its failure code into *failure), x86 emission (1 on
// failure) and the register allocator's finishing step.
struct bbattribute;
int stack_regs_driver(methodinformation* minfo);
int JITGenNativeCode_state(methodinformation* minfo);
void stack_regs_free(methodinformation* minfo, int n_bb, bbattribute** bb_table);
void make_frame_descriptions(compile_context* ctx, void* codeStart, void* codeEnd, int count);

// Virtual call sites: the site kind in a lazy virtual site's header, and the
// dispatch through the receiver's method table (receiver and scratch are x86
// register numbers) generated into out for code that will run at `at`:
// `mov scratch, [receiver]` (for a method declared by java/lang/Object an
// array receiver takes Object's method table), `mov scratch, [scratch + 4 +
// 4 * slot]`, `call [scratch + CompiledCode]`. Answers the bytes written.

// Loads the callee-saved registers that a compiled frame stored in its save
// area into the context: the registers named by bits 24-31 of the frame's
// description word (0x08 EBX, 0x10 EBP, 0x20 ESI, 0x40 EDI), stored as
// consecutive words in the order EBP, EBX, ESI, EDI.
void restore_callee_saved_registers_to_context(const uint32_t* saveArea, const uint32_t* description,
                                               jvm::x86_context* context);

int emit_virtual_dispatch(uint8_t* out, int receiver, int scratch, methodblock* mb, methodblock* caller);

}  // namespace torvane
