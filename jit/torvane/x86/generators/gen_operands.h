// Operands from quadruple units: every generator decodes the units of its
// quadruple into oprnd records with these before it hands them to the
// register manager or the encoders.
#pragma once

#include "jit/torvane/x86/state/gen_state.h"
#include "jit/torvane/x86/state/reg_operands.h"

namespace torvane {

// The emission state's flags for literals at the edge of the value range.
constexpr uint32_t IATTR_FLOAT_EDGE_LITERAL = 0x100;
constexpr uint32_t IATTR_DOUBLE_EDGE_LITERAL = 0x1000;
// Sets the flag when a float's or a double's bits are one of the edge
// values (the largest finite float, an infinity, the smallest denormal, a
// NaN pattern).
void note_edge_float(instgenattribute* st, uint32_t bits);
void note_edge_double(instgenattribute* st, uint32_t lo, uint32_t hi);

// An integer operand from one unit.
void set_int_oprnd(instgenattribute* st, codeattribute** quad, oprnd* out, const unit& u);
// The destination, first and second source (each may be null).
void set_int_oprnds(instgenattribute* st, codeattribute** quad, oprnd* t, oprnd* s1, oprnd* s2);
// The two halves of a long (or of an int used in a long operation).
void set_long_oprnd(instgenattribute* st, codeattribute** quad, oprnd* low, oprnd* high, const unit& u);
// Destination, first and second source pairs (each pair may be null); a
// source folded from a long constant takes the constant.
void set_long_oprnds(instgenattribute* st, codeattribute** quad, oprnd* t_low, oprnd* t_high, oprnd* s1_low,
                     oprnd* s1_high, oprnd* s2_low, oprnd* s2_high);
// A float or double operand; depth is the x87 depth of a stack-top unit.
void set_fp_oprnd(instgenattribute* st, codeattribute** quad, oprnd* out, const unit& u, int depth);
void set_fp_oprnds(instgenattribute* st, codeattribute** quad, oprnd* t, oprnd* s1, oprnd* s2);
int fp_stacktop_depth(instgenattribute* st, codeattribute** quad);
// The operands of a source list (an invocation's arguments, an array
// store's array, index and value); entries past the list are vacant.
void set_oprnd_list(instgenattribute* st, codeattribute** quad, oprnd* list, int length);

// The quadruple whose result a memory operand of this quadruple folds in,
// or null (gen_memop.cpp).
codeattribute** get_memoprnd_def(instgenattribute* st, codeattribute** quad, const oprnd& op);

}  // namespace torvane
