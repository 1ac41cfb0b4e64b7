// Type rules of the operators of a calculation's expression: the operand
// stream the expression builder wrote (postfix, with operator markers) is
// walked on a stack of operand attributes, and operands that do not suit
// their operator or assignment are reported. Internal to rpgcheck.
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"

namespace rpgcheck {

// Analyses the operand stream of the expression just parsed for the
// operation (its index) with its extenders (H half adjust, M and R the
// precision rule of intermediate results). The highest
// status: 0 accepted, 1 a warning, 2 an error; 3 when the walk stopped at an
// operand or operator form it does not judge (then nothing more is said).
// at locates the operation (for messages about the whole statement).
// An expression naming an operand that is not yet defined is not walked
// then (3): it waits for the end of the run.
int analyse_expression(int operation, unsigned extenders, const source_position& at);
// Walks the waiting expression of a statement, now that the definitions of
// the whole source are known (the status as above); -1 when none waits.
int analyse_deferred_expression(std::uint32_t statement);
// Forgets the waiting expressions (start of a run).
void reset_deferred_expressions();

// The status codes the ON-ERRORs of a MONITOR group handle: a group begins
// at MONITOR and ends with its structure.
void begin_monitor_group();
void end_monitor_group();
void reset_monitor_groups();

}  // namespace rpgcheck
