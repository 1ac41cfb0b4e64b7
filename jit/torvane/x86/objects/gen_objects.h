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

void gen_inlined_arraycopy(instgenattribute* st, codeattribute** quadruple);
void gen_getfield_unresolved(instgenattribute* st, oprnd* t, oprnd* object, codeattribute** quadruple);
void gen_lgetfield_unresolved(instgenattribute* st, oprnd* t_low, oprnd* t_high, oprnd* object,
                              codeattribute** quadruple);
void gen_fgetfield_unresolved(instgenattribute* st, oprnd* t, oprnd* object, codeattribute** quadruple);
void gen_putfield_unresolved(instgenattribute* st, int index, oprnd* object, oprnd* value);
void gen_lputfield_unresolved(instgenattribute* st, int index, oprnd* object, oprnd* low, oprnd* high);
void gen_fputfield_unresolved(instgenattribute* st, int index, oprnd* object, oprnd* value,
                              codeattribute** quadruple);
void gen_getstatic_unresolved(instgenattribute* st, int index, oprnd* t);
void gen_lgetstatic_unresolved(instgenattribute* st, int index, oprnd* low, oprnd* high);
void gen_fgetstatic_unresolved(instgenattribute* st, int index, oprnd* t, codeattribute** quadruple);
void gen_putstatic_unresolved(instgenattribute* st, int index, oprnd* value);
void gen_lputstatic_unresolved(instgenattribute* st, int index, oprnd* low, oprnd* high);
void gen_fputstatic_unresolved(instgenattribute* st, int index, oprnd* value, codeattribute** quadruple);
void gen_sconst_unresolved(instgenattribute* st, oprnd* t, codeattribute** quadruple);
// Whether an unresolved reference's site can be made here: the x87 stack
// is empty, or holds only the operand-stack value a float store takes.
bool unresolved_site_fits(const instgenattribute* st, const oprnd* float_value);
void gen_clsinitialize(instgenattribute* st, jvm::ClassClass* cls);
// The memory copy an arraycopy call became: the range tests, a backward
// copy when the ranges overlap with the destination above the source, and
// the forward copy. list: source, source position, destination,
// destination position, length.
void gen_inlined_arraycopy(instgenattribute* st, codeattribute** quadruple, oprnd* list);
// The read-modify-write of a field, static or array element (the opcode of
// the quadruple says which, its type code the width): op (add, sub, and,
// or, xor) of the place with value (a long value as its two halves, the
// high one vacant for an int or an immediate).
void gen_op_to_memop(instgenattribute* st, int op, oprnd* value, oprnd* value_high, codeattribute** quad);

}  // namespace torvane
