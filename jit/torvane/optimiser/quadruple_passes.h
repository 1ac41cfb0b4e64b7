// The passes the quadruple phase calls, beside quadruple generation. Each
// returns 0 on success and 1 on failure unless said otherwise; a pass with
// its own compile option returns 0 at once when the option is given. The
// passes that are not built yet fail when they would have to run, so that
// a compile ends cleanly with the phase's failure code for them.
#pragma once

#include "jit/torvane/dataflow/dfq_calldom.h"
#include "jit/torvane/dataflow/dfq_meantime.h"
#include "jit/torvane/dataflow/dfq_syncopt.h"
#include "jit/torvane/optimiser/shrink_local_var.h"

#include <cstdint>
#include <cstdio>

namespace torvane {

struct methodinformation;
struct bbattribute;
struct codeattribute;
struct dfa_attr;

// Merges straight-line chains of blocks; *changed when it merged some.
int straighten_basic_blocks(methodinformation* minfo, int flag, int* changed);
// Non-zero when the loops' block tables are current.
int build_loop_bb_tables(methodinformation* minfo);

// Whether a quadruple may take a 32-bit constant that fits no literal unit
// in its immediate for source 1 or 2 (copy propagation asks; an item's
// address is asked as 0x789ABCDE): x86 takes one anywhere, always 1.
int can_take_imm32(const codeattribute* cattr, uint32_t value, int source);

int CopyPropa_Q_Optimize(methodinformation* minfo, dfa_attr* dfa, int firstRun);
int DeadStore_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
int ElimExplicitNullCheck_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
int NullCheck_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
int ArrayCheck_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
int Commoning_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
int MoveCopy_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
int BwdCopyPropa_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
// Register colour propagation: pre-coloured sources hand their colour masks
// back along the use-def chains (the phase does not schedule it); 0, or 1
// without memory.
int RegColor_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
// If-conversion and fall-through reversal (bb_goto_elimination.h); non-zero
// when the control flow changed.
int goto_elimination_driver(methodinformation* minfo);
// Results ignored by the phase.
void UD_DU_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
int DeadCode_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);

// The quadruples in the forms x86 emission takes: two-address integer
// operations, small constant multipliers as shifts, floating-point
// operations on the stack top; 0, or 1 without memory.
int ArchTransform_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
// A 32-bit multiplier as signed powers of two: shifts[i] with signs[i] (0
// add, 1 subtract), room for 32 each; answers the number of terms.
int decompose_multiplier(uint8_t* shifts, uint8_t* signs, uint32_t c);
// Every block's and the method's local-variable tables (reads, writes,
// types and weighted counts per local) and constant tables rebuilt from the
// quadruples, then handed to local shrinking and the register allocators;
// 0, or 1 when one of them fails or memory runs out.
int generate_Q_lvar_tbl(methodinformation* minfo);
// The loops' and tiles' register tables of the register allocator.
struct lvar_entry;
int loop_localreg_alloc(methodinformation* minfo);
int tile_reg_alloc(methodinformation* minfo, lvar_entry* methodTable);
// The register wishes that x86 instructions fix: shift counts in ecx, a
// dividend at its last use in eax, long results, arguments and factors in
// their register pairs, a monitor's object in edx or ecx. Always 0.
int mark_fixed_register_operands(methodinformation* minfo);
// Marks the blocks all of whose paths end in a throw, and those all of whose
// paths pass a call (BBATTR2_HAS_CALL, set by liveness); 0, or 1 without
// memory.
int athrow_path_analysis(methodinformation* minfo, dfa_attr* dfa);
int compact_bb_local_table(methodinformation* minfo, bbattribute* bb);
// With block 0 the only local table: the loops', tiles' and blocks'
// register-allocation tables are cleared.
void clear_register_allocation_tables(methodinformation* minfo);

}  // namespace torvane
