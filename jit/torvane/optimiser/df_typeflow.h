// Type flow on the bytecode form: the range [min, max] of every int local at
// each block's entry, from constants, narrow types, increments, copies and
// the compares and switches that end blocks. Loads of a local known to hold
// one value become constants, operations on constants are folded, narrowing
// conversions of values that already fit go, compares the ranges decide
// become gotos or no-operations, and the ranges of loads, stores and
// two-operand operations are recorded (CATTR_RANGE_KNOWN) for the
// array-check pass.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct dfa_attr;

// Runs the pass on a method with loops and no jsr subroutines while the
// type-flow request bit of the dataflow control is set and "DISABLE_TYPEFLOW"
// is 0. Sets DFA_NOPS_TO_REMOVE when it made no-operations and
// DFA_CFG_CHANGED when it folded a compare. 0 when done or skipped; 1 when
// the method has no operand stack or memory ran out (nothing changed).
int typeflow_optimize(methodinformation* minfo, dfa_attr* dfa);

}  // namespace torvane
