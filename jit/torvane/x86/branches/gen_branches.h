// The branch generators that need no other family: the table and lookup
// switches with the constant table of a switch transformation, the
// subroutine jumps and returns, and the class hierarchy's patch sites.
#pragma once

#include "jit/torvane/x86/state/gen_state.h"
#include "jit/torvane/x86/state/reg_operands.h"

#include <cstdint>

namespace torvane {

struct instgenattribute_md;

// 0, or 1 when the switch could not be generated (its message is out).
int gen_tableswitch(instgenattribute* st, oprnd* s1, codeattribute** quadruple, int next_dfs);
int gen_lookupswitch(instgenattribute* st, oprnd* s1, codeattribute** quadruple, int next_dfs);
void gen_jsr(instgenattribute* st, oprnd* t, int subroutine_bb);
void gen_ret(instgenattribute* st, oprnd* s1, int bbidx);
// The entry of an int constant table for the index: mov scratch, table;
// mov t, [scratch + index * 4]; the table goes after the method body.
void gen_ldctable(instgenattribute* st, int kind, oprnd* t, oprnd* t_high, oprnd* s1, codeattribute** quadruple);
// Class-hierarchy patch sites: the pass's record list, a site after its
// (empty) patch-point jump, the patch records after the body (base: the
// code's start, null in the sizing pass); the patch itself is the
// analysis's (cha_apply_patch).
void cha_patch_init(instgenattribute* st);
void cha_patch_free(instgenattribute_md* md);
int register_cha_patch(instgenattribute* st, codeattribute** quadruple, uint8_t* at, int bbidx, int target_bb,
                       int next_dfs);
int gen_cha_patch(instgenattribute* st, uint8_t* base);
// The sites of a finished emission, handed from the emitter to the compile
// control on the compiling thread; it registers them with the analysis once
// the code is installed, or patches those whose assumption broke meanwhile.
void cha_hand_over_sites(void* sites);
void* cha_take_sites();
void cha_confirm_sites(void* sites, methodblock* owner, void* codeStart);

}  // namespace torvane
