// The object generators above the operations: the unresolved field and
// static sites, class initialisation, the memory copy an arraycopy call
// became, and read-modify-write of memory (monitors: gen_monitor.h).
#pragma once

#include "jit/torvane/x86/state/gen_state.h"
#include "jit/torvane/x86/state/reg_operands.h"

#include <cstdint>

namespace jvm {
struct ClassClass;
}

namespace torvane {

void gen_igetfield_unresolved(instgenattribute* st, oprnd* t, oprnd* object, codeattribute** quadruple);
void gen_lgetfield_unresolved(instgenattribute* st, oprnd* t_low, oprnd* t_high, oprnd* object,
                              codeattribute** quadruple);
void gen_fgetfield_unresolved(instgenattribute* st, oprnd* t, oprnd* object, codeattribute** quadruple);
void gen_iputfield_unresolved(instgenattribute* st, int index, oprnd* object, oprnd* value);
void gen_lputfield_unresolved(instgenattribute* st, int index, oprnd* object, oprnd* low, oprnd* high);
void gen_fputfield_unresolved(instgenattribute* st, int index, oprnd* object, oprnd* value,
                              codeattribute** quadruple);
void gen_igetstatic_unresolved(instgenattribute* st, int index, oprnd* t);
void gen_lgetstatic_unresolved(instgenattribute* st, int index, oprnd* low, oprnd* high);
void gen_fgetstatic_unresolved(instgenattribute* st, int index, oprnd* t, codeattribute** quadruple);
void gen_iputstatic_unresolved(instgenattribute* st, int index, oprnd* value);
void gen_lputstatic_unresolved(instgenattribute* st, int index, oprnd* low, oprnd* high);
void gen_fputstatic_unresolved(instgenattribute* st, int index, oprnd* value, codeattribute** quadruple);
void gen_sconst_unresolved(instgenattribute* st, oprnd* t, codeattribute** quadruple);
// Whether an unresolved reference's site can be made here: the x87 stack
// is empty, or holds only the operand-stack value a float store takes.
bool unresolved_site_fits(const instgenattribute* st, const oprnd* float_value);
void gen_clsinitialize(instgenattribute* st, jvm::ClassClass* cls);
// What an arraycopy call's memory copy is known to have at compile time.
enum : int32_t { POSLEN_NON_NEGATIVE = 0, POSLEN_NEGATIVE = 1, POSLEN_NEG_UNKNOWN = 2 };
struct poslen_info {
  uint8_t known;  // a literal: value holds it
  int32_t sign;   // POSLEN_*
  int32_t value;
};
struct arraycopy_info {
  torvane::oprnd oprnd[5];  // source, source position, destination, destination position, length
  int element_sz_log2;
  int src_align, dst_align;  // byte place in the word (0 to 3), 4 when known only at run time
  bool overlap;              // a run-time overlap test is needed
  poslen_info poslen_i[3];   // source position, destination position, length
};
// The analysis of a memory copy's quadruple (its operands must be arrays in
// locals, positions and length locals or literals); 0.
int setup_arraycopy_info(instgenattribute* st, codeattribute** quadruple, arraycopy_info* info);
// The memory copy an arraycopy call became: the range tests, a backward
// copy when the ranges overlap with the destination above the source, and
// the forward copy.
void gen_inlined_arraycopy(instgenattribute* st, codeattribute** quadruple);
// The read-modify-write of a field, static or array element (the opcode of
// the quadruple says which, its type code the width): op (add, sub, and,
// or, xor) of the place with value (a long value as its two halves, the
// high one vacant for an int or an immediate).
void gen_op_to_memop(instgenattribute* st, int op, oprnd* value, oprnd* value_high, codeattribute** quad);

}  // namespace torvane
