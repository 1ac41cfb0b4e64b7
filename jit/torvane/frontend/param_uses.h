// Two walks over a calling method's bytecode for the inliner: which call
// sites lie inside a loop, and which instruction pushed each argument of a
// call (a constant, or a local that nobody assigns before the call), so
// that such arguments can be substituted into an inlined body.
#pragma once

#include "jit/torvane/frontend/call_sites.h"

#include <array>
#include <cstdint>

namespace torvane {

struct miainfo;

// Operand-stack words an opcode pops and pushes; -1 where the operands or
// the constant pool decide.
struct stack_effect {
  int16_t popped;
  int16_t pushed;
};
extern const std::array<stack_effect, 256> bytecode_stack_effect;

// Sets the in-loop bit on the call sites of a method that lie between the
// target and the source of a backward branch.
void mark_calls_in_loops(MIsinfoT* misinfo, miainfo* mia);
// Sets the in-loop bit on first and the sites after it, up to but excluding
// end (the rest of the list when end is null).
void mark_call_sites_between(MIilistT* first, const MIilistT* end);

// Fills a call site's parameter record from the instructions of the call's
// own block: each parameter's pushing pc and its use bits. An argument that
// cannot be traced keeps pc -1 and no bits; a parameter pushed only in part
// makes the site unusable.
void trace_parameter_uses(MIilistT* site, MIsinfoT* caller, miainfo* mia);

}  // namespace torvane
